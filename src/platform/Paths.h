#pragma once

#include <QString>

namespace kavro {

// The folder of the program's own executable, where "options" lives. Tests point it
// at a temporary folder.
QString ProgramFolder();
void SetProgramFolder(const QString& folder); // empty: the executable's folder again

// folder + separator + name, with the platform's separator; a folder that already ends
// with a separator (a drive's root, "/") gets no second one.
QString JoinPath(const QString& folder, const QString& name);

} // namespace kavro
