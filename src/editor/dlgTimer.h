#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QLabel>

namespace kavro {

// "Timer": a stopwatch beside the episode editor. Every key (or "&Start") starts it and
// then marks a lap; "&Cancel", Ctrl+C, Alt+C and the close box close it. It reads the
// time-of-day counter, so a lap across midnight is corrected as the lesson's clocks are.
class dlgTimer : public Form {
    Q_OBJECT

public:
    dlgTimer();

    void Form_KeyDown(int& keyCode, Qt::KeyboardModifiers modifiers) override;
    void Form_KeyPress(int& keyAscii) override;

    void Command1_Click();     // "&Start": start or lap
    void CancelButton_Click(); // "&Cancel"
    void Timer1_Timer();       // 1 s: the two running clocks

    bool running() const { return m_running; }

    QLabel* Label1 = nullptr; // instruction
    QLabel* Label2 = nullptr; // lap clock
    QLabel* Label3 = nullptr; // total clock
    QLabel* Label4 = nullptr; // last lap
    QLabel* Label5 = nullptr; // hint
    CommandButton* Command1 = nullptr;
    CommandButton* CancelButton = nullptr;
    FormTimer* Timer1 = nullptr;

private:
    void startOrLap();

    bool m_running = false;
    float m_lapStart = 0;
    float m_totalStart = 0;
};

} // namespace kavro
