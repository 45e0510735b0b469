#include "DataExportDriver.h"
#include "TableLines.h"

#include "files/EpsFileReader.h"
#include "platform/FileError.h"
#include "platform/NumberFormat.h"

#include <QFileInfo>
#include <QSet>

#include <array>
#include <cstring>
#include <unordered_map>

namespace kavro {

namespace {

// The 24 time columns of an episode line: activities 1 to 13, then the writing activities
// 14 to 16 by sub-category 0 and 1, then activity 17 by sub-category 0 to 4.
constexpr int kWritingFirst = 13;
constexpr int kGroupFirst = kWritingFirst + 6;
constexpr int kTimeColumns = kGroupFirst + 5;

// The time column of a segment, or -1 for a sub-category that is not coded: such a
// segment belongs to no sub-category, and counting it by its code would put it into the
// column of another activity.
int timeColumn(const SegmentData& segment)
{
    const int activity = segment.activityNum();
    if (activity < 1 || activity > 17)
        throw FileFormatError(QStringLiteral("activity %1").arg(activity));
    if (activity <= 13)
        return activity - 1;
    const int subCategory = segment.fSubCat();
    const int subCategories = activity == 17 ? 5 : 2;
    if (subCategory == -1)
        return -1;
    if (subCategory < 0 || subCategory >= subCategories)
        throw FileFormatError(QStringLiteral("sub-category %1 of activity %2").arg(subCategory).arg(activity));
    if (activity == 17)
        return kGroupFirst + subCategory;
    return kWritingFirst + (activity - 14) * 2 + subCategory;
}

// The off-task proportion in its column's form. Lessons have few distinct proportions
// (fractions of small counts) and the table many lines: each is formatted once.
class OfftaskTexts {
public:
    const QString& text(float value)
    {
        quint32 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        if (const auto known = m_known.find(bits); known != m_known.end())
            return known->second;
        m_last = FormatNumber(value, QStringLiteral("0.#######"));
        if (m_known.size() < kMaxKnown)
            return m_known.emplace(bits, m_last).first->second;
        return m_last;
    }

private:
    static constexpr size_t kMaxKnown = 4096;
    std::unordered_map<quint32, QString> m_known;
    QString m_last;
};

// "a.eps", "a.eps and b.eps", "a.eps, b.eps and c.eps", "a.eps, b.eps, c.eps and 2 more
// files": the first few files, and how many more.
QString FewFiles(const QStringList& files)
{
    constexpr qsizetype kNamed = 3;
    if (files.size() <= kNamed) {
        if (files.size() == 1)
            return files.first();
        return files.first(files.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + files.last();
    }
    const qsizetype more = files.size() - kNamed;
    return files.first(kNamed).join(QStringLiteral(", ")) +
           (more == 1 ? QStringLiteral(" and 1 more file") : QStringLiteral(" and %1 more files").arg(more));
}

class EpsDataTable {
public:
    void appendFile(const QString& path, const ListedNumbers& numbers, TextFileWriter& table);
    QString uncodedNote() const;

private:
    int m_uncoded = 0;
    QStringList m_uncodedFiles; // the files they are in, each once, in list order
    QSet<QString> m_uncodedNamed;
    OfftaskTexts m_offtask;
    TableLines m_lines;
    EpsReadCache m_readCache;
};

void EpsDataTable::appendFile(const QString& path, const ListedNumbers& numbers, TextFileWriter& table)
{
    SilentEpsReadHooks hooks;
    // The table counts the questions and needs neither their texts nor their records.
    EpsReadOptions options;
    options.questionRecords = false;
    options.cache = &m_readCache;
    // The export takes a first line that is not the header line as a title, whatever it
    // says; only the editor holds it to this program's title.
    options.checkTitle = false;
    const EpsObservation observation = ReadEpsFile(path, hooks, options);
    // Counted only once the whole file has been read and its lines made: a file that
    // fails adds nothing.
    int uncoded = 0;
    TableLines& lines = m_lines;
    lines.clear();
    // The three numbers of the listed name begin every line of the file.
    TableLines head;
    head.put(numbers.school);
    head.put(',');
    head.put(numbers.classNum);
    head.put(',');
    head.put(numbers.observation);
    head.put(',');
    const EpisodeList& episodes = *observation.episodes;
    for (int e = 1; e <= episodes.count(); ++e) {
        const Episode& episode = *episodes.item(e);
        const EpsEpisodeFigures& figures = observation.figures.at(size_t(e - 1));
        // The seconds as the file gives them: a total of the table is their sum, not the
        // sum of the whole seconds the record keeps.
        std::array<double, kTimeColumns> seconds{};
        const SegmentList& segments = *episode.segments();
        for (int s = 1; s <= segments.count(); ++s) {
            const int column = timeColumn(*segments.item(s));
            if (column < 0)
                ++uncoded;
            else
                seconds[column] += figures.segmentSeconds.at(size_t(s - 1));
        }

        lines.put(head.bytes());
        lines.digits(e);
        lines.put(',');
        for (const double total : seconds) {
            lines.number(total);
            lines.put(',');
        }
        // The empty column between the times and the question figures.
        lines.put(',');
        const bool asked = figures.questions > 0;
        const auto& statistics = figures.statistics;
        for (size_t i = 0; i < statistics.size(); ++i) {
            if (!asked)
                lines.put('0');
            else if (statistics[i].isNumber())
                lines.number(statistics[i].toNumber());
            else
                lines.put(statistics[i].toText());
            lines.put(',');
        }
        lines.put(m_offtask.text(asked ? episode.offtask() : 0.0f));
        lines.put(',');
        // The count in print form; a count is never negative, so its blank comes first.
        lines.put(' ');
        lines.digits(figures.higherOrderQuestions);
        lines.put(' ');
        lines.endLine();
    }
    lines.appendTo(table);
    m_uncoded += uncoded;
    if (const QString name = QFileInfo(path).fileName(); uncoded > 0 && !m_uncodedNamed.contains(name)) {
        m_uncodedNamed.insert(name);
        m_uncodedFiles.append(name);
    }
}

QString EpsDataTable::uncodedNote() const
{
    if (m_uncoded == 0)
        return QString();
    if (m_uncoded == 1)
        return QStringLiteral("\n1 segment of activities 14 to 17 has no sub-category coded and is counted in no "
                              "sub-category column; it is in %1.")
            .arg(m_uncodedFiles.first());
    return QStringLiteral("\n%1 segments of activities 14 to 17 have no sub-category coded and are counted in no "
                          "sub-category column; they are in %2.")
        .arg(m_uncoded)
        .arg(FewFiles(m_uncodedFiles));
}

} // namespace

ExportResult RunEpsDataExport(const QString& listFile, const QString& dataFolder, const ExportProgress& progress)
{
    EpsDataTable eps;
    const ExportKind kind{
        QStringLiteral(".eps"), kEpsDataFileName,
        [&eps](const QString& path, const ListedNumbers& numbers, TextFileWriter& table) {
            eps.appendFile(path, numbers, table);
        },
        [&eps] { return QStringLiteral("EPSDATA file has been created.") + eps.uncodedNote(); }};
    return RunExport(kind, listFile, dataFolder, progress);
}

} // namespace kavro
