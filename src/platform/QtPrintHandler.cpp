#include "QtPrintHandler.h"

#include "Prompt.h"
#include "TitleBar.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace kavro {

namespace {

// The PDF file the user names; empty when the dialog was cancelled.
QString AskForPdfFile()
{
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("No printer: save as a PDF file"),
                       QDir::homePath(), QStringLiteral("PDF files (*.pdf)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    HoldToTitleBar(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the suffix to a bare name and asks before replacing that file.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString typed = dialog.selectedFiles().constFirst();
    const QString path = WithPdfSuffix(typed);
    // A name with a suffix of its own gets ".pdf" after it: the dialog did not ask about
    // that file.
    if (path != typed && QFileInfo::exists(path)
        && MsgBox(QDir::toNativeSeparators(path) + QStringLiteral(" already exists.\nDo you want to replace it?"),
                  MsgButtons::YesNo, MsgAnswer::No)
               != MsgAnswer::Yes)
        return {};
    return path;
}

} // namespace

PrintOutcome QtPrintHandler::print(PrintDocument& document)
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        // No printer on this system: the pages go into a PDF file instead.
        const QString path = AskForPdfFile();
        if (path.isEmpty())
            return {PrintOutcome::Kind::Cancelled, {}};
        return PrintToPdf(document, path);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(defaultPrinter.printerName());
    printer.setDocName(document.title());
    const RenderOutcome rendered = RenderDocument(document, printer);
    if (!rendered.ok)
        return {PrintOutcome::Kind::Failed, printer.printerName() + QStringLiteral(": ") + rendered.error};
    return {PrintOutcome::Kind::Printed, {}};
}

} // namespace kavro
