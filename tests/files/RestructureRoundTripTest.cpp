/*
 * Runs each restructuring operation on a freshly built observation and checks that the result
 * survives the episode file. The global colEpisodes carries the data throughout:
 * buildObservation() fills it, the operation changes it in place, save() writes it, and
 * expectRoundTrip() replaces it with what was read before saving again. Equal bytes prove that
 * writer and reader agree on the restructured data, not that the operation itself gave the right
 * segments.
 */
#include "FilesFixture.h"

#include "files/EpsFile.h"
#include "files/EpsFileReader.h"
#include "platform/TextFile.h"
#include "record/Restructure.h"
#include "record/SharedState.h"

#include <QFile>

using namespace kavro;
using namespace kavro::test;

namespace {

// Both saves pass these same values, so they cannot cause a difference between the two files.
const std::array<float, 8> kAverages = {0, 0.25f, 0, 1, 0.1f, 0.5f, 0.5f, 0};

class RestructureRoundTrip : public FilesTest {
protected:
    // Three episodes: with and without questions, a review flag, segments of every kind of
    // coding and two that together pass 16 bits.
    void buildObservation()
    {
        // A new collection each time keeps the episodes of the previous case out of this one.
        colEpisodes = NewCollection<EpisodeRef>();
        EpisodeRef e1 = NewEpisode();
        e1->setDescript(QStringLiteral("Start"));
        AddSegment(*e1, 1, 65);
        AddSegment(*e1, 4, 120, QStringLiteral("Chapter 3"));
        AddSegment(*e1, 5, 200);
        // The last argument is the segment number, counted from 1: both questions belong to the
        // third segment, the one with activity 5.
        AddQuestion(*e1, "What is it?", "T", "Y", "N", "N", "R", "Ann", "N", "", "U", 3);
        AddQuestion(*e1, "Why?", "S", "Y", "A", "T", "H", "Bo", "", "O", "E", 3);
        e1->setOfftask(0.2f);
        colEpisodes->add(e1);

        EpisodeRef e2 = NewEpisode();
        e2->setDescript(QStringLiteral("Middle"));
        e2->setBReview(QStringLiteral("Y"));
        AddSegment(*e2, 7, 90, QString(), -1, 0, 1, 2);
        // This segment and the next last 30000 and 20000 seconds. Each fits in a signed 16-bit
        // number, but their sum of 50000 exceeds 32767, which the merge case below relies on.
        AddSegment(*e2, 15, 30000, QString(), 1, 0, 0, 0, 2, -1, 1);
        AddSegment(*e2, 5, 20000);
        AddQuestion(*e2, "Who knows?", "T", "N", "", "", "", "", "", "", "", 3);
        AddQuestion(*e2, "And you?", "S", "N", "", "", "", "Cy", "", "", "", 3);
        AddQuestion(*e2, "Sure?", "S", "Y", "N", "A", "R", "Di", "", "A", "U", 3);
        e2->setOfftask(0.4f);
        colEpisodes->add(e2);

        EpisodeRef e3 = NewEpisode();
        e3->setDescript(QStringLiteral("End"));
        AddSegment(*e3, 17, 150, QString(), 4);
        AddSegment(*e3, 12, 30, QStringLiteral("Poem"));
        colEpisodes->add(e3);
    }

    QByteArray save(const QString& name)
    {
        const QString path = dataPath(name);
        // The episodes are not an argument; the writer takes them from colEpisodes. The numbers,
        // date and time are constants so that both files get the same heading.
        WriteEpsFile("7", "3", "2", "25", "AB", "05-06-2026", "09:00:00", path, kAverages);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // The observation written, read back and written again gives the same file.
    void expectRoundTrip()
    {
        const QByteArray first = save(QStringLiteral("first.eps"));
        SilentEpsReadHooks hooks;
        const EpsObservation read = ReadEpsBytes(first, hooks);
        // Without this assignment the second save would write the original episodes again and the
        // comparison would prove nothing about the reader.
        colEpisodes = read.episodes;
        EXPECT_EQ(Text(save(QStringLiteral("second.eps"))), Text(first));
    }
};

} // namespace

TEST_F(RestructureRoundTrip, EveryOperationSavesAndReadsBack)
{
    // The operations look up colEpisodes when they run, not when the table is built, so each one
    // works on the collection made for its own case. Episode and segment positions count from 1.
    struct Case {
        const char* name;
        std::function<void()> operation;
    } cases[] = {
        {"split a segment", [] { SplitSegment(*colEpisodes->item(1), 2, 45); }},
        {"split a segment past 16 bits", [] { SplitSegment(*colEpisodes->item(2), 2, 1); }},
        {"merge segments past 16 bits", [] { MergeSegments(*colEpisodes->item(2), {2, 3}); }},
        {"split an episode", [] { SplitEpisode(*colEpisodes, 2, {2, 3}, {2, 3}); }},
        {"merge episodes", [] { MergeEpisodes(*colEpisodes, {1, 3}); }},
        {"drop into a later episode, emptying the source",
         [] { DropSegmentsOnEpisode(*colEpisodes, 1, 2, {1, 2, 3}); }},
        {"drop into an earlier episode", [] { DropSegmentsOnEpisode(*colEpisodes, 3, 1, {2}); }},
        {"reorder", [] { ReorderSegments(*colEpisodes->item(2), 1, 3, {1}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its read-back episodes in colEpisodes, so the observation is
        // rebuilt before each operation.
        buildObservation();
        c.operation();
        expectRoundTrip();
    }
}
