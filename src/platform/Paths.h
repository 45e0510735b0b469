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

// `folder` when it exists, else the nearest folder above it that does (absolute, with
// '/' separators).
QString NearestExistingFolder(const QString& folder);
// Creates `folder` when it is missing; its parent must exist. Throws FileError saying
// why it could not be made (also when a file already has that name).
void CreateFolder(const QString& folder);
// Creates every missing level of `folder`, from the outermost one in; throws FileError
// naming the level that could not be made.
void CreateFolderLevels(const QString& folder);

} // namespace kavro
