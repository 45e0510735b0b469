#include "frmClassAct.h"

#include "record/SharedState.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kavro {

QPointer<frmClassAct> gClassAct;

struct frmClassAct::Private {
    bool bSkipEndEstimate = false;
    bool bNothingTyped = true;
    bool bRevertingChoice = false;
    float nextEstimateNo = 0;
    float countdownStart = 0;
    qint16 blinkPhase = 0;
    QString rememberedStudents = QStringLiteral("-9999");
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
    w->setSizePolicy(p);
}

OptionArray* optionArray(QObject* owner, QWidget* parent, QLayout* layout, const QStringList& captions,
                         const QString& name)
{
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

frmClassAct::frmClassAct()
    : d(new Private)
{
    setObjectName(QStringLiteral("frmClassAct"));
    buildControls();
}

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
    panel->addLayout(descRow);

    auto* columns = new QHBoxLayout;
    panel->addLayout(columns, 1);
    Option0 = new OptionArray(this);
    Option0->setObjectName(QStringLiteral("Option0"));
    auto addActivity = [this](QVBoxLayout* column, int index) {
        auto* b = new QRadioButton(Frame1);
        b->setObjectName(QStringLiteral("Option0_%1").arg(index));
        Option0->add(b);
        column->addWidget(b);
        keepPlaceWhenHidden(b);
    };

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
    strip->addWidget(cmdOfftaskActive = button(QStringLiteral("* &OFFTASK *"), Frame3, "cmdOfftaskActive"));
    cmdOfftaskActive->setFont(bold(cmdOfftaskActive->font()));
    cmdOfftaskActive->hide();
    root->addWidget(Frame3);

    Timer3 = new FormTimer(this, 200, [this] { Timer3_Timer(); });
    timerEpisode = new FormTimer(this, 1000, [this] { timerEpisode_Timer(); });
    offtaskTimer = new FormTimer(this, 500, [this] { offtaskTimer_Timer(); });

    // Initial state of the coding panel.
    Command9->hide();
    Frame7->hide();
    Frame8->hide();
    Frame9->hide();
    Option3->setValue(1, true);
    Option5->setValue(0, true);
    Option1->setEnabled(false);
    Option2->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Combo3),
                       static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label12), static_cast<QWidget*>(Label13)})
        w->setEnabled(false);
}

void frmClassAct::Form_Load() {}
void frmClassAct::Form_Unload(bool& cancel) { cancel = false; }
void frmClassAct::Form_KeyPress(int& keyAscii) { Q_UNUSED(keyAscii) }
void frmClassAct::StartNewSeg() {}
void frmClassAct::EndSeg() {}
void frmClassAct::StartNewEpi() {}
void frmClassAct::StartNewEpi2() {}
void frmClassAct::EpiToSeg() {}
void frmClassAct::EnableOTTimerInClassAct(const bool&, const float&) {}
void frmClassAct::ChooseActivity(const QString&, bool& ok) { ok = false; }
void frmClassAct::ShowActivityPanel(bool) {}
void frmClassAct::ClearActivityChoice() {}
void frmClassAct::ResetWritingCoding() {}
void frmClassAct::ResetGroupWorkCoding() {}
void frmClassAct::EnableWritingCoding(bool) {}
void frmClassAct::EnableGroupWorkCoding(bool) {}
void frmClassAct::GetSubCategory(qint16, qint16& iSubCat) const { iSubCat = -1; }
void frmClassAct::cmdQuit_Click() {}
void frmClassAct::cmdFieldNote_Click() {}
void frmClassAct::cmdStartNewEp_Click() {}
void frmClassAct::cmdStartNewSg_Click() {}
void frmClassAct::cmdOfftaskActive_Click() {}
void frmClassAct::Timer3_Timer() {}
void frmClassAct::timerEpisode_Timer() {}
void frmClassAct::offtaskTimer_Timer() {}

} // namespace kavro
