#pragma once

#include "reports/ReportOpener.h"

namespace kavro {

class frmClassEdit;

// The episode editor as the opener of the report windows. The object lives as long as
// the program, so that it outlives every report window; it follows the editor through
// its reloads.
ReportOpener& EditorReportOpener(frmClassEdit& editor);

} // namespace kavro
