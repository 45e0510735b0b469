#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kavro {

// The one source of the time of day and today's date. Nothing else in the program reads
// the system time, so tests can set and advance it.
class Clock {
public:
    virtual ~Clock();
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

// A clock that stands still until a test moves it.
class TestClock final : public Clock {
public:
    explicit TestClock(const QDateTime& start);
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& moment) { m_now = moment; }
    void advance(double seconds);

private:
    QDateTime m_now;
};

// Installs the clock the program reads (nullptr: the system clock again). The caller
// keeps ownership.
void SetClock(Clock* clock);

QDateTime Now();
QDate Today();
QTime TimeOfDay();
// The time-of-day second counter: seconds since local midnight, with their fraction,
// in single precision.
float Timer();

} // namespace kavro
