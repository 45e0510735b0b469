#include "DataExportDriver.h"

#include "files/SurFile.h"

namespace kavro {

namespace {

void appendSurDataLine(const QString& path, const ListedNumbers& numbers, TextFileWriter& table)
{
    // The reader refuses an index beyond its list or item, and takes boxes listed out of
    // order or twice into their own place, so every line has its 79 columns.
    const SurContent content = ReadSurFile(path);
    table.write(numbers.school);
    table.write(',');
    table.write(numbers.classNum);
    table.write(',');
    table.write(numbers.observation);
    for (int list = 1; list <= kSurListCount; ++list) {
        for (int box = 0; box < kSurListSize[list]; ++box)
            table.write(content.checked[list][box] ? QLatin1StringView(", 1 ") : QLatin1StringView(", 0 "));
    }
    // An unanswered item is held as -1, which is what the table shows for it.
    for (int item = 1; item <= kSurItemCount; ++item) {
        table.write(QLatin1StringView(", "));
        table.write(QString::number(content.chosen[item]));
        table.write(' ');
    }
    table.endLine();
}

} // namespace

ExportResult RunSurDataExport(const QString& listFile, const QString& dataFolder, const ExportProgress& progress)
{
    const ExportKind kind{QStringLiteral(".sur"), kSurDataFileName, appendSurDataLine,
                          [] { return QStringLiteral("SURDATA file has been created."); }};
    return RunExport(kind, listFile, dataFolder, progress);
}

} // namespace kavro
