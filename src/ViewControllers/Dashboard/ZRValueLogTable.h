#pragma once
// The table of value snapshots, newest first, with its add, edit and delete commands: the
// dashboard's value-record table and the value-log screen are two variants of it, told apart by
// a row of traits. Adding and editing open the value-record editor in a popover; deleting asks
// first and saves behind the progress overlay.

#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRM_ZRLog.h"
#include "Views/DXTableViewDelegate.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class HoverTableView;
class KWTPopover;
class QLabel;
class QMenu;
class ZRData;
class ZRImageButton;
class ZRNoiseGradientView;

// Where the two tables differ.
struct ZRValueLogTableTraits
{
    bool showsAssetsAndLiabilities; // the cell shows both sides besides the net value
    bool noteAsToolTip;             // the note is the comment field's tooltip too
    bool anchorsAtRow;              // commands from the table open beside the row, not the button
    int buttonsRightInset;          // the delete button's distance from the bar's right end
    // The bar's tooltips (untranslated): the dashboard's speak of value records.
    const char *editTip;
    const char *addTip;
    const char *deleteTip;

    static const ZRValueLogTableTraits dashboard;
    static const ZRValueLogTableTraits valueLogScreen;
};

class ZRValueLogTable : public QWidget, public DXTableViewDelegate, public DXDeleteSelectionDelegate
{
    Q_OBJECT

public:
    ZRValueLogTable(ZRData &store, const ZRValueLogTableTraits &traits, QWidget *parent = nullptr);
    ~ZRValueLogTable() override;

    HoverTableView *tableView = nullptr;
    ZRNoiseGradientView *buttonView = nullptr;
    ZRImageButton *addButton = nullptr;
    ZRImageButton *editButton = nullptr;
    ZRImageButton *deleteButton = nullptr;
    QMenu *valueContextMenu = nullptr;

    QPointer<KWTPopover> KWTEditZRRecordPopover;
    QPointer<KWTPopover> KWTCategoryWarningPopover;
    KWTPopover *KWTAskDeletePopover = nullptr;

    // The selected (or right-clicked) row's snapshot; none leaves *row as it was.
    ZRM_ZRLogPtr getSelectedZRLogItem(int *row) const;

    // The commands. `sender` is the button, the table, or null (a key or a notification).
    void rowEditClickHandler(QObject *sender);
    void editTheZRLogRecord(QObject *sender, const ZRM_ZRLogPtr &snapshot);
    void addNewRecordClickHandler(QObject *sender);
    void deleteNewRecordClickHandler(QObject *sender);
    void refreshClickHandler();

    // The texts of a row.
    QString netValueText(const ZRM_ZRLog &snapshot) const;
    static QString monthText(const ZRM_ZRLog &snapshot, bool upperCase);
    // "Mar 2016": what the delete confirmation names.
    static QString deleteLabel(const ZRM_ZRLog &snapshot);

    // DXTableViewDelegate
    int numberOfRowsInTableView(ZRViewBasedTableView *table) override;
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int column, int row) override;
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *table, int row) override;
    // DXDeleteSelectionDelegate
    void deleteSelectionFromTableView(QAbstractItemView *table) override;

Q_SIGNALS:
    // A deletion's save ended: none, or what failed (also shown at the delete button).
    void deleteFinished(const std::optional<QString> &failure);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpView();
    void registerObservers();
    void reloadData();
    void updateButtons();
    void layoutButtons();
    void zrrecordDelete();
    void zrrecordSave();
    void showMessage(QWidget *anchor, const QString &message);
    void showPopoverFor(KWTPopover *popover, QObject *sender, int row, QWidget *button);

    ZRData &m_store;
    const ZRValueLogTableTraits &m_traits;
    ZRCurrencyFormatter m_formatter;
    ZRM_ZRLogPtr m_pendingDelete; // the snapshot the shown confirmation names
    ZRM_ZRLogPtr m_selectedSnapshot; // the snapshot of the row the user selected, for a reload
    QPointer<KWTPopover> m_messagePopover;
};
