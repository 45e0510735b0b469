#pragma once

#include "EpsFile.h"

#include "platform/FieldValue.h"
#include "record/Episode.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <exception>
#include <memory>
#include <vector>

namespace kavro {

// Reading an episode file (".eps") back: the episode editor and the exports use this one
// reader, so that both accept and refuse exactly the same files.
//
//   EpsObservation obs = ReadEpsFile(path, hooks);   // or ReadEpsBytes(bytes, hooks)
//
// A file the writer could not have written is refused as a whole with FileFormatError
// (platform/FileError.h) whose text is kInvalidEpsFormat: wrong or missing fields, a line
// with more or fewer fields than its layout, counts that do not fit the lines that
// follow, activities outside 1..17, negative durations, anything but empty lines after
// the last question, a comma inside a quoted field (anywhere but the initials: the writer
// writes the other texts as they are, so it would write two fields of it), a quoted field
// whose line ends before its closing quote or that holds a lone LF. A file larger than
// kMaxEpsFileBytes is refused before it is read with FileTooLargeError, the
// FileFormatError that names the file and the limit (ReadEpsBytes: kInvalidEpsFormat). A
// file that cannot be opened or read gives FileError. Nothing is half read: the caller
// gets the whole observation or an exception. Counts in the file are never used to
// reserve memory.
//
// The reader asks nothing itself; the two points where the user has a say go through
// EpsReadHooks, in file order.

inline const QString kInvalidEpsFormat = QStringLiteral("Invalid file format.");
inline const QString kEarlierVersionQuestion =
    QStringLiteral("EPS file created by an earlier version of KAVRO. Continue anyway?");
// "An inconsistency is found in activity coding of first segment in episode #<n>.\n
// It's been corrected."
QString FirstSegmentRepairMessage(int episode);

class EpsReadHooks {
public:
    virtual ~EpsReadHooks() = default;
    // The title line names an earlier version than this program's. false stops the
    // reading with EpsReadCancelled.
    virtual bool continueWithEarlierVersion() = 0;
    // Segment 1 of `episode` (1-based) carried another activity than its episode line;
    // it has been given the episode line's activity and no about text.
    virtual void firstSegmentRepaired(int episode) = 0;
};

// Asks nothing and goes on: for readers that only take the data (the exports).
class SilentEpsReadHooks final : public EpsReadHooks {
public:
    bool continueWithEarlierVersion() override { return true; }
    void firstSegmentRepaired(int) override {}
};

// The user declined to read a file of an earlier version.
class EpsReadCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "reading cancelled"; }
};

// What the file holds beyond the records, per episode, for the exports.
struct EpsEpisodeFigures {
    // The seven question counts of the statistics line as read (0 each for an episode
    // without questions).
    std::array<FieldValue, 7> statistics{};
    int questions = 0;            // the questions read
    int higherOrderQuestions = 0; // of them, those whose cognitive-level letter is a capital "H"
    // The seconds of each segment as the file writes them: the record rounds them to
    // whole seconds (a file written by hand may hold others).
    std::vector<double> segmentSeconds;
};

// What a reader of many files keeps from one file to the next: each distinct code line is
// parsed and translated, and each respondent decoded, once for all of them. Hand the same
// one to every read, from one thread at a time; it holds at most a few thousand lines.
class EpsReadCache {
public:
    EpsReadCache();
    ~EpsReadCache();
    EpsReadCache(const EpsReadCache&) = delete;
    EpsReadCache& operator=(const EpsReadCache&) = delete;

    struct Lines;
    Lines& lines() { return *m_lines; }

private:
    std::unique_ptr<Lines> m_lines;
};

struct EpsReadOptions {
    // false: the questions are read and checked as always and counted in the figures, but
    // the episodes come without their records. For readers that only count them (the
    // exports), which then make no record and no text per question.
    bool questionRecords = true;
    // Shared by the reads of many files; without one each read keeps its own.
    EpsReadCache* cache = nullptr;
    // false: a first line that is not the header line is skipped whatever it holds, as the
    // exports take it; true: it must be this program's title of an episode file.
    bool checkTitle = true;
};

struct EpsObservation {
    bool hasTitle = false;  // false: the file begins with the header line
    QString versionText;    // the title's version as written ("4.11"), empty without a title

    FieldValue school;
    FieldValue classNum;
    FieldValue observation;
    FieldValue students;
    FieldValue initials;
    QString date;
    QString startTime;
    qint16 numEpisodes = 0;          // from the header line: the episodes read (at least 1)
    std::array<float, 8> offtaskAvg{}; // indexes 1..7

    // One new Episode per episode block, in file order: description, review flag,
    // segments (set through SetData), questions (set through SetValue) and the off-task
    // average of the statistics line (0 for an episode without questions). Spells are
    // left empty: they follow from the questions (FindSpells).
    EpisodeListRef episodes;
    std::vector<EpsEpisodeFigures> figures; // [0] is episode 1
};

EpsObservation ReadEpsFile(const QString& path, EpsReadHooks& hooks);
EpsObservation ReadEpsFile(const QString& path, EpsReadHooks& hooks, const EpsReadOptions& options);
EpsObservation ReadEpsBytes(const QByteArray& bytes, EpsReadHooks& hooks);
EpsObservation ReadEpsBytes(const QByteArray& bytes, EpsReadHooks& hooks, const EpsReadOptions& options);

// Makes the observation the one being edited: the header variables (gSchoolNum ...
// gOfftaskAvg) and colEpisodes.
void UseAsEditedObservation(const EpsObservation& observation);

} // namespace kavro
