/*
 * Starts the windows and settles the data folder. Main installs the links between the windows,
 * shows the menu, fills the tables, then sets the program's own folder and lets a usable line of
 * "options" replace it. An options file that cannot be read counts as having no line, so the start
 * goes on with the default.
 */
#include "Main.h"

#include "frmSplash.h"

#include "files/OptionsFile.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "questions/ClassActQuestionCaller.h"
#include "questions/frmEnterQA.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"

#include <QDir>
#include <QFileInfo>

namespace kavro {

QString OptionsFilePath()
{
    return JoinPath(ProgramFolder(), QStringLiteral("options"));
}

std::optional<QString> OptionsDataFolder()
{
    QString line;
    try {
        line = ReadOptionsFile(OptionsFilePath());
    } catch (const FileError&) {
        return std::nullopt;
    } catch (const FileTooLargeError&) {
        return std::nullopt;
    }
    if (line.isEmpty())
        return std::nullopt;
    const QString folder = DataFolderNamed(line);
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    return folder;
}

QString DataFolderNamed(const QString& name)
{
    if (!QFileInfo(name).isRelative())
        return name;
    // cleanPath resolves ".." steps, so "data/../eps" comes out as the eps folder beside the
    // program.
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(ProgramFolder()).absoluteFilePath(name)));
}

void Main()
{
    InstallMainMenu();
    InstallLiveQuestionForm();
    InstallClassActQuestionEditor();
    Forms::get<frmSplash>().Show();
    InitDimCaptions();
    InitActivityTables();
    gDataPath = ProgramFolder();
    gClassEnded = false;
    if (const auto folder = OptionsDataFolder())
        gDataPath = *folder;
}

} // namespace kavro
