#pragma once

namespace kavro {

// The start of the program: the main menu, the caption and name tables, the data folder.
void Main();

} // namespace kavro
