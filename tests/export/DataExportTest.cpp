/*
 * Runs the two table exports on a data folder and compares the written table byte for byte with
 * one worked out beforehand: EPSDATA.TXT gets a row for an episode, SURDATA.TXT a row for a listed
 * file. A test puts a list file and data files in the folder, calls the export, then checks the
 * written flag, the closing message and the table. Tests that hold for both exports loop over
 * kKinds, which pairs a table with its extension and function. Two tests without the fixture cover
 * how a list is split into names and a name into numbers. Files renamed or overwritten by a test
 * stay so for its later steps, so the order of those steps matters.
 */
#include "ChildProcess.h"
#include "ExportFixture.h"

#include "export/DataExport.h"
#include "export/ExportList.h"
#include "files/EpsFileReader.h"
#include "platform/FileError.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

namespace kavro::test {
namespace {

// The list is split from raw bytes. CR, LF and CR LF each end a line and empty lines vanish, but
// blanks are kept: a line of two blanks is a name of two blanks.
TEST(ExportListTest, OneNameALineWhateverTheLineEndsAndNoEmptyLines)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList names;
    };
    const QStringList three = {QStringLiteral("12-3-4"), QStringLiteral("12-3-5"), QStringLiteral("7-2-10")};
    // Bytes are read as code page 1252, so 0x80 becomes the euro sign. EF BB BF is dropped at the
    // very start only; on the second line the same three bytes become three letters of the name.
    // The literal is broken after \xBF because a hex escape takes in all hex digits that follow,
    // and "12" would become part of it.
    const Case cases[] = {
        {"CR LF", "12-3-4\r\n12-3-5\r\n7-2-10\r\n", three},
        {"LF", "12-3-4\n12-3-5\n7-2-10\n", three},
        {"CR", "12-3-4\r12-3-5\r7-2-10\r", three},
        {"mixed, no end after the last", "12-3-4\n12-3-5\r\n7-2-10", three},
        {"empty lines anywhere", "\r\n12-3-4\r\n\r\n\n\r12-3-5\r\n7-2-10\r\n\r\n", three},
        {"blanks are part of the name", " 12-3-4\r\n12-3-5 \r\n", {QStringLiteral(" 12-3-4"), QStringLiteral("12-3-5 ")}},
        {"a line of blanks is a name", "  \r\n", {QStringLiteral("  ")}},
        {"code page 1252", "12-3-\x80\r\n", {QStringLiteral("12-3-\u20ac")}},
        {"nothing", "", {}},
        {"only line ends", "\r\n\n\r\r\n", {}},
        {"a byte-order mark of UTF-8", "\xEF\xBB\xBF" "12-3-4\r\n12-3-5\r\n7-2-10\r\n", three},
        {"only a byte-order mark", "\xEF\xBB\xBF", {}},
        {"the mark's bytes elsewhere belong to a name", "12-3-4\r\n\xEF\xBB\xBF" "12-3-5\r\n",
         {QStringLiteral("12-3-4"), QStringLiteral("\u00ef\u00bb\u00bf12-3-5")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SplitExportList(c.bytes), c.names);
    }
}

// The first two "-" separate the three numbers, which stay text, so "012" keeps its zero. A
// further "-" belongs to the observation: "12-3-4-2.eps" gives "4-2".
TEST(ExportListTest, NumbersComeFromTheListedName)
{
    struct Case {
        const char* name;
        std::optional<ListedNumbers> numbers;
    };
    // The observation ends at its first dot, so "12-3-4.5.eps" gives "4", while a dot in the
    // school stays: "12.1". An empty observation is accepted, but fewer than two "-" or a comma
    // anywhere gives no numbers. The tables separate their columns by commas, so a comma in a name
    // would shift them.
    const Case cases[] = {
        {"12-3-4.eps", ListedNumbers{"12", "3", "4"}},
        {"012-03-004.sur", ListedNumbers{"012", "03", "004"}},
        {"12-3-4.5.eps", ListedNumbers{"12", "3", "4"}},
        {"12-3-4-2.eps", ListedNumbers{"12", "3", "4-2"}},
        {"12-3-.eps", ListedNumbers{"12", "3", ""}},
        {"a-b-c", ListedNumbers{"a", "b", "c"}},
        {"12.1-3-4.eps", ListedNumbers{"12.1", "3", "4"}},
        {"12-3.eps", std::nullopt},
        {"1234.eps", std::nullopt},
        {"12,5-3-4.eps", std::nullopt},
        {"12-3-4,5.eps", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto numbers = NumbersFromListedName(QString::fromUtf8(c.name));
        // Both sides must agree on whether there are numbers before either is opened; after the
        // check below, c.numbers can be dereferenced because numbers has a value too.
        ASSERT_EQ(numbers.has_value(), c.numbers.has_value());
        if (!numbers)
            continue;
        EXPECT_EQ(numbers->school, c.numbers->school);
        EXPECT_EQ(numbers->classNum, c.numbers->classNum);
        EXPECT_EQ(numbers->observation, c.numbers->observation);
    }
}

// Compares the whole table, blanks and line ends included, so a change in how a number is laid out
// fails here as much as a wrong value does.
TEST_F(ExportTest, SurDataHasOneLineAListedMatricesFileAsWorkedOut)
{
    const ExportResult result = RunSurDataExport(path(QStringLiteral("list.txt")), dataFolder());
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.message, QStringLiteral("SURDATA file has been created."));
    EXPECT_EQ(result.outputPath, path(QStringLiteral("SURDATA.TXT")));
    EXPECT_EQ(read(QStringLiteral("SURDATA.TXT")), expected(QStringLiteral("SURDATA.TXT")));
}

TEST_F(ExportTest, EpsDataHasOneLineAnEpisodeAsWorkedOut)
{
    const ExportResult result = RunEpsDataExport(path(QStringLiteral("list.txt")), dataFolder());
    EXPECT_TRUE(result.written);
    // Episode 3 of 12-3-4 has an activity 15 and an activity 17 without a sub-category.
    EXPECT_EQ(result.message, QStringLiteral("EPSDATA file has been created.\n2 segments of activities 14 to 17 have "
                                             "no sub-category coded and are counted in no sub-category column; they "
                                             "are in 12-3-4.eps."));
    EXPECT_EQ(result.outputPath, path(QStringLiteral("EPSDATA.TXT")));
    EXPECT_EQ(read(QStringLiteral("EPSDATA.TXT")), expected(QStringLiteral("EPSDATA.TXT")));

    // A list whose files have no uncoded segment gets the bare closing line, without a note about
    // zero segments.
    write(QStringLiteral("coded.txt"), "12-3-5\r\n");
    EXPECT_EQ(RunEpsDataExport(path(QStringLiteral("coded.txt")), dataFolder()).message,
              QStringLiteral("EPSDATA file has been created."));
    write(QStringLiteral("once.txt"), "12-3-5\r\n12-3-4\r\n");
    auto once = ReadBytes(path(QStringLiteral("12-3-4.eps")));
    // Gives the activity 17 segment sub-category 2 and leaves the activity 15 one uncoded. The
    // count drops from 2 to 1 and the note must change to the singular: "segment", "has", "it is
    // in". The clean file is listed first, so the note has to name the file at fault and not
    // simply the first one.
    once.replace(" 17 , 20 ,-1 ", " 17 , 20 , 2 ");
    write(QStringLiteral("12-3-4.eps"), once);
    EXPECT_EQ(RunEpsDataExport(path(QStringLiteral("once.txt")), dataFolder()).message,
              QStringLiteral("EPSDATA file has been created.\n1 segment of activities 14 to 17 has no sub-category "
                             "coded and is counted in no sub-category column; it is in 12-3-4.eps."));
}

TEST_F(ExportTest, EpsDataTakesEveryEpisodeOfALongObservation)
{
    // Builds an observation of 150 episodes in the layout of an episode file: the header lines,
    // then the episodes, and only after the last of them the lines of times, one for an episode in
    // the same order. That is why the times are collected apart and appended at the end.
    QByteArray file = "1,2,3, 20, \"AB\", 03-02-2026, 09:00:00,  150 \r\n 0 , 0 , 0 , 0 , 0 , 0 , 0 \r\n";
    QByteArray times;
    for (int e = 1; e <= 150; ++e) {
        file += "********* EPISODE " + QByteArray::number(e) + " *********\r\n\r\n";
        file += " 2 , 10 , 0 ,N, 0 , 1 , 0 \r\n 2 , 10 \r\n";
        times += " 0 , 10 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0\r\n";
    }
    write(QStringLiteral("1-2-3.eps"), file + times);
    write(QStringLiteral("long.txt"), "1-2-3\r\n");
    ASSERT_TRUE(RunEpsDataExport(path(QStringLiteral("long.txt")), dataFolder()).written);
    const QList<QByteArray> lines = read(QStringLiteral("EPSDATA.TXT")).split('\n');
    // 150 rows, each ended by a line feed, split into 151 pieces, the last of them empty. Fewer
    // pieces would mean that episodes were dropped.
    ASSERT_EQ(lines.size(), 151);
    // Index 149 is episode 150. After the three numbers and the episode come the seconds by
    // activity: the 10 seconds of activity 2 stand in the second of those columns. The CR is still
    // there because the split was made at the line feed alone.
    EXPECT_EQ(lines[149], "1,2,3,150,0,10,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,0,0,0,0,0,0,0,0., 0 \r");
    EXPECT_TRUE(lines[150].isEmpty());
}

// One listed file, a copy of a worked-out one with some bytes changed, and the line of
// the table that the change concerns.
struct ChangedFile {
    const char* what;
    const char* from;    // worked-out file
    const char* listed;  // the name it is listed under
    // Pairs of text to find and text to put in its place, applied in order, so a later pair sees
    // what an earlier one left.
    std::vector<std::pair<QByteArray, QByteArray>> changes;
    int line;            // 0-based line of the table
    QByteArray expected; // without its CR LF
};

// Gives one row without its CR LF. Where there is no such row, or it ends in a bare line feed, the
// result is a text in brackets that equals no expected row, so the comparison in the caller fails
// and shows the reason.
QByteArray TableLine(const QByteArray& table, int line)
{
    const QList<QByteArray> lines = table.split('\n');
    // The piece after the last line feed is no row: "a\r\nb\r\n" splits into three pieces, and
    // only 0 and 1 are rows.
    if (line >= lines.size() - 1)
        return QByteArray("(no such line)");
    QByteArray text = lines[line];
    if (!text.endsWith('\r'))
        return QByteArray("(line without CR LF) ") + text;
    text.chop(1);
    return text;
}

// Declared ahead of its body so that the two tests below can call it. The export is passed as a
// pointer to a function, and such a pointer carries no default arguments, so calls through it must
// name the progress argument, if only as {}.
void ExpectChangedFiles(const QString& folder, const char* extension, const char* table,
                        ExportResult (*run)(const QString&, const QString&, const ExportProgress&),
                        const std::vector<ChangedFile>& cases);

// The expected rows show how the columns add up. Episode 1 of 12-3-4 has activity 5 for 300 and 20
// seconds, hence 320 in the fifth column after the four that identify the row. With 300.5 and
// 20.25 it is 320.75, so nothing is rounded to whole seconds. The last column counts the H marks:
// turning one of the two into a small h takes it from 2 to 1, while blanks around the other change
// nothing.
TEST_F(ExportTest, EpsDataColumnsOfChangedFiles)
{
    const std::vector<ChangedFile> cases = {
        {"leading zeros in the listed name stay", "7-2-10", "012-03-04", {}, 0,
         "012,03,04,1,0,0,42,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,0,0,0,0,0,0,0,0., 0 "},
        {"only a capital H counts, blanks around it dropped", "12-3-4", "12-3-4",
         {{"T,Y,A,T,H,N,,U", "T,Y,A,T,h,N,,U"}, {"S,Y,A,N,H,Y,O,E", "S,Y,A,N, H ,Y,O,E"}}, 0,
         "12,3,4,1,0,0,0,0,320,40,0,0,0,0,0,0,0,0,0,0,60,0,0,0,0,0,0,90,,1,1,2,2,1,1,1,0.3333333, 1 "},
        {"a quoted H counts", "12-3-5", "12-3-5", {{"S,Y,N,N,H,N,,\r\nAnd", "S,Y,N,N,\"H\",N,,\r\nAnd"}}, 0,
         "12,3,5,1,60,0,0,0,0,0,120,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,0,1,0,3,1,0,0,0., 2 "},
        {"seconds are added as the file gives them", "12-3-4", "12-3-4",
         {{" 5 , 300 ", " 5 , 300.5 "}, {" 5 , 20 \r\n", " 5 , 20.25 \r\n"}, {" 15 , 60 ,", " 15 , 59.5 ,"}}, 0,
         "12,3,4,1,0,0,0,0,320.75,40,0,0,0,0,0,0,0,0,0,0,59.5,0,0,0,0,0,0,90,,1,1,2,2,1,1,1,0.3333333, 2 "},
        // A first segment that disagrees with its episode line is read by its own activity
        // and counted under the episode line's, with the sub-category it carries, if any.
        {"a first segment of 15 in an episode of 14", "12-3-4", "12-3-4",
         {{" 15 , 130 , 1 ,N,", " 14 , 130 , 1 ,N,"}, {" 15 , 30 ,-1 ,", " 15 , 30 , 1 ,"}}, 2,
         "12,3,4,3,0,0,0,25,0,0,0,0,0,0,0,10,0,0,30,0,0,45,0,0,0,0,0,0,,0,0,1,0,1,0,0,0.05, 0 "},
        {"a first segment of 5 in an episode of 17", "12-3-4", "12-3-4", {{" 5 , 150 , 0 ,,", " 17 , 150 , 0 ,,"}}, 1,
         "12,3,4,2,0,0,0,0,50,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,0,0,0,0,0,0,0,0., 0 "},
    };
    ExpectChangedFiles(dataFolder(), ".eps", "EPSDATA.TXT", RunEpsDataExport, cases);
}

TEST_F(ExportTest, SurDataColumnsOfChangedFiles)
{
    // What follows the three numbers in the row of 7-2-10: 51 columns of 0, then 25 of -1, with
    // the blanks the table puts around them. Both cases list this same file under another name, so
    // only the numbers in front differ; they come from the listed name and not from the header
    // line in the file.
    const QByteArray none = QByteArray(", 0 ").repeated(51) + QByteArray(", -1 ").repeated(25);
    const std::vector<ChangedFile> cases = {
        {"leading zeros in the listed name stay", "7-2-10", "012-03-04", {}, 0, "012,03,04" + none},
        {"the header line disagrees with the name", "7-2-10", "1-2-3", {}, 0, "1,2,3" + none},
    };
    ExpectChangedFiles(dataFolder(), ".sur", "SURDATA.TXT", RunSurDataExport, cases);
}

void ExpectChangedFiles(const QString& folder, const char* extension, const char* table,
                        ExportResult (*run)(const QString&, const QString&, const ExportProgress&),
                        const std::vector<ChangedFile>& cases)
{
    for (const ChangedFile& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the worked-out file in the test data, not from the copy in
        // the folder, so the changes of one case don't reach the next.
        QByteArray bytes = ReadBytes(DataFile(QStringLiteral("export/") + c.from + extension));
        for (const auto& [before, after] : c.changes) {
            // A text that isn't found would leave the file as it was, and the case would test
            // nothing. As with the other ASSERT lines here, a failure leaves this function, so the
            // cases after it are not run.
            ASSERT_TRUE(bytes.contains(before)) << before.toStdString();
            bytes.replace(before, after);
        }
        WriteBytes(JoinPath(folder, QString::fromUtf8(c.listed) + extension), bytes);
        WriteBytes(JoinPath(folder, QStringLiteral("changed.txt")), QByteArray(c.listed) + "\r\n");
        const ExportResult result = run(JoinPath(folder, QStringLiteral("changed.txt")), folder, {});
        ASSERT_TRUE(result.written) << result.message.toStdString();
        EXPECT_EQ(TableLine(ReadBytes(JoinPath(folder, QString::fromUtf8(table))), c.line), c.expected);
    }
}

struct Kind {
    const char* table;
    const char* extension;
    ExportResult (*run)(const QString& list, const QString& folder, const ExportProgress& progress);
};
// The table name does double duty: its first seven letters, "EPSDATA" or "SURDATA", also open the
// closing message, which several tests build with left(7).
const Kind kKinds[] = {{"EPSDATA.TXT", ".eps", RunEpsDataExport}, {"SURDATA.TXT", ".sur", RunSurDataExport}};

TEST_F(ExportTest, RunningAgainReplacesTheTable)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.table);
        const QString table = QString::fromUtf8(kind.table);
        // Filler that is in no expected table: any of it left behind after the export shows in the
        // comparison. The second run then writes over a real table, which must come out the same
        // and not doubled.
        write(table, QByteArray(5000, 'x') + "\r\n");
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            EXPECT_TRUE(kind.run(path(QStringLiteral("list.txt")), dataFolder(), {}).written);
            EXPECT_EQ(read(table), expected(table));
        }
        // A shorter list gives a shorter table, nothing of the longer one is left.
        write(QStringLiteral("one.txt"), "7-2-10\r\n");
        EXPECT_TRUE(kind.run(path(QStringLiteral("one.txt")), dataFolder(), {}).written);
        // The expected table ends in a line feed, so splitting it gives an empty last piece. With
        // three line feeds there are four pieces, and index 3 - 1 = 2 is the last row, that of
        // 7-2-10. The split took its line feed away, so it is put back.
        EXPECT_EQ(read(table), expected(table).split('\n').at(expected(table).count('\n') - 1) + '\n');
    }
}

// Files copied from the observers' machines often carry their extension in capitals.
TEST_F(ExportTest, ListedFilesAreFoundWhateverTheCaseOfTheirExtension)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.table);
        const QString ext = QString::fromUtf8(kind.extension);
        const QString table = QString::fromUtf8(kind.table);
        const QString closing = table.left(7) + QStringLiteral(" file has been created.");
        const QString uncoded = ext == QLatin1String(".eps")
                                    ? QStringLiteral("\n2 segments of activities 14 to 17 have no sub-category coded "
                                                     "and are counted in no sub-category column; they are in %1.")
                                    : QString();
        // An ASSERT inside the lambda leaves only the lambda. The test itself goes on after a
        // failed rename, and the checks that follow will fail as well.
        const auto rename = [&](const QString& from, const QString& to) {
            ASSERT_TRUE(QFile::rename(path(from), path(to))) << from.toStdString();
        };
        rename("12-3-4" + ext, "12-3-4" + ext.toUpper());
        // Capital and small letters mixed: left(2) is the dot and the first letter, so ".eps"
        // becomes ".Eps".
        rename("12-3-5" + ext, "12-3-5" + ext.left(2).toUpper() + ext.mid(2));
        ExportResult result = kind.run(path(QStringLiteral("list.txt")), dataFolder(), {});
        EXPECT_TRUE(result.written) << result.message.toStdString();
        // The note on uncoded segments gives the file name as it is on the disk, with ".EPS", not
        // as the list or the export spells it.
        EXPECT_EQ(result.message, closing + (uncoded.isEmpty() ? QString() : uncoded.arg("12-3-4" + ext.toUpper())));
        EXPECT_EQ(read(table), expected(table));

        // Two spellings: the one as listed is exported, and the closing message says so.
        write("7-2-10" + ext.toUpper(), read("12-3-5" + ext.left(2).toUpper() + ext.mid(2)));
        result = kind.run(path(QStringLiteral("list.txt")), dataFolder(), {});
        const QString twice = "\n7-2-10 is in more than one file: 7-2-10" + ext + ", 7-2-10" + ext.toUpper() +
                              "; 7-2-10" + ext + " was exported.";
        EXPECT_EQ(result.message, closing + (uncoded.isEmpty() ? QString() : uncoded.arg("12-3-4" + ext.toUpper())) +
                                      twice);
        // The file in capitals holds the content of 12-3-5, so the table stays as expected only if
        // the spelling in small letters was the one read.
        EXPECT_EQ(read(table), expected(table));
        // Neither as listed: the first in name order.
        rename("7-2-10" + ext, "7-2-10" + ext.left(2).toUpper() + ext.mid(2));
        write(QStringLiteral("one.txt"), "7-2-10\r\n");
        // Now only ".EPS" and ".Eps" are left for 7-2-10. Capitals sort before small letters, so
        // ".EPS" comes first and is taken. It holds the content of 12-3-5, which has no uncoded
        // segments, so the message has no note on them.
        result = kind.run(path(QStringLiteral("one.txt")), dataFolder(), {});
        EXPECT_EQ(result.message, closing + "\n7-2-10 is in more than one file: 7-2-10" + ext.toUpper() + ", 7-2-10" +
                                      ext.left(2).toUpper() + ext.mid(2) + "; 7-2-10" + ext.toUpper() +
                                      " was exported.");
        // 12-3-5's content under the numbers of 7-2-10.
        const QByteArray asTable = read(table);
        write(QStringLiteral("one.txt"), "12-3-5\r\n");
        ASSERT_TRUE(kind.run(path(QStringLiteral("one.txt")), dataFolder(), {}).written);
        // Exporting 12-3-5 by itself and exchanging the three leading numbers gives the table that
        // the ".EPS" file must have produced.
        EXPECT_EQ(asTable, read(table).replace("12,3,5,", "7,2,10,"));
    }
}

// The export takes a first line that is not the header line as a title and looks at
// nothing in it; the editor still holds an episode file to this program's title.
TEST_F(ExportTest, TheTitleLineIsSkippedWhateverItSays)
{
    // Another title in place of the program's, or one where there was none; quoted, it may
    // hold anything.
    QByteArray title = "********* Kavro 4.11 EPS file *********\r\n";
    // Three titles: a plain one, one with a line feed inside quotes, which must not end it, and
    // one whose quote is never closed, which must still end with its line.
    for (const QByteArray& next : {QByteArray("Lesson notes, spring term\r\n"),
                                   QByteArray("\"Lesson\nnotes\", spring term\r\n"),
                                   QByteArray("\"Lesson notes, spring term\r\n")}) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.table + std::string(" after ") + next.toStdString());
            const QString ext = QString::fromUtf8(kind.extension);
            for (const char* name : {"12-3-4", "12-3-5", "7-2-10"}) {
                QByteArray bytes = read(name + ext);
                // Takes off the title the file has now, the program's own or the one from the
                // round before, so that titles don't pile up. A file without a title keeps its
                // first line and gets one put in front. The quoted title holds a bare line feed,
                // so the first CR LF is still its end.
                if (bytes.startsWith('*') || bytes.startsWith(title))
                    bytes.remove(0, bytes.indexOf("\r\n") + 2);
                write(name + ext, next + bytes);
            }
            const QString table = QString::fromUtf8(kind.table);
            const ExportResult result = kind.run(path(QStringLiteral("list.txt")), dataFolder(), {});
            EXPECT_TRUE(result.written) << result.message.toStdString();
            EXPECT_EQ(read(table), expected(table));
        }
        // Set only after both kinds are done, since the .eps and the .sur files alike still carry
        // the title of the round before.
        title = next;
    }
    SilentEpsReadHooks hooks;
    // By now the file starts with the third title. The export has just accepted it, while the
    // editor's reader refuses the same file.
    EXPECT_THROW(ReadEpsFile(path(QStringLiteral("12-3-4.eps")), hooks), FileFormatError);
}

// The table keeps a name's rows for every time it is listed, and the closing message says
// which names were listed more than once.
TEST_F(ExportTest, NamesListedMoreThanOnceAreNamed)
{
    write(QStringLiteral("again.txt"), "12-3-4\r\n12-3-5\r\n12-3-4\r\n7-2-10\r\n12-3-4\r\n12-3-5\r\n");
    const QString repeated = QStringLiteral(
        "\nListed more than once, and in the table once for each time: 12-3-4 (3 times), 12-3-5 (2 times).");
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.table);
        const QString ext = QString::fromUtf8(kind.extension);
        const QString table = QString::fromUtf8(kind.table);
        QByteArray rows;
        // Builds the expected table from exports of one name at a time, joined in the order of the
        // list. Repeated names must therefore keep their places and not be gathered together.
        for (const char* name : {"12-3-4", "12-3-5", "12-3-4", "7-2-10", "12-3-4", "12-3-5"}) {
            write(QStringLiteral("one.txt"), QByteArray(name) + "\r\n");
            ASSERT_TRUE(kind.run(path(QStringLiteral("one.txt")), dataFolder(), {}).written);
            rows += read(table);
        }
        const ExportResult result = kind.run(path(QStringLiteral("again.txt")), dataFolder(), {});
        EXPECT_TRUE(result.written);
        // The 2 uncoded segments of 12-3-4 count for each of its three listings, 3 * 2 = 6, but
        // the file is named once. 7-2-10 is listed once and so is missing from the note on
        // repeated names.
        const QString uncoded = ext == QLatin1String(".eps")
                                    ? QStringLiteral("\n6 segments of activities 14 to 17 have no sub-category coded "
                                                     "and are counted in no sub-category column; they are in "
                                                     "12-3-4.eps.")
                                    : QString();
        EXPECT_EQ(result.message, table.left(7) + QStringLiteral(" file has been created.") + uncoded + repeated);
        EXPECT_EQ(read(table), rows);
    }
}

// The closing message names the files with uncoded sub-categories: the first three, and
// how many more.
TEST_F(ExportTest, UncodedSubCategoriesNameTheirFiles)
{
    // Five copies of a file with 2 uncoded segments, so the count in a note is twice the number of
    // such files listed.
    for (const char* name : {"1-1-1", "1-1-2", "1-1-3", "1-1-4", "1-1-5"})
        write(QString::fromUtf8(name) + ".eps", read(QStringLiteral("12-3-4.eps")));
    // The files are named in list order, not by name: 1-1-3 comes first where it is listed first.
    // Six files give 12 segments, three names and "3 more files"; with four it is "1 more file",
    // in the singular.
    const struct {
        QByteArray list;
        QString note;
    } cases[] = {
        {"12-3-5\r\n1-1-1\r\n", "2 segments of activities 14 to 17 have no sub-category coded and are counted in no "
                                 "sub-category column; they are in 1-1-1.eps."},
        {"1-1-1\r\n12-3-5\r\n1-1-2\r\n", "4 segments of activities 14 to 17 have no sub-category coded and are "
                                          "counted in no sub-category column; they are in 1-1-1.eps and 1-1-2.eps."},
        {"1-1-3\r\n1-1-1\r\n1-1-2\r\n", "6 segments of activities 14 to 17 have no sub-category coded and are "
                                         "counted in no sub-category column; they are in 1-1-3.eps, 1-1-1.eps and "
                                         "1-1-2.eps."},
        {"1-1-1\r\n1-1-2\r\n1-1-3\r\n1-1-4\r\n", "8 segments of activities 14 to 17 have no sub-category coded "
                                                  "and are counted in no sub-category column; they are in 1-1-1.eps, "
                                                  "1-1-2.eps, 1-1-3.eps and 1 more file."},
        {"1-1-1\r\n1-1-2\r\n1-1-3\r\n1-1-4\r\n1-1-5\r\n12-3-4\r\n",
         "12 segments of activities 14 to 17 have no sub-category coded and are counted in no sub-category column; "
         "they are in 1-1-1.eps, 1-1-2.eps, 1-1-3.eps and 3 more files."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        write(QStringLiteral("some.txt"), c.list);
        EXPECT_EQ(RunEpsDataExport(path(QStringLiteral("some.txt")), dataFolder()).message,
                  QStringLiteral("EPSDATA file has been created.\n") + c.note);
    }
}

// Missing, a folder (above), or not to be read: the reason follows the name.
TEST_F(ExportTest, AFileThatMayNotBeReadSaysSo)
{
    // Everyone may look into the folders, nobody may read the one file.
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // The export may run as another user below, who has to get through both folders and read the
    // list. Otherwise it would fail earlier, with a message about something other than 12-3-5.
    ASSERT_TRUE(QFile::setPermissions(programFolder.path(), open));
    ASSERT_TRUE(QFile::setPermissions(dataFolder(), open));
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("list.txt")),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.table);
        const QString ext = QString::fromUtf8(kind.extension);
        ASSERT_TRUE(QFile::setPermissions(path("12-3-5" + ext), QFile::WriteOwner));
        // Giving up the administrator's rights cannot be undone within a process, so it happens in
        // a child and the test process keeps its own for the next kind and for clearing up.
        ExpectInChildProcess([&] {
            // The administrator may read any file: the export runs as somebody else.
            if (::geteuid() == 0) {
                ASSERT_EQ(::setuid(65534), 0);
            }
            const ExportResult result = kind.run(path(QStringLiteral("list.txt")), dataFolder(), {});
            EXPECT_FALSE(result.written);
            // The message names the file that stopped the export, with its extension, and ends
            // with the system's own reason for EACCES.
            EXPECT_EQ(result.message, "Cannot open the file\n12-3-5" + ext + ": " + SystemReason(EACCES));
        });
    }
}

TEST_F(ExportTest, AFailureWritesNothingAndSaysWhereItStopped)
{
    const QString list = path(QStringLiteral("failing.txt"));
    const QString listName = QDir::toNativeSeparators(list);
    // Faulty matrices files, each under an observation name of its own.
    const struct {
        const char* fixture;
        const char* name;
    } faultySur[] = {
        {"matrices/index-25.sur", "1-1-1.sur"},          // list 1 has no box 25
        {"matrices/index-too-large.sur", "1-1-2.sur"},   // not a 16-bit number
        {"matrices/item-out-of-range.sur", "1-1-3.sur"}, // an item without that button
        {"matrices/ends-before-25.sur", "1-1-4.sur"},    // ends before item 25
        {"matrices/ends-after-9.sur", "1-1-5.sur"},      // ends inside list 1
    };
    for (const auto& f : faultySur)
        ASSERT_TRUE(QFile::copy(DataFile(QString::fromUtf8(f.fixture)), path(QString::fromUtf8(f.name))));
    // Faulty episode files: the worked-out one with one thing changed.
    const QByteArray eps = read(QStringLiteral("12-3-4.eps"));
    // Each entry works on a copy, since replace changes the array it is called on and the later
    // entries need the original text.
    const struct {
        const char* name;
        QByteArray bytes;
    } faultyEps[] = {
        {"2-2-1.eps", eps.left(eps.size() - 60)},                                        // ends in a question
        {"2-2-2.eps", QByteArray(eps).replace(" 15 , 60 , 1 ,", " 15 , 60 , 2 ,")},       // writing sub-category 2
        {"2-2-3.eps", QByteArray(eps).replace(" 17 , 90 , 4 ", " 17 , 90 , 5 ")},         // group sub-category 5
        {"2-2-4.eps", QByteArray(eps).replace(" 5 , 20 \r\n", " 18 , 20 \r\n")},          // activity 18
        {"2-2-5.eps", QByteArray(eps).replace(" 5 , 300 ", " 5 , abc ")},                // not a number
        {"2-2-6.eps", eps.left(eps.indexOf("********* EPISODE 2"))},                     // ends after episode 1
    };
    for (const auto& f : faultyEps) {
        // A replacement that found nothing would leave a good file, and the export would rightly
        // succeed; this stops the test before that can be mistaken for a fault in the export.
        ASSERT_NE(f.bytes, eps) << f.name;
        write(QString::fromUtf8(f.name), f.bytes);
    }
    for (const char* extension : {".eps", ".sur"}) {
        const QString ext = QString::fromUtf8(extension);
        write("1-1-6" + ext, QByteArray());
        ASSERT_TRUE(QDir().mkpath(path("1-1-7" + ext)));
        // The content is good in both of these, so a refusal can only come from the name: one has
        // a comma, the other a single "-".
        write("12,3-4" + ext, read("12-3-4" + ext));
        write("12-34" + ext, read("12-3-4" + ext));
    }

    struct Case {
        const char* what;
        QByteArray list;
        QString message; // the extension goes after the listed name
        const char* only = nullptr; // the one table the case is about
        int reason = 0;             // the system's reason (errno) after the name
    };
    const QString invalid = QStringLiteral("Invalid file format\n");
    const QString cannotOpen = QStringLiteral("Cannot open the file\n");
    const QString notAName = QStringLiteral("Not an observation name (school-class-observation)\n");
    // Several cases put good names before the bad one: rows already worked out must not reach the
    // table when a later file fails. Cases that name a table concern a fault only that kind of
    // file can have; the others run for both exports.
    const Case cases[] = {
        {"a missing file after good ones", "12-3-4\r\n12-3-5\r\n12-9-9\r\n", cannotOpen + "12-9-9", nullptr, ENOENT},
        {"a folder of that name", "1-1-7\r\n", cannotOpen + "1-1-7", nullptr, EISDIR},
        {"an empty file", "12-3-5\r\n1-1-6\r\n", invalid + "1-1-6"},
        {"a name with a comma", "12-3-5\r\n12,3-4\r\n", notAName + "12,3-4"},
        {"a name with one \"-\"", "12-34\r\n", notAName + "12-34"},
        {"a list without names", "\r\n\r\n", "The list file names no observation.\n" + listName},
        {"an empty list file", "", "The list file names no observation.\n" + listName},
        {"a box beyond its list", "12-3-4\r\n1-1-1\r\n", invalid + "1-1-1", "SURDATA.TXT"},
        {"an index too large for a number", "1-1-2\r\n", invalid + "1-1-2", "SURDATA.TXT"},
        {"an item without that button", "1-1-3\r\n", invalid + "1-1-3", "SURDATA.TXT"},
        {"a file ending before item 25", "12-3-5\r\n1-1-4\r\n", invalid + "1-1-4", "SURDATA.TXT"},
        {"a file ending inside list 1", "1-1-5\r\n", invalid + "1-1-5", "SURDATA.TXT"},
        {"a file ending in a question", "12-3-5\r\n2-2-1\r\n", invalid + "2-2-1", "EPSDATA.TXT"},
        {"a writing sub-category 2", "2-2-2\r\n", invalid + "2-2-2", "EPSDATA.TXT"},
        {"a group-work sub-category 5", "2-2-3\r\n", invalid + "2-2-3", "EPSDATA.TXT"},
        {"an activity 18", "2-2-4\r\n", invalid + "2-2-4", "EPSDATA.TXT"},
        {"a duration that is not a number", "2-2-5\r\n", invalid + "2-2-5", "EPSDATA.TXT"},
        {"a file ending after its first episode", "2-2-6\r\n", invalid + "2-2-6", "EPSDATA.TXT"},
    };
    const QByteArray earlier = "earlier table\r\n";
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            if (c.only && qstrcmp(c.only, kind.table) != 0)
                continue;
            SCOPED_TRACE(std::string(kind.table) + ": " + c.what);
            const QString table = QString::fromUtf8(kind.table);
            // Put back before each case, so that an export that emptied or replaced the table is
            // caught by the last check of that same case.
            write(table, earlier);
            write(QStringLiteral("failing.txt"), c.list);
            const ExportResult result = kind.run(list, dataFolder(), {});
            EXPECT_FALSE(result.written);
            // Messages about the list file itself hold its path and are complete. The others end
            // in an observation name and get the extension and, where there is one, the reason:
            // "12-9-9" becomes "12-9-9.eps: " and the text for ENOENT.
            const bool named = !c.message.contains(listName);
            const QString reason = c.reason ? QStringLiteral(": ") + SystemReason(c.reason) : QString();
            EXPECT_EQ(result.message, named ? c.message + QString::fromUtf8(kind.extension) + reason : c.message);
            EXPECT_EQ(read(table), earlier);
        }
    }
}

TEST_F(ExportTest, TheListMustBeAListAndNotTheTable)
{
    const QByteArray earlier = "12-3-4\r\n";
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.table);
        const QString table = QString::fromUtf8(kind.table);
        // The content is a proper list with a name that exists, so the export can refuse it only
        // because of where it is. Read as a list, it would be overwritten by its own result.
        write(table, earlier);
        const ExportResult asTable = kind.run(path(table), dataFolder(), {});
        EXPECT_FALSE(asTable.written);
        EXPECT_EQ(asTable.message, "The list file cannot be " + table + ", the table the export writes.\n" +
                                       QDir::toNativeSeparators(path(table)));
        EXPECT_EQ(read(table), earlier);

        // The same file reached by another path is the same file.
        const QString roundabout = dataFolder() + QStringLiteral("/../data/") + table;
        // Comparing the two paths as text would miss this one, which leaves the data folder and
        // comes back into it. The unchanged content shows that the refusal came before anything
        // was written.
        EXPECT_FALSE(kind.run(roundabout, dataFolder(), {}).written);
        EXPECT_EQ(read(table), earlier);

        const QString missing = path(QStringLiteral("missing.txt"));
        const ExportResult noList = kind.run(missing, dataFolder(), {});
        EXPECT_FALSE(noList.written);
        // The path of a list that cannot be opened is given in full, in the system's own notation,
        // whereas a listed data file appears by its name alone.
        EXPECT_EQ(noList.message,
                  "Cannot open the file\n" + QDir::toNativeSeparators(missing) + ": " + SystemReason(ENOENT));
    }
}

TEST_F(ExportTest, ATableThatCannotBeSavedIsReported)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.table);
        const QString table = QString::fromUtf8(kind.table);
        // A folder in the table's place: the table cannot be put there.
        ASSERT_TRUE(QDir().mkpath(path(table)));
        // The list and the data files are good here, so the failure comes from putting the table
        // in its place.
        const ExportResult result = kind.run(path(QStringLiteral("list.txt")), dataFolder(), {});
        EXPECT_FALSE(result.written);
        // Only the start of the message is compared; whatever follows the path is left open.
        EXPECT_TRUE(result.message.startsWith(table + " could not be written.\n" + path(table)))
            << result.message.toStdString();
    }
}

} // namespace
} // namespace kavro::test
