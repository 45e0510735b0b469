/*
 * Turns an observation's three identification numbers into the place of its file under gDataPath.
 * EpsFileName and NteFileName run the whole sequence: normalise the numbers, create the folder
 * levels, compose the path. The path helpers take their texts as given, so normalising has to come
 * first. gDataPath is read again at each call, so later paths follow a change of data folder.
 */
#include "ObservationFiles.h"

#include "platform/FileError.h"
#include "platform/NumericText.h"
#include "platform/Paths.h"
#include "record/SharedState.h"

#include <QFileInfo>

namespace kavro {

QString KindFolder(FileKind kind)
{
    switch (kind) {
    case FileKind::Eps:
        return QStringLiteral("EPS");
    case FileKind::Nte:
        return QStringLiteral("NTE");
    case FileKind::Sur:
        return QStringLiteral("SUR");
    case FileKind::Bak:
        return QStringLiteral("BAK");
    }
    // Reached only by a value outside the four kinds. Without a default label, a compiler can warn
    // about a new FileKind that has no case here.
    return QString();
}

QString KindExtension(FileKind kind)
{
    // Derived from the folder name so that the two cannot drift apart: Eps gives "EPS", then
    // ".eps".
    return u'.' + KindFolder(kind).toLower();
}

// toStdString stores UTF-8, which message() decodes again, so non-ASCII text survives.
IdentificationError::IdentificationError(const QString& text)
    : std::runtime_error(
          QStringLiteral("\"%1\" is not an identification number (a whole number from -32768 to 32767)")
              .arg(text)
              .toStdString())
{
}

QString NormalizeIdentification(const QString& number)
{
    const auto normalized = NormalizedNumber(number);
    if (!normalized)
        throw IdentificationError(number);
    return *normalized;
}

QString ObservationBaseName(const QString& school, const QString& classNum, const QString& observation)
{
    // A negative number keeps its sign beside the separator: 12, 3 and -1 give "12-3--1".
    return school + u'-' + classNum + u'-' + observation;
}

QString ObservationFolder(FileKind kind, const QString& school, const QString& classNum)
{
    return JoinPath(JoinPath(JoinPath(gDataPath, KindFolder(kind)), school), classNum);
}

QString ObservationPath(FileKind kind, const QString& school, const QString& classNum, const QString& observation)
{
    return JoinPath(ObservationFolder(kind, school, classNum),
                    ObservationBaseName(school, classNum, observation) + KindExtension(kind));
}

void CreateObservationFolders(FileKind kind, const QString& school, const QString& classNum)
{
    // The data folder is the observer's choice; making it up here would scatter lessons
    // over folders nobody looks in.
    if (!QFileInfo(gDataPath).isDir())
        throw FileError(gDataPath, QStringLiteral("the data folder does not exist"));
    const QString kindFolder = JoinPath(gDataPath, KindFolder(kind));
    const QString schoolFolder = JoinPath(kindFolder, school);
    // Outermost level first, since each folder is made inside the one before. A failure part way
    // leaves the levels already made.
    CreateFolder(kindFolder);
    CreateFolder(schoolFolder);
    CreateFolder(JoinPath(schoolFolder, classNum));
}

namespace {

QString observationFileName(FileKind kind, QString& school, QString& classNum, QString& observation)
{
    // All three are checked before any is changed, so a refused number leaves the
    // caller's texts as they were.
    QString s = NormalizeIdentification(school);
    QString c = NormalizeIdentification(classNum);
    QString o = NormalizeIdentification(observation);
    school = s;
    classNum = c;
    observation = o;
    // The caller's texts are already normalised here, and stay so if creating the folders throws.
    CreateObservationFolders(kind, school, classNum);
    return ObservationPath(kind, school, classNum, observation);
}

} // namespace

QString EpsFileName(QString& school, QString& classNum, QString& observation)
{
    return observationFileName(FileKind::Eps, school, classNum, observation);
}

QString NteFileName(QString& school, QString& classNum, QString& observation)
{
    return observationFileName(FileKind::Nte, school, classNum, observation);
}

} // namespace kavro
