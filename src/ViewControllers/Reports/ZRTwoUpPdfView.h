#pragma once
// A PDF shown two pages side by side, the pairs one under the other, scrolled continuously (the
// PDF widget of this Qt shows one page per row only). The pages are drawn on a thread of the PDF
// library's renderer, as the one-page view draws them: a page at a high zoom takes seconds.

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>

class QPdfDocument;
class QPdfPageRenderer;

class ZRTwoUpPdfView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit ZRTwoUpPdfView(QWidget *parent = nullptr);

    void setDocument(QPdfDocument *document);
    double zoomFactor() const { return m_zoom; }
    void setZoomFactor(double zoom);
    // The first page of the pair at the top of the view.
    int currentPage() const;
    void goToPage(int page);
    // How many pages are held drawn, ready to show (some perhaps at the zoom before, until they
    // come at this one).
    int renderedPages() const { return static_cast<int>(m_cache.size()); }

Q_SIGNALS:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Takes the page sizes of the document (loaded, or closed).
    void documentChanged();
    void pageRendered(int page, QSize size, const QImage &image, quint64 request);
    // The size in pixels a page is drawn at now.
    QSize wantedSize(int page) const;
    QSizeF pairSize(int row) const; // points
    void relayout();
    // Emits currentPageChanged when the page at the top is another than last told.
    void announceCurrentPage();
    double rowTop(int row) const;
    // Where the scroll bar stands with that pair at the top.
    double rowScrollPosition(int row) const;
    double scale() const;

    QPointer<QPdfDocument> m_document;
    QPdfPageRenderer *m_renderer;
    // The page sizes, read once per document: asked while the renderer draws a page, the library
    // would keep the window waiting until the page is done.
    QList<QSizeF> m_pageSizes;
    QHash<int, quint64> m_requested; // the page asked of the renderer, by page
    QHash<int, QSize> m_unrenderable; // the size a page's picture could not be had at, by page
    double m_zoom = 1.0;
    int m_lastPage = -1;
    int m_goneToRow = -1; // the pair goToPage went to, until the user scrolls
    bool m_going = false;
    QList<double> m_rowTops; // points, at zoom 1
    QHash<int, QImage> m_cache;
};
