#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kavro {

// The live status strip that the class activity screen, the live question form, the
// question editor during the lesson and the matrices form show: the lesson's clocks, and
// either the countdown to the next off-task estimate or the blinking "* &OFFTASK *"
// button while estimates are due.

extern const QString kOfftaskCaption; // "* &OFFTASK *"

struct OfftaskStripState {
    QString countdown;  // the countdown label's text (empty while estimates are due)
    bool buttonShown = false;
    QString buttonText; // the caption, or empty in the dark half of the blink
};

// What the strip shows at this tick, from gOfftaskWait and gOfftaskDue; while estimates
// are due, each call turns the blink phase (0 or 1) over.
OfftaskStripState NextOfftaskStrip(qint16& blinkPhase);

// Shows that state in a strip's label and button.
void ShowOfftaskStrip(const OfftaskStripState& state, QLabel* countdown, QPushButton* button);
void ShowOfftaskStrip(const OfftaskStripState& state, QLineEdit* countdown, QPushButton* button);

// The class activity screen's clock captions copied into another window's strip; without
// a class activity screen the strip keeps what it shows.
void CopyLessonClocks(QLabel* episodeTime, QLabel* segmentTime, QLabel* timeOfDay);

} // namespace kavro
