/*
 * Gives both export forms their list box and lets the running export drive it through two
 * callbacks. The returned callbacks hold the bare list box pointer, so the form that owns the box
 * must outlive them.
 */
#include "ExportForm.h"

#include "platform/Prompt.h"

#include <QVBoxLayout>

namespace kavro {

QListWidget* BuildExportListForm(QWidget* form, const QString& objectName)
{
    form->setObjectName(objectName);
    form->setWindowTitle(QStringLiteral("File list"));
    auto* lstFiles = new QListWidget(form);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(lstFiles);
    return lstFiles;
}

ExportProgress ListBoxProgress(QListWidget* lstFiles)
{
    lstFiles->clear();
    return ExportProgress{[lstFiles](const QStringList& files) {
                              lstFiles->addItems(files);
                              // The first file is selected at once, before the export reports an
                              // index.
                              lstFiles->setCurrentRow(0);
                          },
                          [lstFiles](int index) { lstFiles->setCurrentRow(index); }};
}

void FinishExport(const ExportResult& result)
{
    MsgBox(result.message);
    EndProgram();
}

} // namespace kavro
