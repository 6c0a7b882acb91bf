#include "Views/ZRRowActionButtons.h"

#include "Model/ZRText.h"
#include "Views/ZRViewBasedTableView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr int kButtonWidth = 66;

QPushButton *makeButton(QWidget *parent, const QString &title, const QColor &color, const char *name)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding); // half the row's height each
    ZRRowActionButtons::styleButton(button, title, color);
    return button;
}

} // namespace

void ZRRowActionButtons::styleButton(QPushButton *button, const QString &title, const QColor &color)
{
    button->setText(title);
    // The colour is laid over white so the row's own texts do not show through.
    const QColor shown = QColor::fromRgbF(1 - color.alphaF() * (1 - color.redF()), 1 - color.alphaF() * (1 - color.greenF()),
                                          1 - color.alphaF() * (1 - color.blueF()));
    // Dark text where the colour is too pale for white.
    const QString text = shown.lightnessF() > 0.72 ? QStringLiteral("#5b3b0e") : QStringLiteral("white");
    // A pixel size, as the row's own texts have: the buttons share the row's fixed height, which
    // a large desktop font would overflow, and a fixed width.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %4; border: none; font-weight: 600;"
                                         " font-size: 12px; }"
                                         "QPushButton:hover { background: %2; }"
                                         "QPushButton:pressed { background: %3; }")
                              .arg(shown.name(), shown.darker(108).name(), shown.darker(120).name(), text));
}

ZRRowActionButtons::ZRRowActionButtons(ZRViewBasedTableView *table, RowAction edit, RowAction remove)
    : QWidget(table->viewport()), m_table(table), m_editAction(std::move(edit)), m_deleteAction(std::move(remove))
{
    setObjectName(QStringLiteral("rowActionButtons"));
    m_edit = makeButton(this, zrText("Edit ..."), editColor(), "rowEditButton");
    m_delete = makeButton(this, zrText("Delete"), deleteColor(), "rowDeleteButton");
    // One above the other: the row gives up only one button's width.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_delete);
    connect(m_edit, &QPushButton::clicked, this, [this] { send(m_editAction); });
    connect(m_delete, &QPushButton::clicked, this, [this] { send(m_deleteAction); });
    hide();

    connect(table, &ZRViewBasedTableView::hoveredRowChanged, this, [this](int row) {
        // Moving onto the buttons leaves the row hovered; leaving the table ends it.
        showForRow(row);
    });
    if (table->verticalScrollBar())
        connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            // The table has followed the mouse to the row now under it.
            showForRow(m_table ? m_table->hoveredRow() : -1);
        });
    if (QAbstractItemModel *model = table->model())
        connect(model, &QAbstractItemModel::modelReset, this, [this] { showForRow(-1); });
    table->viewport()->installEventFilter(this);
}

QColor ZRRowActionButtons::editColor()
{
    return QColor::fromRgbF(0.93f, 0.69f, 0.35f, 0.6f);
}

QColor ZRRowActionButtons::deleteColor()
{
    return QColor::fromRgbF(0.93f, 0.0f, 0.0f, 0.6f);
}

QRect ZRRowActionButtons::frameForRow(const QRect &rowRect)
{
    const int width = kButtonWidth;
    // The bottom point is the row's separator.
    return QRect(rowRect.right() + 1 - width, rowRect.top(), width, qMax(0, rowRect.height() - 1));
}

void ZRRowActionButtons::showForRow(int row)
{
    // Not beside an open menu (the row's context menu, say): the menu is what the user is using.
    if (!m_table || row < 0 || row >= m_table->numberOfRows() || m_menuOpen || QApplication::activePopupWidget()) {
        m_row = -1;
        hide();
        if (m_table)
            m_table->setTrailingInset(-1, 0);
        return;
    }
    m_row = row;
    const QRect rowRect(0, m_table->rowViewportPosition(row), m_table->viewport()->width(), m_table->rowHeight(row));
    const QRect frame = frameForRow(rowRect);
    // The row's cell gives up the buttons' room, so they cover none of its values.
    m_table->setTrailingInset(row, frame.width());
    setGeometry(frame);
    raise();
    show();
}

bool ZRRowActionButtons::eventFilter(QObject *watched, QEvent *event)
{
    if (m_table && watched == m_table->viewport()) {
        if (event->type() == QEvent::Resize && m_row >= 0)
            showForRow(m_row);
        else if (event->type() == QEvent::ContextMenu)
            watchMenu();
    }
    return QWidget::eventFilter(watched, event);
}

void ZRRowActionButtons::watchMenu()
{
    m_menuOpen = true;
    showForRow(-1);
    // The menu opens while the event is handled; once it closes the buttons come back for the
    // row then under the mouse.
    QTimer::singleShot(0, this, [this] {
        QWidget *menu = QApplication::activePopupWidget();
        if (!menu) {
            m_menuOpen = false;
            return;
        }
        auto ended = [this] {
            m_menuOpen = false;
            if (m_table)
                showForRow(m_table->hoveredRow());
        };
        if (auto *qmenu = qobject_cast<QMenu *>(menu))
            connect(qmenu, &QMenu::aboutToHide, this, ended, Qt::SingleShotConnection);
        else
            connect(menu, &QObject::destroyed, this, ended, Qt::SingleShotConnection);
    });
}

void ZRRowActionButtons::send(const RowAction &action)
{
    const int row = m_row;
    if (!m_table || row < 0 || row >= m_table->numberOfRows())
        return;
    m_table->selectRowAlone(row);
    if (action)
        action(row);
}
