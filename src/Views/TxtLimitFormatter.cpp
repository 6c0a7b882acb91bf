/*
 * Judges a text by its length alone: at the default limit 256 units are Acceptable and 257
 * Invalid, never Intermediate.
 */
#include "Views/TxtLimitFormatter.h"

TxtLimitFormatter::TxtLimitFormatter(QObject *parent) : QValidator(parent)
{
}

bool TxtLimitFormatter::isPartialStringValid(const QString &partialString) const
{
    return partialString.size() <= m_maxLength;
}

QValidator::State TxtLimitFormatter::validate(QString &input, int &) const
{
    return isPartialStringValid(input) ? Acceptable : Invalid;
}
