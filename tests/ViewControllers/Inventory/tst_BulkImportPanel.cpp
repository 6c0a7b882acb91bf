// The bulk photo import: the folder scan, the mapping of rows to items by typing and by picking,
// the import into a store over a prepared folder (items, documents, files and thumbnails), a copy
// that fails, a save that fails and its retry, and a picture of the panel with rows.

#include "DataSetReplacements.h"
#include "EndsWithin.h"
#include "FileSizeLimit.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Inventory/BulkImportFiles.h"
#include "ViewControllers/Inventory/BulkImportPanelVC.h"
#include "Views/DXAvatarImageView.h"
#include "Views/GenericSelectionVC.h"
#include "Views/HoverTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRTableTextField.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace {

void writePicture(const QString &path, QSize size, QColor colour, const char *format)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(colour.darker(160));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(size.width() / 5.0, size.height() / 5.0,
                                                                      -size.width() / 5.0, -size.height() / 5.0));
    painter.end();
    QVERIFY(image.save(path, format));
}

// `count` pictures named <prefix>00, <prefix>01 … in `folder`, in the file type `format` names.
void writeNumberedPictures(const QString &folder, int count, QSize size, QColor colour, const char *format,
                           const QString &prefix = QStringLiteral("p"))
{
    const QString suffix = QString::fromLatin1(format).toLower();
    for (int i = 0; i < count; ++i)
        writePicture(QStringLiteral("%1/%2%3.%4").arg(folder, prefix).arg(i, 2, 10, QLatin1Char('0')).arg(suffix),
                     size, colour, format);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A folder of photos as a user would bring it: pictures at the top and in nested folders,
// hidden files and folders, a picture named as text and text named as a picture.
struct PhotoFolder
{
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    PhotoFolder()
    {
        writePicture(path("armchair.jpg"), QSize(1000, 500), QColor(200, 60, 40), "JPG");
        writePicture(path("rooms/bedroom/lamp.jpeg"), QSize(300, 600), QColor(40, 90, 200), "JPG");
        writePicture(path("rooms/stool.png"), QSize(100, 80), QColor(60, 160, 70), "PNG");
        writeBytes(path("rooms/broken.jpg"), QByteArray("not a picture at all"));
        writePicture(path(".secret.jpg"), QSize(50, 50), Qt::black, "JPG");
        writePicture(path(".thumbs/cached.jpg"), QSize(50, 50), Qt::black, "JPG");
        writePicture(path("photo-as.txt"), QSize(50, 50), Qt::black, "PNG");
    }

    QStringList listed() const
    {
        return {path("armchair.jpg"), path("rooms/bedroom/lamp.jpeg"), path("rooms/broken.jpg"),
                path("rooms/stool.png")};
    }
};

// A store over a fresh data folder, loaded.
struct Store
{
    QTemporaryDir root;
    QString folder = root.path() + QStringLiteral("/kavlo");
    ZRData data{folder};

    Store() { data.getApplicationData(); }

    QJsonObject savedFile() const
    {
        return QJsonDocument::fromJson(kavlo::test::fileBytes(folder + QStringLiteral("/appdatafile.json"))).object();
    }
    QV_InventoryItemPtr itemNamed(const QString &name) const
    {
        QV_InventoryItemPtr found;
        for (const auto &item : data.appData->assetscat)
            if (item->Name == name) {
                if (found)
                    return nullptr; // named twice: no single item
                found = item;
            }
        return found;
    }
    QList<ZRM_InventoryDocumentPtr> documentsOf(const QString &itemID) const
    {
        QList<ZRM_InventoryDocumentPtr> list;
        for (const auto &document : data.appData->documents)
            if (document->itemID == itemID)
                list.append(document);
        return list;
    }
};

// The panel in its own window, fed the given folder by its folder button.
struct Panel
{
    BulkImportPanelVC vc;
    QString folderToChoose;

    explicit Panel(ZRData &store) : vc(store)
    {
        vc.folderChooser = [this](QWidget *) { return folderToChoose; };
        vc.resize(520, 480);
        vc.show();
        vc.activateWindow();
        if (!QTest::qWaitForWindowActive(&vc))
            qWarning("the panel did not become active");
    }

    void chooseFolder(const QString &folder)
    {
        folderToChoose = folder;
        QTest::mouseClick(vc.selectFolderButton, Qt::LeftButton);
    }
    // Presses Import and waits until the import has ended and its message is shown; false when
    // it never was.
    [[nodiscard]] bool importUntilTold()
    {
        QTest::mouseClick(vc.importButton, Qt::LeftButton);
        return kavlo::test::waitUntil([this] { return !vc.importIsRunning() && vc.messageLabel->isVisible(); });
    }
    int rowOf(const QString &path) const
    {
        for (int i = 0; i < vc.imageArray->size(); ++i)
            if (vc.imageArray->at(i)->imagePath == path)
                return i;
        return -1;
    }
    // Names the stool's and the armchair's photos, the two that the failure tests import.
    void nameStoolAndChair(const PhotoFolder &photos)
    {
        type(rowOf(photos.path("rooms/stool.png")), "Stool");
        type(rowOf(photos.path("armchair.jpg")), "Chair");
    }
    // Chooses the folder of `photos` and names the stool and the armchair.
    void chooseStoolAndChair(const PhotoFolder &photos)
    {
        chooseFolder(photos.dir.path());
        nameStoolAndChair(photos);
    }
    // Whether every row has its preview.
    bool previewsRead() const
    {
        return vc.imageArray && std::all_of(vc.imageArray->cbegin(), vc.imageArray->cend(),
                                            [](const BulkImportItemPtr &row) { return !row->imageThumbnail.isNull(); });
    }
    BulkCellView *cell(int row) const
    {
        return qobject_cast<BulkCellView *>(vc.mainTableView->viewAtColumn(0, row, false));
    }
    // Clicks the row's mapping field and types the name, ending with Return.
    void type(int row, const QString &name)
    {
        HoverEditTableView *table = vc.mainTableView;
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 120, rect.center().y()));
        KAVLO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cell(row)->mapTo.data()));
        cell(row)->mapTo->selectAll();
        QTest::keyClick(cell(row)->mapTo, Qt::Key_Backspace);
        QTest::keyClicks(cell(row)->mapTo, name);
        QTest::keyClick(cell(row)->mapTo, Qt::Key_Return);
    }
};

QStringList dataFolderFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestBulkImportPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureTypeComesFromTheName_data();
    void pictureTypeComesFromTheName();
    void scanListsPicturesOfNestedFoldersOnly();
    void cancelledFolderChoiceEmptiesTheList();
    void previewsFillInWhileThePanelIsInUse();
    void closingOrChangingFolderWhilePreviewsAreReadIsSafe();
    void typedNamesFollowTabAndPickedItemsTieRows();
    void theItemPickerReadsNoPictureUpFront();
    void movingOnPastTheRowsInSightLeavesTheLastNameAlone();
    void importMakesItemsDocumentsAndFiles();
    void largePhotoGetsAWholeThumbnail();
    void palettedPicturesHaveTrueRowPreviews();
    void failedCopyIsSkippedCountedAndLeftToRetry();
    void noPhotoCopiedClaimsNoneImported();
    void photosThatAreNoFilesAreNamedAndTheImportEnds();
    void photosWhoseCopyCouldNotBeWrittenAreNamed();
    void photosOfOneNameInTwoFoldersAreEachNamedAndCounted();
    void failedSaveIsRetriedAloneAndImportsNothingTwice();
    void aPhotoWhosePickedItemWasDeletedIsLeftAndSaidSo();
    void theDataSetIsNeitherReplacedNorEmptiedUnderAnImport_data();
    void theDataSetIsNeitherReplacedNorEmptiedUnderAnImport();
    void cancelPostsCloseAndSavesNothing();
    void theFolderChooserOpensInThePicturesFolder();
    void nothingToImportIsSaidAndThePanelStays();
    void messagesShowFolderNamesAsTyped();
    void anItemIsPickedWithTheKeyboard();
    void screenshotPanelWithRows();
};

void TestBulkImportPanel::pictureTypeComesFromTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("picture");
    QTest::newRow("jpg") << "a.jpg" << true;
    QTest::newRow("upper case") << "a.JPEG" << true;
    QTest::newRow("png") << "dir.d/a.png" << true;
    QTest::newRow("tiff") << "a.tiff" << true;
    QTest::newRow("gif") << "a.gif" << true;
    QTest::newRow("svg") << "a.svg" << true;
    QTest::newRow("text") << "a.txt" << false;
    QTest::newRow("pdf") << "a.pdf" << false;
    QTest::newRow("no extension") << "jpg" << false;
    QTest::newRow("picture name, other extension") << "a.jpg.zip" << false;
}

void TestBulkImportPanel::pictureTypeComesFromTheName()
{
    QFETCH(QString, name);
    QFETCH(bool, picture);
    QCOMPARE(BulkImportFiles::isImageFileName("/photos/" + name), picture);
}

void TestBulkImportPanel::scanListsPicturesOfNestedFoldersOnly()
{
    PhotoFolder photos;
    Store store;
    Panel panel(store.data);
    QVERIFY(!panel.vc.imageArray.has_value());
    panel.chooseFolder(photos.dir.path());
    KAVLO_TRY_VERIFY(panel.previewsRead());

    QStringList paths;
    for (const auto &row : *panel.vc.imageArray) {
        paths << row->imagePath;
        QCOMPARE(row->imageURL, QUrl::fromLocalFile(row->imagePath));
        QVERIFY(row->inventoryID.isNull());
        QVERIFY(!row->inventoryName.isNull() && row->inventoryName.isEmpty());
        // Every row keeps a small preview only, never the whole picture.
        QVERIFY(!row->imageThumbnail.isNull());
        QVERIFY(row->imageThumbnail.width() <= 80 && row->imageThumbnail.height() <= 80);
    }
    QCOMPARE(paths, photos.listed());
    QCOMPARE(panel.vc.mainTableView->numberOfRows(), 4);
    const QImage armchair = panel.vc.imageArray->at(0)->imageThumbnail;
    QCOMPARE(armchair.size(), QSize(80, 40));
    QVERIFY(panel.cell(0)->imageThumbnail->hasImage());
}

void TestBulkImportPanel::cancelledFolderChoiceEmptiesTheList()
{
    PhotoFolder photos;
    Store store;
    Panel panel(store.data);
    panel.chooseFolder(photos.dir.path());
    QCOMPARE(panel.vc.mainTableView->numberOfRows(), 4);
    panel.chooseFolder(QString());
    QVERIFY(panel.vc.imageArray.has_value());
    QVERIFY(panel.vc.imageArray->isEmpty());
    QCOMPARE(panel.vc.mainTableView->numberOfRows(), 0);
}

// The rows of a folder show at once, before any preview is read; the previews fill in later, in
// the cells in sight too, while a name is being typed, which they leave alone.
void TestBulkImportPanel::previewsFillInWhileThePanelIsInUse()
{
    QTemporaryDir photos;
    writeNumberedPictures(photos.path(), 12, QSize(1200, 900), QColor(30, 140, 60), "JPG");
    writeBytes(photos.path() + QStringLiteral("/p99.jpg"), QByteArray("not a picture at all"));
    Store store;
    Panel panel(store.data);
    panel.chooseFolder(photos.path());

    const QList<BulkImportItemPtr> rows = *panel.vc.imageArray;
    QCOMPARE(rows.size(), 13);
    QCOMPARE(panel.vc.mainTableView->numberOfRows(), 13);
    for (const BulkImportItemPtr &row : rows)
        QVERIFY2(row->imageThumbnail.isNull(), qPrintable(row->imagePath));
    QVERIFY(!panel.cell(0)->imageThumbnail->hasImage());

    // A name typed meanwhile, still being edited when the previews arrive.
    const QRect rect = panel.vc.mainTableView->visualRect(panel.vc.mainTableView->model()->index(0, 0));
    QTest::mouseClick(panel.vc.mainTableView->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 120, rect.center().y()));
    KAVLO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel.cell(0)->mapTo.data()));
    QTest::keyClicks(panel.cell(0)->mapTo, "Sofa");

    KAVLO_TRY_VERIFY(panel.previewsRead());
    for (const BulkImportItemPtr &row : rows)
        QVERIFY(row->imageThumbnail.width() <= 80 && row->imageThumbnail.height() <= 80);
    QCOMPARE(rows[0]->imageThumbnail.size(), QSize(80, 60));
    const QColor green = rows[0]->imageThumbnail.pixelColor(3, 3);
    QVERIFY2(green.green() > green.red() + 60, qPrintable(green.name()));
    // The file that is no picture shows the icon that stands for it.
    QCOMPARE(rows[12]->imageThumbnail, BulkImportFiles::rowPreview(rows[12]->imagePath));
    QVERIFY(panel.cell(0)->imageThumbnail->hasImage());
    QVERIFY(panel.cell(1)->imageThumbnail->hasImage());

    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel.cell(0)->mapTo.data()));
    QCOMPARE(panel.cell(0)->mapTo->text(), QStringLiteral("Sofa"));
    QTest::keyClick(panel.cell(0)->mapTo, Qt::Key_Return);
    QCOMPARE(rows[0]->inventoryName, QStringLiteral("Sofa"));
}

// A panel closed, or given another folder, while previews are still being read: the reading of
// the old rows stops, and none of its previews lands anywhere.
void TestBulkImportPanel::closingOrChangingFolderWhilePreviewsAreReadIsSafe()
{
    QTemporaryDir many;
    writeNumberedPictures(many.path(), 30, QSize(1600, 1200), Qt::darkRed, "PNG");
    QTemporaryDir few;
    writeNumberedPictures(few.path(), 2, QSize(200, 100), QColor(20, 60, 220), "PNG", QStringLiteral("q"));
    Store store;
    {
        auto closed = std::make_unique<Panel>(store.data);
        closed->chooseFolder(many.path());
        QCOMPARE(closed->vc.imageArray->size(), 30);
    }

    Panel panel(store.data);
    panel.chooseFolder(many.path());
    const QList<BulkImportItemPtr> oldRows = *panel.vc.imageArray;
    panel.chooseFolder(few.path());
    KAVLO_TRY_VERIFY(panel.previewsRead());
    QVERIFY(kavlo::test::backgroundWorkDone(&panel.vc));
    QCOMPARE(panel.vc.imageArray->size(), 2);
    for (const BulkImportItemPtr &row : *panel.vc.imageArray) {
        QCOMPARE(row->imageThumbnail.size(), QSize(80, 40));
        const QColor blue = row->imageThumbnail.pixelColor(2, 2);
        QVERIFY2(blue.blue() > blue.red() + 100, qPrintable(blue.name()));
    }
    // The old folder's rows were let go before any of their previews came.
    QVERIFY(std::all_of(oldRows.cbegin(), oldRows.cend(),
                        [](const BulkImportItemPtr &row) { return row->imageThumbnail.isNull(); }));
}

void TestBulkImportPanel::typedNamesFollowTabAndPickedItemsTieRows()
{
    PhotoFolder photos;
    Store store;
    auto desk = store.data.insertNewAssetCategory("Desk", "Oak");
    store.data.insertNewAssetCategory("Shelf", "");
    Panel panel(store.data);
    panel.chooseFolder(photos.dir.path());
    auto &rows = *panel.vc.imageArray;

    // Tab ends the edit and moves to the next row's field.
    panel.type(0, "Sofa");
    QCOMPARE(rows[0]->inventoryName, QStringLiteral("Sofa"));
    QTest::keyClicks(QApplication::focusWidget(), "Chair");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(rows[1]->inventoryName, QStringLiteral("Chair"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel.cell(2)->mapTo.data()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel.cell(1)->mapTo.data()));

    // Picking an item ties row 2 to it and shows its name.
    QTest::mouseClick(panel.cell(2)->selectInventoryItemButton, Qt::LeftButton);
    QCOMPARE(panel.vc.inventorySelectionRowIndex, 2);
    QVERIFY(panel.vc.KWTSelectColumnPopover && panel.vc.KWTSelectColumnPopover->isShown());
    auto *picker = qobject_cast<GenericSelectionVC *>(panel.vc.KWTSelectColumnPopover->contentViewController());
    QVERIFY(picker);
    QCOMPARE(picker->selectionRecords.size(), 2);
    QCOMPARE(picker->selectionRecords[0]->name, QStringLiteral("Desk"));
    QCOMPARE(picker->selectionRecords[0]->subtitle, QStringLiteral("Oak"));
    QVERIFY(!picker->multiSelect);

    // Another picker's choice is not this panel's.
    GenericSelectionVC stranger;
    ZRNotificationCenter::defaultCenter().post(ZRNotification::GenericSelectSelected,
                                               QVariant::fromValue<QObject *>(&stranger));
    QVERIFY(panel.vc.KWTSelectColumnPopover);
    QVERIFY(rows[2]->inventoryID.isNull());

    picker->selectedRecords = {picker->selectionRecords[0]};
    ZRNotificationCenter::defaultCenter().post(ZRNotification::GenericSelectSelected,
                                               QVariant::fromValue<QObject *>(picker));
    QVERIFY(!panel.vc.KWTSelectColumnPopover);
    QCOMPARE(rows[2]->inventoryID, desk->ID);
    QCOMPARE(rows[2]->inventoryName, QStringLiteral("Desk"));
    QCOMPARE(panel.cell(2)->mapTo->text(), QStringLiteral("Desk"));

    // Retyped to the same name it stays tied; to another name it is not tied any more; emptied
    // it is skipped.
    panel.type(2, "Desk");
    QCOMPARE(rows[2]->inventoryID, desk->ID);
    panel.type(2, "Desk lamp");
    QVERIFY(rows[2]->inventoryID.isNull());
    QCOMPARE(rows[2]->inventoryName, QStringLiteral("Desk lamp"));
    panel.type(2, "");
    QVERIFY(rows[2]->inventoryName.isEmpty());

    // Closing the picker forgets the row.
    QTest::mouseClick(panel.cell(3)->selectInventoryItemButton, Qt::LeftButton);
    QCOMPARE(panel.vc.inventorySelectionRowIndex, 3);
    picker = qobject_cast<GenericSelectionVC *>(panel.vc.KWTSelectColumnPopover->contentViewController());
    ZRNotificationCenter::defaultCenter().post(ZRNotification::GenericSelectClosed,
                                               QVariant::fromValue<QObject *>(picker));
    QCOMPARE(panel.vc.inventorySelectionRowIndex, -1);
    QVERIFY(!panel.vc.KWTSelectColumnPopover);
}

// The item picker opens at once over thousands of pictured items: it carries each row's picture
// path, and the picture is read off the GUI thread once the row is in sight.
void TestBulkImportPanel::theItemPickerReadsNoPictureUpFront()
{
    PhotoFolder photos;
    Store store;
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString thumbnail = store.folder + QStringLiteral("/desk_t.jpg");
    QVERIFY(picture.save(thumbnail));
    auto desk = store.data.insertNewAssetCategory("Desk", "Oak");
    auto document = store.data.insertNewInventoryDocument("Desk", "", "", thumbnail, ZRClock::now());
    document->itemID = desk->ID;
    desk->PrimaryDocumentID = document->ID;
    store.data.insertNewAssetCategory("Shelf", "");
    Panel panel(store.data);
    panel.chooseFolder(photos.dir.path());

    QTest::mouseClick(panel.cell(0)->selectInventoryItemButton, Qt::LeftButton);
    QVERIFY(panel.vc.KWTSelectColumnPopover);
    auto *picker = qobject_cast<GenericSelectionVC *>(panel.vc.KWTSelectColumnPopover->contentViewController());
    QVERIFY(picker);
    const QList<GenericSelectionRecordPtr> &rows = picker->selectionRecords;
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0]->imagePath, thumbnail);
    QVERIFY(rows[0]->image.isNull());
    QVERIFY(rows[1]->imagePath.isEmpty());
    KAVLO_TRY_VERIFY(picker->cellAtRow(0) && !picker->cellAtRow(0)->photoField->avImage().isNull());
    const QImage shown = picker->cellAtRow(0)->photoField->avImage();
    QVERIFY(shown.pixelColor(shown.width() / 2, shown.height() / 2).red() > 200);
}

// A folder of many photos is named row after row with Tab or Return. Past the last row in
// sight the editing does not follow (the list is not scrolled), and the row left gives up the
// keyboard: the next name typed must not run on in it ("LampVase" would become an item).
void TestBulkImportPanel::movingOnPastTheRowsInSightLeavesTheLastNameAlone()
{
    QTemporaryDir photos;
    writeNumberedPictures(photos.path(), 20, QSize(40, 30), Qt::darkCyan, "PNG");
    Store store;
    Panel panel(store.data);
    panel.chooseFolder(photos.path());
    auto &rows = *panel.vc.imageArray;
    QCOMPARE(rows.size(), 20);
    HoverEditTableView *table = panel.vc.mainTableView;
    int lastInSight = 0;
    while (lastInSight + 1 < rows.size() && table->viewAtColumn(0, lastInSight + 1, false))
        ++lastInSight;
    QVERIFY2(lastInSight + 1 < rows.size(), "every row is in sight: the table is too tall for the test");

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        panel.type(lastInSight, "Lamp"); // ends with Return
        if (key == Qt::Key_Tab) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(lastInSight, 0)).center() + QPoint(60, 0));
            KAVLO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel.cell(lastInSight)->mapTo.data()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QVERIFY(QApplication::focusWidget() != panel.cell(lastInSight)->mapTo.data());
        QTest::keyClicks(QApplication::focusWidget(), "Vase");
        QCOMPARE(panel.cell(lastInSight)->mapTo->text(), QStringLiteral("Lamp"));
        QCOMPARE(rows[lastInSight]->inventoryName, QStringLiteral("Lamp"));
        QVERIFY(rows[lastInSight + 1]->inventoryName.isEmpty());
    }

    // Within sight the editing still moves on to the next row.
    panel.type(0, "Chair");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel.cell(1)->mapTo.data()));
}

void TestBulkImportPanel::importMakesItemsDocumentsAndFiles()
{
    PhotoFolder photos;
    Store store;
    auto lamp = store.data.insertNewAssetCategory("Lamp", "");
    lamp->PrimaryDocumentID = QStringLiteral("EARLIER-PHOTO");
    auto shelf = store.data.insertNewAssetCategory("Shelf", "");
    Panel panel(store.data);
    panel.chooseFolder(photos.dir.path());
    auto &rows = *panel.vc.imageArray;
    const int armchair = panel.rowOf(photos.path("armchair.jpg"));
    const int lampPhoto = panel.rowOf(photos.path("rooms/bedroom/lamp.jpeg"));
    const int broken = panel.rowOf(photos.path("rooms/broken.jpg"));
    const int stool = panel.rowOf(photos.path("rooms/stool.png"));

    panel.type(armchair, "Chair");    // new
    panel.type(stool, "Chair");       // the same new item
    panel.type(lampPhoto, "Lamp");    // existing, keeps its primary photo
    panel.type(broken, "lamp");       // other letter case: a new item
    const int itemsBefore = int(store.data.appData->assetscat.size());

    kavlo::test::PostRecorder posts;
    QTest::mouseClick(panel.vc.importButton, Qt::LeftButton);
    // The work runs behind the overlay; a second press meanwhile starts nothing.
    ZRProgressOverlay *overlay = ZRProgressOverlay::overlayFor(&panel.vc);
    QVERIFY(overlay);
    QCOMPARE(overlay->label(), QStringLiteral("Saving ..."));
    QVERIFY(panel.vc.importIsRunning());
    panel.vc.importClick();
    KAVLO_TRY_COMPARE(posts.countOf(ZRNotification::BULKImporterImport), 1);
    QCOMPARE(qvariant_cast<QList<BulkImportItemPtr>>(posts.object(ZRNotification::BULKImporterImport)), rows);
    QVERIFY(panel.vc.messageLabel->isHidden());

    QCOMPARE(int(store.data.appData->assetscat.size()), itemsBefore + 2);
    const auto chair = store.itemNamed("Chair");
    const auto lowerLamp = store.itemNamed("lamp");
    QVERIFY(chair && lowerLamp);
    QCOMPARE(chair->sortOrder, 0);
    QVERIFY(chair->desc.isEmpty() && !chair->desc.isNull());
    QCOMPARE(shelf->sortOrder, 0); // the others keep their order

    const auto chairPhotos = store.documentsOf(chair->ID);
    QCOMPARE(chairPhotos.size(), 2);
    QCOMPARE(chair->PrimaryDocumentID, chairPhotos[0]->ID); // the first photo of the list
    QCOMPARE(lamp->PrimaryDocumentID, QStringLiteral("EARLIER-PHOTO"));
    QCOMPARE(store.documentsOf(lamp->ID).size(), 1);
    QCOMPARE(lowerLamp->PrimaryDocumentID, store.documentsOf(lowerLamp->ID).value(0)->ID);

    struct Expect
    {
        ZRM_InventoryDocumentPtr document;
        QString source;
        QString extension;
        QSize thumbnail;
    };
    const QList<Expect> expected{
        {chairPhotos[0], photos.path("armchair.jpg"), "jpg", QSize(229, 280)},
        {chairPhotos[1], photos.path("rooms/stool.png"), "png", QSize(100, 80)},
        {store.documentsOf(lamp->ID)[0], photos.path("rooms/bedroom/lamp.jpeg"), "jpeg", QSize(229, 280)},
        {store.documentsOf(lowerLamp->ID)[0], photos.path("rooms/broken.jpg"), "jpg", QSize()},
    };
    for (const Expect &e : expected) {
        const auto &doc = e.document;
        const auto owner = store.data.getInventoryFromID(doc->itemID);
        QVERIFY(owner);
        QCOMPARE(doc->name, owner->Name);
        QVERIFY(doc->desc.isEmpty() && !doc->desc.isNull());
        QVERIFY(doc->type.isNull());
        QVERIFY(doc->dateAdded.isValid());
        QCOMPARE(doc->path, store.folder + "/" + doc->ID + "." + e.extension);
        QCOMPARE(kavlo::test::fileBytes(doc->path), kavlo::test::fileBytes(e.source));
        QCOMPARE(doc->thumbnail, store.folder + "/" + doc->ID + "_t.jpg");
        QImageReader thumbnail(doc->thumbnail);
        QCOMPARE(thumbnail.format(), QByteArray("jpeg"));
        const QSize size = thumbnail.size();
        QVERIFY2(size.width() <= 229 && size.height() <= 280, qPrintable(doc->thumbnail));
        if (e.thumbnail.isValid())
            QCOMPARE(size, e.thumbnail);
        else
            QVERIFY(!size.isEmpty()); // the file's icon stands for an unreadable picture
    }

    // Saved once, with everything in the data file.
    const QJsonObject saved = store.savedFile();
    QCOMPARE(saved.value("documentsarray").toArray().size(), 4);
    QCOMPARE(saved.value("a_cat").toArray().size(), itemsBefore + 2);
    QCOMPARE(dataFolderFiles(store.folder).size(), 1 + 4 + 4);
}

void TestBulkImportPanel::largePhotoGetsAWholeThumbnail()
{
    // The reader refuses pictures over its memory limit (128 MB, some 33 megapixels); lowered
    // here, a 2000 x 1600 photo stands for a 48-megapixel one.
    struct Limit
    {
        int saved = QImageReader::allocationLimit();
        Limit() { QImageReader::setAllocationLimit(4); }
        ~Limit() { QImageReader::setAllocationLimit(saved); }
    } limit;
    QTemporaryDir photos;
    const QString photo = photos.path() + QStringLiteral("/camera.jpg");
    writePicture(photo, QSize(2000, 1600), QColor(40, 90, 200), "JPG");
    QVERIFY(QImageReader(photo).read().isNull()); // read whole, it is refused

    Store store;
    Panel panel(store.data);
    panel.chooseFolder(photos.path());
    QCOMPARE(panel.vc.imageArray->size(), 1);
    panel.type(0, "Camera");
    kavlo::test::PostRecorder posts;
    QTest::mouseClick(panel.vc.importButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(posts.countOf(ZRNotification::BULKImporterImport), 1);

    const auto camera = store.itemNamed("Camera");
    QVERIFY(camera);
    const auto documents = store.documentsOf(camera->ID);
    QCOMPARE(documents.size(), 1);
    QCOMPARE(kavlo::test::fileBytes(documents[0]->path), kavlo::test::fileBytes(photo));
    // The photo fitted into the whole frame, not the row's small preview.
    const QImage thumbnail(documents[0]->thumbnail);
    QCOMPARE(thumbnail.size(), QSize(229, 280));
    const QColor centre = thumbnail.pixelColor(114, 140);
    QVERIFY2(centre.blue() > centre.red() + 40, qPrintable(centre.name()));
}

void TestBulkImportPanel::palettedPicturesHaveTrueRowPreviews()
{
    // Black on the left, white on the right, in one bit and in a palette per pixel.
    QTemporaryDir photos;
    QImage mono(400, 300, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width() / 2; ++x)
            mono.setPixel(x, y, 0);
    const QString monoPath = photos.path() + QStringLiteral("/scan.png");
    QVERIFY(mono.save(monoPath, "PNG"));
    QCOMPARE(QImageReader(monoPath).imageFormat(), QImage::Format_Mono);
    const QString indexedPath = photos.path() + QStringLiteral("/drawing.png");
    QVERIFY(mono.convertToFormat(QImage::Format_Indexed8).save(indexedPath, "PNG"));

    for (const QString &path : {monoPath, indexedPath}) {
        const QImage preview = BulkImportFiles::rowPreview(path);
        QCOMPARE(preview.size(), QSize(80, 60));
        for (int y : {2, 30, 57}) {
            for (int x = 0; x < 36; ++x)
                QVERIFY2(qGray(preview.pixel(x, y)) < 40, qPrintable(QStringLiteral("%1 at %2,%3").arg(path).arg(x).arg(y)));
            for (int x = 44; x < 80; ++x)
                QVERIFY2(qGray(preview.pixel(x, y)) > 215, qPrintable(QStringLiteral("%1 at %2,%3").arg(path).arg(x).arg(y)));
        }
    }
}

void TestBulkImportPanel::failedCopyIsSkippedCountedAndLeftToRetry()
{
    PhotoFolder photos;
    Store store;
    Panel panel(store.data);
    panel.chooseFolder(photos.dir.path());
    const int gone = panel.rowOf(photos.path("rooms/stool.png"));
    const int kept = panel.rowOf(photos.path("armchair.jpg"));
    panel.type(gone, "Stool");
    panel.type(kept, "Chair");
    const BulkImportItemPtr goneRow = panel.vc.imageArray->at(gone);
    const QByteArray stoolBytes = kavlo::test::fileBytes(photos.path("rooms/stool.png"));
    QVERIFY(QFile::remove(photos.path("rooms/stool.png")));

    kavlo::test::PostRecorder posts;
    QTest::mouseClick(panel.vc.importButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(posts.countOf(ZRNotification::dataReFetched), 1);
    QCOMPARE(posts.countOf(ZRNotification::BULKImporterImport), 0);
    QVERIFY(panel.vc.messageLabel->isVisible());
    // The message says why, so a missing file is told from a full disk.
    QVERIFY2(panel.vc.messageLabel->text().contains("1 photo could not be copied")
                 && panel.vc.messageLabel->text().contains("\"rooms/stool.png\" could not be read"),
             qPrintable(panel.vc.messageLabel->text()));

    // The copied photo is in and saved; the failed one left no record, no file and no item.
    const auto chair = store.itemNamed("Chair");
    QVERIFY(chair);
    QCOMPARE(store.documentsOf(chair->ID).size(), 1);
    QVERIFY(!store.itemNamed("Stool"));
    QCOMPARE(store.data.appData->documents.size(), 1);
    QCOMPARE(store.savedFile().value("documentsarray").toArray().size(), 1);
    QCOMPARE(dataFolderFiles(store.folder).size(), 1 + 2);

    // The list keeps the rows not imported: the failed one and the unnamed ones.
    QVERIFY(panel.vc.imageArray->contains(goneRow));
    QCOMPARE(panel.vc.imageArray->size(), 3);

    // Once the file is back, importing again brings that photo alone.
    writeBytes(photos.path("rooms/stool.png"), stoolBytes);
    QTest::mouseClick(panel.vc.importButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(posts.countOf(ZRNotification::BULKImporterImport), 1);
    QCOMPARE(store.data.appData->documents.size(), 2);
    QCOMPARE(store.documentsOf(chair->ID).size(), 1);
    QVERIFY(store.itemNamed("Stool"));
}

// A photo that is no ordinary file is named as one that could not be read, and the rest come in.
// A link to /dev/zero in the folder is listed with its type's icon; a photo replaced by a named
// pipe after the scan held the import for good (its opening waits for a writer).
void TestBulkImportPanel::photosThatAreNoFilesAreNamedAndTheImportEnds()
{
    const MustEndWithin watch(60, "a bulk import of a named pipe and a device");
    PhotoFolder photos;
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), photos.path("rooms/zero.jpg")));
    Store store;
    Panel panel(store.data);
    panel.chooseFolder(photos.dir.path());
    KAVLO_TRY_VERIFY(panel.previewsRead());
    QCOMPARE(panel.vc.imageArray->size(), 5);
    panel.nameStoolAndChair(photos);
    panel.type(panel.rowOf(photos.path("rooms/zero.jpg")), "Zero");
    QVERIFY(QFile::remove(photos.path("rooms/stool.png")));
    QVERIFY(::mkfifo(QFile::encodeName(photos.path("rooms/stool.png")).constData(), 0600) == 0);

    kavlo::test::PostRecorder posts;
    QVERIFY(panel.importUntilTold());
    const QString message = panel.vc.messageLabel->text();
    QVERIFY2(message.contains("2 photos could not be copied") && message.contains("\"rooms/stool.png\" could not be read")
                 && message.contains("\"rooms/zero.jpg\" could not be read"),
             qPrintable(message));
    QVERIFY(store.itemNamed("Chair"));
    QVERIFY(!store.itemNamed("Stool") && !store.itemNamed("Zero"));
    QCOMPARE(store.data.appData->documents.size(), 1);
}

// When every named photo fails, nothing came in: the message must not speak of other photos
// imported, and the data set is as it was.
void TestBulkImportPanel::noPhotoCopiedClaimsNoneImported()
{
    PhotoFolder photos;
    Store store;
    Panel panel(store.data);
    panel.chooseStoolAndChair(photos);
    QVERIFY(QFile::remove(photos.path("rooms/stool.png")));
    QVERIFY(QFile::remove(photos.path("armchair.jpg")));

    kavlo::test::PostRecorder posts;
    QVERIFY(panel.importUntilTold());
    const QString message = panel.vc.messageLabel->text();
    QVERIFY2(message.contains("2 photos could not be copied"), qPrintable(message));
    // Each photo is named: the rows show no file names, so only the message tells which they are.
    QVERIFY2(message.contains("\"rooms/stool.png\" could not be read") && message.contains("\"armchair.jpg\" could not be read"),
             qPrintable(message));
    QVERIFY2(!message.contains("other photos were imported"), qPrintable(message));
    QCOMPARE(posts.countOf(ZRNotification::BULKImporterImport), 0);
    QVERIFY(store.data.appData->documents.isEmpty());
    QVERIFY(store.data.appData->assetscat.isEmpty());
    QCOMPARE(panel.vc.imageArray->size(), 4);
}

// A copy that cannot be written is said of the data folder's file, named by an ID: the message
// names the photo too.
void TestBulkImportPanel::photosWhoseCopyCouldNotBeWrittenAreNamed()
{
    PhotoFolder photos;
    Store store;
    Panel panel(store.data);
    panel.chooseStoolAndChair(photos);
    {
        const FileSizeLimit limit(1); // no copy fits
        QVERIFY(panel.importUntilTold());
    }
    QString message = panel.vc.messageLabel->text();
    if (!message.contains("could not be copied")) {
        // The save failed under the limit too: the retry tells the rest.
        QTest::mouseClick(panel.vc.importButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!panel.vc.importIsRunning() && panel.vc.messageLabel->text().contains("could not be copied"));
        message = panel.vc.messageLabel->text();
    }
    QVERIFY2(message.contains("2 photos could not be copied"), qPrintable(message));
    QVERIFY2(message.contains("\"rooms/stool.png\"") && message.contains("\"armchair.jpg\""), qPrintable(message));
    // Each names the cause the user can act on (the size limit stands in for a full disk).
    QCOMPARE(message.count(QString::fromLocal8Bit(std::strerror(EFBIG))), 2);
    QVERIFY2(!message.contains("Unknown error"), qPrintable(message));
    QVERIFY(store.data.appData->documents.isEmpty());
}

// Photos of one name in two folders that fail alike were named once, and "And N more" counted
// one too few: each failed photo is named by its path within the folder and counted.
void TestBulkImportPanel::photosOfOneNameInTwoFoldersAreEachNamedAndCounted()
{
    QTemporaryDir photos;
    writePicture(photos.path() + "/2023/IMG_0001.jpg", QSize(40, 30), Qt::red, "JPG");
    writePicture(photos.path() + "/2024/IMG_0001.jpg", QSize(40, 30), Qt::blue, "JPG");
    writeNumberedPictures(photos.path() + "/more", 9, QSize(40, 30), Qt::green, "PNG");
    Store store;
    Panel panel(store.data);
    panel.chooseFolder(photos.path());
    QCOMPARE(panel.vc.imageArray->size(), 11);
    for (const BulkImportItemPtr &row : *panel.vc.imageArray)
        row->inventoryName = "Shelf";
    QVERIFY(QDir(photos.path()).removeRecursively());

    QVERIFY(panel.importUntilTold());
    const QString message = panel.vc.messageLabel->text();
    QVERIFY2(message.contains("11 photos could not be copied"), qPrintable(message));
    QVERIFY2(message.contains("\"2023/IMG_0001.jpg\" could not be read")
                 && message.contains("\"2024/IMG_0001.jpg\" could not be read"),
             qPrintable(message));
    // Eight are named; the other three are counted.
    QCOMPARE(message.count("could not be read"), 8);
    QVERIFY2(message.contains("And 3 more."), qPrintable(message));
    QVERIFY(store.data.appData->documents.isEmpty());
    QStringList files = dataFolderFiles(store.folder);
    files.removeAll("appdatafile.json");
    QCOMPARE(files, QStringList());
}

void TestBulkImportPanel::failedSaveIsRetriedAloneAndImportsNothingTwice()
{
    PhotoFolder photos;
    Store store;
    Panel panel(store.data);
    panel.chooseFolder(photos.dir.path());
    panel.type(panel.rowOf(photos.path("armchair.jpg")), "Chair");
    panel.type(panel.rowOf(photos.path("rooms/stool.png")), "Stool");
    // A folder where the data file belongs makes every write fail.
    const QString dataFile = store.folder + QStringLiteral("/appdatafile.json");
    QFile::remove(dataFile);
    QVERIFY(QDir().mkpath(dataFile));

    kavlo::test::PostRecorder posts;
    QTest::mouseClick(panel.vc.importButton, Qt::LeftButton);
    KAVLO_TRY_VERIFY(panel.vc.saveIsPending());
    QVERIFY(!panel.vc.importIsRunning());
    QCOMPARE(posts.countOf(ZRNotification::BULKImporterImport), 0);
    QVERIFY(panel.vc.messageLabel->isVisible());
    QVERIFY(!panel.vc.messageLabel->text().isEmpty());
    QCOMPARE(panel.vc.messageLabel->palette().color(QPalette::Window).red(), 0xd9);
    QCOMPARE(store.data.appData->documents.size(), 2);
    const QStringList filesAfterFirst = dataFolderFiles(store.folder);

    QVERIFY(QDir(dataFile).removeRecursively());
    QTest::mouseClick(panel.vc.importButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(posts.countOf(ZRNotification::BULKImporterImport), 1);
    QVERIFY(!panel.vc.saveIsPending());
    QCOMPARE(store.data.appData->documents.size(), 2);
    QCOMPARE(store.data.appData->assetscat.size(), 2);
    QCOMPARE(dataFolderFiles(store.folder), QStringList(filesAfterFirst) << "appdatafile.json");
    QCOMPARE(store.savedFile().value("documentsarray").toArray().size(), 2);
}

// The panel stays open while the Items screen works: an item picked for a photo can be deleted
// before Import. That photo is not imported, and the panel says so instead of closing as if
// every photo had come in.
void TestBulkImportPanel::aPhotoWhosePickedItemWasDeletedIsLeftAndSaidSo()
{
    PhotoFolder photos;
    Store store;
    auto desk = store.data.insertNewAssetCategory("Desk", "Oak");
    Panel panel(store.data);
    panel.chooseFolder(photos.dir.path());
    const int picked = panel.rowOf(photos.path("armchair.jpg"));
    panel.type(panel.rowOf(photos.path("rooms/stool.png")), "Stool");
    QTest::mouseClick(panel.cell(picked)->selectInventoryItemButton, Qt::LeftButton);
    auto *picker = qobject_cast<GenericSelectionVC *>(panel.vc.KWTSelectColumnPopover->contentViewController());
    QVERIFY(picker);
    picker->selectedRecords = {picker->selectionRecords[0]};
    ZRNotificationCenter::defaultCenter().post(ZRNotification::GenericSelectSelected,
                                               QVariant::fromValue<QObject *>(picker));
    const BulkImportItemPtr pickedRow = panel.vc.imageArray->at(picked);
    QCOMPARE(pickedRow->inventoryID, desk->ID);
    store.data.deleteInventoryItem(desk);

    kavlo::test::PostRecorder posts;
    QTest::mouseClick(panel.vc.importButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(posts.countOf(ZRNotification::dataReFetched), 1);
    QCOMPARE(posts.countOf(ZRNotification::BULKImporterImport), 0);
    QVERIFY(panel.vc.messageLabel->isVisible());
    QVERIFY2(panel.vc.messageLabel->text().contains("no longer exists"), qPrintable(panel.vc.messageLabel->text()));
    // The other photo is in; the orphaned one left no document and no file, and waits, unmapped.
    QVERIFY(store.itemNamed("Stool"));
    QCOMPARE(store.data.appData->documents.size(), 1);
    QCOMPARE(dataFolderFiles(store.folder).size(), 1 + 2);
    QVERIFY(panel.vc.imageArray->contains(pickedRow));
    QVERIFY(pickedRow->inventoryName.isEmpty());
    QVERIFY(pickedRow->inventoryID.isEmpty());

    panel.type(int(panel.vc.imageArray->indexOf(pickedRow)), "Armchair");
    QTest::mouseClick(panel.vc.importButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(posts.countOf(ZRNotification::BULKImporterImport), 1);
    QCOMPARE(store.documentsOf(store.itemNamed("Armchair")->ID).size(), 1);
    QCOMPARE(store.data.appData->documents.size(), 2);
}

// The window stays usable while an import copies its photos: a restore or the sample data put
// another data set in place before the photos were recorded and saved (their files then named by
// nothing, the import reported done), and delete-all saw the import's items come back after it.
// Each is refused while the import runs, and goes ahead once it has finished.
void TestBulkImportPanel::theDataSetIsNeitherReplacedNorEmptiedUnderAnImport_data()
{
    kavlo::test::addDataSetReplacementRows();
}

void TestBulkImportPanel::theDataSetIsNeitherReplacedNorEmptiedUnderAnImport()
{
    QFETCH(kavlo::test::DataSetReplacement, replacement);
    QTemporaryDir elsewhere;
    const QString archive = kavlo::test::backupOfOneItem(elsewhere);
    QVERIFY(!archive.isEmpty());
    PhotoFolder photos;
    Store store;
    Panel panel(store.data);
    panel.chooseStoolAndChair(photos);

    kavlo::test::PostRecorder posts;
    QTest::mouseClick(panel.vc.importButton, Qt::LeftButton);
    QVERIFY(panel.vc.importIsRunning());
    const std::optional<QString> refusal = kavlo::test::replaceDataSet(store.data, replacement, archive);
    QVERIFY(refusal.has_value());
    QVERIFY2(refusal->contains("A photo import is still adding files"), qPrintable(*refusal));

    KAVLO_TRY_COMPARE(posts.countOf(ZRNotification::BULKImporterImport), 1);
    QVERIFY(store.itemNamed("Stool") && store.itemNamed("Chair"));
    QCOMPARE(store.savedFile().value("documentsarray").toArray().size(), 2);
    QCOMPARE(dataFolderFiles(store.folder).size(), 1 + 2 + 2);

    const std::optional<QString> later = kavlo::test::replaceDataSet(store.data, replacement, archive);
    QVERIFY2(!later, qPrintable(later.value_or(QString())));
    QVERIFY(!store.itemNamed("Stool"));
}

// The folder chooser opened in whatever folder the program was started from; it opens in the
// Pictures folder, or the home folder when there is none.
void TestBulkImportPanel::theFolderChooserOpensInThePicturesFolder()
{
    Store store;
    BulkImportPanelVC panel(store.data);
    panel.show();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    for (const bool picturesFolder : {false, true}) {
        QDir(pictures).removeRecursively();
        if (picturesFolder)
            QVERIFY(QDir().mkpath(pictures));
        QString shown;
        QTimer::singleShot(0, &panel, [&] {
            if (auto *chooser = panel.findChild<QFileDialog *>()) {
                shown = chooser->directory().absolutePath();
                chooser->reject();
            }
        });
        QTest::mouseClick(panel.selectFolderButton, Qt::LeftButton);
        QCOMPARE(shown, picturesFolder ? pictures : QDir::homePath());
    }
    QDir(pictures).removeRecursively();
}

void TestBulkImportPanel::cancelPostsCloseAndSavesNothing()
{
    PhotoFolder photos;
    Store store;
    Panel panel(store.data);
    panel.chooseFolder(photos.dir.path());
    panel.type(0, "Chair");
    kavlo::test::PostRecorder posts;
    QTest::mouseClick(panel.vc.cancelButton, Qt::LeftButton);
    QCOMPARE(posts.countOf(ZRNotification::BULKImporterClose), 1);
    QVERIFY(posts.object(ZRNotification::BULKImporterClose).isNull());
    QVERIFY(kavlo::test::backgroundWorkDone(&panel.vc));
    QCOMPARE(posts.countOf(ZRNotification::BULKImporterImport), 0);
    QVERIFY(store.data.appData->documents.isEmpty());
    QVERIFY(!QFile::exists(store.folder + QStringLiteral("/appdatafile.json")));
}

// A folder without pictures, or an Import with no photo named, imports nothing: the panel says
// so and stays, instead of closing as after an import.
void TestBulkImportPanel::nothingToImportIsSaidAndThePanelStays()
{
    QTemporaryDir empty;
    writeBytes(empty.path() + QStringLiteral("/notes.txt"), "no pictures here");
    PhotoFolder photos;
    Store store;
    Panel panel(store.data);
    kavlo::test::PostRecorder posts;

    panel.chooseFolder(empty.path());
    QCOMPARE(panel.vc.mainTableView->numberOfRows(), 0);
    QVERIFY(panel.vc.messageLabel->isVisible());
    QVERIFY2(panel.vc.messageLabel->text().contains(QFileInfo(empty.path()).fileName())
                 && panel.vc.messageLabel->text().contains("no pictures"),
             qPrintable(panel.vc.messageLabel->text()));

    struct Step
    {
        const char *what;
        QString folder; // chosen before Import; null: none chosen again
        const char *message;
    };
    const Step steps[] = {
        {"no photo listed", QString(), "Select Folder"},
        {"no photo named", photos.dir.path(), "name"},
    };
    for (const Step &step : steps) {
        if (!step.folder.isNull())
            panel.chooseFolder(step.folder);
        QTest::mouseClick(panel.vc.importButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&panel.vc));
        QCOMPARE(posts.countOf(ZRNotification::BULKImporterImport), 0);
        QVERIFY2(panel.vc.messageLabel->isVisible(), step.what);
        QVERIFY2(panel.vc.messageLabel->text().contains(QString::fromLatin1(step.message)),
                 qPrintable(panel.vc.messageLabel->text()));
        QVERIFY(store.data.appData->documents.isEmpty());
    }

    // Named, the photo is imported as always.
    panel.type(0, "Chair");
    QTest::mouseClick(panel.vc.importButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(posts.countOf(ZRNotification::BULKImporterImport), 1);
    QCOMPARE(store.data.appData->documents.size(), 1);
}

void TestBulkImportPanel::messagesShowFolderNamesAsTyped()
{
    // A folder named like markup: the message names it as it is, not as bold text or a picture.
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/<b>Attic <img src=\"x.png\">");
    QVERIFY(QDir().mkpath(folder));
    Store store;
    Panel panel(store.data);

    panel.chooseFolder(folder);
    QLabel *label = panel.vc.messageLabel;
    QVERIFY(label->isVisible());
    QVERIFY2(label->text().contains(QStringLiteral("<b>Attic <img")), qPrintable(label->text()));
    const bool literal = label->textFormat() == Qt::PlainText
                         || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
    QVERIFY2(literal, qPrintable(label->text()));
}

void TestBulkImportPanel::anItemIsPickedWithTheKeyboard()
{
    PhotoFolder photos;
    Store store;
    store.data.insertNewAssetCategory("Desk", "Oak");
    auto shelf = store.data.insertNewAssetCategory("Shelf", "");
    Panel panel(store.data);
    panel.chooseFolder(photos.dir.path());

    // Tab from the folder button reaches the list; the arrows choose a row and Space opens its
    // item picker, where the arrows and Return choose the item.
    panel.vc.selectFolderButton->setFocus();
    QTest::keyClick(panel.vc.selectFolderButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel.vc.mainTableView));
    panel.vc.mainTableView->selectRowAlone(1);
    QTest::keyClick(panel.vc.mainTableView, Qt::Key_Space);
    QCOMPARE(panel.vc.inventorySelectionRowIndex, 1);
    QVERIFY(panel.vc.KWTSelectColumnPopover && panel.vc.KWTSelectColumnPopover->isShown());
    auto *picker = qobject_cast<GenericSelectionVC *>(panel.vc.KWTSelectColumnPopover->contentViewController());
    QVERIFY(picker);
    KAVLO_TRY_VERIFY(picker->mainTableView->hasFocus());
    picker->mainTableView->selectRowAlone(1);
    QTest::keyClick(picker->mainTableView, Qt::Key_Return);
    QCOMPARE(panel.vc.imageArray->at(1)->inventoryID, shelf->ID);
    QCOMPARE(panel.cell(1)->mapTo->text(), QStringLiteral("Shelf"));
}

void TestBulkImportPanel::screenshotPanelWithRows()
{
    PhotoFolder photos;
    Store store;
    store.data.insertNewAssetCategory("Desk", "Oak");
    Panel panel(store.data);
    panel.chooseFolder(photos.dir.path());
    panel.type(0, "Armchair");
    panel.type(1, "Desk");
    QVERIFY(kavlo::test::backgroundWorkDone(&panel.vc));
    const QImage shot = panel.vc.grab().toImage();
    QVERIFY(kavlo::test::writeShot(shot, QStringLiteral("bulk_import_panel.png")));
    QVERIFY(!shot.isNull());
}

KAVLO_TEST_MAIN(TestBulkImportPanel)
#include "tst_BulkImportPanel.moc"
