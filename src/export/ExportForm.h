#pragma once

#include "DataExport.h"

#include <QListWidget>
#include <QString>
#include <QWidget>

namespace kavro {

// The two list forms are alike: a caption, the list box of the listed files, and the
// export run on load with its progress shown in the list box.
QListWidget* BuildExportListForm(QWidget* form, const QString& objectName);
ExportProgress ListBoxProgress(QListWidget* lstFiles);
// Shows the outcome and ends the program, whichever way the export went.
void FinishExport(const ExportResult& result);

} // namespace kavro
