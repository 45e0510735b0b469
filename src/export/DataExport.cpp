#include "DataExportDriver.h"

#include "platform/FileError.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace kavro {

const QString kEpsDataFileName = QStringLiteral("EPSDATA.TXT");
const QString kSurDataFileName = QStringLiteral("SURDATA.TXT");

namespace {

ExportResult failure(const QString& text, const QString& name)
{
    return ExportResult{false, text + u'\n' + name, QString()};
}

QString cannotOpen(const QString& name)
{
    return QStringLiteral("Cannot open the file\n") + name;
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

} // namespace

ExportResult RunExport(const ExportKind& kind, const QString& listFile, const QString& dataFolder,
                       const ExportProgress& progress)
{
    const QString outputPath = JoinPath(dataFolder, kind.outputName);
    const QString listName = QDir::toNativeSeparators(listFile);
    // Reading the table as its own list would replace it by an empty one, or by nonsense.
    if (sameFile(listFile, outputPath)) {
        return failure(QStringLiteral("The list file cannot be %1, the table the export writes.").arg(kind.outputName),
                       listName);
    }

    QStringList files;
    try {
        files = ReadExportList(listFile);
    } catch (const FileError&) {
        return ExportResult{false, cannotOpen(listName), QString()};
    }
    if (files.isEmpty())
        return failure(QStringLiteral("The list file names no observation."), listName);
    for (QString& file : files)
        file += kind.extension;
    if (progress.listed)
        progress.listed(files);

    TextFileWriter table;
    for (int i = 0; i < files.size(); ++i) {
        if (progress.working)
            progress.working(i);
        const QString& file = files[i];
        // The three numbers come from the name; a name they cannot be read from would
        // shift every column of its lines.
        const auto numbers = NumbersFromListedName(file);
        if (!numbers)
            return failure(QStringLiteral("Not an observation name (school-class-observation)"), file);
        try {
            kind.appendFile(JoinPath(dataFolder, file), *numbers, table);
        } catch (const FileError&) {
            return ExportResult{false, cannotOpen(file), QString()};
        } catch (const FileFormatError&) {
            return failure(QStringLiteral("Invalid file format"), file);
        }
    }

    try {
        table.save(outputPath);
    } catch (const FileError& e) {
        return failure(QStringLiteral("%1 could not be written.").arg(kind.outputName), e.message());
    }
    return ExportResult{true, kind.closingMessage(), outputPath};
}

} // namespace kavro
