#include "ViewControllers/Reports/ZRTwoUpPdfView.h"

#include <QPainter>
#include <QPdfDocument>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {
constexpr double kSpacing = 8;
}

ZRTwoUpPdfView::ZRTwoUpPdfView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(false);
}

void ZRTwoUpPdfView::setDocument(QPdfDocument *document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (document)
        connect(document, &QPdfDocument::statusChanged, this, [this] { relayout(); });
    relayout();
}

void ZRTwoUpPdfView::setZoomFactor(double zoom)
{
    const int page = currentPage();
    m_zoom = zoom;
    relayout();
    goToPage(page);
}

QSizeF ZRTwoUpPdfView::pairSize(int row) const
{
    const QSizeF left = m_document->pagePointSize(2 * row);
    const QSizeF right = 2 * row + 1 < m_document->pageCount() ? m_document->pagePointSize(2 * row + 1) : QSizeF();
    return QSizeF(left.width() + kSpacing + right.width(), std::max(left.height(), right.height()));
}

void ZRTwoUpPdfView::relayout()
{
    m_cache.clear();
    m_rowTops.clear();
    double width = 0;
    double y = kSpacing;
    const int pages = m_document ? m_document->pageCount() : 0;
    for (int row = 0; row < (pages + 1) / 2; ++row) {
        m_rowTops.append(y);
        const QSizeF size = pairSize(row);
        width = std::max(width, size.width());
        y += size.height() + kSpacing;
    }
    m_rowTops.append(y);
    const double scale = this->scale();
    const QSize content((width + 2 * kSpacing) * scale, y * scale);
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    viewport()->update();
    announceCurrentPage();
}

double ZRTwoUpPdfView::scale() const
{
    // As the one-page view: a zoom of 1 shows a point as the screen's own point.
    return m_zoom * logicalDpiX() / 72.0;
}

double ZRTwoUpPdfView::rowTop(int row) const
{
    return m_rowTops.value(row, 0) * scale();
}

double ZRTwoUpPdfView::rowScrollPosition(int row) const
{
    // A pair shows with the gap above it at the top of the view.
    return rowTop(row) - kSpacing * scale();
}

int ZRTwoUpPdfView::currentPage() const
{
    if (m_rowTops.size() < 2)
        return 0;
    // The pair last gone to, also where the view cannot scroll that far (near the end, or when
    // every page fits); after a scroll of the user's, the pair at the top.
    if (m_goneToRow >= 0)
        return 2 * std::min<int>(m_goneToRow, int(m_rowTops.size()) - 2);
    const double y = verticalScrollBar()->value() + 1;
    int row = 0;
    while (row + 1 < m_rowTops.size() - 1 && rowScrollPosition(row + 1) <= y)
        ++row;
    return 2 * row;
}

void ZRTwoUpPdfView::goToPage(int page)
{
    const int row = std::max(0, page) / 2;
    {
        QScopedValueRollback going(m_going, true);
        verticalScrollBar()->setValue(static_cast<int>(rowScrollPosition(row)));
    }
    m_goneToRow = row;
    announceCurrentPage();
}

void ZRTwoUpPdfView::announceCurrentPage()
{
    const int page = currentPage();
    if (page != m_lastPage) {
        m_lastPage = page;
        Q_EMIT currentPageChanged(page);
    }
}

void ZRTwoUpPdfView::scrollContentsBy(int, int)
{
    if (!m_going)
        m_goneToRow = -1;
    viewport()->update();
    announceCurrentPage();
}

void ZRTwoUpPdfView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void ZRTwoUpPdfView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Window));
    if (!m_document || m_rowTops.size() < 2)
        return;
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    const double dpr = devicePixelRatioF();
    // Only the pages in sight stay drawn: a long report at a high zoom would fill the memory.
    QHash<int, QImage> inSight;
    for (int row = 0; row + 1 < m_rowTops.size(); ++row) {
        const double y = rowTop(row) - top;
        if (y > viewport()->height() || rowTop(row + 1) - top < 0)
            continue;
        double x = kSpacing * scale() - left;
        for (int page = 2 * row; page < std::min(2 * row + 2, m_document->pageCount()); ++page) {
            const QSizeF points = m_document->pagePointSize(page) * scale();
            QImage image = m_cache.value(page);
            if (image.isNull())
                image = m_document->render(page, (points * dpr).toSize());
            image.setDevicePixelRatio(dpr);
            const QRectF target(QPointF(x, y), points);
            painter.fillRect(target, Qt::white);
            painter.drawImage(target, image);
            inSight.insert(page, image);
            x += points.width() + kSpacing * scale();
        }
    }
    m_cache = std::move(inSight);
}
