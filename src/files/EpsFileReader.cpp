#include "EpsFileReader.h"

#include "EpsFile.h"
#include "Version.h"

#include "platform/Cp1252.h"
#include "platform/FileError.h"
#include "platform/NumericText.h"
#include "platform/TextFile.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace kavro {

QString FirstSegmentRepairMessage(int episode)
{
    return QStringLiteral("An inconsistency is found in activity coding of first segment in episode #")
        + QString::number(episode) + QStringLiteral(".\nIt's been corrected.");
}

namespace {

[[noreturn]] void Refuse()
{
    throw FileFormatError(kInvalidEpsFormat);
}

// The fields of one line, held to its layout: the first field must begin the line, every
// further one must follow a comma of the same line, and end() must find the line over.
// Without this a short line would let the next read take the following line's first
// field, and every later value would be taken from the wrong place.
class LineFields {
public:
    explicit LineFields(TextFileReader& in)
        : m_in(in)
    {
        if (!m_in.atLineStart())
            Refuse();
    }

    // Texts the writer writes as they are: a comma in one (a quoted field) would make two
    // fields of it when written back, and two columns in an export, so no file the writer
    // wrote holds one.
    QString text() { return plain(closed(next().readField())); }
    double number() { return closed(next().readNumber()); }
    qint16 int16() { return closed(next().readInt16()); }
    float single() { return closed(next().readSingle()); }
    // A single-precision field together with the value as written, before it is narrowed.
    float single(double& asWritten)
    {
        asWritten = closed(next().readNumber());
        if (std::fabs(asWritten) > 3.402823466e38)
            Refuse();
        return static_cast<float>(asWritten);
    }
    FieldValue value()
    {
        const FieldValue v = closed(next().readValue());
        if (!v.isNumber())
            plain(v.toText());
        return v;
    }
    // The initials, which the writer puts between double quotes.
    FieldValue quoted() { return closed(next().readValue()); }
    // A field whose text is dropped, whatever it holds: only a number is taken.
    FieldValue anything() { return next().readValue(); }

    void end() const
    {
        if (!m_in.atLineStart())
            Refuse();
    }

private:
    // A quoted field whose line ends before its closing quote was meant to run on over the
    // line end: its text would be written back as it is, over two lines, and the saved
    // file could no longer be read. A lone LF inside the quotes is a line end too, for
    // every editor that shows the field: the writer never writes one inside a field.
    template <class Value>
    Value closed(Value value) const
    {
        if (m_in.quoteLeftOpen() || m_in.quoteHeldLineFeed())
            Refuse();
        return value;
    }
    static const QString& plain(const QString& text)
    {
        if (text.contains(u','))
            Refuse();
        return text;
    }
    TextFileReader& next()
    {
        if (m_read++ > 0 && m_in.atLineStart())
            Refuse();
        return m_in;
    }

    TextFileReader& m_in;
    int m_read = 0;
};

qint16 Activity(qint16 value)
{
    if (value < 1 || value > kActivityCount)
        Refuse();
    return value;
}

bool KeepsAboutText(qint16 activity)
{
    return activity == 4 || activity == 6 || activity == 12;
}

// The codes a segment line carries after its duration, by the line's own activity.
int CodeCount(qint16 activity)
{
    switch (activity) {
    case 7:
        return 3;
    case 14:
    case 15:
    case 16:
        return 4;
    case 17:
        return 1;
    default:
        return 0;
    }
}

// Longest segment the record can hold and the writer can write back: 32 bits of seconds.
constexpr float kMaxSegmentSeconds = 2147483520.0f; // the largest float below 2^31

// The title line: its version against the running program's. A title without "EPS" after
// the program's name is no title at all.
void CheckTitle(const QString& title, EpsObservation& obs, EpsReadHooks& hooks)
{
    const qsizetype name = title.indexOf(QLatin1StringView("Kavro"));
    const qsizetype from = name < 0 ? 4 : name + 5;
    const qsizetype eps = from <= title.size() ? title.indexOf(QLatin1StringView("EPS"), from) : -1;
    if (eps < 0)
        Refuse();
    obs.hasTitle = true;
    obs.versionText = title.mid(from, eps - from).trimmed();
    const auto fileVersion = ParseNumber(obs.versionText);
    const auto ownVersion = ParseNumber(VersionText());
    if (fileVersion && ownVersion && float(*ownVersion) > float(*fileVersion)) {
        if (!hooks.continueWithEarlierVersion())
            throw EpsReadCancelled();
    }
}

// The header line after the school number.
void ReadHeaderRest(LineFields& header, EpsObservation& obs)
{
    obs.classNum = header.value();
    obs.observation = header.value();
    obs.students = header.value();
    obs.initials = header.quoted();
    obs.date = header.text();
    obs.startTime = header.text();
    obs.numEpisodes = header.int16();
    header.end();
    if (obs.numEpisodes < 1)
        Refuse();
}

void ReadHead(TextFileReader& in, EpsObservation& obs, EpsReadHooks& hooks, const EpsReadOptions& options)
{
    LineFields first(in);
    // A quoted field is text, never the school number: where the title is not checked it
    // is skipped as the title line, whatever stands in its quotes.
    obs.school = options.checkTitle ? first.value() : first.anything();
    if (obs.school.isNumber()) {
        // No title line: the file begins with the school number.
        ReadHeaderRest(first, obs);
    } else {
        if (options.checkTitle) {
            first.end();
            CheckTitle(obs.school.toText(), obs, hooks);
        } else {
            obs.hasTitle = true;
            if (!in.atLineStart())
                in.readLineBytes();
        }
        LineFields header(in);
        obs.school = header.value();
        ReadHeaderRest(header, obs);
    }

    LineFields averages(in);
    for (std::size_t k = 1; k <= 7; ++k)
        obs.offtaskAvg[k] = averages.single();
    averages.end();
}

SegmentRef ReadSegment(TextFileReader& in, int episodeNo, int segmentNo, qint16 episodeActivity,
                       EpsReadHooks& hooks, std::vector<double>& secondsAsWritten)
{
    LineFields line(in);
    qint16 activity = Activity(line.int16());
    double seconds = 0;
    const float duration = line.single(seconds);
    // Before SetData, which takes a negative time for one that ran over midnight and adds
    // a day to it.
    if (!(duration >= 0 && duration <= kMaxSegmentSeconds))
        Refuse();
    secondsAsWritten.push_back(seconds);
    // Codes the line does not carry are not coded, also for a repaired first segment whose
    // activity keeps more codes than the line's own.
    qint16 codes[4] = {-1, -1, -1, -1};
    for (int i = 0; i < CodeCount(activity); ++i)
        codes[i] = line.int16();
    line.end();
    QString about;
    if (KeepsAboutText(activity))
        about = in.readLine();
    if (segmentNo == 1 && activity != episodeActivity) {
        activity = episodeActivity;
        about.clear();
        hooks.firstSegmentRepaired(episodeNo);
    }
    SegmentRef segment = NewSegment();
    segment->SetData(activity, duration, about, codes[0], codes[0], codes[1], codes[2], codes[1], codes[2],
                     codes[3]);
    return segment;
}

void ReadEpisode(TextFileReader& in, int episodeNo, EpsObservation& obs, std::vector<qint16>& questionCounts,
                 EpsReadHooks& hooks)
{
    EpisodeRef episode = NewEpisode();
    in.readLineBytes(); // banner
    episode->setDescript(in.readLine());

    LineFields line(in);
    const qint16 firstActivity = Activity(line.int16());
    line.number(); // duration: follows from the segments
    const qint16 questions = line.int16();
    episode->setBReview(line.text());
    line.number(); // questions of the earlier episodes
    const qint16 segments = line.int16();
    const qint16 spells = line.int16();
    line.end();
    if (questions < 0 || segments < 1 || spells < 0)
        Refuse();

    // Spell lengths: the editor finds the spells again from the questions.
    if (spells > 0) {
        LineFields spellLine(in);
        for (int i = 0; i < spells; ++i)
            spellLine.int16();
        spellLine.end();
    }

    EpsEpisodeFigures figures;
    for (int j = 1; j <= segments; ++j)
        episode->segments()->add(ReadSegment(in, episodeNo, j, firstActivity, hooks, figures.segmentSeconds));

    questionCounts.push_back(questions);
    obs.episodes->add(episode);
    obs.figures.push_back(std::move(figures));
}

void ReadStatistics(TextFileReader& in, int episodeNo, qint16 questions, EpsObservation& obs)
{
    if (questions > 0) {
        LineFields line(in);
        std::array<FieldValue, 7>& statistics = obs.figures[std::size_t(episodeNo - 1)].statistics;
        for (std::size_t i = 0; i < 6; ++i)
            statistics[i] = line.value();
        statistics[6] = FieldValue::number(line.int16());
        obs.episodes->item(episodeNo)->setOfftask(line.single());
        line.end();
    } else {
        obs.figures[std::size_t(episodeNo - 1)].statistics.fill(FieldValue::number(0));
    }
    // Activity times: they follow from the segments.
    LineFields times(in);
    for (int k = 1; k <= kActivityCount; ++k)
        times.number();
    times.end();
}

// Lines that come back again and again (code lines, respondents), each with what was made
// of it once. At most kMaxLines lines are kept and a lookup looks at a few places only, so
// a file of ever new lines, or of lines made to collide, is read all the same at the cost
// of making each anew.
template <class Made>
class KnownLines {
public:
    const Made* find(QByteArrayView line) const
    {
        if (m_slots.empty())
            return nullptr;
        const quint64 hash = Hash(line);
        for (size_t probe = 0, slot = hash & m_mask; probe < kProbes; ++probe, slot = (slot + 1) & m_mask) {
            const qint32 index = m_slots[slot];
            if (index < 0)
                return nullptr;
            const Entry& entry = m_entries[size_t(index)];
            if (entry.hash == hash && entry.bytes.size() == line.size()
                && std::memcmp(entry.bytes.constData(), line.data(), size_t(line.size())) == 0)
                return &entry.made;
        }
        return nullptr;
    }

    void insert(QByteArrayView line, const Made& made)
    {
        if (m_entries.size() >= kMaxLines)
            return;
        if (2 * (m_entries.size() + 1) > m_slots.size())
            grow();
        const quint64 hash = Hash(line);
        if (place(hash, qint32(m_entries.size())))
            m_entries.push_back(Entry{line.toByteArray(), hash, made});
    }

private:
    static constexpr size_t kMaxLines = 4096;
    static constexpr size_t kProbes = 8;

    struct Entry {
        QByteArray bytes;
        quint64 hash;
        Made made;
    };

    static quint64 Hash(QByteArrayView line)
    {
        const char* p = line.data();
        qsizetype n = line.size();
        quint64 h = 0x9E3779B97F4A7C15ULL ^ quint64(n);
        for (quint64 word; n >= 8; p += 8, n -= 8) {
            std::memcpy(&word, p, 8);
            h = (h ^ word) * 0xBF58476D1CE4E5B9ULL;
            h ^= h >> 31;
        }
        // The last bytes in one load where the line has eight (some of them hashed twice,
        // the same way every time): a copy byte by byte into memory that is then loaded
        // whole would stall the load on the bytes just stored.
        quint64 tail = 0;
        if (line.size() >= 8) {
            std::memcpy(&tail, line.data() + line.size() - 8, 8);
        } else {
            for (qsizetype i = 0; i < n; ++i)
                tail |= quint64(static_cast<unsigned char>(p[i])) << (8 * i);
        }
        h = (h ^ tail) * 0x94D049BB133111EBULL;
        return h ^ (h >> 29);
    }

    bool place(quint64 hash, qint32 index)
    {
        for (size_t probe = 0, slot = hash & m_mask; probe < kProbes; ++probe, slot = (slot + 1) & m_mask) {
            if (m_slots[slot] < 0) {
                m_slots[slot] = index;
                return true;
            }
        }
        return false;
    }

    void grow()
    {
        const size_t size = m_slots.empty() ? 64 : 2 * m_slots.size();
        m_slots.assign(size, -1);
        m_mask = size - 1;
        // An entry that finds no place in the larger table is forgotten: it is made anew
        // when it comes again.
        std::vector<Entry> kept;
        kept.reserve(m_entries.size());
        for (Entry& entry : m_entries) {
            if (place(entry.hash, qint32(kept.size())))
                kept.push_back(std::move(entry));
        }
        m_entries = std::move(kept);
    }

    std::vector<Entry> m_entries;
    std::vector<qint32> m_slots; // index into m_entries, -1 for a free slot
    size_t m_mask = 0;
};

// The codes of a code line, as SetValue gives them, and whether they code the question
// "H". A lesson has few distinct code lines and tens of thousands of questions, so each
// distinct line is parsed and translated once.
struct LineCodes {
    questionInfo codes;
    bool higherOrder = false;
};

class CodeLines {
public:
    const LineCodes& codes(QByteArrayView line)
    {
        if (const LineCodes* known = m_known.find(line))
            return *known;
        // With its line end, so that an empty last field is a field.
        TextFileReader in(line.toByteArray() + "\r\n");
        LineFields fields(in);
        QString letters[8];
        for (QString& letter : letters)
            letter = fields.text();
        fields.end();
        const qint16 zero = 0;
        m_probe.codes.SetValue(QString(), letters[0], letters[1], letters[2], letters[3], letters[4], QString(),
                               letters[5], letters[6], letters[7], zero, zero);
        // The letter as written: the record takes a lower-case "h" for "H" as well, but
        // the table's column has always counted the capital letter only.
        m_probe.higherOrder = letters[4] == QLatin1String("H");
        m_known.insert(line, m_probe);
        return m_probe;
    }

private:
    KnownLines<LineCodes> m_known;
    LineCodes m_probe;
};

// Respondents come back again and again: each distinct name is decoded once and its text
// shared by all its questions.
class Names {
public:
    const QString& text(QByteArrayView bytes)
    {
        if (const QString* known = m_known.find(bytes))
            return *known;
        m_last = DecodeCp1252(bytes);
        m_known.insert(bytes, m_last);
        return m_last;
    }

private:
    KnownLines<QString> m_known;
    QString m_last;
};

} // namespace

struct EpsReadCache::Lines {
    CodeLines codes;
    Names names;
};

EpsReadCache::EpsReadCache()
    : m_lines(std::make_unique<Lines>())
{
}

EpsReadCache::~EpsReadCache() = default;

namespace {

void ReadQuestions(TextFileReader& in, Episode& episode, EpsEpisodeFigures& figures, qint16 count, qint16& e, qint16& s,
                   CodeLines& codeLines, Names& names, const EpsReadOptions& options)
{
    for (int q = 0; q < count; ++q) {
        const QByteArrayView line = in.readLineBytes();
        const QByteArrayView respondent = in.readLineBytes();
        const LineCodes& codes = codeLines.codes(in.readLineBytes());
        ++figures.questions;
        figures.higherOrderQuestions += codes.higherOrder ? 1 : 0;
        if (!options.questionRecords)
            continue;
        const qsizetype kept = ParseQuestionMarker(line, e, s);
        // A copy of the translated codes: the same record SetValue would give.
        QuestionRef question = std::make_shared<questionInfo>(codes.codes);
        question->setQuestion(DecodeCp1252(line.first(kept)));
        question->setRespondName(names.text(respondent));
        question->setIEpQ(e);
        question->setISgQ(s);
        episode.questions()->add(std::move(question));
    }
}

EpsObservation ReadAll(TextFileReader& in, EpsReadHooks& hooks, const EpsReadOptions& options)
{
    EpsObservation obs;
    obs.episodes = NewCollection<EpisodeRef>();
    ReadHead(in, obs, hooks, options);

    std::vector<qint16> questionCounts;
    for (int i = 1; i <= obs.numEpisodes; ++i)
        ReadEpisode(in, i, obs, questionCounts, hooks);
    for (int i = 1; i <= obs.numEpisodes; ++i)
        ReadStatistics(in, i, questionCounts[std::size_t(i - 1)], obs);
    qint16 e = 0;
    qint16 s = 0;
    EpsReadCache ownCache;
    EpsReadCache::Lines& known = options.cache ? options.cache->lines() : ownCache.lines();
    for (int i = 1; i <= obs.numEpisodes; ++i)
        ReadQuestions(in, *obs.episodes->item(i), obs.figures[std::size_t(i - 1)], questionCounts[std::size_t(i - 1)], e,
                      s, known.codes, known.names, options);

    // More than the counts announced would be lost on the next save.
    while (!in.atEnd()) {
        if (!in.readLine().trimmed().isEmpty())
            Refuse();
    }
    return obs;
}

} // namespace

EpsObservation ReadEpsBytes(const QByteArray& bytes, EpsReadHooks& hooks)
{
    return ReadEpsBytes(bytes, hooks, EpsReadOptions());
}

EpsObservation ReadEpsBytes(const QByteArray& bytes, EpsReadHooks& hooks, const EpsReadOptions& options)
{
    if (bytes.size() > kMaxEpsFileBytes)
        Refuse();
    TextFileReader in(bytes);
    try {
        return ReadAll(in, hooks, options);
    } catch (const FileFormatError&) {
        Refuse();
    }
}

EpsObservation ReadEpsFile(const QString& path, EpsReadHooks& hooks)
{
    return ReadEpsFile(path, hooks, EpsReadOptions());
}

EpsObservation ReadEpsFile(const QString& path, EpsReadHooks& hooks, const EpsReadOptions& options)
{
    return ReadEpsBytes(ReadWholeFile(path, kMaxEpsFileBytes), hooks, options);
}

void UseAsEditedObservation(const EpsObservation& observation)
{
    gSchoolNum = observation.school;
    gClassNum = observation.classNum;
    gObservNum = observation.observation;
    gNumStudents = observation.students;
    gInitials = observation.initials;
    gObsDate = observation.date;
    gStartTime = observation.startTime;
    gNumEpisodes = observation.numEpisodes;
    gOfftaskAvg = observation.offtaskAvg;
    // Into the list object itself: whoever holds it sees the new observation.
    ClearCollection(*colEpisodes);
    for (const EpisodeRef& episode : *observation.episodes)
        colEpisodes->add(episode);
}

} // namespace kavro
