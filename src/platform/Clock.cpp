/*
 * Routes reads of the current time through one replaceable clock pointer, so Today, TimeOfDay and
 * Timer all follow whatever SetClock last installed.
 */
#include "Clock.h"

namespace kavro {

Clock::~Clock() = default;

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

TestClock::TestClock(const QDateTime& start)
    : m_now(start)
{
}

void TestClock::advance(double seconds)
{
    // Half a millisecond is added away from zero before the cast truncates: 0.0016 s moves 2 ms,
    // -0.0016 s moves -2 ms.
    m_now = m_now.addMSecs(qint64(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5)));
}

namespace {

SystemClock g_systemClock;
Clock* g_clock = &g_systemClock;

} // namespace

void SetClock(Clock* clock)
{
    g_clock = clock ? clock : &g_systemClock;
}

QDateTime Now()
{
    return g_clock->now();
}

QDate Today()
{
    return Now().date();
}

QTime TimeOfDay()
{
    return Now().time();
}

float Timer()
{
    return static_cast<float>(TimeOfDay().msecsSinceStartOfDay() / 1000.0);
}

} // namespace kavro
