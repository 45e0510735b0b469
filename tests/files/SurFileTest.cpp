/*
 * Checks the matrices file by handing WriteSurFile a fake form and comparing the bytes with
 * reference files or with short extracts. The first argument decides the place: false files it
 * under SUR, school and class, true puts it straight into the data folder. The remaining tests
 * make the write fail and check that an earlier file survives and that nothing new appears.
 */
#include "FilesFixture.h"

#include "files/ObservationFiles.h"
#include "files/SurFile.h"
#include "platform/FileError.h"
#include "record/SharedState.h"

#include <QDir>
#include <QFileInfo>

using namespace kavro;
using namespace kavro::test;

namespace {

// What a matrices form would hold.
class FakeMatrices final : public SurAnswers {
public:
    // -1 stands for an item without an answer. The zeros from the member's braces would not do,
    // because 0 is a real option.
    FakeMatrices() { chosen.fill(-1); }

    // at() throws on an index outside the arrays, so a writer that asks for too much fails the
    // test instead of reading stray memory.
    bool isChecked(int list, int index) const override { return checked.at(std::size_t(list)).at(std::size_t(index)); }
    QString otherText() const override { return other; }
    int chosenOption(int item) const override { return chosen.at(std::size_t(item)); }

    // Lists count from 1, so row 0 stays unused and the seven rows serve lists 1 to 6.
    std::array<std::array<bool, 19>, 7> checked{};
    QString other;
    std::array<int, 26> chosen{};
};

} // namespace

class SurFileTest : public FilesTest {};

TEST_F(SurFileTest, MatricesNeverFilledIn)
{
    const FakeMatrices form;
    const QString path = WriteSurFile(false, form, "007", "3", " 12");
    EXPECT_EQ(path, dataPath(QStringLiteral("SUR/7/3/7-3-12.sur")));
    EXPECT_EQ(Text(ReadBytes(path)), Text(ReadBytes(DataFile(QStringLiteral("files/unfilled.sur")))));
}

TEST_F(SurFileTest, EveryBoxCheckedAndEveryItemAnswered)
{
    FakeMatrices form;
    // Rows have room for 19 boxes, but only as many as kSurListSize gives for the list are
    // checked.
    for (int list = 1; list <= kSurListCount; ++list)
        for (int i = 0; i < kSurListSize[std::size_t(list)]; ++i)
            form.checked[std::size_t(list)][std::size_t(i)] = true;
    form.other = QStringLiteral("Peer review");
    // The leading -1 fills the unused index 0; items 1 to 25 follow, with option 4 at items 16 and
    // 23.
    form.chosen = {-1, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 4, 1, 2, 3, 0, 1, 2, 4, 0, 1};
    const QString path = WriteSurFile(false, form, "012", "3.0", "4");
    EXPECT_EQ(Text(ReadBytes(path)), Text(ReadBytes(DataFile(QStringLiteral("files/filled.sur")))));
}

TEST_F(SurFileTest, OtherBoxWithoutTextAndTheNotApplicableButton)
{
    FakeMatrices form;
    form.checked[1][2] = true;
    // Box 9 of list 1 is the "other" box. Its text is empty here, yet the file still has a line
    // for it: 9, then an empty line, then the next heading.
    form.checked[1][9] = true;
    form.checked[6][3] = true;
    // Option 0 is written as 0 on the third line, while the unanswered items around it give N/A.
    // Setting it back to -1 below turns that line into N/A as well.
    form.chosen[3] = 0;
    const QByteArray bytes = ReadBytes(WriteSurFile(false, form, "1", "2", "3"));
    EXPECT_TRUE(bytes.contains("based on:\r\n2\r\n9\r\n\r\nToday 's materials used include:\r\n"));
    EXPECT_TRUE(bytes.contains("PERSONAL :\r\n3\r\n====="));
    EXPECT_TRUE(bytes.contains("Instructional Dimensions Scale\r\nN/A\r\nN/A\r\n0\r\nN/A\r\n"));

    form.chosen[3] = -1;
    EXPECT_TRUE(ReadBytes(WriteSurFile(false, form, "1", "2", "3"))
                    .contains("Instructional Dimensions Scale\r\nN/A\r\nN/A\r\nN/A\r\nN/A\r\n"));
}

TEST_F(SurFileTest, TheEditorSavesIntoTheDataFolderItself)
{
    // The name of the opened file plays no part in the save: the path comes from the numbers, so
    // this copy must stay as it is.
    const QString opened = dataPath(QStringLiteral("renamed copy.sur"));
    WriteBytes(opened, "as opened\r\n");
    const FakeMatrices form;
    const QString path = WriteSurFile(true, form, "7", "3", "12");
    EXPECT_EQ(path, dataPath(QStringLiteral("7-3-12.sur")));
    EXPECT_EQ(Text(ReadBytes(path)), Text(ReadBytes(DataFile(QStringLiteral("files/unfilled.sur")))));
    EXPECT_EQ(ReadBytes(opened), QByteArray("as opened\r\n"));
    EXPECT_EQ(QDir(dataFolder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList())
        << "no folder is made";
}

TEST_F(SurFileTest, AnIdentificationOutsideSixteenBitsWritesNothing)
{
    const FakeMatrices form;
    // The number is refused in both modes, 40000 for its range and "x" because it is no number.
    EXPECT_THROW(WriteSurFile(false, form, "7", "3", "40000"), IdentificationError);
    EXPECT_THROW(WriteSurFile(true, form, "x", "3", "1"), IdentificationError);
    EXPECT_TRUE(QDir(dataFolder.path()).isEmpty());
}

TEST_F(SurFileTest, AFailedWriteKeepsTheOldFile)
{
    const QString path = dataPath(QStringLiteral("7-3-12.sur"));
    WriteBytes(path, "old\r\n");
    const FakeMatrices form;
    // Even an unfilled form needs more than 100 bytes, so the write meets the limit.
    WithFileSizeLimit(100, [&] {
        try {
            WriteSurFile(true, form, "7", "3", "12");
            ADD_FAILURE() << "the save did not fail";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), path);
        }
    });
    EXPECT_EQ(ReadBytes(path), QByteArray("old\r\n"));

    // With the data folder missing, the save must fail without creating it.
    gDataPath = dataPath(QStringLiteral("missing"));
    EXPECT_THROW(WriteSurFile(true, form, "7", "3", "12"), FileError);
    EXPECT_FALSE(QFileInfo::exists(gDataPath));
}
