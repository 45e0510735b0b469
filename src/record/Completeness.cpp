/*
 * Finds questions with missing codes and works out dialogic spells. The search applies the
 * single-question test along the shared episode list and stops at the first question that fails
 * it. Spells depend only on the source letters and their order, so they must be computed again
 * when either changes.
 */
#include "Completeness.h"

#include "SharedState.h"

#include "platform/Prompt.h"

namespace kavro {

// A negative code or an empty text counts as missing. Any source but T takes the student's rules,
// and any response but Y counts as unanswered.
bool IsQuestionIncomplete(const questionInfo& q)
{
    if (q.question().isEmpty() || q.Source() < 0 || q.Response() < 0)
        return true;
    const bool teacher = q.strSrc() == u"T";
    const bool answered = q.strRspns() == u"Y";
    if (answered && teacher) {
        return q.authenticity() < 0 || q.uptake() < 0 || q.cognitive() < 0 || q.onePartOfMulti() < 0
            || q.elaborated() < 0 || q.respondName().isEmpty();
    }
    if (answered) {
        return q.authenticity() < 0 || q.uptake() < 0 || q.cognitive() < 0 || q.tResponse() < 0
            || q.elaborated() < 0 || q.respondName().isEmpty();
    }
    if (!teacher)
        return q.respondName().isEmpty();
    return false;
}

qint16 FindNextInvalidQuestion(qint16& episode, qint16& question)
{
    const int n = colEpisodes->count();
    if (n > 0) {
        if (episode < 1 || episode > n)
            episode = 1;
        if (question < 1)
            question = 1;
        int start = question;
        // The extra round returns to the starting episode from its first question. With 3
        // episodes, starting at episode 2, question 5, the order is 2 from question 5, 3, 1, then
        // 2 from question 1.
        for (int round = 0; round <= n; ++round) {
            const QuestionList& list = *colEpisodes->item(episode)->questions();
            for (int i = start; i <= list.count(); ++i) {
                if (IsQuestionIncomplete(*list.item(i))) {
                    question = qint16(i);
                    return 1;
                }
            }
            episode = qint16(episode % n + 1);
            start = 1;
        }
    }
    MsgBox(QStringLiteral("Everything coded; no invalid codes found"), MsgButtons::OK);
    return -1;
}

void FindSpells(const QuestionList& questions, SpellList& starts, SpellList& ends)
{
    starts.clear();
    ends.clear();
    bool inSpell = false;
    int studentRun = 0;
    int candidateStart = 0;
    int teacherRun = 0;
    int teacherRunStart = 0;
    // For T S S S T S T T T the spell opens at 4 with start 2; the lone T at 5 is cancelled by the
    // S at 6, and the third T in a row at 9 closes it with end 6.
    for (int i = 1; i <= questions.count(); ++i) {
        const bool teacher = questions.item(i)->strSrc() == u"T";
        if (!inSpell) {
            if (teacher) {
                studentRun = 0;
            } else {
                ++studentRun;
                if (studentRun == 1)
                    candidateStart = i;
                if (studentRun == 3) {
                    inSpell = true;
                    teacherRun = 0;
                }
            }
        } else if (!teacher) {
            teacherRun = 0;
        } else {
            ++teacherRun;
            if (teacherRun == 1)
                teacherRunStart = i;
            if (teacherRun == 3) {
                starts.add(candidateStart);
                ends.add(teacherRunStart - 1);
                inSpell = false;
                // The count still stands at 3 from the opening; left there, a student run right
                // after the spell would never pass through 1 and 3.
                studentRun = 0;
            }
        }
    }
    if (inSpell) {
        starts.add(candidateStart);
        ends.add(teacherRun == 0 ? questions.count() : teacherRunStart - 1);
    }
}

} // namespace kavro
