/*
 * Form_Load drives the SUR run the same way, with the list box from the constructor showing
 * progress until the result comes back.
 */
#include "frmListOfFilesSUR.h"

#include "ExportForm.h"

#include "record/SharedState.h"

namespace kavro {

frmListOfFilesSUR::frmListOfFilesSUR()
{
    lstFiles = BuildExportListForm(this, QStringLiteral("frmListOfFilesSUR"));
}

void frmListOfFilesSUR::Form_Load()
{
    ExportSurData();
}

void frmListOfFilesSUR::ExportSurData()
{
    FinishExport(RunSurDataExport(gListFileName, gDataPath, ListBoxProgress(lstFiles)));
}

} // namespace kavro
