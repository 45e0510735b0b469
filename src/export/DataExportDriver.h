#pragma once

#include "DataExport.h"
#include "ExportList.h"

#include "platform/TextFile.h"

#include <functional>

namespace kavro {

// What the two exports share: the list, the checks of the listed names, the failure
// messages, and a table that is saved in one piece only once every listed file is read.
struct ExportKind {
    QString extension;  // ".eps"
    QString outputName; // "EPSDATA.TXT"
    // Appends the table lines of one listed file. Throws FileError when the file cannot be
    // opened and FileFormatError when it does not have its layout.
    std::function<void(const QString& path, const ListedNumbers& numbers, TextFileWriter& table)> appendFile;
    std::function<QString()> closingMessage;
};

ExportResult RunExport(const ExportKind& kind, const QString& listFile, const QString& dataFolder,
                       const ExportProgress& progress);

} // namespace kavro
