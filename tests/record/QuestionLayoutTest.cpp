/*
 * Checks how LayoutFor turns a question's source and response letters into the boxes that apply,
 * the last box and the student flag. A table covers both cases of letters, empty and unknown ones,
 * and the switch that treats an unknown source as the teacher's.
 */
#include "record/QuestionLayout.h"

#include <gtest/gtest.h>

using namespace kavro;

namespace {

struct LayoutCase {
    const char* source;
    const char* response;
    bool unknownAsTeacher;
    const char* boxes; // the dimensions that apply, as digits
    // Not necessarily the highest digit in boxes: a student's question with an empty response has
    // boxes 1, 2 and 6 but last box 2.
    int lastBox;
    bool student;
};

// Writes the flags as digits, such as "126", so that a mismatch can be read directly.
QString appliedBoxes(const QuestionLayout& layout)
{
    QString digits;
    for (int d = 1; d <= 9; ++d)
        if (layout.applies[d])
            digits += QChar(u'0' + d);
    return digits;
}

} // namespace

TEST(QuestionLayout, BoxesByWhoAskedAndWhetherAnswered)
{
    const LayoutCase cases[] = {
        {"T", "Y", false, "1234567" "9", 9, false},
        {"t", "y", false, "1234567" "9", 9, false},
        {"S", "Y", false, "123456" "89", 9, true},
        {"T", "N", false, "12", 2, false},
        {"S", "N", false, "126", 6, true},
        {"S", "", false, "126", 2, true},
        {"", "Y", false, "12", 2, false},
        {"x", "Y", false, "12", 2, false},
        {"x", "Y", true, "1234567" "9", 9, false},
        {"x", "N", true, "126", 0, false},
        {"", "N", true, "126", 0, false},
        {"t", "n", true, "12", 2, false},
        {"x", "N", false, "12", 2, false},
        {"T", "", false, "12", 2, false},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::string(c.source) + "/" + c.response);
        const QuestionLayout layout = LayoutFor(QString::fromLatin1(c.source), QString::fromLatin1(c.response),
                                                c.unknownAsTeacher);
        EXPECT_EQ(appliedBoxes(layout), QString::fromLatin1(c.boxes));
        EXPECT_EQ(layout.lastBox, c.lastBox);
        EXPECT_EQ(layout.student, c.student);
    }
}
