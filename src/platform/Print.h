#pragma once

#include <QSize>
#include <QString>

#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QWidget;

namespace kavro {

// "&Print" of the report windows: the window's image on the default printer, or in a PDF
// file where the system has no printer. The running program prints through Qt's print
// support; tests install a handler that records the pages instead.

// What goes onto the paper: one page or more, each drawn in the pixels of the window it
// shows, so that it comes out at the window's size on the screen.
class PrintDocument {
public:
    virtual ~PrintDocument();
    // The document's name for the printer and the PDF's title: the window's caption.
    virtual QString title() const = 0;
    // Pixels to the inch of the drawing: the window's own.
    virtual int dotsPerInch() const = 0;
    // Splits the document into pages for paper that holds `room` (in the drawing's pixels)
    // and returns how many there are; the pages below count from 0.
    virtual int paginate(const QSize& room) = 0;
    virtual QSize pageSize(int page) const = 0;
    // Draws the page with its top left at the painter's origin.
    virtual void paintPage(int page, QPainter& painter) = 0;
};

// A window's image as one page.
class WindowImage final : public PrintDocument {
public:
    explicit WindowImage(QWidget& window);
    QString title() const override;
    int dotsPerInch() const override;
    int paginate(const QSize& room) override;
    QSize pageSize(int page) const override;
    void paintPage(int page, QPainter& painter) override;

private:
    QWidget& m_window;
};

struct PrintOutcome {
    enum class Kind { Printed, Cancelled, Failed };
    Kind kind = Kind::Printed;
    QString reason; // Failed: why, in words for the user
};

class PrintHandler {
public:
    virtual ~PrintHandler();
    virtual PrintOutcome print(PrintDocument& document) = 0;
};

// The caller keeps ownership; nullptr puts back the printer of the running program.
void SetPrintHandler(PrintHandler* handler);

// Prints the document; a print that fails says why in a message box. Returns whether the
// pages were printed.
bool PrintPages(PrintDocument& document);
// The window's image on one page.
bool PrintForm(QWidget& window);

// Where each page went on the paper.
struct PlacedPage {
    QSize size;   // the page in the drawing's pixels
    double scale; // device pixels to a pixel of the drawing
};

struct RenderOutcome {
    bool ok = false;
    QString error; // when not ok: why, in words for the user
    QSize room;    // the printable area, in the drawing's pixels
    std::vector<PlacedPage> pages;
};

// Draws the document's pages onto `device`, one sheet each, at the top left of the
// printable area. A page comes out at its size on the screen unless the paper is too small
// for it; then it is shrunk to fit. On a PDF writer the drawing stays vector drawing, its
// texts text; a printer gets the same pages.
RenderOutcome RenderDocument(PrintDocument& document, QPagedPaintDevice& device);

// The name of a PDF file as the user typed it, ".pdf" added when it does not end so.
QString WithPdfSuffix(const QString& path);

// A PDF writer set up for the document: titled with its title, on paper of the system's
// usual size (Letter where the measures are American, A4 elsewhere) with half-inch margins.
void PreparePdf(QPdfWriter& pdf, const PrintDocument& document);

// The document as a PDF file at `path` (".pdf" added when missing), titled with the
// document's title.
PrintOutcome PrintToPdf(PrintDocument& document, const QString& path);

} // namespace kavro
