#pragma once

#include <QString>

namespace kavro {

// A field read "as number or text": a number when the field is an unquoted numeric text,
// otherwise the text itself. Shown again as text it gives the number's plain form.
class FieldValue {
public:
    FieldValue() = default;
    static FieldValue number(double value);
    static FieldValue text(const QString& value);

    bool isNumber() const { return m_isNumber; }
    double toNumber() const; // a text value converts when it is numeric, else 0
    QString toText() const;

    bool operator==(const FieldValue& other) const = default;

private:
    bool m_isNumber = false;
    double m_number = 0;
    QString m_text;
};

} // namespace kavro
