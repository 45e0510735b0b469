#pragma once

#include "Collection.h"

#include <QString>

#include <memory>
#include <utility>

namespace kavro {

// One coded question. Codes are 16-bit, -1 = not coded; the letter getters and SetValue
// translate between the letters the observer types and the stored codes.
class questionInfo {
public:
    questionInfo();

    void Copy(const questionInfo& src, bool bCopyQ = true);
    void SetNormal();
    bool IsNormal() const;

    QString strTResp() const;
    QString strElab() const;
    QString strPFMany() const;
    QString strRspnName() const { return m_respondName; }
    QString strUptake() const;
    QString strAuth() const;
    QString strRspns() const;
    QString strSrc() const;
    QString strCogLev() const;

    // Fills the whole record from the typed letters (any case; anything but a whole
    // letter of the dimension gives -1), the respondent as typed, and the episode and
    // segment numbers.
    void SetValue(const QString& qText, const QString& t1, const QString& t2, const QString& t3, const QString& t4,
                  const QString& t5, const QString& t6, const QString& t7, const QString& t8, const QString& t9,
                  const qint16& t10, const qint16& t11);

    qint16 iEpQ() const { return m_iEpQ; }
    void setIEpQ(qint16 v) { m_iEpQ = v; }
    qint16 iSgQ() const { return m_iSgQ; }
    void setISgQ(qint16 v) { m_iSgQ = v; }
    const QString& question() const { return m_question; }
    void setQuestion(const QString& v) { m_question = v; }
    void setQuestion(QString&& v) { m_question = std::move(v); }
    qint16 cognitive() const { return m_cognitive; }
    void setCognitive(qint16 v) { m_cognitive = v; }
    qint16 Source() const { return m_source; }
    void setSource(qint16 v) { m_source = v; }
    qint16 uptake() const { return m_uptake; }
    void setUptake(qint16 v) { m_uptake = v; }
    qint16 authenticity() const { return m_authenticity; }
    void setAuthenticity(qint16 v) { m_authenticity = v; }
    qint16 Response() const { return m_response; }
    void setResponse(qint16 v) { m_response = v; }
    qint16 tResponse() const { return m_tResponse; }
    void setTResponse(qint16 v) { m_tResponse = v; }
    qint16 elaborated() const { return m_elaborated; }
    void setElaborated(qint16 v) { m_elaborated = v; }
    qint16 onePartOfMulti() const { return m_onePartOfMulti; }
    void setOnePartOfMulti(qint16 v) { m_onePartOfMulti = v; }
    const QString& respondName() const { return m_respondName; }
    void setRespondName(const QString& v) { m_respondName = v; }

private:
    QString m_question;
    qint16 m_source = -1;
    qint16 m_response = -1;
    qint16 m_authenticity = -1;
    qint16 m_uptake = -1;
    qint16 m_cognitive = -1;
    QString m_respondName;
    qint16 m_onePartOfMulti = -1;
    qint16 m_tResponse = -1;
    qint16 m_elaborated = -1;
    qint16 m_iEpQ = 0;
    qint16 m_iSgQ = 0;
};

using QuestionRef = std::shared_ptr<questionInfo>;
using QuestionList = Collection<QuestionRef>;
using QuestionListRef = CollectionRef<QuestionRef>;

QuestionRef NewQuestion();

} // namespace kavro
