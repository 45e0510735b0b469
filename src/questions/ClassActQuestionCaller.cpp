/*
 * Connects the class activity screen with the question editor: a hook on the screen opens the
 * editor with calling routine 0, and the editor's calls back act on gClassAct, doing nothing while
 * that pointer is null.
 */
#include "ClassActQuestionCaller.h"

#include "lesson/frmClassAct.h"
#include "record/SharedState.h"

namespace kavro {

ClassActQuestionCaller& ClassActQuestionCaller::instance()
{
    static ClassActQuestionCaller caller;
    return caller;
}

qint16 ClassActQuestionCaller::questionEditorEpisode() const
{
    return qint16(colEpisodes->count());
}

void ClassActQuestionCaller::questionEditorReturned()
{
    if (gClassAct)
        gClassAct->Show();
}

void ClassActQuestionCaller::refreshEpisodeDescription()
{
    // Episodes count from 1, so gEpNo 0 or one past count() leaves the box alone.
    if (gClassAct && gEpNo >= 1 && gEpNo <= colEpisodes->count())
        gClassAct->txtEpisodeName->setText(colEpisodes->item(gEpNo)->Descript());
}

void ClassActQuestionCaller::openFieldNotes()
{
    if (gClassAct)
        gClassAct->cmdFieldNote_Click();
}

void InstallClassActQuestionEditor()
{
    frmClassAct::openQuestionEditor = [](bool proofing) {
        OpenQuestionEditor(ClassActQuestionCaller::instance(), 0, proofing);
    };
}

} // namespace kavro
