#pragma once
// Colours from and to hexadecimal text, and from the core's plain colour values.

#include "Model/ZRRgba.h"

#include <QColor>
#include <QString>

namespace zrcolor {

// "#RRGGBBAA" (the "#" optional; leading blanks and "0x" accepted). Reading stops at the first
// character that is not a hex digit and the digits read are taken as one 32-bit number, so
// "#00FF00" is 0x0000FF00: blue, transparent. No digits give transparent black; more than
// eight significant digits give opaque white.
QColor colorFromHex(const QString &text);
// "#rrggbb" in lower case; alpha is not written. A null string for an invalid colour.
QString hexadecimalValue(const QColor &color);

// The older form: "RRGGBB", opaque; a leading "#" is not accepted and gives black.
QColor colorWithHexColorString(const QString &text);
// "#RRGGBB" in upper case; alpha is not written.
QString hexColor(const QColor &color);

QColor fromRgba(const ZRRgba &rgba);

// The relative luminance of a colour (0 black, 1 white), as contrast rules measure it.
qreal relativeLuminance(const QColor &color);
// The contrast ratio of two colours, from 1 (none) to 21 (black on white).
qreal contrastRatio(const QColor &a, const QColor &b);
// White or a near-black, whichever stands out more against `background`.
QColor readableTextColor(const QColor &background);

} // namespace zrcolor
