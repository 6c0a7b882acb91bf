#pragma once
// A list view (`View`: a table or a tree) that reports each left click on it once, to
// reportClick: a press, and the second click of a double click. Qt may turn that second click
// into a press of its own as well; that press is not reported again.

#include <QMouseEvent>
#include <QPoint>
#include <QScopedValueRollback>

template<class View>
class ZRClickReportingView : public View
{
public:
    using View::View;

protected:
    // A left click at `viewportPos`, on a row or not.
    virtual void reportClick(const QPoint &viewportPos) = 0;

    void mousePressEvent(QMouseEvent *event) override
    {
        View::mousePressEvent(event);
        if (event->button() == Qt::LeftButton && !m_inDoubleClick)
            reportClick(event->position().toPoint());
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        {
            QScopedValueRollback guard(m_inDoubleClick, true);
            View::mouseDoubleClickEvent(event);
        }
        if (event->button() == Qt::LeftButton)
            reportClick(event->position().toPoint());
    }

private:
    bool m_inDoubleClick = false;
};
