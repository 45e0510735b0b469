/*
 * Reads stored survey files with ReadSurFile() and compares the header, the checked boxes, the
 * free text and the chosen items with known contents. Besides a full file it covers one without a
 * title line, several with a broken layout and one that does not exist. Lists and items are
 * numbered from 1, boxes and choices from 0.
 */
#include "KavroTest.h"

#include "files/SurFile.h"
#include "platform/FileError.h"

using namespace kavro;
using kavro::test::DataFile;
using kavro::test::KavroTest;

namespace {

class SurReader : public KavroTest {};

// The boxes of a list that are checked, as their indexes.
std::vector<int> checkedOf(const SurContent& c, int list)
{
    std::vector<int> out;
    // Goes only as far as the list has boxes. Comparing the whole result also catches a box that
    // is checked when it should not be.
    for (int i = 0; i < kSurListSize[list]; ++i) {
        if (c.checked[list][i])
            out.push_back(i);
    }
    return out;
}

} // namespace

TEST_F(SurReader, ReadsHeaderListsOtherTextAndItems)
{
    const SurContent c = ReadSurFile(DataFile("matrices/full.sur"));
    EXPECT_EQ(c.school, FieldValue::number(12));
    EXPECT_EQ(c.classNum, FieldValue::number(3));
    EXPECT_EQ(c.observation, FieldValue::number(4));

    // Box 9 of list 1 is the one for other text, so the text is expected along with it.
    EXPECT_EQ(checkedOf(c, 1), (std::vector<int>{1, 9}));
    EXPECT_TRUE(c.otherGiven);
    EXPECT_EQ(c.otherText, QStringLiteral("field trip"));
    EXPECT_EQ(checkedOf(c, 2), (std::vector<int>{0, 18}));
    EXPECT_EQ(checkedOf(c, 3), (std::vector<int>{7}));
    // The heading before list 4 holds a line feed; read as two headings it would move 0
    // and 6 into list 5, which has no box 6.
    EXPECT_EQ(checkedOf(c, 4), (std::vector<int>{0, 6}));
    EXPECT_EQ(checkedOf(c, 5), (std::vector<int>{2}));
    EXPECT_EQ(checkedOf(c, 6), (std::vector<int>{3}));

    // Entry 0 is a filler that keeps the index equal to the item number; -1 means nothing chosen.
    // Item 1 has choice 3 and item 2 has none.
    const std::array<int, 26> expected = {-1, 3, -1, 0, 2, 1, 0, -1, 0, 1, 2, 3, -1,
                                          1,  2, 3,  4, 0, 1, 2, 3,  -1, 0, 0, 1, 2};
    for (int item = 1; item <= kSurItemCount; ++item)
        EXPECT_EQ(c.chosen[item], expected[item]) << "item " << item;
}

TEST_F(SurReader, AFileWithoutTitleLineStartsWithTheHeader)
{
    const SurContent c = ReadSurFile(DataFile("matrices/no-title.sur"));
    EXPECT_EQ(c.school.toText(), QStringLiteral("7"));
    EXPECT_EQ(c.classNum.toText(), QStringLiteral("2"));
    EXPECT_EQ(c.observation.toText(), QStringLiteral("1"));
    // "9" followed by an empty line: the other box with no text.
    EXPECT_EQ(checkedOf(c, 1), (std::vector<int>{9}));
    // The flag is what tells a checked box with empty text from a box that was not checked.
    EXPECT_TRUE(c.otherGiven);
    EXPECT_TRUE(c.otherText.isEmpty());
    for (int list = 2; list <= kSurListCount; ++list)
        EXPECT_TRUE(checkedOf(c, list).empty()) << "list " << list;
    for (int item = 1; item <= kSurItemCount; ++item)
        EXPECT_EQ(c.chosen[item], item == 3 ? 1 : -1) << "item " << item;
}

TEST_F(SurReader, RefusesFilesWithoutTheLayout)
{
    for (const char* name : {"matrices/index-25.sur", "matrices/index-too-large.sur",
                             "matrices/item-out-of-range.sur", "matrices/ends-before-25.sur",
                             "matrices/ends-after-9.sur"}) {
        SCOPED_TRACE(name);
        // Caught by hand because the message is compared too; an exception of another type leaves
        // the loop and fails the test.
        try {
            ReadSurFile(DataFile(name));
            ADD_FAILURE() << "read without complaint";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid file format"));
        }
    }
}

TEST_F(SurReader, AMissingFileIsAFileError)
{
    EXPECT_THROW(ReadSurFile(programPath(QStringLiteral("absent.sur"))), FileError);
}
