/*
 * Gives each new episode four empty lists of its own, ready for adding, and sums the segment
 * durations afresh on every call.
 */
#include "Episode.h"

namespace kavro {

Episode::Episode()
    : m_segments(NewCollection<SegmentRef>())
    , m_questions(NewCollection<QuestionRef>())
    , m_dSpellS(NewCollection<qint32>())
    , m_dSpellE(NewCollection<qint32>())
{
}

float Episode::duration() const
{
    float sum = 0;
    for (const SegmentRef& s : *m_segments)
        sum += s->duration();
    return sum;
}

EpisodeRef NewEpisode()
{
    return std::make_shared<Episode>();
}

} // namespace kavro
