#pragma once
// Printing and copying a chart: the chart's hosting view printed alone on one page through the
// print dialog, scaled uniformly to fit inside the margins and centred there; or its picture put
// on the clipboard. The print settings are the program's shared ones: margins and orientation
// chosen here stay for the next print.
//
// An instance is the printable chart page: the net value of a month with its changes, pictures
// of the charts, and the value history drawn like the line chart (for the chart type, item and
// options its settings popover stores), with a "Print now" button.

#include "Model/ZRPrintPageData.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QPainter;
class QPrinter;
class QValueAxis;
class QCategoryAxis;
class ZRData;
class ZRImageButton;

class ZRPrintViewController : public QWidget
{
    Q_OBJECT

public:
    // Prints `hostView` through the print dialog (modal); nothing when the dialog is cancelled.
    // Without an orientation the dialog's own choice stands. A PDF file is never written over a
    // file of `store`'s data set.
    static void GenericPrint(const ZRData &store, QWidget *hostView, int topMargin, int bottomMargin, int leftMargin,
                             int rightMargin, std::optional<bool> inLandscape);
    // Puts a picture of `hostView` at its on-screen size on the clipboard; whether it took it.
    static bool GenericChartToClipboard(QWidget *hostView);
    // The right-click menu of a chart's hosting view, at `pos` in it: "Print..." and "Copy".
    static void showChartMenu(QWidget *hostView, const QPoint &pos, const std::function<void()> &print,
                              const std::function<void()> &copy);

    // The shared printer behind every chart print.
    static QPrinter &sharedPrinter();
    // Sets the margins (points) and, when given, the orientation on `printer`, as a print does
    // before its dialog.
    static void preparePrinter(QPrinter &printer, int topMargin, int bottomMargin, int leftMargin, int rightMargin,
                               std::optional<bool> inLandscape);
    // The area inside the margins, from (0, 0), in points: (paper − margins) × scaling.
    static QRectF printRectangle(const QSizeF &paperPoints, const QMarginsF &marginPoints, double scaling = 1.0);
    // Where a view of `viewSize` is drawn inside `printRect`: scaled uniformly and centred.
    static QRectF fittedRectangle(const QSizeF &viewSize, const QRectF &printRect);
    // Draws `hostView` on the prepared printer's one page; false when the printer cannot paint.
    static bool printView(QWidget *hostView, QPrinter &printer);
    // The finest a page is printed as a picture: a page of a printer or PDF file of 1200 dpi is
    // not drawn as a picture of a hundred million pixels.
    static constexpr int kPrintDpi = 300;
    // Writes what `draw` paints as the PDF file the print dialog chose for `printer`, with the
    // printer's page, resolution and title. The printer's own PDF output does not look at what
    // its writes return, so a disk that fills up would leave a cut file that passes for printed;
    // this goes through the report writer instead, whole or not at all. None on success, else
    // the reason, the disk's cause before `failure`.
    static std::optional<QString> writePrinterPdf(
        const QPrinter &printer, const QString &failure,
        const std::function<void(QPainter &, const std::function<bool()> &nextPage)> &draw);

    // --- The printable chart page ------------------------------------------------------------
    explicit ZRPrintViewController(ZRData &store, QWidget *parent = nullptr);
    ~ZRPrintViewController() override;

    // The first call loads the data; later ones only lay out the axes again.
    void refreshView();
    void zrDataReFetchedHandler();

    void setZR(const QString &month, const QString &year, const QString &zr, const QString &zrChange,
               const QString &zrChangeP, const QString &assets, const QString &liabilities);
    void setGoalDiff(const QString &text);
    void setYearStartDiff(const QString &text);
    void setYoYDiff(const QString &text);
    void setPieChartImage(const QImage &pie, const QImage &line);

    // Prints the chart with the page's own margins, keeping the orientation chosen last.
    void printBtnHandler();
    // Asks the opener to close the page ("zrPrintClose").
    void closePressed();

    // --- State (read by tests) ---------------------------------------------------------------
    const zrprintpage::PageSettings &pageSettings() const { return m_settings; }
    const QList<ZRChartLog> &dataArray() const { return m_points; }
    QString title() const;
    QLineSeries *plot(zrprintpage::Plot plot) const;

    QWidget *toolbarView = nullptr;
    QWidget *contentView = nullptr;
    ZRImageButton *lockButton = nullptr; // "Print now"
    QChartView *hostView = nullptr;
    QLabel *monthCtl = nullptr, *yearCtl = nullptr, *zrCtl = nullptr, *zrChangeCtl = nullptr;
    QLabel *assetsCtl = nullptr, *liabilitiesCtl = nullptr, *goalLblCtl = nullptr, *goalCtl = nullptr;
    QLabel *changeYoYCtl = nullptr, *changeYCtl = nullptr;
    QLabel *pieChartZRImageView = nullptr, *lineChartImageView = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUpView();
    void configureAxes();

    ZRData *m_store = nullptr;
    zrprintpage::PageSettings m_settings;
    QList<ZRChartLog> m_points;
    QList<ZRChartLog> m_shown; // m_points as the page draws them
    bool m_loaded = false;
    QChart *m_chart = nullptr;
    QCategoryAxis *m_xAxis = nullptr;
    QCategoryAxis *m_yAxis = nullptr;
    QList<QLineSeries *> m_plots; // by zrprintpage::Plot
};
