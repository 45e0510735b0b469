#pragma once

#include "platform/TextFile.h"

#include <QStringView>

#include <string>
#include <string_view>

namespace kavro {

// Table lines built in the code page, a piece at a time, and handed to the table in one
// piece: the lines of one listed file, once the whole file has been read and every line
// made, so that a file that fails adds nothing.
class TableLines {
public:
    void clear() { m_bytes.clear(); }
    void put(char ascii) { m_bytes += ascii; }
    void put(std::string_view bytes) { m_bytes += bytes; }
    void put(QStringView text);
    // Plain digits, without a text in between.
    void digits(qint64 value);
    // A number in its shortest form. Durations and counts are whole; the general form is
    // for anything else.
    void number(double value);
    void endLine() { m_bytes += "\r\n"; }

    const std::string& bytes() const { return m_bytes; }
    void appendTo(TextFileWriter& table) const;

private:
    std::string m_bytes;
};

} // namespace kavro
