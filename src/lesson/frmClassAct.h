#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace kavro {

// "Class Activity Menu": the screen on which a lesson is recorded live, and the owner of
// the lesson's state. There is one per lesson, made by the class identification's Start.
class frmClassAct : public Form {
    Q_OBJECT

public:
    frmClassAct();
    ~frmClassAct() override;

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Form_KeyPress(int& keyAscii) override;

    // Episodes and segments.
    void StartNewSeg();
    void EndSeg();
    void StartNewEpi();
    void StartNewEpi2();
    void EpiToSeg();
    void EnableOTTimerInClassAct(const bool& bEnabled, const float& t);

    // Activity choice and the coding panel.
    void ChooseActivity(const QString& activity, bool& ok);
    void ShowActivityPanel(bool bShow);
    void ClearActivityChoice();
    void ResetWritingCoding();
    void ResetGroupWorkCoding();
    void EnableWritingCoding(bool flag);
    void EnableGroupWorkCoding(bool flag);
    void GetSubCategory(qint16 activity, qint16& iSubCat) const;

    // Buttons other screens press too.
    void cmdQuit_Click();
    void cmdFieldNote_Click();
    void cmdStartNewEp_Click();
    void cmdStartNewSg_Click();
    void cmdOfftaskActive_Click();
    void cmdStartNewQASg_Click();
    void cmdBailout_Click();
    void cmdReview_Click();
    void cmdProof_Click();
    void Command1_Click(); // "&Clock"
    void Command7_Click(); // "&Matrices"
    void Command9_Click(); // "&About"
    void Option0_Click(int index);

    // Timer handlers; tests call them after moving the clock.
    void Timer3_Timer();
    void timerEpisode_Timer();
    void offtaskTimer_Timer();

    // Off-task category of the running segment's activity (0 none yet, 1..8, -1 after the
    // live question form's Abort).
    qint16 offtaskIndex = 0;
    bool bNewSeg = false;
    QString notes; // the observation's field notes

    // Read-only views of the screen's own flags.
    bool nothingTyped() const;
    bool skipEndEstimate() const;

    // Choosing Question/Answer hands the screen to the live question form through this
    // hook; while no live question form is there, the screen stays.
    static std::function<void()> showLiveQuestionForm;
    // "&Review" (false) and "Proo&f" (true) open the question editor through this hook;
    // while it is not set, they do nothing.
    static std::function<void(bool proofing)> openQuestionEditor;

    // Controls, named as on the screen.
    QGroupBox* Frame1 = nullptr; // description and activity panel
    QGroupBox* Frame2 = nullptr; // identification
    QGroupBox* Frame3 = nullptr; // status strip
    QGroupBox* Frame4 = nullptr; // writing coding
    QGroupBox* Frame5 = nullptr; // group work
    QGroupBox* Frame6 = nullptr; // episode and segment buttons
    QGroupBox* Frame7 = nullptr; // "Group/Solo"
    QGroupBox* Frame8 = nullptr; // "Preparation"
    QGroupBox* Frame9 = nullptr; // "Organization"

    CommandButton* cmdFieldNote = nullptr;
    CommandButton* Command1 = nullptr; // "&Clock"
    CommandButton* Command7 = nullptr; // "&Matrices"
    CommandButton* cmdQuit = nullptr;
    CommandButton* cmdBailout = nullptr;
    CommandButton* cmdStartNewEp = nullptr;
    CommandButton* cmdProof = nullptr;
    CommandButton* cmdStartNewQASg = nullptr;
    CommandButton* cmdStartNewSg = nullptr;
    CommandButton* cmdReview = nullptr;
    CommandButton* Command9 = nullptr; // "&About"
    CommandButton* cmdOfftaskActive = nullptr;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* lblEpisode = nullptr;
    QLabel* lblEpiTime = nullptr;
    QLabel* lblSegment = nullptr;
    QLabel* lblSegTime = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* lblCurrTime = nullptr;
    QLabel* lblOfftask = nullptr;
    QLabel* lblClassID = nullptr;

    QLineEdit* txtEpisodeName = nullptr;
    QLineEdit* txtInitials = nullptr;
    QLineEdit* txtSchoolNum = nullptr;
    QLineEdit* txtClassNum = nullptr;
    QLineEdit* txtObservNum = nullptr;
    QLineEdit* txtNumStudents = nullptr;

    OptionArray* Option0 = nullptr; // the 17 activities, index = activity - 1
    OptionArray* Option1 = nullptr; // "Composing", "Writing w/o composing"
    OptionArray* Option2 = nullptr; // the five kinds of group work
    OptionArray* Option3 = nullptr; // "G", "S"
    OptionArray* Option4 = nullptr; // "Q", "C"
    OptionArray* Option5 = nullptr; // "T", "S"
    QComboBox* Combo1 = nullptr;    // source of the writing
    QComboBox* Combo2 = nullptr;    // cognitive level of the writing
    QComboBox* Combo3 = nullptr;    // organisation of the writing

    FormTimer* Timer3 = nullptr;       // 200 ms: button states
    FormTimer* timerEpisode = nullptr; // 1 s: clocks and status strip
    FormTimer* offtaskTimer = nullptr; // 500 ms: off-task schedule

private:
    void buildControls();
    void connectHandlers();
    void EndEpi();
    void EndEpi2();
    void closeEpisodeRecord(bool estimatesHeading);
    void appendNewEpisode();
    void UpdateClassIdLabel();
    void RenameBakFile(bool& renamed);
    void identificationLostFocus(QLineEdit* box);
    void numStudentsLostFocus();
    void focusDescription();
    void updateEpisodeCaptions();
    void keyboardRing(QLineEdit* box, int& keyCode);
    bool endOfClassFiles();
    void writeMatricesAndEnd();

    struct Private;
    Private* d;
};

// The one class activity screen of the lesson.
extern QPointer<frmClassAct> gClassAct;

} // namespace kavro
