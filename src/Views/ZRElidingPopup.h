#pragma once
// A pop-up button whose current text, when wider than the button, ends in an ellipsis rather
// than being cut mid-letter, and is then named whole in the tooltip.

#include <QComboBox>

class QStyleOptionComboBox;

class ZRElidingPopup : public QComboBox
{
public:
    explicit ZRElidingPopup(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Sets the tooltip to the current text when it is cut, and clears it otherwise.
    void updateTip();

private:
    int textWidth(const QStyleOptionComboBox &option) const;
};
