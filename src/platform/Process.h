#pragma once

namespace kavro {

// The first thing the program does. A write past the file-size limit (ulimit -f) would
// otherwise end the process by SIGXFSZ in the middle of a lesson, before any handler could
// keep what was recorded; ignored, the write fails with EFBIG like a full disk, and goes
// through the same reports, keeping the data and offering to try again.
void IgnoreFileSizeSignal();

} // namespace kavro
