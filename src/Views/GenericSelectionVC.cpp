#include "GenericSelectionVC.h"

#include "DXAvatarImageView.h"
#include "ZRImageNamed.h"
#include "ZRNotificationCenter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString CellIdentifier = QStringLiteral("GenericSelectCell");

QString zrText(const char *text)
{
    return QCoreApplication::translate("zrpromac", text);
}

// The rows' accent colours, shared with the other lists of the program.
const QColor HoverGlow = QColor::fromRgbF(1.0f, 0.67f, 0.0f, 0.2f);
const QColor SelectionOutline = QColor::fromRgbF(1.0f, 0.67f, 0.0f, 1.0f);
const QColor SelectionFill = QColor::fromRgbF(0.82f, 0.82f, 0.82f, 0.3f);
const QColor SeparatorColor = QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f);
const QColor AvatarBorder = QColor::fromRgbF(1.0f, 149.0f / 255.0f, 0.0f, 0.5f);

// Transparent at both ends, full colour in the middle, left to right.
QLinearGradient edgeFade(const QRectF &rect, const QColor &color)
{
    QColor clear = color;
    clear.setAlphaF(0);
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0.0, clear);
    gradient.setColorAt(0.35, color);
    gradient.setColorAt(0.65, color);
    gradient.setColorAt(1.0, clear);
    return gradient;
}

void drawSeparator(QPainter &painter, const QRectF &line)
{
    painter.fillRect(line, edgeFade(line, SeparatorColor));
}

// Canonical decomposition without the combining marks, case-folded: "ÁBC" -> "abc".
QString foldForSearch(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    }
    return folded.toCaseFolded();
}

} // namespace

// --- GenericSelTableView ---------------------------------------------------------------------

GenericSelTableView::GenericSelTableView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(m_rowHeight / 2);
}

void GenericSelTableView::setRowHeight(int height)
{
    m_rowHeight = std::max(1, height);
    verticalScrollBar()->setSingleStep(m_rowHeight / 2);
    reloadData();
}

void GenericSelTableView::reloadData()
{
    const QList<int> rows = m_cells.keys();
    for (int row : rows)
        recycle(row);
    m_rowCount = numberOfRows ? std::max(0, numberOfRows()) : 0;
    if (m_selectedRow >= m_rowCount)
        m_selectedRow = -1;
    m_hoveredRow = -1;
    updateScrollRange();
    layoutCells();
    viewport()->update();
}

QWidget *GenericSelTableView::makeViewWithIdentifier(const QString &identifier)
{
    for (int i = 0; i < m_reusable.size(); ++i) {
        if (m_reusable.at(i)->objectName() == identifier)
            return m_reusable.takeAt(i);
    }
    return nullptr;
}

QWidget *GenericSelTableView::viewAtRow(int row) const
{
    return m_cells.value(row, nullptr);
}

int GenericSelTableView::rowForView(const QWidget *view) const
{
    for (const QWidget *w = view; w; w = w->parentWidget()) {
        if (w->parentWidget() == viewport()) {
            for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
                if (it.value() == w)
                    return it.key();
            }
            return -1;
        }
    }
    return -1;
}

int GenericSelTableView::rowAt(int y) const
{
    const int contentY = y + verticalScrollBar()->value();
    if (contentY < 0)
        return -1;
    const int row = contentY / m_rowHeight;
    return row < m_rowCount ? row : -1;
}

QRect GenericSelTableView::rectOfRow(int row) const
{
    return QRect(0, row * m_rowHeight - verticalScrollBar()->value(), viewport()->width(), m_rowHeight);
}

void GenericSelTableView::recycle(int row)
{
    QWidget *cell = m_cells.take(row);
    if (!cell)
        return;
    cell->hide();
    m_reusable.append(cell);
}

void GenericSelTableView::updateScrollRange()
{
    const int content = m_rowCount * m_rowHeight;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

void GenericSelTableView::layoutCells()
{
    const int top = verticalScrollBar()->value();
    const int first = m_rowCount > 0 ? top / m_rowHeight : 0;
    const int last = std::min(m_rowCount - 1, (top + viewport()->height() - 1) / m_rowHeight);

    const QList<int> shown = m_cells.keys();
    for (int row : shown) {
        if (row < first || row > last)
            recycle(row);
    }
    for (int row = first; row <= last; ++row) {
        QWidget *cell = m_cells.value(row, nullptr);
        if (!cell) {
            cell = viewForRow ? viewForRow(row) : nullptr;
            if (!cell)
                continue;
            m_reusable.removeAll(cell);
            if (cell->parentWidget() != viewport()) {
                cell->setParent(viewport());
                cell->installEventFilter(this);
            }
            m_cells.insert(row, cell);
        }
        cell->setGeometry(rectOfRow(row).adjusted(0, 0, 0, -1)); // the last line is the separator's
        cell->show();
    }
}

void GenericSelTableView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutCells();
}

void GenericSelTableView::scrollContentsBy(int, int)
{
    layoutCells();
    viewport()->update();
}

bool GenericSelTableView::eventFilter(QObject *watched, QEvent *event)
{
    // Hover follows the cells, which cover the rows.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const int row = rowForView(qobject_cast<QWidget *>(watched));
        const int hovered = event->type() == QEvent::Enter ? row : (m_hoveredRow == row ? -1 : m_hoveredRow);
        if (hovered != m_hoveredRow) {
            m_hoveredRow = hovered;
            viewport()->update();
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool GenericSelTableView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        setFocus(Qt::MouseFocusReason);
        const int row = rowAt(int(mouse->position().y()));
        if (row != m_selectedRow) {
            m_selectedRow = row;
            viewport()->update();
        }
        if (row >= 0)
            Q_EMIT didClickedRow(row);
        return true;
    }
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void GenericSelTableView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int width = viewport()->width();
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));

    const int top = verticalScrollBar()->value();
    const int first = top / m_rowHeight;
    const int last = std::min(m_rowCount - 1, (top + viewport()->height()) / m_rowHeight);
    for (int row = first; row <= last; ++row) {
        const QRectF r = rectOfRow(row);
        if (row == m_hoveredRow)
            painter.fillRect(r, edgeFade(r, HoverGlow));
        if (row == m_selectedRow) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(SelectionOutline, 1.0));
            painter.setBrush(SelectionFill);
            painter.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 1.0, 1.0);
            painter.restore();
        }
        drawSeparator(painter, QRectF(0, r.bottom() - 1, width, 1));
    }
    // Below the last row the separators go on, one row height apart.
    const int pastLast = m_rowCount * m_rowHeight - top;
    for (int y = std::max(pastLast, 0) + m_rowHeight; y < viewport()->height(); y += m_rowHeight)
        drawSeparator(painter, QRectF(0, y, width, 1));
}

// --- GenericSelCellView ----------------------------------------------------------------------

GenericSelCellView::GenericSelCellView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(CellIdentifier);
    selectCtl = new QCheckBox(this);
    selectCtl->setObjectName(QStringLiteral("selectCtl"));
    selectCtl->setFocusPolicy(Qt::NoFocus);
    photoField = new DXAvatarImageView(this);
    photoField->setObjectName(QStringLiteral("photoField"));
    photoField->setFixedSize(34, 34);
    // A press on the picture selects the row; nothing is dragged in or out of a picker.
    photoField->setAllowDrag(false);
    photoField->setAllowDrop(false);
    nameField = new QLabel(this);
    nameField->setObjectName(QStringLiteral("nameField"));
    QFont nameFont = nameField->font();
    nameFont.setBold(true);
    nameField->setFont(nameFont);
    descField = new QLabel(this);
    descField->setObjectName(QStringLiteral("descField"));
    QFont descFont = descField->font();
    descFont.setPointSizeF(descFont.pointSizeF() * 0.9);
    descField->setFont(descFont);
    QPalette grey = descField->palette();
    grey.setColor(QPalette::WindowText, QColor(110, 110, 110));
    descField->setPalette(grey);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(nameField);
    texts->addWidget(descField);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    row->addWidget(selectCtl);
    row->addWidget(photoField);
    row->addLayout(texts, 1);
}

// --- GenericSelectionVC ----------------------------------------------------------------------

GenericSelectionVC::GenericSelectionVC(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GenericSelectionVC"));

    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAlignment(Qt::AlignCenter);
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    titleLabel->setFont(titleFont);

    searchField = new QLineEdit(this);
    searchField->setObjectName(QStringLiteral("searchField"));
    searchField->setPlaceholderText(zrText("Search"));
    searchField->setClearButtonEnabled(true);
    connect(searchField, &QLineEdit::textChanged, this, &GenericSelectionVC::searchAction);

    mainTableView = new GenericSelTableView(this);
    mainTableView->setObjectName(QStringLiteral("mainTableView"));
    mainTableView->numberOfRows = [this] { return numberOfRows(); };
    mainTableView->viewForRow = [this](int row) { return viewForRow(row); };
    connect(mainTableView, &GenericSelTableView::didClickedRow, this, &GenericSelectionVC::tableViewDidClickedRow);
    mainScrollView = mainTableView;

    selectBtn = new QPushButton(zrText("Select"), this);
    selectBtn->setObjectName(QStringLiteral("selectBtn"));
    selectBtn->setDefault(true);
    connect(selectBtn, &QPushButton::clicked, this, &GenericSelectionVC::selectAndClose);
    closeBtn = new QPushButton(zrText("Close"), this);
    closeBtn->setObjectName(QStringLiteral("closeBtn"));
    connect(closeBtn, &QPushButton::clicked, this, &GenericSelectionVC::closeClick);
    closeBtn2 = new QPushButton(zrText("Close"), this);
    closeBtn2->setObjectName(QStringLiteral("closeBtn2"));
    connect(closeBtn2, &QPushButton::clicked, this, &GenericSelectionVC::closeBtnClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeBtn2);
    buttons->addWidget(closeBtn);
    buttons->addWidget(selectBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(titleLabel);
    layout->addWidget(searchField);
    layout->addWidget(mainTableView, 1);
    layout->addLayout(buttons);

    setFocusProxy(mainTableView);
    reloadData();
    resize(320, 420);
}

void GenericSelectionVC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    mainTableView->setFocus();
}

void GenericSelectionVC::reloadData()
{
    selectBtn->setVisible(multiSelect);
    closeBtn->setVisible(multiSelect);
    closeBtn2->setVisible(!multiSelect);
    titleLabel->setText(ViewTitle);
    mainTableView->reloadData();
}

bool GenericSelectionVC::nameMatches(const QString &name, const QString &search)
{
    return foldForSearch(name).contains(foldForSearch(search));
}

int GenericSelectionVC::numberOfRows()
{
    if (m_searchText.isEmpty()) {
        m_filtered.reset();
        return int(selectionRecords.size());
    }
    QList<GenericSelectionRecordPtr> filtered;
    const QString search = foldForSearch(m_searchText);
    for (const GenericSelectionRecordPtr &record : std::as_const(selectionRecords)) {
        if (record && foldForSearch(record->name).contains(search))
            filtered.append(record);
    }
    m_filtered = filtered;
    return int(filtered.size());
}

QList<GenericSelectionRecordPtr> GenericSelectionVC::shownRecords() const
{
    return m_filtered ? *m_filtered : selectionRecords;
}

QWidget *GenericSelectionVC::viewForRow(int row)
{
    const QList<GenericSelectionRecordPtr> shown = shownRecords();
    if (row < 0 || row >= shown.size() || !shown.at(row))
        return nullptr;
    const GenericSelectionRecordPtr &record = shown.at(row);

    auto *cell = qobject_cast<GenericSelCellView *>(mainTableView->makeViewWithIdentifier(CellIdentifier));
    if (!cell) {
        cell = new GenericSelCellView;
        QCheckBox *box = cell->selectCtl;
        connect(box, &QCheckBox::clicked, this, [this, box] { selectionCheckBoxHandler(box); });
    }
    cell->selectCtl->setProperty("tag", row);
    cell->nameField->setText(record->name);
    cell->descField->setText(record->subtitle);
    cell->selectCtl->setVisible(multiSelect);
    if (multiSelect)
        cell->selectCtl->setChecked(record->isSelected);

    DXAvatarImageView *avatar = cell->photoField;
    avatar->setImage(QImage());
    if (Radius > 0)
        avatar->setBorderRadius(Radius);
    if (!record->image.isNull()) {
        avatar->setAVImage(QImage(), true);
        avatar->setAVImage(record->image, false);
    } else {
        avatar->setAVImage(QImage(), true);
        avatar->setAVImage(zrImageNamed(unknownImageName), true);
    }
    avatar->setBorderWidth(BorderWidth);
    avatar->setBorderColor(AvatarBorder);
    // Cells are reused, so the flag is set both ways.
    avatar->setVisible(!(record->image.isNull() && BorderWidth == 0));
    return cell;
}

void GenericSelectionVC::searchAction()
{
    m_searchText = searchField->text();
    reloadData();
}

void GenericSelectionVC::selectionCheckBoxHandler(QAbstractButton *sender)
{
    if (!multiSelect || !sender)
        return;
    const int row = mainTableView->rowForView(sender);
    const QList<GenericSelectionRecordPtr> shown = shownRecords();
    if (row >= 0 && row < shown.size() && shown.at(row))
        shown.at(row)->isSelected = sender->isChecked();
}

void GenericSelectionVC::tableViewDidClickedRow(int row)
{
    const QList<GenericSelectionRecordPtr> shown = shownRecords();
    if (row < 0 || row >= shown.size() || !shown.at(row))
        return;
    const GenericSelectionRecordPtr record = shown.at(row);
    if (!multiSelect) {
        record->isSelected = true;
        selectionMade = true;
        selectedRecords.append(record);
        post(ZRNotification::GenericSelectSelected);
        return;
    }
    auto *cell = qobject_cast<GenericSelCellView *>(mainTableView->viewAtRow(row));
    if (!cell)
        return;
    const bool tick = !cell->selectCtl->isChecked();
    cell->selectCtl->setChecked(tick);
    record->isSelected = tick;
}

void GenericSelectionVC::selectAndClose()
{
    // Every ticked record, also those the search hides at the moment.
    for (const GenericSelectionRecordPtr &record : std::as_const(selectionRecords)) {
        if (record && record->isSelected)
            selectedRecords.append(record);
    }
    post(ZRNotification::GenericSelectSelected);
}

void GenericSelectionVC::closeClick()
{
    post(ZRNotification::GenericSelectClosed);
}

void GenericSelectionVC::closeBtnClick()
{
    post(ZRNotification::GenericSelectClosed);
}

void GenericSelectionVC::post(const QString &name)
{
    ZRNotificationCenter::defaultCenter().post(name, QVariant::fromValue<QObject *>(this));
}
