#include "Views/ZRTrackedHyperlinkView.h"

#include <QMouseEvent>

ZRTrackedHyperlinkView::ZRTrackedHyperlinkView(QWidget *parent) : ZRTrackedHyperlinkView(QString(), parent) {}

ZRTrackedHyperlinkView::ZRTrackedHyperlinkView(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setMouseTracking(true);
}

void ZRTrackedHyperlinkView::mouseMoveEvent(QMouseEvent *event)
{
    // The label's own link handling may reset the cursor over plain text; the whole field
    // is the link, so the hand is set after it.
    QLabel::mouseMoveEvent(event);
    if (isActiveWindow())
        setCursor(Qt::PointingHandCursor);
}
