/*
 * A stopwatch with two start marks, one for the current lap and one for the whole run. Keys and
 * the start button meet in startOrLap: its first call sets both marks and turns on the one-second
 * timer, and later calls move only the lap mark. The ticks merely redraw the labels from the
 * marks, so a late tick shows a late figure but loses no time.
 */
#include "dlgTimer.h"

#include "platform/Clock.h"
#include "record/SharedState.h"

#include <QGridLayout>

namespace kavro {

namespace {

// The plain difference turns negative when the counter starts over at midnight, as from 86390 to
// 5; WrapSeconds is there to correct that.
QString Seconds(float since)
{
    return QString::number(WrapSeconds(Timer() - since)) + QStringLiteral(" sec.");
}

} // namespace

dlgTimer::dlgTimer()
{
    setObjectName(QStringLiteral("dlgTimer"));
    setWindowTitle(QStringLiteral("Timer"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Lets the form see a key before the focused button does, which Form_KeyDown depends on.
    setKeyPreview(true);
    // Used side by side with the episode editor: it opens beside it, not over its lists.
    setPlacement(Placement::BesideOpener);

    const auto label = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label1 = label(QStringLiteral("Click start button or press any key to start or reset ... "), "Label1");
    Label1->setWordWrap(true);
    Label2 = label(QStringLiteral("Time elapsed: "), "Label2");
    Label3 = label(QStringLiteral("Total time: "), "Label3");
    Label4 = label(QStringLiteral("PREVIOUS TIME SEGMENT = "), "Label4");
    Label5 = label(QStringLiteral("Click cancel button or press Alt+C or Ctrl+C to cancel"), "Label5");
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Two lines in the window's width: on one line the hint is wider than the window.
    Label5->setWordWrap(true);
    Command1 = new CommandButton(QStringLiteral("&Start"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    CancelButton = new CommandButton(QStringLiteral("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 2, 1);
    layout->addWidget(Command1, 0, 1);
    layout->addWidget(CancelButton, 1, 1);
    layout->addWidget(Label2, 2, 0, 1, 2);
    layout->addWidget(Label3, 3, 0, 1, 2);
    layout->addWidget(Label4, 4, 0, 1, 2);
    layout->addWidget(Label5, 5, 0, 1, 2);
    setFixedSize(320, 210);

    Timer1 = new FormTimer(this, 1000, [this] { Timer1_Timer(); });
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void dlgTimer::Form_KeyDown(int& keyCode, Qt::KeyboardModifiers modifiers)
{
    // Other modifier bits, such as the keypad's, are dropped so that the exact comparisons below
    // work. Ctrl+Shift+C matches neither of them and counts as a lap.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const int code = keyCode;
    // The key is used up here, so that Space or Enter on a focused button is not counted
    // a second time by the button.
    keyCode = 0;
    if (code == Qt::Key_C && (held == Qt::ControlModifier || held == Qt::AltModifier)) {
        CancelButton_Click();
        return;
    }
    startOrLap();
}

void dlgTimer::Form_KeyPress(int& keyAscii)
{
    keyAscii = 0;
}

void dlgTimer::Command1_Click()
{
    startOrLap();
}

void dlgTimer::CancelButton_Click()
{
    unload();
}

void dlgTimer::startOrLap()
{
    // One reading serves both marks, so the lap and total clocks start out equal.
    const float now = Timer();
    if (!m_running) {
        m_totalStart = now;
        Timer1->setEnabled(true);
        m_running = true;
    } else {
        // Must run before m_lapStart moves, or the finished lap would read about zero. Presses at
        // 100, 130 and 145 show laps of 30 and then 15, while the total runs on from 100.
        Label4->setText(QStringLiteral("PREVIOUS TIME SEGMENT = ") + Seconds(m_lapStart));
    }
    m_lapStart = now;
}

void dlgTimer::Timer1_Timer()
{
    Label2->setText(QStringLiteral("Time elapsed: ") + Seconds(m_lapStart));
    Label3->setText(QStringLiteral("Total time: ") + Seconds(m_totalStart));
}

} // namespace kavro
