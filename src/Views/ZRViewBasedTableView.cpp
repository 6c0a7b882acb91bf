#include "Views/ZRViewBasedTableView.h"

#include "Views/ZRAccessibleNames.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRRowActionButtons.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

// The row model of a table whose delegate gives the row count: rows without data of their own,
// shown through cell views. A screen reader reads a cell by what its cell view shows.
class ZRTableRowsModel : public QAbstractTableModel
{
public:
    explicit ZRTableRowsModel(ZRViewBasedTableView *table) : QAbstractTableModel(table), m_table(table) {}

    void reset(int rows, int columns)
    {
        beginResetModel();
        m_rows = qMax(0, rows);
        m_columns = qMax(1, columns);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::AccessibleTextRole || !index.isValid())
            return QVariant();
        const QWidget *view = m_table->viewAtColumn(index.column(), index.row(), false);
        return view ? zraccess::shownText(view) : QString();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    ZRViewBasedTableView *m_table;
    int m_rows = 0;
    int m_columns = 1;
};

namespace {

// Rows drawn by the row family keep their cells' normal colours: no system highlight, no focus
// frame, no hover fill over the row's own drawing.
class ZRRowItemDelegate : public QStyledItemDelegate
{
public:
    explicit ZRRowItemDelegate(ZRViewBasedTableView *table) : QStyledItemDelegate(table), m_table(table) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool noHighlight =
            m_table->selectionHighlightStyle() == ZRViewBasedTableView::SelectionHighlightStyle::None;
        if (noHighlight || m_table->paintsRowView(index.row())) {
            option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
            option->features &= ~QStyleOptionViewItem::Alternate;
            option->backgroundBrush = Qt::NoBrush;
        }
    }

private:
    ZRViewBasedTableView *m_table;
};

// The table itself fills a selected row in the highlight colour under some styles (Fusion
// among them); rows drawn by the row family have their own selection shape instead.
class ZRRowViewTableStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_PanelItemViewRow) {
            if (auto *table = qobject_cast<const ZRViewBasedTableView *>(widget)) {
                const bool noHighlight =
                    table->selectionHighlightStyle() == ZRViewBasedTableView::SelectionHighlightStyle::None;
                if (noHighlight || table->paintsRowView(table->rowAt(option->rect.center().y())))
                    return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

ZRViewBasedTableView::ZRViewBasedTableView(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new ZRRowItemDelegate(this));
    auto *style = new ZRRowViewTableStyle;  // follows the application's style
    style->setParent(this);
    setStyle(style);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift-Tab go on to the next and previous control, as from any list; the arrow keys
    // move through the rows.
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setShowGrid(false);
    setWordWrap(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { scheduleCellLayout(); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { scheduleCellLayout(); });

    m_rowsModel = new ZRTableRowsModel(this);
    setModel(m_rowsModel);
}

ZRViewBasedTableView::~ZRViewBasedTableView()
{
    // Row buttons watch the viewport and call back into this table. The cells that go with the
    // base classes send the viewport events (a leave, for the one under the mouse) that would
    // reach them once this table is gone: they go first.
    qDeleteAll(viewport()->findChildren<ZRRowActionButtons *>(Qt::FindDirectChildrenOnly));
    for (const auto &connection : std::as_const(m_modelConnections))
        disconnect(connection);
}

void ZRViewBasedTableView::setDelegate(QObject *delegate)
{
    m_delegate = delegate;
}

void ZRViewBasedTableView::setColumnIdentifiers(const QStringList &identifiers)
{
    m_columnIdentifiers = identifiers;
    if (model() == m_rowsModel)
        m_rowsModel->reset(m_rowsModel->rowCount(), qMax(1, int(identifiers.size())));
}

int ZRViewBasedTableView::rowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void ZRViewBasedTableView::setRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    scheduleCellLayout();
}

void ZRViewBasedTableView::setModel(QAbstractItemModel *newModel)
{
    recycleAllCellViews();
    QTableView::setModel(newModel);
    watchModel(newModel);
    scheduleCellLayout();
}

void ZRViewBasedTableView::watchModel(QAbstractItemModel *newModel)
{
    for (const auto &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    if (!newModel)
        return;
    auto remakeAll = [this] {
        m_hoveredRow = -1;
        recycleAllCellViews();
        scheduleCellLayout();
    };
    m_modelConnections << connect(newModel, &QAbstractItemModel::modelReset, this, remakeAll)
                       << connect(newModel, &QAbstractItemModel::layoutChanged, this, remakeAll)
                       << connect(newModel, &QAbstractItemModel::rowsInserted, this, remakeAll)
                       << connect(newModel, &QAbstractItemModel::rowsRemoved, this, remakeAll)
                       << connect(newModel, &QAbstractItemModel::rowsMoved, this, remakeAll)
                       << connect(newModel, &QAbstractItemModel::columnsInserted, this, remakeAll)
                       << connect(newModel, &QAbstractItemModel::columnsRemoved, this, remakeAll)
                       << connect(newModel, &QAbstractItemModel::dataChanged, this,
                                  [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                                      recycleRows(topLeft.row(), bottomRight.row());
                                      scheduleCellLayout();
                                  });
}

int ZRViewBasedTableView::numberOfRows() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

void ZRViewBasedTableView::reloadData()
{
    if (model() == m_rowsModel) {
        auto *source = delegateAs<DXTableViewDelegate>();
        m_rowsModel->reset(source ? source->numberOfRowsInTableView(this) : 0,
                           qMax(1, int(m_columnIdentifiers.size())));
    }
    m_hoveredRow = -1;
    recycleAllCellViews();
    doItemsLayout();  // places the headers' sections, then the cell views (updateGeometries)
    layoutCellViews();
    viewport()->update();
}

int ZRViewBasedTableView::selectedRow() const
{
    if (!selectionModel() || !model())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), rootIndex()))
        return current.row();
    int last = -1;
    for (const QModelIndex &index : rows)
        last = qMax(last, index.row());
    return last;
}

QModelIndex ZRViewBasedTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int rows = numberOfRows();
    if (selectedRow() < 0 && rows > 0 && (cursorAction == MoveDown || cursorAction == MoveUp)) {
        const QModelIndex end = model()->index(cursorAction == MoveDown ? 0 : rows - 1, 0, rootIndex());
        // The table moves the selection only to another current row; the unseen one is chosen here.
        if (end.row() == currentIndex().row())
            selectRowAlone(end.row());
        return end;
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void ZRViewBasedTableView::selectRowAlone(int row)
{
    if (!model() || !selectionModel() || row < 0 || row >= numberOfRows())
        return;
    selectionModel()->setCurrentIndex(model()->index(row, 0, rootIndex()),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ZRViewBasedTableView::selectRowAloneInPlace(int row)
{
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    selectRowAlone(row);
    setAutoScroll(scrolls);
}

QRectF ZRViewBasedTableView::rowBounds(int row) const
{
    const qreal width = qMax(horizontalHeader()->length(), viewport()->width());
    return QRectF(-horizontalOffset(), rowViewportPosition(row), width, QTableView::rowHeight(row));
}

// ---- Cell views -------------------------------------------------------------------------------

QWidget *ZRViewBasedTableView::makeViewWithIdentifier(const QString &identifier)
{
    auto &queue = m_reusePool[identifier];
    while (!queue.isEmpty()) {
        QPointer<QWidget> view = queue.takeLast();
        if (view)
            return view;
    }
    QWidget *view = zrMakeCellView(identifier);
    if (view) {
        view->setProperty(identifierProperty, identifier);
        view->hide();
        view->setParent(viewport());
    }
    return view;
}

QWidget *ZRViewBasedTableView::viewAtColumn(int column, int row, bool makeIfNecessary)
{
    if (QWidget *existing = m_cellViews.value({row, column}))
        return existing;
    if (!makeIfNecessary || !model() || row < 0 || row >= numberOfRows() || column < 0
        || column >= model()->columnCount(rootIndex()))
        return nullptr;
    auto *source = delegateAs<DXTableViewDelegate>();
    QWidget *view = source ? source->viewForTableColumn(this, column, row) : nullptr;
    if (view) {
        adoptCellView(view);
        m_cellViews.insert({row, column}, view);
        view->setGeometry(visualRect(model()->index(row, column, rootIndex())));
        view->show();
    }
    return view;
}

QWidget *ZRViewBasedTableView::cellViewContaining(const QWidget *widget) const
{
    const QWidget *w = widget;
    while (w && w->parentWidget() != viewport())
        w = w->parentWidget();
    return const_cast<QWidget *>(w);
}

int ZRViewBasedTableView::rowForView(const QWidget *view) const
{
    const QWidget *cell = cellViewContaining(view);
    if (!cell)
        return -1;
    for (auto it = m_cellViews.cbegin(); it != m_cellViews.cend(); ++it) {
        if (it.value() == cell)
            return it.key().first;
    }
    return -1;
}

QPair<int, int> ZRViewBasedTableView::visibleRowRange() const
{
    const int rows = numberOfRows();
    if (rows == 0)
        return {-1, -1};
    const int first = rowAt(0);
    if (first < 0)
        return {-1, -1};
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = rows - 1;
    return {first, last};
}

void ZRViewBasedTableView::layoutCellViews()
{
    if (m_inLayout || !model())
        return;
    QScopedValueRollback guard(m_inLayout, true);

    {
        const auto [shownFirst, shownLast] = visibleRowRange();
        releaseKeyboardFromLeavingCell(shownFirst, shownLast, model()->columnCount(rootIndex()));
        if (!model())
            return;
    }
    // Read after that edit ended: it may have changed the rows.
    const int columns = model()->columnCount(rootIndex());
    const auto [first, last] = visibleRowRange();
    for (auto it = m_cellViews.begin(); it != m_cellViews.end();) {
        const int row = it.key().first;
        if (it.value() && row >= first && row <= last && it.key().second < columns && first >= 0) {
            ++it;
            continue;
        }
        recycleCellView(it.value());
        it = m_cellViews.erase(it);
    }
    if (first < 0)
        return;

    auto *source = delegateAs<DXTableViewDelegate>();
    for (int row = first; row <= last; ++row) {
        if (isRowHidden(row))
            continue;
        for (int column = 0; column < columns; ++column) {
            if (isColumnHidden(column))
                continue;
            QWidget *view = m_cellViews.value({row, column});
            if (!view && source) {
                view = source->viewForTableColumn(this, column, row);
                if (view) {
                    adoptCellView(view);
                    m_cellViews.insert({row, column}, view);
                }
            }
            if (!view)
                continue;
            QRect frame = visualRect(model()->index(row, column, rootIndex()));
            if (row == m_insetRow && column == columns - 1)
                frame.setRight(std::max(frame.left(), frame.right() - m_insetWidth));
            view->setGeometry(frame);
            view->show();
        }
    }
}

void ZRViewBasedTableView::releaseKeyboardFromLeavingCell(int first, int last, int columns)
{
    // A cell that scrolls out is handed to another row. A field in it that has the keyboard gives
    // it up first, so that its edit ends (and is taken) while the cell still stands for its own
    // row; else the text typed would be dropped and the keys typed next would edit the other row.
    QWidget *focus = QApplication::focusWidget();
    const QWidget *cell = focus ? cellViewContaining(focus) : nullptr;
    if (!cell)
        return;
    for (auto it = m_cellViews.cbegin(); it != m_cellViews.cend(); ++it) {
        if (it.value() != cell)
            continue;
        const auto [row, column] = it.key();
        if (first < 0 || row < first || row > last || column >= columns)
            focus->clearFocus();
        return;
    }
}

void ZRViewBasedTableView::setTrailingInset(int row, int width)
{
    if (width <= 0)
        row = -1;
    if (row < 0)
        width = 0;
    if (row == m_insetRow && width == m_insetWidth)
        return;
    m_insetRow = row;
    m_insetWidth = width;
    layoutCellViews();
}

void ZRViewBasedTableView::adoptCellView(QWidget *view)
{
    if (view->parentWidget() != viewport())
        view->setParent(viewport());
    // Clicks on the labels and pictures of a cell belong to the table (selection, click reports);
    // the filter also tells which row the mouse is over.
    view->installEventFilter(this);
    const auto children = view->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
}

void ZRViewBasedTableView::recycleCellView(QWidget *view)
{
    if (!view)
        return;
    // A cell holding the keyboard focus (a token field of a row) hands it to the table first:
    // hidden with it, it would pass the focus on as a Tab press does, which moves the current row
    // and selects it where the table's owner does not see it (its rows are rebuilt unheard).
    if (QWidget *focused = QApplication::focusWidget(); focused && (focused == view || view->isAncestorOf(focused)))
        setFocus(Qt::OtherFocusReason);
    view->hide();
    const QString identifier = view->property(identifierProperty).toString();
    if (identifier.isEmpty())
        view->deleteLater();
    else
        m_reusePool[identifier].append(view);
}

void ZRViewBasedTableView::recycleAllCellViews()
{
    for (const auto &view : std::as_const(m_cellViews))
        recycleCellView(view);
    m_cellViews.clear();
}

void ZRViewBasedTableView::recycleRows(int first, int last)
{
    for (auto it = m_cellViews.begin(); it != m_cellViews.end();) {
        if (it.key().first >= first && it.key().first <= last) {
            recycleCellView(it.value());
            it = m_cellViews.erase(it);
        } else {
            ++it;
        }
    }
}

void ZRViewBasedTableView::scheduleCellLayout()
{
    if (m_layoutScheduled)
        return;
    m_layoutScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_layoutScheduled = false;
        layoutCellViews();
    });
}

void ZRViewBasedTableView::updateGeometries()
{
    QTableView::updateGeometries();
    layoutCellViews();
}

void ZRViewBasedTableView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    layoutCellViews();
    // The rows moved under a mouse that stayed (the wheel, keys): the hover is the pointer's, not
    // the row's that went away from under it. A held button (a drag scrolling the rows) hovers none.
    if (m_hoveredRow >= 0) {
        const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
        const bool free = QApplication::mouseButtons() == Qt::NoButton;
        setHoveredRow(free && viewport()->rect().contains(pointer) ? rowAt(pointer.y()) : -1);
    }
}

bool ZRViewBasedTableView::cellTakesMouse(QWidget *widget) const
{
    if (qobject_cast<QAbstractButton *>(widget))
        return widget->isEnabled();
    if (auto *edit = qobject_cast<QLineEdit *>(widget); edit && edit->isReadOnly())
        return false;
    // Text controls take the mouse in a selected row, as in a table whose first click selects.
    if (!(widget->focusPolicy() & Qt::ClickFocus) || !selectionModel())
        return false;
    const int row = rowForView(widget);
    return row >= 0 && selectionModel()->isRowSelected(row, rootIndex());
}

void ZRViewBasedTableView::forwardMouseEvent(QWidget *from, QMouseEvent *event)
{
    const QPointF local = from->mapTo(viewport(), event->position());
    QMouseEvent forwarded(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
                          event->buttons(), event->modifiers(), event->pointingDevice());
    // A new event of the same device updates the device's record of the last press; with its
    // own time left at zero, the next press would be too late for a double click.
    forwarded.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(viewport(), &forwarded);
}

bool ZRViewBasedTableView::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget == viewport() || !viewport()->isAncestorOf(widget))
        return QTableView::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::Enter:
        setHoveredRow(rowForView(widget));
        break;
    case QEvent::FocusIn: {
        // A cell's field reached with Tab is the row being worked on, as a click into it makes
        // it: those who take the field's value find its row by the selection. A list that takes
        // no selection (a column of check boxes) stays without one.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const int row = rowForView(widget);
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && row >= 0
            && selectionMode() != QAbstractItemView::NoSelection && selectionModel()
            && !selectionModel()->isRowSelected(row, rootIndex()))
            selectRowAlone(row);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_mouseGoesToCell = cellTakesMouse(widget);
        if (!m_mouseGoesToCell) {
            forwardMouseEvent(widget, static_cast<QMouseEvent *>(event));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool partOfPress = event->type() == QEvent::MouseButtonRelease || mouse->buttons() != Qt::NoButton;
        if (partOfPress && !m_mouseGoesToCell) {
            forwardMouseEvent(widget, mouse);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// ---- Row views --------------------------------------------------------------------------------

void ZRViewBasedTableView::setSelectionHighlightStyle(SelectionHighlightStyle style)
{
    m_highlightStyle = style;
    viewport()->update();
}

void ZRViewBasedTableView::setHoveredRow(int row)
{
    if (row == m_hoveredRow)
        return;
    const int old = m_hoveredRow;
    m_hoveredRow = row;
    updateRow(old);
    updateRow(row);
    Q_EMIT hoveredRowChanged(row);
}

void ZRViewBasedTableView::updateRow(int row)
{
    if (row >= 0 && row < numberOfRows())
        viewport()->update(rowBounds(row).toAlignedRect());
}

void ZRViewBasedTableView::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    setHoveredRow(rowAt(event->position().toPoint().y()));
}

bool ZRViewBasedTableView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        setHoveredRow(-1);
    return QTableView::viewportEvent(event);
}

void ZRViewBasedTableView::paintEvent(QPaintEvent *event)
{
    m_paintedRowKinds.clear();
    auto *source = delegateAs<DXTableViewDelegate>();
    const auto [first, last] = visibleRowRange();
    if (source && first >= 0) {
        QPainter painter(viewport());
        const QColor background = viewport()->palette().color(viewport()->backgroundRole());
        for (int row = first; row <= last; ++row) {
            if (isRowHidden(row))
                continue;
            const std::optional<ZRRowViewKind> kind = source->rowViewForRow(this, row);
            if (!kind)
                continue;
            m_paintedRowKinds.insert(row, *kind);
            const QRectF bounds = rowBounds(row);
            if (!event->rect().intersects(bounds.toAlignedRect()))
                continue;
            ZRRowState state;
            state.background = background;
            state.mouseInside = row == m_hoveredRow;
            state.selected = selectionModel() && selectionModel()->isRowSelected(row, rootIndex());
            state.selectionHighlightNone = m_highlightStyle == SelectionHighlightStyle::None;
            ZRRowPainter::drawRow(painter, bounds, *kind, state);
        }
    }
    QTableView::paintEvent(event);
    {
        QPainter painter(viewport());
        paintOverCells(painter);
    }
    m_paintedRowKinds.clear();
}

void ZRViewBasedTableView::paintOverCells(QPainter &)
{
}
