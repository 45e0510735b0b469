#include "FileChoice.h"

#include "record/SharedState.h"

#include <optional>

namespace kavro {

namespace {

// The data folder before the last file dialog; nothing before the first one.
std::optional<QString> folderBeforeDialog;

} // namespace

FileDialogResult ChooseFile(const QString& filter, const QString& initialFolder)
{
    const QString before = gDataPath;
    const FileDialogResult result = ShowOpenDialog(QStringLiteral("Select a File"), filter,
                                                   initialFolder.isEmpty() ? gDataPath : initialFolder);
    folderBeforeDialog = before;
    gDataPath = DataFolderAfterDialog(result, before);
    return result;
}

void RestoreDataFolder()
{
    if (folderBeforeDialog)
        gDataPath = *folderBeforeDialog;
}

} // namespace kavro
