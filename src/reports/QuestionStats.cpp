/*
 * Counts how an episode's questions are coded and lays the counts out as proportional bars, with
 * texts for the episode's name, pace and off-task share. CountQuestions reads the letters of each
 * question once; LayOutBars takes only the resulting counts, so it needs no access to the
 * questions. Each bar has a base count that stands for its full length, and Segments scales the
 * parts against that base.
 */
#include "QuestionStats.h"

#include "platform/NumberFormat.h"
#include "record/SharedState.h"

namespace kavro {

QuestionCounts CountQuestions(const QuestionList& questions)
{
    QuestionCounts c;
    for (const QuestionRef& q : questions) {
        const QString src = q->strSrc();
        const QString rsp = q->strRspns();
        // A source not coded reads as empty text, so such a question is neither teacher nor
        // student but still counts in all.
        const bool teacher = src == u"T";
        const bool student = src == u"S";
        const bool answered = rsp == u"Y";
        ++c.all;
        // IsNormal requires source T and response Y, so the normal questions are a subset of both
        // the teacher and the answered ones.
        if (q->IsNormal())
            ++c.normal;
        if (teacher) {
            ++c.teacher;
            if (rsp == u"N")
                ++c.nonresponses;
            // Counted whether or not the question was answered, unlike relatedToPrevious below.
            if (q->strCogLev() == u"H")
                ++c.higherLevel;
            if (q->strAuth() == u"A")
                ++c.authenticTeacher;
            if (answered && q->strPFMany() == u"Y")
                ++c.relatedToPrevious;
        }
        if (student) {
            ++c.student;
            if (q->strAuth() == u"A")
                ++c.authenticStudent;
        }
        // Uptake, elaboration and follow-up are counted for answered questions only; a response
        // not coded is skipped here just like N.
        if (!answered)
            continue;
        ++c.answered;
        const QString uptake = q->strUptake();
        // Uptake not coded falls through all three branches, so the three counts can add up to
        // less than answered.
        if (uptake == u"N")
            ++c.uptakeNone;
        else if (uptake == u"T")
            ++c.uptakeTest;
        else if (uptake == u"A")
            ++c.uptakeAuthentic;
        const QString elab = q->strElab();
        if (elab == u"E")
            ++c.elaborated;
        else if (elab == u"U")
            ++c.unelaborated;
        if (student) {
            const QString follow = q->strTResp();
            if (follow == u"A")
                ++c.answering;
            else if (follow == u"C")
                ++c.closingDown;
            else if (follow == u"O")
                ++c.openingUp;
        }
    }
    return c;
}

namespace {

QString Count(qint32 n)
{
    return QString::number(n);
}

// How a following segment is placed after the one before it.
enum class Joint {
    Abutting,    // starts where the one before it ends
    Overlapping, // starts 15 twips further left, so that the borders overlap
};

struct Part {
    BarColour colour;
    qint32 count;
};

std::vector<BarSegment> Segments(float barLeft, qint32 base, Joint joint, std::initializer_list<Part> parts)
{
    std::vector<BarSegment> segments;
    for (const Part& p : parts) {
        BarSegment s;
        s.colour = p.colour;
        // With a base of 20, a count of 8 gives 3735 * 8 / 20 = 1494 twips. A zero base or count
        // leaves width 0 and no caption, which also avoids dividing by zero.
        if (base > 0 && p.count > 0) {
            s.width = float(double(kBarLength) * p.count / base);
            s.caption = Count(p.count);
        }
        // With no base all segments sit at the bar's left edge, without the overlap shift.
        if (segments.empty() || base == 0) {
            s.left = barLeft;
        } else {
            const BarSegment& before = segments.back();
            s.left = before.left + before.width;
            // For counts 5, 3 and 2 of 10 in the left column, the widths are 1867.5, 1120.5 and
            // 747, and the left edges 120, 1972.5 and 3078. The shift also applies after an empty
            // segment.
            if (joint == Joint::Overlapping)
                s.left -= 15;
        }
        segments.push_back(s);
    }
    return segments;
}

StatsBar Bar(float left, float top, QString title, QString number, BarColour background, qint32 base, Joint joint,
             std::initializer_list<Part> parts)
{
    StatsBar bar;
    bar.title = std::move(title);
    bar.number = std::move(number);
    bar.left = left;
    bar.top = top;
    bar.background = background;
    // The segments start from the bar's own left edge, so their places are absolute and not
    // relative to the bar.
    bar.segments = Segments(left, base, joint, parts);
    return bar;
}

} // namespace

std::vector<StatsBar> LayOutBars(const QuestionCounts& c)
{
    using C = BarColour;
    const Joint abut = Joint::Abutting;
    std::vector<StatsBar> bars;

    bars.push_back(Bar(kLeftColumn, 1080, QStringLiteral("Normal Questions"), Count(c.normal), C::Yellow, c.all, abut,
                       {{C::Highlight, c.normal}}));
    // The base is all questions, so those with no source coded leave a stretch of the black
    // background uncovered.
    bars.push_back(Bar(kLeftColumn, 1800,
                       QStringLiteral("Teacher ") + Count(c.teacher) + QStringLiteral(" / Student Questions ")
                           + Count(c.student),
                       QString(), C::Black, c.all, abut, {{C::Highlight, c.teacher}, {C::Yellow, c.student}}));

    StatsBar nonresponses = Bar(kLeftColumn, 2520, QStringLiteral("Nonresponses to Teacher Questions"),
                                Count(c.nonresponses), C::Yellow, c.teacher, abut, {{C::Highlight, c.nonresponses}});
    // Without teacher questions a yellow background would look like a bar full of answers, so it
    // becomes the neutral colour.
    if (c.teacher == 0) {
        nonresponses.background = C::ButtonFace;
    } else if (c.teacher - c.nonresponses != 0) {
        // The difference covers every teacher question whose response is not N, including those
        // with no response coded. When it is 0 the caption stays empty.
        nonresponses.backgroundCaption = Count(c.teacher - c.nonresponses);
    }
    bars.push_back(nonresponses);

    // The base is the answered questions, so the uncovered black part stands for answered
    // questions without an uptake code, apart from the small overlaps.
    bars.push_back(Bar(kLeftColumn, 3360,
                       QStringLiteral("Uptake (None ") + Count(c.uptakeNone) + QStringLiteral(", Test ")
                           + Count(c.uptakeTest) + QStringLiteral(", Authentic ") + Count(c.uptakeAuthentic)
                           + QStringLiteral(")"),
                       QString(), C::Black, c.answered, Joint::Overlapping,
                       {{C::ButtonFace, c.uptakeNone}, {C::Highlight, c.uptakeTest}, {C::Yellow, c.uptakeAuthentic}}));
    bars.push_back(Bar(kLeftColumn, 4080, QStringLiteral("Authentic Teacher Questions"), Count(c.authenticTeacher),
                       C::ButtonFace, c.teacher, abut, {{C::Yellow, c.authenticTeacher}}));
    bars.push_back(Bar(kLeftColumn, 4800, QStringLiteral("Authentic Student Questions"), Count(c.authenticStudent),
                       C::ButtonFace, c.student, abut, {{C::Yellow, c.authenticStudent}}));

    bars.push_back(Bar(kRightColumn, 1080, QStringLiteral("Higher-Level Questions"), Count(c.higherLevel),
                       C::ButtonFace, c.teacher, abut, {{C::Yellow, c.higherLevel}}));

    StatsBar elaborated = Bar(kRightColumn, 2280,
                              QStringLiteral("Elaborated ") + Count(c.elaborated) + QStringLiteral(" / Unelaborated ")
                                  + Count(c.unelaborated),
                              QString(), C::Black, c.answered, abut,
                              {{C::Yellow, c.elaborated}, {C::Highlight, c.unelaborated}});
    // An empty second segment would otherwise sit at the end of the elaborated one; it goes back
    // to the bar's left edge. Index 1 exists because two parts were passed above.
    if (c.unelaborated == 0)
        elaborated.segments[1].left = kRightColumn;
    bars.push_back(elaborated);

    // The base is all student questions, but the parts count answered ones only, so unanswered
    // student questions also leave black background showing.
    bars.push_back(Bar(kRightColumn, 3360,
                       QStringLiteral("Answering ") + Count(c.answering) + QStringLiteral(" / Closing down ")
                           + Count(c.closingDown) + QStringLiteral(" / Opening up ") + Count(c.openingUp),
                       QString(), C::Black, c.student, Joint::Overlapping,
                       {{C::ButtonFace, c.answering}, {C::Highlight, c.closingDown}, {C::Yellow, c.openingUp}}));
    // Measured against all teacher questions, though only answered ones can be counted, so the bar
    // fills only if every teacher question was answered and related.
    bars.push_back(Bar(kRightColumn, 4080, QStringLiteral("Response Related to Previous Responses"),
                       Count(c.relatedToPrevious), C::ButtonFace, c.teacher, abut,
                       {{C::Yellow, c.relatedToPrevious}}));
    return bars;
}

QString EpisodeIdentification(qint16 episodeIndex)
{
    return gSchoolNum.toText() + u'-' + gClassNum.toText() + u'-' + gObservNum.toText() + QStringLiteral(" Episode ")
        + QString::number(episodeIndex);
}

const QString kPaceInitialText = QStringLiteral(" (questions per minute) #.##");

std::optional<QString> PaceText(qint32 questions, float durationSeconds)
{
    // For 12 questions in 480 seconds this is 8 minutes, and the pace is 1.5. A duration of 0
    // returns nothing before the division is reached.
    const double minutes = double(durationSeconds) / 60;
    if (minutes == 0)
        return std::nullopt;
    return QStringLiteral("(questions per minute) ") + FormatNumber(questions / minutes, QStringLiteral("0.##"));
}

QString OfftaskText(float proportion)
{
    // The per cent is a single-precision product, and a single goes through the pattern at
    // its seven significant digits: 0.0875 shows 8.8, not the 8.7 of its binary value.
    return FormatNumber(proportion * 100.0f, QStringLiteral("#0.#")) + u'%';
}

} // namespace kavro
