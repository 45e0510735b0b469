/*
 * Draws a document's pages on a printer or into a PDF. PrintForm wraps a window as a one-page
 * document, and PrintPages gives it to the installed handler or else to the built-in one, then
 * shows the reason if that failed. RenderDocument does the drawing for printer and PDF alike: it
 * has the document paginate first, then asks for each page's size and picture. Failures to draw
 * come back as outcome values with a reason.
 */
#include "Print.h"

#include "Prompt.h"
#include "QtPrintHandler.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>

#include <algorithm>

namespace kavro {

PrintDocument::~PrintDocument() = default;
PrintHandler::~PrintHandler() = default;

WindowImage::WindowImage(QWidget& window)
    : m_window(window)
{
}

QString WindowImage::title() const
{
    // The caption is that of the top-level window, also when the widget printed is a child in it.
    return m_window.window()->windowTitle();
}

int WindowImage::dotsPerInch() const
{
    return m_window.logicalDpiX();
}

int WindowImage::paginate(const QSize&)
{
    return 1;
}

QSize WindowImage::pageSize(int) const
{
    return m_window.size();
}

void WindowImage::paintPage(int, QPainter& painter)
{
    m_window.ensurePolished();
    m_window.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

namespace {

PrintHandler* g_handler = nullptr;

PrintHandler& handler()
{
    // Built on the first call, even when an installed handler is used instead, and kept until the
    // program exits.
    static QtPrintHandler printer;
    return g_handler ? *g_handler : printer;
}

} // namespace

void SetPrintHandler(PrintHandler* h)
{
    g_handler = h;
}

bool PrintPages(PrintDocument& document)
{
    const PrintOutcome outcome = handler().print(document);
    // A cancelled print also returns false, but without a message.
    if (outcome.kind == PrintOutcome::Kind::Failed)
        MsgBox(QStringLiteral("The window could not be printed: ") + outcome.reason);
    return outcome.kind == PrintOutcome::Kind::Printed;
}

bool PrintForm(QWidget& window)
{
    WindowImage image(window);
    return PrintPages(image);
}

RenderOutcome RenderDocument(PrintDocument& document, QPagedPaintDevice& device)
{
    RenderOutcome outcome;
    // A pixel of the drawing at its size on the screen, in the device's pixels.
    const double screenScale = double(device.logicalDpiX()) / std::max(1, document.dotsPerInch());
    // At 1200 dots per inch on the device and 96 in the document the scale is 12.5, so 9000 device
    // pixels across hold 720 of the drawing's.
    outcome.room = QSize(int(device.width() / screenScale), int(device.height() / screenScale));
    // A document that reports no pages still has page 0 drawn.
    const int pages = std::max(1, document.paginate(outcome.room));
    QPainter painter;
    if (!painter.begin(&device)) {
        outcome.error = QStringLiteral("the printer could not be started.");
        return outcome;
    }
    for (int page = 0; page < pages; ++page) {
        // Starting the painter has already opened the first page, so a new one is needed from the
        // second on.
        if (page > 0 && !device.newPage()) {
            painter.end();
            outcome.error = QStringLiteral("a new page could not be started.");
            return outcome;
        }
        const QSize size = document.pageSize(page);
        double scale = screenScale;
        // On that paper a page 1440 wide gives 9000 / 1440 = 6.25, which wins over 12.5. One
        // factor for both directions keeps the proportions, and an empty size skips the division
        // by zero.
        if (size.width() > 0 && size.height() > 0)
            scale = std::min({scale, double(device.width()) / size.width(), double(device.height()) / size.height()});
        // Without save and restore each page's scale would multiply the one before.
        painter.save();
        painter.scale(scale, scale);
        document.paintPage(page, painter);
        painter.restore();
        outcome.pages.push_back({size, scale});
    }
    outcome.ok = painter.end();
    if (!outcome.ok)
        outcome.error = QStringLiteral("the page could not be finished.");
    return outcome;
}

QString WithPdfSuffix(const QString& path)
{
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf");
}

void PreparePdf(QPdfWriter& pdf, const PrintDocument& document)
{
    pdf.setTitle(document.title());
    pdf.setCreator(kProgramName);
    pdf.setResolution(1200);
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    pdf.setPageLayout(QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter));
}

PrintOutcome PrintToPdf(PrintDocument& document, const QString& typed)
{
    const QString path = WithPdfSuffix(typed);
    // The writer would only say that it could not start; the file says why.
    QFile probe(path);
    // Opening for writing already empties an existing file, so any question about replacing it has
    // to come before this call.
    if (!probe.open(QIODevice::WriteOnly))
        return {PrintOutcome::Kind::Failed,
                QDir::toNativeSeparators(path) + QStringLiteral(": ") + probe.errorString()};
    probe.close();
    QPdfWriter pdf(path);
    // Must come before rendering, which takes its scale and room from the resolution and margins
    // set here.
    PreparePdf(pdf, document);
    const RenderOutcome rendered = RenderDocument(document, pdf);
    if (!rendered.ok)
        return {PrintOutcome::Kind::Failed, QDir::toNativeSeparators(path) + QStringLiteral(": ") + rendered.error};
    return {PrintOutcome::Kind::Printed, {}};
}

} // namespace kavro
