#include "DataExportDriver.h"
#include "TableLines.h"

#include "files/SurFile.h"

#include <string_view>

namespace kavro {

namespace {

void appendSurDataLine(const QString& path, const ListedNumbers& numbers, TextFileWriter& table)
{
    // The reader refuses an index beyond its list or item, and takes boxes listed out of
    // order or twice into their own place, so every line has its 79 columns.
    const SurContent content = ReadSurFile(path);
    TableLines line;
    line.put(numbers.school);
    line.put(',');
    line.put(numbers.classNum);
    line.put(',');
    line.put(numbers.observation);
    for (int list = 1; list <= kSurListCount; ++list) {
        for (int box = 0; box < kSurListSize[list]; ++box)
            line.put(content.checked[list][box] ? std::string_view(", 1 ") : std::string_view(", 0 "));
    }
    // An unanswered item is held as -1, which is what the table shows for it.
    for (int item = 1; item <= kSurItemCount; ++item) {
        line.put(std::string_view(", "));
        line.digits(content.chosen[item]);
        line.put(' ');
    }
    line.endLine();
    line.appendTo(table);
}

} // namespace

ExportResult RunSurDataExport(const QString& listFile, const QString& dataFolder, const ExportProgress& progress)
{
    const ExportKind kind{QStringLiteral(".sur"), kSurDataFileName, appendSurDataLine,
                          [] { return QStringLiteral("SURDATA file has been created."); }};
    return RunExport(kind, listFile, dataFolder, progress);
}

} // namespace kavro
