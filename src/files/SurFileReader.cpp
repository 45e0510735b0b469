#include "SurFile.h"

#include "platform/FileError.h"
#include "platform/NumericText.h"
#include "platform/TextFile.h"

#include <optional>

namespace kavro {

namespace {

const QString kInvalidFormat = QStringLiteral("Invalid file format");

// A numeric field as the index of a box or button: the number rounded to a whole one,
// halves to even; nullopt for any other field.
std::optional<int> fieldIndex(QByteArrayView field)
{
    const auto value = ParseNumberBytes(field);
    if (!value)
        return std::nullopt;
    const auto index = NumberToInt16(*value);
    if (!index)
        throw FileFormatError(kInvalidFormat);
    return int(*index);
}

void readItem(TextFileReader& in, SurContent& content, int item)
{
    const auto index = fieldIndex(in.readFieldBytes());
    if (!index)
        return;
    if (*index < 0 || *index >= SurItemButtons(item))
        throw FileFormatError(kInvalidFormat);
    content.chosen[item] = *index;
}

SurContent readContent(TextFileReader& in)
{
    SurContent content;
    content.chosen.fill(-1);

    // A file without its title line begins with the school number. Nothing in a title is
    // looked at: a comma in it does not make a header field of what follows.
    content.school = in.readValue();
    if (!IsNumeric(content.school.toText())) {
        if (!in.atLineStart())
            in.readLineBytes();
        content.school = in.readValue();
    }
    content.classNum = in.readValue();
    content.observation = in.readValue();

    // "MATRICES" and the heading of the first list, which holds a comma.
    in.readLineBytes();
    in.readLineBytes();

    // Each list ends at the first field that is not a number: the next heading, or after
    // the last list the separator line.
    for (int list = 1; list <= kSurListCount; ++list) {
        for (;;) {
            const auto index = fieldIndex(in.readFieldBytes());
            if (!index)
                break;
            if (*index < 0 || *index >= kSurListSize[list])
                throw FileFormatError(kInvalidFormat);
            content.checked[list][*index] = true;
            if (list == 1 && *index == 9) {
                content.otherGiven = true;
                content.otherText = in.readLine();
            }
        }
    }

    in.readFieldBytes(); // "Instructional Dimensions Scale"
    for (int item = 1; item <= 7; ++item)
        readItem(in, content, item);
    in.readFieldBytes(); // "Student Engagement Scale"
    for (int item = 8; item <= kSurItemCount; ++item)
        readItem(in, content, item);
    return content;
}

// Every layout fault, reading past the end included, is the one message.
SurContent parse(TextFileReader& in)
{
    try {
        return readContent(in);
    } catch (const FileFormatError&) {
        throw FileFormatError(kInvalidFormat);
    }
}

} // namespace

SurContent ParseSurFile(const QByteArray& bytes)
{
    if (bytes.size() > kMaxSurFileBytes)
        throw FileFormatError(kInvalidFormat);
    TextFileReader in(bytes);
    return parse(in);
}

SurContent ReadSurFile(const QString& path)
{
    return ParseSurFile(ReadWholeFile(path, kMaxSurFileBytes));
}

} // namespace kavro
