/*
 * Keeps the coding of one question as small numbers and translates them to and from the observer's
 * letters. SetValue turns typed letters into codes through codeOf, and the str getters turn codes
 * back through letterOf or twoWayLetter. Both directions rest on the same rule: a code is the
 * position of its letter in the dimension's list, so the lists in the getters and in SetValue must
 * keep the same order.
 */
#include "questionInfo.h"

#include <initializer_list>

namespace kavro {

namespace {

// The letters of a dimension, by stored code 0, 1, 2.
qint16 codeOf(const QString& text, std::initializer_list<const char*> letters)
{
    // With the letters N, T, A, a typed "a" becomes "A" and gives 2, while "AT" matches no entry
    // and gives -1.
    const QString upper = text.toUpper();
    qint16 code = 0;
    for (const char* letter : letters) {
        if (upper == QLatin1String(letter))
            return code;
        ++code;
    }
    return -1;
}

QString letterOf(qint16 code, std::initializer_list<const char*> letters)
{
    // Keeps the index inside the list: -1 and codes past the last letter read as empty text.
    if (code < 0 || code >= qint16(letters.size()))
        return QString();
    return QLatin1String(letters.begin()[code]);
}

// Dimensions whose second letter stands for every code but 0 and the "not coded" -1.
QString twoWayLetter(qint16 code, const char* zero, const char* rest)
{
    // Only -1 reads as empty here; a code of 2 still gives the second letter, where letterOf would
    // give nothing.
    if (code == -1)
        return QString();
    return QLatin1String(code == 0 ? zero : rest);
}

} // namespace

questionInfo::questionInfo()
{
    const qint16 zero = 0;
    // Empty letters match no list entry, so all the codes start as -1 and the episode and segment
    // numbers as 0.
    SetValue(QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
             QString(), zero, zero);
}

void questionInfo::Copy(const questionInfo& src, bool bCopyQ)
{
    // The episode and segment numbers are not copied, so the target keeps its own place.
    m_source = src.m_source;
    m_response = src.m_response;
    m_authenticity = src.m_authenticity;
    m_uptake = src.m_uptake;
    m_cognitive = src.m_cognitive;
    m_respondName = src.m_respondName;
    m_onePartOfMulti = src.m_onePartOfMulti;
    m_tResponse = src.m_tResponse;
    m_elaborated = src.m_elaborated;
    if (bCopyQ)
        m_question = src.m_question;
}

void questionInfo::SetNormal()
{
    // These codes read back as T, Y, N, N, R, N and U, the letters IsNormal tests; the two must
    // change together. Question text, respondent and numbers stay as they were.
    m_source = 0;
    m_response = 0;
    m_authenticity = 0;
    m_uptake = 0;
    m_cognitive = 0;
    m_onePartOfMulti = 1;
    m_tResponse = -1;
    m_elaborated = 1;
}

bool questionInfo::IsNormal() const
{
    // strTResp is not tested, so a question with a coded follow-up can still be normal.
    return strSrc() == u"T" && strRspns() == u"Y" && strAuth() == u"N" && strUptake() == u"N" && strCogLev() == u"R"
        && strPFMany() == u"N" && strElab() == u"U";
}

QString questionInfo::strTResp() const { return letterOf(m_tResponse, {"C", "A", "O"}); }
QString questionInfo::strElab() const { return letterOf(m_elaborated, {"E", "U"}); }
QString questionInfo::strPFMany() const { return letterOf(m_onePartOfMulti, {"Y", "N"}); }
QString questionInfo::strUptake() const { return letterOf(m_uptake, {"N", "T", "A"}); }
QString questionInfo::strAuth() const { return letterOf(m_authenticity, {"N", "A"}); }
QString questionInfo::strRspns() const { return twoWayLetter(m_response, "Y", "N"); }
QString questionInfo::strSrc() const { return twoWayLetter(m_source, "T", "S"); }
QString questionInfo::strCogLev() const { return twoWayLetter(m_cognitive, "R", "H"); }

void questionInfo::SetValue(const QString& qText, const QString& t1, const QString& t2, const QString& t3,
                            const QString& t4, const QString& t5, const QString& t6, const QString& t7,
                            const QString& t8, const QString& t9, const qint16& t10, const qint16& t11)
{
    m_question = qText;
    m_source = codeOf(t1, {"T", "S"});
    m_response = codeOf(t2, {"Y", "N"});
    m_authenticity = codeOf(t3, {"N", "A"});
    m_uptake = codeOf(t4, {"N", "T", "A"});
    m_cognitive = codeOf(t5, {"R", "H"});
    m_respondName = t6;
    m_onePartOfMulti = codeOf(t7, {"Y", "N"});
    m_tResponse = codeOf(t8, {"C", "A", "O"});
    m_elaborated = codeOf(t9, {"E", "U"});
    m_iEpQ = t10;
    m_iSgQ = t11;
}

QuestionRef NewQuestion()
{
    return std::make_shared<questionInfo>();
}

} // namespace kavro
