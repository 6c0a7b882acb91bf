#include "ViewControllers/Charts/ZRPrintViewController.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <QWindow>

QPrinter &ZRPrintViewController::sharedPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void ZRPrintViewController::preparePrinter(QPrinter &printer, int topMargin, int bottomMargin, int leftMargin,
                                           int rightMargin, bool inLandscape)
{
    printer.setPageOrientation(inLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(leftMargin, topMargin, rightMargin, bottomMargin), QPageLayout::Point);
}

QRectF ZRPrintViewController::printRectangle(const QSizeF &paperPoints, const QMarginsF &marginPoints, double scaling)
{
    return QRectF(0, 0, (paperPoints.width() - marginPoints.left() - marginPoints.right()) * scaling,
                  (paperPoints.height() - marginPoints.top() - marginPoints.bottom()) * scaling);
}

QRectF ZRPrintViewController::fittedRectangle(const QSizeF &viewSize, const QRectF &printRect)
{
    if (viewSize.isEmpty() || printRect.isEmpty())
        return QRectF(printRect.topLeft(), QSizeF(0, 0));
    const double scale = std::min(printRect.width() / viewSize.width(), printRect.height() / viewSize.height());
    const QSizeF size = viewSize * scale;
    return QRectF(printRect.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

bool ZRPrintViewController::printView(QWidget *hostView, QPrinter &printer)
{
    if (!hostView)
        return false;
    const QPageLayout layout = printer.pageLayout();
    // The painter's origin is the corner inside the margins; one unit is a printer dot.
    const QRectF pointsRect = printRectangle(layout.fullRect(QPageLayout::Point).size(),
                                             layout.margins(QPageLayout::Point));
    const double dotsPerPoint = printer.resolution() / 72.0;
    const QRectF target = fittedRectangle(QSizeF(hostView->size()),
                                          QRectF(0, 0, pointsRect.width() * dotsPerPoint,
                                                 pointsRect.height() * dotsPerPoint));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(target.topLeft());
    const double scale = target.width() / std::max(1, hostView->width());
    painter.scale(scale, scale);
    // Rendered, not grabbed: the chart is drawn again at the printer's resolution.
    hostView->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return painter.end();
}

void ZRPrintViewController::GenericPrint(QWidget *hostView, int topMargin, int bottomMargin, int leftMargin,
                                         int rightMargin, bool inLandscape)
{
    if (!hostView)
        return;
    QPrinter &printer = sharedPrinter();
    preparePrinter(printer, topMargin, bottomMargin, leftMargin, rightMargin, inLandscape);
    QPrintDialog dialog(&printer, hostView->window());
    dialog.setObjectName(QStringLiteral("chartPrintDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    printView(hostView, printer);
}

bool ZRPrintViewController::GenericChartToClipboard(QWidget *hostView)
{
    if (!hostView)
        return false;
    const qreal ratio = hostView->window() && hostView->window()->windowHandle()
                            ? hostView->window()->windowHandle()->devicePixelRatio()
                            : qApp->devicePixelRatio();
    QImage image(hostView->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        hostView->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(image);
    return !clipboard->image().isNull();
}
