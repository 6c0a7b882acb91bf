/*
 * Draws a strip of labelled segments, at most one of them selected, and lets the user choose by
 * mouse, arrow keys or accessibility tools. All three end in chooseSegment, which selects and
 * emits activated, while setSelectedSegment changes the selection without that signal. Segment
 * widths are not stored: segmentWidths derives them from labels, font and widget width. Painting,
 * hit testing, tooltips and accessible rectangles all go through segmentRect, so they agree on
 * where a segment lies. An index of -1 means no segment, for both the selected and the pressed
 * one.
 */
#include "Views/ZRSegmentedControl.h"

#include "Views/ZRAccessibleParts.h"
#include "Views/ZRViewDrawing.h"

#include <QEvent>
#include <QHelpEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
constexpr qreal LabelPadding = 10; // each side of a label
constexpr qreal MinimumSegment = 28;
constexpr qreal Border = 1;
constexpr int NaturalHeight = 24;
constexpr qreal Corner = 3;

// The width a segment's label may take, shortened to fit.
qreal labelRoom(const QRectF &segment)
{
    // The 4 points match those added to the tight widths in segmentWidths, so a segment at its
    // tight width still shows its whole label.
    return qMax<qreal>(0, segment.width() - 4);
}
} // namespace

ZRSegmentedControl::ZRSegmentedControl(QWidget *parent) : QWidget(parent)
{
    setFont(zrdraw::sansFont(13));
    // Reached with Tab, not taken by a click: a click on a segment leaves the keyboard where it is.
    setFocusPolicy(Qt::TabFocus);
    // The lambdas read the control's state when they are called, so they follow later changes of
    // labels, size and selection. Choosing through them emits activated, as a click does.
    zraccess::describeParts(this, {QAccessible::PageTabList, QAccessible::PageTab,
                                   [this] { return segmentCount(); },
                                   [this](int segment) { return label(segment); },
                                   [this](int segment) { return segmentRect(segment).toAlignedRect(); },
                                   [this](int segment) { return segment == m_selected; },
                                   [this](int segment) { chooseSegment(segment); }});
}

ZRSegmentedControl::ZRSegmentedControl(const QString &objectName, const QStringList &labels, QWidget *parent)
    : ZRSegmentedControl(parent)
{
    setObjectName(objectName);
    setLabels(labels);
}

// Labels at kept positions stay and added ones are empty; a negative count acts as 0. A selection
// beyond the new end is dropped: with segment 3 selected, a count of 3 leaves none selected.
void ZRSegmentedControl::setSegmentCount(int count)
{
    m_labels.resize(qMax(0, count));
    if (m_selected >= segmentCount())
        m_selected = -1;
    updateGeometry();
    update();
}

void ZRSegmentedControl::setLabel(const QString &label, int segment)
{
    if (segment < 0 || segment >= segmentCount())
        return;
    m_labels[segment] = label;
    // The natural width depends on the labels, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void ZRSegmentedControl::setLabels(const QStringList &labels)
{
    // Run first for its check of the selection. A selection still in range stays by position, even
    // if another label now stands there.
    setSegmentCount(int(labels.size()));
    m_labels = labels;
    updateGeometry();
    update();
}

// An index out of range clears the selection. Setting the current value again returns early, so it
// is not announced twice.
void ZRSegmentedControl::setSelectedSegment(int segment)
{
    const int selected = (segment >= 0 && segment < segmentCount()) ? segment : -1;
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
    zraccess::announceSelectedPart(this, m_selected);
}

// Unlike setSelectedSegment, this ignores an index out of range and keeps the selection. It emits
// activated even when the segment was already selected.
void ZRSegmentedControl::chooseSegment(int segment)
{
    if (segment < 0 || segment >= segmentCount())
        return;
    setSelectedSegment(segment);
    emit activated(segment);
}


// A label 41.3 wide gives 42 + 20 = 62; one 5 wide would give 25 and is raised to 28.
QList<qreal> ZRSegmentedControl::naturalSegmentWidths() const
{
    const QFontMetricsF metrics(font());
    QList<qreal> widths;
    for (const QString &label : m_labels)
        widths << qMax(MinimumSegment, std::ceil(metrics.horizontalAdvance(label)) + 2 * LabelPadding);
    return widths;
}

QSize ZRSegmentedControl::naturalSize() const
{
    qreal width = 2 * Border;
    for (qreal w : naturalSegmentWidths())
        width += w;
    return QSize(static_cast<int>(std::ceil(width)), NaturalHeight);
}

// Adds up the widths to the left of the segment, starting inside the border. An index out of range
// gives an empty rectangle, which contains no point.
QRectF ZRSegmentedControl::segmentRect(int segment) const
{
    if (segment < 0 || segment >= segmentCount())
        return {};
    const QList<qreal> widths = segmentWidths();
    qreal x = Border;
    for (int i = 0; i < segment; ++i)
        x += widths[i];
    return QRectF(x, Border, widths[segment], qMax<qreal>(0, height() - 2 * Border));
}

// Fits the segments to the widget in three stages: stretch all, shrink the padding, then cap the
// widest. Natural widths 62 and 28 in 180 points of room double to 124 and 56.
QList<qreal> ZRSegmentedControl::segmentWidths() const
{
    QList<qreal> widths = naturalSegmentWidths();
    qreal total = 0;
    for (qreal w : widths)
        total += w;
    const qreal inner = qMax<qreal>(0, width() - 2 * Border);
    // Wider than natural: every segment takes its share of the room.
    if (total <= inner) {
        // The total is 0 only when there are no segments, since each is at least 28 wide.
        const qreal scale = total > 0 ? inner / total : 0;
        for (qreal &w : widths)
            w *= scale;
        return widths;
    }
    // Narrower: the padding round the labels goes first, each segment's in the same share.
    const QFontMetricsF metrics(font());
    QList<qreal> tight;
    qreal tightTotal = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        tight << qMin(widths[i], std::ceil(metrics.horizontalAdvance(m_labels[i])) + 4);
        tightTotal += tight.last();
    }
    if (tightTotal <= inner) {
        // Here total > inner >= tightTotal, so the divisor is positive and the share lies from 0
        // up to below 1. With natural widths 62 and 28, tight widths 46 and 9 and 76 points of
        // room, it is 21 / 35 = 0.6, giving 55.6 and 20.4.
        const qreal kept = (inner - tightTotal) / (total - tightTotal);
        for (qsizetype i = 0; i < widths.size(); ++i)
            widths[i] = tight[i] + (widths[i] - tight[i]) * kept;
        return widths;
    }
    // Then the widest labels give up width, down to a common width, so that one long label
    // cannot squeeze its neighbours to slivers that can be neither read nor clicked.
    QList<qreal> ascending = tight;
    // Going up from the narrowest, a width is granted in full while all those left could have as
    // much. For tight widths 100, 20 and 40 in 120 points, 20 and 40 are granted, 60 remains for
    // the last, and the result is 60, 20 and 40.
    std::sort(ascending.begin(), ascending.end());
    qreal room = inner;
    qsizetype left = ascending.size();
    for (qreal w : std::as_const(ascending)) {
        if (w * qreal(left) > room)
            break;
        room -= w;
        --left;
    }
    // The tight widths together exceed the room, so the loop breaks before left reaches 0.
    const qreal common = room / qreal(left);
    for (qsizetype i = 0; i < widths.size(); ++i)
        widths[i] = qMin(tight[i], common);
    return widths;
}

// QRectF::contains counts the edges in, so a point on a shared edge goes to the left segment.
// Points on the outer border may belong to none.
int ZRSegmentedControl::segmentAt(const QPointF &point) const
{
    for (int i = 0; i < segmentCount(); ++i)
        if (segmentRect(i).contains(point))
            return i;
    return -1;
}

void ZRSegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(bounds, Corner, Corner);

    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0, QColor(253, 253, 253));
    face.setColorAt(1, QColor(234, 234, 234));
    painter.fillPath(frame, face);

    // The clip keeps the square fills and dividers inside the rounded corners. It is lifted before
    // the frame is stroked, as it would cut off the outer half of that line.
    painter.save();
    painter.setClipPath(frame);
    const QFontMetricsF metrics(font());
    for (int i = 0; i < segmentCount(); ++i) {
        const QRectF r = segmentRect(i);
        // A pressed segment looks the same as a selected one, so a click shows its effect before
        // the button is released.
        const bool down = (i == m_selected) || (i == m_pressed);
        if (down) {
            QLinearGradient pressed(0, 0, 0, height());
            pressed.setColorAt(0, QColor(188, 188, 188));
            pressed.setColorAt(1, QColor(206, 206, 206));
            painter.fillRect(r, pressed);
        }
        if (i > 0) {
            painter.setPen(QPen(QColor(170, 170, 170), 1));
            // Rounding and adding 0.5 centres the line on a whole point: a left edge at 56.6 draws
            // at 57.5, covering 57 to 58.
            painter.drawLine(QPointF(std::round(r.left()) + 0.5, 0), QPointF(std::round(r.left()) + 0.5, height()));
        }
        painter.setPen(isEnabled() ? QColor(40, 40, 40) : QColor(150, 150, 150));
        const QString text = metrics.elidedText(m_labels[i], Qt::ElideRight, labelRoom(r));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    painter.restore();

    painter.setPen(QPen(QColor(160, 160, 160), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(frame);

    if (hasFocus())
        zrdraw::drawFocusFrame(painter, *this, rect(), Corner);
}

// KeypadModifier is ignored because arrow keys can carry it; with other modifiers the key goes to
// QWidget.
void ZRSegmentedControl::keyPressEvent(QKeyEvent *event)
{
    // The arrow keys choose the segment beside the selected one, as a click on it would.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int step = !plain                          ? 0
                     : event->key() == Qt::Key_Left  ? -1
                     : event->key() == Qt::Key_Right ? 1
                                                     : 0;
    if (step == 0 || segmentCount() == 0)
        return QWidget::keyPressEvent(event);
    event->accept();
    // With nothing selected, Right starts at the first segment and Left at the last. There is no
    // wrapping: Right on the last of three gives 3, which chooseSegment ignores, though the key
    // still counts as handled.
    const int target = m_selected < 0 ? (step > 0 ? 0 : segmentCount() - 1) : m_selected + step;
    chooseSegment(target);
}

// Only remembers and shows the pressed segment; the choice is made on release.
void ZRSegmentedControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = segmentAt(event->position());
    update();
}

void ZRSegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const int pressed = m_pressed;
    // Cleared before choosing, because handlers of activated may run at once and should not find
    // the segment still pressed.
    m_pressed = -1;
    // Releasing over another segment or outside cancels the click.
    if (pressed >= 0 && pressed == segmentAt(event->position()))
        chooseSegment(pressed);
    // Needed even when nothing was chosen, to remove the pressed look.
    update();
}

bool ZRSegmentedControl::event(QEvent *event)
{
    // Squeezed by its neighbours, a segment shows its label cut to an ellipsis or to nothing;
    // the pointer on it then reads the whole label.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int segment = segmentAt(help->pos());
        const QRectF r = segment >= 0 ? segmentRect(segment) : QRectF();
        // Compares with the same room that paintEvent shortens to. Labels that fit fall through to
        // QWidget, which handles the widget's own tooltip.
        if (segment >= 0 && QFontMetricsF(font()).horizontalAdvance(m_labels[segment]) > labelRoom(r)) {
            QToolTip::showText(help->globalPos(), m_labels[segment], this, r.toAlignedRect());
            return true;
        }
    }
    return QWidget::event(event);
}

// Label widths, and so the natural size, change with the font.
void ZRSegmentedControl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
