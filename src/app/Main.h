#pragma once

#include <QString>

#include <optional>

namespace kavro {

// The start of the program: the main menu, the caption and name tables, the data folder.
void Main();

// "options" in the program's folder.
QString OptionsFilePath();
// The first line of "options" when it names an existing folder; nothing when the file is
// missing, cannot be read, is empty or names no existing folder.
std::optional<QString> OptionsDataFolder();

} // namespace kavro
