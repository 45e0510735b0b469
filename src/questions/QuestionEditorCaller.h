#pragma once

#include <QtGlobal>

namespace kavro {

// The window that opened the question editor, as the editor sees it. Each opener hands
// one of these to OpenQuestionEditor together with its calling routine:
//   0 the class activity screen ("&Review", "Proo&f")
//   1 the live question form ("&Review", "Proo&f")
//   2 the episode editor ("&Edit Q/A", "Proo&f")
//   3 the question statistics screen ("&Edit Q/A's")
// Values below 2 mean that a lesson is being recorded. The object must outlive the
// editor window: the statistics screen unloads itself when it opens the editor, so its
// caller object is not the window itself. The class activity screen's caller is
// ClassActQuestionCaller; the live question form can derive from it and replace only
// questionEditorReturned.
class QuestionEditorCaller {
public:
    virtual ~QuestionEditorCaller() = default;

    // The 1-based episode the editor opens on in review mode for callers 2 and 3 (the
    // episode editor's current episode); callers 0 and 1 are not asked (the last
    // episode, the one being recorded, is shown).
    virtual qint16 questionEditorEpisode() const = 0;

    // "&Return": the opener is shown again and does what it must with the edited
    // questions (the live form starts over, the episode editor refreshes its counts and
    // buttons, the statistics screen loads afresh and recounts).
    virtual void questionEditorReturned() = 0;

    // The editor closes: the opener's description box is refreshed from the record.
    virtual void refreshEpisodeDescription() = 0;

    // "Fieldnotes": the lesson's field-note dialog (callers 0 and 1) or a notes file
    // chosen from the main menu's command (callers 2 and 3).
    virtual void openFieldNotes() = 0;
};

// Loads the question editor for `caller` with the given calling routine and mode, and
// shows it; the opener hides itself afterwards. An editor still open is closed first (its
// own opener is shown again). A proof-mode opener runs the completeness
// check first and opens the editor only when it found a question (gChkEp, gChkQ name it).
void OpenQuestionEditor(QuestionEditorCaller& caller, qint16 iCallingRoutine, bool bProofing);

} // namespace kavro
