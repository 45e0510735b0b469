#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kavro {

// A spin control attached to a text box (its buddy): each arrow click reads the number in
// the box, moves it by one within the range and writes it back. A box that holds no
// number counts as the lowest value of the range; a number outside the range moves into
// it, and never away from where the arrow points.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    void setBuddy(QLineEdit* buddy) { m_buddy = buddy; }
    void setRange(int minimum, int maximum);
    void stepUp() { step(1); }
    void stepDown() { step(-1); }

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

private:
    void step(int by);

    QLineEdit* m_buddy = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_minimum = 0;
    int m_maximum = 100;
};

} // namespace kavro
