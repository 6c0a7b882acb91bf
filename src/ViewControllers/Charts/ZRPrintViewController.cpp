/*
 * Puts a widget on paper, into a PDF file or on the clipboard, and builds a page of figures,
 * pictures and a line chart whose chart prints the same way. A print goes through one shared
 * printer: margins are set, the dialog runs, and the widget is drawn as one picture that each copy
 * shows, either on the printer or through a PDF writer given the same layout and resolution. The
 * page reads its settings once, when built; loading fills the plots from the store and then fits
 * both axes to the points shown, so the axes depend on the points having been set first.
 */
#include "ViewControllers/Charts/ZRPrintViewController.h"

#include "Model/ZRChartMath.h"
#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Charts/ZRChartStyle.h"
#include "ViewControllers/Reports/Print/ZRReportWriter.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRSaveFeedback.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QSettings>
#include <QVBoxLayout>
#include <QClipboard>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <QWindow>

QPrinter &ZRPrintViewController::sharedPrinter()
{
    // Made at the first call, since a QPrinter needs the application object to exist. Later calls
    // get the same object, so what the user chose in one print dialog is still set when the next
    // one opens, apart from what preparePrinter sets again.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void ZRPrintViewController::preparePrinter(QPrinter &printer, int topMargin, int bottomMargin, int leftMargin,
                                           int rightMargin, std::optional<bool> inLandscape)
{
    // Without a value the orientation stays as the shared printer has it, for instance as chosen
    // in the last dialog.
    if (inLandscape)
        printer.setPageOrientation(*inLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // QMarginsF takes left, top, right, bottom, while this method takes top, bottom, left, right:
    // keep the two orders apart when changing either.
    printer.setPageMargins(QMarginsF(leftMargin, topMargin, rightMargin, bottomMargin), QPageLayout::Point);
}

QRectF ZRPrintViewController::printRectangle(const QSizeF &paperPoints, const QMarginsF &marginPoints, double scaling)
{
    // The origin is 0, 0 because a page painter starts at the corner inside the margins; adding
    // the margins here would count them twice. Paper of 595 × 842 points with margins of 0 left,
    // 50 top, 20 right and 30 bottom gives 575 × 762 at a scaling of 1.
    return QRectF(0, 0, (paperPoints.width() - marginPoints.left() - marginPoints.right()) * scaling,
                  (paperPoints.height() - marginPoints.top() - marginPoints.bottom()) * scaling);
}

QRectF ZRPrintViewController::fittedRectangle(const QSizeF &viewSize, const QRectF &printRect)
{
    // An empty size on either side would divide by zero or give a meaningless scale, so the result
    // is then a rectangle of no size at the corner.
    if (viewSize.isEmpty() || printRect.isEmpty())
        return QRectF(printRect.topLeft(), QSizeF(0, 0));
    // The smaller ratio lets the whole view fit with its proportions kept. A view of 800 × 400 in
    // 575 × 762 has ratios of 0.71875 and 1.905; the first gives 575 × 287.5, centred with its top
    // at 237.25.
    const double scale = std::min(printRect.width() / viewSize.width(), printRect.height() / viewSize.height());
    const QSizeF size = viewSize * scale;
    return QRectF(printRect.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

namespace {

// Draws `hostView` scaled to fit the area inside the margins of a page laid out by `layout`, on a
// device of `resolution` dots per inch whose origin is the corner inside the margins.
void drawFitted(QWidget *hostView, QPainter &painter, const QPageLayout &layout, int resolution)
{
    const QRectF pointsRect = ZRPrintViewController::printRectangle(layout.fullRect(QPageLayout::Point).size(),
                                                                    layout.margins(QPageLayout::Point));
    // A point is 1/72 inch: at 144 dots per inch there are 2 dots to a point, and an area of 575 ×
    // 762 points becomes 1150 × 1524 dots.
    const double dotsPerPoint = resolution / 72.0;
    const QRectF target = ZRPrintViewController::fittedRectangle(
        QSizeF(hostView->size()), QRectF(0, 0, pointsRect.width() * dotsPerPoint, pointsRect.height() * dotsPerPoint));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moved before scaling, so the offset counts in device dots; the other way round it would be
    // scaled as well and the chart would be off centre.
    painter.translate(target.topLeft());
    // One factor serves both directions, as fittedRectangle keeps the view's proportions. The
    // lower bound of 1 avoids a division by zero for a view without width.
    const double scale = target.width() / std::max(1, hostView->width());
    painter.scale(scale, scale);
    // Rendered, not grabbed: the chart is drawn again at the printer's resolution.
    hostView->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

// The area inside the margins of a page laid out by `layout`, in points.
QSizeF printArea(const QPageLayout &layout)
{
    return ZRPrintViewController::printRectangle(layout.fullRect(QPageLayout::Point).size(),
                                                 layout.margins(QPageLayout::Point))
        .size();
}

// As drawFitted, as a picture of at most kPrintDpi on white, in shades of grey when `grey`, to be
// drawn over the area inside the margins. A picture, since a PDF (a file, or what goes to a
// printer) drops the see-through of a gradient: the value chart's light area printed in full colour.
QImage chartPicture(QWidget *hostView, const QPageLayout &layout, int resolution, bool grey)
{
    // The cap bounds the picture's memory, which grows with the square of the resolution: 575 ×
    // 762 points at 1200 dots per inch would be 9583 × 12700 pixels, about 490 MB at four bytes
    // each.
    const int dpi = std::min(resolution, ZRPrintViewController::kPrintDpi);
    // At least one pixel each way, since a painter cannot begin on an image of no size.
    QImage picture((printArea(layout) * dpi / 72.0).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the view is rendered without its window background,
    // so the white has to be laid down first.
    picture.fill(Qt::white);
    {
        // The painter lives in its own block so that it has ended before the picture is converted
        // or returned.
        QPainter onPicture(&picture);
        drawFitted(hostView, onPicture, layout, dpi);
    }
    return grey ? picture.convertToFormat(QImage::Format_Grayscale8) : picture;
}

// The chart on `copies` pages, `nextPage` starting each further one (its false ends there).
void drawCopies(QWidget *hostView, QPainter &painter, const QPageLayout &layout, int resolution, int copies,
                bool grey, const std::function<bool()> &nextPage)
{
    // The chart is drawn once as a picture that every copy shows.
    const QImage picture = chartPicture(hostView, layout, resolution, grey);
    // Kept exact: the lines and the lettering of a chart blur in a JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // A count below 1 still prints once. A new page is asked for before each further copy rather
    // than after each one, so three copies ask twice and no blank page follows the last.
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        if (copy > 0 && !nextPage())
            return;
        // The target is measured in dots of the device's full resolution, while the picture may
        // hold fewer pixels because of the cap; the painter stretches it to the same area on
        // paper.
        painter.drawImage(QRectF(QPointF(), printArea(layout) * resolution / 72.0), picture);
    }
}

} // namespace

bool ZRPrintViewController::printView(QWidget *hostView, QPrinter &printer)
{
    if (!hostView)
        return false;
    QPainter painter;
    // Beginning opens the print job and fails when the printer cannot be used; GenericPrint then
    // tells the user at the chart.
    if (!painter.begin(&printer))
        return false;
    // The copies the print dialog asks for, where the printer does not make them itself.
    // The printer turns the page grey itself when asked.
    drawCopies(hostView, painter, printer.pageLayout(), printer.resolution(),
               printer.supportsMultipleCopies() ? 1 : printer.copyCount(), false,
               [&printer] { return printer.newPage(); });
    return painter.end();
}

std::optional<QString> ZRPrintViewController::writePrinterPdf(
    const QPrinter &printer, const QString &failure,
    const std::function<void(QPainter &, const std::function<bool()> &nextPage)> &draw)
{
    return zrreport::writePdfPages(
        printer.outputFileName(), failure,
        [&printer](QPdfWriter &writer) {
            // The layout and resolution must equal the printer's: GenericPrint's drawing function
            // works out its target from the printer, and on a writer with other values the picture
            // would come out at the wrong size or place.
            writer.setPageLayout(printer.pageLayout());
            writer.setResolution(printer.resolution());
            writer.setTitle(printer.docName());
        },
        draw);
}

void ZRPrintViewController::GenericPrint(const ZRData &store, QWidget *hostView, int topMargin, int bottomMargin,
                                         int leftMargin, int rightMargin, std::optional<bool> inLandscape)
{
    if (!hostView)
        return;
    QPrinter &printer = sharedPrinter();
    preparePrinter(printer, topMargin, bottomMargin, leftMargin, rightMargin, inLandscape);
    QPrintDialog dialog(&printer, hostView->window());
    dialog.setObjectName(QStringLiteral("chartPrintDialog"));
    // Cancelling ends here, but the margins and orientation set above stay on the shared printer.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString what = zrText("The chart could not be printed.");
    // The name stays empty unless the output is a PDF, and an empty name sends the job down the
    // printer path below.
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    // Static, so it still refers to the message after this call has returned and all calls share
    // it; the QPointer turns null by itself when the popover is destroyed.
    static QPointer<KWTPopover> message;
    if (!file.isEmpty()) {
        // Asked before writing starts, so a refused file is not touched by this print.
        if (const auto refusal = zrreport::refusedTarget(store, file)) {
            zrsave::showMessage(message, hostView, hostView, *refusal);
            return;
        }
        const auto failure = writePrinterPdf(
            printer, what, [&](QPainter &painter, const std::function<bool()> &nextPage) {
                // A PDF file makes no copies of its own, nor turns anything grey.
                drawCopies(hostView, painter, printer.pageLayout(), printer.resolution(), printer.copyCount(),
                           printer.colorMode() == QPrinter::GrayScale, nextPage);
            });
        if (failure)
            zrsave::showMessage(message, hostView, hostView, *failure);
        // The PDF path ends here whether or not it failed, so the same job never also goes to
        // printView.
        return;
    }
    if (printView(hostView, printer))
        return;
    // Nothing was printed (no printer): said at the chart.
    zrsave::showMessage(message, hostView, hostView, what);
}

bool ZRPrintViewController::GenericChartToClipboard(QWidget *hostView)
{
    if (!hostView)
        return false;
    // A widget's window has no window handle until its native window exists; the application's
    // ratio stands in then. With a ratio of 2, a view of 600 × 400 gives an image of 1200 × 800
    // pixels.
    const qreal ratio = hostView->window() && hostView->window()->windowHandle()
                            ? hostView->window()->windowHandle()->devicePixelRatio()
                            : qApp->devicePixelRatio();
    QImage image(hostView->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before painting, so the painter works in the view's own coordinates. Without it a view
    // at a ratio of 2 would fill only the top left quarter of the image.
    image.setDevicePixelRatio(ratio);
    // Clears the undefined pixels of the new image; wherever the view paints nothing, the copy
    // stays see-through.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        hostView->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(image);
    // Reads the clipboard back, so the result tells whether an image really arrived there.
    return !clipboard->image().isNull();
}

void ZRPrintViewController::showChartMenu(QWidget *hostView, const QPoint &pos, const std::function<void()> &print,
                                          const std::function<void()> &copy)
{
    // The menu can live on the stack because exec returns only once it has closed. The view is the
    // context of both actions and gives the position its coordinates, so it must not be null.
    QMenu menu(hostView);
    menu.addAction(zrText("Print..."), hostView, print);
    menu.addAction(zrText("Copy"), hostView, copy);
    menu.exec(hostView->mapToGlobal(pos));
}

// --- The printable chart page --------------------------------------------------------------------

namespace {

using namespace zrchartstyle;

QString percentText(double value)
{
    // The sign is dropped here and shown by parentheses instead: −3.456 becomes (3.46)% and 3.456
    // becomes 3.46%, with the locale's decimal sign. The test uses the unrounded value, so −0.001
    // reads (0.00)%.
    const QString number = QLocale().toString(std::abs(value), 'f', 2);
    return value < 0 ? QStringLiteral("(%1)%").arg(number) : number + QLatin1Char('%');
}

} // namespace

ZRPrintViewController::ZRPrintViewController(ZRData &store, QWidget *parent) : QWidget(parent), m_store(&store)
{
    setObjectName(QStringLiteral("ZRPrintViewController"));
    // Read before setUpView, which takes the plots' line width from the settings. The store is
    // kept as a pointer and must outlive the page.
    m_settings = zrprintpage::readPageSettings(QSettings());
    setUpView();
}

ZRPrintViewController::~ZRPrintViewController() = default;

void ZRPrintViewController::setUpView()
{
    fillBackground(this, Qt::white);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolbarView = new QWidget(this);
    toolbarView->setObjectName(QStringLiteral("toolbarView"));
    toolbarView->setFixedHeight(51);
    fillBackground(toolbarView, QColor(0x4a, 0x4f, 0x57));
    layout->addWidget(toolbarView);

    // The button is in no layout; resizeEvent places it.
    lockButton = imageButton(toolbarView, QStringLiteral("printNowButton"),
                             {QStringLiteral("PrintN"), QStringLiteral("PrintR"), QStringLiteral("PrintH")},
                             zrText("Print now"), 23);
    lockButton->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    lockButton->setAction([this] { printBtnHandler(); });

    contentView = new QWidget(this);
    contentView->setObjectName(QStringLiteral("contentView"));
    auto *content = new QVBoxLayout(contentView);
    content->setContentsMargins(20, 12, 20, 12);
    auto *figures = new QGridLayout;
    // Makes an empty label on the content view, its object name equal to the member it is stored
    // in.
    auto field = [this](const char *name) {
        auto *label = new QLabel(contentView);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    monthCtl = field("monthCtl");
    yearCtl = field("yearCtl");
    zrCtl = field("zrCtl");
    QFont big = zrCtl->font();
    big.setPointSizeF(20);
    zrCtl->setFont(big);
    zrChangeCtl = field("zrChangeCtl");
    assetsCtl = field("assetsCtl");
    liabilitiesCtl = field("liabilitiesCtl");
    goalLblCtl = field("goalLblCtl");
    goalLblCtl->setText(zrText("Goal"));
    goalCtl = field("goalCtl");
    // The goal's caption and figure stay hidden until setGoalDiff gives them a text.
    goalLblCtl->hide();
    goalCtl->hide();
    changeYCtl = field("changeYCtl");
    changeYoYCtl = field("changeYoYCtl");
    figures->addWidget(monthCtl, 0, 0);
    figures->addWidget(yearCtl, 0, 1);
    figures->addWidget(zrCtl, 1, 0, 1, 2);
    figures->addWidget(zrChangeCtl, 1, 2);
    figures->addWidget(assetsCtl, 2, 0);
    figures->addWidget(liabilitiesCtl, 2, 1);
    figures->addWidget(changeYCtl, 3, 0);
    figures->addWidget(changeYoYCtl, 3, 1);
    figures->addWidget(goalLblCtl, 4, 0);
    figures->addWidget(goalCtl, 4, 1);
    // Column 3 holds no field: it takes the spare width, so the figures stay together at the left.
    figures->setColumnStretch(3, 1);
    content->addLayout(figures);

    auto *pictures = new QHBoxLayout;
    pieChartZRImageView = field("pieChartZRImageView");
    lineChartImageView = field("lineChartImageView");
    pictures->addWidget(pieChartZRImageView);
    pictures->addWidget(lineChartImageView);
    pictures->addStretch(1);
    content->addLayout(pictures);

    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setBackgroundVisible(false);
    m_chart->setPlotAreaBackgroundVisible(false);
    m_chart->setTitleFont(lightFont(13.5, FontUnit::Points));
    m_chart->setTitleBrush(rgba(0.3, 0.3, 0.3));
    // The chart view takes ownership of the chart, and the series and axes made below belong to
    // the chart in turn.
    hostView = new QChartView(m_chart, contentView);
    hostView->setObjectName(QStringLiteral("hostView"));
    hostView->setRenderHint(QPainter::Antialiasing);
    hostView->setMinimumHeight(320);
    content->addWidget(hostView, 1);
    layout->addWidget(contentView, 1);

    m_xAxis = addCategoryAxis(m_chart, Qt::AlignBottom, lightFont(9, FontUnit::Points));
    m_yAxis = addCategoryAxis(m_chart, Qt::AlignLeft, lightFont(9, FontUnit::Points));

    // The order matters: plot() uses the value of zrprintpage::Plot as the index into m_plots, so
    // a series added or moved here must match that enum.
    const QList<QPair<QString, QColor>> plots{{QStringLiteral("ZR_PLOT"), kTarnelBlue},
                                              {QStringLiteral("GOAL_LINE"), kGoalColor},
                                              {QStringLiteral("ASSETS_PLOT"), kAssetsGreen},
                                              {QStringLiteral("LIABILITIES_PLOT"), kLiabilitiesRed}};
    for (const auto &[name, color] : plots) {
        auto *series = new QLineSeries(m_chart);
        series->setName(name);
        QPen pen(color, name == QLatin1String("GOAL_LINE") ? 1.5 : m_settings.lineWidth);
        // Dash lengths count in pen widths: 5 / 1.5 at a width of 1.5 gives dashes and gaps of 5.
        // The round caps then reach 0.75 past each end, so a dash shows as 6.5 and a gap as 3.5.
        if (name == QLatin1String("GOAL_LINE"))
            pen.setDashPattern({5.0 / 1.5, 5.0 / 1.5});
        pen.setCapStyle(Qt::RoundCap);
        series->setPen(pen);
        // The series must be on the chart before its axes are attached, as an axis can only be
        // attached to a series of the same chart.
        m_chart->addSeries(series);
        series->attachAxis(m_xAxis);
        series->attachAxis(m_yAxis);
        m_plots.append(series);
    }
}

void ZRPrintViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // 43 from the right edge leaves 20 beside the 23-pixel button, and 14 from the top centres it
    // in the bar: 14 + 23 + 14 = 51. The page's width serves because the bar spans it without
    // margins.
    lockButton->move(width() - 43, 14);
}

QString ZRPrintViewController::title() const
{
    return m_chart->title();
}

QLineSeries *ZRPrintViewController::plot(zrprintpage::Plot plot) const
{
    // An index outside the list gives null rather than failing.
    return m_plots.value(int(plot));
}

void ZRPrintViewController::refreshView()
{
    // The first refresh loads the points, which fits the axes too; later ones only fit the axes
    // again to the points already held.
    if (!m_loaded) {
        zrDataReFetchedHandler();
        return;
    }
    configureAxes();
}

void ZRPrintViewController::zrDataReFetchedHandler()
{
    m_loaded = true;
    m_chart->setTitle(zrprintpage::pageTitle(*m_store, m_settings));
    m_points = zrprintpage::pagePoints(*m_store, m_settings);
    m_shown = zrprintpage::displayedPoints(m_points, m_settings);
    const zrprintpage::PlotVisibility visible = zrprintpage::plotVisibility(m_settings);
    const QList<std::pair<zrprintpage::Plot, bool>> plots{{zrprintpage::Plot::Net, visible.net},
                                                          {zrprintpage::Plot::Goal, visible.goal},
                                                          {zrprintpage::Plot::Assets, visible.assets},
                                                          {zrprintpage::Plot::Liabilities, visible.liabilities}};
    for (const auto &[which, on] : plots) {
        QList<QPointF> values;
        for (const ZRChartLog &point : std::as_const(m_shown))
            values.append(QPointF(zrlinechart::xValue(point), zrprintpage::plotValue(which, m_settings, point)));
        // Hidden plots get their values as well. Replacing the list in one call updates the series
        // once instead of once per point.
        plot(which)->replace(values);
        plot(which)->setVisible(on);
    }
    configureAxes();
}

void ZRPrintViewController::configureAxes()
{
    const zrprintpage::PlotVisibility visible = zrprintpage::plotVisibility(m_settings);
    // Starts below any expected value, so that the first visible one replaces it even when
    // negative. The minimum starts at 0 instead, which keeps zero in the range: values from 200 to
    // 500 give 0 and 500, values from −300 to −100 give −300 and −100.
    double maximum = -99999999.0;
    double minimum = 0;
    for (const ZRChartLog &point : std::as_const(m_shown)) {
        for (auto [which, on] : {std::pair{zrprintpage::Plot::Net, visible.net},
                                 std::pair{zrprintpage::Plot::Assets, visible.assets},
                                 std::pair{zrprintpage::Plot::Liabilities, visible.liabilities}}) {
            if (!on)
                continue;
            const double value = zrprintpage::plotValue(which, m_settings, point);
            maximum = std::max(maximum, value);
            minimum = std::min(minimum, value);
        }
    }
    // A goal above the plots gets 5% of room over it: with a maximum of 1000, a goal of 1200
    // raises it to 1260, while one of 1000 or less changes nothing.
    if (visible.goal && m_settings.goalAmount > maximum)
        maximum = 1.05 * m_settings.goalAmount;

    // The months: the points' range widened by 1.03.
    clearCategories(m_xAxis);
    if (!m_shown.isEmpty()) {
        const double first = zrlinechart::xValue(m_shown.first());
        const double last = zrlinechart::xValue(m_shown.last());
        // With a single point the first and last month are the same; the least length of 1 keeps
        // the range from being empty.
        const zrchart::MonthWindow range = zrchart::widened({first, std::max(1.0, last - first)}, 1.03);
        m_xAxis->setStartValue(range.start);
        const QStringList labels = zrchart::monthAxisLabels(m_shown);
        QHash<QString, int> seen;
        double previous = range.start;
        for (int i = 0; i < m_shown.size(); ++i) {
            const double x = zrlinechart::xValue(m_shown.at(i));
            // Categories must end at rising values, so a second point at the same month gets no
            // label. The labels are read by the point's index and must be as many as the points.
            if (labels.at(i).isEmpty() || x <= previous)
                continue;
            // An axis takes each text once, so a label that comes back later carries an invisible
            // zero-width space for each earlier use.
            m_xAxis->append(uniqueLabel(labels.at(i), seen), x);
            previous = x;
        }
        m_xAxis->setRange(range.start, range.start + range.length);
    }

    clearCategories(m_yAxis);
    const std::optional<zrchart::ValueAxis> axis = zrchart::lineValueAxis(maximum, minimum);
    // Without an axis to show, the value labels stay cleared and the range stays as it was.
    if (!axis)
        return;
    const bool percent = m_settings.displayChanges && m_settings.displayPercent;
    const ZRCurrencyFormatter money(0, ZRCurrencyFormatter::parenthesesNegativeFormat);
    // The texts are made during this call, so holding the local formatter and flag by reference is
    // enough.
    setValueLabels(m_yAxis, *axis, [&](double value) {
        return percent ? percentText(value) : money.stringFromNumber(value);
    });
}

void ZRPrintViewController::setZR(const QString &month, const QString &year, const QString &zr,
                                  const QString &zrChange, const QString &zrChangeP, const QString &assets,
                                  const QString &liabilities)
{
    Q_UNUSED(zrChangeP); // the page has no field for it
    monthCtl->setText(month);
    yearCtl->setText(year);
    zrCtl->setText(zr);
    zrChangeCtl->setText(zrChange);
    assetsCtl->setText(assets);
    liabilitiesCtl->setText(liabilities);
}

void ZRPrintViewController::setGoalDiff(const QString &text)
{
    // Nothing on this page hides the goal fields again once they are shown.
    goalLblCtl->show();
    goalCtl->show();
    goalCtl->setText(text);
}

void ZRPrintViewController::setYearStartDiff(const QString &text)
{
    changeYCtl->setText(text);
}

void ZRPrintViewController::setYoYDiff(const QString &text)
{
    changeYoYCtl->setText(text);
}

void ZRPrintViewController::setPieChartImage(const QImage &pie, const QImage &line)
{
    pieChartZRImageView->setPixmap(QPixmap::fromImage(pie));
    lineChartImageView->setPixmap(QPixmap::fromImage(line));
}

void ZRPrintViewController::printBtnHandler()
{
    // Only the chart view is printed, not the figures and pictures around it. The margins are 50
    // at the top, 30 at the bottom, 0 left and 20 right, in points, and the orientation is left as
    // the printer has it.
    GenericPrint(*m_store, hostView, 50, 30, 0, 20, std::nullopt);
}

void ZRPrintViewController::closePressed()
{
    // Only announces the wish to close; the page does not hide or delete itself here.
    ZRNotificationCenter::postNotification(ZRNotification::zrPrintClose);
}
