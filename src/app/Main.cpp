#include "Main.h"

#include "frmSplash.h"

#include "files/OptionsFile.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "questions/ClassActQuestionCaller.h"
#include "questions/frmEnterQA.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"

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
    }
    if (line.isEmpty() || !QFileInfo(line).isDir())
        return std::nullopt;
    return line;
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
