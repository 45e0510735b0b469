#pragma once

#include <QString>

namespace kavro {

constexpr int kVersionMajor = 4;
constexpr int kVersionMinor = 1;
constexpr int kVersionRevision = 1;

// Major, ".", minor and revision with nothing between the last two: "4.11". Shown on
// the main menu and written into the title lines of the episode, matrices and audit-log
// files.
QString VersionText();

} // namespace kavro
