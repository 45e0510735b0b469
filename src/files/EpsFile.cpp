#include "EpsFile.h"

#include "ObservationFiles.h"
#include "Version.h"

#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/FileError.h"
#include "platform/NumberFormat.h"
#include "platform/NumericText.h"
#include "platform/Rounding.h"
#include "platform/TextFile.h"
#include "record/ActivityTable.h"
#include "record/Completeness.h"
#include "record/SharedState.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kavro {

EpsLayoutError::EpsLayoutError(const QString& what)
    : std::logic_error(what.toStdString())
{
}

namespace {

const QLatin1StringView kStars("*********");
const QLatin1StringView kMarkerOpen("(<-----");
const QLatin1StringView kMarkerClose("----->)");

qint64 WholeSeconds(float seconds)
{
    const double value = seconds;
    if (value == std::trunc(value))
        return qint64(value);
    return qint64(RoundHalfEven(value));
}

// The bytes of the whole file, in the code page, built in one buffer: a long lesson has
// tens of thousands of short lines, and one piece per line would cost more than writing.
class EpsText {
public:
    explicit EpsText(qsizetype expectedSize) { grow(expectedSize); }

    EpsText& operator<<(QLatin1StringView ascii)
    {
        std::copy(ascii.data(), ascii.data() + ascii.size(), room(ascii.size()));
        m_used += ascii.size();
        return *this;
    }
    EpsText& operator<<(char ascii)
    {
        *room(1) = ascii;
        ++m_used;
        return *this;
    }
    EpsText& operator<<(QStringView text)
    {
        m_used = EncodeCp1252Into(room(text.size()), text) - m_data;
        return *this;
    }

    // Plain decimal digits.
    EpsText& number(qint64 value)
    {
        char digits[24];
        int n = sizeof digits;
        const bool negative = value < 0;
        quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
        do {
            digits[--n] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative)
            digits[--n] = '-';
        return *this << QLatin1StringView(digits + n, qsizetype(sizeof digits) - n);
    }
    // Print form: a blank or the minus sign, the digits, a blank.
    EpsText& print(qint64 value)
    {
        if (value >= 0)
            *this << ' ';
        return number(value) << ' ';
    }
    EpsText& print(float value) { return *this << QStringView(PrintForm(value)); }
    // A text of one line: a line end inside it would split its line and shift every line
    // the reader expects after it, so each run of CR and LF becomes one blank.
    EpsText& oneLine(QStringView text)
    {
        m_used = EncodeCp1252Into(room(text.size()), text, true) - m_data;
        return *this;
    }
    EpsText& endLine() { return *this << QLatin1StringView("\r\n"); }

    QByteArray take()
    {
        m_bytes.truncate(m_used);
        return std::move(m_bytes);
    }

private:
    char* room(qsizetype n)
    {
        if (m_used + n > m_bytes.size())
            grow(std::max(2 * m_bytes.size(), m_used + n));
        return m_data + m_used;
    }
    void grow(qsizetype size)
    {
        m_bytes.resize(size);
        m_data = m_bytes.data();
    }

    QByteArray m_bytes;
    char* m_data = nullptr;
    qsizetype m_used = 0;
};

// The reader takes the first segment's activity from the episode line and files every
// segment's time under its activity, and it reads the counts of episodes, segments and
// questions as 16-bit numbers: an episode without segments, an activity outside 1..17 or
// a count above 32767 would give a file it cannot read back.
void CheckLayout(const EpisodeList& episodes)
{
    const auto tooMany = [](const QString& holder, const QString& items) {
        return EpsLayoutError(QStringLiteral("%1 has %2, more than the 32767 an episode file can hold; the episode "
                                             "file cannot be written.")
                                  .arg(holder, items));
    };
    if (episodes.count() > 32767)
        throw tooMany(QStringLiteral("The observation"), QStringLiteral("%1 episodes").arg(episodes.count()));
    for (int e = 1; e <= episodes.count(); ++e) {
        const Episode& episode = *episodes.item(e);
        const SegmentList& segments = *episode.segments();
        if (segments.isEmpty())
            throw EpsLayoutError(
                QStringLiteral("Episode %1 has no segment; the episode file cannot be written.").arg(e));
        if (segments.count() > 32767)
            throw tooMany(QStringLiteral("Episode %1").arg(e), QStringLiteral("%1 segments").arg(segments.count()));
        if (episode.nQAs() > 32767)
            throw tooMany(QStringLiteral("Episode %1").arg(e), QStringLiteral("%1 questions").arg(episode.nQAs()));
        for (int s = 1; s <= segments.count(); ++s) {
            const qint16 activity = segments.item(s)->activityNum();
            if (activity < 1 || activity > kActivityCount)
                throw EpsLayoutError(QStringLiteral("Episode %1, segment %2 has the activity %3, which is not one "
                                                    "of 1 to 17; the episode file cannot be written.")
                                         .arg(e)
                                         .arg(s)
                                         .arg(activity));
        }
    }
}

bool KeepsAboutText(qint16 activity)
{
    return activity == 4 || activity == 6 || activity == 12;
}

void WriteSegment(EpsText& out, const SegmentData& segment)
{
    out.print(qint64(segment.activityNum())) << ',';
    out.print(WholeSeconds(segment.duration()));
    switch (segment.activityNum()) {
    case 7:
        out << ',';
        out.print(qint64(segment.grpSolo())) << ',';
        out.print(qint64(segment.prep())) << ',';
        out.print(qint64(segment.org()));
        break;
    case 14:
    case 15:
    case 16:
        out << ',';
        out.print(qint64(segment.fSubCat())) << ',';
        out.print(qint64(segment.src())) << ',';
        out.print(qint64(segment.coglvl())) << ',';
        out.print(qint64(segment.org()));
        break;
    case 17:
        out << ',';
        out.print(qint64(segment.fSubCat()));
        break;
    default:
        break;
    }
    out.endLine();
    if (KeepsAboutText(segment.activityNum()))
        out.oneLine(segment.aboutdata()).endLine();
}

void WriteQuestionStats(EpsText& out, const QuestionList& questions)
{
    int counts[7] = {};
    for (const QuestionRef& q : questions) {
        if (q->authenticity() == 1) {
            if (q->Source() == 0)
                ++counts[0];
            else if (q->Source() == 1)
                ++counts[1];
        }
        if (q->Source() == 0)
            ++counts[2];
        else if (q->Source() == 1)
            ++counts[3];
        if (q->Response() == 1)
            ++counts[4];
        if (q->uptake() == 1)
            ++counts[5];
        if (q->Source() == 0 && q->Response() == 0 && q->authenticity() == 0 && q->uptake() == 0
            && q->cognitive() == 0)
            ++counts[6];
    }
    out << ' ';
    for (int i = 0; i < 7; ++i) {
        if (i > 0)
            out << QLatin1StringView(" , ");
        out.number(counts[i]);
    }
}

// The code letters of one dimension for the codes -1..2, taken once from the question
// record so that the record stays the one place that knows them; a long lesson asks for
// them tens of thousands of times.
class LetterTable {
public:
    using Setter = void (questionInfo::*)(qint16);
    using Getter = QString (questionInfo::*)() const;

    LetterTable(Setter set, Getter get)
        : m_get(get)
    {
        questionInfo probe;
        for (qint16 code = -1; code <= 2; ++code) {
            (probe.*set)(code);
            m_letters[std::size_t(code + 1)] = (probe.*get)();
        }
    }

    void write(EpsText& out, const questionInfo& q, qint16 code) const
    {
        if (code >= -1 && code <= 2)
            out << QStringView(m_letters[std::size_t(code + 1)]);
        else
            out << QStringView((q.*m_get)());
    }

private:
    Getter m_get;
    std::array<QString, 4> m_letters;
};

struct CodeLetters {
    LetterTable src{&questionInfo::setSource, &questionInfo::strSrc};
    LetterTable rsp{&questionInfo::setResponse, &questionInfo::strRspns};
    LetterTable auth{&questionInfo::setAuthenticity, &questionInfo::strAuth};
    LetterTable up{&questionInfo::setUptake, &questionInfo::strUptake};
    LetterTable cog{&questionInfo::setCognitive, &questionInfo::strCogLev};
    LetterTable many{&questionInfo::setOnePartOfMulti, &questionInfo::strPFMany};
    LetterTable tresp{&questionInfo::setTResponse, &questionInfo::strTResp};
    LetterTable elab{&questionInfo::setElaborated, &questionInfo::strElab};

    void writeCodeLine(EpsText& out, const questionInfo& q) const
    {
        src.write(out, q, q.Source());
        rsp.write(out << ',', q, q.Response());
        auth.write(out << ',', q, q.authenticity());
        up.write(out << ',', q, q.uptake());
        cog.write(out << ',', q, q.cognitive());
        many.write(out << ',', q, q.onePartOfMulti());
        tresp.write(out << ',', q, q.tResponse());
        elab.write(out << ',', q, q.elaborated());
        out.endLine();
    }
};

qsizetype ExpectedSize(const EpisodeList& episodes)
{
    qsizetype size = 512;
    for (const EpisodeRef& episode : episodes) {
        size += 300 + episode->Descript().size();
        for (const SegmentRef& segment : *episode->segments())
            size += 40 + segment->aboutdata().size();
        for (const QuestionRef& q : *episode->questions())
            size += 48 + q->question().size() + q->respondName().size();
    }
    return size;
}

} // namespace

QString QuestionStatsLine(qint16 e)
{
    EpsText out(32);
    WriteQuestionStats(out, *colEpisodes->item(e)->questions());
    return QString::fromLatin1(out.take());
}

void WriteEpsFile(const QString& school, const QString& classNum, const QString& observation,
                  const QString& students, const QString& initials, const QString& date, const QString& startTime,
                  const QString& path, const std::array<float, 8>& avg)
{
    const EpisodeList& episodes = *colEpisodes;
    CheckLayout(episodes);

    EpsText out(ExpectedSize(episodes));
    out << kStars << QLatin1StringView(" Kavro ") << VersionText() << QLatin1StringView(" EPS file ") << kStars;
    out.endLine();
    // The initials stand between double quotes, and a quoted field ends at the next double
    // quote: one typed into them would cut them short and add a field, so it is written as
    // an apostrophe.
    QString initialsText = initials;
    initialsText.replace(u'"', u'\'');
    out << school << ',' << classNum << ',' << observation << QLatin1StringView(", ") << students
        << QLatin1StringView(", \"");
    out.oneLine(initialsText) << QLatin1StringView("\", ") << date << QLatin1StringView(", ") << startTime
                              << QLatin1StringView(", ");
    out.print(qint64(episodes.count())).endLine();
    for (std::size_t k = 1; k <= 7; ++k) {
        if (k > 1)
            out << ',';
        out.print(avg[k]);
    }
    out.endLine();

    qint64 earlierQuestions = 0;
    for (int e = 1; e <= episodes.count(); ++e) {
        Episode& episode = *episodes.item(e);
        if (!episode.DSpell_s())
            episode.setDSpell_s(NewCollection<qint32>());
        if (!episode.DSpell_e())
            episode.setDSpell_e(NewCollection<qint32>());
        FindSpells(*episode.questions(), *episode.DSpell_s(), *episode.DSpell_e());
        const SpellList& starts = *episode.DSpell_s();
        const SpellList& ends = *episode.DSpell_e();
        const SegmentList& segments = *episode.segments();

        out << kStars << QLatin1StringView(" EPISODE ");
        out.number(e) << ' ' << kStars;
        out.endLine();
        out.oneLine(episode.Descript()).endLine();
        out.print(qint64(segments.item(1)->activityNum())) << ',';
        out.print(WholeSeconds(episode.duration())) << ',';
        out.print(qint64(episode.nQAs())) << ',' << episode.bReview() << ',';
        out.print(earlierQuestions) << ',';
        out.print(qint64(segments.count())) << ',';
        out.print(qint64(starts.count())).endLine();
        if (!starts.isEmpty()) {
            for (int i = 1; i <= starts.count(); ++i) {
                if (i > 1)
                    out << QLatin1StringView(", ");
                out.number(qint64(ends.item(i)) - starts.item(i) + 1);
            }
            out.endLine();
        }
        earlierQuestions += episode.nQAs();
        for (const SegmentRef& segment : segments)
            WriteSegment(out, *segment);
    }

    for (int e = 1; e <= episodes.count(); ++e) {
        const Episode& episode = *episodes.item(e);
        if (episode.nQAs() > 0) {
            WriteQuestionStats(out, *episode.questions());
            out << ',';
            out.print(episode.offtask()).endLine();
        }
        float totals[kActivityCount + 1] = {};
        for (const SegmentRef& segment : *episode.segments())
            totals[segment->activityNum()] += segment->duration();
        out << ' ';
        for (int k = 1; k <= kActivityCount; ++k) {
            if (k > 1)
                out << QLatin1StringView(" , ");
            out.number(WholeSeconds(totals[k]));
        }
        out.endLine();
    }

    const CodeLetters letters;
    for (int e = 1; e <= episodes.count(); ++e) {
        for (const QuestionRef& q : *episodes.item(e)->questions()) {
            out.oneLine(q->question()) << kMarkerOpen;
            out.print(qint64(e)) << ';';
            out.print(qint64(q->iSgQ())) << kMarkerClose;
            out.endLine();
            out.oneLine(q->respondName()).endLine();
            letters.writeCodeLine(out, *q);
        }
    }

    TextFileWriter file;
    file.writeEncoded(out.take());
    file.refuseLargerThan(kMaxEpsFileBytes, path, u"the episode file", u"the episode editor and the exports read");
    file.save(path);
}

QString SaveEps(const QString& school, const QString& classNum, const QString& observation,
                const QString& students, const QString& initials, const QString& startTime)
{
    CheckLayout(*colEpisodes);
    QString s = school;
    QString c = classNum;
    QString o = observation;
    const QString path = EpsFileName(s, c, o);
    const QString date = FormatDate(Today(), QStringLiteral("mm-dd-yyyy"));
    std::array<float, 8> avg{};
    for (std::size_t k = 1; k <= 7; ++k)
        avg[k] = Average(*gOfftaskEst[k]);
    WriteEpsFile(s, c, o, students, initials, date, startTime, path, avg);
    return path;
}

namespace {

std::optional<double> markerNumber(QStringView text)
{
    return ParseNumber(text.toString());
}

std::optional<double> markerNumber(QByteArrayView bytes)
{
    return ParseNumberBytes(bytes);
}

// Where the last "(<-----" of the text that starts at or before `last` starts, or -1.
qsizetype lastOpen(QStringView text, qsizetype last)
{
    return text.lastIndexOf(kMarkerOpen, last);
}

qsizetype lastOpen(QByteArrayView bytes, qsizetype last)
{
    return bytes.lastIndexOf(QByteArrayView(kMarkerOpen.data(), kMarkerOpen.size()), last);
}

bool endsWithClose(QStringView text)
{
    return text.endsWith(kMarkerClose);
}

bool endsWithClose(QByteArrayView bytes)
{
    return bytes.endsWith(QByteArrayView(kMarkerClose.data(), kMarkerClose.size()));
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The text without the blanks that end it.
template <class View>
View withoutTrailingBlanks(View text)
{
    qsizetype n = text.size();
    while (n > 0 && isBlank(text[n - 1]))
        --n;
    return text.first(n);
}

qsizetype semicolon(QStringView numbers)
{
    return numbers.indexOf(u';');
}

qsizetype semicolon(QByteArrayView numbers)
{
    return numbers.indexOf(';');
}

// The length of the question text before the marker, or the whole length when the line
// stays whole; e and s as ParseQuestionMarker gives them. The same for texts and for
// code-page bytes: the marker and its numbers are ASCII.
//
// The writer puts its marker last on the line, and nothing it writes between the marker's
// arrows holds an arrow: the marker is the last "(<-----" of a line that ends in
// "----->)". Whatever stands before it is the question's own text, also when that holds
// an arrow, a ";" or a whole marker of its own. Blanks after the marker, which a hand edit
// may leave and the writer never writes, do not keep it from ending the line; they go with
// it.
template <class View>
qsizetype markerCut(View line, qint16& e, qint16& s)
{
    const View text = withoutTrailingBlanks(line);
    const qsizetype n = text.size();
    const qsizetype arrow = kMarkerOpen.size();
    const qsizetype open = n >= 2 * arrow && endsWithClose(text) ? lastOpen(text, n - 2 * arrow) : -1;
    const View numbers = open < 0 ? View() : text.sliced(open + arrow, n - arrow - (open + arrow));
    const qsizetype q = open < 0 ? -1 : semicolon(numbers);
    if (q < 0) {
        e = 0;
        s = 0;
        return line.size();
    }
    const auto episode = markerNumber(numbers.first(q));
    const auto segment = markerNumber(numbers.sliced(q + 1));
    if (!episode || !segment)
        return line.size();
    const auto e16 = NumberToInt16(*episode);
    const auto s16 = NumberToInt16(*segment);
    if (!e16 || !s16) {
        e = 0;
        s = 0;
        return line.size();
    }
    e = *e16;
    s = *s16;
    return open;
}

// A number in print form that ends at `end`: a blank or "-", one to five digits, a blank.
// Returns where it begins, and its value; -1 for anything else.
qsizetype printFormEndingAt(QByteArrayView bytes, qsizetype end, qint32& value)
{
    if (end < 1 || bytes[end - 1] != ' ')
        return -1;
    qsizetype i = end - 1;
    qint32 magnitude = 0;
    for (qint32 place = 1; i > 0 && place <= 10000; place *= 10, --i) {
        const unsigned digit = unsigned(static_cast<unsigned char>(bytes[i - 1])) - '0';
        if (digit > 9)
            break;
        magnitude += qint32(digit) * place;
    }
    if (i == end - 1 || i == 0 || (bytes[i - 1] != ' ' && bytes[i - 1] != '-'))
        return -1;
    value = bytes[i - 1] == '-' ? -magnitude : magnitude;
    return i - 1;
}

// The marker exactly as the writer writes it, read backwards from the line's end in one
// pass over its few bytes: "(<-----", the episode and the segment in print form around
// the ";", "----->)". Nearly every question line ends so; for any other line false, and
// the general reading decides.
bool writtenMarker(QByteArrayView line, qsizetype& open, qint16& e, qint16& s)
{
    const qsizetype close = line.size() - kMarkerClose.size();
    if (close < 0 || !endsWithClose(line))
        return false;
    qint32 segment = 0;
    qint32 episode = 0;
    const qsizetype semicolonAt = printFormEndingAt(line, close, segment) - 1;
    if (semicolonAt < 0 || line[semicolonAt] != ';')
        return false;
    open = printFormEndingAt(line, semicolonAt, episode) - kMarkerOpen.size();
    if (open < 0 || line.sliced(open, kMarkerOpen.size()) != QByteArrayView(kMarkerOpen.data(), kMarkerOpen.size()))
        return false;
    if (episode < -32768 || episode > 32767 || segment < -32768 || segment > 32767)
        return false;
    e = qint16(episode);
    s = qint16(segment);
    return true;
}

} // namespace

void ParseQuestionMarker(QString& text, qint16& e, qint16& s)
{
    const qsizetype kept = markerCut(QStringView(text), e, s);
    if (kept < text.size())
        text.truncate(kept);
}

qsizetype ParseQuestionMarker(QByteArrayView line, qint16& e, qint16& s)
{
    qsizetype open = 0;
    if (writtenMarker(line, open, e, s))
        return open;
    return markerCut(line, e, s);
}

} // namespace kavro
