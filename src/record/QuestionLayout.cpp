#include "QuestionLayout.h"

namespace kavro {

QuestionLayout LayoutFor(QStringView source, QStringView response, bool treatUnknownAsTeacher)
{
    QuestionLayout layout;
    layout.applies[1] = layout.applies[2] = true;
    const bool student = source.compare(u"S", Qt::CaseInsensitive) == 0;
    const bool teacher = !student && (treatUnknownAsTeacher || source.compare(u"T", Qt::CaseInsensitive) == 0);
    const bool yes = response.compare(u"Y", Qt::CaseInsensitive) == 0;
    const bool no = response.compare(u"N", Qt::CaseInsensitive) == 0;
    layout.student = student;
    layout.answered = yes && (student || teacher);

    if (layout.answered) {
        for (int d = 3; d <= 9; ++d)
            layout.applies[d] = true;
        layout.applies[student ? 7 : 8] = false;
        layout.lastBox = 9;
    } else if (student) {
        // Who asks is wanted whatever the response says.
        layout.applies[6] = true;
        layout.lastBox = no ? 6 : 2;
    } else if (teacher && no && source.compare(u"T", Qt::CaseInsensitive) != 0) {
        // Only a teacher's question is known to end unanswered in box 2: the live form
        // asks who answered an unknown source's question, and no box ends the entry.
        layout.applies[6] = true;
        layout.lastBox = 0;
    }
    return layout;
}

} // namespace kavro
