#pragma once
// The album's grid: sections of slides under their headers, laid out by arithmetic and painted
// as they scroll into view, so an album of a hundred thousand documents costs no more widgets
// than an empty one. A slide's image file is made when the slide is first painted and kept in a
// bounded cache; its preview comes from the preview pool and the slide repaints when it arrives.

#include "Model/ZRAlbumSections.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QSet>

#include <functional>

class AAPLImageFile;
class QMimeData;
class QVariantAnimation;

// The layout of the grid, in content coordinates (y from the top of the album).
class AlbumLayout
{
public:
    QSize itemSize{196, 252};
    int spacing = 14;
    int margin = 18;
    int headerHeight = 39;
    int footerHeight = 28;

    void setup(int viewportWidth, const QList<int> &itemCounts, bool headersAndFooters);

    int columns() const { return m_columns; }
    int contentHeight() const { return m_contentHeight; }
    int sectionCount() const { return int(m_counts.size()); }
    QRect headerRect(int section) const;
    QRect footerRect(int section) const;
    QRect itemRect(int section, int item) const;
    // The slide whose cell holds the point, or (-1, -1).
    QPair<int, int> itemAt(const QPoint &point) const;
    // Calls `visit` for each slide whose cell meets the band [top, bottom), in order.
    void forEachItemIn(int top, int bottom, const std::function<void(int section, int item, const QRect &)> &visit) const;
    // The sections whose area meets the band.
    QPair<int, int> sectionsIn(int top, int bottom) const;
    // Where an arrow key leads from the slide (section, item): Left and Right to the slide before
    // and after it in reading order, Up and Down to the one above and below in its column (into
    // the next section's nearest row, the last slide of a shorter row). From no slide (-1, -1),
    // any arrow leads to the first; past the first or last slide it stays; (-1, -1) when there
    // is no slide at all.
    QPair<int, int> slideBeside(int section, int item, Qt::Key arrow) const;

private:
    int sectionTop(int section) const { return m_tops.at(section); }
    int itemsTop(int section) const;

    QList<int> m_counts;
    QList<int> m_tops; // one more than the sections: the last is the content's height
    int m_columns = 1;
    int m_left = 0;
    int m_contentHeight = 0;
    bool m_headers = false;
};

// The card a slide sits on, with the border of its state.
namespace AAPLSlideCarrierView {
enum HighlightState { HighlightNone = 0, HighlightForSelection = 1, HighlightForDeselection = 2, HighlightAsDropTarget = 3 };
// The border's colour, or an invalid colour for none.
QColor borderColor(int highlightState, bool selected);
// The card's outline: the bounds inset by 4, corners of 10.
QPainterPath shape(const QRectF &bounds);
// Clicks count only inside the outline, so the transparent corners let them through.
bool hitTest(const QRectF &bounds, const QPointF &point);
void paint(QPainter &painter, const QRectF &bounds, int highlightState, bool selected);
} // namespace AAPLSlideCarrierView

namespace AAPLHeaderView {
void paint(QPainter &painter, const QRect &bounds, const QString &title);
}
namespace AAPLFooterView {
void paint(QPainter &painter, const QRect &bounds, const QString &title);
}
namespace AAPLSlideTableBackgroundView {
// A radial gradient centred in the bounds; with an image, the image covering the bounds.
void paint(QPainter &painter, const QRect &bounds, const QImage &image = QImage());
}

// The actions offered on every slide, in the order of their buttons.
enum class AlbumSlideAction { Open, Reveal, Details, EditItem, JumpToItem, Delete };

class AlbumCollectionView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit AlbumCollectionView(QWidget *parent = nullptr);
    ~AlbumCollectionView() override;

    // The sections to show (kept by the caller, alive while shown). Call reloadData() after each build.
    void setSections(const ZRAlbumSections *sections) { m_sections = sections; }
    void reloadData();
    // Drops the image files made so far, so previews are read anew (files may have been rewritten).
    void forgetImageFiles();

    const AlbumLayout &layout() const { return m_layout; }
    // The selected slide's document, null when none.
    QString selectedDocumentID() const { return m_selectedDocumentID; }
    void selectDocument(const QString &documentID);
    // In the viewport's coordinates.
    QRect slideRect(int section, int item) const;
    QRect actionRect(int section, int item, AlbumSlideAction action) const;
    // Whether the slide's button acts: opening and showing the file need a stored file, which a
    // document may not have; without one the two buttons show dimmed and take no click.
    bool isActionEnabled(int section, int item, AlbumSlideAction action) const;
    // The slide's kind line: the anchor of its popovers.
    QRect kindRect(int section, int item) const;
    QRect rectForDocument(const QString &documentID) const;
    // The slide's image file (made on first need), null for an index that does not resolve.
    AAPLImageFile *imageFileAt(int section, int item);
    // The image files made so far and not yet dropped from the cache.
    int cachedImageFileCount() const { return int(m_files.size()); }
    static constexpr int MaxCachedImageFiles = 600;

    // What a drag of the slides at these index paths carries; false when none resolves.
    std::function<bool(const QList<QPair<int, int>> &, QMimeData *)> writeItemsAtIndexPaths;

Q_SIGNALS:
    void actionTriggered(int section, int item, AlbumSlideAction action);
    void selectionChanged(const QString &documentID);
    // The slides moved in the viewport: scrolled, laid out anew or reloaded.
    void slidesMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // The keyboard reaches the slides as the mouse does: the arrow keys select one, Return opens
    // its document (as a double click does) and Delete asks to delete it (as its button does).
    void keyPressEvent(QKeyEvent *event) override;
    // The menu key (or Shift+F10) offers every button of the selected slide, so the keyboard
    // reaches those that have no key of their own (Show in the file manager, Document details,
    // Edit the item, Go to the item); a button that is off is off there too.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Hit
    {
        int section = -1;
        int item = -1;
        int action = -1; // an AlbumSlideAction, or -1 for the card itself
        bool valid() const { return section >= 0; }
    };
    Hit hitAt(const QPoint &viewportPoint) const;
    // The slide at a position counted through every section (as a screen reader counts them).
    QPair<int, int> slidePath(int index) const;
    const DocumentViewItem *slideRecord(int index) const;
    void relayout();
    void paintSlide(QPainter &painter, int section, int item, const QRect &rect);
    QString keyFor(const DocumentViewItem &record) const;
    void evictImageFiles();
    void setPressed(const Hit &hit);
    void scrollToSlide(int section, int item);

    const ZRAlbumSections *m_sections = nullptr;
    AlbumLayout m_layout;
    QString m_selectedDocumentID;
    Hit m_pressed;
    Hit m_hovered;
    QPoint m_pressPoint;
    bool m_pressedOnCard = false;

    struct CachedFile
    {
        AAPLImageFile *file = nullptr;
        quint64 lastPainted = 0;
    };
    // Layout moves glide: where each slide was last painted (viewport coordinates, by document),
    // and how far the glide from there to the new layout has come.
    static constexpr int GlideMilliseconds = 250;
    void startGlide();
    QHash<QString, QRect> m_paintedRects;
    QHash<QString, QRect> m_glideFrom;
    qreal m_glideProgress = 1.0;
    QPointer<QVariantAnimation> m_glide;

    QHash<QString, CachedFile> m_files;
    QSet<AAPLImageFile *> m_visibleFiles;
    quint64 m_paintTick = 0;
    QPixmap m_background;

    // The slide cards, drawn once for each look and copied for every slide: a scroll repaints
    // dozens of slides, and the cards' antialiased outlines cost far more than a copy.
    struct CardLook
    {
        QSize size;
        qreal ratio = 1.0;
        int highlightState = 0;
        bool selected = false;
        QPixmap pixmap;
    };
    const QPixmap &cardPixmap(const QSize &size, qreal ratio, int highlightState, bool selected);
    QList<CardLook> m_cards;
};
