/*
 * Writes the answers of the matrices form as lines of text whose order is the format: the reader
 * finds lists and items by position, not by the wording of headings. The numbers are normalised
 * and the folder checked or created first, then all lines are gathered in the writer, and the file
 * itself is written only by the final save.
 */
#include "SurFile.h"

#include "ObservationFiles.h"
#include "Version.h"

#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "record/SharedState.h"

#include <QFileInfo>

namespace kavro {

namespace {

// lastIndex is inclusive. A list without ticks writes nothing; the reader ends it at the next
// field that is not a number.
void WriteCheckedBoxes(TextFileWriter& out, const SurAnswers& form, int list, int lastIndex)
{
    for (int i = 0; i <= lastIndex; ++i) {
        if (form.isChecked(list, i))
            out.writeLine(QString::number(i));
    }
}

void WriteItems(TextFileWriter& out, const SurAnswers& form, int first, int last)
{
    for (int item = first; item <= last; ++item) {
        const int chosen = form.chosenOption(item);
        // An unanswered item still takes its line, because items are numbered by position. "N/A"
        // is not numeric, so it reads back as -1, while 0 is the first button.
        out.writeLine(chosen >= 0 ? QString::number(chosen) : QStringLiteral("N/A"));
    }
}

} // namespace

QString WriteSurFile(bool editorSave, const SurAnswers& form, const QString& school, const QString& classNum,
                     const QString& observation)
{
    const QString s = NormalizeIdentification(school);
    const QString c = NormalizeIdentification(classNum);
    const QString o = NormalizeIdentification(observation);

    QString path;
    if (editorSave) {
        if (!QFileInfo(gDataPath).isDir())
            throw FileError(gDataPath, QStringLiteral("the data folder does not exist"));
        path = JoinPath(gDataPath, ObservationBaseName(s, c, o) + KindExtension(FileKind::Sur));
    } else {
        CreateObservationFolders(FileKind::Sur, s, c);
        path = ObservationPath(FileKind::Sur, s, c, o);
    }

    TextFileWriter out;
    // The leading asterisks make the first field non-numeric, which is how the reader tells a
    // title from a school number.
    out.writeLine(QStringLiteral("********* Kavro ") + VersionText() + QStringLiteral(" SUR file *********"));
    out.writeLine(s + QStringLiteral(", ") + c + QStringLiteral(", ") + o);
    out.writeLine(QStringLiteral("MATRICES"));

    out.writeLine(QStringLiteral("In today's observation, evaluation for student success is based on:"));
    WriteCheckedBoxes(out, form, 1, 8);
    // Box 9 is kept out of the loop because its text must follow directly. The line is written
    // even when the text is empty: the reader takes whatever follows "9" as that text and would
    // otherwise swallow the next heading.
    if (form.isChecked(1, 9)) {
        out.writeLine(QStringLiteral("9"));
        out.writeOneLine(form.otherText());
    }
    out.writeLine(QStringLiteral("Today 's materials used include:"));
    WriteCheckedBoxes(out, form, 2, kSurListSize[2] - 1);
    out.writeLine(QStringLiteral("Today 's writing activities include:"));
    WriteCheckedBoxes(out, form, 3, kSurListSize[3] - 1);
    // Readers take this heading as one line, line feed included.
    out.writeLine(QStringLiteral("Today 's types of writing include:\nINFORMATIONAL:"));
    WriteCheckedBoxes(out, form, 4, kSurListSize[4] - 1);
    out.writeLine(QStringLiteral("IMAGINATIVE :"));
    WriteCheckedBoxes(out, form, 5, kSurListSize[5] - 1);
    out.writeLine(QStringLiteral("PERSONAL :"));
    WriteCheckedBoxes(out, form, 6, kSurListSize[6] - 1);
    // This line ends list 6 for the reader, which then skips one heading. Without it, the heading
    // would end the list and item 1 would be skipped.
    out.writeLine(QString(76, u'='));

    out.writeLine(QStringLiteral("Instructional Dimensions Scale"));
    WriteItems(out, form, 1, 7);
    out.writeLine(QStringLiteral("Student Engagement Scale"));
    WriteItems(out, form, 8, kSurItemCount);

    out.save(path);
    return path;
}

} // namespace kavro
