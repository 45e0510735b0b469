#pragma once

#include "QuestionEditorCaller.h"
#include "QuestionRows.h"

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/OneLine.h"
#include "platform/UpDown.h"
#include "record/questionInfo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <array>

namespace kavro {

// "Question Editor": reviews, proofreads and corrects the coded questions of one episode
// at a time. Every click and keystroke goes straight into the episode's own question
// list; there is no save and no cancel.
class frmQA : public Form {
    Q_OBJECT

public:
    frmQA();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Form_KeyDown(int& keyCode, Qt::KeyboardModifiers modifiers) override;
    void Form_KeyPress(int& keyAscii) override;

    // Set by the opener before the window loads (OpenQuestionEditor).
    qint16 iCallingRoutine = 0; // 0 class activity screen, 1 live form, 2 episode editor, 3 statistics
    bool bProofing = false;
    QuestionEditorCaller* caller = nullptr;

    // The chosen episode (1-based in colEpisodes, 0 when there is none) and the shown
    // question (1-based in its list, 0 when none is shown).
    qint16 iCurEp = 0;
    qint16 iCurQ = 0;
    // The rows carry out-of-date numbers after an insertion or a drop.
    bool bListDirty = false;

    void Combo1_Click();
    void FillQuestionList();
    void ShowQuestion(qint16 index);
    void ShowCodingFrames();
    void ClearCodingOptions();
    void UpdateControlStates();

    void cmdNormal_Click();
    void cmdDitto_Click();
    void cmdDrop_Click();
    void cmdInsA_Click();
    void cmdInsB_Click();
    void cmdReseq_Click();
    void cmdNxt_Click();
    void cmdReturn_Click();
    void Command1_Click(); // "Fieldnotes"
    void cmdOfftaskActive_Click();

    // Timer handlers; tests call them directly.
    void Timer1_Timer(); // status strip
    void Timer4_Timer(); // proof-mode blinking

    // Controls, named as on the window.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr; // "NORMAL QUESTION"
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr; // position of the shown question
    QLabel* Label5 = nullptr; // heading above the teacher's follow-up
    QLabel* Label6 = nullptr;
    QComboBox* Combo1 = nullptr;
    OneLineTextEdit* Text1 = nullptr;
    OneLineTextEdit* txtQuestion = nullptr;
    QLineEdit* txtSegNum = nullptr;
    UpDown* UpDown1 = nullptr;
    QLineEdit* txtRespondName = nullptr;
    QuestionListView* lVwQ = nullptr;

    QGroupBox* FrSource = nullptr;
    QGroupBox* FrResponse = nullptr;
    QGroupBox* FrAuth = nullptr;
    QGroupBox* FrUptake = nullptr;
    QGroupBox* FrCogLvl = nullptr;
    QGroupBox* FrRespondName = nullptr;
    QGroupBox* FrOnePartOfMulti = nullptr;
    QGroupBox* FrTReponse = nullptr;
    QGroupBox* FrElabUnelab = nullptr;

    OptionArray* OptSrc = nullptr;
    OptionArray* OptResp = nullptr;
    OptionArray* OptAuth = nullptr;
    OptionArray* OptUptake = nullptr;
    OptionArray* OptCogLvl = nullptr;
    OptionArray* OptOnePartOf = nullptr;
    OptionArray* OptTResp = nullptr;
    OptionArray* OptElabUn = nullptr;

    QGroupBox* FrTimerNOfftask = nullptr;
    QLabel* lblEpisode = nullptr;
    QLabel* lblSegment = nullptr;
    QLabel* lblCurTime = nullptr;
    QLabel* lblEpiTime = nullptr;
    QLabel* lblSegTime = nullptr;
    QLabel* lblCurrTime = nullptr;
    QLabel* lblOfftask = nullptr;
    CommandButton* cmdOfftaskActive = nullptr;

    CommandButton* Command1 = nullptr;
    CommandButton* cmdNormal = nullptr;
    CommandButton* cmdDitto = nullptr;
    CommandButton* cmdDrop = nullptr;
    CommandButton* cmdInsA = nullptr;
    CommandButton* cmdInsB = nullptr;
    CommandButton* cmdReseq = nullptr;
    CommandButton* cmdNxt = nullptr;
    CommandButton* cmdReturn = nullptr;

    FormTimer* Timer1 = nullptr;
    FormTimer* Timer4 = nullptr;

    // The frame and the option group of dimension 1..9 (no group for dimension 6, the
    // respondent box).
    QGroupBox* frameOf(int dimension) const { return m_frames[std::size_t(dimension)]; }
    OptionArray* optionsOf(int dimension) const { return m_options[std::size_t(dimension)]; }

private:
    void buildControls();
    void connectHandlers();
    QuestionList* questionList() const;
    int questionCount() const;
    questionInfo* currentQuestion() const;
    void selectEpisodeItem(int item);
    void selectRow(int row);
    void setPositionLabel(bool withCount);
    void showInserted();
    void hideDependentFrames();
    void setCodingEnabled(bool on);
    void optionClicked(int dimension, int index);
    void questionTextChanged();
    void segmentNumberChanged();
    void commitDescription();
    void returnToCaller();
    QString respondCaption() const;

    std::array<QGroupBox*, 10> m_frames{};
    std::array<OptionArray*, 10> m_options{};
    QString strOldDescript;
    int m_framesDepth = 0;
    qint16 m_stripBlink = 0;
    qint16 m_proofBlink = 0;
    bool m_rowsFromCode = false;
    bool m_returned = false;
    bool m_editingDescript = false; // the description box has had the focus since it was last judged
};

} // namespace kavro
