#include "Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace kavro {

namespace {
QString g_programFolder;
}

QString ProgramFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

void SetProgramFolder(const QString& folder)
{
    g_programFolder = folder;
}

QString JoinPath(const QString& folder, const QString& name)
{
    const QChar sep = QDir::separator();
    if (folder.endsWith(sep) || folder.endsWith(u'/'))
        return folder + name;
    return folder + sep + name;
}

} // namespace kavro
