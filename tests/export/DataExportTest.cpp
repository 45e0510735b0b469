#include "ExportFixture.h"

#include "export/DataExport.h"
#include "export/ExportList.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace kavro::test {
namespace {

TEST(ExportListTest, OneNameALineWhateverTheLineEndsAndNoEmptyLines)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList names;
    };
    const QStringList three = {QStringLiteral("12-3-4"), QStringLiteral("12-3-5"), QStringLiteral("7-2-10")};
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SplitExportList(c.bytes), c.names);
    }
}

TEST(ExportListTest, NumbersComeFromTheListedName)
{
    struct Case {
        const char* name;
        std::optional<ListedNumbers> numbers;
    };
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
        ASSERT_EQ(numbers.has_value(), c.numbers.has_value());
        if (!numbers)
            continue;
        EXPECT_EQ(numbers->school, c.numbers->school);
        EXPECT_EQ(numbers->classNum, c.numbers->classNum);
        EXPECT_EQ(numbers->observation, c.numbers->observation);
    }
}

TEST_F(ExportTest, SurDataHasOneLineAListedMatricesFileAsWorkedOut)
{
    const ExportResult result = RunSurDataExport(path(QStringLiteral("list.txt")), dataFolder());
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.message, QStringLiteral("SURDATA file has been created."));
    EXPECT_EQ(result.outputPath, path(QStringLiteral("SURDATA.TXT")));
    EXPECT_EQ(read(QStringLiteral("SURDATA.TXT")), expected(QStringLiteral("SURDATA.TXT")));
}

TEST_F(ExportTest, RunningAgainReplacesTheTable)
{
    write(QStringLiteral("SURDATA.TXT"), QByteArray(5000, 'x') + "\r\n");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(RunSurDataExport(path(QStringLiteral("list.txt")), dataFolder()).written);
        EXPECT_EQ(read(QStringLiteral("SURDATA.TXT")), expected(QStringLiteral("SURDATA.TXT")));
    }
    // A shorter list gives a shorter table, nothing of the longer one is left.
    write(QStringLiteral("one.txt"), "7-2-10\r\n");
    EXPECT_TRUE(RunSurDataExport(path(QStringLiteral("one.txt")), dataFolder()).written);
    EXPECT_EQ(read(QStringLiteral("SURDATA.TXT")), expected(QStringLiteral("SURDATA.TXT")).split('\n')[2] + '\n');
}

TEST_F(ExportTest, AFailureWritesNothingAndSaysWhereItStopped)
{
    const QString list = path(QStringLiteral("failing.txt"));
    const QString listName = QDir::toNativeSeparators(list);
    // Faulty matrices files, each under an observation name of its own.
    const struct {
        const char* fixture;
        const char* name;
    } faulty[] = {
        {"matrices/index-25.sur", "1-1-1.sur"},          // list 1 has no box 25
        {"matrices/index-too-large.sur", "1-1-2.sur"},   // not a 16-bit number
        {"matrices/item-out-of-range.sur", "1-1-3.sur"}, // an item without that button
        {"matrices/ends-before-25.sur", "1-1-4.sur"},    // ends before item 25
        {"matrices/ends-after-9.sur", "1-1-5.sur"},      // ends inside list 1
    };
    for (const auto& f : faulty)
        ASSERT_TRUE(QFile::copy(DataFile(QString::fromUtf8(f.fixture)), path(QString::fromUtf8(f.name))));
    write(QStringLiteral("1-1-6.sur"), QByteArray());
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("1-1-7.sur"))));
    write(QStringLiteral("12,3-4.sur"), ReadBytes(path(QStringLiteral("12-3-4.sur"))));
    write(QStringLiteral("12-34.sur"), ReadBytes(path(QStringLiteral("12-3-4.sur"))));

    struct Case {
        const char* what;
        QByteArray list;
        QString message;
    };
    const QString invalid = QStringLiteral("Invalid file format\n");
    const QString cannotOpen = QStringLiteral("Cannot open the file\n");
    const Case cases[] = {
        {"a missing file after good ones", "12-3-4\r\n12-3-5\r\n12-9-9\r\n", cannotOpen + "12-9-9.sur"},
        {"a box beyond its list", "12-3-4\r\n1-1-1\r\n", invalid + "1-1-1.sur"},
        {"an index too large for a number", "1-1-2\r\n", invalid + "1-1-2.sur"},
        {"an item without that button", "1-1-3\r\n", invalid + "1-1-3.sur"},
        {"a file ending before item 25", "12-3-5\r\n1-1-4\r\n", invalid + "1-1-4.sur"},
        {"a file ending inside list 1", "1-1-5\r\n", invalid + "1-1-5.sur"},
        {"an empty file", "1-1-6\r\n", invalid + "1-1-6.sur"},
        {"a folder of that name", "1-1-7\r\n", cannotOpen + "1-1-7.sur"},
        {"a name with a comma", "12,3-4\r\n", "Not an observation name (school-class-observation)\n12,3-4.sur"},
        {"a name with one \"-\"", "12-34\r\n", "Not an observation name (school-class-observation)\n12-34.sur"},
        {"a list without names", "\r\n\r\n", "The list file names no observation.\n" + listName},
        {"an empty list file", "", "The list file names no observation.\n" + listName},
    };
    const QByteArray earlier = "earlier table\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(QStringLiteral("SURDATA.TXT"), earlier);
        write(QStringLiteral("failing.txt"), c.list);
        const ExportResult result = RunSurDataExport(list, dataFolder());
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(read(QStringLiteral("SURDATA.TXT")), earlier);
    }
}

TEST_F(ExportTest, TheListMustBeAListAndNotTheTable)
{
    const QByteArray earlier = "12-3-4\r\n";
    write(QStringLiteral("SURDATA.TXT"), earlier);
    const ExportResult asTable = RunSurDataExport(path(QStringLiteral("SURDATA.TXT")), dataFolder());
    EXPECT_FALSE(asTable.written);
    EXPECT_EQ(asTable.message, "The list file cannot be SURDATA.TXT, the table the export writes.\n" +
                                   QDir::toNativeSeparators(path(QStringLiteral("SURDATA.TXT"))));
    EXPECT_EQ(read(QStringLiteral("SURDATA.TXT")), earlier);

    // The same file reached by another path is the same file.
    const QString roundabout = dataFolder() + QStringLiteral("/../data/SURDATA.TXT");
    EXPECT_FALSE(RunSurDataExport(roundabout, dataFolder()).written);
    EXPECT_EQ(read(QStringLiteral("SURDATA.TXT")), earlier);

    const QString missing = path(QStringLiteral("missing.txt"));
    const ExportResult noList = RunSurDataExport(missing, dataFolder());
    EXPECT_FALSE(noList.written);
    EXPECT_EQ(noList.message, "Cannot open the file\n" + QDir::toNativeSeparators(missing));
}

TEST_F(ExportTest, ATableThatCannotBeSavedIsReported)
{
    // A folder in the table's place: the table cannot be put there.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("SURDATA.TXT"))));
    const ExportResult result = RunSurDataExport(path(QStringLiteral("list.txt")), dataFolder());
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("SURDATA.TXT could not be written.\n") +
                                          path(QStringLiteral("SURDATA.TXT"))))
        << result.message.toStdString();
}

} // namespace
} // namespace kavro::test
