#include "FilesFixture.h"

#include "files/EpsFile.h"
#include "files/EpsFileReader.h"
#include "files/NotesFile.h"
#include "files/OptionsFile.h"
#include "files/SurFile.h"
#include "record/SharedState.h"

#include <QFile>

using namespace kavro;
using namespace kavro::test;

// Whatever an observer types or pastes into a text that goes into a file, the program's
// own reader takes the file back: a text that must stay on one line loses its line ends
// (each run of CR and LF becomes one blank), characters outside the code page become "?".
namespace {

struct TypedText {
    const char* name;
    QString typed;
    QString oneLine; // as a one-line text reads back
    QString notes;   // as the notes file reads back: its line breaks as CR LF
};

std::vector<TypedText> TypedTexts()
{
    const QString longText = QString(40000, u'w');
    return {
        {"plain", QStringLiteral("Portfolio"), QStringLiteral("Portfolio"), QStringLiteral("Portfolio")},
        {"CR LF", QStringLiteral("two\r\nlines"), QStringLiteral("two lines"), QStringLiteral("two\r\nlines")},
        {"bare LF", QStringLiteral("two\nlines"), QStringLiteral("two lines"), QStringLiteral("two\nlines")},
        {"bare CR", QStringLiteral("two\rlines"), QStringLiteral("two lines"), QStringLiteral("two\r\nlines")},
        {"empty lines", QStringLiteral("a\r\n\r\n\nb\r\n"), QStringLiteral("a b "), QStringLiteral("a\r\n\r\n\nb\r\n")},
        {"only line ends", QStringLiteral("\r\n\r\n"), QStringLiteral(" "), QStringLiteral("\r\n\r\n")},
        {"tabs", QStringLiteral("\tcol 1\tcol 2\t"), QStringLiteral("\tcol 1\tcol 2\t"),
         QStringLiteral("\tcol 1\tcol 2\t")},
        {"commas and quotes", QStringLiteral("\"a, b\", c"), QStringLiteral("\"a, b\", c"),
         QStringLiteral("\"a, b\", c")},
        {"outside the code page", QStringLiteral("caf\u00e9 \u20ac \u65e5\u672c \U0001F600"),
         QStringLiteral("caf\u00e9 \u20ac ?? ?"), QStringLiteral("caf\u00e9 \u20ac ?? ?")},
        {"very long", longText, longText, longText},
    };
}

class Matrices final : public SurAnswers {
public:
    explicit Matrices(const QString& other) : m_other(other) {}
    bool isChecked(int list, int index) const override { return index == (list == 1 ? 9 : 0); }
    QString otherText() const override { return m_other; }
    int chosenOption(int item) const override { return item % 4; }

private:
    QString m_other;
};

} // namespace

class TypedTextTest : public FilesTest {};

TEST_F(TypedTextTest, TheMatricesOtherTextStaysOnItsLine)
{
    for (const TypedText& t : TypedTexts()) {
        SCOPED_TRACE(t.name);
        const QString path = WriteSurFile(true, Matrices(t.typed), "7", "2", "3");
        const SurContent read = ReadSurFile(path);
        EXPECT_TRUE(read.otherGiven);
        EXPECT_EQ(read.otherText, t.oneLine);
        // The lists and items after the text are where they were.
        for (int list = 2; list <= kSurListCount; ++list)
            EXPECT_TRUE(read.checked[std::size_t(list)][0]) << "list " << list;
        for (int item = 1; item <= kSurItemCount; ++item)
            EXPECT_EQ(read.chosen[std::size_t(item)], item % 4) << "item " << item;
    }
}

TEST_F(TypedTextTest, TheNotesReadBackWithTheirLineBreaks)
{
    const QString path = dataPath(QStringLiteral("7-2-3.nte"));
    for (const TypedText& t : TypedTexts()) {
        SCOPED_TRACE(t.name);
        WriteNotesFile(path, t.typed);
        EXPECT_EQ(ReadNotesFile(path), t.notes);
    }
}

TEST_F(TypedTextTest, TheOptionsFolderStaysOneLine)
{
    const QString path = programPath(QStringLiteral("options"));
    for (const TypedText& t : TypedTexts()) {
        SCOPED_TRACE(t.name);
        WriteOptionsFile(path, t.typed);
        EXPECT_EQ(ReadOptionsFile(path), t.oneLine);
    }
}

TEST_F(TypedTextTest, TheEpisodeFileTakesEveryTextBack)
{
    const std::vector<TypedText> texts = TypedTexts();
    colEpisodes = NewCollection<EpisodeRef>();
    for (const TypedText& t : texts) {
        EpisodeRef episode = NewEpisode();
        episode->setDescript(t.typed);
        AddSegment(*episode, 4, 60, t.typed);
        AddQuestion(*episode, t.typed, "T", "Y", "N", "N", "R", t.typed, "N", "", "U", 1);
        colEpisodes->add(episode);
    }
    const QString path = dataPath(QStringLiteral("7-2-3.eps"));
    for (const TypedText& t : texts) {
        SCOPED_TRACE(t.name);
        WriteEpsFile("7", "2", "3", "25", t.typed, "03-02-2026", "09:00:00", path, {});
        SilentEpsReadHooks hooks;
        const EpsObservation read = ReadEpsFile(path, hooks);
        // The initials stand between double quotes: a double quote in them is an apostrophe.
        EXPECT_EQ(read.initials.toText(), QString(t.oneLine).replace(u'"', u'\''));
        ASSERT_EQ(read.episodes->count(), colEpisodes->count());
        for (std::size_t e = 1; e <= texts.size(); ++e) {
            const Episode& episode = *read.episodes->item(int(e));
            const QString& expected = texts[e - 1].oneLine;
            EXPECT_EQ(episode.Descript(), expected);
            EXPECT_EQ(episode.segments()->item(1)->aboutdata(), expected);
            ASSERT_EQ(episode.questions()->count(), 1);
        }
    }
}
