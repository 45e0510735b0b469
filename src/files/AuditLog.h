#pragma once

#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QString>

#include <functional>
#include <memory>

namespace kavro {

class questionInfo;

// The audit log (".bak") of the live lesson: one long-lived stream, a line per event,
// each on disk as soon as it is written.

extern std::unique_ptr<LineStream> gBakStream; // open from Start to the end of class
extern QString gBakFile;                       // full path of the log behind gBakStream

// Opens (Truncate empties an existing log) or reopens (Append) the log into gBakStream
// and gBakFile. Throws FileError; on failure gBakStream is left closed.
void OpenAuditLog(const QString& path, LineStream::Mode mode);
void CloseAuditLog();

// The log must never stop the lesson: a line that cannot be written is reported to this
// handler, once until the log is opened again, and the lesson goes on. Without a handler
// the failure is dropped.
void SetAuditLogErrorHandler(std::function<void(const FileError&)> handler);

// The routines of the log. Times are the time of day "hh:mm:ss", dates "mm-dd-yy"; e and
// s are gEpNo and gSegNo.
void BakLogOn(const QString& logFileName, const QString& initials, const QString& numStudents);
void BakEpisodeStart();                              // only in segment 1 of an episode
void BakSegmentEnd(const QString& segmentNote);      // the segment line, then the note if any
void BakEpisodeEnd(qint16 episode, const QString& description, float seconds);
void BakReviseActivity(qint16 episode, qint16 segment, const QString& activity);
void BakReviseN(const QString& numStudents);
void BakReviseDescript(const QString& description);
void BakQuestion(qint16 episode, qint16 questionNumber, const questionInfo& question);
void BakAdjustTime(float shift);                     // writes -shift
void BakFieldNote(const QString& text);
void BakBlankLine();

// The lines the class activity screen, the off-task dialog and the end of class write, one
// line each: the empty lines around them are the caller's (BakBlankLine).
void BakEstimatesHeading(qint16 episode);
void BakProportion(qint16 episode, float offtask, int estimates);
void BakChangeSegmentToEpisode();
void BakChangeEpisodeToSegment();
void BakOfftask(float proportion, const QString& offtaskText, const QString& studentsText);
void BakLogOff();

} // namespace kavro
