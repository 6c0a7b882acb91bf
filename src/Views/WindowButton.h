#pragma once
// A button for title bars and other areas that drag the window: no press on it, with any
// mouse button and whether or not it is enabled, reaches the area underneath, so it cannot
// start a window move.

#include <QPushButton>

class WindowButton : public QPushButton
{
    Q_OBJECT

public:
    explicit WindowButton(QWidget *parent = nullptr);
    explicit WindowButton(const QString &text, QWidget *parent = nullptr);
};

// A plain container for a row of buttons; it draws nothing of its own.
class ButtonBarView : public QWidget
{
    Q_OBJECT

public:
    explicit ButtonBarView(QWidget *parent = nullptr) : QWidget(parent) {}
};
