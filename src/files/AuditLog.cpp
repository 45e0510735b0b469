/*
 * Formats the events of a lesson as text lines and sends them all through Write, the one place
 * that touches the stream and catches its errors. OpenAuditLog has to come first; until then, and
 * again after CloseAuditLog, each line ends in the error path instead of the log. Many routines
 * take the episode, segment and activity from the shared record state at the moment of the call,
 * so they must run before that state moves on.
 */
#include "AuditLog.h"

#include "Version.h"

#include "platform/Clock.h"
#include "platform/NumberFormat.h"
#include "platform/NumericText.h"
#include "platform/Rounding.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"
#include "record/questionInfo.h"

namespace kavro {

std::unique_ptr<LineStream> gBakStream;
QString gBakFile;

namespace {

std::function<void(const FileError&)> g_errorHandler;
// Set by the first failed line and cleared only by a successful OpenAuditLog, so a full disk gives
// one report instead of one per event.
bool g_errorReported = false;

QString TimeText()
{
    return FormatTime(TimeOfDay(), QStringLiteral("hh:mm:ss"));
}

QString DateText()
{
    return FormatDate(Today(), QStringLiteral("mm-dd-yy"));
}

// A log line that cannot be written must not stop the lesson: the observation itself is
// still in memory and goes into the episode file at the end.
void Write(const QString& line = QString())
{
    try {
        // A missing or closed stream takes the same path as a failed write, so callers need no
        // check of their own.
        if (!gBakStream || !gBakStream->isOpen())
            throw FileError(gBakFile, QStringLiteral("the audit log is not open"));
        gBakStream->writeLine(line);
    } catch (const FileError& error) {
        if (g_errorReported)
            return;
        // Set before the handler runs: if the handler itself logs a line and that fails too, the
        // nested call returns above instead of calling the handler again.
        g_errorReported = true;
        if (g_errorHandler)
            g_errorHandler(error);
    }
}

// The caption of the running activity's option button, ampersands doubled as stored.
QString ActivityCaption()
{
    // The activity number is held as text. Text that is no number, or a number outside the table,
    // gives an empty caption, which also keeps the index below within bounds.
    const auto activity = ParseInt16(gActNo);
    if (!activity || *activity < 1 || *activity > kActivityCount)
        return QString();
    return gActCaption[*activity];
}

// Brings every line end to CR LF, whichever form it came in: "a\nb\rc" and "a\r\nb\r\nc" both come
// out as three lines parted by CR LF.
QString WithCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += QLatin1String("\r\n");
            // Skips the LF of a CR LF pair; otherwise the next round would turn it into a second
            // line end.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

void OpenAuditLog(const QString& path, LineStream::Mode mode)
{
    CloseAuditLog();
    // The old stream goes before the new one is made. If the constructor throws, gBakStream is
    // null, and the path and the error flag below keep their earlier values.
    gBakStream.reset();
    gBakStream = std::make_unique<LineStream>(path, mode);
    gBakFile = path;
    g_errorReported = false;
}

void CloseAuditLog()
{
    // Only closes the stream and keeps the object, so calling this twice or before any open does
    // no harm; Write tells the closed state by isOpen.
    if (gBakStream)
        gBakStream->close();
}

void SetAuditLogErrorHandler(std::function<void(const FileError&)> handler)
{
    g_errorHandler = std::move(handler);
}

void BakLogOn(const QString& logFileName, const QString& initials, const QString& numStudents)
{
    Write(QStringLiteral("********* Kavro ") + VersionText() + QStringLiteral(" BAK file *********"));
    Write(logFileName + QStringLiteral("     ") + initials + QStringLiteral("     ") + DateText());
    Write(QStringLiteral("LOG ON: ") + TimeText() + QStringLiteral("     ") + numStudents + QStringLiteral(" Students"));
}

void BakEpisodeStart()
{
    // Later segments get no start line; BakSegmentEnd still writes a line for each segment it is
    // called for.
    if (gSegNo != 1)
        return;
    Write();
    Write(QStringLiteral("***************************** Episode ") + QString::number(gEpNo)
          + QStringLiteral(" ******************************"));
    Write(QStringLiteral("Ep. ") + QString::number(gEpNo) + QStringLiteral(" Sg. ") + QString::number(gSegNo)
          + QStringLiteral(" started at ") + TimeText());
}

void BakSegmentEnd(const QString& segmentNote)
{
    // The length is measured now, from gSegStartTimer, so this must be called before the next
    // segment resets the timer, the segment number or the activity.
    Write(QStringLiteral("Ep. ") + QString::number(gEpNo) + QStringLiteral(" Sg. ") + QString::number(gSegNo) + u' '
          + ActivityCaption() + u' ' + QString::number(WrapSeconds(Timer() - gSegStartTimer)));
    // A note stands in double quotes with an empty line after it; without a note neither is
    // written.
    if (!segmentNote.isEmpty()) {
        Write(u'"' + WithCrLf(segmentNote) + u'"');
        Write();
    }
}

void BakEpisodeEnd(qint16 episode, const QString& description, float seconds)
{
    // Halves go to the even second: 12.5 is logged as 12 and 13.5 as 14.
    Write(QStringLiteral("Episode ") + QString::number(episode) + QStringLiteral(" : ") + description
          + QStringLiteral(", ") + QString::number(qint64(RoundHalfEven(double(seconds)))) + QStringLiteral(", ")
          + TimeText());
}

void BakReviseActivity(qint16 episode, qint16 segment, const QString& activity)
{
    Write(QStringLiteral("REVISED ACTIVITY # for Ep. ") + QString::number(episode) + QStringLiteral(" Sg. ")
          + QString::number(segment) + QStringLiteral(" :  ") + activity + u' ' + TimeText());
}

void BakReviseN(const QString& numStudents)
{
    Write(QStringLiteral("REVISED N= ") + numStudents + u' ' + TimeText());
}

void BakReviseDescript(const QString& description)
{
    Write(QStringLiteral("REVISED EP.Description: ") + description + u' ' + TimeText());
}

void BakQuestion(qint16 episode, qint16 questionNumber, const questionInfo& question)
{
    // One record over two lines: the bare line feed keeps the codes under the question
    // while the record stays a single write.
    Write(QStringLiteral("REVISE ? ") + QString::number(episode) + QStringLiteral(" : ")
          + QString::number(questionNumber) + QStringLiteral(" = ") + question.question() + u'\n'
          + QStringLiteral(" SRC: ") + question.strSrc() + QStringLiteral("; RSP: ") + question.strRspns()
          + QStringLiteral("; AUTH: ") + question.strAuth() + QStringLiteral("; UP: ") + question.strUptake()
          + QStringLiteral("; COG: ") + question.strCogLev() + QStringLiteral("; RSPNAME: ") + question.strRspnName()
          + QStringLiteral("; MANY: ") + question.strPFMany() + QStringLiteral("; TRSP: ") + question.strTResp()
          + QStringLiteral("; ELAB: ") + question.strElab() + QStringLiteral("; ") + TimeText());
}

void BakAdjustTime(float shift)
{
    // The sign is turned before rounding, so a shift of 30 is logged as -30 and one of -2.5 as 2.
    // The cast to a whole number also makes a shift of 0.4 come out as 0, without a minus sign.
    Write(QStringLiteral("ADJUST TIME OF EP. ") + QString::number(gEpNo) + QStringLiteral(" SG. ")
          + QString::number(gSegNo) + QStringLiteral(" : ") + QString::number(qint64(RoundHalfEven(-double(shift)))));
}

void BakFieldNote(const QString& text)
{
    Write(QStringLiteral("REVISED FIELDNOTE for Ep. ") + QString::number(gEpNo) + QStringLiteral(" SG. ")
          + QString::number(gSegNo) + QStringLiteral(" : ") + FormatTime(TimeOfDay(), QStringLiteral(" hh:mm:ss")));
    Write(QStringLiteral("************* FIELDNOTE BEGINS ***********"));
    // The note goes out as a single write between its two marker lines, so an empty note still
    // leaves an empty line there.
    Write(WithCrLf(text));
    Write(QStringLiteral("************* FIELDNOTE ENDS ***********"));
    Write();
}

void BakBlankLine()
{
    Write();
}

void BakEstimatesHeading(qint16 episode)
{
    Write(QStringLiteral("                    ACTIVE ESTIMATES FOR EPISODE ") + QString::number(episode)
          + QStringLiteral(" :"));
}

void BakProportion(qint16 episode, float offtask, int estimates)
{
    Write(QStringLiteral("Prop. students offtask in episode ") + QString::number(episode) + QStringLiteral(" = ")
          + FormatNumber(offtask, QStringLiteral("0.#######E-###")) + QStringLiteral(" [number of estimates = ")
          + QString::number(estimates) + QStringLiteral(" ]"));
}

void BakChangeSegmentToEpisode()
{
    Write(QStringLiteral("***** CHANGE A NEW SEGMENT TO NEW EPISODE ***** ") + TimeText());
}

void BakChangeEpisodeToSegment()
{
    Write(QStringLiteral("***** CHANGE A NEW EPISODE TO NEW SEGMENT ***** ") + TimeText());
}

void BakOfftask(float proportion, const QString& offtaskText, const QString& studentsText)
{
    // gActNo is written as it stands, even when ActivityCaption finds no caption for it; the
    // caption's place is then empty, with its two blanks side by side.
    Write(QStringLiteral("OFFTASK: ") + FormatNumber(proportion, QStringLiteral("0.#######")) + QStringLiteral(" [ ")
          + offtaskText + QStringLiteral(" / ") + studentsText + QStringLiteral(" ] Act # ") + gActNo + u' '
          + ActivityCaption() + u' ' + TimeText());
}

void BakLogOff()
{
    // Leaves the stream open, so CloseAuditLog must come after this line, not before it.
    Write(QStringLiteral("LOG OFF: ") + TimeText());
}

} // namespace kavro
