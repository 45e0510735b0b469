#include "Print.h"

#include "Prompt.h"
#include "QtPrintHandler.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace kavro {

PrintHandler::~PrintHandler() = default;

namespace {

PrintHandler* g_handler = nullptr;

PrintHandler& handler()
{
    static QtPrintHandler printer;
    return g_handler ? *g_handler : printer;
}

} // namespace

void SetPrintHandler(PrintHandler* h)
{
    g_handler = h;
}

bool PrintForm(QWidget& window)
{
    const PrintOutcome outcome = handler().printWindow(window);
    if (outcome.kind == PrintOutcome::Kind::Failed)
        MsgBox(QStringLiteral("The window could not be printed: ") + outcome.reason);
    return outcome.kind == PrintOutcome::Kind::Printed;
}

bool RenderWindowOnPage(QWidget& window, QPagedPaintDevice& device, QString* error)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("the printer could not be started.");
        return false;
    }
    window.ensurePolished();
    const QSize size = window.size();
    // The window at its size on the screen, in the device's pixels; shrunk only when the
    // page is too small for it.
    double scale = double(device.logicalDpiX()) / std::max(1, window.logicalDpiX());
    if (size.width() > 0 && size.height() > 0) {
        scale = std::min({scale, double(device.width()) / size.width(), double(device.height()) / size.height()});
    }
    painter.scale(scale, scale);
    window.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    const bool ok = painter.end();
    if (!ok && error)
        *error = QStringLiteral("the page could not be finished.");
    return ok;
}

} // namespace kavro
