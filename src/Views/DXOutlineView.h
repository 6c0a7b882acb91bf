#pragma once
// Outline (tree) views of the kit: DXOutlineView hands Delete, Left and Right to its delegate as
// DXTableView does; HoverTableOutlineView reports every click on a row to an extra delegate.
// Rows are the visible rows from the top, expanded children included.

#include "Views/DXTableViewDelegate.h"
#include "Views/ZRClickReportingView.h"

#include <QPointer>
#include <QTreeView>

// The visible row of an index (-1 when hidden or invalid), and the index of a visible row.
int zrOutlineRowForIndex(const QTreeView *outline, const QModelIndex &index);
QModelIndex zrOutlineIndexAtRow(const QTreeView *outline, int row);

class DXOutlineView : public QTreeView
{
    Q_OBJECT

public:
    explicit DXOutlineView(QWidget *parent = nullptr);

    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate.data(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<QObject> m_delegate;
};

class HoverTableOutlineView : public ZRClickReportingView<QTreeView>
{
    Q_OBJECT

public:
    explicit HoverTableOutlineView(QWidget *parent = nullptr);

    void setExtendedDelegate(HoverOutlineViewDelegate *delegate) { m_extendedDelegate.set(delegate); }
    HoverOutlineViewDelegate *extendedDelegate() const { return m_extendedDelegate.get(); }

protected:
    void reportClick(const QPoint &viewportPos) override;

private:
    ZRDelegateRef<HoverOutlineViewDelegate> m_extendedDelegate;
};
