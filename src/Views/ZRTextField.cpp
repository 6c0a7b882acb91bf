/*
 * Paints flat text controls by hand. ZRTextField picks a mode at each paint through
 * isShowingEditor: idle, it draws its own text; editing, it draws the box and ring and lets
 * QLineEdit add the live text and cursor on top. Its clipboard keys are classified by
 * editCommandForKey and carried out in keyPressEvent. QVTextLabel paints its box first and leaves
 * the text to QLabel. The cell helpers draw with the caller's painter and share no state with the
 * widgets.
 */
#include "Views/ZRTextField.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

// ---- ZRTextField ------------------------------------------------------------------------------

QColor ZRTextField::defaultBorderColor()
{
    return QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1.0f);
}

QColor ZRTextField::defaultBackgroundColor()
{
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.394f);
}

ZRTextField::ZRTextField(QWidget *parent)
    : QLineEdit(parent), m_borderColor(defaultBorderColor()), m_backgroundColor(defaultBackgroundColor())
{
    // The box is ours; Qt's field only shows the live text and the cursor while editing.
    setFrame(false);
    QPalette pal = palette();
    // QLineEdit fills its panel with the Base colour; an opaque one would cover the box painted
    // before it.
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
    // Qt's own 2-point margin plus these 3 put the live text where the idle text is drawn (x = 5).
    setTextMargins(3, 0, 3, 0);
}

void ZRTextField::setZrBorderColor(const QColor &colour)
{
    m_borderColor = colour;
    update();
}

void ZRTextField::setZrBackgroundColor(const QColor &colour)
{
    m_backgroundColor = colour;
    update();
}

ZRTextField::EditCommand ZRTextField::editCommandForKey(Qt::KeyboardModifiers modifiers, int key)
{
    // Masks out flags such as the keypad's, so they cannot spoil the exact comparison with Ctrl.
    const Qt::KeyboardModifiers relevant =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (relevant != Qt::ControlModifier)
        return EditCommand::None;
    switch (key) {
    case Qt::Key_X:
        return EditCommand::Cut;
    case Qt::Key_C:
        return EditCommand::Copy;
    case Qt::Key_V:
        return EditCommand::Paste;
    case Qt::Key_A:
        return EditCommand::SelectAll;
    default:
        return EditCommand::None;
    }
}

bool ZRTextField::isShowingEditor() const
{
    return hasFocus() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void ZRTextField::paintEvent(QPaintEvent *event)
{
    const bool editing = isShowingEditor();
    {
        // The enclosing block ends this painter before QLineEdit::paintEvent opens its own, as Qt
        // allows one active painter per widget.
        QPainter painter(this);
        const QRectF box(0, 0, width(), height());
        painter.fillRect(box, m_backgroundColor.isValid() ? m_backgroundColor : defaultBackgroundColor());
        // A 2-point line on the edge: its inner half shows.
        painter.setPen(QPen(m_borderColor.isValid() ? m_borderColor : defaultBorderColor(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        if (editing) {
            QColor ring = palette().color(QPalette::Highlight);
            ring.setAlphaF(0.6f);
            painter.setPen(QPen(ring, 2));
            // Inset by 1, the 2-point line lies wholly inside: at width 100 it covers 0 to 2 and
            // 98 to 100, over the visible border.
            painter.drawRect(box.adjusted(1, 1, -1, -1));
        } else {
            // An empty field names what it is for, as Qt's field does while being edited.
            const bool placeholder = displayText().isEmpty() && !placeholderText().isEmpty();
            painter.setPen(palette().color(placeholder ? QPalette::PlaceholderText : QPalette::Text));
            painter.setFont(font());
            // displayText, unlike text, keeps a password field masked here too.
            painter.drawText(QRectF(5, 0, width() - 5, height()), Qt::AlignLeft | Qt::AlignVCenter,
                             placeholder ? placeholderText() : displayText());
        }
    }
    // Skipped when idle, or the text would be drawn twice.
    if (editing)
        QLineEdit::paintEvent(event);
}

void ZRTextField::keyPressEvent(QKeyEvent *event)
{
    switch (editCommandForKey(event->modifiers(), event->key())) {
    case EditCommand::Cut:
        cut();
        break;
    case EditCommand::Copy:
        copy();
        break;
    case EditCommand::Paste:
        paste();
        break;
    case EditCommand::SelectAll:
        selectAll();
        break;
    case EditCommand::None:
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Reached only for the four commands, and even when there was nothing to cut or copy, so a
    // parent widget does not see the key.
    event->accept();
}

// ---- QVTextLabel ------------------------------------------------------------------------------

QVTextLabel::QVTextLabel(QWidget *parent) : QLabel(parent)
{
    // Text that looks like markup is shown as typed instead of being rendered.
    setTextFormat(Qt::PlainText);
    setIndent(5);
}

void QVTextLabel::setQVBorder(const QColor &colour)
{
    m_border = colour;
    update();
}

void QVTextLabel::setQVBackground(const QColor &colour)
{
    m_background = colour;
    update();
}

void QVTextLabel::setUseBorder(bool useBorder)
{
    m_useBorder = useBorder;
    update();
}

void QVTextLabel::paintEvent(QPaintEvent *event)
{
    {
        // Scoped like the field's painter: it must end before QLabel::paintEvent draws the text
        // over the box.
        QPainter painter(this);
        const QRectF box(0, 0, width(), height());
        painter.fillRect(box, m_background.isValid() ? m_background : ZRTextField::defaultBackgroundColor());
        if (m_useBorder) {
            painter.setPen(QPen(m_border.isValid() ? m_border : ZRTextField::defaultBorderColor(), 1));
            // The half-point inset keeps the 1-point line inside the widget: at width 100 it
            // covers 0 to 1 and 99 to 100.
            painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    QLabel::paintEvent(event);
}

// ---- Cells ------------------------------------------------------------------------------------

QRectF ZRTextFieldCell::titleRectForBounds(const QRectF &bounds)
{
    return bounds.adjusted(5, 0, -5, 0);
}

void ZRTextFieldCell::drawInteriorWithFrame(QPainter &painter, const QRectF &frame, const QString &text)
{
    painter.drawText(titleRectForBounds(frame), Qt::AlignLeft | Qt::AlignTop, text);
}

QRectF QVTextLabelCell::titleRectForBounds(const QRectF &standardTitleRect, const QRectF &bounds, qreal textHeight)
{
    // With bounds at y 10, 40 high, and text 16 high, the title starts at 10 + 12 = 22. Text
    // taller than the bounds sticks out equally above and below.
    return QRectF(standardTitleRect.x(), bounds.y() + (bounds.height() - textHeight) * 0.5, standardTitleRect.width(),
                  textHeight);
}

qreal QVTextLabelCell::textHeight(const QString &text, const QFont &font, const QRectF &rect)
{
    if (text.isNull())
        return 0;
    const QFontMetricsF metrics(font);
    // The rectangle's width decides where lines wrap and so the height; its own height does not
    // limit the result.
    return metrics.boundingRect(rect, Qt::TextWordWrap, text).height();
}

void QVTextLabelCell::drawInteriorWithFrame(QPainter &painter, const QRectF &frame, const QString &text,
                                            const QColor &textColour, bool highlighted, BackgroundStyle style)
{
    // Measured with the same font, width and wrapping as the drawing below. The title is then
    // exactly as high as the text, so drawing from its top centres it in the frame.
    const qreal height = textHeight(text, painter.font(), frame);
    const QRectF title = titleRectForBounds(frame, frame, height);
    // Saved so that the pen set here does not stay on the caller's painter.
    painter.save();
    painter.setPen(highlighted && style == BackgroundStyle::Dark ? QColor(Qt::white) : textColour);
    painter.drawText(title, Qt::AlignLeft | Qt::TextWordWrap, text);
    painter.restore();
}
