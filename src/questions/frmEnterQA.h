#pragma once

#include "CodeBox.h"
#include "platform/OneLine.h"
#include "QuestionEditorCaller.h"

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QGroupBox>
#include <QLabel>

namespace kavro {

// "Q / A": the live question form. While a Question/Answer activity runs it takes the
// place of the class activity screen, which keeps running hidden; the observer types each
// question and codes it on the nine dimensions by keyboard alone. The form is loaded
// afresh for every visit and left only through its commands.
class frmEnterQA : public Form, public QuestionEditorCaller {
    Q_OBJECT

public:
    frmEnterQA();
    ~frmEnterQA() override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    void Form_KeyDown(int& keyCode, Qt::KeyboardModifiers modifiers) override;
    void Form_KeyPress(int& keyAscii) override;

    // Resets the form for the next question.
    void StartOver();
    // Enter (13) becomes 0, so that no beep sounds; any other code is left alone.
    void DisableSound(int& keyAscii) const;
    // Two digits for 0 to 9, the plain number otherwise.
    QString DispTime(qint16& n) const;

    // The commands, by their design captions.
    void Command1_Click();  // "&Review"
    void Command2_Click();  // "Proo&f"
    void Command3_Click();  // "Nor&mal" / "&Matrices"
    void Command4_Click();  // "&Ditto"
    void Command5_Click();  // "&Abort" / "&Next Q" / the previous activity
    void Command6_Click();  // "&SEGMENT"
    void Command7_Click();  // "E&PISODE" / "Scr&ap"
    void Command8_Click();  // "&Last"
    void Command9_Click();  // "&Clock"
    void Command10_Click(); // "&End Class"
    void Command11_Click(int index); // the review answer: 0 "&Yes", 1 "&No"
    void cmdOfftaskActive_Click();
    void Timer4_Timer();

    // QuestionEditorCaller
    qint16 questionEditorEpisode() const override;
    void questionEditorReturned() override;
    void refreshEpisodeDescription() override;
    void openFieldNotes() override;

    // Whether the review question of "E&PISODE" is up (only its answers act then).
    bool reviewQuestionShowing() const;

    // Controls, named as on the form; the arrays are indexed by the control's number.
    QGroupBox* Frame1 = nullptr; // the question, captioned with its number
    OneLineTextEdit* txtQuestion = nullptr;
    CodeBox* Text[10] = {};      // [1..9]: the code boxes
    QLabel* Label[11] = {};      // [1..10]: their labels, 10 the heading over boxes 8 and 9
    CommandButton* Command[11] = {}; // [1..10]: the commands along the bottom
    QLabel* lbl = nullptr;       // the review question
    CommandButton* Command11[2] = {};

    QGroupBox* Frame3 = nullptr; // status strip
    QLabel* lblEpisode = nullptr;
    QLabel* lblEpiTime = nullptr;
    QLabel* lblSegment = nullptr;
    QLabel* lblSegTime = nullptr;
    QLabel* lblCurTime = nullptr;
    QLabel* lblCurrTime = nullptr;
    QLabel* lblOfftask = nullptr;
    CommandButton* cmdOfftaskActive = nullptr;
    FormTimer* Timer4 = nullptr;

private:
    void buildControls();
    void connectHandlers();

    // The entry.
    void SaveQuestion();
    void DittoQuestion();
    void HideAllCodes();
    void ShowFirstCodes();
    void ShowAllCodes();
    void HideResponseCodes();
    void SetTeacherQuestionLayout();
    void SetStudentQuestionLayout();
    void SetNormalCodes();
    void Text1_Change();
    void Text2_Change();
    void txtQuestion_KeyDown(int& keyCode);
    void txtQuestion_KeyPress(int& keyAscii);
    void codeBoxKeyDown(int box, int& keyCode);
    void endOfKey(int& keyCode);

    // The commands' states.
    void EnableCommands(bool bEnable);
    void enableOnly(std::initializer_list<int> commands);
    void restState();
    void codingState();

    void openQuestionEditor(bool proofing);
    void leave(); // unloads the form; only its commands do
    void showClassActivityScreen();

    struct Private;
    Private* d;
};

// Makes choosing Question/Answer on the class activity screen open the live question form,
// and the matrices form's return in its live question mode show it again.
void InstallLiveQuestionForm();

} // namespace kavro
