/*
 * Maps the photos of a folder to items and imports them. Choosing a folder fills the row list, a
 * worker feeds in the previews, and text edits or the item picker write each row's name and item
 * ID. Import turns the named rows into jobs: files are copied on a worker, records are added on
 * the main thread, then the store is saved, and finishImport sorts the outcome. Rows are shared
 * pointers, found again by identity after the list has changed. A failed save is remembered, so
 * the next Import repeats only the save.
 */
#include "ViewControllers/Inventory/BulkImportPanelVC.h"

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRMainThread.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "Views/GenericSelectionVC.h"
#include "Views/HoverTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageView.h"
#include "Views/ZRItemCellFill.h"
#include "Views/ZRPickerOutcomes.h"
#include "Views/ZRPickerPopover.h"
#include "Views/ZRPlainToolTip.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRTableTextField.h"
#include "Views/ZRWorkspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QPromise>
#include <QtConcurrentRun>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 48;
// The photos that could not be copied named in the message, each with its reason.
constexpr qsizetype kNamedCopyFailures = 8;

QString defaultFolderChoice(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Select the import folder"));
    dialog.setObjectName(QStringLiteral("importFolderPanel"));
    dialog.setFileMode(QFileDialog::Directory);
    // Where photos are kept, not whatever folder the program was started from.
    dialog.setDirectory(ZRWorkspace::chooserFolder(QStandardPaths::PicturesLocation));
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::Accept, zrText("Select"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The item a row goes to: the picked item, else the first item of that exact name, else a new
// item of that name (so later rows of the same new name find it). None when the picked item is gone.
QV_InventoryItemPtr itemForRow(ZRData &store, const BulkImportItem &row)
{
    // A picked ID decides alone, even when it finds nothing: falling back to the name could bring
    // a deleted item back as a new one.
    if (!row.inventoryID.isEmpty())
        return store.getInventoryFromID(row.inventoryID);
    const QString ID = store.getAssetCategoryIdFromCategoryName(row.inventoryName);
    if (!ID.isNull())
        return store.getInventoryFromID(ID);
    return store.insertNewAssetCategory(row.inventoryName, QString(QLatin1String("")));
}

// Records the copied photos, on the main thread. Returns the jobs it could not record.
QList<BulkImportFiles::Job> recordPhotos(ZRData &store, const QList<BulkImportFiles::Job> &jobs)
{
    Q_ASSERT(QThread::currentThread() == qApp->thread());
    QList<BulkImportFiles::Job> left;
    const QString empty(QLatin1String(""));
    for (const BulkImportFiles::Job &job : jobs) {
        // Jobs that failed or were ruled out beforehand have no files to record; they go back
        // unchanged for the caller to count.
        if (!job.copied || job.itemGone) {
            left.append(job);
            continue;
        }
        const QV_InventoryItemPtr item = itemForRow(store, *job.row);
        if (!item) {
            // The picked item was deleted while the files were copied.
            BulkImportFiles::discardJobFiles(job);
            // The files were just removed, so the flags are cleared on a copy of the job: the
            // caller then counts it as a lost item and not as a failed copy.
            BulkImportFiles::Job lost = job;
            lost.copied = false;
            lost.thumbnailWritten = false;
            lost.itemGone = true;
            left.append(lost);
            continue;
        }
        const QDateTime now = ZRClock::now();
        auto document = store.insertNewInventoryDocument(item->Name, empty, empty, QString(), now);
        document->ID = job.documentID; // the files are already named after it
        // The item's first photo becomes its primary document. This has to follow the ID change
        // above, or the item would keep the ID the document had before. Of two rows naming the
        // same new item, the first supplies the primary one.
        if (item->PrimaryDocumentID.isEmpty())
            item->PrimaryDocumentID = document->ID;
        document->itemID = item->ID;
        document->name = item->Name;
        document->desc = empty;
        document->dateAdded = now;
        document->type = ZRNumber();
        document->path = job.filePath;
        if (job.thumbnailWritten)
            document->thumbnail = job.thumbnailPath;
    }
    return left;
}

} // namespace

BulkImportPanelVC::BulkImportPanelVC(ZRData &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("BulkImportPanelVC"));
    folderChooser = defaultFolderChoice;
    setUpView();

    auto &center = ZRNotificationCenter::defaultCenter();
    center.addObserverWithUserInfo(ZRNotification::CategoryValueEditFinished, this,
                                   [this](const QVariant &object, const QVariantMap &userInfo) {
                                       categoryValueEditFinished(object, userInfo);
                                   });
    zrObservePickerOutcomes(this, &BulkImportPanelVC::genericSelect_Selected, &BulkImportPanelVC::genericSelect_Closed);
}

// Results and notifications must stop first, since their handlers use this panel. The preview
// worker is not waited for: it holds its own list of paths.
BulkImportPanelVC::~BulkImportPanelVC()
{
    stopPreviews();
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    if (KWTSelectColumnPopover)
        delete KWTSelectColumnPopover.data();
}

void BulkImportPanelVC::setUpView()
{
    auto *title = new QLabel(zrText("Bulk Photo Import"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);

    auto *hint = new QLabel(zrText("Type the name of an existing or a new item for each photo, or pick an item. "
                                   "Photos without a name are not imported."),
                            this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #666;"));

    selectFolderButton = new QPushButton(zrText("Select Folder..."), this);
    selectFolderButton->setObjectName(QStringLiteral("selectFolderButton"));
    connect(selectFolderButton, &QPushButton::clicked, this, &BulkImportPanelVC::selectImportFolderBtnClick);

    mainTableView = new HoverEditTableView(this);
    mainTableView->setObjectName(QStringLiteral("mainTableView"));
    mainTableView->setColumnIdentifiers({BulkCellView::cellIdentifier});
    mainTableView->horizontalHeader()->hide();
    mainTableView->setRowHeight(kRowHeight);
    mainTableView->setFrameShape(QFrame::StyledPanel);
    mainTableView->setDelegate(this);

    messageLabel = new QLabel(this);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    messageLabel->setWordWrap(true);
    // The messages name folders and files, which may look like markup.
    messageLabel->setTextFormat(Qt::PlainText);
    // Needed for showMessage: a label paints its palette's Window colour only when it fills its
    // own background.
    messageLabel->setAutoFillBackground(true);
    messageLabel->hide();

    cancelButton = new QPushButton(zrText("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(cancelButton, &QPushButton::clicked, this, &BulkImportPanelVC::cancelClick);
    importButton = new QPushButton(zrText("Import"), this);
    importButton->setObjectName(QStringLiteral("importButton"));
    importButton->setDefault(true);
    connect(importButton, &QPushButton::clicked, this, &BulkImportPanelVC::importClick);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(selectFolderButton);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(importButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addLayout(top);
    layout->addWidget(hint);
    layout->addWidget(mainTableView, 1);
    layout->addWidget(messageLabel);
    layout->addLayout(buttons);
    resize(520, 480);
}

// --- Table ---------------------------------------------------------------------------------------

int BulkImportPanelVC::numberOfRowsInTableView(ZRViewBasedTableView *)
{
    return imageArray ? int(imageArray->size()) : 0;
}

// Fills a new or reused cell for a row and gives null for another table, another column or a row
// out of range. A reused cell still shows its former row, so each part is set here, and the
// picture is cleared when the row has no preview yet.
QWidget *BulkImportPanelVC::viewForTableColumn(ZRViewBasedTableView *table, int column, int row)
{
    if (table != mainTableView || table->columnIdentifier(column) != BulkCellView::cellIdentifier || !imageArray
        || row < 0 || row >= imageArray->size())
        return nullptr;
    auto *cell = qobject_cast<BulkCellView *>(table->makeViewWithIdentifier(BulkCellView::cellIdentifier));
    if (!cell)
        return nullptr;
    const BulkImportItemPtr &item = imageArray->at(row);
    if (!item->imageThumbnail.isNull())
        cell->imageThumbnail->setImage(item->imageThumbnail);
    else
        cell->imageThumbnail->clear();
    cell->imageThumbnail->setToolTip(zrPlainToolTip(BulkImportFiles::shownName(item->imagePath, m_importFolder)));
    cell->mapTo->setText(item->inventoryName);
    zraccess::setPlaceholder(cell->mapTo, zrText("Item name"));
    // A reused cell is connected once.
    if (!cell->property("bulkPanelConnected").toBool()) {
        cell->setProperty("bulkPanelConnected", true);
        // The button is captured, not the row: a reused cell serves other rows later, so the row
        // is looked up at the click.
        QPushButton *button = cell->selectInventoryItemButton;
        connect(button, &QPushButton::clicked, this, [this, button] { selectInventoryItemButtonClick(button); });
    }
    return cell;
}

std::optional<ZRRowViewKind> BulkImportPanelVC::rowViewForRow(ZRViewBasedTableView *, int)
{
    return ZRRowViewKind::BulkRowView;
}

// --- Folder --------------------------------------------------------------------------------------

void BulkImportPanelVC::selectImportFolderBtnClick()
{
    const QString folder = folderChooser ? folderChooser(this) : QString();
    loadImportFolder(folder);
}

// Starts over with the folder's rows. The scan runs here and the previews follow from a worker, so
// the list shows before the photos are read. An empty folder name leaves an empty list and no
// message.
void BulkImportPanelVC::loadImportFolder(const QString &folder)
{
    imageArray = QList<BulkImportItemPtr>();
    m_importFolder = folder;
    // New rows are a new import: a pending save was of the rows they replace, and goes with
    // the next import's save.
    m_savePending = false;
    m_pendingOutcome = Outcome();
    m_notImported.clear();
    messageLabel->hide();
    stopPreviews();
    if (!folder.isEmpty()) {
        imageArray = BulkImportFiles::scanFolder(folder);
        readPreviews(*imageArray);
    }
    mainTableView->reloadData();
    if (!folder.isEmpty() && imageArray->isEmpty()) {
        // A root folder has no name of its own, so its path is shown: "/home/Photos" gives Photos,
        // while "/" gives the path itself.
        const QString name = QDir(folder).dirName();
        showMessage(zrText("The folder \"%1\" holds no pictures: choose a folder of photos.")
                        .arg(name.isEmpty() ? QDir::toNativeSeparators(folder) : name));
    }
}

// Reads the rows' previews one by one on a worker. The worker gets copies of the paths and does
// not touch the rows, which the main thread edits meanwhile. The handler keeps its own list of
// rows, so a result's index still fits after imageArray has been replaced.
void BulkImportPanelVC::readPreviews(const QList<BulkImportItemPtr> &rows)
{
    QStringList paths;
    for (const BulkImportItemPtr &row : rows)
        paths.append(row->imagePath);
    // The handlers are connected before setFuture, so a result that is ready at once is not
    // missed.
    auto *watcher = new QFutureWatcher<QImage>(this);
    m_previews = watcher;
    // The previews come in the rows' order, each as soon as it is read.
    connect(watcher, &QFutureWatcherBase::resultReadyAt, this, [this, watcher, rows](int index) {
        if (watcher == m_previews && index >= 0 && index < rows.size())
            showPreview(rows[index], watcher->resultAt(index));
    });
    connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
    // One worker reads them in turn, so one large photo at a time is in memory, as it was when
    // the whole list was read at once.
    watcher->setFuture(QtConcurrent::run([paths](QPromise<QImage> &promise) {
        for (const QString &path : paths) {
            if (promise.isCanceled())
                return;
            // A null picture is added too: skipping it would shift the later results onto the
            // wrong rows.
            promise.addResult(BulkImportFiles::picturePreview(path));
        }
    }));
}

void BulkImportPanelVC::stopPreviews()
{
    if (!m_previews)
        return;
    // The worker finishes the photo in hand and reads no further; nothing comes back here.
    m_previews->disconnect(this);
    m_previews->cancel();
    m_previews->deleteLater();
    m_previews = nullptr;
}

// Runs on the main thread, which typeIcon needs for the icon theme. The preview is stored in the
// row in any case; the table is touched only when the row is still listed.
void BulkImportPanelVC::showPreview(const BulkImportItemPtr &row, const QImage &picture)
{
    row->imageThumbnail = picture.isNull() ? BulkImportFiles::typeIcon(row->imagePath) : picture;
    // The row is searched for by pointer, since its place may have changed: after a partly failed
    // import the fifth row read may be the first row left.
    const int at = imageArray ? int(imageArray->indexOf(row)) : -1;
    if (at < 0)
        return;
    // A row out of sight has no cell yet; its cell takes the preview when it is made.
    if (auto *cell = qobject_cast<BulkCellView *>(mainTableView->viewAtColumn(0, at, false)))
        cell->imageThumbnail->setImage(row->imageThumbnail);
}

// --- Mapping text --------------------------------------------------------------------------------

void BulkImportPanelVC::categoryValueEditFinished(const QVariant &object, const QVariantMap &userInfo)
{
    // The notification can come from other tables, so edits ended elsewhere are turned away. The
    // row is taken from the table's selection and the text from that row's cell.
    if (qvariant_cast<QObject *>(object) != mainTableView || !imageArray)
        return;
    const int row = mainTableView->selectedRow();
    if (row < 0)
        return;
    auto *cell = qobject_cast<BulkCellView *>(mainTableView->viewAtColumn(0, row, false));
    if (!cell)
        return;
    const QString text = cell->mapTo->text();
    if (row < imageArray->size()) {
        BulkImportItem &item = *imageArray->at(row);
        // With "Lamp" picked, ending the edit unchanged keeps the picked ID; ending it with "Lamp
        // 2" drops the ID, and the import then goes by the name. An emptied field clears both, so
        // the import skips the row.
        if (text.isEmpty()) {
            item.inventoryName = text;
            item.inventoryID = QString();
        } else if (!item.inventoryID.isEmpty()) {
            // Retyped to another name, the row is no longer tied to the picked item.
            if (text != item.inventoryName) {
                item.inventoryName = text;
                item.inventoryID = QString();
            }
        } else {
            item.inventoryName = text;
        }
    }
    // Tab opens the row below and Shift+Tab the row above, once the text is stored; on the first
    // row Shift+Tab goes nowhere.
    if (userInfo.contains(ZRTableTextFieldKey::TAB))
        mainTableView->startEditModeForRow(row + 1);
    else if (userInfo.contains(ZRTableTextFieldKey::SHIFTTAB) && row >= 1)
        mainTableView->startEditModeForRow(row - 1);
}

// --- Item picker ---------------------------------------------------------------------------------

void BulkImportPanelVC::selectInventoryItemButtonClick(QObject *sender)
{
    const auto *senderView = qobject_cast<QWidget *>(sender);
    const int row = senderView ? mainTableView->rowForView(senderView) : -1;
    // Kept for genericSelect_Selected, which learns only the chosen record. A button in no row
    // gives -1: the picker then opens at the first row, and a choice in it changes nothing.
    inventorySelectionRowIndex = row;
    const QRect anchor = mainTableView->visualRect(mainTableView->model()->index(row < 0 ? 0 : row, 0));

    dropPicker();

    ZRPickerSettings picker;
    if (m_store.appData)
        picker.records = zritemcell::pickerRows(m_store, m_store.appData->assetscat);
    picker.title = zrText("Select Item");
    KWTSelectColumnPopover = zrPickerPopover(picker, this);
    // Unlike an editor's picker, a click beside it closes it.
    KWTSelectColumnPopover->setBehavior(KWTPopoverBehaviorTransient);
    KWTSelectColumnPopover->showRelativeToRect(QRectF(anchor), mainTableView->viewport(), KWTPopoverEdgeRight);
}

void BulkImportPanelVC::dropPicker()
{
    KWTPopover::release(KWTSelectColumnPopover);
}

// Takes the notice only from this panel's own picker, as zrOwnPicker gives null for others. Name
// and ID are set together: the ID ties the row to that very item, even if another bears the same
// name, until the text is changed.
void BulkImportPanelVC::genericSelect_Selected(const QVariant &object)
{
    GenericSelectionVC *picker = zrOwnPicker(object, KWTSelectColumnPopover);
    if (!picker)
        return;
    if (!picker->selectedRecords.isEmpty() && imageArray && inventorySelectionRowIndex >= 0
        && inventorySelectionRowIndex < imageArray->size()) {
        const GenericSelectionRecordPtr chosen = picker->selectedRecords.constFirst();
        BulkImportItem &item = *imageArray->at(inventorySelectionRowIndex);
        item.inventoryName = chosen->name;
        item.inventoryID = chosen->ID;
        if (auto *cell = qobject_cast<BulkCellView *>(mainTableView->viewAtColumn(0, inventorySelectionRowIndex, false)))
            cell->mapTo->setText(chosen->name);
    }
    dropPicker();
}

void BulkImportPanelVC::genericSelect_Closed(const QVariant &object)
{
    if (!zrOwnPicker(object, KWTSelectColumnPopover))
        return;
    inventorySelectionRowIndex = -1;
    dropPicker();
}

// --- Import --------------------------------------------------------------------------------------

void BulkImportPanelVC::cancelClick()
{
    ZRNotificationCenter::defaultCenter().post(ZRNotification::BULKImporterClose);
}

// m_importRunning blocks a second click until the running import or save has ended. With a save
// pending the photos are already recorded in memory, so only the save is repeated; a second
// runImport would add them twice.
void BulkImportPanelVC::importClick()
{
    if (m_importRunning)
        return;
    m_importRunning = true;
    if (m_savePending)
        retrySave();
    else
        runImport();
}

// Builds the jobs on the main thread, hands copies of them to the overlay's worker and ends in
// finishImport. Rows without a name are left out before any file is made.
void BulkImportPanelVC::runImport()
{
    // A mapping typed but not yet ended counts as ended.
    if (QWidget *focus = focusWidget(); focus && qobject_cast<ZRTableTextField *>(focus))
        mainTableView->setFocus();

    const QString folder = m_store.dataFolder(); // made when missing
    const QList<BulkImportItemPtr> rows = imageArray.value_or(QList<BulkImportItemPtr>());
    QList<BulkImportFiles::Job> jobs;
    for (const BulkImportItemPtr &row : rows) {
        if (row->inventoryName.isEmpty())
            continue;
        BulkImportFiles::Job job = BulkImportFiles::makeJob(row, folder, m_importFolder);
        // A preview still being read: the icon stands in if the photo cannot be read for the thumbnail.
        if (job.preview.isNull())
            job.preview = BulkImportFiles::typeIcon(row->imagePath);
        // Checked before copying, so no files are made for an item already deleted; recordPhotos
        // checks again, as it may be deleted during the copying.
        job.itemGone = !row->inventoryID.isEmpty() && !m_store.getInventoryFromID(row->inventoryID);
        jobs.append(job);
    }
    // Nothing named is nothing imported: the panel stays and says what it needs.
    if (jobs.isEmpty()) {
        // No work is started on this path, so no handler would clear the flag and Import would
        // stay dead.
        m_importRunning = false;
        showMessage(rows.isEmpty() ? zrText("There are no photos to import: choose a folder of photos with "
                                            "Select Folder.")
                                   : zrText("No photo has an item name: type the name of an existing or a new "
                                            "item for the photos to import, or pick an item."));
        return;
    }

    // The work may outlast the panel, so it holds the store, while the closing handler reaches the
    // panel through a QPointer that turns null with it.
    ZRData *store = &m_store;
    QPointer<BulkImportPanelVC> self(this);
    // The window stays usable: a restore or delete-all waits until the photos are recorded and saved.
    ZRData::FolderWorkToken work = m_store.beginFolderWork(zrText("A photo import"));
    ZRProgressOverlay::run(
        this, QStringLiteral("Saving ..."),
        [store, jobs, work = std::move(work)]() mutable {
            for (BulkImportFiles::Job &job : jobs)
                if (!job.itemGone)
                    BulkImportFiles::runJob(job);
            QList<BulkImportFiles::Job> left;
            // Records are to be changed on the main thread alone, so the worker hands over and
            // waits: left, filled by reference, is read right below.
            zrthread::runOnMainThread([&] { left = recordPhotos(*store, jobs); });
            ImportResult result;
            for (const auto &job : left) {
                // Each returned job counts once: of five jobs with one failed copy and one lost
                // item, left holds two, giving notCopied 1 and itemGone 1.
                result.outcome.itemGone += job.itemGone ? 1 : 0;
                result.outcome.notCopied += job.copied || job.itemGone ? 0 : 1;
                // One reason for each photo: two photos may fail with the same words.
                if (!job.copied && !job.itemGone)
                    result.outcome.copyFailures.append(job.failure);
            }
            result.outcome.saveFailure = store->saveData(false);
            // Given back only after the save, so a restore or delete-all cannot slip in between
            // recording and saving.
            work.reset();
            result.left = left;
            return result;
        },
        [self, rows](const ImportResult &result) {
            QList<BulkImportItemPtr> notImported;
            for (const auto &job : result.left) {
                // job.row is the same shared object as in rows, which is what lets finishImport
                // match them with contains.
                notImported.append(job.row);
                // Its item is gone: the row waits unmapped for another item or name.
                if (job.itemGone) {
                    job.row->inventoryName = QString(QLatin1String(""));
                    job.row->inventoryID = QString();
                }
            }
            const Outcome &outcome = result.outcome;
            if (!self) {
                // The panel was closed meanwhile: the records are in and saved all the same.
                if (!outcome.workFailure && (!outcome.saveFailure || outcome.saveFailure->isEmpty()))
                    ZRNotificationCenter::defaultCenter().post(ZRNotification::BULKImporterImport,
                                                               QVariant::fromValue(rows));
                return;
            }
            self->m_importRunning = false;
            // Set before finishImport, and kept through a failed save, so a later retry still
            // knows these rows.
            self->m_notImported = notImported;
            self->finishImport(outcome, rows);
        });
}

// Repeats only the save. The counts and reasons of the import come from m_pendingOutcome and only
// saveFailure is replaced, so a retry that succeeds still reports the photos left out.
void BulkImportPanelVC::retrySave()
{
    ZRData *store = &m_store;
    QPointer<BulkImportPanelVC> self(this);
    const QList<BulkImportItemPtr> rows = imageArray.value_or(QList<BulkImportItemPtr>());
    const Outcome pending = m_pendingOutcome;
    ZRProgressOverlay::run(
        this, QStringLiteral("Saving ..."), [store] { return store->saveData(false); },
        [self, rows, pending](const std::optional<QString> &failure) {
            if (!self)
                return;
            self->m_importRunning = false;
            Outcome outcome = pending;
            outcome.saveFailure = failure;
            self->finishImport(outcome, rows);
        });
}

// Has four ends: a failure of the work or of the save shows its text and leaves the rows; a
// complete import posts BULKImporterImport; otherwise the panel stays with the rows left over and
// says why.
void BulkImportPanelVC::finishImport(const Outcome &outcome, const QList<BulkImportItemPtr> &rows)
{
    if (outcome.workFailure) {
        qWarning("Bulk import failed: %s", qPrintable(*outcome.workFailure));
        showMessage(*outcome.workFailure);
        return;
    }
    // No value and an empty text both count as saved. Otherwise the outcome is put aside and the
    // next Import click goes to retrySave.
    if (outcome.saveFailure && !outcome.saveFailure->isEmpty()) {
        m_savePending = true;
        m_pendingOutcome = outcome;
        qWarning("Bulk import: the save failed: %s", qPrintable(*outcome.saveFailure));
        showMessage(*outcome.saveFailure);
        return;
    }
    m_savePending = false;
    m_pendingOutcome = Outcome();
    if (outcome.notCopied == 0 && outcome.itemGone == 0) {
        ZRNotificationCenter::defaultCenter().post(ZRNotification::BULKImporterImport, QVariant::fromValue(rows));
        return;
    }
    // Some photos were not imported: the others are in and saved. The panel stays with the
    // rows that were not imported, so importing again cannot add the others twice.
    QList<BulkImportItemPtr> remaining;
    // Of ten rows with three unnamed and one failed copy, four remain and six were imported. When
    // no row drops out, someImported is false and the closing sentence is omitted.
    for (const BulkImportItemPtr &row : rows)
        if (row->inventoryName.isEmpty() || m_notImported.contains(row))
            remaining.append(row);
    const bool someImported = remaining.size() < rows.size();
    imageArray = remaining;
    m_notImported.clear();
    mainTableView->reloadData();
    QStringList why;
    if (outcome.notCopied == 1)
        why << zrText("1 photo could not be copied and was not imported.");
    else if (outcome.notCopied > 1)
        why << zrText("%1 photos could not be copied and were not imported.").arg(outcome.notCopied);
    // Each file is named: the rows do not show which photo they are.
    if (outcome.notCopied > 0) {
        // With 11 failures, 8 reasons are listed and the rest become "And 3 more."
        why << outcome.copyFailures.mid(0, kNamedCopyFailures);
        if (outcome.copyFailures.size() > kNamedCopyFailures)
            why << zrText("And %1 more.").arg(outcome.copyFailures.size() - kNamedCopyFailures);
    }
    if (outcome.itemGone == 1)
        why << zrText("The item picked for 1 photo no longer exists, so that photo was not imported: "
                      "pick another item or type a name.");
    else if (outcome.itemGone > 1)
        why << zrText("The items picked for %1 photos no longer exist, so those photos were not imported: "
                      "pick other items or type names.")
                   .arg(outcome.itemGone);
    if (someImported)
        why << zrText("The other photos were imported.");
    showMessage(why.join(QLatin1Char(' ')));
    ZRNotificationCenter::defaultCenter().post(ZRNotification::dataReFetched);
}

void BulkImportPanelVC::showMessage(const QString &text)
{
    QPalette palette = messageLabel->palette();
    palette.setColor(QPalette::Window, QColor(0xd9, 0x2b, 0x2b));
    palette.setColor(QPalette::WindowText, Qt::white);
    messageLabel->setPalette(palette);
    messageLabel->setContentsMargins(6, 4, 6, 4);
    messageLabel->setText(text);
    messageLabel->show();
}
