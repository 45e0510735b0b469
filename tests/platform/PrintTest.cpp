/*
 * Prints small documents to PDF and reads the bytes back to check page count, title, fonts, scale
 * and file names. The documents are a Report widget wrapped in a WindowImage, and Sheets, whose
 * page sizes the test picks. They go through PrintToPdf, through RenderDocument onto a PDF or
 * printer device, or through QtPrintHandler and its save dialog. What the user does in that dialog
 * has to be set up before print is called, since print returns only once the dialog is closed.
 */
#include "KavroTest.h"
#include "RealDialogs.h"
#include "Windows.h"

#include "platform/Print.h"
#include "platform/QtPrintHandler.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace kavro;
using kavro::test::KavroTest;

namespace {

// Counts the page objects in the raw bytes, so it relies on their being written uncompressed.
// Latin-1 turns each byte into one character, which keeps the binary parts from upsetting the
// search.
int PageCount(const QByteArray& pdf)
{
    // The word boundary keeps out "/Type /Pages", the node that holds the page tree.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

// A text string of a PDF's document information: UTF-16, big end first, after its mark.
QByteArray PdfTextString(const QString& text)
{
    QByteArray bytes("\xfe\xff");
    for (QChar c : text) {
        // "T" (U+0054) becomes the bytes 00 54. Nothing is escaped, so this suits only texts whose
        // bytes include no parenthesis or backslash, which PDF strings treat specially.
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xff);
    }
    return bytes;
}

// A report window: a caption, a title and a few lines of text.
class Report : public QWidget {
public:
    Report()
    {
        setWindowTitle(QStringLiteral("Time Summary"));
        resize(546, 400);
        // The window is the labels' parent and deletes them. Positions are fixed, without a
        // layout; the last line ends at 40 + 24 * 9 + 20 = 276, well inside the height of 400.
        auto* title = new QLabel(QStringLiteral("Time Summary for School 12, Class 3, Observation 1"), this);
        title->setGeometry(16, 8, 400, 20);
        for (int i = 0; i < 10; ++i) {
            auto* line = new QLabel(QStringLiteral("Question/Answer  %1:15").arg(i), this);
            line->setGeometry(16, 40 + 24 * i, 300, 20);
        }
    }
};

// Pages of given sizes, each filled grey with a frame.
class Sheets final : public PrintDocument {
public:
    explicit Sheets(std::vector<QSize> sizes)
        : m_sizes(std::move(sizes))
    {
    }
    QString title() const override { return QStringLiteral("Sheets"); }
    int dotsPerInch() const override { return 96; }
    // Keeps the room it was offered so that a test can compare it, and returns the same page count
    // whatever the room is.
    int paginate(const QSize& room) override
    {
        this->room = room;
        return int(m_sizes.size());
    }
    // Pages count from 0, and the index is not checked: it must stay below what paginate returned.
    QSize pageSize(int page) const override { return m_sizes[std::size_t(page)]; }
    void paintPage(int page, QPainter& painter) override
    {
        painter.fillRect(QRect(QPoint(), pageSize(page)), Qt::lightGray);
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so the
        // rectangle is made that much smaller to keep the frame on the page.
        painter.drawRect(QRect(QPoint(), pageSize(page)).adjusted(0, 0, -1, -1));
    }

    QSize room;

private:
    std::vector<QSize> m_sizes;
};

} // namespace

TEST(Print, PdfNamesEndInPdf)
{
    // The ending counts only with its dot and at the very end, in either case. Any other ending is
    // kept and added to, so "summary.v2" does not lose its "v2".
    const std::pair<const char*, const char*> names[] = {
        {"/tmp/summary", "/tmp/summary.pdf"},
        {"/tmp/summary.pdf", "/tmp/summary.pdf"},
        {"/tmp/summary.PDF", "/tmp/summary.PDF"},
        {"/tmp/summary.v2", "/tmp/summary.v2.pdf"},
        {"/tmp/pdf", "/tmp/pdf.pdf"},
        {"/tmp/summary.pdf.txt", "/tmp/summary.pdf.txt.pdf"},
    };
    for (const auto& [typed, saved] : names)
        EXPECT_EQ(WithPdfSuffix(QString::fromLatin1(typed)), QString::fromLatin1(saved)) << typed;
}

class PdfPrint : public KavroTest {
protected:
    QString path(const QString& name) const { return programPath(name); }
};

TEST_F(PdfPrint, TheWindowIsVectorDrawingTitledWithItsCaption)
{
    Report window;
    WindowImage image(window);
    const PrintOutcome outcome = PrintToPdf(image, path(QStringLiteral("summary")));
    EXPECT_EQ(outcome.kind, PrintOutcome::Kind::Printed) << outcome.reason.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("summary"))));
    const QByteArray pdf = test::ReadBytes(path(QStringLiteral("summary.pdf")));
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(PageCount(pdf), 1);
    // The title is matched as raw bytes with its parentheses. The text holds zero bytes, which
    // QByteArray searches by length and does not stop at.
    EXPECT_TRUE(pdf.contains("/Title (" + PdfTextString(QStringLiteral("Time Summary")) + ")"));
    // Its texts are set in a font that maps back to the characters: selectable and
    // searchable. Nothing is a picture.
    EXPECT_TRUE(pdf.contains("/Font"));
    EXPECT_TRUE(pdf.contains("/ToUnicode"));
    EXPECT_FALSE(QString::fromLatin1(pdf).contains(QRegularExpression(QStringLiteral("/Subtype\\s*/Image"))));
    EXPECT_LT(pdf.size(), 60000);
}

TEST_F(PdfPrint, AFileThatCannotBeWrittenSaysWhy)
{
    Report window;
    WindowImage image(window);
    const QString missing = path(QStringLiteral("no such folder/summary"));
    const PrintOutcome outcome = PrintToPdf(image, missing);
    EXPECT_EQ(outcome.kind, PrintOutcome::Kind::Failed);
    // Only the start is pinned: the full name, with the suffix that was added, in the system's own
    // separators. The wording after the colon is left open.
    EXPECT_TRUE(outcome.reason.startsWith(QDir::toNativeSeparators(missing) + QStringLiteral(".pdf: ")))
        << outcome.reason.toStdString();
}

TEST(Print, PagesComeOutAtTheScreensSizeUnlessThePaperIsTooSmall)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&file);
    // One page that fits, one too wide, one too tall, and a tiny one that must not be enlarged to
    // fill the paper.
    Sheets sheets({{500, 300}, {2000, 100}, {300, 3000}, {1, 1}});
    PreparePdf(pdf, sheets);
    const RenderOutcome rendered = RenderDocument(sheets, pdf);
    ASSERT_TRUE(rendered.ok) << rendered.error.toStdString();
    // The buffer is read while the writer still exists, so RenderDocument must have ended its
    // painting before it returned.
    EXPECT_EQ(PageCount(file.data()), 4);

    // The paper's printable area, in the document's pixels, is what it was paginated for.
    const double screen = 1200.0 / 96;
    EXPECT_EQ(sheets.room, QSize(int(pdf.width() / screen), int(pdf.height() / screen)));
    EXPECT_EQ(rendered.room, sheets.room);
    ASSERT_EQ(rendered.pages.size(), 4u);
    EXPECT_DOUBLE_EQ(rendered.pages[0].scale, screen);
    // Too wide for the screen's scale, so the width decides. If the paper had 10000 dots across,
    // 2000 pixels at 12.5 would need 25000, and the scale would drop to 5.
    EXPECT_DOUBLE_EQ(rendered.pages[1].scale, double(pdf.width()) / 2000);
    EXPECT_DOUBLE_EQ(rendered.pages[2].scale, double(pdf.height()) / 3000);
    EXPECT_DOUBLE_EQ(rendered.pages[3].scale, screen);
    // Shrinking shows in the scale alone; the size stays in document pixels.
    EXPECT_EQ(rendered.pages[1].size, QSize(2000, 100));
}

TEST_F(PdfPrint, APrinterGetsTheSamePages)
{
    Sheets sheets({{500, 300}, {2000, 100}, {300, 300}});
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&file);
    PreparePdf(pdf, sheets);
    const RenderOutcome written = RenderDocument(sheets, pdf);

    // A printer's device, writing what it would send into a file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("printer.pdf")));
    // Resolution and layout must match the PDF writer's, since the room follows from both. They
    // are set before rendering because a device's page setup cannot be changed freely while it is
    // being painted on.
    printer.setResolution(1200);
    printer.setPageLayout(pdf.pageLayout());
    const RenderOutcome printed = RenderDocument(sheets, printer);
    ASSERT_TRUE(printed.ok) << printed.error.toStdString();
    EXPECT_EQ(PageCount(test::ReadBytes(path(QStringLiteral("printer.pdf")))), 3);
    EXPECT_EQ(printed.room, written.room);
    // Stops here if the counts differ, because the loop indexes both lists by the first one's
    // length.
    ASSERT_EQ(printed.pages.size(), written.pages.size());
    for (std::size_t i = 0; i < printed.pages.size(); ++i) {
        EXPECT_EQ(printed.pages[i].size, written.pages[i].size) << i;
        EXPECT_DOUBLE_EQ(printed.pages[i].scale, written.pages[i].scale) << i;
    }
}

// The program's printer on a system without one: the save dialog, as the user meets it.
class NoPrinter : public PdfPrint {
protected:
    void SetUp() override
    {
        PdfPrint::SetUp();
        // With a default printer the save dialog is not what these tests would meet. A skip in
        // SetUp also keeps the test body from running.
        if (!QPrinterInfo::defaultPrinter().isNull())
            GTEST_SKIP() << "this system has a printer";
    }

    // What the user does in the save dialog, once it is open.
    static void inSaveDialog(std::function<void(QFileDialog&)> act)
    {
        test::RealDialogs::actOnModal<QFileDialog>(std::move(act));
    }
    static void save(QFileDialog& dialog, const QString& name)
    {
        // This is the name box of Qt's own dialog; a native one has no such child. ASSERT_NE
        // returns from the function it stands in, so save has to return void.
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        // Selecting everything first makes the insert replace a name the dialog already proposes.
        box->selectAll();
        box->insert(name);
        QTest::keyClick(box, Qt::Key_Return);
    }

    QtPrintHandler printer;
};

TEST_F(NoPrinter, ANameTypedWithoutPdfIsSavedWithIt)
{
    Report window;
    WindowImage image(window);
    const std::pair<const char*, const char*> names[] = {{"summary", "summary.pdf"}, {"summary.v2", "summary.v2.pdf"}};
    for (const auto& [typed, saved] : names) {
        const QString name = path(QString::fromLatin1(typed));
        // Capturing by reference works because the action runs inside the print call below, while
        // name is still alive.
        inSaveDialog([&](QFileDialog& d) { save(d, name); });
        EXPECT_EQ(printer.print(image).kind, PrintOutcome::Kind::Printed) << typed;
        EXPECT_FALSE(QFile::exists(name)) << typed;
        const QByteArray pdf = test::ReadBytes(path(QString::fromLatin1(saved)));
        EXPECT_EQ(PageCount(pdf), 1) << typed;
        EXPECT_TRUE(pdf.contains(PdfTextString(QStringLiteral("Time Summary")))) << typed;
    }

    // The dialog asked about "summary.v2", not about the file that would be replaced.
    const QString replaced = path(QStringLiteral("summary.v2.pdf"));
    // Overwrites the PDF the loop has just saved with known bytes, so that a replacement would be
    // noticed.
    test::WriteBytes(replaced, "kept");
    // Queued before printing: the question must name the file with its suffix, preselect No, and
    // is answered No.
    prompts.message(QDir::toNativeSeparators(replaced) + QStringLiteral(" already exists.\nDo you want to replace it?"),
                    MsgAnswer::No, MsgButtons::YesNo, MsgAnswer::No);
    inSaveDialog([&](QFileDialog& d) { save(d, path(QStringLiteral("summary.v2"))); });
    EXPECT_EQ(printer.print(image).kind, PrintOutcome::Kind::Cancelled);
    EXPECT_EQ(test::ReadBytes(replaced), QByteArray("kept"));

    inSaveDialog([](QFileDialog& d) { d.reject(); });
    EXPECT_EQ(printer.print(image).kind, PrintOutcome::Kind::Cancelled);
}
