/*
 * Places its items left to right at their hinted widths and starts a new line when the next one
 * does not fit. One routine, arrange, both measures and places, so the height promised for a width
 * is the height used at that width. The size hints come from shownInLine, which adds the items up
 * along a row or a column. Items that report themselves empty take no room and no gap in either
 * calculation.
 */
#include "Views/ZRWrappingRowLayout.h"

#include <QWidget>

#include <algorithm>

ZRWrappingRowLayout::ZRWrappingRowLayout(LeastWidth least) : m_least(least)
{
}

ZRWrappingRowLayout::~ZRWrappingRowLayout()
{
    // The layout owns its items. takeAt unlinks each one before it is deleted and returns null
    // once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ZRWrappingRowLayout::addGroup(QLayout *group, Qt::Alignment alignment)
{
    group->setAlignment(alignment);
    // Makes the group a child of this layout; addItem only records it in the list and sets no
    // parent.
    addChildLayout(group);
    addItem(group);
}

void ZRWrappingRowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

int ZRWrappingRowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *ZRWrappingRowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *ZRWrappingRowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations ZRWrappingRowLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool ZRWrappingRowLayout::hasHeightForWidth() const
{
    return true;
}

int ZRWrappingRowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize ZRWrappingRowLayout::minimumSize() const
{
    // Layouts above take a least height as it is, not the height for the width they give: the
    // height of the row wrapped at every group.
    const QSize column = shownInLine(Qt::Vertical);
    // The hint already includes the margins, and grownBy below adds them again, so they come off
    // here.
    const int width = m_least == LeastWidth::WholeRow ? sizeHint().width() - contentsMargins().left() - contentsMargins().right()
                                                      : column.width();
    return QSize(width, column.height()).grownBy(contentsMargins());
}

QSize ZRWrappingRowLayout::sizeHint() const
{
    return shownInLine(Qt::Horizontal).grownBy(contentsMargins());
}

QSize ZRWrappingRowLayout::shownInLine(Qt::Orientation along) const
{
    int length = 0;
    int across = 0;
    int shown = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // Transposing a column's sizes lets the same sums serve both directions; the return swaps
        // them back.
        const QSize size = along == Qt::Horizontal ? item->sizeHint() : item->sizeHint().transposed();
        length += size.width();
        across = std::max(across, size.height());
        ++shown;
    }
    // With nothing shown, the count less one would be negative, hence the clamp; a negative
    // spacing counts as none.
    length += std::max(0, shown - 1) * std::max(0, spacing());
    return along == Qt::Horizontal ? QSize(length, across) : QSize(across, length);
}

void ZRWrappingRowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ZRWrappingRowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            shown << item;

    int top = area.top();
    qsizetype first = 0;
    while (first < shown.size()) {
        // As many groups as fit, and always at least one.
        qsizetype end = first + 1;
        int used = shown.at(first)->sizeHint().width();
        // With widths 100, 80 and 60, a gap of 10 and 200 available, the first two use 190; the
        // third would need 260 and starts the next line.
        while (end < shown.size() && used + gap + shown.at(end)->sizeHint().width() <= area.width()) {
            used += gap + shown.at(end)->sizeHint().width();
            ++end;
        }
        int lineHeight = 0;
        for (qsizetype i = first; i < end; ++i)
            lineHeight = std::max(lineHeight, shown.at(i)->sizeHint().height());
        if (apply) {
            const qsizetype onLine = end - first;
            const int free = std::max(0, area.width() - used);
            int x = area.left();
            if (onLine == 1) {
                const Qt::Alignment alignment = shown.at(first)->alignment();
                if (alignment & Qt::AlignRight)
                    x += free;
                else if (alignment & Qt::AlignHCenter)
                    x += free / 2;
            }
            for (qsizetype i = first; i < end; ++i) {
                QLayoutItem *item = shown.at(i);
                // A group wider than the whole area still gets a line, narrowed to fit.
                const int width = std::min(item->sizeHint().width(), area.width());
                item->setGeometry(QRect(x, top, width, lineHeight));
                // The free room shared between the groups, the last one flush right.
                x += width + gap + (onLine > 1 ? int(qint64(free) * (i - first + 1) / (onLine - 1))
                                                         - int(qint64(free) * (i - first) / (onLine - 1))
                                                   : 0);
            }
        }
        top += lineHeight;
        first = end;
        if (first < shown.size())
            top += gap;
    }
    return top - area.top() + contentsMargins().top() + contentsMargins().bottom();
}
