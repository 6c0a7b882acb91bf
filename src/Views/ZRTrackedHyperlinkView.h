#pragma once
// A link label: while the mouse moves over it in the active window, the pointer is the
// pointing hand. The screens set the link text and its look.

#include <QLabel>

class ZRTrackedHyperlinkView : public QLabel
{
    Q_OBJECT

public:
    explicit ZRTrackedHyperlinkView(QWidget *parent = nullptr);
    explicit ZRTrackedHyperlinkView(const QString &text, QWidget *parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};
