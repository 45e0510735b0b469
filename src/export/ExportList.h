#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kavro {

// The largest list file read: some hundred thousand names.
constexpr qint64 kMaxExportListBytes = 4 * 1024 * 1024;

// The export list: one observation base name a line ("12-3-4"), without extension.
// Lines end in CR LF, LF or CR; empty lines are skipped; every other line is kept exactly
// as written, blanks included. A byte-order mark of UTF-8 at the start of the file (as
// editors save a list) is not part of the first name. Throws FileError when the file
// cannot be read, FileTooLargeError for more than kMaxExportListBytes.
QStringList ReadExportList(const QString& path);
QStringList SplitExportList(const QByteArray& bytes);

// The three numbers of the table's first columns, taken from a listed name with its
// extension ("12-3-4.eps"): the text before the first "-", the text up to the second "-",
// and the text from there up to the first "." after it.
struct ListedNumbers {
    QString school;
    QString classNum;
    QString observation;
};

// Nothing for a name the columns cannot hold: one with a comma (it would add a column) or
// without two "-".
std::optional<ListedNumbers> NumbersFromListedName(const QString& fileName);

} // namespace kavro
