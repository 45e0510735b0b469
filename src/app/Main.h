#pragma once

#include <QString>

#include <optional>

namespace kavro {

// The start of the program: the main menu, the caption and name tables, the data folder.
void Main();

// "options" in the program's folder.
QString OptionsFilePath();
// The folder a line of "options" or an answer to "Path" names: a relative name means a
// folder from the program's own folder, where "options" is, whatever folder the program
// was started from.
QString DataFolderNamed(const QString& name);
// The folder the first line of "options" names (DataFolderNamed) when it exists; nothing
// when the file is missing, cannot be read, is empty or names no existing folder.
std::optional<QString> OptionsDataFolder();

} // namespace kavro
