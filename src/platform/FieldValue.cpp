/*
 * Holds a number or a text; the flag set by the factory decides which member the conversions start
 * from.
 */
#include "FieldValue.h"

#include "NumberFormat.h"
#include "NumericText.h"

namespace kavro {

FieldValue FieldValue::number(double value)
{
    FieldValue v;
    v.m_isNumber = true;
    v.m_number = value;
    return v;
}

// The flag stays false, so text "5" never equals number 5.
FieldValue FieldValue::text(const QString& value)
{
    FieldValue v;
    v.m_text = value;
    return v;
}

double FieldValue::toNumber() const
{
    if (m_isNumber)
        return m_number;
    return ParseNumber(m_text).value_or(0.0);
}

QString FieldValue::toText() const
{
    return m_isNumber ? DoubleText(m_number) : m_text;
}

} // namespace kavro
