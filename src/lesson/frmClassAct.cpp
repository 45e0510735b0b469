/*
 * Runs the screen on which an observer codes a lesson live: each episode gets a description, each
 * segment one of 17 activities, and both are timed, logged and gathered in colEpisodes. Form_Load
 * connects the handlers and opens the first episode; the buttons then close segments through
 * EndSeg and episodes through closeEpisodeRecord before the counters move on. Three timers decide
 * which buttons are offered, refresh the clocks and schedule the off-task estimates. The episode,
 * segment and activity numbers and the start times are globals shared with other forms.
 * cmdQuit_Click closes the last episode, then writes the files and ends the program.
 */
#include "frmClassAct.h"

#include "LiveStatusStrip.h"

#include "dlgFieldNote.h"
#include "files/AuditLog.h"
#include "files/EpsFile.h"
#include "files/NotesFile.h"
#include "files/ObservationFiles.h"
#include "files/SurFile.h"
#include "frmAboutInputBox.h"
#include "frmAdjust.h"
#include "frmInput1.h"
#include "frmMatrices.h"
#include "frmOfftask.h"
#include "platform/Clock.h"
#include "platform/NumberFormat.h"
#include "platform/NumericText.h"
#include "platform/OneLine.h"
#include "platform/Prompt.h"
#include "platform/Rounding.h"
#include "record/ActivityTable.h"
#include "record/Completeness.h"
#include "record/SharedState.h"

#include <QFile>
#include <QFileInfo>

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kavro {

// A QPointer turns null by itself when the form is destroyed, so the field-note dialog can test it
// before handing its text back.
QPointer<frmClassAct> gClassAct;

struct frmClassAct::Private {
    // Set by the Q/A button and cleared by the plain segment button, in both cases before
    // StartNewSeg, whose EndSeg reads it to leave out the closing off-task estimate. Starting an
    // episode does not change it.
    bool bSkipEndEstimate = false;
    // True until the first key in the description box. While it holds, cmdQuit_Click ends the
    // program at once and writes no file.
    bool bNothingTyped = true;
    // Set while a declined change of activity is being undone: putting the old option back runs
    // Option0_Click again, and ChooseActivity must not take that for a new choice.
    bool bRevertingChoice = false;
    bool renaming = false; // the rename of the audit log is under way (its question may be open)
    // Counts in units of the sampling interval: offtaskTimer_Timer starts the next countdown
    // (interval * nextEstimateNo - 1) minutes into the segment and then adds 1. With interval 2
    // and value 1 that is after 1 minute.
    float nextEstimateNo = 0;
    // Timer() at the start of the 60 s countdown, from which offtaskTimer_Timer works out the
    // seconds left.
    float countdownStart = 0;
    qint16 blinkPhase = 0;
    // "-9999" stands for a box that has not had the focus yet, so that numStudentsLostFocus logs
    // no revision without a text to compare with.
    QString rememberedStudents = QStringLiteral("-9999");
    // The description as it stood when the box took the focus, when it was last logged or when
    // focusDescription ran; a different text on leaving the box is a revision.
    QString rememberedDescription;
};

namespace {

QLabel* label(const QString& text, QWidget* parent, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit* textBox(QWidget* parent, const char* name)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    return t;
}

CommandButton* button(const QString& caption, QWidget* parent, const char* name)
{
    auto* b = new CommandButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QGroupBox* frame(const QString& caption, QWidget* parent, const char* name)
{
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

// Hidden controls keep their place, so the screen does not jump while the observer
// works in it.
void keepPlaceWhenHidden(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    // sizePolicy() gave a copy, so the change counts only once it is set back.
    w->setSizePolicy(p);
}

OptionArray* optionArray(QObject* owner, QWidget* parent, QLayout* layout, const QStringList& captions,
                         const QString& name)
{
    // The position of a caption is its code: EndSeg records the selected index, so in Option3 "G"
    // is stored as 0 and "S" as 1. Reordering the captions would change the meaning of the
    // recorded numbers.
    auto* array = new OptionArray(owner);
    array->setObjectName(name);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], parent);
        b->setObjectName(name + u'_' + QString::number(i));
        array->add(b);
        if (layout)
            layout->addWidget(b);
    }
    return array;
}

QFont bold(QFont f)
{
    f.setBold(true);
    return f;
}

} // namespace

// Builds the controls only. The handlers are connected in Form_Load, so the presets made while
// building set off none of them.
frmClassAct::frmClassAct()
    : d(new Private)
{
    setObjectName(QStringLiteral("frmClassAct"));
    buildControls();
}

// Defined in this file because Private is a complete type only here.
frmClassAct::~frmClassAct()
{
    delete d;
}

void frmClassAct::buildControls()
{
    setWindowTitle(QStringLiteral("Class Activity Menu"));
    auto* root = new QVBoxLayout(this);

    // Identification.
    Frame2 = frame(QString(), this, "Frame2");
    auto* idRow = new QHBoxLayout(Frame2);
    idRow->addWidget(label(QStringLiteral("Initials: "), Frame2, "Label7"));
    idRow->addWidget(txtInitials = textBox(Frame2, "txtInitials"));
    idRow->addWidget(label(QStringLiteral("School #:"), Frame2, "Label8"));
    idRow->addWidget(txtSchoolNum = textBox(Frame2, "txtSchoolNum"));
    idRow->addWidget(label(QStringLiteral("Class #:"), Frame2, "Label9"));
    idRow->addWidget(txtClassNum = textBox(Frame2, "txtClassNum"));
    idRow->addWidget(label(QStringLiteral("Observer #:"), Frame2, "Label10"));
    idRow->addWidget(txtObservNum = textBox(Frame2, "txtObservNum"));
    idRow->addWidget(label(QStringLiteral("# of students: "), Frame2, "Label11"));
    idRow->addWidget(txtNumStudents = textBox(Frame2, "txtNumStudents"));
    idRow->addWidget(lblClassID = label(QString(), Frame2, "lblClassID"), 1);
    lblClassID->setFont(bold(lblClassID->font()));
    for (QLineEdit* box : {txtInitials, txtSchoolNum, txtClassNum, txtObservNum, txtNumStudents})
        box->setMaximumWidth(70);
    root->addWidget(Frame2);

    auto* middle = new QHBoxLayout;
    root->addLayout(middle, 1);

    // Description and activity panel.
    Frame1 = frame(QString(), this, "Frame1");
    auto* panel = new QVBoxLayout(Frame1);
    auto* descRow = new QHBoxLayout;
    descRow->addWidget(Label6 = label(QStringLiteral("Enter description of episode: "), Frame1, "Label6"));
    descRow->addWidget(txtEpisodeName = textBox(Frame1, "txtEpisodeName"), 1);
    // The description is one line of the episode file and of the audit log.
    txtEpisodeName->setValidator(new OneLineValidator(txtEpisodeName));
    panel->addLayout(descRow);

    auto* columns = new QHBoxLayout;
    panel->addLayout(columns, 1);
    // The array's index is the activity number less one, whatever column the option
    // stands in.
    Option0 = new OptionArray(this);
    Option0->setObjectName(QStringLiteral("Option0"));
    // The 17 buttons exist before any column is filled, since index 12 goes into the first column,
    // below 0 to 2. They all have Frame1 as their parent whatever the column, which by Qt's
    // default for radio buttons makes them one exclusive group.
    for (int i = 0; i < 17; ++i) {
        auto* b = new QRadioButton(Frame1);
        b->setObjectName(QStringLiteral("Option0_%1").arg(i));
        Option0->add(b);
        keepPlaceWhenHidden(b);
    }
    auto addActivity = [this](QVBoxLayout* column, int index) { column->addWidget((*Option0)[index]); };

    auto* management = new QVBoxLayout;
    management->addWidget(Label1 = label(QStringLiteral("CLASSROOM MANAGMENT"), Frame1, "Label1"));
    for (int i = 0; i <= 2; ++i)
        addActivity(management, i);
    management->addSpacing(12);
    management->addWidget(Label4 = label(QStringLiteral("TESTS AND QUIZZES"), Frame1, "Label4"));
    addActivity(management, 12);
    management->addStretch(1);
    columns->addLayout(management);

    auto* wholeClass = new QVBoxLayout;
    wholeClass->addWidget(Label2 = label(QStringLiteral("WHOLE-CLASS INSTRUCTION"), Frame1, "Label2"));
    for (int i = 3; i <= 11; ++i)
        addActivity(wholeClass, i);
    wholeClass->addWidget(Command9 = button(QStringLiteral("&About"), Frame1, "Command9"));
    keepPlaceWhenHidden(Command9);
    auto* presentation = new QHBoxLayout;
    Frame7 = frame(QStringLiteral("Group/Solo"), Frame1, "Frame7");
    Option3 = optionArray(this, Frame7, new QHBoxLayout(Frame7), {QStringLiteral("G"), QStringLiteral("S")},
                          QStringLiteral("Option3"));
    Frame8 = frame(QStringLiteral("Preparation"), Frame1, "Frame8");
    Option4 = optionArray(this, Frame8, new QHBoxLayout(Frame8), {QStringLiteral("Q"), QStringLiteral("C")},
                          QStringLiteral("Option4"));
    Frame9 = frame(QStringLiteral("Organization"), Frame1, "Frame9");
    Option5 = optionArray(this, Frame9, new QHBoxLayout(Frame9), {QStringLiteral("T"), QStringLiteral("S")},
                          QStringLiteral("Option5"));
    for (QGroupBox* f : {Frame7, Frame8, Frame9}) {
        presentation->addWidget(f);
        keepPlaceWhenHidden(f);
    }
    wholeClass->addLayout(presentation);
    wholeClass->addStretch(1);
    columns->addLayout(wholeClass);

    auto* seatwork = new QVBoxLayout;
    seatwork->addWidget(Label3 = label(QStringLiteral("SEATWORK"), Frame1, "Label3"));
    for (int i = 13; i <= 15; ++i)
        addActivity(seatwork, i);
    Frame4 = frame(QString(), Frame1, "Frame4");
    auto* writing = new QGridLayout(Frame4);
    Option1 = new OptionArray(this);
    Option1->setObjectName(QStringLiteral("Option1"));
    const QStringList writingKinds = {QStringLiteral("Composing"), QStringLiteral("Writing w/o composing")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(writingKinds[i], Frame4);
        b->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1->add(b);
        writing->addWidget(b, 0, i);
    }
    auto combo = [this](QWidget* parent, const char* name, const QStringList& items, const QString& text) {
        auto* c = new QComboBox(parent);
        c->setObjectName(QLatin1String(name));
        // The box takes free text, and NoInsert keeps typed text out of the list. A text that
        // matches no item is recorded as -1 by codeOfText.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(items);
        c->setEditText(text);
        Q_UNUSED(this)
        return c;
    };
    writing->addWidget(Label5 = label(QStringLiteral("Source:"), Frame4, "Label5"), 1, 0);
    writing->addWidget(Combo1 = combo(Frame4, "Combo1",
                                      {QStringLiteral("Textbook"), QStringLiteral("worksheet"),
                                       QStringLiteral("homework"), QStringLiteral("other")},
                                      QStringLiteral("no coding")),
                       1, 1);
    writing->addWidget(Label12 = label(QStringLiteral("Cognitive level:"), Frame4, "Label12"), 2, 0);
    writing->addWidget(Combo2 = combo(Frame4, "Combo2", {QStringLiteral("report"), QStringLiteral("higher order")},
                                      QStringLiteral("no coding")),
                       2, 1);
    writing->addWidget(Label13 = label(QStringLiteral("Organization:"), Frame4, "Label13"), 3, 0);
    writing->addWidget(Combo3 = combo(Frame4, "Combo3", {QStringLiteral("T"), QStringLiteral("S")}, QStringLiteral("T")),
                       3, 1);
    seatwork->addWidget(Frame4);
    addActivity(seatwork, 16);
    Frame5 = frame(QString(), Frame1, "Frame5");
    Option2 = optionArray(this, Frame5, new QVBoxLayout(Frame5),
                          {QStringLiteral("Teacher-structured group work"),
                           QStringLiteral("Prescripted task with obligatory student interaction"),
                           QStringLiteral("Limited student interaction"),
                           QStringLiteral("Significant student interaction"), QStringLiteral("Autonomous group work")},
                          QStringLiteral("Option2"));
    seatwork->addWidget(Frame5);
    seatwork->addStretch(1);
    columns->addLayout(seatwork);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Label4), static_cast<QWidget*>(Frame4), static_cast<QWidget*>(Frame5)})
        keepPlaceWhenHidden(w);
    for (QLabel* heading : {Label1, Label2, Label3, Label4})
        heading->setFont(bold(heading->font()));

    // Option0_Click and GetSubCategory pick their cases by position plus one, so a caption cannot
    // be moved alone: entry 4, "Question/Answer", is activity 5. A double ampersand shows as a
    // single one on a button.
    static const char* const captions[] = {
        "Procedures && directions", "Discipline", "Class interruption", "Lecture, film, video, music",
        "Question/Answer", "Discussion", "Student presentation", "Reading aloud", "Silent reading",
        "Role-play or simulation", "Game", "Other", "Test or quiz", "Supervised/Helping",
        "Supervised/Monitoring", "Unsupervised", "Small group and pairwork",
    };
    for (int i = 0; i < 17; ++i)
        (*Option0)[i]->setText(QString::fromLatin1(captions[i]));
    middle->addWidget(Frame1, 1);

    // Episode and segment buttons, and the free buttons.
    auto* side = new QVBoxLayout;
    Frame6 = frame(QString(), this, "Frame6");
    auto* epButtons = new QVBoxLayout(Frame6);
    epButtons->addWidget(cmdBailout = button(QStringLiteral("Sg. &to Ep."), Frame6, "cmdBailout"));
    epButtons->addWidget(cmdStartNewEp = button(QStringLiteral("E&PISODE"), Frame6, "cmdStartNewEp"));
    epButtons->addWidget(cmdProof = button(QStringLiteral("Proo&f"), Frame6, "cmdProof"));
    epButtons->addWidget(cmdStartNewQASg = button(QStringLiteral("&Q/A"), Frame6, "cmdStartNewQASg"));
    epButtons->addWidget(cmdStartNewSg = button(QStringLiteral("&SEGMENT"), Frame6, "cmdStartNewSg"));
    epButtons->addWidget(cmdReview = button(QStringLiteral("&Review"), Frame6, "cmdReview"));
    for (QWidget* b : {cmdBailout, cmdStartNewEp, cmdProof, cmdStartNewQASg, cmdStartNewSg, cmdReview})
        keepPlaceWhenHidden(b);
    side->addWidget(Frame6);
    side->addStretch(1);
    side->addWidget(cmdFieldNote = button(QStringLiteral("&FIELDNOTE"), this, "cmdFieldNote"));
    side->addWidget(Command1 = button(QStringLiteral("&Clock"), this, "Command1"));
    side->addWidget(Command7 = button(QStringLiteral("&Matrices"), this, "Command7"));
    side->addWidget(cmdQuit = button(QStringLiteral("&End Class"), this, "cmdQuit"));
    cmdQuit->setFont(bold(cmdQuit->font()));
    middle->addLayout(side);

    // Status strip.
    Frame3 = frame(QString(), this, "Frame3");
    auto* strip = new QHBoxLayout(Frame3);
    strip->addWidget(lblEpisode = label(QStringLiteral("Episode 1 time  :"), Frame3, "lblEpisode"));
    strip->addWidget(lblEpiTime = label(QString(), Frame3, "lblEpiTime"));
    strip->addSpacing(16);
    strip->addWidget(lblSegment = label(QStringLiteral("Segment 1 time :"), Frame3, "lblSegment"));
    strip->addWidget(lblSegTime = label(QString(), Frame3, "lblSegTime"));
    strip->addSpacing(16);
    strip->addWidget(Label17 = label(QStringLiteral("Current Time     :"), Frame3, "Label17"));
    strip->addWidget(lblCurrTime = label(QString(), Frame3, "lblCurrTime"));
    strip->addSpacing(16);
    strip->addWidget(lblOfftask = label(QString(), Frame3, "lblOfftask"), 1);
    strip->addWidget(cmdOfftaskActive = button(kOfftaskCaption, Frame3, "cmdOfftaskActive"));
    cmdOfftaskActive->setFont(bold(cmdOfftaskActive->font()));
    cmdOfftaskActive->hide();
    root->addWidget(Frame3);

    // Form_Load starts the first two; offtaskTimer runs only while EnableOTTimerInClassAct has
    // switched it on for an activity with off-task sampling.
    Timer3 = new FormTimer(this, 200, [this] { Timer3_Timer(); });
    timerEpisode = new FormTimer(this, 1000, [this] { timerEpisode_Timer(); });
    offtaskTimer = new FormTimer(this, 500, [this] { offtaskTimer_Timer(); });

    // Initial state of the coding panel.
    Command9->hide();
    Frame7->hide();
    Frame8->hide();
    Frame9->hide();
    // "S" in Option3 and "T" in Option5 are preset here, and again by StartNewSeg for later
    // segments. EndSeg records them even when the activity never showed these frames.
    Option3->setValue(1, true);
    Option5->setValue(0, true);
    Option1->setEnabled(false);
    Option2->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Combo3),
                       static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label12), static_cast<QWidget*>(Label13)})
        w->setEnabled(false);
}

bool frmClassAct::nothingTyped() const
{
    return d->bNothingTyped;
}

bool frmClassAct::skipEndEstimate() const
{
    return d->bSkipEndEstimate;
}

namespace {

bool isIdentificationNumber(const QString& text)
{
    return ParseInt16(text).has_value();
}

void caretToEnd(QLineEdit* box)
{
    box->setFocus();
    box->setCursorPosition(int(box->text().size()));
}

frmAboutInputBox& aboutBox()
{
    return Forms::get<frmAboutInputBox>();
}

// Reads the text of a coding box: exact, case-sensitive matches only.
qint16 codeOfText(const QString& text, const QStringList& values)
{
    // In Combo1 "worksheet" gives 1. The texts "no coding" and "No coding", which the resets
    // write, are in no list, so both give -1.
    const qsizetype i = values.indexOf(text);
    return i < 0 ? qint16(-1) : qint16(i);
}

void reportFileError(const FileError& e)
{
    MsgBox(e.message(), MsgButtons::OK);
}

// One file of the end of class, tried until it is written or the observer gives it up
// after a second warning; nothing already written is touched again.
bool writeUntilDone(const QString& what, const std::function<void()>& write)
{
    for (;;) {
        QString reason;
        try {
            write();
            return true;
        } catch (const FileError& e) {
            reason = e.message();
        } catch (const std::exception& e) {
            reason = QString::fromUtf8(e.what());
        }
        if (MsgBox(QStringLiteral("The %1 could not be written.\n%2\n\nTry again?").arg(what, reason), MsgButtons::YesNo,
                   MsgAnswer::Yes, EscapeGives{MsgAnswer::No})
            == MsgAnswer::Yes)
            continue;
        // Reached after No to a further try. Only Yes gives the file up; No, which is also the
        // default and what Escape gives, falls through to the top of the loop and writes again, so
        // neither of them drops the file.
        if (MsgBox(QStringLiteral("The %1 has not been written: what it would hold is lost when the program ends.\n\n"
                                  "Go on without it?")
                       .arg(what),
                   MsgButtons::YesNo, MsgAnswer::No, EscapeGives{MsgAnswer::No})
            == MsgAnswer::Yes)
            return false;
    }
}

} // namespace

// These two hooks are tested before each call. Without the first, choosing activity 5 stays on
// this screen; without the second, Review and Proof do nothing.
std::function<void()> frmClassAct::showLiveQuestionForm;
std::function<void(bool)> frmClassAct::openQuestionEditor;

void frmClassAct::connectHandlers()
{
    setKeyPreview(true);

    for (QLineEdit* box : {txtSchoolNum, txtClassNum, txtObservNum})
        connect(box, &QLineEdit::textChanged, this, [this] { UpdateClassIdLabel(); });
    // A box is left when the focus moves on within the screen; a message box or another
    // window taking the focus for a while is no leaving (the rename question would
    // otherwise ask again for the box the focus had just gone to).
    for (QLineEdit* box : {txtSchoolNum, txtClassNum, txtObservNum}) {
        OnLostFocus(box, [this, box](Qt::FocusReason reason) {
            if (!IsWindowChange(reason))
                identificationLostFocus(box);
        });
    }
    OnGotFocus(txtNumStudents, [this](Qt::FocusReason reason) {
        if (!IsWindowChange(reason))
            d->rememberedStudents = txtNumStudents->text();
    });
    OnLostFocus(txtNumStudents, [this](Qt::FocusReason reason) {
        if (!IsWindowChange(reason))
            numStudentsLostFocus();
    });
    for (QLineEdit* box : {txtSchoolNum, txtClassNum, txtObservNum, txtInitials, txtNumStudents})
        OnKeyDown(box, [this, box](int& code, Qt::KeyboardModifiers) { keyboardRing(box, code); });

    // The current episode takes each change of the text at once, so code that sets or clears the
    // box must have moved gEpNo first. StartNewEpi clears the box after ++gEpNo; done earlier, it
    // would wipe the description of the episode just closed.
    connect(txtEpisodeName, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Episodes count from 1; a number that has no entry in colEpisodes is passed over.
        if (gEpNo >= 1 && gEpNo <= colEpisodes->count())
            colEpisodes->item(gEpNo)->setDescript(text);
    });
    OnGotFocus(txtEpisodeName, [this] { d->rememberedDescription = txtEpisodeName->text(); });
    OnLostFocus(txtEpisodeName, [this] {
        // After the end of class the log is closed; the box only loses the focus as the
        // screen is cut down.
        if (!gClassEnded && txtEpisodeName->text() != d->rememberedDescription) {
            BakReviseDescript(txtEpisodeName->text());
            // One line for one revision: the box may lose the focus again before it takes
            // it back (a question opening as the focus comes to it).
            d->rememberedDescription = txtEpisodeName->text();
        }
    });
    // The first key in the box, whichever it is, opens the activity options and ends the state in
    // which the end button quits without writing files.
    OnKeyDown(txtEpisodeName, [this](int&, Qt::KeyboardModifiers) {
        ShowActivityPanel(true);
        d->bNothingTyped = false;
    });

    Option0->onClick = [this](int index) { Option0_Click(index); };

    connect(cmdStartNewEp, &QPushButton::clicked, this, [this] { cmdStartNewEp_Click(); });
    connect(cmdStartNewSg, &QPushButton::clicked, this, [this] { cmdStartNewSg_Click(); });
    connect(cmdStartNewQASg, &QPushButton::clicked, this, [this] { cmdStartNewQASg_Click(); });
    connect(cmdBailout, &QPushButton::clicked, this, [this] { cmdBailout_Click(); });
    connect(cmdReview, &QPushButton::clicked, this, [this] { cmdReview_Click(); });
    connect(cmdProof, &QPushButton::clicked, this, [this] { cmdProof_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(cmdFieldNote, &QPushButton::clicked, this, [this] { cmdFieldNote_Click(); });
    connect(cmdOfftaskActive, &QPushButton::clicked, this, [this] { cmdOfftaskActive_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });
}

void frmClassAct::Form_Load()
{
    // Connected before the boxes are filled below, so that the school, class and observer numbers
    // run UpdateClassIdLabel and the class ID appears.
    connectHandlers();
    Forms::get<dlgFieldNote>();
    d->rememberedStudents = QStringLiteral("-9999");
    lblCurrTime->setText(FormatTime(TimeOfDay(), QStringLiteral("hh : mm : ss")));
    gEpStartTimer = Timer();
    // Copied, not read from Timer() again, so that both clocks agree as long as the first segment
    // runs.
    gSegStartTimer = gEpStartTimer;
    d->bNothingTyped = true;
    gOfftaskDue = 0;
    setWindowTitle(QStringLiteral("Class Activity Menu - File opened at ")
                   + FormatTime(TimeOfDay(), QStringLiteral("hh:mm:ss")));
    lblEpiTime->setText(QStringLiteral("00 : 00"));
    lblSegTime->setText(QStringLiteral("00 : 00"));

    const frmInput1& input = Forms::get<frmInput1>();
    txtInitials->setText(input.txtInitials->text());
    txtSchoolNum->setText(input.txtSchoolNum->text());
    txtClassNum->setText(input.txtClassNum->text());
    txtObservNum->setText(input.txtObservNum->text());
    txtNumStudents->setText(input.txtNumStudents->text());

    gSegNo = 1;
    gEpNo = 1;
    updateEpisodeCaptions();

    const EpisodeRef first = NewEpisode();
    // gCurQuestions is the question list of the running episode; appendNewEpisode and EpiToSeg
    // move it along whenever the episode changes.
    gCurQuestions = first->questions();
    colEpisodes->add(first);

    EnableOTTimerInClassAct(false, 0);
    ShowActivityPanel(false);
    d->bRevertingChoice = false;

    Timer3->setEnabled(true);
    timerEpisode->setEnabled(true);
    // The observer starts with the description of the first episode.
    focusDescription();
}

void frmClassAct::Form_KeyPress(int& keyAscii)
{
    if (keyAscii == 13)
        keyAscii = 0;
}

void frmClassAct::Form_Unload(bool& cancel)
{
    if (!d->bNothingTyped && !gClassEnded) {
        // The lesson runs: closing is the end button, when that is offered; the window stays.
        if (cmdQuit->isEnabled())
            cmdQuit_Click();
        cancel = true;
        return;
    }
    // Before the first key the program ends at once; in the "E&xit" state after the
    // matrices file is written.
    cmdQuit_Click();
    // Both remaining states lead to EndProgram. If the program has not ended after all, the unload
    // is cancelled and the window stays.
    cancel = !ProgramEnded();
}

void frmClassAct::updateEpisodeCaptions()
{
    lblEpisode->setText(QStringLiteral("Episode ") + QString::number(gEpNo) + QStringLiteral(" Time: "));
    lblSegment->setText(QStringLiteral("Segment ") + QString::number(gSegNo) + QStringLiteral(" Time: "));
}

// ---------------------------------------------------------------------------------------
// Episodes and segments

void frmClassAct::StartNewSeg()
{
    // Has to come first: EndSeg reads the options, the coding boxes, the About note and
    // gSegStartTimer, which are reset below.
    EndSeg();
    offtaskIndex = OfftaskGroup::NoneChosen;
    // gActNo still holds the old activity; this flag makes ChooseActivity take the next choice as
    // the first of the new segment, without the question about a revision.
    bNewSeg = true;
    ClearActivityChoice();
    Option3->setValue(1, true);
    Option4->clear();
    Option5->setValue(0, true);
    Combo1->setEditText(QStringLiteral("no coding"));
    Combo2->setEditText(QStringLiteral("no coding"));
    Combo3->setEditText(QStringLiteral("T"));
    aboutBox().txtAboutData->clear();
    ++gSegNo;
    gSegStartTimer = Timer();
    updateEpisodeCaptions();
}

void frmClassAct::EndSeg()
{
    // The estimate form opens before the segment is recorded, and the end time is read after it,
    // so the time spent in the form still counts to the segment. Activities that are not sampled
    // get no closing estimate.
    if (offtaskIndex >= 1 && offtaskIndex != OfftaskGroup::NotSampled && !d->bSkipEndEstimate)
        Forms::get<frmOfftask>().ShowModal();
    const QString note = BoxText(*aboutBox().txtAboutData);
    BakSegmentEnd(note);
    // Stops the sampling of the closed segment and drops its countdown and its due estimates, so
    // that none carries over into the next one.
    EnableOTTimerInClassAct(false, 0);

    const qint16 grpSolo = qint16(Option3->selected());
    const qint16 prepare = qint16(Option4->selected());
    const qint16 organisation = qint16(Option5->selected());
    const qint16 source = codeOfText(Combo1->currentText(), {QStringLiteral("Textbook"), QStringLiteral("worksheet"),
                                                             QStringLiteral("homework"), QStringLiteral("other")});
    const qint16 cognitive = codeOfText(Combo2->currentText(), {QStringLiteral("report"), QStringLiteral("higher order")});
    const qint16 writingOrg = codeOfText(Combo3->currentText(), {QStringLiteral("T"), QStringLiteral("S")});

    const float now = Timer();
    const qint16 activity = qint16(gActNo.toInt());
    qint16 subCategory = -1;
    GetSubCategory(activity, subCategory);
    const SegmentRef segment = NewSegment();
    segment->SetData(activity, now - gSegStartTimer, note, subCategory, grpSolo, prepare, organisation, source,
                     cognitive, writingOrg);
    // Only closed segments stand in this list, so the running one is number count() + 1; EpiToSeg
    // relies on that.
    colEpisodes->item(gEpNo)->segments()->add(segment);
}

// Ends segment and episode together, unlike EndEpi2. EndSeg runs first, so that the last segment
// is in the episode and in the log before the line that ends the episode. gEpEndActNo keeps the
// last activity for EpiToSeg.
void frmClassAct::EndEpi()
{
    EndSeg();
    gEpEndActNo = gActNo;
    BakEpisodeEnd(gEpNo, txtEpisodeName->text(), float(WrapSeconds(Timer() - gEpStartTimer)));
    closeEpisodeRecord(false);
}

// Works on the running episode, so it must run before appendNewEpisode replaces gCurQuestions and
// gCurOfftask and before gEpNo moves on. The off-task average is stored and logged only for an
// episode with questions.
void frmClassAct::closeEpisodeRecord(bool estimatesHeading)
{
    const EpisodeRef episode = colEpisodes->item(gEpNo);
    episode->setDescript(txtEpisodeName->text());
    if (!gCurQuestions->isEmpty()) {
        episode->setOfftask(Average(*gCurOfftask));
        BakBlankLine();
        if (estimatesHeading)
            BakEstimatesHeading(gEpNo);
        BakProportion(gEpNo, episode->offtask(), gCurOfftask->count());
    }
}

// Leaves gEpNo alone: the callers raise it afterwards. The estimates of the closed episode stay in
// gPrevOfftask, so that EpiToSeg can join them with those of the new episode, which starts with a
// collection of its own.
void frmClassAct::appendNewEpisode()
{
    const EpisodeRef episode = NewEpisode();
    gCurQuestions = episode->questions();
    gPrevOfftask = gCurOfftask;
    gCurOfftask = NewCollection<float>();
    colEpisodes->add(episode);
}

void frmClassAct::StartNewEpi()
{
    EndEpi();
    appendNewEpisode();
    ++gEpNo;
    gSegNo = 1;
    // Kept for EpiToSeg, which gives the joined episode this start again.
    gPrevEpStartTimer = gEpStartTimer;
    gEpStartTimer = Timer();
    gSegStartTimer = gEpStartTimer;
    updateEpisodeCaptions();
    txtEpisodeName->clear();
    aboutBox().txtAboutData->clear();
    ShowActivityPanel(false);
    Frame7->hide();
    Frame8->hide();
    Frame9->hide();
    offtaskIndex = OfftaskGroup::NoneChosen;
    // An empty gActNo lets ChooseActivity accept the first activity of the episode without asking
    // about a revision.
    gActNo.clear();
    Show();
    ClearActivityChoice();
}

// Closes the episode while its last segment runs on: EndSeg is not called, and that segment goes
// over to the next episode. With closed segments of 300 s and 200 s and a third one running, the
// old episode is logged with 500 s.
void frmClassAct::EndEpi2()
{
    gEpEndActNo = gActNo;
    BakChangeSegmentToEpisode();
    // The episode's length is what its closed segments add up to, not its clock.
    BakEpisodeEnd(gEpNo, txtEpisodeName->text(), colEpisodes->item(gEpNo)->duration());
    closeEpisodeRecord(true);
}

void frmClassAct::StartNewEpi2()
{
    EndEpi2();
    appendNewEpisode();
    gSegNo = 1;
    ++gEpNo;
    gPrevEpStartTimer = gEpStartTimer;
    // The new episode begins where its segment began, and gSegStartTimer stays as it is: a segment
    // that has run for 40 s shows 40 s on both clocks as segment 1 of the new episode.
    gEpStartTimer = gSegStartTimer;
    updateEpisodeCaptions();
    txtEpisodeName->clear();
    // An activity already chosen goes on with the segment, so its options stay in view. Without
    // one the panel is hidden until a key is pressed in the description box.
    if (Option0->selected() < 0)
        ShowActivityPanel(false);
    Show();
    focusDescription();
}

// Takes back the start of an episode: the running segment joins the previous one. Timer3_Timer
// offers this only while gSegNo is below 2, so the dropped episode has no closed segments to move,
// only questions and estimates.
void frmClassAct::EpiToSeg()
{
    const EpisodeRef dropped = colEpisodes->item(gEpNo);
    --gEpNo;
    const EpisodeRef previous = colEpisodes->item(gEpNo);
    // With 3 closed segments in the previous episode, the running one becomes segment 4.
    gSegNo = qint16(previous->segments()->count() + 1);
    // gEpNo has already gone down by one, hence the + 1. The dropped episode was fetched before
    // its removal because its questions are still needed below.
    colEpisodes->remove(gEpNo + 1);
    // Questions asked while the dropped episode was current belong to the segment that
    // goes on, now in the previous episode: nothing recorded is lost.
    for (const QuestionRef& q : *dropped->questions()) {
        // A question carries its own episode and segment numbers, so joining the other list is not
        // enough; both are set to where the segment now stands.
        q->setIEpQ(gEpNo);
        q->setISgQ(gSegNo);
        previous->questions()->add(q);
    }
    if (gPrevOfftask) {
        for (float estimate : *gCurOfftask)
            gPrevOfftask->add(estimate);
        gCurOfftask = gPrevOfftask;
    }
    gCurQuestions = previous->questions();
    gEpStartTimer = gPrevEpStartTimer;
    // An activity chosen in the dropped episode is the running segment's, with its codes and
    // its off-task schedule; without one the segment goes on with the previous episode's last.
    if (Option0->selected() < 0)
        gActNo = gEpEndActNo;
    updateEpisodeCaptions();
    txtEpisodeName->setText(previous->Descript());
    ShowActivityPanel(true);
    focusDescription();
    BakChangeEpisodeToSegment();
}

// The interval t is in minutes and is not used when switching off. Either way the countdown and
// the estimates still due are cleared. When switching on, the schedule is placed by the seconds
// the segment already has, so it stays aligned to the start of the segment and not to the moment
// of the click.
void frmClassAct::EnableOTTimerInClassAct(const bool& bEnabled, const float& t)
{
    gOfftaskDue = 0;
    gOfftaskWait = 0;
    if (bEnabled) {
        // A segment that crosses midnight gives a negative difference: started at 86390 and read
        // at 20, it is -86370, and one day added makes 30 s.
        float elapsed = Timer() - gSegStartTimer;
        if (elapsed < 0)
            elapsed += 86400.0f;
        // Interval 2 at 0 s: 0.5 - 0.5 = 0, so nextEstimateNo is 1 and the countdown starts at (2
        // * 1 - 1) * 60 = 60 s. At 90 s the 0.75 rounds to 1, which gives 2 and 180 s. Interval 5
        // at 0 s: -0.3 rounds to 0, which gives 0.6 and about 120 s. With the countdown of 60 s,
        // estimates fall due at minutes 2, 4, 6 or at minutes 3, 8, 13.
        const float grid = float(RoundHalfEven((elapsed / 60.0f + 1.0f) / t - 0.5f));
        d->nextEstimateNo = t == 2.0f ? grid + 1.0f : grid + 0.6f;
    }
    offtaskTimer->setEnabled(bEnabled);
}

// ---------------------------------------------------------------------------------------
// Activity choice and the coding panel

void frmClassAct::Option0_Click(int index)
{
    bool ok = true;
    // When ChooseActivity refuses, nothing below may run: the old activity goes on with its
    // off-task group, its codes and its schedule.
    ChooseActivity(QString::number(index + 1), ok);
    if (!ok)
        return;
    offtaskIndex = ActivityTable(index + 1).offtaskGroup;
    // Only activities with extra codes, an About note or off-task sampling have a case. The
    // interval passed here must agree with the one offtaskTimer_Timer picks by gActNo: 5 minutes
    // for activity 5, otherwise 2.
    switch (index + 1) {
    case 4:
        EnableOTTimerInClassAct(true, 2.0f);
        Command9->show();
        break;
    case 5:
        if (showLiveQuestionForm) {
            showLiveQuestionForm();
            Hide();
        }
        EnableOTTimerInClassAct(true, 5.0f);
        break;
    case 6:
    case 12:
        Command9->show();
        break;
    case 7:
        Frame7->show();
        Frame8->show();
        Frame9->show();
        break;
    case 8:
        EnableOTTimerInClassAct(true, 2.0f);
        break;
    case 14:
    case 15:
    case 16:
        EnableOTTimerInClassAct(true, 2.0f);
        EnableWritingCoding(true);
        break;
    case 17:
        EnableGroupWorkCoding(true);
        break;
    default:
        break;
    }
}

// Decides whether a click counts. The first choice of an episode or segment is taken and logged at
// once; a later one needs OK and is logged as a revision; a declined one is undone by selecting
// the old option again. The flag ok tells Option0_Click whether to set up the panel for the
// activity.
void frmClassAct::ChooseActivity(const QString& activity, bool& ok)
{
    ok = true;
    // This is the second pass, set off by putting the old option back below. It returns the focus
    // to that option, lowers the flag and reports false, so that the old activity is neither asked
    // about nor set up again.
    if (d->bRevertingChoice) {
        const int old = gActNo.toInt() - 1;
        if (old >= 0 && old < Option0->count())
            (*Option0)[old]->setFocus();
        d->bRevertingChoice = false;
        ok = false;
        return;
    }
    if (gActNo.isEmpty() || bNewSeg) {
        bNewSeg = false;
        gPrevActNo = gActNo;
        gActNo = activity;
        BakEpisodeStart();
        return;
    }
    if (MsgBox(QStringLiteral("Revise activity # ?"), MsgButtons::OKCancel) == MsgAnswer::OK) {
        // Codes and sampling belong to the activity given up, and EndSeg would record leftovers
        // with the new one. So they go back to their presets here, and Option0_Click then opens
        // what the new activity needs.
        EnableOTTimerInClassAct(false, 0);
        lblOfftask->clear();
        Command9->hide();
        Frame7->hide();
        Frame8->hide();
        Frame9->hide();
        Option3->setValue(1, true);
        Option4->clear();
        Option5->setValue(0, true);
        ResetWritingCoding();
        ResetGroupWorkCoding();
        EnableWritingCoding(false);
        EnableGroupWorkCoding(false);
        gPrevActNo = gActNo;
        gActNo = activity;
        BakReviseActivity(gEpNo, gSegNo, gActNo);
        return;
    }
    // Raised before setValue, because the click that setValue sets off must find it raised.
    d->bRevertingChoice = true;
    const int old = gActNo.toInt() - 1;
    // If the old option is already selected, setting it would start no second pass, and a flag
    // left up would swallow the observer's next real choice; the else branch therefore lowers it.
    if (old >= 0 && old < Option0->count() && !Option0->value(old)) {
        Option0->setValue(old, true);
    } else {
        // Nothing to put back (the old option is already the selected one).
        d->bRevertingChoice = false;
    }
    ok = false;
}

void frmClassAct::ShowActivityPanel(bool bShow)
{
    for (QLabel* heading : {Label1, Label2, Label3, Label4})
        heading->setVisible(bShow);
    for (int i = 0; i < Option0->count(); ++i)
        (*Option0)[i]->setVisible(bShow);
    Frame4->setVisible(bShow);
    Frame5->setVisible(bShow);
    Command9->hide();
}

void frmClassAct::ClearActivityChoice()
{
    // Only the options are unchecked; gActNo keeps the old number. That is why StartNewSeg sets
    // bNewSeg and StartNewEpi empties gActNo.
    Option0->clear();
    Command9->hide();
    ResetWritingCoding();
    ResetGroupWorkCoding();
}

void frmClassAct::ResetWritingCoding()
{
    Option1->clear();
    Combo1->setEditText(QStringLiteral("No coding"));
    Combo2->setEditText(QStringLiteral("No coding"));
    Combo3->setEditText(QStringLiteral("T"));
    EnableWritingCoding(false);
}

void frmClassAct::ResetGroupWorkCoding()
{
    Option2->clear();
    Option2->setEnabled(false);
}

void frmClassAct::EnableWritingCoding(bool flag)
{
    Option1->setEnabled(flag);
    for (QWidget* w : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Combo3),
                       static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label12), static_cast<QWidget*>(Label13)})
        w->setEnabled(flag);
}

void frmClassAct::EnableGroupWorkCoding(bool flag)
{
    Option2->setEnabled(flag);
}

// The meaning of the code depends on the activity. For 14 to 16 it is the choice in Option1, 0 for
// "Composing" and 1 for the other, or -1 with none made. For 17 it is the index in Option2, so the
// third option gives 2. Other activities give -1.
void frmClassAct::GetSubCategory(qint16 activity, qint16& iSubCat) const
{
    if (activity >= 14 && activity <= 16) {
        const int chosen = Option1->selected();
        iSubCat = chosen < 0 ? qint16(-1) : (chosen == 0 ? qint16(0) : qint16(1));
    } else if (activity == 17) {
        iSubCat = qint16(Option2->selected());
    } else {
        iSubCat = -1;
    }
}

// ---------------------------------------------------------------------------------------
// Buttons

void frmClassAct::cmdStartNewEp_Click()
{
    if (MsgBox(QStringLiteral("Start New Episode?"), MsgButtons::YesNo, MsgAnswer::Yes, EscapeGives{MsgAnswer::No})
        != MsgAnswer::Yes)
        return;
    StartNewEpi();
    focusDescription();
}

void frmClassAct::cmdStartNewSg_Click()
{
    if (MsgBox(QStringLiteral("Start New Segment?"), MsgButtons::YesNo, MsgAnswer::Yes, EscapeGives{MsgAnswer::No})
        != MsgAnswer::Yes)
        return;
    Command9->hide();
    Frame7->hide();
    Frame8->hide();
    Frame9->hide();
    d->bSkipEndEstimate = false;
    StartNewSeg();
    Show();
}

void frmClassAct::cmdStartNewQASg_Click()
{
    d->bSkipEndEstimate = true;
    StartNewSeg();
    // StartNewSeg has cleared the choice and set bNewSeg, so selecting index 4 counts as a fresh
    // choice of activity 5: Option0_Click opens the live question form, and no question about a
    // revision comes up.
    Option0->setValue(4, true);
}

void frmClassAct::cmdBailout_Click()
{
    // The caption is the state: it decides which of the two moves a press makes. Timer3_Timer
    // writes the same two strings, ampersand included, so a caption changed in one place only
    // would leave the button without effect.
    if (cmdBailout->text() == QLatin1String("Sg. &to Ep.")) {
        StartNewEpi2();
        focusDescription();
    } else if (cmdBailout->text() == QLatin1String("Ep. &to Sg.")) {
        EpiToSeg();
    }
    // The button-state rules give the caption back within one tick; until then a second
    // press does nothing.
    cmdBailout->setText(QString());
}

void frmClassAct::cmdReview_Click()
{
    if (!openQuestionEditor)
        return;
    openQuestionEditor(false);
    Hide();
}

void frmClassAct::cmdProof_Click()
{
    // A result of -1 means that the search found no question to correct, and the press then does
    // nothing.
    if (FindNextInvalidQuestion(gChkEp, gChkQ) == -1 || !openQuestionEditor)
        return;
    openQuestionEditor(true);
    Hide();
}

void frmClassAct::Command7_Click()
{
    frmMatrices& matrices = Forms::get<frmMatrices>([](frmMatrices& f) { f.iCallingRoutine = 0; });
    matrices.Show();
    Hide();
}

void frmClassAct::Command1_Click()
{
    // The dialog moves gSegStartTimer and gEpStartTimer. The clock labels and the off-task timer
    // work from them anew at each tick, so they follow without a further call here.
    Forms::get<frmAdjust>().ShowModal();
}

void frmClassAct::Command9_Click()
{
    aboutBox().ShowModal();
}

void frmClassAct::cmdFieldNote_Click()
{
    dlgFieldNote& dialog = Forms::get<dlgFieldNote>();
    // The lesson's text lives in notes between openings. Status 0 makes the dialog log the text
    // and write it back to notes when it closes; Cancel changes the status to 2, and the edits are
    // dropped.
    dialog.Text1->setPlainText(notes);
    dialog.status = 0;
    dialog.ShowModal();
}

void frmClassAct::cmdOfftaskActive_Click()
{
    Forms::get<frmOfftask>().ShowModal();
    // One press settles one due estimate. The button disappears at once, and timerEpisode_Timer
    // passes it to ShowOfftaskStrip again at its next tick, when further estimates may still be
    // due.
    --gOfftaskDue;
    cmdOfftaskActive->hide();
}

// ---------------------------------------------------------------------------------------
// End of class

void frmClassAct::cmdQuit_Click()
{
    // The button has three states. Before the first key it ends the program with nothing written.
    // During the lesson it closes the class and writes its files. With the caption "E&xit" the
    // class is closed already, and only the matrices file is left to write.
    if (d->bNothingTyped) {
        EndProgram();
        return;
    }
    if (cmdQuit->text() != QLatin1String("E&xit")) {
        // The files are named after these numbers; better to say so now than to close the
        // lesson and find that no file can be written.
        for (QLineEdit* box : {txtSchoolNum, txtClassNum, txtObservNum}) {
            if (!isIdentificationNumber(box->text())) {
                MsgBox(QStringLiteral("The School #, Class # and Observer # must be whole numbers from -32768 to 32767 "
                                      "before the class can end."),
                       MsgButtons::OK);
                caretToEnd(box);
                return;
            }
        }
        if (MsgBox(QStringLiteral("Verify END OF CLASS"), MsgButtons::YesNo, MsgAnswer::No, EscapeGives{MsgAnswer::No})
            != MsgAnswer::Yes)
            return;
        // The running segment and episode are closed first, so that the record and the log are
        // complete before the files are written. The description and offtaskIndex stay as they
        // are; Timer3_Timer goes by them to keep this button enabled.
        EndEpi();
        endOfClassFiles();
        if (MsgBox(QStringLiteral("Have you finished Matrices?"), MsgButtons::YesNo, MsgAnswer::Yes,
                   EscapeGives{MsgAnswer::No})
            == MsgAnswer::No) {
            // After No the program stays open with the matrices button still there. The new
            // caption sends the next press straight to writeMatricesAndEnd, so the class is not
            // closed twice.
            cmdQuit->setText(QStringLiteral("E&xit"));
            Command1->hide();
            Frame1->hide();
            // Timer3_Timer goes on calling show() on the lesson buttons, but children of a hidden
            // frame stay off the screen.
            Frame6->hide();
            cmdFieldNote->hide();
            Frame2->setEnabled(false);
            Frame3->setEnabled(false);
            // The screen keeps the size it had in the lesson, however it is shown again
            // (from the matrices form, after the live question form): fitted to what is
            // left, it would shrink to a strip whose buttons are elsewhere each time.
            if (windowHandle())
                setAttribute(Qt::WA_Resized);
            return;
        }
    }
    writeMatricesAndEnd();
}

// Finishes the lesson's output in a fixed order: episode file, notes file, the last lines of the
// log, then the log is closed. A file that the observer gives up does not stop the rest; the
// result is true only if both files were written.
bool frmClassAct::endOfClassFiles()
{
    const QString school = txtSchoolNum->text();
    const QString classNum = txtClassNum->text();
    const QString observation = txtObservNum->text();
    bool allWritten = writeUntilDone(QStringLiteral("episode file"), [&] {
        SaveEps(school, classNum, observation, txtNumStudents->text(), txtInitials->text(), gInitStartTime);
    });
    lblEpiTime->hide();
    lblSegTime->hide();
    lblEpisode->hide();
    lblSegment->hide();
    // The call stands to the left of && so that the notes file is tried even after the episode
    // file was given up; the other way round it would then be skipped.
    allWritten = writeUntilDone(QStringLiteral("notes file"), [&] {
        QString s = school;
        QString c = classNum;
        QString o = observation;
        WriteNotesFile(NteFileName(s, c, o), notes);
    }) && allWritten;
    BakBlankLine();
    BakLogOff();
    CloseAuditLog();
    // Set after the last log line and before the unload below: frmAboutInputBox refuses to unload
    // while the class runs. The focus handlers of the description and the number boxes also test
    // it, so as not to write to the closed log.
    gClassEnded = true;
    Forms::unload<frmAboutInputBox>();
    return allWritten;
}

void frmClassAct::writeMatricesAndEnd()
{
    frmMatrices& matrices = Forms::get<frmMatrices>();
    // The result is not looked at: whether the file was written or given up, the program ends
    // next.
    writeUntilDone(QStringLiteral("matrices file"), [&] {
        WriteSurFile(false, matrices, txtSchoolNum->text(), txtClassNum->text(), txtObservNum->text());
    });
    EndProgram();
}

// ---------------------------------------------------------------------------------------
// Identification and description

void frmClassAct::UpdateClassIdLabel()
{
    lblClassID->setText(QStringLiteral("Class ID  ") + txtSchoolNum->text() + u'-' + txtClassNum->text() + u'-'
                        + txtObservNum->text());
}

void frmClassAct::identificationLostFocus(QLineEdit* box)
{
    if (gClassEnded)
        return;
    if (d->renaming)
        return;
    // A box that is empty or holds no 16-bit whole number is emptied and keeps the focus, so the
    // observer is held there until the number is usable.
    if (!isIdentificationNumber(box->text())) {
        box->clear();
        RefuseFocusLoss(box);
        return;
    }
    // A rename waits until all three numbers are there (after a refused overwrite two
    // of them are empty).
    for (QLineEdit* other : {txtSchoolNum, txtClassNum, txtObservNum}) {
        if (!isIdentificationNumber(other->text()))
            return;
    }
    bool renamed = false;
    d->renaming = true;
    RenameBakFile(renamed);
    d->renaming = false;
    // Without a rename, two numbers are emptied, and the test above then holds back a new attempt
    // until both are entered again. The observer number stays, so from its box the focus goes to
    // the school box, the first one to fill in.
    if (!renamed) {
        txtSchoolNum->clear();
        txtClassNum->clear();
        RefuseFocusLoss(box == txtObservNum ? txtSchoolNum : box);
    }
}

// Gives the audit log the name that follows from the three numbers, closing it for the move and
// opening it again to append. The result is true when the log has that name and is open, also if
// nothing had to change; the early returns after a refusal or a failure leave it false.
void frmClassAct::RenameBakFile(bool& renamed)
{
    const QString school = txtSchoolNum->text();
    const QString classNum = txtClassNum->text();
    const QString observation = txtObservNum->text();
    const QString newName = ObservationBaseName(school, classNum, observation) + KindExtension(FileKind::Bak);
    const QString newPath = ObservationPath(FileKind::Bak, school, classNum, observation);
    const QString oldPath = gBakFile;
    if (QFileInfo(oldPath).fileName() == newName) {
        renamed = true;
        return;
    }
    renamed = false;
    try {
        // Renaming a file creates no folders, so they are made first, while the log is still open
        // under its old name.
        CreateObservationFolders(FileKind::Bak, school, classNum);
    } catch (const FileError& e) {
        reportFileError(e);
        return;
    }
    if (QFileInfo::exists(newPath)) {
        if (MsgBox(newName + QStringLiteral(" already exists. Overwrite it?"), MsgButtons::OKCancel, kProgramName)
            == MsgAnswer::Cancel)
            return;
        // QFile::rename does not overwrite, so a file that has the new name must be gone first.
        QFile existing(newPath);
        if (!existing.remove()) {
            reportFileError(FileError(newPath, existing.errorString()));
            return;
        }
    }
    // Closed only now, with no question left to ask: up to this point a refusal or an error
    // returns with the log still running. Windows generally does not let an open file be renamed.
    CloseAuditLog();
    QFile log(oldPath);
    if (!log.rename(newPath)) {
        reportFileError(FileError(oldPath, log.errorString()));
        try {
            // The log goes on under its old name, and Append keeps the lines already in it.
            OpenAuditLog(oldPath, LineStream::Mode::Append);
        } catch (const FileError& e) {
            reportFileError(e);
        }
        return;
    }
    try {
        OpenAuditLog(newPath, LineStream::Mode::Append);
    } catch (const FileError& e) {
        reportFileError(e);
        return;
    }
    renamed = true;
}

void frmClassAct::focusDescription()
{
    // The text the code put there is no revision; the box may have the focus already, and
    // then it is not told that it takes it.
    txtEpisodeName->setFocus();
    d->rememberedDescription = txtEpisodeName->text();
}

void frmClassAct::numStudentsLostFocus()
{
    if (gClassEnded)
        return;
    if (!isIdentificationNumber(txtNumStudents->text())) {
        txtNumStudents->clear();
        RefuseFocusLoss(txtNumStudents);
        return;
    }
    // The comparison is with the text the box had when it took the focus, so merely passing
    // through it logs nothing.
    if (d->rememberedStudents != QLatin1String("-9999") && txtNumStudents->text() != d->rememberedStudents)
        BakReviseN(txtNumStudents->text());
}

void frmClassAct::keyboardRing(QLineEdit* box, int& keyCode)
{
    // School, class, observation, initials, number of students, and round again.
    const QLineEdit* const ring[] = {txtSchoolNum, txtClassNum, txtObservNum, txtInitials, txtNumStudents};
    // The search needs no end test because connectHandlers passes only these five boxes; any other
    // box would run it past the array.
    int at = 0;
    while (ring[at] != box)
        ++at;
    // -1 stands for a key that does not move in the ring. Up adds 4 instead of taking 1 away, so
    // the index never goes negative: from the school number (0) it leads to the number of students
    // (4).
    int to = -1;
    if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter || keyCode == Qt::Key_Down)
        to = (at + 1) % 5;
    else if (keyCode == Qt::Key_Up)
        to = (at + 4) % 5;
    if (to < 0)
        return;
    // Moving the focus runs the lost-focus handler of the box being left, which may empty that box
    // and take the focus back.
    caretToEnd(const_cast<QLineEdit*>(ring[to]));
    // Marks the key as used, so that the box does not act on it as well.
    keyCode = 0;
}

// ---------------------------------------------------------------------------------------
// Timers

void frmClassAct::Timer3_Timer()
{
    // Exceptions are caught inside the timer handlers because they must not travel out through
    // Qt's event loop.
    try {
        // From segment 2 on, closed segments stand before the running one, and the episode can be
        // split there. In segment 1 of a later episode the running segment can only go back to the
        // episode before. In segment 1 of episode 1 neither is possible, and the button is hidden.
        if (gSegNo >= 2) {
            if (cmdBailout->text() != QLatin1String("Sg. &to Ep."))
                cmdBailout->setText(QStringLiteral("Sg. &to Ep."));
            cmdBailout->show();
        } else if (gEpNo < 2) {
            cmdBailout->hide();
        } else {
            if (cmdBailout->text() != QLatin1String("Ep. &to Sg."))
                cmdBailout->setText(QStringLiteral("Ep. &to Sg."));
            cmdBailout->show();
        }
        const QList<QWidget*> lessonButtons = {cmdStartNewEp, cmdStartNewSg, cmdStartNewQASg, cmdReview};
        // The lesson buttons need both a description and an activity whose off-task group is 1 to
        // 8. Because this is tested at each tick, the handlers that change either of them need not
        // refresh the buttons themselves.
        if (!txtEpisodeName->text().isEmpty() && offtaskIndex >= 1 && offtaskIndex <= 8) {
            for (QWidget* b : lessonButtons)
                b->show();
            cmdQuit->setEnabled(true);
            Command7->setEnabled(true);
            cmdProof->setVisible(!(gCurQuestions->isEmpty() && !AnyQuestions(*colEpisodes)));
        } else {
            // Before the first key the end button stays enabled as the way out of the program;
            // after it, the button waits for a description and an activity.
            cmdQuit->setEnabled(d->bNothingTyped);
            for (QWidget* b : lessonButtons)
                b->hide();
            cmdProof->hide();
            Command7->setEnabled(false);
        }
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("An error ocurred in timer3. Please contact the developer."), MsgButtons::OK);
    }
}

namespace {

// Minutes are not carried into hours: 3725 s gives "62 : 05".
QString clockText(qint32 seconds)
{
    return FormatNumber(seconds / 60, QStringLiteral("00")) + QStringLiteral(" : ")
        + FormatNumber(seconds % 60, QStringLiteral("00"));
}

} // namespace

void frmClassAct::timerEpisode_Timer()
{
    try {
        lblEpiTime->setText(clockText(WrapSeconds(Timer() - gEpStartTimer)));
        lblCurrTime->setText(FormatTime(TimeOfDay(), QStringLiteral(" hh : mm : ss")));
        lblSegTime->setText(clockText(WrapSeconds(Timer() - gSegStartTimer)));
        ShowOfftaskStrip(NextOfftaskStrip(d->blinkPhase), lblOfftask, cmdOfftaskActive);
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("An error ocurred in timerEpisode. Please contact the developer."), MsgButtons::OK);
    }
}

void frmClassAct::offtaskTimer_Timer()
{
    try {
        float elapsed = Timer() - gSegStartTimer;
        if (elapsed < 0)
            elapsed += 86400.0f;
        // Must be the interval that Option0_Click gave to EnableOTTimerInClassAct, since
        // nextEstimateNo was worked out with it.
        const float interval = gActNo.toInt() == 5 ? 5.0f : 2.0f;
        const float threshold = (interval * d->nextEstimateNo - 1.0f) * 60.0f;
        // Adding 1 to nextEstimateNo moves the threshold on by a whole interval, so the following
        // ticks go to the countdown branch. For activity 4, the tick that meets 60 s moves the
        // threshold to 180 s.
        if (threshold <= elapsed) {
            d->countdownStart = Timer();
            d->nextEstimateNo += 1.0f;
            gOfftaskWait = 60;
        } else if (gOfftaskWait > 0) {
            // The seconds left come from the clock and not from counting ticks, so a late tick
            // does not lengthen the wait, and max keeps the value from going below 0. Reaching 0
            // makes exactly one estimate due, because this branch is not entered again until the
            // next countdown.
            gOfftaskWait = std::max(0, 60 - WrapSeconds(Timer() - d->countdownStart));
            if (gOfftaskWait == 0)
                ++gOfftaskDue;
        }
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("An error ocurred in the offtask timer (frmClassAct). Please contact the developer."),
               MsgButtons::OK);
    }
}

} // namespace kavro
