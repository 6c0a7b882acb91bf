// The documents tab's commands of the Items screen: add (from a file, from the Pictures folder),
// edit, replace from a file, delete a document or only its file, the primary-document box, and
// the notifications that follow a document popover's save. The popover writes the files; this
// screen deletes them and saves, showing a failed save where the action started.

#include "ViewControllers/Inventory/InventoryViewController.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Documents/CameraCaptureVC.h"
#include "ViewControllers/Documents/DXImageEditor.h"
#include "ViewControllers/Documents/ImageBrowserVC.h"
#include "ViewControllers/Inventory/ZRConfirmAsk.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRItemDetailsView.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Inventory/ZRItemTabsView.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZREditorPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRMenuAction.h"
#include "Views/ZRNoiseGradientView.h"
#include "Views/ZRRowActionButtons.h"
#include "Views/ZRSaveFeedback.h"
#include "Views/ZRTableSelection.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QMutexLocker>

// Puts the documents tab's commands on its menus, buttons and panel, and carries them out on the
// document selected in the list. Adding, editing and replacing lead to toggleDocumentPopover,
// which fills one shared popover; a camera picture gets there by way of a notification. A deletion
// takes two steps: a handler keeps the record in a pending field and shows a question, and the
// answer comes back later as a notification or with the question's closing. Changes made here to
// records end in saveDocumentChange, whose callback learns whether the save held. This wiring has
// to run before the handlers, since they use the menus and the delete question made in it.
void InventoryViewController::buildDocumentCommands()
{
    ZRItemTabsView *tabs = itemDetails->tabs;

    addDocumentMenu = new QMenu(this);
    addDocumentMenu->setObjectName(QStringLiteral("addDocumentMenu"));
    zrAddMenuAction(addDocumentMenu, zrText("Add from a File ..."), QStringLiteral("addDOCFileMenu"), this,
                    [this] { addDOCFileMenuHandler(); });
    zrAddMenuAction(addDocumentMenu, zrText("Add from the Pictures Folder ..."), QStringLiteral("mediaAction"), this,
                    [this] { mediaAction(nullptr); });
    zrAddMenuAction(addDocumentMenu, zrText("Take a Photo ..."), QStringLiteral("addDOCFromCameraMenu"), this,
                    [this] { addDOCFromCameraMenuHandler(); });

    addButtonD->setAction([this] { addNewDOCHandler(); });
    editButtonD->setAction([this] { editDOCHandler(); });
    deleteButtonD->setAction([this] { deleteDOCHandler(deleteButtonD); });

    documentContextMenu = new QMenu(this);
    documentContextMenu->setObjectName(QStringLiteral("documentContextMenu"));
    zrAddMenuAction(documentContextMenu, zrText("Edit Document ..."), QStringLiteral("editDocumentMenu"), this,
                    [this] { addOrEditDocument(documentListTable, false, QUrl(), QImage(), false); });
    zrAddMenuAction(documentContextMenu, zrText("Delete Document"), QStringLiteral("deleteDocumentMenu"), this,
                    [this] { deleteDOCHandler(documentListTable); });
    // The row under the mouse is noted before the actions are enabled, because
    // getSelectedInventoryDocument falls back on it when no row is selected. rowAt() gives -1
    // below the last row, so a click on empty space with nothing selected leaves the whole menu
    // disabled.
    connect(documentContextMenu, &QMenu::aboutToShow, this, [this] {
        const QPoint at = documentListTable->viewport()->mapFromGlobal(QCursor::pos());
        m_clickedDocumentRow = documentListTable->rowAt(at.y());
        const bool any = getSelectedInventoryDocument() != nullptr;
        for (QAction *action : documentContextMenu->actions())
            action->setEnabled(any);
    });
    connect(documentContextMenu, &QMenu::aboutToHide, this, [this] {
        // The actions run after the menu hid; forget the clicked row only afterwards.
        QMetaObject::invokeMethod(this, [this] { m_clickedDocumentRow = -1; }, Qt::QueuedConnection);
    });
    documentListTable->setMenu(documentContextMenu);
    new ZRRowActionButtons(
        documentListTable, [this](int) { addOrEditDocument(documentListTable, false, QUrl(), QImage(), false); },
        [this](int) { deleteDOCHandler(documentListTable); });

    // The tabs view sends one signal for its different tabs and names the tab in it; without the
    // test, a double click on another tab's list would open a document.
    connect(tabs, &ZRItemTabsView::rowDoubleClicked, this, [this](ZRItemTab tab, int row) {
        if (tab == ZRItemTab::Documents)
            documentDoubleClickHandler(documentListTable, row);
    });
    connect(tabs, &ZRItemTabsView::deleteRequested, this, [this](ZRItemTab tab) {
        if (tab == ZRItemTab::Documents)
            deleteDOCHandler(documentListTable);
    });
    // The documents panel's commands act on the selected document.
    ZRDocumentPanelView *panel = tabs->documentPanel;
    // The new state in the signal is dropped on purpose of the signature only: mainDocumentChanged
    // reads the check box itself.
    connect(panel, &ZRDocumentPanelView::mainDocumentChanged, this, [this](bool) { mainDocumentChanged(); });
    connect(panel, &ZRDocumentPanelView::replaceFromFileRequested, this, [this] { retakeMenuAddFromFileCommand(); });
    connect(panel, &ZRDocumentPanelView::deleteFileRequested, this, [this] { retakeMenuDeleteCommand(); });
    connect(panel, &ZRDocumentPanelView::editImageRequested, this, [this] { editImageHandler(); });
    connect(panel, &ZRDocumentPanelView::replaceFromCameraRequested, this, [this] { retakeMenuAddFromCameraCommand(); });

    // The confirmation of a document's deletion, made once and reused.
    m_askDeleteDocumentPopover = new KWTPopover(new KWTAskDeleteDocumentViewController, this);
    m_askDeleteDocumentPopover->setCanBecomeKey(true);
    m_askDeleteDocumentPopover->setFillColor(QColor());
    // Closed without OK, the deletion is forgotten: a later OK elsewhere cannot delete it.
    m_askDeleteDocumentPopover->didCloseBlock = [this](KWTPopover *) { deleteDocumentItem = nullptr; };

    // These arrive after the work was done elsewhere: DocDelete is the notification
    // deleteDOCHandler hands to its question, and the two image notifications bring the camera's
    // picture as their object, one to add a document and the other to replace the picture of the
    // selected one.
    auto &center = ZRNotificationCenter::defaultCenter();
    center.addObserver(ZRNotification::DocRecordSave, this, [this](const QVariant &) { documentSavedNotifHandler(); });
    center.addObserver(ZRNotification::DocDelete, this, [this](const QVariant &) { documentDeleteNotifHandler(); });
    center.addObserver(ZRNotification::imageCaptureDone, this,
                       [this](const QVariant &object) { imageCaptureNotifHandler(object); });
    center.addObserver(ZRNotification::imageCaptureModifyDone, this,
                       [this](const QVariant &object) { imageCaptureModifyNotifHandler(object); });
}

// --- Lookups --------------------------------------------------------------------------------------------

ZRM_InventoryDocumentPtr InventoryViewController::getSelectedInventoryDocument(int *row) const
{
    // A selected row wins; the row under the context menu counts only when nothing is selected.
    // With no selection and the menu opened over row 3, the result is document 3; once the menu's
    // action has run, m_clickedDocumentRow is -1 again and the result is null.
    int shown = zrtable::firstSelectedRow(documentListTable);
    if (shown < 0)
        shown = m_clickedDocumentRow;
    if (shown < 0)
        return nullptr;
    // Written only when a row was found, so callers start their variable at -1 and can tell the
    // two cases apart.
    if (row)
        *row = shown;
    return itemDetails->tabs->rows().documentAt(shown);
}

QRect InventoryViewController::anchorRectForDocumentRow(int row) const
{
    // The rectangle is in the viewport's coordinates, so a popover placed with it must be shown on
    // documentListTable->viewport(), not on the table, whose header would shift it. A row outside
    // the list gives an empty rectangle.
    return documentListTable->visualRect(documentListTable->model()->index(row, 0));
}

// --- The document popover -------------------------------------------------------------------------------

void InventoryViewController::addOrEditDocument(QWidget *sender, bool isDoubleClick, const QUrl &fileURL,
                                                const QImage &image, bool isAdding)
{
    Q_UNUSED(isDoubleClick);
    // Stays -1 when adding, which later sends the popover to a button instead of a row. An add
    // also leaves the document null, and the popover's content is given that null record.
    int row = -1;
    ZRM_InventoryDocumentPtr document;
    // A new document belongs to the selected item; without one it would belong to none.
    if (isAdding && !selectedInventoryItem)
        return;
    if (!isAdding) {
        // Editing takes the document from the selection at this moment, not from the caller, so a
        // caller that means a certain row has to select it first.
        document = getSelectedInventoryDocument(&row);
        if (!document)
            return;
    }
    // A file or a photo the user has just chosen is no second press of a command: a document
    // popover still open gives way to one that holds it, rather than closing with it unused.
    if (!fileURL.isEmpty() || !image.isNull())
        KWTPopover::release(m_importMediaPopover);
    // Null means that the call closed a popover that was open, the second press of a command, so
    // there is nothing to place on the screen.
    if (!toggleDocumentPopover(document, fileURL, image))
        return;
    // A command from an image button opens above that button, even when a row is known; one from
    // the list opens above its row. Edit Document in the context menu with row 4 selected passes
    // the table as sender, so the cast fails, row is 4 and the last branch is taken.
    if (auto *button = qobject_cast<ZRImageButton *>(sender); button || row < 0) {
        QWidget *anchor = button ? static_cast<QWidget *>(button) : addButtonD;
        m_importMediaPopover->showRelativeToRect(QRectF(anchor->rect()), anchor, KWTPopoverEdgeAbove);
    } else {
        m_importMediaPopover->showRelativeToRect(QRectF(anchorRectForDocumentRow(row)), documentListTable->viewport(),
                                                 KWTPopoverEdgeAbove);
    }
}

// Makes the popover and its content but does not show it: the caller picks the anchor and shows
// it. The returned content doubles as the answer to "was one made?", being null when an open
// popover was closed instead. A caller that must not have its call taken for a second press
// releases the old popover first, as addOrEditDocument does for a chosen file or photo.
ImageBrowserVC *InventoryViewController::toggleDocumentPopover(const ZRM_InventoryDocumentPtr &document,
                                                              const QUrl &fileURL, const QImage &image)
{
    if (KWTPopover::toggleOff(m_importMediaPopover))
        return nullptr;
    auto *content = new ImageBrowserVC(m_store);
    m_importMediaPopover = zrEditorPopover(content, this);
    // Beside a row of the list the screen seldom has room for the whole form and pictures: the
    // pictures column narrows, so the form and its Save button show whole rather than scroll.
    m_importMediaPopover->setContentShrinks(true);
    content->setDocumentRecord(document);
    content->setFileURL(fileURL);
    content->setImageSnapshot(image);
    // Without a selected item both texts are empty. The paths that add a document check for an
    // item beforehand, so a new document is not begun without an owner.
    content->setInventoryItemID(selectedInventoryItem ? selectedInventoryItem->ID : QString());
    content->setInventoryItemName(selectedInventoryItem ? selectedInventoryItem->Name : QString());
    // Comes after the setters, so that the record, the file, the picture and the item are all in
    // place when the form takes its values.
    content->setValues();
    return content;
}

void InventoryViewController::addNewDOCHandler()
{
    if (!selectedInventoryItem)
        return;
    // The point is the button's lower left corner: for a button 24 pixels high, (0, 24) turned
    // into screen coordinates. popup() returns at once, and the chosen action runs later from the
    // event loop.
    addDocumentMenu->popup(addButtonD->mapToGlobal(QPoint(0, addButtonD->height())));
}

void InventoryViewController::addDOCFileMenuHandler()
{
    addOrEditDocument(addButtonD, false, QUrl(), QImage(), true);
    // "From a file": the open panel comes at once.
    if (m_importMediaPopover && m_importMediaPopover->isShown())
        if (auto *content = qobject_cast<ImageBrowserVC *>(m_importMediaPopover->contentViewController()))
            QMetaObject::invokeMethod(content, [content] { content->folderClick(); }, Qt::QueuedConnection);
}

void InventoryViewController::mediaAction(QWidget *sender)
{
    // This command goes straight to toggleDocumentPopover, past the check in addOrEditDocument, so
    // it needs its own test for an item.
    if (!selectedInventoryItem)
        return;
    if (!toggleDocumentPopover(nullptr))
        return;
    if (auto *button = qobject_cast<ZRImageButton *>(sender)) {
        m_importMediaPopover->showRelativeToRect(QRectF(button->rect()), button, KWTPopoverEdgeAbove);
    } else {
        // The menu passes no sender, so the popover points at a small area right of the middle of
        // the button bar. In a bar at (0, 0) of 400 by 50, that is x 240, y 10, width 120 and
        // height 5.
        const QRectF bar(docButtonView->rect());
        const QRectF anchor(bar.x() + bar.width() * 0.6, bar.y() + bar.height() * 0.2, bar.width() * 0.3,
                            bar.height() * 0.1);
        m_importMediaPopover->showRelativeToRect(anchor, docButtonView, KWTPopoverEdgeAbove);
    }
}

void InventoryViewController::editDOCHandler()
{
    addOrEditDocument(editButtonD, false, QUrl(), QImage(), false);
}

void InventoryViewController::documentDoubleClickHandler(QObject *sender, int row)
{
    if (sender != documentListTable)
        return;
    // addOrEditDocument works on the first selected row, not on the row of the click, so the two
    // are made the same here. If the clicked row is already the first selected one, the selection
    // is left as it is.
    if (row >= 0 && zrtable::firstSelectedRow(documentListTable) != row)
        documentListTable->selectRowAlone(row);
    addOrEditDocument(documentListTable, true, QUrl(), QImage(), false);
}

void InventoryViewController::retakeMenuAddFromFileCommand()
{
    // Checked before the file panel, so the user is not asked for a file that no document could
    // take. The document is looked up again in addOrEditDocument, after the panel has closed.
    if (!getSelectedInventoryDocument())
        return;
    const QString path = ImageBrowserVC::fileChooser()(this, zrText("Replace a document"));
    // No file chosen: the document and any open popover stay as they are.
    if (path.isEmpty())
        return;
    addOrEditDocument(itemDetails->tabs->documentPanel->docReplaceFromFileButton, false, QUrl::fromLocalFile(path),
                      QImage(), false);
}

// --- The camera -----------------------------------------------------------------------------------------

bool InventoryViewController::showCameraPopover(bool updatingExistingImage, QWidget *anchor,
                                                KWTPopoverBehavior behavior)
{
    // A second press closes the camera, and false tells the caller that nothing was opened.
    if (KWTPopover::toggleOff(m_cameraCapturePopover))
        return false;
    auto *camera = new CameraCaptureVC;
    camera->setIsUpdatingExistingImage(updatingExistingImage);
    m_cameraCapturePopover = KWTPopover::makeWhite(camera, this, behavior);
    // However it closes, the camera goes off with it.
    QPointer<CameraCaptureVC> content(camera);
    // The weak pointer lets this run even if the content was destroyed before its popover closes;
    // a plain pointer would then dangle.
    m_cameraCapturePopover->willCloseBlock = [content](KWTPopover *) {
        if (content)
            content->stopCapture();
    };
    m_cameraCapturePopover->showRelativeToRect(QRectF(anchor->rect()), anchor, KWTPopoverEdgeAbove);
    return true;
}

void InventoryViewController::addDOCFromCameraMenuHandler()
{
    if (!selectedInventoryItem)
        return;
    showCameraPopover(false, addButtonD, KWTPopoverBehaviorApplicationDefined);
}

void InventoryViewController::retakeMenuAddFromCameraCommand()
{
    // The open camera is let through without a selection, so that a second press can still close
    // it if the document was deselected meanwhile.
    if (!getSelectedInventoryDocument() && !(m_cameraCapturePopover && m_cameraCapturePopover->isShown()))
        return;
    showCameraPopover(true, itemDetails->tabs->documentPanel->docReplaceFromCameraButton, KWTPopoverBehaviorTransient);
}

void InventoryViewController::imageCaptureNotifHandler(const QVariant &object)
{
    // An object that holds no image converts to a null QImage; then no document popover opens and
    // only the camera closes.
    const QImage image = qvariant_cast<QImage>(object);
    // The selection is tested again because it can change while the camera is open. Without an
    // item the picture is dropped, as the new document would have no owner.
    if (!image.isNull() && selectedInventoryItem)
        addOrEditDocument(addButtonD, false, QUrl(), image, true);
    KWTPopover::release(m_cameraCapturePopover);
}

void InventoryViewController::imageCaptureModifyNotifHandler(const QVariant &object)
{
    const QImage image = qvariant_cast<QImage>(object);
    // The picture goes to the document selected now. If none is selected any more,
    // addOrEditDocument returns and the picture is dropped. The list is passed as sender, so the
    // popover opens above the document's row.
    if (!image.isNull())
        addOrEditDocument(documentListTable, false, QUrl(), image, false);
    KWTPopover::release(m_cameraCapturePopover);
}

void InventoryViewController::documentSavedNotifHandler()
{
    // A pending deletion does not outlive the save: an OK given afterwards finds no document and
    // just closes the question. No save is started here, since the popover has done it; the list
    // and the item rows are only read anew.
    deleteDocumentItem = nullptr;
    itemDetails->tabs->documentPanel->clearPreview();
    KWTPopover::release(m_importMediaPopover);
    itemDetails->tabs->reloadDocuments();
    reloadItemRows();
}

// --- The image editor -----------------------------------------------------------------------------------

DXImageEditor *InventoryViewController::editImageVC() const
{
    return m_editImageVC;
}

void InventoryViewController::editImageHandler()
{
    const ZRM_InventoryDocumentPtr document = getSelectedInventoryDocument();
    if (!document)
        return;
    // Made at the first use and kept, so later edits reuse the same editor with another document.
    if (!m_editImageVC)
        m_editImageVC = new DXImageEditor(m_store, this);
    // An editor already on the screen keeps its document; going on would switch it in the middle
    // of an edit.
    if (m_editImageVC->isPresented())
        return;
    m_editImageVC->setDocument(document);
    m_editImageVC->presentFrom(window(), std::make_unique<ImageEditorAnimator>());
}

// --- Deleting -------------------------------------------------------------------------------------------

void InventoryViewController::deleteDOCHandler(QObject *sender)
{
    // Forgotten first, so that each early return below leaves nothing pending that a later OK
    // could delete.
    deleteDocumentItem = nullptr;
    int row = -1;
    const ZRM_InventoryDocumentPtr document = getSelectedInventoryDocument(&row);
    if (!document)
        return;
    if (!zrAskAboutDocument(m_askDeleteDocumentPopover, ZRNotification::DocDelete, document->name))
        return;
    // From the button the question points at the button; from the list, the context menu or the
    // keyboard it points at the row, in viewport coordinates.
    if (auto *button = qobject_cast<ZRImageButton *>(sender))
        m_askDeleteDocumentPopover->showRelativeToRect(QRectF(button->rect()), button, KWTPopoverEdgeAbove);
    else
        m_askDeleteDocumentPopover->showRelativeToRect(QRectF(anchorRectForDocumentRow(row)),
                                                       documentListTable->viewport(), KWTPopoverEdgeAbove);
    // Set after showing: a showing still fading out ends when the new one starts, and its close
    // forgets the pending document.
    deleteDocumentItem = document;
}

namespace {

// The item rows of the other screens may show the picture that changed or went.
void announcePictureChange(bool saved)
{
    if (saved)
        ZRNotificationCenter::postNotification(ZRNotification::ItemPictureChanged);
}

} // namespace

void InventoryViewController::documentDeleteNotifHandler()
{
    // Nothing is pending after the question was closed or a document was saved, so the answer only
    // takes the question off the screen.
    if (!deleteDocumentItem) {
        if (m_askDeleteDocumentPopover->isShown())
            m_askDeleteDocumentPopover->close();
        return;
    }
    // Kept in a local, because the field is cleared further down and by the question's closing,
    // while the record is still needed here.
    const ZRM_InventoryDocumentPtr document = deleteDocumentItem;
    bool primaryChanged = false;
    {
        // The primary mark, the deletion and its undo are done under one hold of the lock. The
        // block ends before the views reload and the save starts, so neither runs with this hold.
        QMutexLocker events(&m_store.eventsLock());
        const QV_InventoryItemPtr item = selectedInventoryItem;
        // The null test matters because Qt treats a null and an empty string as equal: without it,
        // an item with no primary document would match a document with an empty ID.
        if (item && !item->PrimaryDocumentID.isNull() && item->PrimaryDocumentID == document->ID) {
            item->PrimaryDocumentID = QString();
            itemDetails->tabs->documentPanel->mainDocumentCeckbox->setChecked(false);
            primaryChanged = true;
        }
        m_store.deleteInventoryDocument(document);
        // Undoing the deletion must also give the item its primary document back. The ID is copied
        // into the closure, since the item's own field is already cleared.
        if (primaryChanged)
            m_store.keepDeleteUndo([item, primary = document->ID] { item->PrimaryDocumentID = primary; });
    }
    deleteDocumentItem = nullptr;
    itemDetails->tabs->documentPanel->clearPreview();
    itemDetails->tabs->reloadDocuments();
    if (primaryChanged) {
        reloadItemRows();
    }
    if (m_askDeleteDocumentPopover->isShown())
        m_askDeleteDocumentPopover->close();
    // The item's row here may show the picture (its first photo's); its file goes with the save.
    saveDocumentChange(deleteButtonD, [this](bool saved) {
        if (saved)
            reloadItemRows();
        announcePictureChange(saved);
    });
}

void InventoryViewController::retakeMenuDeleteCommand()
{
    // Only a document that has a file can lose it; for others the pending field is cleared again
    // and no question is shown.
    retakeDocumentItem = getSelectedInventoryDocument();
    if (!retakeDocumentItem || retakeDocumentItem->path.isEmpty()) {
        retakeDocumentItem = nullptr;
        return;
    }
    if (!m_askDeleteFilePopover) {
        auto *ask = new KWTAskDeleteFileViewController;
        m_askDeleteFilePopover = new KWTPopover(ask, this);
        m_askDeleteFilePopover->setCanBecomeKey(true);
        m_askDeleteFilePopover->setFillColor(QColor());
        // The answer's notification does no more than close the question. The deletion itself
        // hangs on the closing below, which is the one place that reads the answer. The popover is
        // the observer here, not the screen.
        ZRNotificationCenter::defaultCenter().addObserver(
            ZRNotification::DeleteDocAssociatedFile, m_askDeleteFilePopover, [this](const QVariant &) {
                if (m_askDeleteFilePopover && m_askDeleteFilePopover->isShown())
                    m_askDeleteFilePopover->close();
            });
        // Runs for both OK and cancel, and ask->confirmed tells them apart. The pending document
        // is taken out of the field before the work starts, so one answer deletes at most one
        // file. ask is a plain pointer and has to live as long as this popover.
        m_askDeleteFilePopover->didCloseBlock = [this, ask](KWTPopover *) {
            const ZRM_InventoryDocumentPtr document = retakeDocumentItem;
            retakeDocumentItem = nullptr;
            if (document && ask->confirmed)
                deleteDocumentFile(document);
        };
    }
    if (!zrAskAboutDocument(m_askDeleteFilePopover, ZRNotification::DeleteDocAssociatedFile, retakeDocumentItem->name))
        return;
    QWidget *anchor = itemDetails->tabs->documentPanel->docImageDeleteButton;
    m_askDeleteFilePopover->showRelativeToRect(QRectF(anchor->rect()), anchor, KWTPopoverEdgeAbove);
}

void InventoryViewController::deleteDocumentFile(const ZRM_InventoryDocumentPtr &document)
{
    // The record forgets its files; they go with the save that writes it so. A failed save puts
    // the paths back, and a file a record names is never removed.
    const QString path = document->path;
    const QString thumbnail = document->thumbnail;
    document->path = QString();
    document->thumbnail = QString();
    // The copies are used because the record's own fields are already empty; the same copies serve
    // to restore the record if the save fails.
    m_store.removeFileAfterSave(path);
    m_store.removeFileAfterSave(thumbnail);
    itemDetails->tabs->documentPanel->clearPreview();
    itemDetails->tabs->reloadDocuments();
    // The item's row may show this document's picture (its primary document's, or its first).
    reloadItemRows();
    // The rows were redrawn without the picture before the save. A good save draws them again and
    // tells the other screens; a failed one restores both paths first and then redraws, so the
    // list and the item rows show the record as it was. Other screens hear nothing of a failure.
    saveDocumentChange(itemDetails->tabs->documentPanel->docImageDeleteButton,
                       [this, document, path, thumbnail](bool saved) {
                           if (saved) {
                               reloadItemRows();
                               announcePictureChange(true);
                               return;
                           }
                           document->path = path;
                           document->thumbnail = thumbnail;
                           itemDetails->tabs->reloadDocuments();
                           reloadItemRows();
                       });
}

// --- The primary document -------------------------------------------------------------------------------

void InventoryViewController::mainDocumentChanged()
{
    // Takes the tabs' own selected record, so a row merely clicked for the context menu plays no
    // part here.
    const ZRM_InventoryDocumentPtr document = itemDetails->tabs->selectedDocumentRecord();
    if (!selectedInventoryItem || !document)
        return;
    QCheckBox *box = itemDetails->tabs->documentPanel->mainDocumentCeckbox;
    // An item holds one primary ID, so ticking the box on document B replaces document A without
    // touching A's record; clearing the box leaves the item with none.
    selectedInventoryItem->PrimaryDocumentID = box->isChecked() ? document->ID : QString();
    reloadItemRows();
    box->setEnabled(false);
    // announcePictureChange fits the callback as it is: it takes the saved flag and stays silent
    // when that is false.
    saveDocumentChange(box, announcePictureChange);
}

// --- Saving ---------------------------------------------------------------------------------------------

void InventoryViewController::saveDocumentChange(QWidget *anchor, std::function<void(bool saved)> done)
{
    // The callback may come after the screen or the button is gone, so both are held weakly;
    // without the screen, neither the message nor done runs.
    QPointer<InventoryViewController> self(this);
    QPointer<QWidget> anchorGuard(anchor);
    zrsave::saveBehindOverlay(this, m_store, [self, anchorGuard, done = std::move(done)](const std::optional<QString> &failure) {
        if (!self)
            return;
        // An empty optional means the save went well; otherwise it holds the text to show. The
        // message comes before done, and done runs in both cases, because deleteDocumentFile
        // relies on the false to put its paths back.
        if (failure)
            zrsave::showMessage(self->m_messagePopover, anchorGuard, self->documentListTable, *failure);
        if (done)
            done(!failure);
    });
}
