/*
 * Gives each test a data folder of its own and builds the segments and questions its episodes
 * need. The two Add helpers append to the episode they are given and hand back the same object, so
 * a test can keep working on it.
 */
#include "FilesFixture.h"

#include "files/AuditLog.h"
#include "platform/Paths.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"

#include <QDir>

namespace kavro::test {

void FilesTest::SetUp()
{
    KavroTest::SetUp();
    // A failed assertion here makes GoogleTest skip the test body, so no test runs without a
    // usable folder.
    ASSERT_TRUE(dataFolder.isValid());
    // dataPath() converts separators the same way, so expected paths compare equal as plain
    // strings.
    gDataPath = QDir::toNativeSeparators(dataFolder.path());
    InitActivityTables();
}


QString FilesTest::dataPath(const QString& relative) const
{
    return QDir::toNativeSeparators(dataFolder.filePath(relative));
}

SegmentRef AddSegment(Episode& episode, qint16 activity, float seconds, const QString& about, qint16 subCat,
                      qint16 grpSolo, qint16 prep, qint16 org, qint16 src, qint16 cog, qint16 org2)
{
    SegmentRef segment = NewSegment();
    segment->SetData(activity, seconds, about, subCat, grpSolo, prep, org, src, cog, org2);
    episode.segments()->add(segment);
    return segment;
}

QuestionRef AddQuestion(Episode& episode, const QString& text, const QString& src, const QString& rsp,
                        const QString& auth, const QString& up, const QString& cog, const QString& name,
                        const QString& many, const QString& tresp, const QString& elab, qint16 segment)
{
    QuestionRef q = NewQuestion();
    const qint16 episodeNumber = 0;
    q->SetValue(text, src, rsp, auth, up, cog, name, many, tresp, elab, episodeNumber, segment);
    episode.questions()->add(q);
    return q;
}

} // namespace kavro::test
