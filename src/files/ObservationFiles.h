#pragma once

#include <QString>

#include <stdexcept>

namespace kavro {

// Where the files of an observation live under the data folder gDataPath:
//   <data>/EPS/<school>/<class>/<school>-<class>-<observation>.eps   (and NTE, SUR, BAK)
// with the platform's path separator.

enum class FileKind { Eps, Nte, Sur, Bak };

QString KindFolder(FileKind kind);    // "EPS", "NTE", "SUR", "BAK"
QString KindExtension(FileKind kind); // ".eps", ".nte", ".sur", ".bak"

// An identification number that cannot be normalised: not numeric, or outside
// -32768..32767. what() names the text.
class IdentificationError : public std::runtime_error {
public:
    explicit IdentificationError(const QString& text);
    QString message() const { return QString::fromUtf8(what()); }
};

// The normalised number (NormalizedNumber) or IdentificationError.
QString NormalizeIdentification(const QString& number);

// school "-" class "-" observation, the texts used as given.
QString ObservationBaseName(const QString& school, const QString& classNum, const QString& observation);

// <data>/<KIND>/<school>/<class>, nothing created, the texts used as given.
QString ObservationFolder(FileKind kind, const QString& school, const QString& classNum);
// ObservationFolder + separator + base name + extension.
QString ObservationPath(FileKind kind, const QString& school, const QString& classNum, const QString& observation);

// Creates <data>/<KIND>, then .../<school>, then .../<class>, each only when missing.
// The data folder itself is never created. Throws FileError naming the folder.
void CreateObservationFolders(FileKind kind, const QString& school, const QString& classNum);

// Normalise the three numbers in place (IdentificationError when one cannot be), create
// the folder levels (FileError) and return the path of the episode / notes file. The file
// itself is neither created nor opened.
QString EpsFileName(QString& school, QString& classNum, QString& observation);
QString NteFileName(QString& school, QString& classNum, QString& observation);

} // namespace kavro
