#include "Views/ZR_SecureTextField.h"

#include <QStyleOptionFrame>

#include <limits>

QRectF ZR_VerticallyCenteredTextFieldCell::drawingRectForBounds(const QRectF &standardRect, qreal cellHeight) const
{
    QRectF rect = standardRect;
    if (mIsEditingOrSelecting)
        return rect;
    const float d = float(rect.height() - cellHeight);
    if (d > 0) {
        rect.setHeight(rect.height() - d);
        rect.moveTop(rect.y() + d * 0.5);
    }
    return rect;
}

ZR_SecureTextField::ZR_SecureTextField(QWidget *parent) : QLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
    // Any password the settings store must fit whole: cut at the line edit's own limit (32767
    // characters), a long one pasted here would never match.
    setMaxLength(std::numeric_limits<int>::max());
    // Qt's field centres its text vertically itself, as the centring cell does.
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    customize();
}

void ZR_SecureTextField::customize()
{
    // The cursor is drawn in the text colour, so one colour serves both.
    const QColor grey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, grey);
    setPalette(pal);
}

void ZR_SecureTextField::initStyleOption(QStyleOptionFrame *option) const
{
    QLineEdit::initStyleOption(option);
    // No focus ring.
    option->state &= ~QStyle::State_HasFocus;
}

void ZR_SecureTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    customize();
}
