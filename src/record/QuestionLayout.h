#pragma once

#include <QString>
#include <QStringView>

namespace kavro {

// Which of the nine coding dimensions a question needs, by who asked it (Source letter)
// and whether it was answered (Response letter). Source and Response always apply.
//
//   teacher, answered (T, Y):      1-7 and 9    (no close down/answer/open up)
//   student, answered (S, Y):      1-6, 8, 9    (no one part of multiple response)
//   teacher, not answered (T, N):  1, 2
//   student, not answered (S, N):  1, 2, 6      (who asks)
//
// A source that is neither T nor S is not known to be a teacher's: the live question form
// lays such a question out as a teacher's while it is being typed (treatUnknownAsTeacher),
// but asks who answered it when it was not answered, and then no box ends the entry
// (Ctrl+N or "&Next Q" do); the question editor shows only what the stored codes prove.
struct QuestionLayout {
    bool applies[10] = {}; // [1..9]
    bool student = false;  // the respondent box asks "Who asks question?"
    bool answered = false; // Response Y: the heading above boxes 8 and 9 shows
    int lastBox = 2;       // the box whose Enter finishes the entry; 0 for none
};

QuestionLayout LayoutFor(QStringView source, QStringView response, bool treatUnknownAsTeacher);

} // namespace kavro
