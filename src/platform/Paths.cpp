/*
 * Locates the program's folder, joins names onto folders and creates folders that are missing.
 * CreateFolderLevels starts from the level NearestExistingFolder finds and passes each one below
 * it to CreateFolder, whose FileError goes straight through to the caller. The override set by
 * SetProgramFolder is the only shared state.
 */
#include "Paths.h"

#include <QCoreApplication>
#include "FileError.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <filesystem>
#include <system_error>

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
    // Qt writes paths with '/' on all platforms, so both forms count as an ending: "C:/" and "x"
    // give "C:/x".
    if (folder.endsWith(sep) || folder.endsWith(u'/'))
        return folder + name;
    return folder + sep + name;
}

void CreateFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return;
    std::error_code error;
    // With an error code the call does not throw; the second look at the disk decides, so a folder
    // made by someone else in the meantime counts as success.
    std::filesystem::create_directory(std::filesystem::path(folder.toStdU16String()), error);
    if (QFileInfo(folder).isDir())
        return;
    if (QFileInfo::exists(folder))
        throw FileError(folder, QStringLiteral("a file that is not a folder already has this name"));
    throw FileError(folder, error ? QString::fromLocal8Bit(error.message().c_str())
                                  : QStringLiteral("the folder could not be created"));
}

QString NearestExistingFolder(const QString& folder)
{
    QString level = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo(level).isDir()) {
        // The root is its own parent, which ends the walk.
        const QString parent = QFileInfo(level).path();
        if (parent == level)
            break;
        level = parent;
    }
    return level;
}

void CreateFolderLevels(const QString& folder)
{
    // From the outside in, so that a failure names the first level that could not be made.
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    QString level = NearestExistingFolder(target);
    // With /a existing and /a/b/c wanted, the rest is "/b/c", which splits into b and c.
    const QStringList missing = target.mid(level.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString& name : missing) {
        level = QDir::cleanPath(level + u'/' + name);
        CreateFolder(QDir::toNativeSeparators(level));
    }
}

} // namespace kavro
