#include "Views/TKNTokenField.h"

#include "Model/ZRShownText.h"
#include "Views/ZRAccessibleParts.h"
#include "Views/ZRColorUtilities.h"
#include "Views/ZRPlainToolTip.h"
#include "Views/ZRViewDrawing.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kMargin = 2;
constexpr qreal kSpacing = 3;
constexpr qreal kPadX = 6;
constexpr qreal kPadY = 2;

TKNTokenField::ColorLookup &colourLookup()
{
    static TKNTokenField::ColorLookup lookup;
    return lookup;
}

// Without a tag colour table (none set): white tokens, grey outline, dark text.
QColor neutralColour(const QString &name)
{
    if (name.endsWith(QLatin1String("_LINE")))
        return QColor(180, 180, 180);
    if (name.endsWith(QLatin1String("_TEXT")))
        return QColor(40, 40, 40);
    return QColor(Qt::white);
}

// The tokens' fonts: the desktop's sans-serif at 11 points, regular or bold (a light weight
// is too thin to read on the coloured tokens).
QFont tokenFont(bool bold)
{
    QFont font = QApplication::font();
    font.setPixelSize(11);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace

TKNTokenField::TKNTokenField(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    zraccess::describeParts(this, {QAccessible::List, QAccessible::ListItem,
                                   [this] { return int(m_tokens.size()); },
                                   [this](int index) { return m_tokens.value(index); },
                                   [this](int index) { return tokenRect(index).toAlignedRect(); },
                                   [this](int index) { return index == m_selectedIndex; },
                                   [this](int index) { clickedOnCell(index); }});
}

void TKNTokenField::setTagColorLookup(ColorLookup lookup)
{
    colourLookup() = std::move(lookup);
}

QColor TKNTokenField::tagColor(const QString &colourName)
{
    return colourLookup() ? colourLookup()(colourName) : neutralColour(colourName);
}

void TKNTokenField::setObjectValue(const QStringList &tokens)
{
    // The token picked out stays so only where the same token still stands: Delete must never
    // take the one that moved into its place.
    const QString picked = m_tokens.value(m_selectedIndex);
    m_tokens = tokens;
    if (m_selectedIndex >= m_tokens.size() || m_tokens.value(m_selectedIndex) != picked)
        m_selectedIndex = -1;
    updateGeometry();
    update();
}

TKNTokenAttachmentCell TKNTokenField::tokenFieldCell(const QString &representedObject) const
{
    if (TKNTokenFieldDelegate *d = delegate())
        if (std::optional<TKNTokenAttachmentCell> own = d->tokenField(const_cast<TKNTokenField *>(this), representedObject))
            return *own;

    TKNTokenAttachmentCell cell;
    cell.stringValue = representedObject;
    cell.baselineOffset = 2.0f;
    const bool isSelectedToken = !m_selectedTokenName.isNull() && m_selectedTokenName == representedObject;
    cell.font = tokenFont(isSelectedToken);
    cell.fillColor = tagColor(QStringLiteral("WHITE"));
    cell.outlineColor = tagColor(QStringLiteral("WHITE_LINE"));
    cell.textColor = zrcolor::readableTextColor(cell.fillColor);
    cell.outlineWeight = 1.0f;
    cell.selectable = true;
    cell.selected = true;
    if (m_categoryTags.isNull())
        return cell;

    for (const auto &tag : m_categoryTags) {
        if (!tag || tag->name != representedObject)
            continue;
        const QString name = tag->hexColorString;
        const QColor fill = tagColor(name);
        const QColor line = tagColor(QStringLiteral("%1_LINE").arg(name));
        // A colour name the table does not know keeps the plain look rather than drawing nothing.
        if (fill.isValid())
            cell.fillColor = fill;
        if (line.isValid())
            cell.outlineColor = line;
        cell.outlineWeight = isSelectedToken ? 3.0f : 1.0f;
        break;
    }
    // The text stands out by the fill's lightness, whatever colour the tag table names for it.
    cell.textColor = zrcolor::readableTextColor(cell.fillColor);
    return cell;
}

bool TKNTokenField::endEditing()
{
    // Taking the focus away commits an edit under way (a table field posts its end of editing);
    // then the focus goes back where it was.
    QWidget *responder = QApplication::focusWidget();
    if (responder) {
        responder->clearFocus();
        responder->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

QSizeF TKNTokenField::tokenSize(const TKNTokenAttachmentCell &cell) const
{
    const QFontMetricsF metrics(cell.font);
    // A token is one line: of a long name only what a field can show is measured.
    return QSizeF(std::ceil(metrics.horizontalAdvance(zrstring::shownInLine(cell.stringValue))) + 2 * kPadX,
                  std::ceil(metrics.height()) + 2 * kPadY);
}

QList<QRectF> TKNTokenField::layoutTokens(qreal width) const
{
    QList<QRectF> rects;
    qreal x = kMargin;
    qreal y = kMargin;
    qreal lineHeight = 0;
    // A token longer than the field is shortened to its width (its name elided when drawn), so
    // its rounded end stays in sight rather than running off the field's edge.
    const qreal room = std::max(width - 2 * kMargin, 2 * kPadX);
    for (const QString &token : m_tokens) {
        QSizeF size = tokenSize(tokenFieldCell(token));
        size.setWidth(std::min(size.width(), room));
        if (x > kMargin && x + size.width() > width - kMargin) {
            x = kMargin;
            y += lineHeight + kSpacing;
            lineHeight = 0;
        }
        rects.append(QRectF(QPointF(x, y), size));
        x += size.width() + kSpacing;
        lineHeight = qMax(lineHeight, size.height());
    }
    return rects;
}

void TKNTokenField::setMaximumLineCount(int lines)
{
    m_maximumLineCount = std::max(0, lines);
    updateGeometry();
    update();
}

QString TKNTokenField::heldBackText(int count) const
{
    return QStringLiteral("+%1").arg(count);
}

TKNTokenField::ShownTokens TKNTokenField::shownTokens() const
{
    ShownTokens shown;
    shown.rects = layoutTokens(width());
    if (shown.rects.isEmpty())
        return shown;

    // The lines' tops and bottoms, in order.
    QList<qreal> tops, bottoms;
    for (const QRectF &r : std::as_const(shown.rects)) {
        if (tops.isEmpty() || r.top() > tops.last()) {
            tops.append(r.top());
            bottoms.append(r.bottom());
        } else {
            bottoms.last() = std::max(bottoms.last(), r.bottom());
        }
    }
    // Whole lines only: a line cut by the field's bottom edge could not be read. The first line
    // shows whatever the height.
    qsizetype lines = 1;
    while (lines < tops.size() && bottoms.at(lines) <= height() + 0.5)
        ++lines;
    if (m_maximumLineCount > 0)
        lines = std::min<qsizetype>(lines, m_maximumLineCount);
    if (lines >= tops.size())
        return shown;

    const qreal lastTop = tops.at(lines - 1);
    qsizetype last = 0;
    while (last + 1 < shown.rects.size() && shown.rects.at(last + 1).top() <= lastTop)
        ++last;
    for (qsizetype i = last + 1; i < shown.rects.size(); ++i)
        shown.rects[i] = QRectF();
    shown.heldBack = int(shown.rects.size() - last - 1);

    // "+N" follows the last token shown; where it does not fit, it takes that token's place, or
    // shortens the line's only token.
    const QFontMetricsF metrics(tokenFont(false));
    const qreal right = width() - kMargin;
    while (true) {
        QRectF &token = shown.rects[last];
        const qreal moreWidth = std::ceil(metrics.horizontalAdvance(heldBackText(shown.heldBack)));
        const qreal x = token.right() + kSpacing;
        if (x + moreWidth <= right) {
            shown.more = QRectF(x, token.top(), moreWidth, token.height());
            break;
        }
        const bool firstOfLine = last == 0 || shown.rects.at(last - 1).top() < lastTop;
        if (firstOfLine) {
            const qreal room = right - moreWidth - kSpacing - token.left();
            if (room >= 2 * kPadX + metrics.averageCharWidth() * 2) {
                token.setWidth(room);
                shown.more = QRectF(token.right() + kSpacing, token.top(), moreWidth, token.height());
            } else {
                const QRectF place = token;
                token = QRectF();
                ++shown.heldBack;
                shown.more = QRectF(place.left(), place.top(), moreWidth, place.height());
            }
            break;
        }
        token = QRectF();
        ++shown.heldBack;
        --last;
    }
    return shown;
}

QRectF TKNTokenField::tokenRect(int index) const
{
    return shownTokens().rects.value(index);
}

int TKNTokenField::tokenAt(const QPointF &pos) const
{
    const QList<QRectF> rects = shownTokens().rects;
    for (int i = 0; i < rects.size(); ++i) {
        if (!rects.at(i).isEmpty() && rects.at(i).contains(pos))
            return i;
    }
    return -1;
}

int TKNTokenField::heldBackCount() const
{
    return shownTokens().heldBack;
}

QRectF TKNTokenField::heldBackRect() const
{
    return shownTokens().more;
}

QSize TKNTokenField::sizeHint() const
{
    const QList<QRectF> rects = layoutTokens(1e6);
    const qreal lineHeight = tokenSize(tokenFieldCell(QStringLiteral("Xg"))).height();
    qreal right = kMargin;
    for (const QRectF &r : rects)
        right = qMax(right, r.right());
    return QSize(int(std::ceil(right + kMargin)), int(std::ceil(lineHeight + 2 * kMargin)));
}

QSize TKNTokenField::minimumSizeHint() const
{
    const qreal lineHeight = tokenSize(tokenFieldCell(QStringLiteral("Xg"))).height();
    return QSize(20, int(std::ceil(lineHeight + 2 * kMargin)));
}

int TKNTokenField::heightForWidth(int width) const
{
    const QList<QRectF> rects = layoutTokens(width);
    qreal bottom = tokenSize(tokenFieldCell(QStringLiteral("Xg"))).height() + kMargin;
    int line = 0;
    for (int i = 0; i < rects.size(); ++i) {
        if (i > 0 && rects.at(i).top() > rects.at(i - 1).top())
            ++line;
        if (m_maximumLineCount > 0 && line >= m_maximumLineCount)
            break;
        bottom = qMax(bottom, rects.at(i).bottom());
    }
    return int(std::ceil(bottom + kMargin));
}

bool TKNTokenField::event(QEvent *event)
{
    // A token shortened to the field's width shows the start of its name only; the pointer on it
    // reads the whole name.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const ShownTokens shown = shownTokens();
        if (shown.more.contains(help->pos())) {
            QStringList heldBack;
            for (int i = 0; i < shown.rects.size(); ++i)
                if (shown.rects.at(i).isEmpty())
                    heldBack << m_tokens.value(i);
            QToolTip::showText(help->globalPos(), zrPlainToolTip(heldBack.join(QStringLiteral(", "))), this,
                               shown.more.toAlignedRect());
            return true;
        }
        const int index = tokenAt(help->pos());
        if (index >= 0) {
            const TKNTokenAttachmentCell cell = tokenFieldCell(m_tokens.at(index));
            const QRectF token = tokenRect(index);
            if (tokenSize(cell).width() > token.width()) {
                QToolTip::showText(help->globalPos(), zrPlainToolTip(cell.stringValue), this, token.toAlignedRect());
                return true;
            }
        }
    }
    return QWidget::event(event);
}

void TKNTokenField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const ShownTokens shown = shownTokens();
    const QList<QRectF> &rects = shown.rects;
    for (int i = 0; i < rects.size(); ++i) {
        if (rects.at(i).isEmpty())
            continue;
        const TKNTokenAttachmentCell cell = tokenFieldCell(m_tokens.at(i));
        const qreal weight = cell.outlineWeight;
        const QRectF box = rects.at(i).adjusted(weight / 2, weight / 2, -weight / 2, -weight / 2);
        const qreal radius = box.height() / 2;
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        painter.fillPath(path, cell.fillColor);
        painter.setPen(QPen(cell.outlineColor, weight));
        painter.drawPath(path);
        if (i == m_selectedIndex && hasFocus()) {
            QColor focus = palette().color(QPalette::Highlight);
            focus.setAlphaF(0.25f);
            painter.fillPath(path, focus);
        }
        painter.setPen(cell.textColor);
        painter.setFont(cell.font);
        const QString text = QFontMetricsF(cell.font).elidedText(zrstring::shownInLine(cell.stringValue), Qt::ElideRight,
                                                                  rects.at(i).width() - 2 * kPadX);
        painter.drawText(rects.at(i), Qt::AlignCenter, text);
    }
    if (shown.heldBack > 0) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.setFont(tokenFont(false));
        painter.drawText(shown.more, Qt::AlignCenter, heldBackText(shown.heldBack));
    }
    // With the keyboard here and no token picked out, the whole field shows it; a field that takes
    // no typing and holds no token (a list row's item without tags) has nothing to show it for,
    // and a frame there looked like a box to type into.
    if (hasFocus() && (m_editable || !m_tokens.isEmpty()) && (m_selectedIndex < 0 || m_selectedIndex >= rects.size()))
        zrdraw::drawFocusFrame(painter, *this, rect(), 3, 1.5);
}

void TKNTokenField::clickedOnCell(int index)
{
    m_selectedIndex = index;
    m_selectedTokenName = tokenFieldCell(m_tokens.at(index)).stringValue;
    updateGeometry();
    update();
    endEditing();
    m_selectedIndex = index;
    zraccess::announceSelectedPart(this, index);
    if (TKNTokenFieldDelegate *d = delegate())
        d->didClickOnToken(this);
}

void TKNTokenField::showToken(int index)
{
    // A field with more tokens than its room scrolls in a scroll area: the token picked out comes
    // into sight there.
    QWidget *viewport = parentWidget();
    auto *area = viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
    if (!area || area->widget() != this)
        return;
    const QRect token = tokenRect(index).toAlignedRect();
    area->ensureVisible(token.center().x(), token.center().y(), token.width() / 2 + int(kMargin),
                        token.height() / 2 + int(kMargin));
}

void TKNTokenField::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = tokenAt(event->position());
    if (index < 0) {
        event->ignore();
        return;
    }
    event->accept();
    clickedOnCell(index);
}

void TKNTokenField::keyPressEvent(QKeyEvent *event)
{
    // Without a mouse: the arrow keys pick out a token and Space presses it as a click does (the
    // first one when none is picked out). Return is left to the window's default button.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Only the tokens in sight are picked out: a held-back one would be pressed unseen.
    const int last = int(m_tokens.size()) - heldBackCount() - 1;
    if (plain && last >= 0 && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const bool current = m_selectedIndex >= 0 && m_selectedIndex <= last;
        if (event->key() == Qt::Key_Left)
            m_selectedIndex = current ? std::max(0, m_selectedIndex - 1) : last;
        else
            m_selectedIndex = current ? std::min(last, m_selectedIndex + 1) : 0;
        update();
        showToken(m_selectedIndex);
        zraccess::announceSelectedPart(this, m_selectedIndex);
        event->accept();
        return;
    }
    if (plain && last >= 0 && event->key() == Qt::Key_Space) {
        event->accept();
        clickedOnCell(m_selectedIndex >= 0 && m_selectedIndex <= last ? m_selectedIndex : 0);
        return;
    }
    const bool removes = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (removes && m_editable && m_selectedIndex >= 0 && m_selectedIndex < m_tokens.size()) {
        m_tokens.removeAt(m_selectedIndex);
        m_selectedIndex = -1;
        updateGeometry();
        update();
        Q_EMIT objectValueChanged();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
