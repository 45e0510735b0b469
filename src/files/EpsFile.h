#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <stdexcept>

namespace kavro {

// The episode file (".eps") of the observation held in colEpisodes.

// The largest episode file. The reader refuses a larger one, so that no file or device
// can make it read and hold without bound; the writer refuses to write one, so that every
// file it writes can be read back. A live lesson comes nowhere near it: a whole lesson
// of 10,000 questions makes about 1 MB.
constexpr qint64 kMaxEpsFileBytes = 64LL * 1024 * 1024;

// An observation that the episode file cannot express (an episode without segments, an
// activity outside 1..17): a fault of the caller. Nothing is written.
class EpsLayoutError : public std::logic_error {
public:
    explicit EpsLayoutError(const QString& what);
    QString message() const { return QString::fromUtf8(what()); }
};

// Writes colEpisodes to `path`, replacing any file there only once the new one is
// complete (FileError on failure, the old file untouched; also, before anything is
// written, for a file that would be larger than kMaxEpsFileBytes). The texts go into the
// header line as given; avg holds the seven off-task averages at indexes 1..7 (index 0 unused).
// Recomputes every episode's dialogic spells. Line ends inside texts (descriptions, about
// texts, questions, respondents, initials) are written as one blank each run; a double
// quote in the initials, which stand between double quotes, as an apostrophe.
void WriteEpsFile(const QString& school, const QString& classNum, const QString& observation,
                  const QString& students, const QString& initials, const QString& date, const QString& startTime,
                  const QString& path, const std::array<float, 8>& avg);

// The end-of-class save: normalises the numbers (through EpsFileName, which also makes
// the folders; the caller's texts stay as they are), dates the file today, takes the
// averages of gOfftaskEst and writes the episode file. `startTime` is the time the main
// menu was loaded. Returns the path written.
QString SaveEps(const QString& school, const QString& classNum, const QString& observation,
                const QString& students, const QString& initials, const QString& startTime);

// " " and the seven question counts of episode e (1-based in colEpisodes) joined by " , ".
QString QuestionStatsLine(qint16 e);

// Cuts the marker "(<-----" e ";" s "----->)" that ends a question line off it and gives
// its numbers; the marker is the line's last "(<-----", so the question text before it
// may hold arrows, ";" and markers of its own. Blanks (spaces, tabs) after the marker go
// with it. A line that does not end in a marker gives e = s = 0 and stays whole; a marker
// whose numbers are not numbers leaves text, e and s unchanged.
void ParseQuestionMarker(QString& text, qint16& e, qint16& s);
// The same for a question line in the file's bytes: returns how many of them the question
// text keeps (all of them when the line stays whole).
qsizetype ParseQuestionMarker(QByteArrayView line, qint16& e, qint16& s);

} // namespace kavro
