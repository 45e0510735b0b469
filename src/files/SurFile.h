#pragma once

#include "platform/FieldValue.h"

#include <QString>

#include <array>

namespace kavro {

// The matrices file (".sur"): six check lists and the 25 items of the two rating scales.

constexpr int kSurListCount = 6;
constexpr int kSurItemCount = 25;
// Boxes of lists 1..6 (index 0 unused).
constexpr std::array<int, 7> kSurListSize = {0, 10, 19, 8, 7, 3, 4};
// Option buttons of item 1..25: five for items 16 and 23, four for the others.
constexpr int SurItemButtons(int item)
{
    return (item == 16 || item == 23) ? 5 : 4;
}

// What the matrices form holds; the writer asks the form, so the form stays the only
// holder of the answers.
class SurAnswers {
public:
    virtual ~SurAnswers() = default;
    virtual bool isChecked(int list, int index) const = 0; // list 1..6, index 0-based; grayed counts
    virtual QString otherText() const = 0;                 // Text5
    virtual int chosenOption(int item) const = 0;          // item 1..25; 0-based index, -1 none
};

// editorSave true: <data>/<base>.sur, no folder made; false (end of class):
// <data>/SUR/<school>/<class>/<base>.sur with the folders made. The numbers are
// normalised first (IdentificationError). The "other" text is written as one line, each
// run of CR and LF in it one blank, since the reader takes it as the rest of its line.
// Written atomically (FileError). Returns the path written.
QString WriteSurFile(bool editorSave, const SurAnswers& form, const QString& school, const QString& classNum,
                     const QString& observation);

// A matrices file as read back.
struct SurContent {
    FieldValue school;
    FieldValue classNum;
    FieldValue observation;
    std::array<std::array<bool, 19>, 7> checked{}; // [list 1..6][index]
    bool otherGiven = false;                       // a "9" in list 1 was followed by its text
    QString otherText;
    std::array<int, 26> chosen{};                  // [item 1..25], -1 when not answered
};

// The largest matrices file read: the writer's files stay far below it (the one text in
// them is a line of the "other" box), anything larger is no matrices file.
constexpr qint64 kMaxSurFileBytes = 1024 * 1024;

// Reads a matrices file; FileFormatError ("Invalid file format") for anything that does
// not have the layout (an end before item 25, an index without a box or button),
// FileTooLargeError (a FileFormatError naming the file and the limit) for a file larger
// than kMaxSurFileBytes, refused before it is read, FileError when it cannot be opened.
SurContent ReadSurFile(const QString& path);
// The same for the bytes of a file (more than kMaxSurFileBytes: "Invalid file format").
SurContent ParseSurFile(const QByteArray& bytes);

} // namespace kavro
