#pragma once

#include "Collection.h"
#include "SegmentData.h"
#include "questionInfo.h"

#include <QString>

#include <memory>

namespace kavro {

using SpellList = Collection<qint32>;
using SpellListRef = CollectionRef<qint32>;

// One episode: its segments in time order, its questions in the order asked, its
// description, review flag, question-and-answer off-task average and dialogic spells.
// The getters hand out the list objects themselves.
class Episode {
public:
    Episode();

    qint32 nQAs() const { return m_questions->count(); }

    const SpellListRef& DSpell_e() const { return m_dSpellE; }
    void setDSpell_e(SpellListRef v) { m_dSpellE = std::move(v); }
    const SpellListRef& DSpell_s() const { return m_dSpellS; }
    void setDSpell_s(SpellListRef v) { m_dSpellS = std::move(v); }
    const QuestionListRef& questions() const { return m_questions; }
    void setQuestions(QuestionListRef v) { m_questions = std::move(v); }
    float offtask() const { return m_offtask; }
    void setOfftask(float v) { m_offtask = v; }
    const QString& bReview() const { return m_bReview; }
    void setBReview(const QString& v) { m_bReview = v; }
    const QString& Descript() const { return m_descript; }
    void setDescript(const QString& v) { m_descript = v; }
    const SegmentListRef& segments() const { return m_segments; }
    void setSegments(SegmentListRef v) { m_segments = std::move(v); }

    // The sum of the segment durations, in single precision, in list order.
    float duration() const;

private:
    SegmentListRef m_segments;
    QuestionListRef m_questions;
    QString m_descript;
    QString m_bReview;
    float m_offtask = 0;
    SpellListRef m_dSpellS;
    SpellListRef m_dSpellE;
};

using EpisodeRef = std::shared_ptr<Episode>;
using EpisodeList = Collection<EpisodeRef>;
using EpisodeListRef = CollectionRef<EpisodeRef>;

EpisodeRef NewEpisode();

} // namespace kavro
