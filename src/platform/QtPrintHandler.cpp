#include "QtPrintHandler.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace kavro {

PrintOutcome QtPrintHandler::printWindow(QWidget& window)
{
    QPrinter printer(QPrinter::HighResolution);
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (!defaultPrinter.isNull()) {
        printer.setPrinterName(defaultPrinter.printerName());
    } else {
        // No printer on this system: the page goes into a PDF file instead.
        const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                                          QStringLiteral("No printer: save the page as PDF"),
                                                          QDir::homePath(), QStringLiteral("PDF files (*.pdf)"));
        if (path.isEmpty())
            return {PrintOutcome::Kind::Cancelled, {}};
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            return {PrintOutcome::Kind::Failed, QDir::toNativeSeparators(path) + QStringLiteral(": ")
                                                    + probe.errorString()};
        probe.close();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }
    printer.setDocName(window.windowTitle());
    QString error;
    if (!RenderWindowOnPage(window, printer, &error)) {
        const QString name = defaultPrinter.isNull() ? printer.outputFileName() : printer.printerName();
        return {PrintOutcome::Kind::Failed, QDir::toNativeSeparators(name) + QStringLiteral(": ") + error};
    }
    return {PrintOutcome::Kind::Printed, {}};
}

} // namespace kavro
