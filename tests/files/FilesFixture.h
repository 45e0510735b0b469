#pragma once

#include "ChildProcess.h"
#include "KavroTest.h"

#include "record/Episode.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <string>

namespace kavro::test {

// A clean program with a temporary data folder, the activity tables filled and the audit
// log closed again after each test.
class FilesTest : public KavroTest {
protected:
    void SetUp() override;

    // The data folder's path joined with a relative name ("EPS/7/3").
    QString dataPath(const QString& relative) const;

    QTemporaryDir dataFolder;
};

// Appends a segment set through SetData (activity, seconds, about text and the codes of
// the coding panel in SetData's order).
SegmentRef AddSegment(Episode& episode, qint16 activity, float seconds, const QString& about = QString(),
                      qint16 subCat = -1, qint16 grpSolo = 1, qint16 prep = -1, qint16 org = 0, qint16 src = -1,
                      qint16 cog = -1, qint16 org2 = -1);

// Appends a question from its text, the nine typed codes and its segment number.
QuestionRef AddQuestion(Episode& episode, const QString& text, const QString& src, const QString& rsp,
                        const QString& auth, const QString& up, const QString& cog, const QString& name,
                        const QString& many, const QString& tresp, const QString& elab, qint16 segment);

// File bytes as a string, so that a failed comparison shows a readable diff.
inline std::string Text(const QByteArray& bytes)
{
    return bytes.toStdString();
}

} // namespace kavro::test
