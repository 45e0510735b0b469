#pragma once

#include "Collection.h"

#include <QString>

#include <memory>

namespace kavro {

// One timed segment of an episode: its activity (1..17), its length in whole seconds and
// the codes its activity keeps (-1 = not coded).
class SegmentData {
public:
    qint16 coglvl() const { return m_coglvl; }
    void setCoglvl(qint16 v) { m_coglvl = v; }
    qint16 src() const { return m_src; }
    void setSrc(qint16 v) { m_src = v; }
    qint16 org() const { return m_org; }
    void setOrg(qint16 v) { m_org = v; }
    qint16 prep() const { return m_prep; }
    void setPrep(qint16 v) { m_prep = v; }
    qint16 grpSolo() const { return m_grpSolo; }
    void setGrpSolo(qint16 v) { m_grpSolo = v; }
    qint16 fSubCat() const { return m_fSubCat; }
    void setFSubCat(qint16 v) { m_fSubCat = v; }

    // Sets the whole segment from an activity and the whole state of a coding panel;
    // keeps only the codes the activity uses. A negative duration is a span across
    // midnight and gets a day added; the result is rounded to whole seconds.
    void SetData(qint16 act, float dur, const QString& aboutdata, qint16 iSubCat, qint16 grp_solo, qint16 prepare,
                 qint16 orgnization, qint16 source1, qint16 cog1, qint16 org2);

    const QString& aboutdata() const { return m_aboutdata; }
    void setAboutdata(const QString& v) { m_aboutdata = v; }
    float duration() const { return m_duration; }
    void setDuration(float v) { m_duration = v; }
    qint16 activityNum() const { return m_activityNum; }
    void setActivityNum(qint16 v) { m_activityNum = v; }

private:
    qint16 m_activityNum = 0;
    float m_duration = 0;
    QString m_aboutdata;
    qint16 m_fSubCat = 0;
    qint16 m_grpSolo = 0;
    qint16 m_prep = 0;
    qint16 m_org = 0;
    qint16 m_src = 0;
    qint16 m_coglvl = 0;
};

using SegmentRef = std::shared_ptr<SegmentData>;
using SegmentList = Collection<SegmentRef>;
using SegmentListRef = CollectionRef<SegmentRef>;

SegmentRef NewSegment();

} // namespace kavro
