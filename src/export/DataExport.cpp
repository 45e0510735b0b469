#include "DataExportDriver.h"

#include "platform/FileError.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace kavro {

const QString kEpsDataFileName = QStringLiteral("EPSDATA.TXT");
const QString kSurDataFileName = QStringLiteral("SURDATA.TXT");

namespace {

ExportResult failure(const QString& text, const QString& name)
{
    return ExportResult{false, text + u'\n' + name, QString()};
}

// Missing, not readable, a folder: the system's reason after the name.
ExportResult cannotOpen(const QString& name, const FileError& error)
{
    return failure(QStringLiteral("Cannot open the file"), name + QStringLiteral(": ") + error.reason());
}

// No file of the kind is that large, and nothing in it is wrong to fix: why it is refused.
ExportResult tooLarge(const QString& name, const FileTooLargeError& error)
{
    return failure(QStringLiteral("Invalid file format"), name + QStringLiteral(": ") + error.reason());
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

// The files of the data folder that a listed name may stand for: files copied from the
// observers' machines often carry their extension in capitals ("12-3-4.EPS").
class ListedFiles {
public:
    ListedFiles(const QString& folder, const QString& extension)
    {
        const qsizetype n = extension.size();
        for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (entry.size() > n && entry.endsWith(extension, Qt::CaseInsensitive))
                m_spellings[entry.left(entry.size() - n) + extension].append(entry);
        }
    }

    // The names under which the file of `listed` ("12-3-4.eps") is in the folder, whatever
    // the case of the extension: the name as listed first, the others in name order.
    QStringList spellings(const QString& listed) const
    {
        QStringList names = m_spellings.value(listed);
        names.sort();
        if (const qsizetype exact = names.indexOf(listed); exact > 0)
            names.move(exact, 0);
        return names;
    }

private:
    QHash<QString, QStringList> m_spellings;
};

// How often each listed name is listed, and which listing is its first.
struct Listings {
    explicit Listings(const QStringList& names)
    {
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (!first.contains(names[i]))
                first.insert(names[i], i);
            ++times[names[i]];
        }
    }
    bool isFirst(const QStringList& names, qsizetype i) const { return first.value(names[i]) == i; }

    QHash<QString, qsizetype> first;
    QHash<QString, qsizetype> times;
};

// "12-3-4 is in more than one file: ..." for every listed name with two spellings.
QString spellingsNote(const QStringList& names, const Listings& listings, const QList<QStringList>& spellings)
{
    QString note;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (spellings[i].size() < 2 || !listings.isFirst(names, i))
            continue;
        note += QStringLiteral("\n%1 is in more than one file: %2; %3 was exported.")
                    .arg(names[i], spellings[i].join(QStringLiteral(", ")), spellings[i].first());
    }
    return note;
}

// The names listed more than once; the table has their rows once for each listing.
QString repeatsNote(const QStringList& names, const Listings& listings)
{
    QStringList repeated;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qsizetype times = listings.times.value(names[i]);
        if (times > 1 && listings.isFirst(names, i))
            repeated.append(QStringLiteral("%1 (%2 times)").arg(names[i]).arg(times));
    }
    if (repeated.isEmpty())
        return QString();
    return QStringLiteral("\nListed more than once, and in the table once for each time: ") +
           repeated.join(QStringLiteral(", ")) + u'.';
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

    QStringList names;
    try {
        names = ReadExportList(listFile);
    } catch (const FileError& e) {
        return cannotOpen(listName, e);
    } catch (const FileTooLargeError& e) {
        return tooLarge(listName, e);
    } catch (const FileFormatError&) {
        return failure(QStringLiteral("Invalid file format"), listName);
    }
    if (names.isEmpty())
        return failure(QStringLiteral("The list file names no observation."), listName);
    QStringList files;
    for (const QString& name : names)
        files.append(name + kind.extension);
    if (progress.listed)
        progress.listed(files);

    const ListedFiles inFolder(dataFolder, kind.extension);
    QList<QStringList> spellings;
    TextFileWriter table;
    for (int i = 0; i < files.size(); ++i) {
        if (progress.working)
            progress.working(i);
        spellings.append(inFolder.spellings(files[i]));
        const QString& file = spellings.last().isEmpty() ? files[i] : spellings.last().first();
        // The three numbers come from the name; a name they cannot be read from would
        // shift every column of its lines.
        const auto numbers = NumbersFromListedName(files[i]);
        if (!numbers)
            return failure(QStringLiteral("Not an observation name (school-class-observation)"), files[i]);
        try {
            kind.appendFile(JoinPath(dataFolder, file), *numbers, table);
        } catch (const FileError& e) {
            return cannotOpen(file, e);
        } catch (const FileTooLargeError& e) {
            return tooLarge(file, e);
        } catch (const FileFormatError&) {
            return failure(QStringLiteral("Invalid file format"), file);
        }
    }

    try {
        table.save(outputPath);
    } catch (const FileError& e) {
        return failure(QStringLiteral("%1 could not be written.").arg(kind.outputName), e.message());
    }
    const Listings listings(names);
    return ExportResult{true, kind.closingMessage() + spellingsNote(names, listings, spellings) +
                                  repeatsNote(names, listings),
                        outputPath};
}

} // namespace kavro
