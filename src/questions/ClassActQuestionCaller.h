#pragma once

#include "QuestionEditorCaller.h"

namespace kavro {

// The class activity screen as the opener of the question editor (calling routine 0).
// The live question form opens the editor during the same lesson and differs only in
// what "&Return" shows: it may derive from this class and replace questionEditorReturned.
class ClassActQuestionCaller : public QuestionEditorCaller {
public:
    static ClassActQuestionCaller& instance();

    // Not asked during the lesson: the editor opens on the episode being recorded.
    qint16 questionEditorEpisode() const override;
    // Shows the class activity screen again.
    void questionEditorReturned() override;
    // The screen's description box takes the running episode's description.
    void refreshEpisodeDescription() override;
    // The lesson's field-note dialog.
    void openFieldNotes() override;
};

// Lets the class activity screen's "&Review" and "Proo&f" open the question editor.
void InstallClassActQuestionEditor();

} // namespace kavro
