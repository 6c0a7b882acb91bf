/*
 * Shows the store's value snapshots as a list with a command bar and a context menu, and runs the
 * add, edit and delete commands on the selected row. Row numbers index the store's zrLogArray
 * directly, so a change to that array has to be followed by a reload. Selecting a row sets
 * m_selectedSnapshot, by which a reload finds the row again. Editing and adding hand over to an
 * editor popover, and the table hears of the result through notifications. Deleting takes two
 * steps: the command names a snapshot in m_pendingDelete and shows the confirmation, then the
 * zrRecordDelete notification removes that snapshot and starts the save.
 */
#include "ViewControllers/Dashboard/ZRValueLogTable.h"

#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Dashboard/ZREntryViewController.h"
#include "ViewControllers/Inventory/ZRConfirmAsk.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRCommandBar.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRKeyboardHome.h"
#include "Views/ZRListTable.h"
#include "Views/ZRNoiseGradientView.h"
#include "Views/ZRPlainToolTip.h"
#include "Views/ZRSaveFeedback.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// One string serves as both the column's identifier and the cell's, so viewForTableColumn can test
// the column and ask for a cell with the same value.
const QString kMainCell = ZRCellView::cellIdentifier;
// The step between the left edges of neighbouring buttons, not the gap between them.
constexpr int kButtonSpacing = 45;

} // namespace

// In field order: net value only, the note also as tooltip, popovers beside the row, and an inset
// of 40. QT_TRANSLATE_NOOP only marks the tips, because these statics are built before an
// application object exists; setUpView passes them through zrText.
const ZRValueLogTableTraits ZRValueLogTableTraits::dashboard{
    false, true, true, 40, QT_TRANSLATE_NOOP("zrpromac", "Edit selected value record"),
    QT_TRANSLATE_NOOP("zrpromac", "Add a new value record"), QT_TRANSLATE_NOOP("zrpromac", "Delete selected value record")};
// The opposite choice in each flag: both sides are shown, the note has no tooltip, and popovers
// open at the buttons even for a command from the table.
const ZRValueLogTableTraits ZRValueLogTableTraits::valueLogScreen{
    true, false, false, 63, QT_TRANSLATE_NOOP("zrpromac", "Edit selected Tarnel record"),
    QT_TRANSLATE_NOOP("zrpromac", "Add a new Tarnel record"), QT_TRANSLATE_NOOP("zrpromac", "Delete selected Tarnel record")};

// Keeps a reference to the traits, not a copy, so they must outlive the table, as the two static
// rows do.
ZRValueLogTable::ZRValueLogTable(ZRData &store, const ZRValueLogTableTraits &traits, QWidget *parent)
    : QWidget(parent), m_store(store), m_traits(traits),
      m_formatter(0, ZRCurrencyFormatter::parenthesesNegativeFormat)
{
    // The widgets come first: a notification or a reload uses the table and the buttons at once.
    setUpView();
    registerObservers();
    reloadData();
}

ZRValueLogTable::~ZRValueLogTable()
{
    // Observers are registered under this pointer, so this one call ends them all before the
    // members they use go away.
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    // The popovers are children of this widget; their close steps must not call back into it.
    KWTPopover::forgetCloseSteps({KWTEditZRRecordPopover.data(), KWTCategoryWarningPopover.data(), KWTAskDeletePopover,
                                  m_messagePopover.data()});
}

void ZRValueLogTable::setUpView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tableView = zrlisttable::makeList(this, "tableView", kMainCell, 44, this);
    layout->addWidget(tableView, 1);
    connect(tableView, &QAbstractItemView::doubleClicked, this, [this] { rowEditClickHandler(tableView); });
    // The snapshot is remembered here, while row and array still agree; after a sync the same row
    // number may stand for another snapshot.
    connect(tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        m_selectedSnapshot = getSelectedZRLogItem(nullptr);
        updateButtons();
    });

    valueContextMenu = new QMenu(this);
    valueContextMenu->setObjectName(QStringLiteral("valueContextMenu"));
    QAction *edit = valueContextMenu->addAction(zrText("Edit"));
    edit->setData(0);
    QAction *remove = valueContextMenu->addAction(zrText("Delete"));
    remove->setData(1);
    connect(edit, &QAction::triggered, this, [this] { rowEditClickHandler(tableView); });
    connect(remove, &QAction::triggered, this, [this] { deleteNewRecordClickHandler(tableView); });
    // Checked at each opening, since the selection may have changed or its snapshot gone since the
    // last one.
    connect(valueContextMenu, &QMenu::aboutToShow, this, [this, edit, remove] {
        int row = -1;
        const bool found = bool(getSelectedZRLogItem(&row));
        edit->setEnabled(found);
        remove->setEnabled(found);
    });
    tableView->setMenu(valueContextMenu);

    buttonView = new ZRNoiseGradientView(this);
    buttonView->setObjectName(QStringLiteral("buttonView"));
    buttonView->setFixedHeight(zrcommandbar::kHeight);
    zrcommandbar::style(buttonView);
    layout->addWidget(buttonView);
    auto make = [this](const char *name, const QString &stem, const QString &inactive, const char *tip) {
        return zrcommandbar::makeButton(buttonView, QLatin1String(name), stem, inactive, zrText(tip));
    };
    // Made in the order they stand, left to right, which Tab follows.
    editButton = make("editButton", QStringLiteral("Edit"), QStringLiteral("EditI"), m_traits.editTip);
    addButton = make("addButton", QStringLiteral("Add"), QStringLiteral("AddI"), m_traits.addTip);
    deleteButton = make("deleteButton", QStringLiteral("Delete"), QStringLiteral("DeleteI"), m_traits.deleteTip);
    deleteButton->setAction([this] { deleteNewRecordClickHandler(deleteButton); });
    addButton->setAction([this] { addNewRecordClickHandler(addButton); });
    editButton->setAction([this] { rowEditClickHandler(editButton); });
    // Installed only once the three buttons exist, because a resize of the bar runs layoutButtons,
    // which moves all of them.
    buttonView->installEventFilter(this);
    layoutButtons();

    // This popover is built once and shown again for each deletion, unlike the editor, so what it
    // asks about has to be set and forgotten per showing.
    auto *ask = new AskDeleteContentViewController;
    KWTAskDeletePopover = new KWTPopover(ask, this);
    KWTAskDeletePopover->setCanBecomeKey(true);
    // A confirmation that closes without OK forgets its snapshot, so a later OK cannot delete it.
    KWTAskDeletePopover->didCloseBlock = [this](KWTPopover *) { m_pendingDelete.reset(); };
    updateButtons();
}

void ZRValueLogTable::registerObservers()
{
    auto &center = ZRNotificationCenter::defaultCenter();
    center.addObserver(ZRNotification::dataReFetched, this, [this](const QVariant &) { reloadData(); });
    center.addObserver(ZRNotification::zrRecordDelete, this, [this](const QVariant &) { zrrecordDelete(); });
    center.addObserver(ZRNotification::zrRecordSave, this, [this](const QVariant &) { zrrecordSave(); });
    center.addObserver(ZRNotification::AddNewRecord, this, [this](const QVariant &) { addNewRecordClickHandler(nullptr); });
}

bool ZRValueLogTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == buttonView && event->type() == QEvent::Resize)
        layoutButtons();
    // The resize is only observed: passing it on lets the bar handle it too.
    return QWidget::eventFilter(watched, event);
}

void ZRValueLogTable::layoutButtons()
{
    // The inset reaches to the delete button's left edge, so it includes the button's own width.
    // With a bar 600 wide and an inset of 40, delete stands at 560, add at 515 and edit at 470.
    const int right = buttonView->width() - m_traits.buttonsRightInset;
    deleteButton->move(right, 9);
    addButton->move(right - kButtonSpacing, 9);
    editButton->move(right - 2 * kButtonSpacing, 9);
}

void ZRValueLogTable::reloadData()
{
    // The snapshot selected stays selected where it now stands, the view where the user left it:
    // every item a phone syncs reloads the table. One that went leaves no selection.
    const ZRM_ZRLogPtr selected = std::exchange(m_selectedSnapshot, nullptr);
    // The reload can change the selection and so run the handler that overwrites
    // m_selectedSnapshot; the local copy taken above survives that. The member is not set again
    // here but by the same handler when the row is selected.
    tableView->reloadData();
    const qsizetype row = selected && m_store.appData ? m_store.appData->zrLogArray.indexOf(selected) : -1;
    if (row >= 0)
        tableView->selectRowAloneInPlace(int(row));
    updateButtons();
}

void ZRValueLogTable::updateButtons()
{
    const bool selected = tableView->selectedRow() >= 0;
    // Delete goes off once its snapshot is gone: the keyboard that pressed it stays with the table.
    zrkeyboard::setEnabled(editButton, selected, tableView);
    zrkeyboard::setEnabled(deleteButton, selected, tableView);
}

// --- Rows ------------------------------------------------------------------------------------------

ZRM_ZRLogPtr ZRValueLogTable::getSelectedZRLogItem(int *row) const
{
    // A right click selects its row, so the clicked row is the selected one here.
    const int index = tableView->selectedRow();
    // The array can be shorter than the table still shows, between a removal and the reload, so
    // the index is checked against the array and not against the table.
    if (index < 0 || !m_store.appData || index >= m_store.appData->zrLogArray.size())
        return nullptr;
    if (row)
        *row = index;
    return m_store.appData->zrLogArray.at(index);
}

QString ZRValueLogTable::netValueText(const ZRM_ZRLog &snapshot) const
{
    // Worked out afresh from the two sides: assets of 1200 and liabilities of 1500 give −300,
    // which the formatter writes in its parentheses style.
    return m_formatter.stringFromNumber(snapshot.assets.toDouble() - snapshot.liabilities.toDouble());
}

QString ZRValueLogTable::monthText(const ZRM_ZRLog &snapshot, bool upperCase)
{
    // Only the month's name is wanted, but it is taken from a date, so a year and month that form
    // no valid date give an empty text.
    const QDateTime first = zrdate::dateWithYear(int(snapshot.year.toInt()), int(snapshot.month.toInt()));
    if (!first.isValid() || snapshot.month.isNull())
        return QString();
    const QString name = zrdate::monthLabel(first, QLocale::ShortFormat);
    return upperCase ? QLocale().toUpper(name) : name;
}

QString ZRValueLogTable::deleteLabel(const ZRM_ZRLog &snapshot)
{
    // Without a month the label is empty even if the year is known; with a month but no year it is
    // the month and a trailing space.
    const QString month = monthText(snapshot, false);
    if (month.isEmpty())
        return QString();
    return QStringLiteral("%1 %2").arg(month, snapshot.year.isNull() ? QString() : QString::number(snapshot.year.toInt()));
}

int ZRValueLogTable::numberOfRowsInTableView(ZRViewBasedTableView *)
{
    return m_store.appData ? int(m_store.appData->zrLogArray.size()) : 0;
}

QWidget *ZRValueLogTable::viewForTableColumn(ZRViewBasedTableView *table, int column, int row)
{
    if (table->columnIdentifier(column) != kMainCell || !m_store.appData)
        return nullptr;
    auto *cell = qobject_cast<ZRCellView *>(table->makeViewWithIdentifier(kMainCell));
    // A row outside the array still gets a cell, only an unfilled one; null is kept for a foreign
    // column or a store without data.
    if (!cell || row < 0 || row >= m_store.appData->zrLogArray.size())
        return cell;
    const ZRM_ZRLogPtr snapshot = m_store.appData->zrLogArray.at(row);
    if (!snapshot)
        return cell;
    cell->zrField->setText(netValueText(*snapshot));
    cell->monthField->setText(monthText(*snapshot, true));
    cell->yearField->setText(snapshot->year.isNull() ? QString() : QString::number(snapshot->year.toInt()));
    // Set in both directions, since a cell may be reused.
    cell->asField->setVisible(m_traits.showsAssetsAndLiabilities);
    cell->lbField->setVisible(m_traits.showsAssetsAndLiabilities);
    if (m_traits.showsAssetsAndLiabilities) {
        cell->asField->setText(m_formatter.stringFromNumber(snapshot->assets.toDouble()));
        cell->lbField->setText(m_formatter.stringFromNumber(snapshot->liabilities.toDouble()));
    }
    // A reused cell must not keep another snapshot's note.
    cell->commentField->setText(snapshot->note);
    cell->commentField->setToolTip(m_traits.noteAsToolTip ? zrPlainToolTip(snapshot->note) : QString());
    // The row commands live in the bar, the menu and the keys; the cell's own buttons have none.
    cell->editButton->hide();
    cell->deleteButton->hide();
    // No picture either: its room goes to the value.
    cell->calendarImageView->hide();
    return cell;
}

std::optional<ZRRowViewKind> ZRValueLogTable::rowViewForRow(ZRViewBasedTableView *, int)
{
    return ZRRowViewKind::ZRTableRowView;
}

void ZRValueLogTable::deleteSelectionFromTableView(QAbstractItemView *)
{
    deleteNewRecordClickHandler(nullptr);
}

// --- Commands ----------------------------------------------------------------------------------------

void ZRValueLogTable::showPopoverFor(KWTPopover *popover, QObject *sender, int row, QWidget *button)
{
    // A null sender, from a key, counts as the table. On the dashboard a double click on row 3
    // therefore passes no button and row 3, while the edit button passes itself as the anchor.
    const bool fromTable = sender == tableView || sender == nullptr;
    const bool atRow = m_traits.anchorsAtRow && fromTable && row >= 0;
    zrlisttable::showAtAnchorOrRow(popover, atRow ? nullptr : button, tableView, row);
}

void ZRValueLogTable::rowEditClickHandler(QObject *sender)
{
    int row = -1;
    editTheZRLogRecord(sender, getSelectedZRLogItem(&row));
}

void ZRValueLogTable::editTheZRLogRecord(QObject *sender, const ZRM_ZRLogPtr &snapshot)
{
    // This row only places the popover. It is the selected one, whichever snapshot was handed in.
    int row = -1;
    getSelectedZRLogItem(&row);
    if (!snapshot)
        return;
    if (!ZREntryViewController::toggleSnapshotEditor(KWTEditZRRecordPopover, m_store, snapshot, this))
        return;
    showPopoverFor(KWTEditZRRecordPopover, sender, row, editButton);
}

void ZRValueLogTable::addNewRecordClickHandler(QObject *)
{
    // A snapshot holds a value for each item, so with no item categories there would be nothing to
    // fill in, and a warning opens instead of the editor.
    const bool hasItems = m_store.appData && !m_store.appData->assetscat.isEmpty();
    if (!hasItems) {
        if (KWTPopover::toggleOff(KWTCategoryWarningPopover))
            return;
        KWTCategoryWarningPopover = KWTPopover::makeWhite(new NoCategoriesWarningViewController, this);
        KWTCategoryWarningPopover->showRelativeToRect(QRectF(addButton->rect()), addButton, KWTPopoverEdgeAbove);
        return;
    }
    // Add and Edit share this slot, so at most one editor is held: pressing Add while one is open
    // closes it and opens no other.
    if (KWTPopover::toggleOff(KWTEditZRRecordPopover))
        return;
    KWTEditZRRecordPopover = ZREntryViewController::newEditorPopover(m_store, nullptr, this);
    KWTEditZRRecordPopover->showRelativeToRect(QRectF(addButton->rect()), addButton, KWTPopoverEdgeAbove);
}

void ZRValueLogTable::deleteNewRecordClickHandler(QObject *sender)
{
    int row = -1;
    const ZRM_ZRLogPtr snapshot = getSelectedZRLogItem(&row);
    if (!snapshot)
        return;
    if (!zrAskToDelete(KWTAskDeletePopover, deleteLabel(*snapshot)))
        return;
    // Only a button counts as itself; the menu, which passes the table, and a key, which passes
    // null, both anchor as the table.
    showPopoverFor(KWTAskDeletePopover, qobject_cast<ZRImageButton *>(sender) ? sender : tableView, row, deleteButton);
    // Set after showing: a showing still fading out ends when the new one starts, and its close
    // forgets the pending snapshot.
    m_pendingDelete = snapshot;
}

void ZRValueLogTable::zrrecordDelete()
{
    // Only the confirmation this table showed deletes, and only the snapshot it named.
    if (!KWTAskDeletePopover->isShown() || !m_pendingDelete)
        return;
    // Copied out before closing, because the popover's close step resets m_pendingDelete.
    const ZRM_ZRLogPtr snapshot = m_pendingDelete;
    m_pendingDelete.reset();
    KWTAskDeletePopover->close();
    if (!m_store.appData)
        return;
    const qsizetype place = m_store.appData->zrLogArray.indexOf(snapshot);
    m_store.appData->zrLogArray.removeAll(snapshot);
    // A place of −1 means the snapshot had already left the array, for instance through a sync, so
    // there is nothing to put back. The undo step captures the store and the snapshot but not this
    // table, so it does not depend on the table still existing.
    if (place >= 0)
        m_store.keepDeleteUndo([store = &m_store, snapshot, place] {
            auto &snapshots = store->appData->zrLogArray;
            // The array may have shrunk meanwhile: a snapshot taken from place 5 goes to the end,
            // at 3, if only three are left.
            snapshots.insert(std::min(place, snapshots.size()), snapshot);
        });
    // Reloaded before the save ends, so the row is gone while the overlay shows.
    reloadData();
    // The save's callback may find the table destroyed. It then shows no message and emits no
    // signal, but a success is still announced to the other observers.
    QPointer<ZRValueLogTable> self(this);
    zrsave::saveBehindOverlay(this, m_store, [self](const std::optional<QString> &failure) {
        if (failure) {
            if (self)
                zrsave::showMessage(self->m_messagePopover, self->deleteButton, self, *failure);
        } else {
            ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        }
        if (self)
            Q_EMIT self->deleteFinished(failure);
    });
}

// The notification names no editor: whichever one this table holds is closed. The editor posts
// dataReFetched first, so the rows are already up to date here.
void ZRValueLogTable::zrrecordSave()
{
    if (KWTEditZRRecordPopover)
        KWTEditZRRecordPopover->close();
}

void ZRValueLogTable::refreshClickHandler()
{
    // Fetches nothing itself; this table reloads through its own observer, together with whoever
    // else listens.
    ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
}
