/*
 * Sets up and takes down the surroundings of each fixture test by pointing the program's global
 * clock, prompt handler and folder at the fixture's own members. TearDown undoes this before those
 * members are destroyed.
 */
#include "KavroTest.h"

#include "files/AuditLog.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "record/SharedState.h"

#include <QDir>
#include <QFile>

namespace kavro::test {

KavroTest::KavroTest()
    : clock(defaultStart())
{
}

QDateTime KavroTest::defaultStart()
{
    return QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0));
}

void KavroTest::SetUp()
{
    // Without a valid temporary folder the rest of the setup is skipped.
    ASSERT_TRUE(programFolder.isValid());
    ResetSharedState();
    ResetProgramEnded();
    SetClock(&clock);
    SetPromptHandler(&prompts);
    SetProgramFolder(QDir::toNativeSeparators(programFolder.path()));
    ResetTestHooks();
}

void KavroTest::TearDown()
{
    // This also empties the script, so a prompt that comes up while windows are cleaned up fails
    // as unexpected.
    prompts.verifyDone();
    CleanUpWindows();
    // The audit log is the program's one long-lived file.
    CloseAuditLog();
    gBakStream.reset();
    gBakFile.clear();
    SetAuditLogErrorHandler(nullptr);
    SetPromptHandler(nullptr);
    // The clock is a member of the fixture, so the program must not keep its address.
    SetClock(nullptr);
    SetProgramFolder(QString());
    ResetSharedState();
}

float KavroTest::timer() const
{
    return Timer();
}

QString KavroTest::programPath(const QString& name) const
{
    return JoinPath(QDir::toNativeSeparators(programFolder.path()), name);
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QString DataFile(const QString& name)
{
    return QStringLiteral(KAVRO_TEST_DATA_DIR "/") + name;
}

} // namespace kavro::test
