/*
 * Takes down the questions of a running lesson: the observer types a question, codes it in boxes
 * that appear as the coding goes on, and the entry joins gCurQuestions. Form_KeyDown notes a Tab
 * to come, the focused box's handler checks its letter and shows, hides or saves, and endOfKey()
 * then sends the Tab. Changes in boxes 1 and 2 choose which boxes show. Buttons 3, 5 and 7 change
 * their captions with the state of the entry, and their handlers act by the caption. The form
 * closes through leave(), since other closes are refused.
 */
#include "frmEnterQA.h"


#include "lesson/LiveStatusStrip.h"
#include "platform/Controls.h"

#include "files/AuditLog.h"
#include "lesson/frmAdjust.h"
#include "lesson/frmClassAct.h"
#include "lesson/frmMatrices.h"
#include "lesson/frmOfftask.h"
#include "platform/NumberFormat.h"
#include "platform/NumericText.h"
#include "platform/Prompt.h"
#include "record/ActivityTable.h"
#include "record/Completeness.h"
#include "record/QuestionLayout.h"
#include "record/SharedState.h"
#include "record/questionInfo.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShortcutEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace kavro {

namespace {

// Captions double as state: the handlers of buttons 3, 5 and 7 compare the button's text with
// these, ampersand included, to choose what to do. For button 5, a caption that is neither "&Next
// Q" nor "&Abort" means going back to an earlier activity.
const QString kNormal = QStringLiteral("Nor&mal");
const QString kMatrices = QStringLiteral("&Matrices");
const QString kAbort = QStringLiteral("&Abort");
const QString kNextQ = QStringLiteral("&Next Q");
const QString kEpisode = QStringLiteral("E&PISODE");
const QString kScrap = QStringLiteral("Scr&ap");

// The letters each one-letter box takes, and the one Enter puts in when it holds none of
// them; box 6 is the free-text respondent.
struct BoxLetters {
    const char* accepted;
    const char* fallback;
};
// Indexed by box number, so entry 0 is not used. Box 8, for example, takes C, A or O, and Enter on
// anything else puts in A. The letters are upper case because the typed one is raised before it is
// looked up.
const BoxLetters kLetters[10] = {
    {"", ""}, {"TS", "T"}, {"YN", "Y"}, {"NA", "N"}, {"NTA", "N"}, {"RH", "R"},
    {"", ""}, {"YN", "N"}, {"CAO", "A"}, {"EU", "U"},
};

const char* const kLabelCaptions[10] = {
    "",
    "Source (T*/S) :",
    "Response (Y*/N) :",
    "Authenticity (N*/A) :",
    "Uptake (N*/T/A) :",
    "Cognitive Level (R*/H) :",
    "Who answers question?",
    "One part of multiple response (Y/N*) :",
    "Close down/Answer/Open up(C/A*/O) :",
    "Elaborated/Unelaborated (E/U*) :",
};

// What "&Ditto" offers on its way back to the activity before Question/Answer, by
// activity number; 5 is Question/Answer itself.
const char* const kShortActivityNames[18] = {
    "", "Procedure", "Discipline", "Interrupt", "Lecture...", "", "Discussion", "S present", "Reading a",
    "Silent reading", "Role-play or simulation", "Game", "Other", "Test or quiz", "S/Helping", "S/Monitor",
    "Unsupervis", "S grp work",
};

bool isEnter(int keyCode)
{
    // Qt has one code for the main Enter key and another for the keypad's; both count here.
    return keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter;
}

bool upperIs(const QString& text, const char* letter)
{
    // Compares the whole text, so an empty box matches no letter.
    return text.compare(QLatin1String(letter), Qt::CaseInsensitive) == 0;
}

QFont bold(QFont f)
{
    f.setBold(true);
    return f;
}

// Hidden controls keep their place, so the form does not jump while the observer codes.
void keepPlaceWhenHidden(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

QLabel* label(const QString& text, QWidget* parent, const QString& name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

CommandButton* button(const QString& caption, QWidget* parent, const QString& name)
{
    auto* b = new CommandButton(caption, parent);
    b->setObjectName(name);
    return b;
}

bool episodeHasQuestions()
{
    return gCurQuestions && !gCurQuestions->isEmpty();
}

qint16 nextQuestionNumber()
{
    // Before a question is added this is that question's own number; after the add it is the
    // number of the one to come. Callers depend on which side of the add they stand.
    return qint16(gCurQuestions ? gCurQuestions->count() + 1 : 1);
}

// The activity that ran before Question/Answer was chosen, when it is one to go back to.
std::optional<int> previousActivity()
{
    // Text that is no number gives nothing, and the range is checked before the number is used as
    // an index into gActName.
    const std::optional<qint16> activity = ParseInt16(gPrevActNo);
    if (!activity || *activity < 1 || *activity > kActivityCount)
        return std::nullopt;
    if (gActName[*activity] == QLatin1String("Question/Answer"))
        return std::nullopt;
    return int(*activity);
}

// An access key presses its button at once. A button otherwise shows itself pressed and
// acts a moment later, and what the observer types on meanwhile would go into the boxes
// before the command has laid them out.
class ImmediateAccessKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    // Sees the shortcut before the button does. Returning false leaves the event to Qt, as for a
    // key shared by several controls or a disabled button; returning true ends it here.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || static_cast<QShortcutEvent*>(event)->isAmbiguous() || !button->isEnabled())
            return false;
        // A held-down access key presses its button once.
        if (!IsRepeatedKey())
            button->click();
        // A repeat is used up as well, or Qt would press the button for it in its own delayed way.
        return true;
    }
};

} // namespace

struct frmEnterQA::Private {
    enum class Tab { None, Forward, Backward };
    Tab pendingTab = Tab::None; // a simulated Tab, sent once the focused box has had its key
    // Handed to NextOfftaskStrip() on each tick of the timer, and kept here so that it lasts from
    // one tick to the next.
    qint16 blinkPhase = 0;
    // Set once the observer agrees to a new episode. From then on the key handlers let nothing but
    // the two answers act.
    bool reviewShowing = false;
    bool leaving = false;     // the form unloads itself
    bool editorOpen = false;  // hidden while the question editor is up
    int busy = 0;             // a command of the form is waiting on the observer
};

// While a command waits on the observer (a question, a dialog), a tick of the timer must
// not put a message of its own over it.
class BusyScope {
public:
    explicit BusyScope(int& count)
        : m_count(count)
    {
        // A count and not a flag: when two scopes overlap, the end of the inner one must not make
        // the form look idle while the outer one still waits.
        ++m_count;
    }
    ~BusyScope() { --m_count; }
    // A copy would count down a second time for a single count up.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& m_count;
};

frmEnterQA::frmEnterQA()
    : d(new Private)
{
    setObjectName(QStringLiteral("frmEnterQA"));
    // No close box: the form is left only through its commands, which hand the lesson back
    // to the class activity screen.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // The handlers are attached to the controls, so the controls have to be built first. The
    // lesson's own values come later, in Form_Load.
    buildControls();
    connectHandlers();
}

frmEnterQA::~frmEnterQA()
{
    delete d;
}

void frmEnterQA::buildControls()
{
    setWindowTitle(QStringLiteral("Q / A"));
    auto* root = new QVBoxLayout(this);
    // The window takes exactly the size its layout asks for. As hidden boxes keep their place in
    // that layout, the window does not change size while they come and go.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // The question and the status strip side by side.
    auto* top = new QHBoxLayout;
    Frame1 = new QGroupBox(QStringLiteral("Question #1:"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* questionLayout = new QVBoxLayout(Frame1);
    txtQuestion = new OneLineTextEdit(Frame1);
    txtQuestion->setObjectName(QStringLiteral("txtQuestion"));
    txtQuestion->setFixedSize(520, 72);
    questionLayout->addWidget(txtQuestion);
    top->addWidget(Frame1);

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* strip = new QGridLayout(Frame3);
    strip->addWidget(lblEpisode = label(QStringLiteral("Episode 1 Time: "), Frame3, QStringLiteral("lblEpisode")), 0, 0);
    strip->addWidget(lblEpiTime = label(QString(), Frame3, QStringLiteral("lblEpiTime")), 0, 1);
    strip->addWidget(lblSegment = label(QStringLiteral("Segment 1 Time: "), Frame3, QStringLiteral("lblSegment")), 1, 0);
    strip->addWidget(lblSegTime = label(QString(), Frame3, QStringLiteral("lblSegTime")), 1, 1);
    strip->addWidget(lblCurTime = label(QStringLiteral("Current Time     :"), Frame3, QStringLiteral("lblCurTime")), 2, 0);
    strip->addWidget(lblCurrTime = label(QString(), Frame3, QStringLiteral("lblCurrTime")), 2, 1);
    strip->addWidget(lblOfftask = label(QString(), Frame3, QStringLiteral("lblOfftask")), 3, 0, 1, 2);
    cmdOfftaskActive = button(kOfftaskCaption, Frame3, QStringLiteral("cmdOfftaskActive"));
    cmdOfftaskActive->setFont(bold(cmdOfftaskActive->font()));
    // A click on it must leave the focus in the box being coded.
    cmdOfftaskActive->setFocusPolicy(Qt::NoFocus);
    keepPlaceWhenHidden(cmdOfftaskActive);
    cmdOfftaskActive->hide();
    // Lies in the same cells as lblOfftask. ShowOfftaskStrip() is handed both on each tick.
    strip->addWidget(cmdOfftaskActive, 3, 0, 1, 2);
    lblEpiTime->setMinimumWidth(110);
    top->addWidget(Frame3);
    root->addLayout(top);

    // The review question, over the code boxes (which are hidden while it shows).
    lbl = label(QStringLiteral("Was episode mainly/entirely review of previously learned material? (Y/N) :"), this,
                QStringLiteral("lbl"));
    keepPlaceWhenHidden(lbl);
    lbl->hide();
    root->addWidget(lbl);

    // The code boxes: 1 to 5 on the left, 6, 7, the heading, 8 and 9 on the right.
    auto* codes = new QGridLayout;
    // Label 10 is a heading without a box, so loops over labels run to 10 and loops over boxes to
    // 9. Index 0 is left out in both.
    for (int k = 1; k <= 10; ++k) {
        Label[k] = label(k <= 9 ? QString::fromLatin1(kLabelCaptions[k]) : QStringLiteral("TEACHER EVALUATION/FOLLOWUP"),
                         this, QStringLiteral("Label%1").arg(k));
        Label[k]->setAlignment(k == 10 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
        keepPlaceWhenHidden(Label[k]);
    }
    Label[10]->setFont(bold(Label[10]->font()));
    for (int k = 1; k <= 9; ++k) {
        Text[k] = new CodeBox(k == 6 ? CodeBox::Kind::FreeText : CodeBox::Kind::Letter, this);
        Text[k]->setObjectName(QStringLiteral("Text%1").arg(k));
        Text[k]->setFixedWidth(k == 6 ? 180 : 32);
        keepPlaceWhenHidden(Text[k]);
    }
    for (int k = 1; k <= 5; ++k) {
        codes->addWidget(Label[k], k - 1, 0);
        codes->addWidget(Text[k], k - 1, 1);
    }
    codes->addWidget(Label[6], 0, 2);
    codes->addWidget(Text[6], 0, 3);
    codes->addWidget(Label[7], 1, 2);
    codes->addWidget(Text[7], 1, 3);
    codes->addWidget(Label[10], 2, 2, 1, 2);
    codes->addWidget(Label[8], 3, 2);
    codes->addWidget(Text[8], 3, 3);
    codes->addWidget(Label[9], 4, 2);
    codes->addWidget(Text[9], 4, 3);
    auto* answers = new QHBoxLayout;
    Command11[0] = button(QStringLiteral("&Yes"), this, QStringLiteral("Command11_0"));
    Command11[1] = button(QStringLiteral("&No"), this, QStringLiteral("Command11_1"));
    for (CommandButton* b : Command11) {
        b->setFocusPolicy(Qt::StrongFocus);
        keepPlaceWhenHidden(b);
        b->hide();
        answers->addWidget(b);
    }
    codes->addLayout(answers, 4, 4);
    codes->setColumnStretch(4, 1);
    root->addLayout(codes);

    // The commands. None of them is a tab stop, and a click leaves the focus in the entry.
    auto* commands = new QHBoxLayout;
    // The captions of a form just built, by button number. Buttons 3, 5 and 7 get others as the
    // entry moves on.
    const char* const captions[11] = {"",       "&Review", "Proo&f", "Nor&mal", "&Ditto",    "Procedure",
                                      "&SEGMENT", "E&PISODE", "&Last", "&Clock", "&End Class"};
    for (int i = 1; i <= 10; ++i) {
        // The object name matters: EnableCommands() finds the buttons by "Command1" to
        // "Command10".
        Command[i] = button(QString::fromLatin1(captions[i]), this, QStringLiteral("Command%1").arg(i));
        Command[i]->setFocusPolicy(Qt::NoFocus);
        commands->addWidget(Command[i]);
    }
    Command[10]->setFont(bold(Command[10]->font()));
    root->addLayout(commands);

    // The simulated Tab follows this order, which is the order of the box numbers and not of the
    // columns. Qt passes over hidden controls, so the boxes shown decide where Enter leads next:
    // after box 6 it is box 7 for a teacher's answered question and box 8 for a student's.
    setTabOrder(txtQuestion, Text[1]);
    for (int k = 1; k < 9; ++k)
        setTabOrder(Text[k], Text[k + 1]);
    setTabOrder(Text[9], Command11[0]);
    setTabOrder(Command11[0], Command11[1]);

    Timer4 = new FormTimer(this, 1000, [this] { Timer4_Timer(); });
    Timer4->setEnabled(true);
}

void frmEnterQA::connectHandlers()
{
    // The form has to see a key before the focused control does, because Form_KeyDown sets the
    // pending Tab that the control's handler uses.
    setKeyPreview(true);

    OnKeyDown(txtQuestion, [this](int& code, Qt::KeyboardModifiers) { txtQuestion_KeyDown(code); });
    OnKeyPress(txtQuestion, [this](int& ascii) { txtQuestion_KeyPress(ascii); });
    for (int k = 1; k <= 9; ++k) {
        // The code is passed by reference: a handler that sets it to 0 has used the key up.
        OnKeyDown(Text[k], [this, k](int& code, Qt::KeyboardModifiers) { codeBoxKeyDown(k, code); });
        OnKeyPress(Text[k], [this](int& ascii) { DisableSound(ascii); });
    }
    // textChanged also reports letters put in by code, not just typed ones. SetNormalCodes() and
    // the letters that Enter fills in need this, as the layout follows from these two handlers.
    connect(Text[1], &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Text[2], &QLineEdit::textChanged, this, [this] { Text2_Change(); });

    for (int i = 0; i < 2; ++i) {
        OnKeyDown(Command11[i], [this, i](int& code, Qt::KeyboardModifiers) {
            if (isEnter(code)) {
                // Answering can unload the form, so the Tab noted for this Enter is dropped and
                // the key used up before the answer is handled.
                d->pendingTab = Private::Tab::None;
                code = 0;
                Command11_Click(i);
                return;
            }
            endOfKey(code);
        });
        connect(Command11[i], &QPushButton::clicked, this, [this, i] { Command11_Click(i); });
    }

    // One filter serves all these buttons. The form is its parent and deletes it.
    auto* accessKeys = new ImmediateAccessKeys(this);
    for (int i = 1; i <= 10; ++i)
        Command[i]->installEventFilter(accessKeys);
    for (CommandButton* b : {Command11[0], Command11[1], cmdOfftaskActive})
        b->installEventFilter(accessKeys);

    connect(Command[1], &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command[2], &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command[3], &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command[4], &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command[5], &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command[6], &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command[7], &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command[8], &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command[9], &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command[10], &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(cmdOfftaskActive, &QPushButton::clicked, this, [this] { cmdOfftaskActive_Click(); });
}

// ---------------------------------------------------------------------------------------
// Loading, showing, leaving

void frmEnterQA::Form_Load()
{
    CopyLessonClocks(lblEpiTime, lblSegTime, lblCurrTime);
    lblEpisode->setText(QStringLiteral("Episode ") + QString::number(gEpNo) + QStringLiteral(" Time: "));
    lblSegment->setText(QStringLiteral("Segment ") + QString::number(gSegNo) + QStringLiteral(" Time: "));
    HideAllCodes();
    Frame1->setTitle(QStringLiteral("Question #") + QString::number(nextQuestionNumber()) + u':');

    // Switches everything off, then turns on what has a use before coding starts: review and proof
    // when the episode already has questions, and Abort and the clock in either case.
    EnableCommands(false);
    if (episodeHasQuestions()) {
        Command[1]->setEnabled(true);
        Command[2]->setEnabled(true);
    }
    Command[5]->setText(kAbort);
    Command[5]->setEnabled(true);
    Command[9]->setEnabled(true);
}

void frmEnterQA::Form_Activate()
{
    // A window that cannot take the focus just now is no error.
    if (d->reviewShowing)
        Command11[0]->setFocus();
    else if (txtQuestion->isEnabled())
        txtQuestion->setFocus();
}

void frmEnterQA::Form_Unload(bool& cancel)
{
    // The window manager's close (Alt+F4 and the like) would leave the class activity
    // screen hidden with the lesson running and no way to end it.
    if (!d->leaving)
        cancel = true;
}

bool frmEnterQA::reviewQuestionShowing() const
{
    return d->reviewShowing;
}

void frmEnterQA::leave()
{
    // Has to be set before unload(), since Form_Unload refuses to close while it is false.
    d->leaving = true;
    unload();
}

void frmEnterQA::showClassActivityScreen()
{
    if (gClassAct)
        gClassAct->Show();
}

// ---------------------------------------------------------------------------------------
// Keys

void frmEnterQA::DisableSound(int& keyAscii) const
{
    // 13 is the character of Enter, which has already done its work as a key down.
    if (keyAscii == 13)
        keyAscii = 0;
}

void frmEnterQA::Form_KeyDown(int& keyCode, Qt::KeyboardModifiers modifiers)
{
    // A Tab noted for an earlier key that no control's handler took must not be sent on behalf of
    // this one.
    d->pendingTab = Private::Tab::None;
    if (IsStrayAccessKey(keyCode, modifiers)) {
        keyCode = 0;
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    const bool onAnswer = focus == Command11[0] || focus == Command11[1];
    if (d->reviewShowing && !onAnswer) {
        // Only the two answers act while the review question is up.
        keyCode = 0;
        return;
    }
    // The keypad flag is taken out so that it cannot spoil the exact comparison with Ctrl.
    // Ctrl+Shift+N still does not match.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const bool ctrlN = keyCode == Qt::Key_N && mods == Qt::ControlModifier;
    if (IsRepeatedKey() && (ctrlN || isEnter(keyCode) || keyCode == Qt::Key_Down)) {
        // Held down, these keys act once: the keyboard's repeats would walk on through the
        // boxes, giving each its default letter, and save one question after another.
        keyCode = 0;
        return;
    }
    if (ctrlN) {
        keyCode = 0;
        // With the review question up, this point is reached when an answer has the focus; Ctrl+N
        // is then used up without saving anything.
        if (!d->reviewShowing)
            SaveQuestion();
        return;
    }
    // The box that has the focus handles the key first; its handler then sends the Tab.
    if (isEnter(keyCode) || keyCode == Qt::Key_Down)
        d->pendingTab = Private::Tab::Forward;
    else if (keyCode == Qt::Key_Up && !Text[1]->isHidden())
        d->pendingTab = Private::Tab::Backward;
}

void frmEnterQA::Form_KeyPress(int& keyAscii)
{
    DisableSound(keyAscii);
}

void frmEnterQA::endOfKey(int& keyCode)
{
    if (d->pendingTab == Private::Tab::None)
        return;
    // Enter and Down go forward. Up goes back, and is noted only while the code boxes show, so in
    // a lone question text it stays an ordinary key.
    const bool backward = d->pendingTab == Private::Tab::Backward;
    // Cleared before the Tab goes out, so that a key event raised by SendTab() finds nothing
    // pending.
    d->pendingTab = Private::Tab::None;
    keyCode = 0;
    // A save may have ended in a command that left the form.
    if (ProgramEnded() || isUnloaded() || !isVisible())
        return;
    SendTab(backward);
}

void frmEnterQA::txtQuestion_KeyDown(int& keyCode)
{
    if (d->reviewShowing) {
        keyCode = 0;
        return;
    }
    // The first Enter brings up boxes 1 to 5; a later one leaves letters already given as they
    // are. The boxes have to show before endOfKey() sends the Tab, which would pass over them
    // while hidden.
    if (isEnter(keyCode) || keyCode == Qt::Key_Down) {
        if (Text[1]->isHidden())
            ShowFirstCodes();
        codingState();
    }
    endOfKey(keyCode);
}

void frmEnterQA::txtQuestion_KeyPress(int& keyAscii)
{
    // 9 is Tab and 13 is Enter: both move through the entry and must not end up in the question's
    // text.
    if (keyAscii == 13 || keyAscii == 9)
        keyAscii = 0;
}

void frmEnterQA::codeBoxKeyDown(int k, int& keyCode)
{
    if (d->reviewShowing) {
        keyCode = 0;
        return;
    }
    if (isEnter(keyCode) || keyCode == Qt::Key_Down) {
        const QString text = Text[k]->text();
        const BoxLetters& letters = kLetters[k];
        // Exactly one letter, in either case, from the box's own list, so an empty box fails and
        // gets its default. Box 6 has an empty list, and its case below does not look at this
        // result.
        const bool accepted = text.size() == 1 && QLatin1String(letters.accepted).contains(text.toUpper().at(0));
        switch (k) {
        case 2:
            if (!accepted)
                Text[2]->setText(QStringLiteral("Y"));
            // The layout is already right here, because Text2_Change ran when the letter went in.
            // LayoutFor() then names the last box for this source and response: 2 means that
            // nothing more is asked and the question is saved.
            if (upperIs(Text[2]->text(), "N")) {
                // Only a teacher's unanswered question ends here; any other source asks who.
                if (LayoutFor(Text[1]->text(), Text[2]->text(), true).lastBox == 2) {
                    SaveQuestion();
                } else {
                    Text[6]->clear();
                    Label[6]->show();
                    Text[6]->show();
                }
            }
            break;
        case 6:
            // Where another box is the last one, Enter saves nothing and just moves on.
            if (LayoutFor(Text[1]->text(), Text[2]->text(), true).lastBox == 6)
                SaveQuestion();
            break;
        case 9:
            // Box 9 shows only in the answered layouts, and ends both.
            if (!accepted)
                Text[9]->setText(QStringLiteral("U"));
            // After a save the code boxes are hidden and the focus is back in the question, so the
            // Tab that endOfKey() still sends finds no other stop.
            SaveQuestion();
            break;
        default:
            if (!accepted)
                Text[k]->setText(QLatin1String(letters.fallback));
            break;
        }
    }
    endOfKey(keyCode);
}

// ---------------------------------------------------------------------------------------
// The entry: layouts and change rules

namespace {

void setShown(QLabel* label, QLineEdit* box, bool shown)
{
    label->setVisible(shown);
    if (box)
        box->setVisible(shown);
}

} // namespace

void frmEnterQA::HideAllCodes()
{
    for (int k = 1; k <= 10; ++k)
        Label[k]->hide();
    for (int k = 1; k <= 9; ++k) {
        Text[k]->hide();
        // Emptying boxes 1 and 2 raises their change handlers, but an empty text matches none of
        // the letters tested there, so no layout comes back.
        Text[k]->clear();
    }
}

void frmEnterQA::ShowFirstCodes()
{
    // The wording of a teacher's question, as box 1 was emptied when it was hidden. An S typed
    // there swaps both captions through SetStudentQuestionLayout().
    Label[6]->setText(QStringLiteral("Who answers question?"));
    Label[10]->setText(QStringLiteral("TEACHER EVALUATION/FOLLOWUP"));
    for (int k = 1; k <= 5; ++k)
        setShown(Label[k], Text[k], true);
}

void frmEnterQA::ShowAllCodes()
{
    // Shows everything first; the end of the method then takes out the one box that does not
    // apply, 7 for a student's question and 8 for any other.
    for (int k = 1; k <= 10; ++k)
        Label[k]->show();
    for (int k = 1; k <= 9; ++k) {
        // A box coming back starts empty, while one in sight keeps what the observer has coded.
        if (Text[k]->isHidden())
            Text[k]->clear();
        Text[k]->show();
    }
    if (upperIs(Text[1]->text(), "S")) {
        Label[6]->setText(QStringLiteral("Who asks question?"));
        Label[10]->setText(QStringLiteral("TEACHER RESPONSE"));
        setShown(Label[7], Text[7], false);
        setShown(Label[8], Text[8], true);
    } else {
        setShown(Label[7], Text[7], true);
        setShown(Label[8], Text[8], false);
        Label[6]->setText(QStringLiteral("Who answers question?"));
        Label[10]->setText(QStringLiteral("TEACHER EVALUATION/FOLLOWUP"));
    }
}

void frmEnterQA::HideResponseCodes()
{
    const bool student = upperIs(Text[1]->text(), "S");
    for (int k = 3; k <= 10; ++k) {
        // An unanswered question keeps boxes 1 and 2. A student's keeps box 6 too, because there
        // it names who asks and not who answers.
        if (k == 6 && student)
            continue;
        Label[k]->hide();
        if (k <= 9) {
            Text[k]->clear();
            Text[k]->hide();
        }
    }
}

void frmEnterQA::SetTeacherQuestionLayout()
{
    Label[6]->setText(QStringLiteral("Who answers question?"));
    Label[10]->setText(QStringLiteral("TEACHER EVALUATION/FOLLOWUP"));
    // An empty box 2 counts as not answered, so choosing T first hides box 6 and empties it. It
    // comes back through ShowAllCodes() once the response is Y.
    const bool answered = upperIs(Text[2]->text(), "Y");
    // Emptied only when it comes back from hiding; a letter in a visible box 7 survives a second
    // T.
    if (answered && Text[7]->isHidden()) {
        Text[7]->clear();
        setShown(Label[7], Text[7], true);
    }
    if (!answered) {
        setShown(Label[6], Text[6], false);
        Text[6]->clear();
    }
    // Box 8 keeps its letter: a change back to a student question brings it back.
    setShown(Label[8], Text[8], false);
}

void frmEnterQA::SetStudentQuestionLayout()
{
    Label[6]->setText(QStringLiteral("Who asks question?"));
    Label[10]->setText(QStringLiteral("TEACHER RESPONSE"));
    setShown(Label[7], Text[7], false);
    setShown(Label[8], Text[8], true);
    // Shown whatever the response, since a student's question has an asker even when nobody
    // answers. A name already in a visible box is kept.
    if (Text[6]->isHidden()) {
        Text[6]->clear();
        setShown(Label[6], Text[6], true);
    }
}

void frmEnterQA::SetNormalCodes()
{
    // The order counts: a change of box 2 to Y runs ShowAllCodes(), which empties the boxes it
    // brings up, so boxes 3 to 9 are filled after it. Boxes 6 and 8 are given an empty text.
    const char* const normal[10] = {"", "T", "Y", "N", "N", "R", "", "N", "", "U"};
    for (int k = 1; k <= 9; ++k)
        Text[k]->setText(QLatin1String(normal[k]));
}

void frmEnterQA::Text1_Change()
{
    const QString text = Text[1]->text();
    // A typed "s" is replaced by "S". That raises this handler again, where the text equals its
    // own upper case, so the second call does the layout and the first one returns.
    const QString first = text.left(1).toUpper();
    if ((first == u'T' || first == u'S') && first != text) {
        // The change this raises lays the question out.
        Text[1]->setText(first);
        return;
    }
    if (upperIs(text, "T"))
        SetTeacherQuestionLayout();
    else if (upperIs(text, "S"))
        SetStudentQuestionLayout();
    if (upperIs(text, "S") && upperIs(Text[2]->text(), "N") && Text[6]->isHidden()) {
        Text[6]->clear();
        setShown(Label[6], Text[6], true);
    }
    // The box holds a single letter; with it selected, the next one typed takes its place.
    Text[1]->selectAll();
}

void frmEnterQA::Text2_Change()
{
    const QString text = Text[2]->text();
    const QString first = text.left(1).toUpper();
    if ((first == u'Y' || first == u'N') && first != text) {
        Text[2]->setText(first);
        return;
    }
    // Any other letter changes no layout. It stays until Enter, when codeBoxKeyDown() puts Y in
    // its place.
    if (upperIs(text, "Y"))
        ShowAllCodes();
    else if (upperIs(text, "N"))
        HideResponseCodes();
    Text[2]->selectAll();
}

// ---------------------------------------------------------------------------------------
// Finishing an entry

void frmEnterQA::SaveQuestion()
{
    if (!gCurQuestions)
        return;
    // Nothing typed and nothing coded is no question (Ctrl+N or "&Next Q" on an empty
    // entry).
    bool anything = !BoxText(*txtQuestion).trimmed().isEmpty();
    for (int k = 1; k <= 9 && !anything; ++k)
        anything = !Text[k]->text().isEmpty();
    if (!anything)
        return;

    const QuestionRef question = NewQuestion();
    question->SetValue(BoxText(*txtQuestion), Text[1]->text(), Text[2]->text(), Text[3]->text(),
                       Text[4]->text(), Text[5]->text(), Text[6]->text(), Text[7]->text(), Text[8]->text(),
                       Text[9]->text(), gEpNo, gSegNo);
    // The number is taken before the add: with 4 questions in the episode this one is number 5,
    // and after the add the same call would give 6.
    BakQuestion(gEpNo, nextQuestionNumber(), *question);
    gCurQuestions->add(question);
    StartOver();
}

void frmEnterQA::DittoQuestion()
{
    if (!episodeHasQuestions())
        return;
    // The collection counts from 1, so count() is the place of the last question. The check above
    // keeps this from asking an empty one.
    const questionInfo& last = *gCurQuestions->item(gCurQuestions->count());
    const QuestionRef copy = NewQuestion();
    // The copy keeps the episode and segment of the question it copies.
    copy->SetValue(last.question(), last.strSrc(), last.strRspns(), last.strAuth(), last.strUptake(),
                   last.strCogLev(), last.strRspnName(), last.strPFMany(), last.strTResp(), last.strElab(),
                   last.iEpQ(), last.iSgQ());
    BakQuestion(gEpNo, nextQuestionNumber(), *copy);
    gCurQuestions->add(copy);
    StartOver();
}

void frmEnterQA::StartOver()
{
    Frame1->setTitle(QStringLiteral("Question #") + QString::number(nextQuestionNumber()) + u':');
    txtQuestion->clear();
    // The focus moves before the boxes are hidden; hiding the box that has it would let Qt pass it
    // on by itself.
    txtQuestion->setFocus();
    HideAllCodes();
    // Comes after the question was added or removed, as the commands offered depend on whether the
    // episode has any.
    restState();
}

// ---------------------------------------------------------------------------------------
// Command states

void frmEnterQA::EnableCommands(bool bEnable)
{
    for (int i = 1; i <= 10; ++i) {
        if (auto* b = findChild<CommandButton*>(QStringLiteral("Command%1").arg(i)))
            b->setEnabled(bEnable);
    }
}

void frmEnterQA::enableOnly(std::initializer_list<int> commands)
{
    // Sets all ten buttons one way or the other, so a caller lists the whole state it wants and
    // nothing is left over from the one before.
    for (int i = 1; i <= 10; ++i)
        Command[i]->setEnabled(std::find(commands.begin(), commands.end(), i) != commands.end());
}

void frmEnterQA::restState()
{
    // Between entries, an episode with questions offers everything but button 5, which
    // Command4_Click may switch on again afterwards. Without questions there is Abort and the
    // clock.
    if (episodeHasQuestions()) {
        enableOnly({1, 2, 3, 4, 6, 7, 8, 9, 10});
        Command[3]->setText(kMatrices);
        Command[5]->setText(kAbort);
        Command[7]->setText(kEpisode);
    } else {
        enableOnly({5, 9});
        Command[5]->setText(kAbort);
    }
}

void frmEnterQA::codingState()
{
    // Ditto, button 4, copies the last question and so needs one to copy. Buttons 3, 5 and 7 now
    // serve the open entry and get their other captions.
    if (episodeHasQuestions())
        enableOnly({3, 4, 5, 7});
    else
        enableOnly({3, 5, 7});
    Command[3]->setText(kNormal);
    Command[5]->setText(kNextQ);
    Command[7]->setText(kScrap);
}

// ---------------------------------------------------------------------------------------
// Commands

void frmEnterQA::openQuestionEditor(bool proofing)
{
    // Set before the call because the editor can call questionEditorReturned() from inside it,
    // which clears the flag. Set afterwards, it would hide a form that has just been shown again.
    d->editorOpen = true;
    OpenQuestionEditor(*this, 1, proofing);
    // An editor that handed straight back has shown this form again already.
    if (d->editorOpen)
        Hide();
}

void frmEnterQA::Command1_Click()
{
    BusyScope busy(d->busy);
    openQuestionEditor(false);
}

void frmEnterQA::Command2_Click()
{
    BusyScope busy(d->busy);
    // Any result other than 1 opens no editor and leaves the form and its entry as they are.
    if (FindNextInvalidQuestion(gChkEp, gChkQ) == 1)
        openQuestionEditor(true);
}

void frmEnterQA::Command3_Click()
{
    BusyScope busy(d->busy);
    if (Command[3]->text() == kNormal) {
        SetNormalCodes();
        // With the source T and the response Y, box 6 is the one box in sight that
        // SetNormalCodes() leaves empty.
        Text[6]->setFocus();
        return;
    }
    // Hidden below and not unloaded: the matrices form's way back looks for a question form that
    // is still loaded and shows it again.
    frmMatrices& matrices = Forms::get<frmMatrices>([](frmMatrices& f) { f.iCallingRoutine = 1; });
    matrices.Show();
    Hide();
}

void frmEnterQA::Command4_Click()
{
    BusyScope busy(d->busy);
    // Has to run first: its StartOver() puts "&Abort" back on button 5 and switches it off. For
    // activity 4 the button then reads "Lecture...", and a click on it takes the last path of
    // Command5_Click.
    DittoQuestion();
    if (const std::optional<int> activity = previousActivity()) {
        Command[5]->setText(QString::fromLatin1(kShortActivityNames[*activity]));
        Command[5]->setEnabled(true);
    }
}

void frmEnterQA::Command5_Click()
{
    BusyScope busy(d->busy);
    const QString caption = Command[5]->text();
    if (caption == kNextQ) {
        SaveQuestion();
        return;
    }
    if (caption == kAbort) {
        // Undo the choice of Question/Answer for the running segment.
        if (gClassAct)
            gClassAct->Option0->setValue(4, false);
        // The option switched off above is number 4 for activity 5, as Option0 counts from 0. The
        // earlier activity has to be back in gActNo before BakReviseActivity() gets it for this
        // segment.
        gActNo = gPrevActNo;
        if (gClassAct) {
            gClassAct->bNewSeg = true;
            gClassAct->offtaskIndex = -1;
        }
        // Off-task estimates due or waiting are dropped together with the activity.
        gOfftaskDue = 0;
        gOfftaskWait = 0;
        if (gSegNo == 1 && gClassAct)
            gClassAct->txtEpisodeName->clear();
        BakReviseActivity(gEpNo, gSegNo, gActNo);
        if (gClassAct)
            gClassAct->EnableOTTimerInClassAct(false, 0);
        showClassActivityScreen();
        leave();
        return;
    }
    // Back to the activity before Question/Answer, in a segment of its own.
    if (gClassAct)
        gClassAct->StartNewSeg();
    // The new segment is started before the option is switched on, so that the activity chosen
    // belongs to it. Option numbers are one below activity numbers: activity 6 is option 5.
    showClassActivityScreen();
    if (const std::optional<int> activity = previousActivity(); activity && gClassAct)
        gClassAct->Option0->setValue(*activity - 1, true);
    leave();
}

void frmEnterQA::Command6_Click()
{
    BusyScope busy(d->busy);
    if (MsgBox(QStringLiteral("Start New Segment?"), MsgButtons::YesNo, MsgAnswer::Yes, EscapeGives{MsgAnswer::No})
        != MsgAnswer::Yes) {
        // Escape counts as No. The segment runs on and the entry stays as it was.
        txtQuestion->setFocus();
        return;
    }
    if (gClassAct)
        gClassAct->StartNewSeg();
    // Shown before this form unloads, so that the program is not without a window in between.
    showClassActivityScreen();
    leave();
}

void frmEnterQA::Command7_Click()
{
    BusyScope busy(d->busy);
    if (Command[7]->text() == kScrap) {
        if (episodeHasQuestions()) {
            StartOver();
            return;
        }
        // Before the episode's first question the text stays, to be coded again.
        for (int i : {1, 2, 3, 7})
            Command[i]->setEnabled(false);
        // Buttons 4, 6, 8 and 10 need no change: codingState() had them off already, as the
        // episode has no questions.
        Command[5]->setText(kAbort);
        Command[5]->setEnabled(true);
        Command[9]->setEnabled(true);
        txtQuestion->setFocus();
        HideAllCodes();
        return;
    }
    if (MsgBox(QStringLiteral("Start New Episode?"), MsgButtons::YesNo, MsgAnswer::Yes, EscapeGives{MsgAnswer::No})
        != MsgAnswer::Yes) {
        txtQuestion->setFocus();
        return;
    }
    // The review question takes the place of the code boxes. With these, the commands and the text
    // out of action, one of the two answers is the way on.
    HideAllCodes();
    EnableCommands(false);
    d->reviewShowing = true;
    // Only the answers take input now.
    txtQuestion->setEnabled(false);
    lbl->show();
    Command11[0]->show();
    Command11[1]->show();
    // With the focus on "&Yes", Enter alone answers yes.
    Command11[0]->setFocus();
}

void frmEnterQA::Command11_Click(int index)
{
    BusyScope busy(d->busy);
    if (!d->reviewShowing || index < 0 || index > 1)
        return;
    // The answer belongs to the episode that ends here, so it is stored before StartNewEpi() while
    // gEpNo still names that one.
    if (gEpNo >= 1 && gEpNo <= colEpisodes->count())
        colEpisodes->item(gEpNo)->setBReview(index == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
    if (!gClassAct)
        return;
    gClassAct->StartNewEpi();
    leave();
    gClassAct->txtEpisodeName->setFocus();
}

void frmEnterQA::Command8_Click()
{
    BusyScope busy(d->busy);
    // Takes away the last question, if there is one, and the entry in progress as well. With 5
    // questions, 4 remain and the box is headed "Question #5:" again.
    if (episodeHasQuestions())
        gCurQuestions->remove(gCurQuestions->count());
    StartOver();
}

void frmEnterQA::Command9_Click()
{
    BusyScope busy(d->busy);
    Forms::get<frmAdjust>().ShowModal();
}

void frmEnterQA::Command10_Click()
{
    BusyScope busy(d->busy);
    if (!gClassAct)
        return;
    gClassAct->cmdQuit_Click();
    // The end of class may have ended the program: nothing more may be touched.
    if (ProgramEnded())
        return;
    // The caption of the other screen's button tells how the end of class went: at "E&xit" this
    // form leaves, and with any other text the entry goes on.
    if (gClassAct && gClassAct->cmdQuit->text() == QLatin1String("E&xit")) {
        showClassActivityScreen();
        leave();
        return;
    }
    txtQuestion->setFocus();
}

void frmEnterQA::cmdOfftaskActive_Click()
{
    BusyScope busy(d->busy);
    Forms::get<frmOfftask>().ShowModal();
    // Taken or skipped, the estimate that fell due is done with.
    gOfftaskDue = std::max(0, gOfftaskDue - 1);
    // Hidden at once; the next tick of the timer settles again what the strip shows.
    cmdOfftaskActive->hide();
}

QString frmEnterQA::DispTime(qint16& n) const
{
    // Puts a zero before a single digit: 7 gives "07" and 12 stays "12". A negative number is not
    // padded.
    if (n >= 0 && n <= 9)
        return u'0' + QString::number(n);
    return QString::number(n);
}

void frmEnterQA::Timer4_Timer()
{
    try {
        // Thrown so that a missing screen ends in the same message as an error in the calls below.
        if (!gClassAct)
            throw std::runtime_error("the class activity screen is missing");
        CopyLessonClocks(lblEpiTime, lblSegTime, lblCurrTime);
        ShowOfftaskStrip(NextOfftaskStrip(d->blinkPhase), lblOfftask, cmdOfftaskActive);
    } catch (const std::exception&) {
        // One message at a time: not over a question of the form, nor over its own.
        if (d->busy > 0)
            return;
        BusyScope busy(d->busy);
        MsgBox(QStringLiteral("An error ocurred in timer4. Please contact the developer."), MsgButtons::OK);
    }
}

// ---------------------------------------------------------------------------------------
// The question editor's way back

qint16 frmEnterQA::questionEditorEpisode() const
{
    return gEpNo;
}

void frmEnterQA::questionEditorReturned()
{
    // Cleared first: if openQuestionEditor() is still running, it then sees that the form is back
    // and does not hide it.
    d->editorOpen = false;
    Show();
    // Drops an unfinished entry and takes the title's number and the commands afresh, as the
    // editor may have changed the number of questions.
    StartOver();
}

void frmEnterQA::refreshEpisodeDescription()
{
    if (gClassAct && gEpNo >= 1 && gEpNo <= colEpisodes->count())
        gClassAct->txtEpisodeName->setText(colEpisodes->item(gEpNo)->Descript());
}

void frmEnterQA::openFieldNotes()
{
    if (gClassAct)
        gClassAct->cmdFieldNote_Click();
}

// ---------------------------------------------------------------------------------------

void InstallLiveQuestionForm()
{
    frmClassAct::showLiveQuestionForm = [] { Forms::get<frmEnterQA>().Show(); };
    frmMatrices::showLiveQuestionForm = [] {
        // A question form is shown again only if it is still loaded. Otherwise the class activity
        // screen takes over, and no new entry is opened.
        if (frmEnterQA* form = Forms::loaded<frmEnterQA>())
            form->Show();
        else if (gClassAct)
            gClassAct->Show();
    };
}

} // namespace kavro
