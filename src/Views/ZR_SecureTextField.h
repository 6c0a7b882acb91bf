#pragma once
// The password field of the lock overlay: grey text and cursor, no focus ring, text centred
// vertically.

#include <QLineEdit>
#include <QRectF>

// Where the centred text of the password field goes.
class ZR_VerticallyCenteredTextFieldCell
{
public:
    // Set while an edit or a selection is being placed, which uses the rectangle as given.
    bool mIsEditingOrSelecting = false;

    // The standard drawing rectangle shrunk to the text's height and centred; a text taller than
    // the rectangle is not moved.
    QRectF drawingRectForBounds(const QRectF &standardRect, qreal cellHeight) const;
};

class ZR_SecureTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit ZR_SecureTextField(QWidget *parent = nullptr);

    // Grey text and insertion point.
    void customize();

protected:
    void initStyleOption(QStyleOptionFrame *option) const override;
    void focusInEvent(QFocusEvent *event) override;
};
