#include "ExportList.h"

#include "platform/TextFile.h"

namespace kavro {

namespace {

QStringList namesOf(TextFileReader& in)
{
    QStringList names;
    // The reader ends a line at CR LF or a lone CR; a list written with lone LFs comes
    // back as one line holding them.
    while (!in.atEnd()) {
        const QString line = in.readLine();
        for (const QStringView name : QStringView(line).split(u'\n', Qt::SkipEmptyParts))
            names.append(name.toString());
    }
    return names;
}

} // namespace

QStringList SplitExportList(const QByteArray& bytes)
{
    static constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
    TextFileReader in(bytes.startsWith(kUtf8Bom) ? bytes.mid(3) : bytes);
    return namesOf(in);
}

QStringList ReadExportList(const QString& path)
{
    return SplitExportList(ReadWholeFile(path, kMaxExportListBytes));
}

std::optional<ListedNumbers> NumbersFromListedName(const QString& fileName)
{
    if (fileName.contains(u','))
        return std::nullopt;
    const qsizetype first = fileName.indexOf(u'-');
    if (first < 0)
        return std::nullopt;
    const qsizetype second = fileName.indexOf(u'-', first + 1);
    if (second < 0)
        return std::nullopt;
    qsizetype dot = fileName.indexOf(u'.', second + 1);
    if (dot < 0)
        dot = fileName.size();
    return ListedNumbers{fileName.left(first), fileName.mid(first + 1, second - first - 1),
                         fileName.mid(second + 1, dot - second - 1)};
}

} // namespace kavro
