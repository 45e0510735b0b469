/*
 * Stores a segment's codes, keeping only those that its activity uses. Every optional field is
 * first reset to its default, so nothing from an earlier activity survives a second call.
 */
#include "SegmentData.h"

#include "platform/Rounding.h"

namespace kavro {

void SegmentData::SetData(qint16 act, float dur, const QString& aboutdata, qint16 iSubCat, qint16 grp_solo,
                          qint16 prepare, qint16 orgnization, qint16 source1, qint16 cog1, qint16 org2)
{
    m_activityNum = act;
    // A negative duration gets a day's seconds added before rounding: -30 becomes 86370.
    const float wrapped = dur >= 0 ? dur : dur + 86400.0f;
    m_duration = static_cast<float>(RoundHalfEven(wrapped));
    m_aboutdata.clear();
    m_grpSolo = 1;
    m_prep = -1;
    m_org = 0;
    m_fSubCat = -1;
    m_src = -1;
    m_coglvl = -1;
    switch (act) {
    case 4:
    case 6:
    case 12:
        m_aboutdata = aboutdata;
        break;
    case 7:
        m_grpSolo = grp_solo;
        m_prep = prepare;
        m_org = orgnization;
        break;
    case 14:
    case 15:
    case 16:
        m_fSubCat = iSubCat;
        m_src = source1;
        m_coglvl = cog1;
        // These activities take the organisation code from org2, while activity 7 takes it from
        // orgnization.
        m_org = org2;
        break;
    case 17:
        m_fSubCat = iSubCat;
        break;
    default:
        break;
    }
}

SegmentRef NewSegment()
{
    return std::make_shared<SegmentData>();
}

} // namespace kavro
