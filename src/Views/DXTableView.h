#pragma once
// Tables that hand the Delete, Left and Right keys to their delegate (DXDeleteSelectionDelegate,
// DXGoLeftDelegate, DXGoRightDelegate): the delegate decides what deleting the selection means.

#include "Views/ZRViewBasedTableView.h"

class QAbstractItemView;
class QKeyEvent;

// The shared key handling of the key-press tables and outlines. Returns true when the key was
// handled (or consumed by the beep), false when the standard key handling should run.
// The Delete key is the backspace key, as on the keyboards the program was made for; the forward
// delete key is left to the standard handling.
bool DX_performKeyPressFromKeyDown(QAbstractItemView *view, QObject *delegate, bool hasSelectedRow,
                                   const QKeyEvent *event);

class DXTableView : public ZRViewBasedTableView
{
    Q_OBJECT

public:
    explicit DXTableView(QWidget *parent = nullptr);

    // A cell's button with this property set is pressed by Space on its selected row: the
    // keyboard stays on the list, so a row's own button is reached through it.
    static constexpr const char *kPressedBySpace = "dxPressedBySpace";

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
