#pragma once

namespace kavro::test {

// Set by the test main: the core tests have no windows to clean up, the widget tests
// destroy every form and stop timers from ticking by themselves.
void ResetTestHooks();
void CleanUpWindows();

} // namespace kavro::test
