// The Items screen's documents tab: adding a photo through the popover, editing, deleting a
// document or only its file after a confirmation (and nothing when it is cancelled), the
// primary-document box, the replace-from-file road, the camera and image-editor entries, and a
// failed save shown at the panel. Pictures of the popover and of the tab are saved (in
// KAVLO_SCREENSHOT_DIR when set).

#include "ItemsScreenFixture.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRNotificationCenter.h"
#include "StandInLauncher.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "TextFit.h"
#include "UrlCatcher.h"
#include "ViewControllers/Documents/ImageBrowserVC.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRItemDetailsView.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Inventory/ZRItemTabsView.h"
#include "Views/DragDropImageView.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRRowActionButtons.h"
#include "Views/ZRThumbnailCache.h"

#include <QAction>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QtTest>

namespace {

ZRData &store()
{
    return ZRData::shared();
}

// Reads the file afresh on each call, so what the tests compare is what a save left on disk and
// not the store's memory. A file that is missing or holds no JSON object gives an empty object,
// and the lookups built on it then find nothing.
QJsonObject dataFile()
{
    QFile file(store().dataFilePath());
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// An empty object means that no entry of "documentsarray" has this ID. The delete test waits for
// exactly that as the sign that the record has left the disk.
QJsonObject storedDocument(const QString &ID)
{
    for (const QJsonValue &value : dataFile().value("documentsarray").toArray())
        if (value.toObject().value("ID").toString() == ID)
            return value.toObject();
    return QJsonObject();
}

// Returns the ID the saved item names as its primary document. The empty string stands both for an
// item without a primary and for an item that is not in "a_cat".
QString storedPrimary(const QString &itemID)
{
    for (const QJsonValue &value : dataFile().value("a_cat").toArray())
        if (value.toObject().value("ID").toString() == itemID)
            return value.toObject().value("primary_doc_id").toString();
    return QString();
}

} // namespace

// One screen with one item is opened in initTestCase() and shared by the tests, which Qt Test runs
// in the order they are declared. That order matters: the first test adds the photo that later
// ones fetch with constFirst(), thePrimaryBoxSetsAndClearsThePrimaryDocument() adds the document
// that the next but one takes with constLast(), and the delete test near the end needs an item
// that still has a primary. A test that adds documents ahead of these has to take them away again,
// or the later ones pick up the wrong record.
class TestDocumentsPanel : public QObject, public OneItemScreenFixture
{
    Q_OBJECT

private:
    // Holds the files the tests drop or choose, apart from the store's own data folder.
    // QTemporaryDir removes it together with the test object.
    QTemporaryDir m_sources;

    ZRDocumentPanelView *panel() const { return tabs()->documentPanel; }

    // Puts a document on the item without going through the popover. Its file is a JPEG named
    // after the document's ID in the data folder, which the failed-save test counts on when it
    // works out the expected path.
    ZRM_InventoryDocumentPtr addDocument(const QString &name, const QColor &colour)
    {
        return addPictureDocument(store(), m_item, name, QStringLiteral("jpg"), kavlo::test::filledImage(colour, QSize(800, 600)));
    }

    // Selects the row and checks that the tab took the selection, since the panel's buttons act on
    // the selected record. A failed check returns only from this helper: the test is marked as
    // failed, but the calling slot carries on.
    void selectDocument(const ZRM_InventoryDocumentPtr &document)
    {
        QVERIFY(selectDocumentRow(*m_screen, document));
        QCOMPARE(tabs()->selectedDocumentRecord(), document);
    }

    // Answers a confirmation with OK or Cancel and waits until it has closed. The pointer is
    // evaluated once, at the call, so the popover has to exist by then; the first wait is only for
    // it to come up.
    void confirm(KWTPopover *popover, bool ok)
    {
        KAVLO_TRY_VERIFY(popover && popover->isShown());
        auto *ask = qobject_cast<KWTConfirmPopoverVC *>(popover->contentViewController());
        QTest::mouseClick(ok ? ask->okButton : ask->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!popover->isShown());
    }

    // The overlay over the screen stands for a save in progress. Once it is gone, one round of
    // events lets queued updates reach the panel before the caller looks at it. With no overlay up
    // the wait ends at once.
    void waitForSave()
    {
        KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(m_screen.get()));
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    // "Bicycle" comes back in the first test as the text the popover offers in its name field.
    void initTestCase()
    {
        openOnOneItem(QStringLiteral("Bicycle"), QStringLiteral("City bike"));
    }

    void cleanupTestCase()
    {
        closeScreen();
    }

    void aPhotoAddedThroughThePopoverGetsItsRowAndBecomesPrimary()
    {
        QVERIFY(m_screen->addButtonD->isEnabled());
        QTest::mouseClick(m_screen->addButtonD, Qt::LeftButton);
        KAVLO_TRY_VERIFY(m_screen->addDocumentMenu->isVisible());
        const QList<QAction *> entries = m_screen->addDocumentMenu->actions();
        QCOMPARE(entries.size(), 3);
        QVERIFY(entries.at(2)->isEnabled()); // the camera
        // trigger() runs an entry without closing the menu, so the menu is hidden by hand first;
        // left open, it would keep catching the mouse in the steps that follow.
        m_screen->addDocumentMenu->hide();
        entries.at(1)->trigger(); // from the Pictures folder

        // A QPointer turns null if the popover is deleted on closing. That is why the waits for
        // its end accept either a null pointer or a popover that is no longer shown.
        QPointer<KWTPopover> popover = m_screen->KWTImportMediaPopover();
        KAVLO_TRY_VERIFY(popover && popover->isShown());
        auto *browser = qobject_cast<ImageBrowserVC *>(popover->contentViewController());
        QVERIFY(browser);
        QCOMPARE(browser->tagNameCtl->text(), QStringLiteral("Bicycle"));
        const QString photo = m_sources.filePath("Bike front.jpg");
        QVERIFY(kavlo::test::filledImage(QColor(30, 110, 180), QSize(1200, 900)).save(photo));
        // A drag is imitated with two events sent straight to the image view, the enter before the
        // drop as in a real drag. Both hold only a pointer to the mime data, so it has to outlive
        // them. sendEvent() delivers at once and takes no ownership, so the events can live on the
        // stack.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(photo)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(browser->imageView, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(browser->imageView, &drop);
        KAVLO_TRY_VERIFY(!browser->imageView->isReadingDrop()); // the photo is read on a worker
        browser->tagNameCtl->setText("Front view");
        kavlo::test::saveShot(popover->popoverWindow(), "documents-popover-adding-a-photo.png");

        QTest::mouseClick(browser->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!popover || !popover->isShown());
        // The count is polled, because the popover having closed does not prove that the document
        // is in the list yet. Exactly one document also makes constFirst() below certain to be the
        // new one.
        KAVLO_TRY_COMPARE(store().appData->documents.size(), 1);
        const auto document = store().appData->documents.constFirst();
        QCOMPARE(m_item->PrimaryDocumentID, document->ID);
        QVERIFY(QFile::exists(document->path));
        QVERIFY(QFile::exists(document->thumbnail));
        // The link is stored twice, as item_id in the document and as primary_doc_id in the item,
        // so both entries are read back from the file.
        QCOMPARE(storedDocument(document->ID).value("item_id").toString(), m_item->ID);
        QCOMPARE(storedPrimary(m_item->ID), document->ID);
        KAVLO_TRY_COMPARE(m_screen->documentListTable->model()->rowCount(), 1);
        KAVLO_TRY_VERIFY(panel()->mainDocumentCeckbox->isChecked());
        kavlo::test::saveShot(m_screen.get(), "documents-panel-with-the-new-row.png");

        // A photo with its file: it can be replaced from a file or the camera, and edited.
        QVERIFY(panel()->docReplaceFromFileButton->isEnabled());
        QVERIFY(panel()->docReplaceFromCameraButton->isEnabled());
        QVERIFY(panel()->docImageEditButton->isEnabled());
    }

    // Tab goes through the panel's controls row by row as they stand: it met the check box and
    // Open before Show in Folder to its left, and both before the row of picture buttons above.
    void tabWalksThePanelRowByRow()
    {
        // A panel of its own will do, and it need not be shown: the focus chain is there from
        // construction, and the shared screen's focus stays untouched.
        ZRDocumentPanelView panel;
        // The expected order, read from left to right and from the top row down. A control added
        // to the panel needs its place here, as the walk below passes over widgets that are not
        // listed.
        const QList<QWidget *> shown{panel.docImageEditButton,   panel.docReplaceFromCameraButton,
                                     panel.docReplaceFromFileButton, panel.docImageDeleteButton,
                                     panel.docRevealInFinderButton,  panel.docopenExternalButton,
                                     panel.mainDocumentCeckbox,      panel.revealButton,
                                     panel.openButton};
        QList<QWidget *> reached;
        // The focus chain is a ring that also holds labels and the panel itself. The walk starts
        // after the panel and ends on coming back to it, keeping only the listed controls in the
        // order they are met.
        for (QWidget *w = panel.nextInFocusChain(); w != &panel; w = w->nextInFocusChain())
            if (shown.contains(w))
                reached.append(w);
        QCOMPARE(reached, shown);
    }

    void addFromAFileAsksForTheFileAtOnce()
    {
        const QString scan = m_sources.filePath("scan.png");
        QVERIFY(kavlo::test::filledImage(Qt::gray, QSize(300, 400)).save(scan));
        QString askedTitle;
        const ImageBrowserVC::FileChooser before = ImageBrowserVC::fileChooser();
        // fileChooser() hands out a reference to the function that asks for a file. Putting a
        // lambda there avoids a modal dialog that would hold up the test, and noting the title
        // shows that the question was really asked.
        ImageBrowserVC::fileChooser() = [&](QWidget *, const QString &title) {
            askedTitle = title;
            return scan;
        };
        m_screen->addDocumentMenu->actions().at(0)->trigger();
        QPointer<KWTPopover> popover = m_screen->KWTImportMediaPopover();
        // The title is awaited before the real chooser is put back, as the question may come from
        // the event loop after trigger() has returned. Restored earlier, the real dialog could
        // open instead.
        KAVLO_TRY_COMPARE(askedTitle, QStringLiteral("Add a document"));
        ImageBrowserVC::fileChooser() = before;
        auto *browser = qobject_cast<ImageBrowserVC *>(popover->contentViewController());
        QCOMPARE(browser->mediaSource(), ImageBrowserVC::MediaSource::Folder);
        QCOMPARE(browser->sourceFilePath(), scan);
        // No record in the popover means it is adding a document and not editing one.
        QVERIFY(!browser->documentRecord());
        QTest::mouseClick(browser->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!popover || !popover->isShown());
        QCOMPARE(store().appData->documents.size(), 1); // cancelled: nothing added
    }

    void editOpensThePopoverAndASecondPressClosesIt()
    {
        const auto document = store().appData->documents.constFirst();
        selectDocument(document);
        QTest::mouseClick(m_screen->editButtonD, Qt::LeftButton);
        QPointer<KWTPopover> popover = m_screen->KWTImportMediaPopover();
        KAVLO_TRY_VERIFY(popover && popover->isShown());
        auto *browser = qobject_cast<ImageBrowserVC *>(popover->contentViewController());
        QCOMPARE(browser->documentRecord(), document);
        QCOMPARE(browser->titleLabel->text(), QStringLiteral("Edit document"));
        QTest::mouseClick(m_screen->editButtonD, Qt::LeftButton);
        // Closing has to clear the screen's own pointer too, not just hide the popover.
        KAVLO_TRY_VERIFY(!m_screen->KWTImportMediaPopover());
    }

    // The hovered row's "Edit ..." and "Delete" (the desktop's swipe) take that row, whichever
    // was selected, and open the document popover or the question beside it.
    void aRowsOwnButtonsEditAndAskAboutThatDocument()
    {
        // Two documents are needed so that the selected row and the hovered one differ. With a
        // single row, buttons that wrongly acted on the selection would still pass.
        const auto first = addDocument(QStringLiteral("zz hovered 1"), Qt::green);
        const auto second = addDocument(QStringLiteral("zz hovered 2"), Qt::yellow);
        // Runs on an early return from a failed check as well. Documents left behind would change
        // what constLast() and the counts give in later tests.
        const auto cleanUp = qScopeGuard([&] {
            store().deleteInventoryDocument(first);
            store().deleteInventoryDocument(second);
            tabs()->reloadDocuments();
        });
        selectDocument(first);
        // The row is looked up in the list the table shows, since its order need not be the order
        // of adding. indexOf() gives -1 for a document that is not shown, which the next check
        // catches.
        const int row = int(tabs()->rows().documentIncSearchResultArray().indexOf(second));
        QVERIFY(row >= 0);
        HoverTableView *table = m_screen->documentListTable;
        auto *actions = table->viewport()->findChild<ZRRowActionButtons *>();
        QVERIFY2(actions, "the document rows have no Edit and Delete of their own");
        // showForRow() puts the buttons on the row directly, so no pointer has to be moved over
        // the table.
        actions->showForRow(row);
        QVERIFY(actions->isVisible());
        // The table and its viewport count as the same place: either one puts the popover beside
        // the row and not at the toolbar's button.
        const auto atTheList = [table](KWTPopover *popover) {
            return popover->anchorView() == table || popover->anchorView() == table->viewport();
        };

        QTest::mouseClick(actions->editButton(), Qt::LeftButton);
        QCOMPARE(tabs()->selectedDocumentRecord(), second);
        QPointer<KWTPopover> popover = m_screen->KWTImportMediaPopover();
        KAVLO_TRY_VERIFY(popover && popover->isShown());
        QCOMPARE(qobject_cast<ImageBrowserVC *>(popover->contentViewController())->documentRecord(), second);
        QVERIFY(atTheList(popover));
        // The buttons are put on the row again, so that the second press has something to hit
        // whatever the opening of the popover did to them. This press closes the popover, like a
        // second press of the toolbar's Edit.
        actions->showForRow(row);
        QTest::mouseClick(actions->editButton(), Qt::LeftButton);
        KAVLO_TRY_VERIFY(!m_screen->KWTImportMediaPopover());

        // The selection goes back to the other document, so that Delete has to move it by itself
        // as Edit did.
        selectDocument(first);
        actions->showForRow(row);
        QTest::mouseClick(actions->deleteButton(), Qt::LeftButton);
        QCOMPARE(tabs()->selectedDocumentRecord(), second);
        KAVLO_TRY_VERIFY(m_screen->KWTAskDeleteDocumentPopover()->isShown());
        // This is the record the question is about, so it has to be the hovered one before any
        // answer is given.
        QCOMPARE(m_screen->deleteDocumentItem, second);
        QVERIFY(atTheList(m_screen->KWTAskDeleteDocumentPopover()));
        confirm(m_screen->KWTAskDeleteDocumentPopover(), false);
        QVERIFY(QFile::exists(second->path));
    }

    void replaceFromFileOpensTheDocumentWithTheFile()
    {
        const auto document = store().appData->documents.constFirst();
        selectDocument(document);
        const QString replacement = m_sources.filePath("invoice.pdf");
        QFile file(replacement);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A bare PDF header is enough: the popover is cancelled below, so only the file's path
        // matters here.
        file.write("%PDF-1.4");
        file.close();
        QString askedTitle;
        const ImageBrowserVC::FileChooser before = ImageBrowserVC::fileChooser();
        ImageBrowserVC::fileChooser() = [&](QWidget *, const QString &title) {
            askedTitle = title;
            return replacement;
        };
        QTest::mouseClick(panel()->docReplaceFromFileButton, Qt::LeftButton);
        // The chooser can go back right after the click, because mouseClick() delivers the press
        // and release before it returns and the question is asked within it. The title is
        // therefore compared without waiting.
        ImageBrowserVC::fileChooser() = before;
        QCOMPARE(askedTitle, QStringLiteral("Replace a document"));
        QPointer<KWTPopover> popover = m_screen->KWTImportMediaPopover();
        KAVLO_TRY_VERIFY(popover && popover->isShown());
        auto *browser = qobject_cast<ImageBrowserVC *>(popover->contentViewController());
        QCOMPARE(browser->documentRecord(), document);
        QVERIFY(browser->isReplacingOldFile());
        QCOMPARE(browser->sourceFilePath(), replacement);
        QTest::mouseClick(browser->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!popover || !popover->isShown());
        QVERIFY(document->path.endsWith(".jpg")); // cancelled: nothing changed
    }

    // A file chosen in "Replace a document", or a photo the camera hands over, while the document
    // popover is still open: the open popover gives way to one holding that file or photo, rather
    // than closing as a second press of its command would and dropping the choice.
    void aChosenFileOrPhotoOpensThePopoverEvenWhenOneIsOpen_data()
    {
        // The column does two jobs. "file" selects the road through the chooser, while the other
        // two values are the names of the notifications, posted as they stand.
        QTest::addColumn<QString>("source");
        QTest::newRow("replace from a file") << QStringLiteral("file");
        QTest::newRow("a photo of the document") << ZRNotification::imageCaptureModifyDone;
        QTest::newRow("a new photo") << ZRNotification::imageCaptureDone;
    }
    void aChosenFileOrPhotoOpensThePopoverEvenWhenOneIsOpen()
    {
        QFETCH(QString, source);
        const auto document = addDocument(QStringLiteral("zz replaced"), Qt::blue);
        const auto cleanUp = qScopeGuard([&] {
            store().deleteInventoryDocument(document);
            tabs()->reloadDocuments();
        });
        selectDocument(document);
        // Only a new photo belongs to the add popover. In that row the popover must hold no record
        // and must not be replacing; in the other two it holds the selected document and replaces
        // its file.
        const bool adding = source == ZRNotification::imageCaptureDone;
        if (adding)
            m_screen->addDocumentMenu->findChild<QAction *>(QStringLiteral("mediaAction"))->trigger();
        else
            QTest::mouseClick(m_screen->editButtonD, Qt::LeftButton);
        // Keeps hold of the first popover, so that it can be told from the one that takes its
        // place.
        QPointer<KWTPopover> open = m_screen->KWTImportMediaPopover();
        KAVLO_TRY_VERIFY(open && open->isShown());

        const QString replacement = m_sources.filePath("receipt.png");
        const QImage photo = kavlo::test::filledImage(Qt::magenta, QSize(640, 480));
        if (source == QLatin1String("file")) {
            QVERIFY(kavlo::test::filledImage(Qt::cyan, QSize(300, 400)).save(replacement));
            const ImageBrowserVC::FileChooser before = ImageBrowserVC::fileChooser();
            ImageBrowserVC::fileChooser() = [&](QWidget *, const QString &) { return replacement; };
            QTest::mouseClick(panel()->docReplaceFromFileButton, Qt::LeftButton);
            ImageBrowserVC::fileChooser() = before;
        } else {
            // Stands in for the camera: the notification carries the picture as a QImage inside
            // the QVariant, and no device is needed.
            ZRNotificationCenter::postNotification(source, QVariant::fromValue(photo));
        }

        QPointer<KWTPopover> popover = m_screen->KWTImportMediaPopover();
        KAVLO_TRY_VERIFY(popover && popover->isShown());
        // The screen's current popover is shown while the first is gone or hidden, so the two
        // cannot be the same one.
        KAVLO_TRY_VERIFY(!open || !open->isShown());
        auto *browser = qobject_cast<ImageBrowserVC *>(popover->contentViewController());
        QVERIFY(browser);
        QCOMPARE(browser->documentRecord(), adding ? ZRM_InventoryDocumentPtr() : document);
        QCOMPARE(browser->isReplacingOldFile(), !adding);
        // A chosen file is known by its path. A photo has none, so the images are compared, which
        // QImage does by content.
        if (source == QLatin1String("file"))
            QCOMPARE(browser->sourceFilePath(), replacement);
        else
            QCOMPARE(browser->sourceImage(), photo);
        QTest::mouseClick(browser->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!popover || !popover->isShown());
        QVERIFY(document->path.endsWith(".jpg")); // cancelled: nothing changed
    }

    void thePrimaryBoxSetsAndClearsThePrimaryDocument()
    {
        const auto first = store().appData->documents.constFirst();
        const auto second = addDocument("Receipt", Qt::darkYellow);
        // The new document is not the primary, so the box starts clear and the first click sets
        // it.
        selectDocument(second);
        QVERIFY(!panel()->mainDocumentCeckbox->isChecked());
        QTest::mouseClick(panel()->mainDocumentCeckbox, Qt::LeftButton);
        waitForSave();
        QCOMPARE(m_item->PrimaryDocumentID, second->ID);
        KAVLO_TRY_COMPARE(storedPrimary(m_item->ID), second->ID);
        QVERIFY(!panel()->mainDocumentCeckbox->isEnabled()); // until the next selection

        // The box stays off after a click until the selection changes, so the selection goes to
        // the other document and back. The second document is now the primary, the box comes up
        // checked, and the next click clears it.
        selectDocument(first);
        selectDocument(second);
        QTest::mouseClick(panel()->mainDocumentCeckbox, Qt::LeftButton);
        waitForSave();
        QCOMPARE(m_item->PrimaryDocumentID, QString());
        KAVLO_TRY_COMPARE(storedPrimary(m_item->ID), QString());
        // Makes the first photo the primary again for the tests that follow, in memory and on
        // disk. saveData() gives a value that tests false when the save went through.
        m_item->PrimaryDocumentID = first->ID;
        QVERIFY(!store().saveData(false));
    }

    void aCancelledConfirmationDeletesNothing()
    {
        const auto document = store().appData->documents.constFirst();
        selectDocument(document);
        const int count = int(store().appData->documents.size());
        QTest::mouseClick(m_screen->deleteButtonD, Qt::LeftButton);
        confirm(m_screen->KWTAskDeleteDocumentPopover(), false);
        // A later OK elsewhere cannot delete it either.
        ZRNotificationCenter::postNotification(ZRNotification::DocDelete);
        QCOMPARE(store().appData->documents.size(), count);
        QVERIFY(QFile::exists(document->path));

        // The same for the question about the file alone, which has a popover of its own: after
        // Cancel both the file and the path in the record must still be there.
        QTest::mouseClick(panel()->docImageDeleteButton, Qt::LeftButton);
        confirm(m_screen->KWTAskDeleteFilePopover(), false);
        QVERIFY(QFile::exists(document->path));
        QVERIFY(!document->path.isEmpty());
    }

    void deletingOnlyTheFileKeepsTheRecord()
    {
        // The last document is the receipt added by the primary-box test, so the first photo keeps
        // its file.
        const auto document = store().appData->documents.constLast();
        // Both paths are copied first, because the deletion empties them in the record and there
        // would be nothing left to look for on disk.
        const QString path = document->path;
        const QString thumbnail = document->thumbnail;
        selectDocument(document);
        QTest::mouseClick(panel()->docImageDeleteButton, Qt::LeftButton);
        confirm(m_screen->KWTAskDeleteFilePopover(), true);
        waitForSave();
        QVERIFY(store().appData->documents.contains(document));
        QVERIFY(document->path.isEmpty());
        QVERIFY(document->thumbnail.isEmpty());
        // The file may go a little after the record was cleared and saved, so its removal is
        // polled.
        KAVLO_TRY_VERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(thumbnail));
        QVERIFY(storedDocument(document->ID).value("path").toString().isEmpty());
    }

    // "Delete the file" goes off once the file is gone; pressed from the keyboard, it handed the
    // keyboard on to the next control, where the next key acted unseen.
    void theKeyboardStaysWithTheDocumentsAfterTheFileIsDeleted()
    {
        const auto document = addDocument(QStringLiteral("Keyboard"), Qt::darkCyan);
        tabs()->reloadDocuments();
        selectDocument(document);
        // Keyboard focus counts only in the active window, so the test waits for that before it
        // gives the button the focus and presses Space.
        m_screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        KAVLO_TRY_VERIFY(panel()->docImageDeleteButton->isEnabled());
        panel()->docImageDeleteButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(panel()->docImageDeleteButton, Qt::Key_Space);
        confirm(m_screen->KWTAskDeleteFilePopover(), true);
        waitForSave();
        QVERIFY(document->path.isEmpty());
        QVERIFY(!panel()->docImageDeleteButton->isEnabled());
        // focusWidget() names the widget that has the window's focus. The list itself or anything
        // inside it will do, since the keys stay with the documents either way.
        QWidget *focus = m_screen->focusWidget();
        QVERIFY2(focus == tabs()->documentListTable || tabs()->documentListTable->isAncestorOf(focus),
                 focus ? qPrintable(focus->objectName()) : "no widget");
    }

    // The item's row shows the picture of its primary document; deleting only that document's
    // file left the row showing the deleted picture.
    void deletingThePrimaryDocumentsFileTakesItsPictureFromTheItemRow()
    {
        const auto document = addDocument("Saddle", QColor(200, 60, 40));
        tabs()->reloadDocuments();
        selectDocument(document);
        // The cell is fetched anew on each call, as a reload may give the row another view and an
        // old pointer would show an outdated picture. Events are handled first so that pending
        // updates are drawn in.
        const auto itemRow = [this] {
            QCoreApplication::processEvents();
            return qobject_cast<ZRCategoryCellView *>(m_screen->tableViewA->viewAtColumn(0, 0, true));
        };
        // The box toggles, so it is pressed only when this document is not yet the primary;
        // pressing it otherwise would clear the primary.
        if (m_item->PrimaryDocumentID != document->ID) {
            QVERIFY(!panel()->mainDocumentCeckbox->isChecked());
            QTest::mouseClick(panel()->mainDocumentCeckbox, Qt::LeftButton);
            waitForSave();
        }
        QCOMPARE(m_item->PrimaryDocumentID, document->ID);
        // The picture has to be seen in the row first, or its absence at the end would prove
        // nothing.
        KAVLO_TRY_VERIFY(itemRow() && itemRow()->thumbnailView->hasImage());

        QTest::mouseClick(panel()->docImageDeleteButton, Qt::LeftButton);
        confirm(m_screen->KWTAskDeleteFilePopover(), true);
        waitForSave();
        QVERIFY(document->thumbnail.isEmpty());
        KAVLO_TRY_VERIFY(itemRow() && !itemRow()->thumbnailView->hasImage());
    }

    // A file deleted outside the program: Open and Show in Folder say so at their button
    // instead of handing the desktop a path that names nothing, and the whole message can be
    // read, a long file name included.
    void openAndRevealOfAMissingFileSaySo()
    {
        // Addresses of files that the program asks the desktop to open land in desktop.opened, so
        // a wrong call can be counted and starts no program.
        UrlCatcher desktop;
        const CaughtAddresses files(QStringLiteral("file"), &desktop, "open");
        const auto document = addDocument("Warranty", Qt::darkBlue);
        selectDocument(document);
        QVERIFY(QFile::remove(document->path));
        // The name comes to 64 * 3 + 60 + 4 = 256 characters and ends in a run of 60 without a
        // space, where a label cannot wrap between words. No such file is made; only its name is
        // shown.
        const QString longName = store().dataFolder() + "/" +
                                 QString("Warranty certificate of the kitchen appliances bought in spring ").repeated(3) +
                                 QString(60, QChar('x')) + ".pdf";
        for (const QString &path : {document->path, longName}) {
            document->path = path;
            // The element type is written out because the controls may be of different classes,
            // from which the compiler could not deduce a common one.
            for (QWidget *control : std::initializer_list<QWidget *>{panel()->openButton, panel()->revealButton,
                                                                      panel()->docopenExternalButton}) {
                QVERIFY(control->isEnabled());
                QTest::mouseClick(control, Qt::LeftButton);
                QPointer<KWTPopover> message = panel()->messagePopover();
                KAVLO_TRY_VERIFY(message && message->isShown());
                QWidget *content = message->contentViewController();
                const QList<QLabel *> labels = content->findChildren<QLabel *>();
                QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel *label) {
                    // Zero-width spaces in the label give long paths places to break. They are
                    // taken out before the text is compared with the path.
                    const QString shown = label->text().remove(QChar(0x200B));
                    return shown.contains(QStringLiteral("missing")) && shown.contains(path);
                }));
                // cutTexts() lists the texts that do not fit their widgets, so an empty list means
                // the whole message can be read.
                QCOMPARE(kavlo::test::cutTexts(content), QStringList());
                message->close();
                KAVLO_TRY_VERIFY(!message || !message->isShown());
            }
        }
        // Two paths and three controls make six clicks, and none of them may have reached the
        // desktop.
        QVERIFY(desktop.opened.isEmpty());

        // A click on Show in Folder while Open's message shows closes that message, and the
        // new one takes its place, whole, rather than fading away with it.
        QTest::mouseClick(panel()->openButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(panel()->messagePopover() && panel()->messagePopover()->isShown());
        QTest::mouseClick(panel()->revealButton, Qt::LeftButton);
        QTest::qWait(600); // the old message's fade is over
        QPointer<KWTPopover> message = panel()->messagePopover();
        // A popover that is fading out can still count as shown, so isClosing() is checked too:
        // only the new message passes both.
        QVERIFY(message && message->isShown() && !message->isClosing());
        QCOMPARE(kavlo::test::cutTexts(message->contentViewController()), QStringList());
        message->close();
        KAVLO_TRY_VERIFY(!message || !message->isShown());
    }

    // A desktop whose launcher finds no program for the file: xdg-open starts, then ends with an
    // error. Open and Show in Folder say so at their button; a launcher that took the file, none.
    void openAndRevealSayWhenNoProgramTookTheFile()
    {
        const auto document = addDocument("Receipt", Qt::darkRed);
        selectDocument(document);
        QVERIFY(QFileInfo::exists(document->path));
        const QString name = QFileInfo(document->path).fileName();
        kavlo::test::StandInLauncher launcher; // the path holds it alone: no real program starts
        // One press and its outcome: the control, the exit code the launcher ends with, and the
        // message expected at the panel. An empty message means that nothing may be said, as with
        // exit code 0.
        struct Case
        {
            QWidget *control;
            int launcherExit;
            QString message;
        };
        const QString noProgram = QStringLiteral("No application could open %1.").arg(name);
        for (const Case &c : {Case{panel()->openButton, 3, noProgram}, Case{panel()->docopenExternalButton, 4, noProgram},
                              Case{panel()->openButton, 0, QString()}}) {
            QVERIFY(launcher.endsWith(c.launcherExit));
            // Drops the addresses of the case before, so that the comparison below sees this click
            // alone.
            launcher.clear();
            QTest::mouseClick(c.control, Qt::LeftButton);
            // The launcher is a process of its own, so its record of the address is awaited. In
            // the silent case this also shows that it was really started; without it, "no message"
            // would hold even if the click did nothing.
            KAVLO_TRY_COMPARE(launcher.addresses(), QStringList{QUrl::fromLocalFile(document->path).toString()});
            if (c.message.isEmpty()) {
                QTest::qWait(200); // the launcher has ended by now; nothing is to be said
                QVERIFY(!panel()->messagePopover() || !panel()->messagePopover()->isShown());
                continue;
            }
            KAVLO_TRY_VERIFY(panel()->messagePopover() && panel()->messagePopover()->isShown());
            const QList<QLabel *> labels = panel()->messagePopover()->contentViewController()->findChildren<QLabel *>();
            QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel *label) {
                return label->text().remove(QChar(0x200B)) == c.message;
            }));
            panel()->messagePopover()->close();
            KAVLO_TRY_VERIFY(!panel()->messagePopover() || !panel()->messagePopover()->isShown());
        }
        // Show in Folder, on a desktop without the file manager's service, opens the folder.
        QDBusConnection bus = QDBusConnection::sessionBus();
        // With a file manager's service on the session bus, Show in Folder need not go through the
        // launcher, so this part runs only where there is no bus or nobody owns that name.
        if (!bus.isConnected() || !bus.interface() ||
            !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1")).value()) {
            QVERIFY(launcher.endsWith(4));
            launcher.clear();
            QTest::mouseClick(panel()->revealButton, Qt::LeftButton);
            // The launcher is given the folder that holds the document, not the document itself.
            KAVLO_TRY_COMPARE(launcher.addresses(),
                              QStringList{QUrl::fromLocalFile(QFileInfo(document->path).absolutePath()).toString()});
            KAVLO_TRY_VERIFY(panel()->messagePopover() && panel()->messagePopover()->isShown());
            panel()->messagePopover()->close();
            KAVLO_TRY_VERIFY(!panel()->messagePopover() || !panel()->messagePopover()->isShown());
        }
    }

    void aFailedSaveIsShownAndKeepsTheFile()
    {
        const auto document = addDocument("Manual", Qt::darkGreen);
        // Brings the file on disk up to date first, so that the save that fails is the one for the
        // deletion and the file put back at the end is current.
        QVERIFY(!store().saveData(false));
        selectDocument(document);
        const QString dataFilePath = store().dataFilePath();
        // The data file is moved aside and a folder with something in it takes its name. A file
        // can neither be written there nor be moved over it, so the save fails without any change
        // to permissions.
        QVERIFY(QFile::rename(dataFilePath, dataFilePath + ".kept"));
        QVERIFY(QDir().mkpath(dataFilePath + "/blocked"));
        QTest::mouseClick(panel()->docImageDeleteButton, Qt::LeftButton);
        confirm(m_screen->KWTAskDeleteFilePopover(), true);
        KAVLO_TRY_VERIFY(m_screen->messagePopover() && m_screen->messagePopover()->isShown());
        // The expected path is built from the ID, so it shows that the record has its old path
        // again and not an empty one.
        QCOMPARE(document->path, store().dataFolder() + "/" + document->ID + ".jpg"); // put back
        QVERIFY(QFile::exists(document->path));
        m_screen->messagePopover()->close();
        // The folder goes first, as QFile::rename() does not replace what already has the target
        // name.
        QVERIFY(QDir(dataFilePath).removeRecursively());
        QVERIFY(QFile::rename(dataFilePath + ".kept", dataFilePath));
    }

    void deletingThePrimaryDocumentRemovesItsFilesAndClearsThePrimary()
    {
        // Relies on the primary that an earlier test left on the item; the check below stops the
        // test if there is none.
        const auto primary = store().getDocumentfromID(m_item->PrimaryDocumentID);
        QVERIFY(primary);
        const QString path = primary->path;
        const QString thumbnail = primary->thumbnail;
        selectDocument(primary);
        QVERIFY(panel()->mainDocumentCeckbox->isChecked());
        QTest::mouseClick(m_screen->deleteButtonD, Qt::LeftButton);
        confirm(m_screen->KWTAskDeleteDocumentPopover(), true);
        waitForSave();
        QVERIFY(!store().appData->documents.contains(primary));
        // Other documents are still in the store at this point, yet none of them moves up to be
        // the primary.
        QCOMPARE(m_item->PrimaryDocumentID, QString());
        QVERIFY(!panel()->mainDocumentCeckbox->isChecked());
        KAVLO_TRY_VERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(thumbnail));
        // An empty object means the entry is gone from the file. This is polled, and the item's
        // cleared link is read right after it.
        KAVLO_TRY_VERIFY(storedDocument(primary->ID).isEmpty());
        QCOMPARE(storedPrimary(m_item->ID), QString());
    }

    void editImageIsOfferedOnlyForAPictureTheEditorCanRead()
    {
        // Each row after another, so the offer has to come and go both ways. A document whose
        // file is gone (deleted with the panel's delete-file button, or outside the program)
        // kept the offer of the picture selected before it.
        enum class File { Picture, Text, Missing, None };
        const struct {
            const char *extension;
            File file;
            bool offered;
        } cases[] = {
            {"jpg", File::Picture, true},
            {"jpg", File::Text, false}, // a text file renamed: the editor could not read it
            {"png", File::Picture, true},
            {"png", File::Text, false},
            {"jpg", File::Picture, true},
            {"jpg", File::Missing, false},
            {"png", File::Picture, true},
            {"jpg", File::None, false},
        };
        for (const auto &c : cases) {
            // The label joins the extension and the number of the enum value, so "jpg 1" is the
            // text file named .jpg and "jpg 3" the document without a path. It serves as the
            // document's name and as the failure message.
            const QString label = QStringLiteral("%1 %2").arg(c.extension).arg(int(c.file));
            const auto document = addDocument(label, Qt::darkGreen);
            // Changes only the path in the record. For "png" there is no file under the new name
            // yet, so the cases below write one.
            document->path.replace(QRegularExpression("\\.jpg$"), QLatin1Char('.') + QLatin1String(c.extension));
            switch (c.file) {
            case File::Picture:
                // save() picks the format from the extension, so the .png cases hold a real PNG
                // and not a renamed JPEG.
                QVERIFY(kavlo::test::filledImage(Qt::darkGreen, QSize(400, 300)).save(document->path));
                break;
            case File::Text: {
                QFile file(document->path);
                // Truncating matters for "jpg", where the document's picture is already at this
                // path: the text has to replace it completely.
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write("Receipt no. 4411, paid in cash\n");
                break;
            }
            // The path stays in the record while the file is gone, as after a deletion outside the
            // program. File::None also clears the path, as the panel's delete-file button does.
            case File::Missing:
                QFile::remove(document->path);
                break;
            case File::None:
                QFile::remove(document->path);
                document->path.clear();
                break;
            }
            // Selected only now, after the file and the path are in place, so that the panel
            // judges the finished state.
            selectDocument(document);
            // Having a preview is not the same as being editable: a text file under a picture's
            // name still counts as a preview, but must not bring the offer to edit it.
            QCOMPARE(panel()->hasPreview(), c.file == File::Picture || c.file == File::Text);
            // isHidden() tells whether the button itself was hidden, whereas isVisible() would
            // also be false if a parent of the panel were not showing. The label beside the button
            // has to follow it.
            QVERIFY2(!panel()->docImageEditButton->isHidden() == c.offered, qPrintable(label));
            QCOMPARE(!panel()->docImageEditLabel->isHidden(), c.offered);
        }
    }
};

KAVLO_TEST_MAIN(TestDocumentsPanel)
#include "tst_DocumentsPanel.moc"
