/*
 * Paints a luggage-label icon in a tag's colours and a badge with a currency's text. Both are
 * drawn in logical units on a canvas of twice as many pixels. Only the badge carries a pixel ratio
 * of 2; the label is a plain 48 by 48 image.
 */
#include "ViewControllers/Inventory/ZRItemEditorImages.h"

#include "Model/ZRData.h"
#include "Views/ZRColorUtilities.h"

#include <QPainter>
#include <QPainterPath>

QImage zrTagImage(const QString &imageName, const QMap<QString, ZRRgba> &colours)
{
    // "blueTag" becomes "BLUE", which keys the fill, and "BLUE_LINE" keys the outline. A name
    // without the suffix works as well.
    QString colour = imageName;
    if (colour.endsWith(QStringLiteral("Tag")))
        colour.chop(3);
    colour = colour.toUpper();
    if (!colours.contains(colour))
        colour = QStringLiteral("WHITE");

    // Drawn at twice its 24-point size, for dense screens.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    // A luggage label pointing left, with its hole.
    QPainterPath label;
    label.moveTo(2, 12);
    label.lineTo(8, 5);
    label.lineTo(21, 5);
    label.quadTo(22, 5, 22, 6);
    label.lineTo(22, 18);
    label.quadTo(22, 19, 21, 19);
    label.lineTo(8, 19);
    label.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(9, 12), 1.8, 1.8);
    painter.setPen(QPen(zrcolor::fromRgba(colours.value(colour + QStringLiteral("_LINE"))), 1.2));
    painter.setBrush(zrcolor::fromRgba(colours.value(colour)));
    // Cutting the hole out of the path leaves it transparent and gives it an outline too.
    painter.drawPath(label.subtracted(hole));
    return image;
}

QPixmap zrCurrencyFlagPixmap(const QString &imageName, const QSize &size)
{
    QPixmap pixmap(size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    // An empty name gives a fully transparent badge that still has the requested size.
    if (imageName.isEmpty())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(0x9a, 0x9a, 0xa0));
    painter.setBrush(QColor(0xf2, 0xf2, 0xf5));
    painter.drawRoundedRect(bounds, 3, 3);
    QFont font = painter.font();
    font.setBold(true);
    // Half the badge's height, but at least 8 pixels: a height of 24 gives 12, a height of 10
    // gives 8.
    font.setPixelSize(qMax(8, size.height() / 2));
    painter.setFont(font);
    painter.setPen(QColor(0x40, 0x40, 0x48));
    painter.drawText(bounds, Qt::AlignCenter, imageName);
    return pixmap;
}
