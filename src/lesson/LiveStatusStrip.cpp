/*
 * Works out what the off-task strip shows and puts it into a window's widgets. NextOfftaskStrip
 * turns the shared counters into a plain state, which ShowOfftaskStrip then displays; the caller
 * keeps the blink phase between ticks.
 */
#include "LiveStatusStrip.h"

#include "frmClassAct.h"

#include "platform/NumberFormat.h"
#include "record/SharedState.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kavro {

const QString kOfftaskCaption = QStringLiteral("* &OFFTASK *");

OfftaskStripState NextOfftaskStrip(qint16& blinkPhase)
{
    OfftaskStripState state;
    if (gOfftaskDue < 1) {
        // A wait of 5 ends the text in "00 : 05"; below 1 the countdown stays empty and the button
        // hidden.
        if (gOfftaskWait >= 1)
            state.countdown =
                QStringLiteral("Offtask in     :            00 : ") + FormatNumber(gOfftaskWait, QStringLiteral("00"));
        return state;
    }
    // From phase 0 the first due tick gives 1, a blank button, and the next gives 0, the caption.
    blinkPhase = qint16((blinkPhase + 1) % 2);
    state.buttonShown = true;
    state.buttonText = blinkPhase == 0 ? kOfftaskCaption : QString();
    return state;
}

namespace {

// A template because QLabel and QLineEdit each have setText but share no base class that declares
// it.
template <class Box>
void showStrip(const OfftaskStripState& state, Box* countdown, QPushButton* button)
{
    countdown->setText(state.countdown);
    button->setVisible(state.buttonShown);
    if (state.buttonShown) {
        button->raise();
        button->setText(state.buttonText);
    }
}

} // namespace

void ShowOfftaskStrip(const OfftaskStripState& state, QLabel* countdown, QPushButton* button)
{
    showStrip(state, countdown, button);
}

void ShowOfftaskStrip(const OfftaskStripState& state, QLineEdit* countdown, QPushButton* button)
{
    showStrip(state, countdown, button);
}

void CopyLessonClocks(QLabel* episodeTime, QLabel* segmentTime, QLabel* timeOfDay)
{
    if (!gClassAct)
        return;
    episodeTime->setText(gClassAct->lblEpiTime->text());
    segmentTime->setText(gClassAct->lblSegTime->text());
    timeOfDay->setText(gClassAct->lblCurrTime->text());
}

} // namespace kavro
