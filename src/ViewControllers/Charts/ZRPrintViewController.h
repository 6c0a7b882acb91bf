#pragma once
// Printing and copying a chart: the chart's hosting view printed alone on one page through the
// print dialog, scaled uniformly to fit inside the margins and centred there; or its picture put
// on the clipboard. The print settings are the program's shared ones: margins and orientation
// chosen here stay for the next print.

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

class QPrinter;
class QWidget;

class ZRPrintViewController
{
public:
    // Prints `hostView` through the print dialog (modal); nothing when the dialog is cancelled.
    static void GenericPrint(QWidget *hostView, int topMargin, int bottomMargin, int leftMargin, int rightMargin,
                             bool inLandscape);
    // Puts a picture of `hostView` at its on-screen size on the clipboard; whether it took it.
    static bool GenericChartToClipboard(QWidget *hostView);

    // The shared printer behind every chart print.
    static QPrinter &sharedPrinter();
    // Sets the margins (points) and orientation on `printer`, as a print does before its dialog.
    static void preparePrinter(QPrinter &printer, int topMargin, int bottomMargin, int leftMargin, int rightMargin,
                               bool inLandscape);
    // The area inside the margins, from (0, 0), in points: (paper − margins) × scaling.
    static QRectF printRectangle(const QSizeF &paperPoints, const QMarginsF &marginPoints, double scaling = 1.0);
    // Where a view of `viewSize` is drawn inside `printRect`: scaled uniformly and centred.
    static QRectF fittedRectangle(const QSizeF &viewSize, const QRectF &printRect);
    // Draws `hostView` on the prepared printer's one page; false when the printer cannot paint.
    static bool printView(QWidget *hostView, QPrinter &printer);
};
