/*
 * Draws one page of a report onto a white image, so a test can look at its pixels.
 */
#pragma once

#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

#include <QImage>
#include <QPainter>

// A page as it prints, one pixel per point.
inline QImage renderPage(const ZRReportPrintView &view, int page)
{
    QImage image(QSize(int(view.pageWidth()), view.pageHeight()), QImage::Format_RGB32);
    // 72 / 0.0254 is 2834.6, which rounds to 2835.
    const int dotsPerMeter = qRound(72 / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.drawPage(painter, page);
    return image;
}
