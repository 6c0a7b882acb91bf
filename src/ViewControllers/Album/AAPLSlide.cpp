/*
 * Runs the commands of one album document and keeps the popovers they open. The commands act on
 * the image file set by setRepresentedObject(), so that call has to come first; without an image
 * file they return at once. The editing commands look their record up in the store at the moment
 * of the call, point a popover at an anchor the album supplies, and listen for the notification
 * that reports a save. Deleting runs in stages: deleteDocument() asks, the popover's close handler
 * reads the answer, removeDocument() changes the store and starts a save, and the save's callback
 * refreshes the album. Callbacks that may outlive the slide or the album hold them by QPointer.
 */
#include "ViewControllers/Album/AAPLSlide.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "ViewControllers/Album/AAPLImageFile.h"
#include "ViewControllers/Album/AlbumViewController.h"
#include "ViewControllers/Documents/ZRDocumentFormVC.h"
#include "ViewControllers/Inventory/EditAssetCategoryViewController.h"
#include "ViewControllers/Inventory/ZRConfirmAsk.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRSaveFeedback.h"
#include "Views/ZRWorkspace.h"

#include <QCoreApplication>
#include <QMetaObject>

AAPLSlide::AAPLSlide(ZRData &store, AlbumViewController *album) : QObject(album), m_store(store), m_album(album) {}

AAPLSlide::~AAPLSlide()
{
    // Two of the registered handlers capture the bare this pointer, so they have to be gone before
    // the members they use are.
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    KWTPopover::release(KWTEditDocumentPopover);
    KWTPopover::release(KWTEditCategoryPopover);
    if (m_askDeletePopover) {
        // Cleared before close(), because closing would otherwise run the delete handler of an
        // open question in the middle of destruction.
        m_askDeletePopover->didCloseBlock = nullptr;
        m_askDeletePopover->close();
        m_askDeletePopover->deleteLater();
    }
    // The anchor lives in the album's grid, not under this object, so nobody else removes it with
    // the slide. If the grid went first, the QPointer is null and the delete does nothing.
    delete m_anchor.data();
}

void AAPLSlide::setRepresentedObject(const DocumentViewItem &record)
{
    // An image file's URL is fixed when it is made, so a changed path needs a new object. With the
    // same path the old one stays, along with what it has read, and just the record's values below
    // are refreshed.
    if (!m_imageFile || m_imageFile->Path != record.Path) {
        delete m_imageFile;
        m_imageFile = AAPLImageFile::withDeferredValues(
            record.Path.isEmpty() ? QUrl() : QUrl::fromLocalFile(record.Path), this);
    }
    m_imageFile->DocumentName = record.DocumentName;
    m_imageFile->InventoryName = record.InventoryName;
    m_imageFile->InventoryID = record.InventoryID;
    m_imageFile->DocumentID = record.DocumentID;
    m_imageFile->Path = record.Path;
    m_imageFile->Tags = record.Tags;
}

ZRM_InventoryDocumentPtr AAPLSlide::getDocumentfromID(const QString &ID) const
{
    // A null ID ends the search early, since QString treats null and empty as equal and a document
    // with an empty ID would match it. Null entries in the list are skipped, and the first match
    // wins.
    if (!m_store.appData || ID.isNull())
        return nullptr;
    for (const ZRM_InventoryDocumentPtr &document : m_store.appData->documents)
        if (document && document->ID == ID)
            return document;
    return nullptr;
}

bool AAPLSlide::hasShownPopover() const
{
    // The last term is not a popover: a delete whose save is still running counts as well, so the
    // answer stays true until the save's callback clears m_pendingDelete.
    return (KWTEditDocumentPopover && KWTEditDocumentPopover->isShown())
        || (KWTEditCategoryPopover && KWTEditCategoryPopover->isShown())
        || (m_askDeletePopover && m_askDeletePopover->isShown()) || m_pendingDelete;
}

QWidget *AAPLSlide::anchor()
{
    if (!m_album)
        return nullptr;
    return m_album->anchorForDocument(m_imageFile ? m_imageFile->DocumentID : QString(), m_anchor);
}

void AAPLSlide::followSlide()
{
    if (!m_album || !m_anchor || !hasShownPopover())
        return;
    QList<KWTPopover *> shown;
    for (KWTPopover *popover : {KWTEditDocumentPopover.data(), KWTEditCategoryPopover.data(), m_askDeletePopover.data()})
        if (popover && popover->isShown() && popover->backgroundView())
            shown.append(popover);
    // A running delete passes the hasShownPopover() test without a popover on screen, so the list
    // can be empty here, and constFirst() below needs an entry.
    if (shown.isEmpty())
        return;
    // A popover keeps its side of the anchor while it follows: one above its slide waits at the
    // album's bottom while the slide is out of view, so it never leaves the screen over the top.
    const bool above = shown.constFirst()->backgroundView()->popoverEdge() == KWTPopoverEdgeAbove;
    // The anchor is moved first; followAnchor() then places the popovers by its new position.
    m_album->anchorForDocument(m_imageFile ? m_imageFile->DocumentID : QString(), m_anchor, above);
    for (KWTPopover *popover : std::as_const(shown))
        popover->followAnchor();
}

void AAPLSlide::showFailure(const QString &text)
{
    if (m_album)
        zrsave::showMessage(m_album->messagePopover, anchor(), m_album, text);
}

// --- Open and reveal ------------------------------------------------------------------------------

void AAPLSlide::openImageFile()
{
    if (!m_imageFile || m_imageFile->url().isEmpty())
        return;
    ZRWorkspace::openDocumentFile(m_imageFile->url().toLocalFile(), failureShower());
}

void AAPLSlide::revealInFinder()
{
    if (!m_imageFile || m_imageFile->Path.isEmpty())
        return;
    ZRWorkspace::revealDocumentFile(m_imageFile->Path, failureShower());
}

std::function<void(const QString &)> AAPLSlide::failureShower()
{
    // The reason may come after the desktop's launcher has ended, by when the slide may be gone.
    return [slide = QPointer<AAPLSlide>(this)](const QString &text) {
        if (slide)
            slide->showFailure(text);
    };
}

// --- Details and the item editor ------------------------------------------------------------------

void AAPLSlide::viewDocumentInformation()
{
    if (!m_imageFile || !m_album)
        return;
    const ZRM_InventoryDocumentPtr document = getDocumentfromID(m_imageFile->DocumentID);
    if (!document)
        return;
    auto &center = ZRNotificationCenter::defaultCenter();
    // Removed and added again so that one registration exists however often the details are
    // opened; otherwise a single save would run the handler once per opening. It happens before
    // the toggle, so closing the popover renews it too.
    center.removeObserver(this, ZRNotification::DocRecordSave);
    center.addObserver(ZRNotification::DocRecordSave, this, [this](const QVariant &) { reloadAlbumViewForDocumentChange(); });
    if (KWTPopover::toggleOff(KWTEditDocumentPopover))
        return;
    KWTEditDocumentPopover = KWTPopover::makeWhite(new DocumentEditCtl(m_store), this);
    const QString itemID = m_imageFile->InventoryID;
    const QString itemName = m_imageFile->InventoryName;
    // The handler keeps its own copies of the record and the item's ID and name, so it does not
    // depend on m_imageFile, which setRepresentedObject() may replace. setValues() runs last, once
    // the record and item have been handed over.
    KWTEditDocumentPopover->willShowBlock = [document, itemID, itemName](KWTPopover *popover) {
        if (auto *editor = qobject_cast<DocumentEditCtl *>(popover->contentViewController())) {
            editor->setDocumentRecord(document);
            editor->setFileURL(QUrl());
            editor->setImageSnapshot(QImage());
            editor->setInventoryItemID(itemID);
            editor->setInventoryItemName(itemName);
            editor->setValues();
        }
    };
    QWidget *at = anchor();
    KWTEditDocumentPopover->showRelativeToRect(QRectF(), at, KWTPopoverEdgeAbove);
}

void AAPLSlide::reloadAlbumViewForDocumentChange()
{
    // The notification does not name a slide, so one whose own editor is not on screen ignores it.
    // The popover is released before the post, ahead of whatever rebuilding the post sets off.
    if (!KWTEditDocumentPopover || !KWTEditDocumentPopover->isShown())
        return;
    KWTPopover::release(KWTEditDocumentPopover);
    ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
}

void AAPLSlide::viewInventoryItemInformation()
{
    if (!m_imageFile || !m_album)
        return;
    const QV_InventoryItemPtr item = m_store.getInventoryFromID(m_imageFile->InventoryID);
    if (!item)
        return;
    auto &center = ZRNotificationCenter::defaultCenter();
    // Renewed before the toggle for the same reason as in viewDocumentInformation(): one
    // registration, one call per save.
    center.removeObserver(this, ZRNotification::AssetCategorySave);
    center.addObserver(ZRNotification::AssetCategorySave, this,
                       [this](const QVariant &) { reloadAlbumViewForInventoryChange(); });
    if (KWTPopover::toggleOff(KWTEditCategoryPopover))
        return;
    KWTEditCategoryPopover = EditAssetCategoryViewController::newEditorPopover(m_store, item, this);
    QWidget *at = anchor();
    KWTEditCategoryPopover->showRelativeToRect(QRectF(), at, KWTPopoverEdgeAbove);
}

void AAPLSlide::reloadAlbumViewForInventoryChange()
{
    // The editor posted "dataReFetched" before this, which rebuilt the album.
    if (KWTEditCategoryPopover && KWTEditCategoryPopover->isShown())
        KWTPopover::release(KWTEditCategoryPopover);
}

void AAPLSlide::jumpToItemPage()
{
    if (m_imageFile)
        ZRNotificationCenter::postNotification(ZRNotification::JumpToItem, m_imageFile->InventoryID);
}

// --- Delete ---------------------------------------------------------------------------------------

void AAPLSlide::deleteDocument()
{
    if (!m_imageFile || !m_album)
        return;
    // The popover is built on the first delete and reused, which also means the observer below is
    // added once.
    if (!m_askDeletePopover) {
        m_askDeletePopover = new KWTPopover(new KWTAskDeleteDocumentViewController, this);
        m_askDeletePopover->setCanBecomeKey(true);
        m_askDeletePopover->setFillColor(QColor());
        QPointer<AAPLSlide> self(this);
        ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::DocDeleteFromAlbum, this, [self](const QVariant &) {
            // Queued, so the popover closes after the code that posted the notification has
            // returned and not while it is still running.
            QMetaObject::invokeMethod(
                self.data(),
                [self] {
                    if (self && self->m_askDeletePopover && self->m_askDeletePopover->isShown())
                        self->m_askDeletePopover->close();
                },
                Qt::QueuedConnection);
        });
    }
    const QString name = m_imageFile->DocumentName;
    const ZRM_InventoryDocumentPtr document = getDocumentfromID(m_imageFile->DocumentID);
    if (!document)
        return;
    if (!zrAskAboutDocument(m_askDeletePopover, ZRNotification::DocDeleteFromAlbum, name))
        return;
    m_askDeletePopover->didShowBlock = nullptr;
    m_askDeletePopover->willCloseBlock = nullptr;
    QPointer<AAPLSlide> self(this);
    // Set anew for each question, because the popover is shared: the handler carries the record
    // this question is about, so an answer cannot reach the record of an earlier one.
    m_askDeletePopover->didCloseBlock = [self, document](KWTPopover *popover) {
        if (!self)
            return;
        auto *ask = qobject_cast<KWTConfirmPopoverVC *>(popover->contentViewController());
        // Closed without OK: nothing is deleted, now or by a later OK.
        if (!ask || !ask->confirmed)
            return;
        // The controller is reused for the next question; a flag left true would make its plain
        // closing count as OK.
        ask->confirmed = false;
        self->removeDocument(document);
    };
    QWidget *at = anchor();
    m_askDeletePopover->showRelativeToRect(QRectF(), at, KWTPopoverEdgeAbove);
}

void AAPLSlide::removeDocument(const ZRM_InventoryDocumentPtr &document)
{
    // Compares the record itself and not just its ID: if the data set was reloaded while the
    // question was open, the ID may now belong to another object, and nothing is deleted.
    if (!m_album || getDocumentfromID(document->ID) != document)
        return;
    // The record goes now; its file and thumbnail only once a save has written the data set
    // without it (the store keeps them until then).
    const QV_InventoryItemPtr item = m_store.getInventoryFromID(document->itemID);
    // The null test matters because a null and an empty QString compare equal: an item without a
    // primary document must not match a document whose ID is empty.
    const bool wasPrimary = item && !item->PrimaryDocumentID.isNull() && item->PrimaryDocumentID == document->ID;
    if (wasPrimary)
        item->PrimaryDocumentID = QString();
    m_store.deleteInventoryDocument(document);
    // The undo step puts the item's primary document back. It holds the item and the ID by value,
    // so it can run after this method has ended.
    if (wasPrimary)
        m_store.keepDeleteUndo([item, primary = document->ID] { item->PrimaryDocumentID = primary; });
    // Set before the save starts, since the callback is what clears it.
    m_pendingDelete = document;
    QPointer<AAPLSlide> self(this);
    QPointer<AlbumViewController> album(m_album);
    zrsave::saveBehindOverlay(m_album, m_store, [self, album](const std::optional<QString> &failure) {
        if (self)
            self->m_pendingDelete = nullptr;
        if (!failure) {
            ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
            return;
        }
        // Nothing claims success: the album shows the data set as it now is in memory, and says
        // why the change is not stored. The files stay until a later save succeeds.
        if (!album)
            return;
        // The slide may be gone by now while the album is still there; the message is then shown
        // without an anchor.
        QWidget *at = self ? self->anchor() : nullptr;
        zrsave::showMessage(album->messagePopover, at, album, *failure);
        album->loadAllDocumentInformation();
    });
}
