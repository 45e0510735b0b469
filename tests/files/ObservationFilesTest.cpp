/*
 * Checks how the school, class and observation numbers become a file path under the data folder,
 * and which folders are made on the way. EpsFileName and NteFileName put their arguments into
 * normal form, create the folder levels and return the path without making the file. Several tests
 * compare a listing of the data folder with the expected one, so a missing or an extra entry shows
 * up. The failure tests also check which path or number the error names.
 */
#include "FilesFixture.h"

#include "files/ObservationFiles.h"
#include "files/Version.h"
#include "platform/FileError.h"
#include "record/SharedState.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

using namespace kavro;
using namespace kavro::test;

namespace {

// Every entry under a folder, relative to it, sorted.
QStringList Tree(const QString& folder)
{
    QStringList entries;
    // Hidden entries are included, so a leftover whose name starts with a dot is listed too.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order; without sorting, comparing two listings would depend on the
    // file system.
    entries.sort();
    return entries;
}

} // namespace

class ObservationFilesTest : public FilesTest {};

TEST_F(ObservationFilesTest, VersionText)
{
    EXPECT_EQ(VersionText(), QStringLiteral("4.11"));
}

TEST_F(ObservationFilesTest, EpsFileNameNormalisesInPlaceAndMakesTheThreeLevels)
{
    // The numbers must be variables because the call rewrites them: "007" becomes "7" and " 12"
    // becomes "12", and the path is built from the new values.
    QString school = QStringLiteral("007");
    QString classNum = QStringLiteral("3");
    QString observation = QStringLiteral(" 12");
    const QString path = EpsFileName(school, classNum, observation);

    EXPECT_EQ(school, QStringLiteral("7"));
    EXPECT_EQ(classNum, QStringLiteral("3"));
    EXPECT_EQ(observation, QStringLiteral("12"));
    EXPECT_EQ(path, dataPath(QStringLiteral("EPS/7/3/7-3-12.eps")));
    EXPECT_EQ(Tree(dataFolder.path()), (QStringList{"EPS", "EPS/7", "EPS/7/3"})) << "the file itself is not made";
}

TEST_F(ObservationFilesTest, ExistingFoldersAreLeftAsTheyAre)
{
    ASSERT_TRUE(QDir(dataFolder.path()).mkpath(QStringLiteral("NTE/7/3")));
    // A neighbouring lesson in the same folder shows that finding the folders already there
    // neither clears them nor touches their files.
    WriteBytes(dataPath("NTE/7/3/7-3-11.nte"), "earlier lesson\r\n");
    const QStringList before = Tree(dataFolder.path());

    QString school = QStringLiteral("7");
    QString classNum = QStringLiteral("3");
    QString observation = QStringLiteral("12");
    EXPECT_EQ(NteFileName(school, classNum, observation), dataPath(QStringLiteral("NTE/7/3/7-3-12.nte")));
    EXPECT_EQ(Tree(dataFolder.path()), before);
    EXPECT_EQ(ReadBytes(dataPath("NTE/7/3/7-3-11.nte")), QByteArray("earlier lesson\r\n"));
}

TEST_F(ObservationFilesTest, ATrailingSeparatorIsNotDoubled)
{
    // SetUp stores the path without a separator at its end; this test adds one, and the expected
    // path stays the same.
    gDataPath = QDir::toNativeSeparators(dataFolder.path()) + QDir::separator();
    QString school = QStringLiteral("12");
    QString classNum = QStringLiteral("3");
    QString observation = QStringLiteral("4");
    const QString path = EpsFileName(school, classNum, observation);
    EXPECT_EQ(path, dataPath(QStringLiteral("EPS/12/3/12-3-4.eps")));
    EXPECT_FALSE(path.contains(QString(2, QDir::separator())));
}

TEST_F(ObservationFilesTest, EveryKindHasItsFolderAndExtension)
{
    EXPECT_EQ(ObservationPath(FileKind::Eps, "12", "3", "4"), dataPath("EPS/12/3/12-3-4.eps"));
    EXPECT_EQ(ObservationPath(FileKind::Nte, "12", "3", "4"), dataPath("NTE/12/3/12-3-4.nte"));
    EXPECT_EQ(ObservationPath(FileKind::Sur, "12", "3", "4"), dataPath("SUR/12/3/12-3-4.sur"));
    EXPECT_EQ(ObservationPath(FileKind::Bak, "12", "3", "4"), dataPath("BAK/12/3/12-3-4.bak"));
    EXPECT_EQ(ObservationFolder(FileKind::Bak, "12", "3"), dataPath("BAK/12/3"));
    EXPECT_EQ(ObservationBaseName("12", "3", "4"), QStringLiteral("12-3-4"));
}

TEST_F(ObservationFilesTest, NumbersThatCannotBeNormalisedAreRefused)
{
    struct Case {
        const char* school;
        const char* classNum;
        const char* observation;
        const char* refused;
    };
    // The bad number takes each of the three positions in turn. 40000 lies above the 16-bit
    // maximum of 32767 and -32769 is one below the minimum of -32768; "abc" and the empty text are
    // no numbers at all.
    const Case cases[] = {
        {"40000", "3", "4", "40000"},
        {"12", "-32769", "4", "-32769"},
        {"12", "3", "abc", "abc"},
        {"12", "", "4", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        QString school = QString::fromLatin1(c.school);
        QString classNum = QString::fromLatin1(c.classNum);
        QString observation = QString::fromLatin1(c.observation);
        try {
            EpsFileName(school, classNum, observation);
            ADD_FAILURE() << "no error";
        } catch (const IdentificationError& e) {
            // The message must quote the refused text, so the empty number has to appear as a bare
            // pair of double quotes.
            EXPECT_TRUE(e.message().contains(u'"' + QString::fromLatin1(c.refused) + u'"')) << e.what();
        }
        EXPECT_EQ(school, QString::fromLatin1(c.school)) << "nothing is changed";
        EXPECT_EQ(classNum, QString::fromLatin1(c.classNum));
        EXPECT_EQ(observation, QString::fromLatin1(c.observation));
        // A refusal has to come before the first folder is made, even when only the last number is
        // bad.
        EXPECT_TRUE(Tree(dataFolder.path()).isEmpty());
    }
    // The lowest 16-bit value is still accepted once the blanks around it are dropped.
    EXPECT_EQ(NormalizeIdentification(" -32768 "), QStringLiteral("-32768"));
    // A fraction is accepted and gives a whole number. 2.5 becomes 2 both by cutting off and by
    // rounding half to even, so this line does not tell the two apart.
    EXPECT_EQ(NormalizeIdentification("2.5"), QStringLiteral("2"));
}

TEST_F(ObservationFilesTest, TheDataFolderIsNeverMade)
{
    gDataPath = dataPath(QStringLiteral("missing"));
    QString school = QStringLiteral("1");
    QString classNum = QStringLiteral("2");
    QString observation = QStringLiteral("3");
    try {
        EpsFileName(school, classNum, observation);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        // The error names the data folder itself, not the EPS level that would have been made
        // below it.
        EXPECT_EQ(e.path(), gDataPath);
        EXPECT_EQ(e.reason(), QStringLiteral("the data folder does not exist"));
    }
    EXPECT_FALSE(QFileInfo::exists(gDataPath));

    // A data folder that is a file is no folder either.
    WriteBytes(gDataPath, "x");
    EXPECT_THROW(EpsFileName(school, classNum, observation), FileError);
}

TEST_F(ObservationFilesTest, AFolderLevelThatCannotBeMadeNamesItself)
{
    ASSERT_TRUE(QDir(dataFolder.path()).mkpath(QStringLiteral("BAK/1")));
    // BAK and BAK/1 exist, so only the third level is blocked, and the error has to name that
    // level rather than one of its parents.
    WriteBytes(dataPath("BAK/1/2"), "a file where the class folder belongs");
    try {
        CreateObservationFolders(FileKind::Bak, "1", "2");
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), dataPath("BAK/1/2"));
        EXPECT_FALSE(e.reason().isEmpty());
        EXPECT_TRUE(e.message().startsWith(dataPath("BAK/1/2") + ": "));
    }
}
