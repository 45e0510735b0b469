#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kavro {

// The outcome of an export. Either the whole table was written (message: the closing
// message), or nothing was written and any table already there is as it was (message:
// why, the listed name it stopped at on its second line).
struct ExportResult {
    bool written = false;
    QString message;
    QString outputPath;
};

// What a caller that shows the export may want to follow: the listed files (names with
// their extension) once the list is read, then each file as its turn comes.
struct ExportProgress {
    std::function<void(const QStringList& files)> listed;
    std::function<void(int index)> working;
};

extern const QString kEpsDataFileName; // "EPSDATA.TXT"
extern const QString kSurDataFileName; // "SURDATA.TXT"

// The observations named in `listFile`, looked for in `dataFolder`, into one table in
// `dataFolder`: one line per episode of every listed episode file, or one line per listed
// matrices file.
ExportResult RunEpsDataExport(const QString& listFile, const QString& dataFolder,
                              const ExportProgress& progress = {});
ExportResult RunSurDataExport(const QString& listFile, const QString& dataFolder,
                              const ExportProgress& progress = {});

} // namespace kavro
