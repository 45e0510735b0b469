#pragma once

#include "Hooks.h"
#include "ScriptedPrompts.h"

#include "platform/Clock.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable Qt values in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "{";
    for (const QString& s : list)
        *os << "\n  \"" << s.toStdString() << '"';
    *os << "\n}";
}
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toStdString() << '"';
}

namespace kavro::test {

// Every test starts from a clean program: shared state reset, a test clock standing at
// 9:00:00 on 2026-03-02, scripted prompts, a temporary folder as the program's folder,
// and form timers that tick only when the test calls their handlers.
class KavroTest : public ::testing::Test {
protected:
    KavroTest();
    void SetUp() override;
    void TearDown() override;

    // Seconds since midnight of the test clock, as the program reads them.
    float timer() const;
    void advance(double seconds) { clock.advance(seconds); }
    // The program folder's path joined with a relative name.
    QString programPath(const QString& name) const;

    static QDateTime defaultStart();

    TestClock clock;
    ScriptedPrompts prompts;
    QTemporaryDir programFolder;
};

// Reads a whole file's bytes; fails the test when it cannot be read.
QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// A file from tests/data.
QString DataFile(const QString& name);

} // namespace kavro::test
