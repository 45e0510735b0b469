#include "QuestionEditorCaller.h"

namespace kavro {

// Until the question editor window exists, opening it shows nothing and hands straight
// back, so that no opener is left hidden.
void OpenQuestionEditor(QuestionEditorCaller& caller, qint16 iCallingRoutine, bool bProofing)
{
    Q_UNUSED(iCallingRoutine)
    Q_UNUSED(bProofing)
    caller.questionEditorReturned();
}

} // namespace kavro
