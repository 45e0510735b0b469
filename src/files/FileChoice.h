#pragma once

#include "platform/Prompt.h"

#include <QString>

namespace kavro {

// The program's file dialog "Select a File" with one filter ("SUR files (*.SUR)|*.SUR"),
// opened in `initialFolder` (the data folder when empty). Every window that lets the
// observer choose a file goes through it: afterwards the data folder is the one
// DataFolderAfterDialog gives, and the folder it replaced is kept for RestoreDataFolder.
FileDialogResult ChooseFile(const QString& filter, const QString& initialFolder = QString());

// A file just chosen and then refused as unreadable: the data folder goes back to what it
// was before the last ChooseFile.
void RestoreDataFolder();

} // namespace kavro
