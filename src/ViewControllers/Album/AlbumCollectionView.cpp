/*
 * Draws the album's slides in one scrolling view and turns mouse, keyboard and screen reader input
 * into a selection and actionTriggered signals. AlbumLayout places the slides in content
 * coordinates; the view subtracts the scroll bar's value to get viewport coordinates, and painting
 * and hit testing share that layout. The layout copies its item counts from m_sections, so
 * reloadData() has to follow a change of the sections before the next paint. Painting also drives
 * the previews: it makes the image files of slides in view, requests their previews, cancels those
 * scrolled away and evicts the files painted longest ago.
 */
#include "ViewControllers/Album/AlbumCollectionView.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRText.h"
#include "ViewControllers/Album/AAPLImageFile.h"
#include "Views/ZRAccessibleParts.h"
#include "Views/ZRAnimation.h"
#include "Views/ZRDrawingUtilities.h"
#include "Views/ZRImages.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollBar>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// Where the parts of a slide sit inside its cell.
constexpr int PreviewTop = 16;
// These offsets count from the cell's top edge and leave no overlap: the preview ends at 16 + 150
// = 166 and the name starts at 172; the name is 18 high and ends at 190, the kind line runs from
// 191 to 207, the dimensions from there to 223, and the buttons start at 226.
constexpr int PreviewWidth = 160;
constexpr int PreviewHeight = 150;
constexpr int NameTop = 172;
constexpr int KindTop = 191;
constexpr int DimensionsTop = 207;
constexpr int ButtonsTop = 226;
constexpr int ButtonSize = 22;
constexpr int ButtonGap = 4;
constexpr int ActionCount = 6;

// What a button shows. The tool tip's text also serves as the entry in the slide's context menu.
struct ActionLook
{
    const char *image;
    const char *toolTip;
};
// Indexed by the value of AlbumSlideAction, so the order of the rows has to match that enum, and a
// new action needs a row here and a higher ActionCount.
const ActionLook ActionLooks[ActionCount] = {
    {"AlbumOpenN", "Open with the default application"},
    {"RevealInFinderN", "Show in the file manager"},
    {"AlbumInfoN", "Document details"},
    {"EditN", "Edit the item"},
    {"AlbumJumpN", "Go to the item"},
    {"DeleteN", "Delete the document"},
};

QColor calibrated(double r, double g, double b, double a)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// A page with a folded corner and the file's extension: the slide of a file without a preview.
void paintDocumentGlyph(QPainter &painter, const QRect &box, const QString &extension)
{
    // In the preview box of 160 x 150 this gives a height of min(130, 96) = 96 and a width of 72,
    // with a fold of about 20.
    const int height = std::min(box.height() - 20, 96);
    const int width = height * 3 / 4;
    const QRectF page(box.center().x() - width / 2.0, box.center().y() - height / 2.0, width, height);
    const qreal fold = width * 0.28;
    zrdraw::drawFoldedPage(painter, page, fold, QPen(QColor(150, 156, 164), 1.5), QColor(250, 250, 250),
                           QColor(226, 229, 233));
    if (!extension.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(13);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(110, 116, 124));
        // The text starts below the fold, and five letters are the limit of what is drawn: "jpeg"
        // gives "JPEG", "numbers" gives "NUMBE".
        painter.drawText(page.adjusted(2, fold, -2, -4), Qt::AlignCenter, extension.left(5).toUpper());
    }
}

} // namespace

// --- AlbumLayout -------------------------------------------------------------------------------

void AlbumLayout::setup(int viewportWidth, const QList<int> &itemCounts, bool headersAndFooters)
{
    m_counts = itemCounts;
    m_headers = headersAndFooters;
    const int usable = std::max(0, viewportWidth - 2 * margin);
    // n columns need n widths but just n - 1 gaps, so one spacing is added before dividing. With
    // slides 200 wide, a spacing of 10 and 630 usable, 640 / 210 gives 3 columns, which take 620.
    // A view too narrow for one slide still gets one column, which keeps the divisions by
    // m_columns valid.
    m_columns = std::max(1, (usable + spacing) / (itemSize.width() + spacing));
    const int gridWidth = m_columns * itemSize.width() + (m_columns - 1) * spacing;
    // Centres the grid in the viewport but keeps at least the margin on the left.
    m_left = std::max(margin, (viewportWidth - gridWidth) / 2);
    m_tops.clear();
    // One entry more than there are sections: the last one is the content's height, so the end of
    // a section can be read as the next entry even for the final section.
    m_tops.reserve(m_counts.size() + 1);
    int y = 0;
    for (const int count : std::as_const(m_counts)) {
        m_tops.append(y);
        // Rounds up: 7 slides in 3 columns give (7 + 2) / 3 = 3 rows. A negative count is taken as
        // 0.
        const int rows = (std::max(0, count) + m_columns - 1) / m_columns;
        // Gaps between the rows plus one spacing above and one below them; an empty section keeps
        // a single spacing. itemsTop() relies on the spacing above.
        const int itemsHeight = rows > 0 ? rows * itemSize.height() + (rows - 1) * spacing + 2 * spacing : spacing;
        y += itemsHeight + (m_headers ? headerHeight + footerHeight : 0);
    }
    m_tops.append(y);
    m_contentHeight = y;
}

int AlbumLayout::itemsTop(int section) const
{
    // Has to agree with the heights added up in setup(): header first, then one spacing, then the
    // first row.
    return sectionTop(section) + (m_headers ? headerHeight : 0) + spacing;
}

QRect AlbumLayout::headerRect(int section) const
{
    if (!m_headers || section < 0 || section >= sectionCount())
        return QRect();
    // The grid with the left gap on both sides, plus one spacing more, which makes up for the
    // pixel lost when setup() halves an odd remainder. The band therefore reaches the viewport's
    // right edge.
    return QRect(0, sectionTop(section), m_left * 2 + m_columns * (itemSize.width() + spacing), headerHeight);
}

QRect AlbumLayout::footerRect(int section) const
{
    if (!m_headers || section < 0 || section >= sectionCount())
        return QRect();
    // Measured back from the start of the next section, which the extra last entry of m_tops also
    // provides for the final section.
    return QRect(0, m_tops.at(section + 1) - footerHeight, m_left * 2 + m_columns * (itemSize.width() + spacing),
                 footerHeight);
}

QRect AlbumLayout::itemRect(int section, int item) const
{
    // An index outside the section gives a null rectangle, which callers use as the sign that
    // there is no such slide.
    if (section < 0 || section >= sectionCount() || item < 0 || item >= m_counts.at(section))
        return QRect();
    // Slides fill a row from left to right before the next row starts: with 3 columns, item 7 is
    // in row 2, column 1.
    const int row = item / m_columns;
    const int column = item % m_columns;
    return QRect(QPoint(m_left + column * (itemSize.width() + spacing), itemsTop(section) + row * (itemSize.height() + spacing)),
                 itemSize);
}

QPair<int, int> AlbumLayout::itemAt(const QPoint &point) const
{
    if (m_counts.isEmpty() || point.y() < 0 || point.y() >= m_contentHeight)
        return {-1, -1};
    // The first top greater than y, less one, is the section y lies in. The last entry is left out
    // of the search as it starts no section. With tops 0, 300 and an end of 700, y = 300 finds
    // index 2 and so section 1.
    const int section = int(std::upper_bound(m_tops.begin(), m_tops.end() - 1, point.y()) - m_tops.begin()) - 1;
    if (section < 0 || section >= sectionCount())
        return {-1, -1};
    const int dy = point.y() - itemsTop(section);
    const int dx = point.x() - m_left;
    // Above the first row, in the header or its gap, or left of the grid. This has to be caught
    // before dividing, because integer division rounds small negative values to row or column 0.
    if (dy < 0 || dx < 0)
        return {-1, -1};
    const int row = dy / (itemSize.height() + spacing);
    const int column = dx / (itemSize.width() + spacing);
    // Without this, a point right of the grid would be counted as a slide of the following row.
    if (column >= m_columns)
        return {-1, -1};
    const int item = row * m_columns + column;
    // The divisions assign the gap after a slide to that slide, so the rectangle is tested as
    // well; the count rules out the empty places of a short last row and the footer below.
    if (item >= m_counts.at(section) || !itemRect(section, item).contains(point))
        return {-1, -1};
    return {section, item};
}

QPair<int, int> AlbumLayout::sectionsIn(int top, int bottom) const
{
    // A last index below the first makes the callers' loops run zero times.
    if (m_counts.isEmpty())
        return {0, -1};
    // The first section is the one top lies in; the last is the final one starting above bottom,
    // which is itself outside the range. With tops 0 and 300, the range 0 to 300 gives just
    // section 0, while 0 to 301 gives both. The limits below handle a top above the content.
    const auto first = std::upper_bound(m_tops.begin(), m_tops.end() - 1, top) - m_tops.begin() - 1;
    const auto last = std::lower_bound(m_tops.begin(), m_tops.end() - 1, bottom) - m_tops.begin() - 1;
    return {int(std::max<qsizetype>(0, first)), int(std::min<qsizetype>(sectionCount() - 1, last))};
}

QPair<int, int> AlbumLayout::slideBeside(int section, int item, Qt::Key arrow) const
{
    // Empty sections have no slide to land on, so the arrows step through this list and not
    // through the section numbers.
    QList<int> filled; // the sections with slides, in order
    for (int s = 0; s < sectionCount(); ++s)
        if (m_counts.at(s) > 0)
            filled.append(s);
    if (filled.isEmpty())
        return {-1, -1};
    const qsizetype at = filled.indexOf(section);
    // Without a valid selection, whichever arrow is pressed starts at the album's first slide.
    if (at < 0 || item < 0 || item >= m_counts.at(section))
        return {filled.constFirst(), 0};
    const int count = m_counts.at(section);
    switch (arrow) {
    case Qt::Key_Left:
        if (item > 0)
            return {section, item - 1};
        // Runs on into the last slide of the section before; at the very first slide the position
        // stays as it is.
        return at > 0 ? QPair<int, int>(filled.at(at - 1), m_counts.at(filled.at(at - 1)) - 1) : QPair<int, int>(section, item);
    case Qt::Key_Right:
        if (item + 1 < count)
            return {section, item + 1};
        return at + 1 < filled.size() ? QPair<int, int>(filled.at(at + 1), 0) : QPair<int, int>(section, item);
    case Qt::Key_Up: {
        if (item >= m_columns)
            return {section, item - m_columns};
        if (at == 0)
            return {section, item};
        const int above = filled.at(at - 1);
        const int aboveCount = m_counts.at(above);
        // From the top row, Up goes to the last row of the section above in the same column, or to
        // its last slide if that row is shorter. With 8 slides above in 3 columns the last row
        // starts at 7 / 3 * 3 = 6, so column 1 leads to slide 7 and column 2 to min(7, 8) = 7 as
        // well.
        const int lastRowStart = (aboveCount - 1) / m_columns * m_columns;
        return {above, std::min(aboveCount - 1, lastRowStart + item)};
    }
    case Qt::Key_Down: {
        if (item + m_columns < count)
            return {section, item + m_columns};
        const int column = item % m_columns;
        // No slide directly below, but a further row exists. With 8 slides in 3 columns, slide 5
        // has nothing at 8, yet it is in row 1 and the last row is 2, so the step goes to slide 7.
        if (item / m_columns < (count - 1) / m_columns)
            return {section, count - 1}; // the last row is short: its last slide
        if (at + 1 >= filled.size())
            return {section, item};
        const int below = filled.at(at + 1);
        // Keeps the column on entering the section below, limited to its last slide: column 2 over
        // a section of 2 slides leads to slide 1.
        return {below, std::min(m_counts.at(below) - 1, column)};
    }
    default:
        return {section, item};
    }
}

void AlbumLayout::forEachItemIn(int top, int bottom, const std::function<void(int, int, const QRect &)> &visit) const
{
    // Rows are computed from the range and not searched, so the work grows with the slides in view
    // and the number of sections, not with the size of the album.
    const auto [first, last] = sectionsIn(top, bottom);
    const int pitch = itemSize.height() + spacing;
    for (int section = first; section <= last; ++section) {
        const int count = m_counts.at(section);
        if (count <= 0)
            continue;
        const int rows = (count + m_columns - 1) / m_columns;
        const int base = itemsTop(section);
        // May start one row early, which the rectangle test below corrects. With slides 250 high,
        // a pitch of 260, base 0 and top 600, (600 - 250) / 260 gives row 1; it ends at 509 and is
        // dropped, and row 2, from 520, is the first visited.
        const int firstRow = std::max(0, (top - base - itemSize.height()) / pitch);
        // The lower limit of -1 leaves the loop empty when the range ends well above the first
        // row.
        const int lastRow = std::min(rows - 1, std::max(-1, (bottom - base) / pitch));
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = 0; column < m_columns; ++column) {
                const int item = row * m_columns + column;
                // The last row may be short, and the columns after its last slide are empty too.
                if (item >= count)
                    break;
                const QRect rect = itemRect(section, item);
                // QRect::bottom() is the last pixel inside the rectangle, so equality with top
                // still means one visible line, while bottom is the first line outside the range.
                if (rect.bottom() >= top && rect.top() < bottom)
                    visit(section, item, rect);
            }
    }
}

// --- Painted views -------------------------------------------------------------------------------

QColor AAPLSlideCarrierView::borderColor(int highlightState, bool selected)
{
    // An invalid colour stands for no border, and paint() tests for it. The highlight goes before
    // the selection, so HighlightForDeselection hides the border of a slide that is still
    // selected.
    switch (highlightState) {
    case HighlightAsDropTarget:
        return QColor(Qt::red);
    case HighlightForSelection:
        return calibrated(0.0, 0.5, 1.0, 0.7);
    case HighlightForDeselection:
        return QColor();
    default:
        return selected ? calibrated(1.0, 0.5, 0.0, 0.7) : QColor();
    }
}

QPainterPath AAPLSlideCarrierView::shape(const QRectF &bounds)
{
    QPainterPath path;
    path.addRoundedRect(bounds.adjusted(4, 4, -4, -4), 10, 10);
    return path;
}

bool AAPLSlideCarrierView::hitTest(const QRectF &bounds, const QPointF &point)
{
    // The rounded outline lies inside the bounds, so the corners and a rim of 4 around the card do
    // not count as the slide. The plain rectangle test first spares building the path for points
    // outside.
    return bounds.contains(point) && shape(bounds).contains(point);
}

void AAPLSlideCarrierView::paint(QPainter &painter, const QRectF &bounds, int highlightState, bool selected)
{
    const QPainterPath card = shape(bounds);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 22));
    // The shadow is the card's own outline moved down by 2 and drawn first, so the white card
    // covers it except along the lower edge.
    painter.drawPath(card.translated(0, 2));
    painter.setBrush(QColor(255, 255, 255));
    painter.setPen(QPen(QColor(214, 210, 198), 1));
    painter.drawPath(card);
    const QColor border = borderColor(highlightState, selected);
    if (border.isValid()) {
        // A border of 5 drawn inside the card's bounds inset by 1.5.
        const QRectF frame = bounds.adjusted(1.5, 1.5, -1.5, -1.5);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(border, 5));
        // A pen is centred on its path, so the path goes half the pen's width further in: it lies
        // 1.5 + 2.5 = 4 inside the bounds, and the stroke covers 1.5 to 6.5.
        painter.drawRoundedRect(frame.adjusted(2.5, 2.5, -2.5, -2.5), 10, 10);
    }
}

void AAPLHeaderView::paint(QPainter &painter, const QRect &bounds, const QString &title)
{
    painter.fillRect(bounds, calibrated(0.95, 0.95, 0.95, 0.01));
    // The rule 8 points above the header's bottom edge.
    painter.fillRect(QRect(bounds.left(), bounds.bottom() - 8, bounds.width(), 1), calibrated(0.93, 0.69, 0.35, 1.0));
    if (title.isEmpty())
        return;
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(92, 76, 52));
    // Ends 10 above the bottom edge so that the title is centred in the space over the rule.
    const QRect text(bounds.left() + 22, bounds.top(), bounds.width() - 44, bounds.height() - 10);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
}

void AAPLFooterView::paint(QPainter &painter, const QRect &bounds, const QString &title)
{
    painter.fillRect(bounds, calibrated(0.965, 0.965, 0.965, 0.1));
    if (!title.isEmpty())
        painter.drawText(bounds, Qt::AlignCenter, title);
}

void AAPLSlideTableBackgroundView::paint(QPainter &painter, const QRect &bounds, const QImage &image)
{
    if (image.isNull()) {
        const QPointF centre = QRectF(bounds).center();
        // Half the diagonal, so the gradient reaches its end colour in the corners. The minimum of
        // 1 below keeps the radius positive for empty bounds.
        const qreal radius = std::hypot(bounds.width(), bounds.height()) / 2.0;
        QRadialGradient gradient(centre, std::max<qreal>(1, radius));
        gradient.setColorAt(0, calibrated(0.969, 0.99, 0.852, 1.0));
        gradient.setColorAt(1, calibrated(1.0, 0.996, 0.618, 1.0));
        painter.fillRect(bounds, gradient);
        return;
    }
    // The larger factor makes the image cover the bounds without distortion, with the surplus
    // spread over both sides. An image of 400 x 400 in 800 x 600 takes the factor 2, becomes 800 x
    // 800, and extends 100 past the top and the bottom.
    const qreal scale = std::max(qreal(bounds.width()) / image.width(), qreal(bounds.height()) / image.height());
    const QSizeF size(image.width() * scale, image.height() * scale);
    const QRectF target(QRectF(bounds).center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.drawImage(target, image);
}

// --- AlbumCollectionView -------------------------------------------------------------------------

AlbumCollectionView::AlbumCollectionView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("collectionView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Move events have to arrive without a pressed button for the hover look of the buttons.
    viewport()->setMouseTracking(true);
    // Qt does not clear the viewport before painting, so paintEvent() has to cover the whole of
    // it; the background pixmap does that.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(48);
    // A screen reader meets the slides as a list, each named by its document and item.
    zraccess::describeParts(this, {QAccessible::List, QAccessible::ListItem,
                                   [this] { return m_sections ? m_sections->totalItems() : 0; },
                                   [this](int index) {
                                       // The reader counts the slides through all sections with
                                       // one index, which slidePath() turns into section and item.
                                       const DocumentViewItem *record = slideRecord(index);
                                       return record ? QStringList{record->DocumentName, record->InventoryName}
                                                           .join(QStringLiteral(", "))
                                                     : QString();
                                   },
                                   [this](int index) {
                                       const auto [section, item] = slidePath(index);
                                       const QRect rect = slideRect(section, item);
                                       // slideRect() is relative to the viewport, while the list
                                       // belongs to the whole widget, so the viewport's position
                                       // is added.
                                       return rect.translated(viewport()->mapTo(this, QPoint(0, 0)));
                                   },
                                   [this](int index) {
                                       const DocumentViewItem *record = slideRecord(index);
                                       return record && record->DocumentID == m_selectedDocumentID;
                                   },
                                   [this](int index) {
                                       const auto [section, item] = slidePath(index);
                                       if (const DocumentViewItem *record = slideRecord(index)) {
                                           selectDocument(record->DocumentID);
                                           scrollToSlide(section, item);
                                       }
                                   }});
}

QPair<int, int> AlbumCollectionView::slidePath(int index) const
{
    // Takes the sizes of the sections off the index until it fits: with sections of 4 and 3
    // slides, index 5 becomes 1 in section 1. Without sections, or past the last slide, the result
    // is -1, -1. selectDocument() does the reverse.
    for (int section = 0; m_sections && section < m_sections->numberOfSections(); ++section) {
        const int items = m_sections->numberOfItemsInSection(section);
        if (index < items)
            return {section, index};
        index -= items;
    }
    return {-1, -1};
}

const DocumentViewItem *AlbumCollectionView::slideRecord(int index) const
{
    const auto [section, item] = slidePath(index);
    return m_sections ? m_sections->itemAt(section, item) : nullptr;
}

AlbumCollectionView::~AlbumCollectionView()
{
    // The files are children of this view. Deleting one here also takes it off the list of
    // children, so the base class does not delete it again.
    for (const CachedFile &cached : std::as_const(m_files))
        delete cached.file;
}

void AlbumCollectionView::reloadData()
{
    // Both hold section and item numbers of the old arrangement, which may now mean another slide
    // or none.
    m_pressed = Hit();
    m_hovered = Hit();
    relayout();
    // The glide starts from the rectangles of the last paint, which relayout() leaves alone; the
    // next paint supplies the new places.
    startGlide();
    viewport()->update();
}

void AlbumCollectionView::startGlide()
{
    // Without an earlier paint there are no places to start from, and a hidden view would animate
    // unseen.
    if (m_paintedRects.isEmpty() || !isVisible())
        return;
    m_glideFrom = m_paintedRects;
    if (m_glide)
        m_glide->stop();
    auto *glide = new QVariantAnimation(this);
    glide->setStartValue(0.0);
    glide->setEndValue(1.0);
    glide->setDuration(ZRAnimation::durationMs(GlideMilliseconds));
    glide->setEasingCurve(QEasingCurve::InOutQuad);
    connect(glide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_glideProgress = value.toReal();
        viewport()->update();
    });
    connect(glide, &QVariantAnimation::finished, this, [this] {
        m_glideProgress = 1.0;
        m_glideFrom.clear();
        viewport()->update();
    });
    // Set before the start, so that a paint coming first draws the slides at their old places and
    // not for a moment at the new ones.
    m_glideProgress = 0.0;
    m_glide = glide;
    glide->start(QAbstractAnimation::DeleteWhenStopped);
}

void AlbumCollectionView::forgetImageFiles()
{
    for (const CachedFile &cached : std::as_const(m_files)) {
        // Work still queued for the file is called off; deleteLater() then leaves the object alive
        // until control is back in the event loop.
        cached.file->cancelPreviewRequest();
        cached.file->deleteLater();
    }
    m_files.clear();
    // This set holds plain pointers to the same files, and the next paint would call
    // cancelPreviewRequest() through them.
    m_visibleFiles.clear();
    viewport()->update();
}

void AlbumCollectionView::relayout()
{
    QList<int> counts;
    const bool headers = m_sections && m_sections->isGrouped();
    if (m_sections)
        for (int section = 0, n = m_sections->numberOfSections(); section < n; ++section)
            counts.append(m_sections->numberOfItemsInSection(section));
    m_layout.setup(viewport()->width(), counts, headers);
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Content lower than the viewport gives the range 0 to 0, with which the bar hides. A smaller
    // range can also pull the current value back, and that arrives as a call of
    // scrollContentsBy().
    bar->setRange(0, std::max(0, m_layout.contentHeight() - viewport()->height()));
    Q_EMIT slidesMoved();
}

void AlbumCollectionView::selectDocument(const QString &documentID)
{
    // Selecting the same document again announces and emits nothing, so callers need not check
    // first.
    if (documentID == m_selectedDocumentID)
        return;
    m_selectedDocumentID = documentID;
    viewport()->update();
    if (m_sections) {
        const auto [section, item] = m_sections->indexOfDocument(documentID);
        // The item's number plus the sizes of the sections before it gives the screen reader's
        // index: slide 1 of section 1 after a section of 4 is 5. A cleared selection, or a
        // document not in the sections, is announced as -1.
        int index = item;
        for (int before = 0; section >= 0 && before < section; ++before)
            index += m_sections->numberOfItemsInSection(before);
        zraccess::announceSelectedPart(this, section >= 0 ? index : -1);
    }
    Q_EMIT selectionChanged(documentID);
}

QRect AlbumCollectionView::slideRect(int section, int item) const
{
    const QRect rect = m_layout.itemRect(section, item);
    // From content to viewport coordinates. The result may lie outside the viewport when the slide
    // is scrolled away; a null rectangle is handed on unchanged.
    return rect.isNull() ? rect : rect.translated(0, -verticalScrollBar()->value());
}

QRect AlbumCollectionView::actionRect(int section, int item, AlbumSlideAction action) const
{
    const QRect slide = slideRect(section, item);
    if (slide.isNull())
        return slide;
    // Six buttons of 22 with five gaps of 4 make 152, centred in the slide. Each next button is 26
    // further right, so action 2 starts 52 after the first.
    const int rowWidth = ActionCount * ButtonSize + (ActionCount - 1) * ButtonGap;
    const int left = slide.left() + (slide.width() - rowWidth) / 2;
    return QRect(left + int(action) * (ButtonSize + ButtonGap), slide.top() + ButtonsTop, ButtonSize, ButtonSize);
}

bool AlbumCollectionView::isActionEnabled(int section, int item, AlbumSlideAction action) const
{
    const DocumentViewItem *record = m_sections ? m_sections->itemAt(section, item) : nullptr;
    if (!record)
        return false;
    // These two work on the stored file and need its path; the others act on the record or its
    // item.
    if (action == AlbumSlideAction::Open || action == AlbumSlideAction::Reveal)
        return !record->Path.isEmpty();
    return true;
}

QRect AlbumCollectionView::kindRect(int section, int item) const
{
    const QRect slide = slideRect(section, item);
    if (slide.isNull())
        return slide;
    // The same 16 high line paintSlide() writes the file type on, though as wide as the preview.
    // rectForDocument() hands it out as the place that stands for a document.
    return QRect(slide.left() + (slide.width() - PreviewWidth) / 2, slide.top() + KindTop, PreviewWidth, 16);
}

QRect AlbumCollectionView::rectForDocument(const QString &documentID) const
{
    if (!m_sections)
        return QRect();
    const auto [section, item] = m_sections->indexOfDocument(documentID);
    // A null rectangle means the document is not in the sections, which differs from a slide that
    // is merely scrolled out of view.
    return section < 0 ? QRect() : kindRect(section, item);
}

QString AlbumCollectionView::keyFor(const DocumentViewItem &record) const
{
    // With the path in the key, a document that gets another file also gets a new image file and
    // preview. The separator keeps the parts apart: without it, ID 1 with path 2x and ID 12 with
    // path x would share a key.
    return record.DocumentID + QLatin1Char('\n') + record.Path;
}

AAPLImageFile *AlbumCollectionView::imageFileAt(int section, int item)
{
    const DocumentViewItem *record = m_sections ? m_sections->itemAt(section, item) : nullptr;
    if (!record)
        return nullptr;
    const QString key = keyFor(*record);
    auto it = m_files.find(key);
    if (it == m_files.end()) {
        // The file's values are read with its preview, so making one touches no file.
        AAPLImageFile *file = AAPLImageFile::withDeferredValues(
            record->Path.isEmpty() ? QUrl() : QUrl::fromLocalFile(record->Path), this);
        file->DocumentName = record->DocumentName;
        file->InventoryName = record->InventoryName;
        file->InventoryID = record->InventoryID;
        file->DocumentID = record->DocumentID;
        file->Path = record->Path;
        file->Tags = record->Tags;
        // The preview and the values arrive later from the preview work; these connections bring
        // the repaint that shows them.
        connect(file, &AAPLImageFile::previewImageChanged, viewport(), qOverload<>(&QWidget::update));
        connect(file, &AAPLImageFile::metadataChanged, viewport(), qOverload<>(&QWidget::update));
        // The current tick makes a new file count as just used, so it is not among the first to be
        // evicted.
        it = m_files.insert(key, CachedFile{file, m_paintTick});
    }
    // Names may have changed under the same file (a renamed document or item).
    AAPLImageFile *file = it->file;
    file->DocumentName = record->DocumentName;
    file->InventoryName = record->InventoryName;
    file->InventoryID = record->InventoryID;
    return file;
}

void AlbumCollectionView::evictImageFiles()
{
    if (m_files.size() <= MaxCachedImageFiles)
        return;
    QList<QPair<quint64, QString>> byAge;
    byAge.reserve(m_files.size());
    // Keys are collected before removal, because taking entries out of the hash would disturb the
    // iteration. Files in view are left out: they would be made and read again at the next paint.
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        if (!m_visibleFiles.contains(it->file))
            byAge.append({it->lastPainted, it.key()});
    // Pairs compare by their first part, the tick, so the files painted longest ago come first.
    std::sort(byAge.begin(), byAge.end());
    // Goes down to four fifths of the limit and not just to the limit, so that scrolling does not
    // evict at every paint. With a limit of 500 and 510 files, 110 are dropped, or as many as are
    // out of view if that is fewer.
    const qsizetype drop = std::min<qsizetype>(byAge.size(), m_files.size() - MaxCachedImageFiles * 4 / 5);
    for (qsizetype i = 0; i < drop; ++i) {
        AAPLImageFile *file = m_files.take(byAge.at(i).second).file;
        file->cancelPreviewRequest();
        file->deleteLater();
    }
}

void AlbumCollectionView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_background = QPixmap();
    const int columns = m_layout.columns();
    relayout();
    // Slides change their rows and columns just when the number of columns does; a smaller shift
    // of the grid needs no animation.
    if (m_layout.columns() != columns)
        startGlide();
}

void AlbumCollectionView::scrollContentsBy(int, int)
{
    // A scroll moves everything at once: no glide.
    if (m_glide)
        m_glide->stop();
    viewport()->update();
    Q_EMIT slidesMoved();
}

void AlbumCollectionView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QRect bounds = viewport()->rect();
    // The pixmap's size is in device pixels, so this test also notices a move to a screen with
    // another pixel ratio, not just a resize.
    if (m_background.size() != bounds.size() * devicePixelRatioF()) {
        m_background = QPixmap(bounds.size() * devicePixelRatioF());
        m_background.setDevicePixelRatio(devicePixelRatioF());
        QPainter background(&m_background);
        AAPLSlideTableBackgroundView::paint(background, bounds);
    }
    painter.drawPixmap(0, 0, m_background);
    if (!m_sections)
        return;

    const int offset = verticalScrollBar()->value();
    const int top = offset;
    const int bottom = offset + bounds.height();
    // From here on the painter works in content coordinates, so the layout's rectangles can be
    // used as they are.
    painter.translate(0, -offset);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // Headers and footers come before the slides, so a slide gliding from one section to another
    // passes over them.
    if (m_sections->isGrouped()) {
        const auto [first, last] = m_layout.sectionsIn(top, bottom);
        for (int section = first; section <= last; ++section) {
            AAPLHeaderView::paint(painter, m_layout.headerRect(section), m_sections->headerTitle(section));
            AAPLFooterView::paint(painter, m_layout.footerRect(section), QString());
        }
    }

    // Counts the paints and serves as the clock by which evictImageFiles() tells old files from
    // recent ones.
    ++m_paintTick;
    QSet<AAPLImageFile *> visible;
    QHash<QString, QRect> painted;
    const bool gliding = m_glideProgress < 1.0 && !m_glideFrom.isEmpty();
    m_layout.forEachItemIn(top, bottom, [&](int section, int item, const QRect &target) {
        const DocumentViewItem *record = m_sections->itemAt(section, item);
        if (AAPLImageFile *file = imageFileAt(section, item)) {
            visible.insert(file);
            // imageFileAt() has just made sure of this entry, so the access finds it and does not
            // insert an empty one.
            m_files[keyFor(*record)].lastPainted = m_paintTick;
        }
        QRect rect = target;
        if (gliding) {
            const auto from = m_glideFrom.constFind(record->DocumentID);
            if (from != m_glideFrom.constEnd()) {
                // The remembered places are relative to the viewport, so the scroll value is added
                // before mixing them with the target. Halfway from (0, 0) to (200, 100) the slide
                // is at (100, 50). A slide that was not painted before has no start and appears at
                // its target.
                const QPoint start = from->topLeft() + QPoint(0, offset);
                rect.moveTopLeft(start + (target.topLeft() - start) * m_glideProgress);
            }
        }
        // Remembers the slide's final place, with the scroll value taken off, so that a later
        // glide starts from where slides stood on the screen even if the scroll value changes
        // meanwhile.
        painted.insert(record->DocumentID, target.translated(0, -offset));
        painter.save();
        // The painter is moved, and paintSlide() still gets the target: it takes the buttons'
        // places from the layout through actionRect(), and they would stay behind if the rectangle
        // alone were moved.
        painter.translate(rect.topLeft() - target.topLeft());
        paintSlide(painter, section, item, target);
        painter.restore();
    });
    m_paintedRects = painted;
    // Previews of slides scrolled out of view are not read before those in view.
    for (AAPLImageFile *file : std::as_const(m_visibleFiles))
        if (!visible.contains(file))
            file->cancelPreviewRequest();
    m_visibleFiles = visible;
    // Comes after m_visibleFiles is replaced, because eviction spares the files in that set.
    evictImageFiles();
}

void AlbumCollectionView::paintSlide(QPainter &painter, int section, int item, const QRect &rect)
{
    const DocumentViewItem *record = m_sections->itemAt(section, item);
    if (!record)
        return;
    AAPLImageFile *file = imageFileAt(section, item);
    // The null test is needed because a null and an empty QString are equal: without a selection,
    // a document with an empty ID would otherwise look selected.
    const bool selected = !m_selectedDocumentID.isNull() && record->DocumentID == m_selectedDocumentID;
    const bool pressedCard = m_pressed.section == section && m_pressed.item == item && m_pressed.action < 0;
    // A press on the card, not on a button, previews the selection; a slide already selected keeps
    // its own border.
    const int highlight = pressedCard && !selected ? AAPLSlideCarrierView::HighlightForSelection
                                                   : AAPLSlideCarrierView::HighlightNone;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(rect.topLeft(), cardPixmap(rect.size(), ratio, highlight, selected));

    const QRect previewBox(rect.left() + (rect.width() - PreviewWidth) / 2, rect.top() + PreviewTop, PreviewWidth,
                           PreviewHeight);
    const QImage preview = file ? file->previewImage() : QImage();
    if (!preview.isNull()) {
        const QSize shown = preview.deviceIndependentSize().toSize();
        // Limiting the box to the preview's own logical size means a small picture is not
        // enlarged. A preview of 240 x 320 pixels at ratio 2 is 120 x 160, the box becomes 120 x
        // 150, and the picture is drawn 112 x 150.
        const QSize fitted = shown.scaled(previewBox.size().boundedTo(shown), Qt::KeepAspectRatio);
        // The 1 makes up for QRect::center() rounding down at even sizes: a box from 0 with width
        // 160 has its centre at 79, and 79 - 80 + 1 puts a picture of full width at 0 again.
        const QRect target(previewBox.center().x() - fitted.width() / 2 + 1, previewBox.center().y() - fitted.height() / 2 + 1,
                           fitted.width(), fitted.height());
        painter.drawImage(target, preview);
        painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(target).adjusted(-0.5, -0.5, 0.5, 0.5));
    } else if (file && !file->previewAttempted() && !file->url().isEmpty()) {
        // Reached just for slides being painted, so the album reads previews of what is in view.
        // Once an attempt has ended without a preview, previewAttempted() leads to the page glyph
        // below, and the file is not requested again at each repaint.
        file->requestPreviewImage();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(238, 236, 230));
        painter.drawRoundedRect(previewBox.adjusted(20, 10, -20, -10), 6, 6);
    } else {
        paintDocumentGlyph(painter, previewBox, QFileInfo(record->Path).suffix());
    }

    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    const int textLeft = rect.left() + 12;
    const int textWidth = rect.width() - 24;
    // Cut in the middle, so the start and the end of a long name both stay readable.
    painter.drawText(QRect(textLeft, rect.top() + NameTop, textWidth, 18), Qt::AlignCenter,
                     painter.fontMetrics().elidedText(record->DocumentName, Qt::ElideMiddle, textWidth));
    font.setBold(false);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor(110, 110, 110));
    const QString kind = file ? file->localizedTypeDescription() : QString();
    painter.drawText(QRect(textLeft, rect.top() + KindTop, textWidth, 16), Qt::AlignCenter,
                     painter.fontMetrics().elidedText(kind, Qt::ElideRight, textWidth));
    // Before the attempt the size is 0 x 0 as well, so the line stays empty until the value means
    // something.
    if (file && file->previewAttempted()) {
        const QSize pixels = file->knownPixelSize();
        painter.drawText(QRect(textLeft, rect.top() + DimensionsTop, textWidth, 16), Qt::AlignCenter,
                         QStringLiteral("%1 x %2").arg(pixels.width()).arg(pixels.height()));
    }

    const int offset = verticalScrollBar()->value();
    for (int action = 0; action < ActionCount; ++action) {
        // actionRect() answers in viewport coordinates while the painter is in content
        // coordinates, so the scroll value is added back.
        const QRect button = actionRect(section, item, AlbumSlideAction(action)).translated(0, offset);
        const bool hovered = m_hovered.section == section && m_hovered.item == item && m_hovered.action == action;
        const bool pressed = m_pressed.section == section && m_pressed.item == item && m_pressed.action == action;
        if (hovered || pressed) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(pressed ? QColor(0, 0, 0, 46) : QColor(0, 0, 0, 20));
            painter.drawRoundedRect(button, 5, 5);
        }
        const QPixmap icon = ZRImages::pixmap(QString::fromLatin1(ActionLooks[action].image), QSize(18, 18), ratio);
        const bool enabled = isActionEnabled(section, item, AlbumSlideAction(action));
        if (!enabled)
            painter.setOpacity(0.3);
        // The icon of 18 leaves 2 on each side of the button of 22.
        painter.drawPixmap(button.left() + 2, button.top() + 2, icon);
        if (!enabled)
            painter.setOpacity(1.0);
    }
}

const QPixmap &AlbumCollectionView::cardPixmap(const QSize &size, qreal ratio, int highlightState, bool selected)
{
    // The card's look depends on these four values alone, so a few pixmaps serve the whole album
    // and the shadow and rounded paths are not drawn anew per slide. The returned reference points
    // into m_cards and is to be used before the next call, which may clear or extend the list.
    for (const CardLook &card : std::as_const(m_cards))
        if (card.size == size && card.ratio == ratio && card.highlightState == highlightState
            && card.selected == selected)
            return card.pixmap;
    if (!m_cards.isEmpty() && (m_cards.first().size != size || m_cards.first().ratio != ratio))
        m_cards.clear(); // every slide has one size: the looks of an old one are not wanted again
    // The pixmap is made in device pixels: a card of 200 x 260 at ratio 1.5 takes 300 x 390. With
    // the ratio set on it, the drawing below still uses logical coordinates.
    CardLook card{size, ratio, highlightState, selected, QPixmap((QSizeF(size) * ratio).toSize())};
    card.pixmap.setDevicePixelRatio(ratio);
    card.pixmap.fill(Qt::transparent);
    QPainter painter(&card.pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    AAPLSlideCarrierView::paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), highlightState, selected);
    // The painter has to let go of the pixmap before it is copied into the list.
    painter.end();
    m_cards.append(card);
    return m_cards.last().pixmap;
}

AlbumCollectionView::Hit AlbumCollectionView::hitAt(const QPoint &viewportPoint) const
{
    Hit hit;
    // The layout is asked in content coordinates, but actionRect() answers in viewport ones, so
    // both points are needed below.
    const QPoint content = viewportPoint + QPoint(0, verticalScrollBar()->value());
    const auto [section, item] = m_layout.itemAt(content);
    if (section < 0)
        return hit;
    if (!AAPLSlideCarrierView::hitTest(m_layout.itemRect(section, item), content))
        return hit; // a transparent corner of the card
    hit.section = section;
    hit.item = item;
    // A disabled button is passed over, so a press on it counts as a press on the card and it gets
    // no hover look and no tool tip.
    for (int action = 0; action < ActionCount; ++action)
        if (actionRect(section, item, AlbumSlideAction(action)).contains(viewportPoint)
            && isActionEnabled(section, item, AlbumSlideAction(action)))
            hit.action = action;
    return hit;
}

void AlbumCollectionView::setPressed(const Hit &hit)
{
    m_pressed = hit;
    viewport()->update();
}

void AlbumCollectionView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const Hit hit = hitAt(event->position().toPoint());
    m_pressPoint = event->position().toPoint();
    // A drag may start from the card but not from one of its buttons.
    m_pressedOnCard = hit.valid() && hit.action < 0;
    setPressed(hit);
    // A press on empty space clears the selection at once; selecting a slide waits for the
    // release, so a drag does not change the selection.
    if (!hit.valid())
        selectDocument(QString());
}

void AlbumCollectionView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if ((event->buttons() & Qt::LeftButton) && m_pressedOnCard
        && (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        const Hit pressed = m_pressed;
        // Cleared before the drag, because exec() below runs until the drop and the release that
        // ends it does not come to mouseReleaseEvent(); the slide would otherwise stay pressed.
        m_pressedOnCard = false;
        setPressed(Hit());
        auto *mime = new QMimeData;
        if (writeItemsAtIndexPaths && writeItemsAtIndexPaths({{pressed.section, pressed.item}}, mime)) {
            auto *drag = new QDrag(this);
            // The drag now owns the data. When the callback is not set or declines, no drag is
            // made and the data is deleted below.
            drag->setMimeData(mime);
            if (AAPLImageFile *file = imageFileAt(pressed.section, pressed.item); file && !file->previewImage().isNull())
                drag->setPixmap(QPixmap::fromImage(
                    ZRImage::fittedForScreen(file->previewImage(), QSize(96, 96), devicePixelRatioF())));
            drag->exec(Qt::CopyAction);
        } else {
            delete mime;
        }
        return;
    }
    const Hit hit = hitAt(point);
    // The pointer moves far more often than it changes its target, so a repaint is asked for just
    // when the slide or button under it is another one.
    if (hit.section != m_hovered.section || hit.item != m_hovered.item || hit.action != m_hovered.action) {
        m_hovered = hit;
        viewport()->update();
    }
}

void AlbumCollectionView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Copied first, since the next lines reset the pressed state whatever the outcome.
    const Hit pressed = m_pressed;
    m_pressedOnCard = false;
    setPressed(Hit());
    if (!pressed.valid())
        return;
    const Hit released = hitAt(event->position().toPoint());
    // Moving off the slide before letting go cancels the click. Letting go elsewhere on the same
    // slide selects it without running the button's action.
    if (released.section != pressed.section || released.item != pressed.item)
        return;
    const DocumentViewItem *record = m_sections ? m_sections->itemAt(pressed.section, pressed.item) : nullptr;
    // The selection changes before the action is signalled, so a handler already finds the slide
    // selected.
    if (record)
        selectDocument(record->DocumentID);
    if (pressed.action >= 0 && released.action == pressed.action)
        Q_EMIT actionTriggered(pressed.section, pressed.item, AlbumSlideAction(pressed.action));
}

void AlbumCollectionView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position().toPoint());
    // Qt delivers this event in place of the second press, after the first click has selected the
    // slide. The release that follows finds nothing pressed and does nothing more.
    if (event->button() == Qt::LeftButton && hit.valid() && hit.action < 0) {
        Q_EMIT actionTriggered(hit.section, hit.item, AlbumSlideAction::Open);
        return;
    }
    // A quick second click on a button is a second click, not an open.
    mousePressEvent(event);
}

void AlbumCollectionView::scrollToSlide(int section, int item)
{
    const QRect rect = m_layout.itemRect(section, item);
    if (rect.isNull())
        return;
    QScrollBar *bar = verticalScrollBar();
    const int height = viewport()->height();
    // Scrolls no further than needed, and not at all for a slide in full view with its spacing.
    if (rect.top() - m_layout.spacing < bar->value())
        bar->setValue(rect.top() - m_layout.spacing);
    else if (rect.bottom() + m_layout.spacing >= bar->value() + height)
        bar->setValue(rect.bottom() + m_layout.spacing - height + 1);
}

void AlbumCollectionView::keyPressEvent(QKeyEvent *event)
{
    const QPair<int, int> selected =
        m_sections && !m_selectedDocumentID.isNull() ? m_sections->indexOfDocument(m_selectedDocumentID) : qMakePair(-1, -1);
    const auto act = [&](AlbumSlideAction action) {
        // Accepted even without a selection, so the key does not travel on to a parent widget.
        event->accept();
        if (selected.first < 0)
            return;
        // The slide is brought into view before the action, which may want to point at it.
        scrollToSlide(selected.first, selected.second);
        Q_EMIT actionTriggered(selected.first, selected.second, action);
    };
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        event->accept();
        // Without a selection both numbers are -1, for which slideBeside() gives the first slide;
        // in an empty album it gives -1, -1 and no record is found.
        const auto [section, item] = m_layout.slideBeside(selected.first, selected.second, Qt::Key(event->key()));
        if (const DocumentViewItem *record = m_sections ? m_sections->itemAt(section, item) : nullptr) {
            selectDocument(record->DocumentID);
            scrollToSlide(section, item);
        }
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        act(AlbumSlideAction::Open);
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        act(AlbumSlideAction::Delete);
        return;
    case Qt::Key_F10:
        if (event->modifiers() & Qt::ShiftModifier) {
            event->accept();
            // Shift+F10 is handled as the menu key: the event carries the keyboard reason, which
            // lets it past the mouse test in contextMenuEvent().
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), mapToGlobal(QPoint()), event->modifiers());
            contextMenuEvent(&menu);
            return;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void AlbumCollectionView::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        event->ignore(); // a click has the slide's own buttons
        return;
    }
    event->accept();
    const QPair<int, int> selected =
        m_sections && !m_selectedDocumentID.isNull() ? m_sections->indexOfDocument(m_selectedDocumentID) : qMakePair(-1, -1);
    if (selected.first < 0)
        return;
    // Comes before slideRect() is read below, because the menu opens at the slide's centre and
    // that has to be on screen.
    scrollToSlide(selected.first, selected.second);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("slideMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Kept by value, as the selection may change while the menu is open; popup() returns at once
    // and the choice comes later.
    const QString documentID = m_selectedDocumentID;
    for (int index = 0; index < ActionCount; ++index) {
        const auto action = AlbumSlideAction(index);
        QAction *entry = menu->addAction(zrText(ActionLooks[index].toolTip));
        entry->setEnabled(isActionEnabled(selected.first, selected.second, action));
        // The slide is found again when chosen: the album may have been reloaded meanwhile.
        connect(entry, &QAction::triggered, this, [this, documentID, action] {
            const QPair<int, int> at = m_sections ? m_sections->indexOfDocument(documentID) : qMakePair(-1, -1);
            if (at.first >= 0 && isActionEnabled(at.first, at.second, action))
                Q_EMIT actionTriggered(at.first, at.second, action);
        });
    }
    const QRect slide = slideRect(selected.first, selected.second);
    menu->popup(viewport()->mapToGlobal(slide.center()));
}

void AlbumCollectionView::leaveEvent(QEvent *event)
{
    m_hovered = Hit();
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

bool AlbumCollectionView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitAt(help->pos());
        // The rectangle handed over lets Qt hide the tip as soon as the pointer leaves that
        // button. Elsewhere a tip still showing is taken down.
        if (hit.valid() && hit.action >= 0)
            QToolTip::showText(help->globalPos(), zrText(ActionLooks[hit.action].toolTip), viewport(),
                               actionRect(hit.section, hit.item, AlbumSlideAction(hit.action)));
        else
            QToolTip::hideText();
        return true;
    }
    // Going from the slides to the scroll bar leaves the viewport but not the view, so
    // leaveEvent() alone would keep the last button highlighted.
    if (event->type() == QEvent::Leave) {
        m_hovered = Hit();
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}
