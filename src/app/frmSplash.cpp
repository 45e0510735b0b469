#include "frmSplash.h"

namespace kavro {

const QString kEpsDataFolder = QStringLiteral("n:\\disc\\tellmar\\eps");
const QString kSurDataFolder = QStringLiteral("n:\\disc\\tellmar\\sur");
QString frmSplash::InitStartTime;

frmSplash::frmSplash() = default;
void frmSplash::Form_Load() {}
void frmSplash::Timer1_Timer() {}
void frmSplash::cmdStart_Click() {}
void frmSplash::Command1_Click() {}
void frmSplash::Command2_Click() {}
void frmSplash::Command3_Click() {}
void frmSplash::Command4_Click() {}
void frmSplash::Command5_Click() {}
void frmSplash::Command6_Click() {}
void frmSplash::Command7_Click() {}

} // namespace kavro
