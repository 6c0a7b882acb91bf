#pragma once
// Editable fields of table cells. Their end of editing becomes a notification with the table as
// object, which lets the value-snapshot editor and the bulk-import panel move the editing from
// row to row (HoverEditTableView::startEditModeForRow) and recompute their totals. Ending the edit
// does not move the focus: an observer moves it or it stays.
// Qt hands the first click into an inactive window to the field and draws a table's selection by
// window activity rather than focus, so the fields need nothing for either.

#include <QLineEdit>
#include <QString>

class QAbstractItemView;

namespace ZRTableTextFieldKey {
// User-info keys; each value is the same text as its key, observers test only for presence.
inline const QString TAB = QStringLiteral("TAB");
inline const QString SHIFTTAB = QStringLiteral("SHIFTTAB");
// Beside TAB when Return ended the edit: Return stays in the table where Tab goes on past it.
inline const QString RETURN = QStringLiteral("RETURN");
inline const QString OBJ = QStringLiteral("OBJ");
} // namespace ZRTableTextFieldKey

// How an edit ended, with the platform's text-movement codes.
enum class ZRTextMovement { Other = 0, Return = 16, Tab = 17, Backtab = 18, Cancel = 23 };

class ZRTableCellTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit ZRTableCellTextField(QWidget *parent = nullptr);

    // The table three levels up (field, cell view, the table's viewport, table), or null when
    // the field does not sit in a table's cell view.
    QAbstractItemView *enclosingTable() const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    // Called once for each edit that ends; posts the field's notification.
    virtual void textDidEndEditing(ZRTextMovement movement) = 0;

private:
    void endEditing(ZRTextMovement movement);

    bool m_editing = false;
};

// Posts "CategoryValueEditFinished": {"TAB"} after Tab, {"TAB", "RETURN"} after Return, {"SHIFTTAB"}
// after Shift-Tab, no user info after anything else (a click elsewhere, Escape).
class ZRTableTextField : public ZRTableCellTextField
{
    Q_OBJECT

public:
    using ZRTableCellTextField::ZRTableCellTextField;

protected:
    void textDidEndEditing(ZRTextMovement movement) override;
};

// Posts "TableTextFieldEditFinished" with {"OBJ": the field} whatever ended the edit.
class ZRNonTabTableTextField : public ZRTableCellTextField
{
    Q_OBJECT

public:
    using ZRTableCellTextField::ZRTableCellTextField;

protected:
    void textDidEndEditing(ZRTextMovement movement) override;
};
