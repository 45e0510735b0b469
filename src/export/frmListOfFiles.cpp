/*
 * Form_Load drives the whole EPS run: the export returns its result, then FinishExport shows it
 * and ends the program.
 */
#include "frmListOfFiles.h"

#include "ExportForm.h"

#include "record/SharedState.h"

namespace kavro {

frmListOfFiles::frmListOfFiles()
{
    lstFiles = BuildExportListForm(this, QStringLiteral("frmListOfFiles"));
}

void frmListOfFiles::Form_Load()
{
    ExportEpsData();
}

void frmListOfFiles::ExportEpsData()
{
    FinishExport(RunEpsDataExport(gListFileName, gDataPath, ListBoxProgress(lstFiles)));
}

} // namespace kavro
