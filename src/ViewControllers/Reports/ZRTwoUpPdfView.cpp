#include "ViewControllers/Reports/ZRTwoUpPdfView.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {
constexpr double kSpacing = 8;
}

ZRTwoUpPdfView::ZRTwoUpPdfView(QWidget *parent)
    : QAbstractScrollArea(parent), m_renderer(new QPdfPageRenderer(this))
{
    viewport()->setAutoFillBackground(false);
    m_renderer->setRenderMode(QPdfPageRenderer::RenderMode::MultiThreaded);
    connect(m_renderer, &QPdfPageRenderer::pageRendered, this,
            [this](int page, QSize size, const QImage &image, QPdfDocumentRenderOptions, quint64 request) {
                pageRendered(page, size, image, request);
            });
}

void ZRTwoUpPdfView::setDocument(QPdfDocument *document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    m_renderer->setDocument(document);
    if (document)
        connect(document, &QPdfDocument::statusChanged, this, &ZRTwoUpPdfView::documentChanged);
    documentChanged();
}

void ZRTwoUpPdfView::documentChanged()
{
    // Pictures of the pages before, and those still being drawn, belong to the document before.
    m_cache.clear();
    m_requested.clear();
    m_unrenderable.clear();
    m_pageSizes.clear();
    const int pages = m_document ? m_document->pageCount() : 0;
    for (int page = 0; page < pages; ++page)
        m_pageSizes.append(m_document->pagePointSize(page));
    relayout();
}

QSize ZRTwoUpPdfView::wantedSize(int page) const
{
    return (m_pageSizes.value(page) * scale() * devicePixelRatioF()).toSize();
}

void ZRTwoUpPdfView::pageRendered(int page, QSize size, const QImage &image, quint64 request)
{
    // Only the answer to the page's latest request counts; an earlier one was asked at another
    // zoom or of the document before.
    const auto asked = m_requested.constFind(page);
    if (asked == m_requested.cend() || asked.value() != request)
        return;
    m_requested.erase(asked);
    // A page the renderer gives no picture of (too large a picture at this zoom) is not asked
    // again at that size, or every paint would ask anew and the view never rest.
    if (image.isNull())
        m_unrenderable.insert(page, size);
    else if (size == wantedSize(page))
        m_cache.insert(page, image);
    // A page wanted at another size meanwhile is asked for again by the paint.
    viewport()->update();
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
    const QSizeF left = m_pageSizes.value(2 * row);
    const QSizeF right = m_pageSizes.value(2 * row + 1);
    return QSizeF(left.width() + kSpacing + right.width(), std::max(left.height(), right.height()));
}

void ZRTwoUpPdfView::relayout()
{
    // The pictures drawn so far stay, stretched to the new size, until the pages come at it.
    m_rowTops.clear();
    double width = 0;
    double y = kSpacing;
    const int pages = static_cast<int>(m_pageSizes.size());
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
    const int pages = static_cast<int>(m_pageSizes.size());
    // Only the pages in sight stay drawn: a long report at a high zoom would fill the memory.
    QHash<int, QImage> inSight;
    for (int row = 0; row + 1 < m_rowTops.size(); ++row) {
        const double y = rowTop(row) - top;
        if (y > viewport()->height() || rowTop(row + 1) - top < 0)
            continue;
        double x = kSpacing * scale() - left;
        for (int page = 2 * row; page < std::min(2 * row + 2, pages); ++page) {
            const QSizeF points = m_pageSizes.at(page) * scale();
            const QRectF target(QPointF(x, y), points);
            painter.fillRect(target, Qt::white);
            const QImage image = m_cache.value(page);
            if (!image.isNull()) {
                painter.drawImage(target, image);
                inSight.insert(page, image);
            }
            // A page not drawn yet, or drawn at another zoom, is asked of the renderer once.
            const QSize wanted = wantedSize(page);
            if (image.size() != wanted && !m_requested.contains(page) && !wanted.isEmpty()
                && m_unrenderable.value(page) != wanted)
                m_requested.insert(page, m_renderer->requestPage(page, wanted));
            x += points.width() + kSpacing * scale();
        }
    }
    m_cache = std::move(inSight);
}
