// The preview half of the Reports screen, and the making of a report into it.

#include "ViewControllers/Reports/ReportsViewController.h"

#include "Model/ZRData.h"
#include "Model/ZRMainThread.h"
#include "Model/ZRText.h"
#include "ViewControllers/Charts/ZRPrintViewController.h"
#include "ViewControllers/Reports/Print/ZRReportWriter.h"
#include "ViewControllers/Reports/ZRReportFiles.h"
#include "ViewControllers/Reports/ZRTwoUpPdfView.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRFileDialog.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRSaveFeedback.h"
#include "Views/ZRWorkspace.h"
#include "Views/ZRWrappingRowLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;

} // namespace

QWidget *ReportsViewController::buildPreview()
{
    auto *preview = new QWidget;
    preview->setObjectName(QStringLiteral("reportPreview"));
    auto *column = new QVBoxLayout(preview);
    column->setContentsMargins(0, 8, 12, 12);
    auto *tools = new ZRWrappingRowLayout;
    tools->setSpacing(6);
    const auto button = [preview](const char *name, const QString &text, const QString &tip) {
        auto *b = new QToolButton(preview);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        // A sign ("+", "1:1") is read by the tooltip, as a picture is.
        if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }))
            zraccess::nameAfterToolTip(b);
        return b;
    };
    pageUpButton = button("pageUpButton", QStringLiteral("\u25B2"), zrText("Previous page"));
    pageDnButton = button("pageDnButton", QStringLiteral("\u25BC"), zrText("Next page"));
    pageLabel = new QLabel(zrText("Page"));
    pageLabel->setObjectName(QStringLiteral("pageLabel"));
    pageNumberLabel = new QLabel(QStringLiteral("-"));
    pageNumberLabel->setObjectName(QStringLiteral("pageNumberLabel"));
    pageNumberLabel->setMinimumWidth(28);
    zoomOutBtn = button("zoomOutBtn", QStringLiteral("\u2212"), zrText("Zoom out"));
    zoomOneBtn = button("zoomOneBtn", QStringLiteral("1:1"), zrText("Actual size"));
    zoomInBtn = button("zoomInBtn", QStringLiteral("+"), zrText("Zoom in"));
    singlePageViewBtn = button("singlePageViewBtn", zrText("Single Page"), zrText("One page at a time"));
    doublePageViewBtn = button("doublePageViewBtn", zrText("Two Pages"), zrText("Two pages side by side"));
    printButton = button("printButton", zrText("Print ..."), zrText("Print the report"));
    savePdfToFile = button("savePdfToFile", zrText("Save ..."), zrText("Save the report as a PDF file"));
    emailReport = button("emailReport", zrText("E-mail ..."), zrText("E-mail the report"));
    // Three groups: paging at the left, the view in the middle, the outputs at the right. Where a
    // large desktop font makes them wider than the preview, they go onto further lines.
    const auto group = [](std::initializer_list<QWidget *> widgets) {
        auto *row = new QHBoxLayout;
        for (QWidget *w : widgets)
            row->addWidget(w);
        return row;
    };
    tools->addGroup(group({pageUpButton, pageDnButton, pageLabel, pageNumberLabel}));
    tools->addGroup(group({zoomOutBtn, zoomOneBtn, zoomInBtn, singlePageViewBtn, doublePageViewBtn}), Qt::AlignHCenter);
    tools->addGroup(group({printButton, savePdfToFile, emailReport}), Qt::AlignRight);
    column->addLayout(tools);

    connect(pageUpButton, &QToolButton::clicked, this, &ReportsViewController::pdfPageUp);
    connect(pageDnButton, &QToolButton::clicked, this, &ReportsViewController::pdfPageDown);
    connect(zoomInBtn, &QToolButton::clicked, this, &ReportsViewController::zoomInClick);
    connect(zoomOutBtn, &QToolButton::clicked, this, &ReportsViewController::zoomOutClick);
    connect(zoomOneBtn, &QToolButton::clicked, this, &ReportsViewController::zoomOneClick);
    connect(singlePageViewBtn, &QToolButton::clicked, this, &ReportsViewController::singlePageClick);
    connect(doublePageViewBtn, &QToolButton::clicked, this, &ReportsViewController::doublePageClick);
    connect(printButton, &QToolButton::clicked, this, &ReportsViewController::printReport);
    connect(savePdfToFile, &QToolButton::clicked, this, &ReportsViewController::savePdfToFileClick);
    connect(emailReport, &QToolButton::clicked, this, &ReportsViewController::emailreportClick);

    m_document = new QPdfDocument(this);
    m_emptyFile = new QFile(QStringLiteral(":/reports/Empty.pdf"), this);
    auto *stack = new QStackedWidget;
    stack->setObjectName(QStringLiteral("pdfViews"));
    pdfView = new QPdfView;
    pdfView->setObjectName(QStringLiteral("pdfView"));
    pdfView->setDocument(m_document);
    pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    m_twoUpView = new ZRTwoUpPdfView;
    m_twoUpView->setObjectName(QStringLiteral("twoUpView"));
    m_twoUpView->setDocument(m_document);
    const QColor background(0xF6, 0xF5, 0xF2);
    for (QWidget *view : std::initializer_list<QWidget *>{pdfView, m_twoUpView}) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Dark, background);
        view->setPalette(palette);
        view->setAutoFillBackground(true);
        stack->addWidget(view);
    }
    column->addWidget(stack, 1);
    connect(pdfView->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            &ReportsViewController::pdfPageChanged);
    connect(m_twoUpView, &ZRTwoUpPdfView::currentPageChanged, this, &ReportsViewController::pdfPageChanged);
    pdfDisplayModeChanged();
    return preview;
}

QString ReportsViewController::reportFilePath(ZRReportKind kind)
{
    const ZRReportKindInfo *info = zrreport::kindInfo(kind);
    return ZRReportFiles::reportFilePath(info ? info->fileName : QString());
}

int ReportsViewController::currentPage() const
{
    return m_twoUp ? m_twoUpView->currentPage() : pdfView->pageNavigator()->currentPage();
}

double ReportsViewController::scaleFactor() const
{
    return m_twoUp ? m_twoUpView->zoomFactor() : pdfView->zoomFactor();
}

void ReportsViewController::goToPage(int page)
{
    if (m_twoUp) {
        m_twoUpView->goToPage(page);
    } else {
        QPdfPageNavigator *navigator = pdfView->pageNavigator();
        // The page view scrolls only when its page changes: to go to the page it is on (after a
        // zoom moved the page away) it goes by way of a neighbour.
        if (navigator->currentPage() == page && m_document->pageCount() > 1)
            navigator->jump(page > 0 ? page - 1 : page + 1, QPointF(), pdfView->zoomFactor());
        navigator->jump(page, QPointF(), pdfView->zoomFactor());
    }
    pdfPageChanged();
}

void ReportsViewController::setDefaultPDFViewForReportType(int type)
{
    const QString path = reportFilePath(static_cast<ZRReportKind>(type + 1));
    if (type >= 0 && type < 7 && QFileInfo(path).isFile() && (showDocument(path), m_showsReport))
        return;

    // No report of this kind yet (or it cannot be read): the placeholder, and nothing to act on.
    m_document->close();
    m_emptyFile->close();
    m_emptyFile->open(QIODevice::ReadOnly);
    m_document->load(m_emptyFile);
    m_showsReport = false;
    singlePageClick();
    pdfView->setZoomMode(QPdfView::ZoomMode::FitInView);
    pdfView->setZoomFactor(1.0);
    goToPage(0);
    pageNumberLabel->setText(QStringLiteral("-"));
    for (QWidget *control : std::initializer_list<QWidget *>{printButton, savePdfToFile, emailReport, zoomInBtn,
                                                              zoomOutBtn, zoomOneBtn, pageUpButton, pageDnButton,
                                                              doublePageViewBtn})
        control->setEnabled(false);
    pageNumberLabel->show();
    pageLabel->show();
}

void ReportsViewController::showDocument(const QString &path)
{
    m_document->close();
    if (m_document->load(path) != QPdfDocument::Error::None || m_document->pageCount() < 1) {
        m_showsReport = false;
        return;
    }
    m_showsReport = true;
    m_shownPath = path;
    singlePageClick();
    pdfView->setZoomMode(QPdfView::ZoomMode::Custom);
    pdfView->setZoomFactor(1.0);
    m_twoUpView->setZoomFactor(1.0);
    goToPage(0);
    for (QWidget *control : std::initializer_list<QWidget *>{printButton, savePdfToFile, emailReport, zoomInBtn,
                                                              zoomOutBtn, zoomOneBtn, doublePageViewBtn})
        control->setEnabled(true);
    pageNumberLabel->show();
    pageLabel->show();
    pdfPageChanged();
}

void ReportsViewController::pdfPageChanged()
{
    if (!m_showsReport)
        return;
    const int page = currentPage();
    // The page's label is its number: a report carries no page labels (the PDF writer writes
    // none). QPdfDocument::pageLabel is not asked: it enters the PDF library without the lock that
    // guards every other call, and the page view draws its pages meanwhile on a thread of its own;
    // the two together broke the library's memory, which crashed at its next use.
    pageNumberLabel->setText(QString::number(page + 1));
    pageUpButton->setEnabled(page > 0);
    pageDnButton->setEnabled(page + (m_twoUp ? 2 : 1) < m_document->pageCount());
}

void ReportsViewController::pdfDisplayModeChanged()
{
    singlePageViewBtn->setEnabled(m_twoUp);
    doublePageViewBtn->setEnabled(!m_twoUp && m_showsReport);
    if (currentPage() != 0)
        goToPage(0);
    pdfPageChanged();
}

void ReportsViewController::pdfPageUp()
{
    if (currentPage() > 0)
        goToPage(currentPage() - (m_twoUp ? 2 : 1));
}

void ReportsViewController::pdfPageDown()
{
    const int step = m_twoUp ? 2 : 1;
    if (currentPage() + step < m_document->pageCount())
        goToPage(currentPage() + step);
}

void ReportsViewController::zoomTo(double zoom)
{
    // The page view keeps its scroll position across a zoom, which then lies on another page:
    // the page shown goes on being shown.
    const int page = currentPage();
    pdfView->setZoomMode(QPdfView::ZoomMode::Custom);
    pdfView->setZoomFactor(zoom);
    m_twoUpView->setZoomFactor(zoom);
    goToPage(page);
}

void ReportsViewController::zoomInClick()
{
    const double zoom = scaleFactor();
    if (zoom * kZoomStep <= kMaxZoom + 1e-9)
        zoomTo(zoom * kZoomStep);
}

void ReportsViewController::zoomOutClick()
{
    const double zoom = scaleFactor();
    if (zoom / kZoomStep >= kMinZoom - 1e-9)
        zoomTo(zoom / kZoomStep);
}

void ReportsViewController::zoomOneClick()
{
    zoomTo(1.0);
}

void ReportsViewController::singlePageClick()
{
    const bool changed = m_twoUp;
    m_twoUp = false;
    static_cast<QStackedWidget *>(pdfView->parentWidget())->setCurrentWidget(pdfView);
    if (changed)
        pdfDisplayModeChanged();
    else
        singlePageViewBtn->setEnabled(false);
}

void ReportsViewController::doublePageClick()
{
    if (m_twoUp || !m_showsReport)
        return;
    m_twoUp = true;
    m_twoUpView->setZoomFactor(pdfView->zoomMode() == QPdfView::ZoomMode::Custom ? pdfView->zoomFactor() : 1.0);
    static_cast<QStackedWidget *>(pdfView->parentWidget())->setCurrentWidget(m_twoUpView);
    pdfDisplayModeChanged();
}

void ReportsViewController::showMessageAt(QWidget *anchor, const QString &text)
{
    zrsave::showMessage(m_message, anchor, this, text);
}

// --- Print, save, e-mail --------------------------------------------------------------------------

bool ReportsViewController::refuseFileOfTheDataSet(const QString &path, QWidget *anchor)
{
    const auto refusal = zrreport::refusedTarget(m_store, path);
    if (refusal)
        showMessageAt(anchor, *refusal);
    return refusal.has_value();
}

namespace {

// Page `page` of `document` as it is printed on a page of `target` dots of a device of `dpi`:
// turned to lie as the paper does, fitted, in shades of grey when `grey`; with the size it
// covers on the paper.
std::pair<QImage, QSize> printedPicture(QPdfDocument &document, int page, const QSize &target, bool grey, int dpi)
{
    QSizeF size = document.pagePointSize(page);
    // A page that lies the other way round than the paper is turned to fit it.
    const bool turn = (size.width() > size.height()) != (target.width() > target.height());
    if (turn)
        size.transpose();
    const QSize pixels = size.scaled(target, Qt::KeepAspectRatio).toSize();
    const QSize picture = ReportsViewController::printPictureSize(pixels, dpi);
    QImage image = document.render(page, turn ? picture.transposed() : picture);
    if (turn)
        image = image.transformed(QTransform().rotate(90));
    if (grey)
        image.convertTo(QImage::Format_Grayscale8);
    return {image, pixels};
}

// Draws the `pages` of `document` into the painter's device, one after the other, each turned to
// lie as the paper does and fitted into its printable area, in shades of grey when `grey`.
// `nextPage` starts each further page; its false ends the printing there.
void printPages(QPainter &painter, QPdfDocument &document, const QList<int> &pages, bool grey,
                const std::function<bool()> &nextPage)
{
    const QRect target = painter.viewport();
    // Copies not collated bring a page several times in a row: it is drawn from one picture.
    int shownPage = -1;
    QImage image;
    QSize pixels;
    for (qsizetype at = 0; at < pages.size(); ++at) {
        if (at > 0 && !nextPage())
            return;
        const int page = pages.at(at);
        if (page != shownPage) {
            const int dpi = painter.device()->logicalDpiX();
            std::tie(image, pixels) = printedPicture(document, page, target.size(), grey, dpi);
            shownPage = page;
        }
        painter.drawImage(QRect(target.topLeft() + QPoint((target.width() - pixels.width()) / 2, 0), pixels), image);
    }
}

// Sets `printer` to an upright page of `paperPoints` with the report's margins, which the print
// dialog then offers: the printer is shared with the charts, whose prints leave their own page.
void useReportPage(QPrinter &printer, const QSizeF &paperPoints)
{
    printer.setPageLayout(QPageLayout(QPageSize(paperPoints, QPageSize::Point), QPageLayout::Portrait,
                                      QMarginsF(zrreport::kLeftMargin, zrreport::kTopMargin, zrreport::kRightMargin,
                                                zrreport::kBottomMargin),
                                      QPageLayout::Point));
}

} // namespace

QSize ReportsViewController::printPictureSize(const QSize &dots, int resolution)
{
    if (resolution <= ZRPrintViewController::kPrintDpi)
        return dots;
    const double scale = double(ZRPrintViewController::kPrintDpi) / resolution;
    return QSize(std::max(1, qRound(dots.width() * scale)), std::max(1, qRound(dots.height() * scale)));
}

QList<int> ReportsViewController::printedPageOrder(int from, int to, int copies, bool collate, bool reverse)
{
    QList<int> once;
    for (int page = from; page < to; ++page)
        once.append(page);
    if (reverse)
        std::reverse(once.begin(), once.end());
    const int times = std::max(1, copies);
    QList<int> pages;
    pages.reserve(once.size() * times);
    if (collate) {
        for (int copy = 0; copy < times; ++copy)
            pages.append(once);
    } else {
        for (const int page : std::as_const(once))
            for (int copy = 0; copy < times; ++copy)
                pages.append(page);
    }
    return pages;
}

void ReportsViewController::printReport()
{
    if (!m_showsReport)
        return;
    QPrinter &printer = ZRPrintViewController::sharedPrinter();
    useReportPage(printer, m_document->pagePointSize(0));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(zrText("Print the report"));
    // The report's pages, so the dialog offers a range of them.
    dialog.setMinMax(1, m_document->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString failed = zrText("The report could not be printed.");
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), m_document->pageCount()) : m_document->pageCount();
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (!file.isEmpty() && refuseFileOfTheDataSet(file, printButton))
        return;
    // A PDF file has no copies of its own; a printer may make them itself.
    const int copies = file.isEmpty() && printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    const QList<int> pages = printedPageOrder(from, to, copies, printer.collateCopies(),
                                              printer.pageOrder() == QPrinter::LastPageFirst);
    // The grayscale of the print dialog: a PDF file is made here, and a printer is given grey pages too.
    const bool grey = printer.colorMode() == QPrinter::GrayScale;
    // Each page is a picture of up to 300 dpi: a few hundred pages take a minute or more, so they
    // are drawn away from the window, from the report's own file (the preview's document belongs
    // to the window's thread). The overlay keeps the shared printer from other hands meanwhile.
    QPointer<ReportsViewController> self(this);
    ZRProgressOverlay::run(
        this, zrText("Printing ..."),
        [&printer, source = m_shownPath, pages, grey, file, failed]() -> std::optional<QString> {
            QPdfDocument document;
            if (document.load(source) != QPdfDocument::Error::None)
                return failed;
            const auto draw = [&](QPainter &painter, const std::function<bool()> &nextPage) {
                printPages(painter, document, pages, grey, nextPage);
            };
            if (!file.isEmpty())
                return ZRPrintViewController::writePrinterPdf(printer, failed, draw);
            QPainter painter;
            if (!painter.begin(&printer))
                return failed;
            // Quitting gives the print job up: the program must not outlive its window, and a
            // printer must not be handed half a report.
            draw(painter, [&printer] { return !zrthread::isQuitting() && printer.newPage(); });
            if (zrthread::isQuitting())
                printer.abort();
            if (!painter.end() || zrthread::isQuitting())
                return failed;
            return std::nullopt;
        },
        [self](const std::optional<QString> &failure) {
            if (self && failure)
                self->showMessageAt(self->printButton, *failure);
        });
}

void ReportsViewController::savePdfToFileClick()
{
    const auto kind = static_cast<ZRReportKind>(m_selectedReportID);
    const QString source = reportFilePath(kind);
    if (!m_showsReport || !QFileInfo(source).isReadable())
        return;
    const QString title = zrText("Save the report as a PDF file");
    const QString proposed = QFileInfo(source).fileName();
    // Offered in the Documents folder, as the backups and exports are; a bare name would open the
    // chooser in whatever folder the program was started from.
    const QString documents = ZRWorkspace::chooserFolder(QStandardPaths::DocumentsLocation);
    const QString destination = saveFileChooser
                                    ? saveFileChooser(this, title, proposed)
                                    : ZRFileDialog::chooseFile(nullptr, title, QFileDialog::AcceptSave,
                                                                QDir(documents).filePath(proposed));
    if (destination.isEmpty() || refuseFileOfTheDataSet(destination, savePdfToFile))
        return;
    if (const auto failure = zrreport::saveCopy(source, destination))
        showMessageAt(savePdfToFile, *failure);
}

QStringList ReportsViewController::mailCommand(const QString &xdgEmail, const QString &subject, const QString &path)
{
    if (xdgEmail.isEmpty())
        return {};
    return {xdgEmail, QStringLiteral("--subject"), subject, QStringLiteral("--attach"), path};
}

void ReportsViewController::emailreportClick()
{
    const auto kind = static_cast<ZRReportKind>(m_selectedReportID);
    const QString path = reportFilePath(kind);
    if (!m_showsReport)
        return;
    const QString subject = zrreport::mailSubject(kind);
    const QStringList command =
        mailCommand(QStandardPaths::findExecutable(QStringLiteral("xdg-email")), subject, path);
    const auto start = startDetached ? startDetached : [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    if (!command.isEmpty() && start(command.first(), command.mid(1)))
        return;
    // Without xdg-email a mailto: address can carry no attachment: the body says where the file is,
    // for the user to attach it, and does not tell the recipient it is attached.
    QUrl url(QStringLiteral("mailto:"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QString::fromUtf8(QUrl::toPercentEncoding(subject)));
    query.addQueryItem(QStringLiteral("body"),
                       QString::fromUtf8(QUrl::toPercentEncoding(zrText("Attach the report before sending; it is the file %1").arg(path))));
    url.setQuery(query);
    // A launcher that finds no mail program tells so later: the screen may be gone by then.
    ZRWorkspace::openAddress(url, [screen = QPointer<ReportsViewController>(this), path] {
        if (screen)
            screen->showMessageAt(screen->emailReport,
                                  zrText("No mail program could be opened. The report is the file %1; "
                                         "attach it to an e-mail yourself.")
                                      .arg(QDir::toNativeSeparators(path)));
    });
}

// --- Making a report -------------------------------------------------------------------------------

void ReportsViewController::generateReport(ZRReportKind kind)
{
    const ZRReportKindInfo *info = zrreport::kindInfo(kind);
    QPushButton *button = m_makeButtons.value(static_cast<int>(kind) - 1);
    if (!info || !info->make)
        return;

    // The filters this report uses are the ones the screen offers again at its next showing.
    m_filterLocationID = m_selectedLocationRow ? m_selectedLocationRow->ID : QString();
    m_filterRoomID = m_selectedRoomRow ? m_selectedRoomRow->ID : QString();
    m_filterCollectionID = m_selectedCollectionRow ? m_selectedCollectionRow->ID : QString();
    m_filterTagID = m_selectedTagRow ? m_selectedTagRow->ID : QString();
    if (kind == ZRReportKind::Packing && m_selectedPackingRow)
        m_filterPackingID = m_selectedPackingRow->ID;

    ZRReportRequest request = requestFor(kind);
    QPrinter &printer = ZRPrintViewController::sharedPrinter();
    request.paper = zrreport::paperForName(printer.pageLayout().pageSize().name());
    // Printing from the preview uses the report's paper and margins.
    useReportPage(printer, zrreport::pageGeometry(request.paper).paper);

    // Only the data set is copied here, on the main thread, as a save copies it; the report is made
    // from the copy and written behind the overlay (at 100,000 items the making alone held the
    // window still for a third of a second or more).
    const zrreport::ZRReportSource source = zrreport::copyForReport(m_store);
    if (source.notLoadedReason) {
        showMessageAt(button, *source.notLoadedReason);
        return;
    }
    // Only once a report is on its way: refused, the preview stays as it was, and Two Pages with
    // it (over the placeholder, or with two pages already shown, it would do nothing).
    doublePageViewBtn->setEnabled(true);
    const QString path = reportFilePath(kind);
    const QString title = info->jobTitle;
    QPointer<ReportsViewController> self(this);
    ZRProgressOverlay::run(
        this, zrText("Making report ..."),
        [source, request, path, title] { return zrreport::writeReport(source, request, path, title); },
        [self, kind](const std::optional<QString> &failure) {
            if (self)
                self->finishReport(kind, failure);
        });
}

void ReportsViewController::finishReport(ZRReportKind kind, const std::optional<QString> &failure)
{
    const QString path = reportFilePath(kind);
    if (!failure) {
        showDocument(path);
        if (!m_showsReport)
            setDefaultPDFViewForReportType(static_cast<int>(kind) - 1);
        return;
    }
    qCritical("The report could not be made: %s", qPrintable(*failure));
    // An earlier report of this kind must not pass for the one that failed.
    QFile::remove(path);
    if (m_selectedReportID == static_cast<int>(kind))
        setDefaultPDFViewForReportType(static_cast<int>(kind) - 1);
    showMessageAt(m_makeButtons.value(static_cast<int>(kind) - 1), *failure);
}
