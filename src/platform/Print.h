#pragma once

#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace kavro {

// "&Print" of the report windows: the window's image on the default printer. The running
// program prints through Qt's print support; tests install a handler that records the
// page instead.

struct PrintOutcome {
    enum class Kind { Printed, Cancelled, Failed };
    Kind kind = Kind::Printed;
    QString reason; // Failed: why, in words for the user
};

class PrintHandler {
public:
    virtual ~PrintHandler();
    // Prints the image of `window` (a whole window or the part of it that holds its
    // contents) as one page.
    virtual PrintOutcome printWindow(QWidget& window) = 0;
};

// The caller keeps ownership; nullptr puts back the printer of the running program.
void SetPrintHandler(PrintHandler* handler);

// Prints the window's image; a print that fails says why in a message box. Returns
// whether a page was printed.
bool PrintForm(QWidget& window);

// Draws `window` onto the page of `device` at the device's own resolution, at the top left
// of the printable area, at its size on the screen unless that does not fit the page; then
// it is shrunk to fit. The painting starts and ends here (one page). False, with the
// reason in `error`, when the device cannot be painted on.
bool RenderWindowOnPage(QWidget& window, QPagedPaintDevice& device, QString* error = nullptr);

} // namespace kavro
