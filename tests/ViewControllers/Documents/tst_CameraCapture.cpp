// The camera screen: with no camera (as on this machine, through Qt Multimedia itself) it says so
// and taking a photo does nothing; with a stand-in camera, the camera list's choice, the still
// fitted into the chosen size when it arrives (bands for other proportions), the size asked of the
// camera (never less than the still), the notification that hands the still over, the camera
// stopped however the popover closes, and a still taken from the Items screen stored as a new
// document. Pictures of the screen are saved (in KAVLO_SCREENSHOT_DIR when set).

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRNotificationNames.h"
#include "PostRecorder.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Documents/CameraCaptureVC.h"
#include "ViewControllers/Documents/ImageBrowserVC.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRItemDetailsView.h"
#include "ViewControllers/Inventory/ZRItemTabsView.h"
#include "Views/HoverTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRThumbnailCache.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

namespace {

// Cameras as the test says: which exist, which can be attached, what a still looks like.
struct FakeCameraState
{
    // A camera's position in this list is its device index: preferred, broken and attached all
    // refer to it.
    QStringList names;
    int preferred = 0;
    // Indices that devices() still lists but setDevice() refuses, for a camera that is present and
    // cannot be opened.
    QSet<int> broken;
    QImage frame;
    bool running = false;
    // -1 means nothing is attached. hasInput() is derived from this alone, so stop() leaves the
    // input in place and only ends the running state.
    int attached = -1;
    // The size last asked for, whether through setDevice() or setLeastResolution(). A default
    // QSize() stands for no minimum.
    QSize least;
    // Counts only the stills accepted; a call refused for lack of input leaves it unchanged.
    int captures = 0;
};

// Kept outside the source because the screen creates its own source through the factory. The tests
// can set the cameras up before a screen exists and still read the running state after the screen
// has been destroyed.
FakeCameraState g_camera;

// Holds no state of its own: each call reads or writes g_camera. Frames and stills are sent as
// queued signals, so they arrive only once the event loop runs, after the call that asked for them
// has returned.
class FakeCameraSource : public ZRCameraSource
{
public:
    QList<ZRCameraDevice> devices() const override
    {
        QList<ZRCameraDevice> list;
        for (const QString &name : g_camera.names)
            list.append({name, name});
        return list;
    }
    // The preferred index is passed on unchecked, so a test must keep it within names; an empty
    // list gives -1.
    int defaultDeviceIndex() const override { return g_camera.names.isEmpty() ? -1 : g_camera.preferred; }
    bool setDevice(int index, const QSize &least) override
    {
        // The old camera is let go before the new index is checked, so a refusal leaves no input
        // at all. With index 1 broken and 0 attached, setDevice(1) returns false with attached at
        // -1 and running false.
        g_camera.running = false;
        g_camera.attached = -1;
        if (index < 0 || index >= g_camera.names.size() || g_camera.broken.contains(index))
            return false;
        g_camera.attached = index;
        g_camera.least = least;
        return true;
    }
    bool hasInput() const override { return g_camera.attached >= 0; }
    void setLeastResolution(const QSize &least) override { g_camera.least = least; }
    void start() override
    {
        // Starting without an attached camera does nothing, and no preview frame is sent.
        g_camera.running = hasInput();
        if (g_camera.running) {
            // The frame is copied now, so a later change to g_camera.frame does not alter what is
            // delivered. Naming this as the context drops the queued call if the source is
            // destroyed first.
            const QImage frame = g_camera.frame;
            QMetaObject::invokeMethod(this, [this, frame] { Q_EMIT previewFrame(frame); }, Qt::QueuedConnection);
        }
    }
    void stop() override { g_camera.running = false; }
    bool isRunning() const override { return g_camera.running; }
    bool captureStill() override
    {
        if (!hasInput())
            return false;
        ++g_camera.captures;
        const QImage still = g_camera.frame;
        QMetaObject::invokeMethod(this, [this, still] { Q_EMIT stillCaptured(still); }, Qt::QueuedConnection);
        return true;
    }
};

// Call this before building the screen, which attaches and starts the preferred camera while it is
// being constructed. The default frame is 1280 x 960, a 4:3 picture.
void useFakeCameras(const QStringList &names, int preferred = 0)
{
    // Assigning a fresh state clears the broken indices, the counter and the running flag left by
    // the test before.
    g_camera = FakeCameraState();
    g_camera.names = names;
    g_camera.preferred = preferred;
    g_camera.frame = QImage(1280, 960, QImage::Format_RGB32);
    g_camera.frame.fill(QColor(40, 120, 200));
    // The factory stays replaced after the test ends, so each test that builds a screen first
    // calls this function or useSystemCameras().
    ZRCameraSource::factory() = [] { return std::make_unique<FakeCameraSource>(); };
}

void useSystemCameras()
{
    ZRCameraSource::factory() = [] { return makeSystemCameraSource(); };
}

ZRData &store()
{
    return ZRData::shared();
}

} // namespace

// Qt Test runs the private slots as tests, calling init() before each one and once for each data
// row. A slot ending in _data supplies the rows for the test of the same name.
class TestCameraCapture : public QObject
{
    Q_OBJECT

private:
    // Needs an attached camera, since the click has to land on an enabled button. The still
    // arrives queued, so this waits until the image's cache key changes; comparing keys rather
    // than pixels lets a second, identical-looking picture count as new.
    void take(CameraCaptureVC &camera)
    {
        const QImage before = camera.still();
        QTest::mouseClick(camera.takeSnapBtn, Qt::LeftButton);
        KAVLO_TRY_VERIFY(camera.still().cacheKey() != before.cacheKey());
    }

private Q_SLOTS:
    void init()
    {
        // A captureImageSize stored by one test would otherwise decide the size the next screen
        // starts with.
        QSettings().clear();
    }

    void withoutACameraItSaysSoAndTakesNothing()
    {
        useSystemCameras();
        CameraCaptureVC camera;
        camera.show();
        QVERIFY(QTest::qWaitForWindowExposed(&camera));
        // The result depends on the machine, so the test is skipped where Qt Multimedia does find
        // a camera.
        if (camera.cameraCombo->count() > 0)
            QSKIP("This computer has a camera");
        QCOMPARE(camera.cameraCombo->currentIndex(), -1);
        QCOMPARE(camera.errorStringCtl->text(), QStringLiteral("Error: Couldn't initialize the capture input"));
        QCOMPARE(camera.videoPreview->placeholderText(), QStringLiteral("No camera was found on this computer."));
        QVERIFY(!camera.source()->hasInput());
        QVERIFY(!camera.source()->isRunning());
        QVERIFY(!camera.takeSnapBtn->isEnabled());
        // Called directly because a disabled button ignores clicks; the action itself must also
        // refuse.
        camera.takeSnapAction();
        QTest::qWait(50); // a still would come back queued
        QVERIFY(camera.still().isNull());
        QVERIFY(!camera.useImageBtn->isEnabled());
        // The rest stays usable: the size list still stores its choice.
        camera.resolutionCombo->setCurrentIndex(1);
        camera.resolutionChangeAction();
        // What is stored is the index in the list, not the size in pixels.
        QCOMPARE(QSettings().value("captureImageSize").toInt(), 1);
        kavlo::test::saveShot(&camera, "camera-without-a-camera.png");
    }

    void theCameraListSelectsTheDefaultCamera_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("preferred");
        QTest::addColumn<int>("selected");
        QTest::newRow("one camera") << QStringList{"Built-in"} << 0 << 0;
        QTest::newRow("two, the second the default") << QStringList{"Built-in", "USB"} << 1 << 1;
        QTest::newRow("three, the first the default") << QStringList{"A", "B", "C"} << 0 << 0;
    }
    void theCameraListSelectsTheDefaultCamera()
    {
        QFETCH(QStringList, names);
        QFETCH(int, preferred);
        QFETCH(int, selected);
        useFakeCameras(names, preferred);
        CameraCaptureVC camera;
        QCOMPARE(camera.cameraCombo->count(), names.size());
        QCOMPARE(camera.cameraCombo->currentIndex(), selected);
        QCOMPARE(g_camera.attached, preferred);
        QVERIFY(g_camera.running);
        QVERIFY(camera.errorStringCtl->text().isEmpty());
        // The live picture reaches the preview.
        KAVLO_TRY_COMPARE(camera.videoPreview->frame().size(), QSize(1280, 960));
    }

    // In the 16:9 row, 1280 x 720 shrinks by 4 to 320 x 180, which leaves 60 of the 240 rows: 30
    // above and 30 below. Index 2 and no selection both keep the size of the frame.
    void theStillIsFittedIntoTheSizeChosenWhenItArrives_data()
    {
        QTest::addColumn<int>("sizeIndex");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("still");
        QTest::addColumn<bool>("bands");
        QTest::newRow("4:3 into 320 x 240") << 0 << QSize(1280, 960) << QSize(320, 240) << false;
        QTest::newRow("16:9 into 320 x 240") << 0 << QSize(1280, 720) << QSize(320, 240) << true;
        QTest::newRow("4:3 into 640 x 480") << 1 << QSize(1280, 960) << QSize(640, 480) << false;
        QTest::newRow("as captured") << 2 << QSize(1280, 720) << QSize(1280, 720) << false;
        QTest::newRow("nothing selected") << -1 << QSize(1280, 720) << QSize(1280, 720) << false;
    }
    void theStillIsFittedIntoTheSizeChosenWhenItArrives()
    {
        QFETCH(int, sizeIndex);
        QFETCH(QSize, frame);
        QFETCH(QSize, still);
        QFETCH(bool, bands);
        useFakeCameras({"Built-in"});
        // QImage::scaled() ignores proportions by default, so the frame becomes exactly the row's
        // size, here turning 4:3 into 16:9.
        g_camera.frame = g_camera.frame.scaled(frame);
        CameraCaptureVC camera;
        camera.resolutionCombo->setCurrentIndex(sizeIndex);
        // Setting the index in code does not emit QComboBox::activated, which reports a user's
        // pick, so the action is called explicitly.
        camera.resolutionChangeAction();
        take(camera);
        QCOMPARE(camera.still().size(), still);
        QVERIFY(camera.useImageBtn->isEnabled());
        // Transparent bands above and below a wider picture; a filled canvas otherwise.
        QCOMPARE(camera.still().pixelColor(still.width() / 2, 2).alpha() == 0, bands);
        // The centre is covered by the picture in each row, with or without bands, so it must be
        // opaque.
        QCOMPARE(camera.still().pixelColor(still.width() / 2, still.height() / 2).alpha(), 255);

        // Changing the size afterwards does not rescale the still shown.
        camera.resolutionCombo->setCurrentIndex(sizeIndex == 1 ? 0 : 1);
        // The new index differs from the old in each row: 1 becomes 0, while 0, 2 and -1 become 1.
        camera.resolutionChangeAction();
        QCOMPARE(camera.still().size(), still);
    }

    // The snapshot beside the live picture has a pixel for each of the screen's: the entry
    // tst_CameraCapture_dense runs this again on a screen scaled by 2.
    void theSnapshotIsSharpOnADenseScreen()
    {
        useFakeCameras({"Built-in"});
        CameraCaptureVC camera;
        camera.show();
        QVERIFY(QTest::qWaitForWindowExposed(&camera));
        take(camera);
        const QPixmap shown = camera.snapImageView->pixmap();
        const qreal ratio = camera.snapImageView->devicePixelRatioF();
        // The room is in logical units while the pixmap's width() and height() count real pixels,
        // hence the ratio in the last check. At ratio 2, a room of 200 x 150 holds a 4:3 still of
        // 400 x 300 pixels.
        const QSize room = camera.snapImageView->contentsRect().size();
        QCOMPARE(shown.devicePixelRatio(), ratio);
        QVERIFY(shown.deviceIndependentSize().width() <= room.width() && shown.deviceIndependentSize().height() <= room.height());
        // Only one side has to fill the room, as the proportions may leave the other short; the 1
        // allows for rounding.
        QVERIFY(shown.width() >= qRound(room.width() * ratio) - 1 || shown.height() >= qRound(room.height() * ratio) - 1);
    }

    void theCameraCapturesAtLeastTheChosenSize()
    {
        useFakeCameras({"Built-in"});
        // Stored before the screen is built, because the constructor reads it to select the size
        // and to ask the camera for at least 640 x 480.
        QSettings().setValue("captureImageSize", 1);
        CameraCaptureVC camera;
        QCOMPARE(camera.resolutionCombo->currentIndex(), 1);
        QCOMPARE(g_camera.least, QSize(640, 480));
        camera.resolutionCombo->setCurrentIndex(2);
        camera.resolutionChangeAction();
        // Index 2 keeps the picture as captured, so the earlier minimum of 640 x 480 has to be
        // withdrawn, not left standing.
        QCOMPARE(g_camera.least, QSize());
        QCOMPARE(QSettings().value("captureImageSize").toInt(), 2);
    }

    void aStoredSizeTheListLacksSelectsNothing()
    {
        useFakeCameras({"Built-in"});
        // An index past the end of the list must not fall back to some other size: nothing is
        // selected and the still keeps the frame's 1280 x 960.
        QSettings().setValue("captureImageSize", 7);
        CameraCaptureVC camera;
        QCOMPARE(camera.resolutionCombo->currentIndex(), -1);
        take(camera);
        QCOMPARE(camera.still().size(), QSize(1280, 960));
    }

    void chooseResolution_data()
    {
        QTest::addColumn<QSize>("least");
        QTest::addColumn<QSize>("chosen");
        QTest::newRow("exactly offered") << QSize(320, 240) << QSize(320, 240);
        // 640 x 480 and 320 x 240 are too small for 800 x 600; of the two that cover it, 1280 x
        // 720 is the smaller and wins over 1920 x 1080.
        QTest::newRow("the next larger") << QSize(800, 600) << QSize(1280, 720);
        QTest::newRow("as captured: the largest") << QSize() << QSize(1920, 1080);
        QTest::newRow("nothing large enough: the largest") << QSize(4000, 3000) << QSize(1920, 1080);
    }
    void chooseResolution()
    {
        QFETCH(QSize, least);
        QFETCH(QSize, chosen);
        // Deliberately out of order, so neither the first nor the last entry happens to be the
        // right answer for the rows expecting the largest.
        const QList<QSize> offered{QSize(640, 480), QSize(1920, 1080), QSize(320, 240), QSize(1280, 720)};
        QCOMPARE(ZRCameraFormats::chooseResolution(offered, least), chosen);
        QCOMPARE(ZRCameraFormats::chooseResolution({}, least), QSize());
    }

    void useHandsTheStillOverByTheRoleItWasOpenedIn_data()
    {
        QTest::addColumn<bool>("updating");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<QString>("notPosted");
        QTest::newRow("a new photo") << false << ZRNotification::imageCaptureDone << ZRNotification::imageCaptureModifyDone;
        QTest::newRow("a new picture of the document")
            << true << ZRNotification::imageCaptureModifyDone << ZRNotification::imageCaptureDone;
    }
    void useHandsTheStillOverByTheRoleItWasOpenedIn()
    {
        QFETCH(bool, updating);
        QFETCH(QString, posted);
        QFETCH(QString, notPosted);
        useFakeCameras({"Built-in"});
        CameraCaptureVC camera;
        camera.setIsUpdatingExistingImage(updating);
        // Created before the click, so that it is already listening when the notification is
        // posted.
        kavlo::test::PostRecorder posts;
        QVERIFY(!camera.useImageBtn->isEnabled());
        take(camera);
        QTest::mouseClick(camera.useImageBtn, Qt::LeftButton);
        QCOMPARE(posts.countOf(posted), 1);
        QCOMPARE(posts.countOf(notPosted), 0);
        // The image travels as the notification's object, and the comparison is by content.
        QCOMPARE(qvariant_cast<QImage>(posts.object(posted)), camera.still());
        QVERIFY(!g_camera.running);
    }

    void aCameraThatCannotBeAttachedStopsAndSaysSo()
    {
        useFakeCameras({"Built-in", "Broken"}, 0);
        g_camera.broken = {1};
        CameraCaptureVC camera;
        QVERIFY(g_camera.running);
        // The working camera is running at this point, so the switch must both stop it and report
        // the failure.
        camera.cameraCombo->setCurrentIndex(1);
        camera.cameraChangeAction();
        QCOMPARE(camera.errorStringCtl->text(), QStringLiteral("Error: Couldn't initialize the capture input"));
        QVERIFY(!g_camera.running);
        QVERIFY(!camera.takeSnapBtn->isEnabled());
        camera.takeSnapAction();
        // Zero shows that the action stopped before reaching a successful capture.
        QCOMPARE(g_camera.captures, 0);
        // Going back to a working camera must clear the error and start the picture again without
        // reopening the screen.
        camera.cameraCombo->setCurrentIndex(0);
        camera.cameraChangeAction();
        QVERIFY(camera.errorStringCtl->text().isEmpty());
        QVERIFY(camera.takeSnapBtn->isEnabled());
        QVERIFY(g_camera.running);
    }

    void theItemsScreenStoresAStillAsANewDocumentAndStopsTheCameraOnClose()
    {
        useFakeCameras({"Built-in"});
        // Index 2 keeps the still unscaled, which is why the stored file is expected to measure
        // 1280 x 960 further down.
        QSettings().setValue("captureImageSize", 2);
        ZRClock::setNow(zrdate::dateWithYear(2024, 6, 15, 9, 0));
        store().appData = std::make_shared<ZRM_Model>();
        store().appData->assetscat.makePresent();
        QDir().mkpath(store().dataFolder());
        const auto item = store().insertNewAssetCategory("Tripod", "Carbon");
        QVERIFY(!store().saveData(false));
        InventoryViewController screen(store());
        screen.resize(1280, 820);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // The new item must be selected before the camera opens, because the document is later
        // expected to carry this item's ID.
        KAVLO_TRY_COMPARE(screen.selectedInventoryItem, item);

        // Closed without a photo (as by Escape or the second press), the camera stops.
        QAction *fromCamera = screen.addDocumentMenu->findChild<QAction *>("addDOCFromCameraMenu");
        QVERIFY(fromCamera && fromCamera->isEnabled());
        fromCamera->trigger();
        // A QPointer turns null when the popover is deleted, so the waits below accept either a
        // hidden popover or one already destroyed.
        QPointer<KWTPopover> popover = screen.KWTCameraCapturePopover();
        KAVLO_TRY_VERIFY(popover && popover->isShown());
        QVERIFY(g_camera.running);
        popover->close();
        KAVLO_TRY_VERIFY(!popover || !popover->isShown());
        QVERIFY(!g_camera.running);

        // The second press of the command closes the popover it opened.
        fromCamera->trigger();
        // Fetched again after each opening, as the popover from the time before may no longer
        // exist.
        popover = screen.KWTCameraCapturePopover();
        KAVLO_TRY_VERIFY(popover && popover->isShown());
        fromCamera->trigger();
        KAVLO_TRY_VERIFY(!popover || !popover->isShown());
        QVERIFY(!g_camera.running);

        fromCamera->trigger();
        popover = screen.KWTCameraCapturePopover();
        KAVLO_TRY_VERIFY(popover && popover->isShown());
        auto *camera = qobject_cast<CameraCaptureVC *>(popover->contentViewController());
        QVERIFY(camera && !camera->IsUpdatingExistingImage());
        take(*camera);
        kavlo::test::saveShot(popover->popoverWindow(), "camera-with-a-still.png");
        // One click sets off the whole handover: the camera popover closes and the document
        // popover opens with the still, waiting for a name and a save.
        QTest::mouseClick(camera->useImageBtn, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!popover || !popover->isShown());
        QPointer<KWTPopover> documentPopover = screen.KWTImportMediaPopover();
        KAVLO_TRY_VERIFY(documentPopover && documentPopover->isShown());
        auto *browser = qobject_cast<ImageBrowserVC *>(documentPopover->contentViewController());
        QVERIFY(browser);
        browser->tagNameCtl->setText("From the camera");
        browser->saveClick();
        KAVLO_TRY_COMPARE(store().appData->documents.size(), 1);
        const auto document = store().appData->documents.constFirst();
        QCOMPARE(document->itemID, item->ID);
        // The stored picture is named after the document's ID, not after the tag name typed in.
        QVERIFY(document->path.endsWith(document->ID + ".png"));
        QCOMPARE(QImage(document->path).size(), QSize(1280, 960));
        QVERIFY(QFile::exists(document->thumbnail));

        // Replacing the selected document's picture opens the camera in its other role.
        KAVLO_TRY_COMPARE(screen.documentListTable->model()->rowCount(), 1);
        // The retake button acts on the selected document, so a row has to be selected before the
        // button can become enabled.
        screen.documentListTable->selectRowAlone(0);
        QCoreApplication::processEvents();
        ZRImageButton *retake = screen.itemDetails->tabs->documentPanel->docReplaceFromCameraButton;
        KAVLO_TRY_VERIFY(retake->isEnabled());
        QTest::mouseClick(retake, Qt::LeftButton);
        popover = screen.KWTCameraCapturePopover();
        KAVLO_TRY_VERIFY(popover && popover->isShown());
        camera = qobject_cast<CameraCaptureVC *>(popover->contentViewController());
        QVERIFY(camera->IsUpdatingExistingImage());
        QCOMPARE(popover->behavior(), quint64(KWTPopoverBehaviorTransient));
        // Watches the controller itself: releasing the popover must destroy its content too, and
        // the camera must be stopped by then.
        QPointer<CameraCaptureVC> gone(camera);
        KWTPopover::release(popover);
        KAVLO_TRY_VERIFY(!gone);
        QVERIFY(!g_camera.running);
        // Lets pending thumbnail work finish before the screen and its data go out of scope.
        ZRThumbnailCache::shared().waitForDone();
        // Gives up the fixed time set at the start of the test.
        ZRClock::reset();
    }
};

KAVLO_TEST_MAIN(TestCameraCapture)
#include "tst_CameraCapture.moc"
