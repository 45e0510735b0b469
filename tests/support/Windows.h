#pragma once

class QWidget;

namespace kavro::test {

// Shows a window and makes it the active one, so that keys and focus work offscreen as
// on a desktop.
void ActivateWindow(QWidget* window);

} // namespace kavro::test
