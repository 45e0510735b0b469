#pragma once

// A long lesson written with WriteEpsFile into a temporary folder: 200 episodes of 5
// segments (every kind of segment line) and 50 questions, about 1.1 MB.

#include "files/EpsFile.h"
#include "record/ActivityTable.h"
#include "record/SharedState.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <array>

namespace kavro::bench {

inline constexpr int kEpisodes = 200;
inline constexpr int kQuestionsPerEpisode = 50;
inline const std::array<float, 8> kLongLessonAverages = {0, 0.25f, 0, 0, 0.5f, 0, 0, 0};

// Every kind of segment line: plain, with an about line, with three and with four codes,
// with one code.
inline void AddSegments(Episode& episode, int e)
{
    const struct {
        qint16 activity;
        float seconds;
    } plan[] = {{5, 240}, {7, 95}, {15, 130}, {4, 60}, {17, 75}};
    for (const auto& step : plan) {
        SegmentRef segment = NewSegment();
        segment->SetData(step.activity, step.seconds + float(e % 7), QStringLiteral("Pages %1 to %2").arg(e).arg(e + 2),
                         1, 0, 1, 0, 2, 1, 0);
        episode.segments()->add(segment);
    }
}

inline void AddQuestions(Episode& episode, int e)
{
    for (int q = 1; q <= kQuestionsPerEpisode; ++q) {
        QuestionRef question = NewQuestion();
        const qint16 episodeNumber = qint16(e);
        const qint16 segmentNumber = qint16(1 + (q - 1) / 10);
        question->SetValue(QStringLiteral("What happens next in the story, do you think? (%1)").arg(q),
                           q % 5 ? "T" : "S", "Y", q % 4 ? "N" : "A", "N", q % 3 ? "R" : "H",
                           QStringLiteral("Pupil %1").arg(q % 23), "N", "", "U", episodeNumber, segmentNumber);
        episode.questions()->add(question);
    }
}

struct LongLesson {
    // `keepRecords`: colEpisodes keeps the lesson (for benchmarks that write it again).
    explicit LongLesson(bool keepRecords = false)
    {
        InitActivityTables();
        for (int e = 1; e <= kEpisodes; ++e) {
            EpisodeRef episode = NewEpisode();
            episode->setDescript(QStringLiteral("Episode %1: the class reads on and talks about the chapter").arg(e));
            episode->setBReview(e % 3 ? QStringLiteral("N") : QStringLiteral("Y"));
            episode->setOfftask(0.125f);
            AddSegments(*episode, e);
            AddQuestions(*episode, e);
            colEpisodes->add(episode);
        }
        path = dir.filePath(QStringLiteral("long.eps"));
        WriteEpsFile("12", "3", "4", "25", "AB", "03-02-2026", "09:00:00", path, kLongLessonAverages);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
        // The file is what the reading benchmarks read; the records built for it are not needed.
        if (!keepRecords)
            ClearCollection(*colEpisodes);
    }
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
};


} // namespace kavro::bench
