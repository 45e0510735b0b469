#include "DataExportDriver.h"

#include "files/EpsFileReader.h"
#include "platform/FileError.h"
#include "platform/NumberFormat.h"

#include <array>
#include <charconv>
#include <cmath>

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

// Plain digits straight into the table, without a text in between.
void writeDigits(TextFileWriter& table, qint64 value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    table.write(QLatin1StringView(digits, end - digits));
}

// A number in its shortest form. Durations and counts are whole; the general form is for
// anything else.
void writeNumber(TextFileWriter& table, double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        writeDigits(table, qint64(value));
    else
        table.write(DoubleText(value));
}

class EpsDataTable {
public:
    void appendFile(const QString& path, const ListedNumbers& numbers, TextFileWriter& table);
    int uncodedSegments() const { return m_uncoded; }

private:
    int m_uncoded = 0;
};

void EpsDataTable::appendFile(const QString& path, const ListedNumbers& numbers, TextFileWriter& table)
{
    SilentEpsReadHooks hooks;
    const EpsObservation observation = ReadEpsFile(path, hooks);
    // Counted only once the whole file has been read: a file that fails adds nothing.
    int uncoded = 0;
    const EpisodeList& episodes = *observation.episodes;
    for (int e = 1; e <= episodes.count(); ++e) {
        const Episode& episode = *episodes.item(e);
        std::array<double, kTimeColumns> seconds{};
        const SegmentList& segments = *episode.segments();
        for (int s = 1; s <= segments.count(); ++s) {
            const SegmentData& segment = *segments.item(s);
            const int column = timeColumn(segment);
            if (column < 0)
                ++uncoded;
            else
                seconds[column] += segment.duration();
        }

        table.write(numbers.school);
        table.write(',');
        table.write(numbers.classNum);
        table.write(',');
        table.write(numbers.observation);
        table.write(',');
        writeDigits(table, e);
        table.write(',');
        for (const double total : seconds) {
            writeNumber(table, total);
            table.write(',');
        }
        // The empty column between the times and the question figures.
        table.write(',');
        const bool asked = episode.nQAs() > 0;
        const auto& statistics = observation.figures.at(size_t(e - 1)).statistics;
        for (size_t i = 0; i < statistics.size(); ++i) {
            if (!asked)
                table.write('0');
            else if (statistics[i].isNumber())
                writeNumber(table, statistics[i].toNumber());
            else
                table.write(statistics[i].toText());
            table.write(',');
        }
        table.write(FormatNumber(asked ? episode.offtask() : 0.0f, QStringLiteral("0.#######")));
        table.write(',');
        int higher = 0;
        const QuestionList& questions = *episode.questions();
        for (int q = 1; q <= questions.count(); ++q) {
            if (questions.item(q)->strCogLev() == QLatin1String("H"))
                ++higher;
        }
        table.write(PrintForm(higher));
        table.endLine();
    }
    m_uncoded += uncoded;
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
        [&eps] {
            QString message = QStringLiteral("EPSDATA file has been created.");
            const int uncoded = eps.uncodedSegments();
            if (uncoded == 1)
                message += QStringLiteral("\n1 segment of activities 14 to 17 has no sub-category coded and is "
                                          "counted in no sub-category column.");
            else if (uncoded > 1)
                message += QStringLiteral("\n%1 segments of activities 14 to 17 have no sub-category coded and are "
                                          "counted in no sub-category column.")
                               .arg(uncoded);
            return message;
        }};
    return RunExport(kind, listFile, dataFolder, progress);
}

} // namespace kavro
