/*
 * Turns short code strings into questions and episodes that the report tests can count and draw.
 */
#include "ReportData.h"

#include <QByteArray>
#include <QString>

namespace kavro::test {

QuestionRef Coded(const char* letters)
{
    const QByteArray codes(letters);
    // The length test comes first, so a string shorter than eight letters leaves the remaining
    // dimensions uncoded.
    auto letter = [&codes](int i) {
        return i < codes.size() && codes[i] != '.' ? QString(QChar::fromLatin1(codes[i])) : QString();
    };
    const qint16 ep = 1;
    const qint16 sg = 1;
    auto q = NewQuestion();
    // "Ann" sits between letters 4 and 5, so argument positions and letter indexes differ from
    // there on.
    q->SetValue(QStringLiteral("Why?"), letter(0), letter(1), letter(2), letter(3), letter(4), QStringLiteral("Ann"),
                letter(5), letter(6), letter(7), ep, sg);
    return q;
}

EpisodeRef EpisodeOf(const std::vector<const char*>& questions, float seconds)
{
    auto e = NewEpisode();
    for (const char* q : questions)
        e->questions()->add(Coded(q));
    auto s = NewSegment();
    s->SetData(5, seconds, QString(), -1, -1, -1, -1, -1, -1, -1);
    e->segments()->add(s);
    return e;
}

} // namespace kavro::test
