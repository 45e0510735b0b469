/*
 * Drives the about note's box with key presses, mouse clicks and closing. Enter must add no line,
 * closing during the lesson must keep the note, and closing after the end of class must discard
 * it. open() registers the script first and then shows the box modally, so the checks after open()
 * look at what Forms still holds.
 */
#include "LessonDialogTest.h"

#include "lesson/frmAboutInputBox.h"

#include <QTextCursor>

#include <functional>

namespace kavro::test {
namespace {

class AboutTest : public LessonDialogTest {
protected:
    // As the class activity screen's "&About" does; `drive` must close the window.
    void open(const std::function<void(frmAboutInputBox&)>& drive)
    {
        prompts.modal(QStringLiteral("frmAboutInputBox"), [drive](QObject* w) {
            auto* about = static_cast<frmAboutInputBox*>(w);
            activate(about);
            drive(*about);
        });
        Forms::get<frmAboutInputBox>().ShowModal();
    }
};

TEST_F(AboutTest, EnterStartsNoNewLine)
{
    open([](frmAboutInputBox& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("About"));
        EXPECT_EQ(focused(), f.txtAboutData);
        type(QStringLiteral("Map work"));
        key(Qt::Key_Return);
        key(Qt::Key_Enter);
        key(Qt::Key_Return, Qt::ShiftModifier);
        type(QStringLiteral(", page 12"));
        EXPECT_EQ(f.txtAboutData->toPlainText(), QStringLiteral("Map work, page 12"));
        EXPECT_EQ(f.txtAboutData->document()->blockCount(), 1);
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), f.Command1);
        key(Qt::Key_Return); // Enter on the focused "&OK" still presses it
        EXPECT_FALSE(f.isVisible());
    });
    frmAboutInputBox* about = Forms::loaded<frmAboutInputBox>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->txtAboutData->toPlainText(), QStringLiteral("Map work, page 12"));
}

TEST_F(AboutTest, TheCloseBoxOnlyHidesTheNoteDuringTheLesson)
{
    open([](frmAboutInputBox& f) {
        type(QStringLiteral("Volcanoes"));
        // Put at the start so that position 9, the length of "Volcanoes", can come only from
        // showing the box again.
        f.txtAboutData->moveCursor(QTextCursor::Start);
        f.close();
        EXPECT_FALSE(f.isVisible());
    });
    frmAboutInputBox* about = Forms::loaded<frmAboutInputBox>();
    ASSERT_NE(about, nullptr);
    // While the class runs the unload is refused and the same instance stays loaded, so `about`
    // remains valid for the rest of the test.
    EXPECT_FALSE(Forms::unload<frmAboutInputBox>());
    EXPECT_EQ(Forms::loaded<frmAboutInputBox>(), about);

    open([about](frmAboutInputBox& f) {
        EXPECT_EQ(&f, about);
        EXPECT_EQ(f.txtAboutData->toPlainText(), QStringLiteral("Volcanoes"));
        EXPECT_EQ(f.txtAboutData->textCursor().position(), 9);
        EXPECT_EQ(focused(), f.txtAboutData);
        type(QStringLiteral(" and lava"));
        QTest::mouseClick(f.Command1, Qt::LeftButton);
    });
    EXPECT_EQ(about->txtAboutData->toPlainText(), QStringLiteral("Volcanoes and lava"));
}

TEST_F(AboutTest, AfterTheEndOfClassTheCloseBoxUnloads)
{
    open([](frmAboutInputBox& f) {
        type(QStringLiteral("Volcanoes"));
        // Set while the box is still open: the close that follows must unload the form, and get()
        // then builds a new one with no text.
        gClassEnded = true;
        f.close();
    });
    EXPECT_EQ(Forms::loaded<frmAboutInputBox>(), nullptr);
    EXPECT_TRUE(Forms::get<frmAboutInputBox>().txtAboutData->toPlainText().isEmpty());
}

} // namespace
} // namespace kavro::test
