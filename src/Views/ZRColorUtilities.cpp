#include "Views/ZRColorUtilities.h"

#include <QRgba64>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zrcolor {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads a hexadecimal number from the start of the text as an unsigned 32-bit value: leading
// white space and an optional "0x" are skipped, reading stops at the first non-digit, a value
// too large for 32 bits saturates, and no digits read as 0.
quint32 scanHexInt(const QString &text)
{
    constexpr quint64 max = std::numeric_limits<quint32>::max();
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i + 1 < text.size() && text.at(i) == QLatin1Char('0')
        && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X')))
        i += 2;
    quint64 value = 0;
    for (int digit; i < text.size() && (digit = hexDigit(text.at(i))) >= 0; ++i)
        value = std::min(value * 16 + quint64(digit), max + 1);
    return quint32(std::min(value, max));
}

// A 16-bit channel scaled to 0..255 by `factor`, truncated.
int truncatedChannel(quint16 channel, double factor)
{
    return int(double(channel) / 65535.0 * factor);
}

} // namespace

QColor colorFromHex(const QString &text)
{
    QString digits = text;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    const quint32 value = scanHexInt(digits);
    return QColor(int(value >> 24 & 0xFF), int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF));
}

QString hexadecimalValue(const QColor &color)
{
    if (!color.isValid())
        return {};
    // The odd factor keeps 1.0 at ff while every byte-made component maps back to its byte.
    const QRgba64 rgb = color.toRgb().rgba64();
    constexpr double factor = 255.99998474121094;
    return QString::asprintf("#%02x%02x%02x", truncatedChannel(rgb.red(), factor),
                             truncatedChannel(rgb.green(), factor), truncatedChannel(rgb.blue(), factor));
}

QColor colorWithHexColorString(const QString &text)
{
    // A leading "#" is not a digit, so it reads as black.
    const quint32 value = scanHexInt(text);
    return QColor(int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF));
}

QString hexColor(const QColor &color)
{
    if (!color.isValid())
        return {};
    const QRgba64 rgb = color.toRgb().rgba64();
    // Integer scaling: a component made from a byte comes back as that byte, not one below.
    auto channel = [](quint16 c) { return int(quint32(c) * 255u / 65535u); };
    return QString::asprintf("#%02X%02X%02X", channel(rgb.red()), channel(rgb.green()), channel(rgb.blue()));
}

QColor fromRgba(const ZRRgba &rgba)
{
    return QColor::fromRgbF(float(rgba.red), float(rgba.green), float(rgba.blue), float(rgba.alpha));
}

qreal relativeLuminance(const QColor &color)
{
    auto linear = [](qreal channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal la = relativeLuminance(a);
    const qreal lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextColor(const QColor &background)
{
    const QColor light(Qt::white);
    const QColor dark(34, 34, 34);
    return contrastRatio(background, light) > contrastRatio(background, dark) ? light : dark;
}

} // namespace zrcolor
