// The image editor, opened from the Items screen's documents panel over a 1280 x 960 photo whose
// quarters have four colours: a crop saved over the document's JPEG and thumbnail, the format
// chosen by the file's own extension, a failed write that leaves both files whole, rotations that
// start afresh after each opening and each baked rotation (and leave nothing in the data folder),
// and the close question. Pictures of the editor are saved (in KAVLO_SCREENSHOT_DIR when set).

#include "FileSizeLimit.h"
#include "HeldWorkers.h"
#include "ItemsScreenFixture.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRNotificationNames.h"
#include "PostRecorder.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Documents/DXImageEditor.h"
#include "ViewControllers/Documents/ZRDocumentFiles.h"
#include "ViewControllers/Documents/ZREditorImageView.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRItemDetailsView.h"
#include "ViewControllers/Inventory/ZRItemTabsView.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRThumbnailCache.h"

#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSlider>
#include <QThreadPool>
#include <QToolTip>
#include <QtTest>

#include <cmath>

namespace {

using kavlo::test::colorNear;

ZRData &store()
{
    return ZRData::shared();
}

// Red, green, blue and yellow quarters (top-left, top-right, bottom-left, bottom-right).
QImage quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    const int left = width / 2, top = height / 2;
    painter.fillRect(QRect(left, 0, width - left, top), Qt::green);
    painter.fillRect(QRect(0, top, left, height - top), Qt::blue);
    painter.fillRect(QRect(left, top, width - left, height - top), Qt::yellow);
    painter.end();
    return image;
}

QByteArray formatOf(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.format();
}


} // namespace

class TestImageEditor : public QObject, public OneItemScreenFixture
{
    Q_OBJECT

private:
    QTemporaryDir m_scratch;

    DXImageEditor *editor() const { return m_screen->editImageVC(); }

    ZRM_InventoryDocumentPtr addDocument(const QString &name, const QString &extension, const QImage &picture)
    {
        return addPictureDocument(store(), m_item, name, extension, picture);
    }

    void openEditorOn(const ZRM_InventoryDocumentPtr &document)
    {
        QVERIFY(selectDocumentRow(*m_screen, document));
        ZRImageButton *edit = tabs()->documentPanel->docImageEditButton;
        KAVLO_TRY_VERIFY(edit->isEnabled() && edit->isVisible());
        QTest::mouseClick(edit, Qt::LeftButton);
        KAVLO_TRY_VERIFY(editor() && editor()->isPresented() && editor()->isVisible());
        KAVLO_TRY_COMPARE(editor()->documentTitle->text(), document->name);
        KAVLO_TRY_VERIFY(!editor()->animator()->isAnimating());
        // The picture is read on a worker once the editor is in place.
        KAVLO_TRY_VERIFY(editor()->IKV->hasImage());
    }

    // Apply: the crop or the baked rotation is made on a worker behind the overlay.
    void confirm()
    {
        QTest::mouseClick(editor()->cropConfirmButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(editor()));
    }

    void waitClosed()
    {
        KAVLO_TRY_VERIFY(!editor()->isPresented());
        QVERIFY(!editor()->isVisible());
        QVERIFY(!m_screen->findChild<BackgroundView *>() || !m_screen->findChild<BackgroundView *>()->isVisible());
    }

    void closeDiscarding()
    {
        QTest::mouseClick(editor()->closeBtn, Qt::LeftButton);
        KWTPopover *ask = editor()->askClosePopover();
        KAVLO_TRY_VERIFY(ask->isShown());
        auto *question = qobject_cast<KWTConfirmPopoverVC *>(ask->contentViewController());
        QTest::mouseClick(question->okButton, Qt::LeftButton);
        waitClosed();
        KAVLO_TRY_VERIFY(!ask->isShown());
    }

    // Drags the crop selection's bottom-right corner (handle 3) to `to`.
    void dragBottomRightHandle(const QPointF &to)
    {
        ZREditorImageView *view = editor()->IKV;
        const QRectF selection = view->cropMarker.selectedRect;
        const QPoint from(qRound(selection.right()) - 1, qRound(selection.bottom()) - 1);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
        QCOMPARE(view->cropMarker.currentHandle(), 3);
        QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to.toPoint());
    }

private Q_SLOTS:
    void initTestCase()
    {
        openOnOneItem(QStringLiteral("Camera bag"), QStringLiteral("Canvas"));
    }

    void cleanupTestCase()
    {
        closeScreen();
    }

    void cleanup()
    {
        if (editor() && editor()->isPresented()) {
            if (editor()->imageChanged())
                closeDiscarding();
            else
                QTest::mouseClick(editor()->closeBtn, Qt::LeftButton);
            waitClosed();
        }
    }

    void aCroppedJpegIsSavedAsJpegWithANewThumbnail()
    {
        const auto document = addDocument("Front view", "jpg", quarters(1280, 960));
        const QStringList before = kavlo::test::fileNamesIn(store().dataFolder());
        openEditorOn(document);
        kavlo::test::saveShot(m_screen.get(), "image-editor.png");

        QTest::mouseClick(editor()->cropButton, Qt::LeftButton);
        QVERIFY(editor()->isCropping());
        QVERIFY(editor()->cropConfirmButton->isVisible());
        QVERIFY(!editor()->sliderCtl->isVisible());
        // The selection starts on the whole picture; its bottom-right corner to the picture's middle
        // leaves the red top-left quarter.
        const QRectF shown = editor()->IKV->displayedImageRect();
        QCOMPARE(editor()->IKV->cropMarker.selectedRect, shown);
        dragBottomRightHandle(shown.center());
        kavlo::test::saveShot(m_screen.get(), "image-editor-crop.png");
        confirm();
        QVERIFY(!editor()->isCropping());
        QVERIFY(!editor()->cropConfirmButton->isVisible());
        const QSize cropped = editor()->IKV->imageSize();
        QVERIFY2(std::abs(cropped.width() - 640) <= 3 && std::abs(cropped.height() - 480) <= 3,
                 qPrintable(QStringLiteral("%1 x %2").arg(cropped.width()).arg(cropped.height())));

        kavlo::test::PostRecorder posts;
        QTest::mouseClick(editor()->saveButton, Qt::LeftButton);
        waitClosed();
        QCOMPARE(posts.countOf(ZRNotification::DocRecordSave), 1);

        QCOMPARE(formatOf(document->path), QByteArray("jpeg"));
        const QImage saved(document->path);
        QCOMPARE(saved.size(), cropped);
        QVERIFY(colorNear(saved.pixelColor(saved.width() / 2, saved.height() / 2), Qt::red, 39));
        QVERIFY(colorNear(saved.pixelColor(saved.width() - 3, saved.height() - 3), Qt::red, 39));
        const QImage thumbnail(document->thumbnail);
        QCOMPARE(formatOf(document->thumbnail), QByteArray("jpeg"));
        QCOMPARE(thumbnail.size(), QSize(229, 280));
        // Nothing left beside the two files: no temporary name, no "_temp_".
        QCOMPARE(kavlo::test::fileNamesIn(store().dataFolder()), before);
    }

    void theFormatFollowsTheFileExtensionAlone_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("jpg") << "photo.jpg" << QByteArray("jpeg");
        QTest::newRow("JPG from the phone") << "photo.JPG" << QByteArray("jpeg");
        QTest::newRow("jpeg") << "photo.jpeg" << QByteArray("jpeg");
        QTest::newRow("png") << "photo.png" << QByteArray("png");
        QTest::newRow("png in a jpg folder") << "jpg_scans/photo.png" << QByteArray("png");
        QTest::newRow("jpg in the name only") << "photo.jpg.png" << QByteArray("png");
    }
    void theFormatFollowsTheFileExtensionAlone()
    {
        QFETCH(QString, relativePath);
        QFETCH(QByteArray, format);
        const QString path = m_scratch.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QString thumbnail = m_scratch.filePath(QStringLiteral("thumb_t.jpg"));
        QVERIFY(quarters(100, 80).save(path, format == "png" ? "jpeg" : "png"));
        QCOMPARE(ZRDocumentFiles::editedImageFormat(path), format);
        QCOMPARE(ZRDocumentFiles::replaceImageFiles(quarters(120, 60), path, thumbnail), std::nullopt);
        QCOMPARE(formatOf(path), format);
        QCOMPARE(QImage(path).size(), QSize(120, 60));
        // A picture smaller than the thumbnail frame keeps its own size there.
        QCOMPARE(QImage(thumbnail).size(), QSize(120, 60));
        QFile::remove(path);
    }

    void aFailedWriteLeavesBothFilesWholeAndSaysWhy()
    {
        const auto document = addDocument("Side view", "png", quarters(800, 600));
        const QByteArray file = kavlo::test::fileBytes(document->path);
        const QByteArray thumbnail = kavlo::test::fileBytes(document->thumbnail);
        const QStringList before = kavlo::test::fileNamesIn(store().dataFolder());
        openEditorOn(document);
        QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
        editor()->sliderCtl->setValue(90);
        QVERIFY(editor()->imageChanged());
        QPointer<QMessageBox> alert;
        {
            FileSizeLimit full(64);
            QTest::mouseClick(editor()->saveButton, Qt::LeftButton);
            // The picture is written behind the overlay.
            KAVLO_TRY_VERIFY((alert = m_screen->window()->findChild<QMessageBox *>(QStringLiteral("saveErrorAlert"))));
        }
        KAVLO_TRY_VERIFY(alert->isVisible());
        QCOMPARE(alert->text(), QStringLiteral("Error saving the file."));
        QVERIFY(alert->informativeText().startsWith(
            "An error happened while trying to save your image! Your image changes have not been saved."));
        // The cause follows (here the file-size limit's own words), never "Unknown error".
        QVERIFY2(alert->informativeText().contains("File too large"), qPrintable(alert->informativeText()));
        kavlo::test::saveShot(m_screen.get(), "image-editor-save-failed.png");
        alert->accept();

        QCOMPARE(kavlo::test::fileBytes(document->path), file);
        QCOMPARE(kavlo::test::fileBytes(document->thumbnail), thumbnail);
        QCOMPARE(kavlo::test::fileNamesIn(store().dataFolder()), before);
        // The editor stays with its change, to try again or close.
        QVERIFY(editor()->isPresented());
        QVERIFY(editor()->imageChanged());
    }

    // A large picture takes seconds to encode: Save writes it on a worker behind the overlay, the
    // window live meanwhile. With every worker held busy, the click returns with the files as they
    // were and the editor still open; once a worker is free, both files are replaced and it closes.
    void theEditedPictureIsWrittenOffTheMainThread()
    {
        // Small enough that Qt converts it without workers: they are held below.
        const auto document = addDocument("Front", "png", quarters(200, 120));
        const QByteArray file = kavlo::test::fileBytes(document->path);
        openEditorOn(document);
        QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
        editor()->sliderCtl->setValue(90);
        confirm();
        kavlo::test::PostRecorder posts;
        {
            // No event loop while they are held: Qt draws large pictures on the same workers.
            HeldWorkers held;
            editor()->saveButton->click();
            QCOMPARE(kavlo::test::fileBytes(document->path), file);
            QVERIFY(editor()->isPresented());
            QVERIFY(ZRProgressOverlay::overlayFor(editor()));
            QCOMPARE(posts.countOf(ZRNotification::DocRecordSave), 0);
        }
        waitClosed();
        QCOMPARE(posts.countOf(ZRNotification::DocRecordSave), 1);
        QCOMPARE(QImage(document->path).size(), QSize(120, 200));
        QCOMPARE(QImage(document->thumbnail).size(), QSize(120, 200));
    }

    // A camera photo takes seconds to decode and as long to turn: the editor reads it, and bakes a
    // rotation or a crop into it, on a worker behind the overlay, the window live meanwhile. With
    // every worker held busy each returns with the picture as it was; once a worker is free, the
    // new picture comes.
    void thePictureIsReadAndTurnedOffTheMainThread()
    {
        const auto document = addDocument("Turned", "png", quarters(300, 200));
        openEditorOn(document);
        {
            HeldWorkers held;
            editor()->showImage();
            QVERIFY(!editor()->IKV->hasImage());
            QVERIFY(ZRProgressOverlay::overlayFor(editor()));
        }
        KAVLO_TRY_COMPARE(editor()->IKV->imageSize(), QSize(300, 200));
        QVERIFY(editor()->errorLabel->isHidden());

        struct Step
        {
            const char *what;
            std::function<void()> prepare;
            QSize before;
            QSize after;
        };
        const Step steps[] = {
            {"a baked rotation", [this] { QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton); }, QSize(300, 200),
             QSize(200, 300)},
            {"a crop of the turned picture",
             [this] {
                 QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
                 editor()->sliderCtl->setValue(90);
                 QTest::mouseClick(editor()->cropButton, Qt::LeftButton);
                 dragBottomRightHandle(editor()->IKV->displayedImageRect().center());
             },
             QSize(200, 300), QSize(150, 100)},
        };
        for (const Step &step : steps) {
            step.prepare();
            editor()->sliderCtl->setValue(90);
            {
                HeldWorkers held;
                editor()->cropConfirmButton->click();
                QCOMPARE(editor()->IKV->imageSize(), step.before);
                QVERIFY2(ZRProgressOverlay::overlayFor(editor()), step.what);
            }
            KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(editor()));
            const QSize after = editor()->IKV->imageSize();
            QVERIFY2(std::abs(after.width() - step.after.width()) <= 2 && std::abs(after.height() - step.after.height()) <= 2,
                     qPrintable(QStringLiteral("%1: %2 x %3").arg(step.what).arg(after.width()).arg(after.height())));
            QCOMPARE(editor()->IKV->rotationAngle(), 0.0);
            QVERIFY(!editor()->isRotating() && !editor()->isCropping());
        }
    }

    // The editor closed (a restore replacing the data set) while its picture was being read: the
    // picture read later is not shown, nor kept for the next opening.
    void aPictureReadAfterTheEditorClosedIsNotShown()
    {
        const auto document = addDocument("Closed meanwhile", "png", quarters(300, 200));
        openEditorOn(document);
        {
            HeldWorkers held;
            editor()->showImage();
            editor()->closeDroppingChange();
        }
        waitClosed();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(-1));
        KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(m_screen.get()));
        QVERIFY(!editor()->IKV->hasImage());
    }

    // The screen under the editor (or the phone) may delete the document while its picture is
    // being edited: a save then must not bring back files no record names, nor claim success.
    void aDocumentDeletedWhileEditedIsNotWrittenAgain()
    {
        const auto document = addDocument("Deleted meanwhile", "jpg", quarters(640, 480));
        openEditorOn(document);
        QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
        editor()->sliderCtl->setValue(90);
        QVERIFY(editor()->imageChanged());
        store().deleteInventoryDocument(document);
        QVERIFY(!store().saveData(false));
        QVERIFY(!QFile::exists(document->path));
        const QStringList before = kavlo::test::fileNamesIn(store().dataFolder());
        kavlo::test::PostRecorder posts;

        QTest::mouseClick(editor()->saveButton, Qt::LeftButton);
        auto *alert = m_screen->window()->findChild<QMessageBox *>(QStringLiteral("saveErrorAlert"));
        QVERIFY(alert);
        KAVLO_TRY_VERIFY(alert->isVisible());
        QVERIFY2(alert->informativeText().contains("This document has been deleted"),
                 qPrintable(alert->informativeText()));
        alert->accept();
        QCOMPARE(kavlo::test::fileNamesIn(store().dataFolder()), before);
        QCOMPARE(posts.countOf(ZRNotification::DocRecordSave), 0);
        QVERIFY(editor()->isPresented());
    }

    void aBakedRotationStartsTheNextOneAfresh()
    {
        const auto document = addDocument("Top view", "png", quarters(400, 300));
        const QStringList before = kavlo::test::fileNamesIn(store().dataFolder());
        openEditorOn(document);
        QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
        QVERIFY(editor()->sliderCtl->isVisible());
        editor()->sliderCtl->setValue(90);
        kavlo::test::saveShot(m_screen.get(), "image-editor-rotate.png");
        QCOMPARE(editor()->IKV->image().size(), QSize(300, 400));
        confirm();
        QVERIFY(!editor()->isRotating());
        QVERIFY(!editor()->sliderCtl->isVisible());
        QCOMPARE(editor()->IKV->imageSize(), QSize(300, 400));
        QCOMPARE(editor()->IKV->rotationAngle(), 0.0);
        QCOMPARE(editor()->sliderCtl->value(), 0);
        // Nothing of the rotation is written until a save.
        QCOMPARE(kavlo::test::fileNamesIn(store().dataFolder()), before);

        // The next rotation turns the baked picture by its own amount only.
        QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
        editor()->sliderCtl->setValue(10);
        QCOMPARE(editor()->currentRotationAngle(), 10.0);
        QVERIFY(std::abs(editor()->IKV->rotationAngle() - qDegreesToRadians(10.0)) < 1e-9);

        // A cancelled rotation forgets its amount but the slider stays where it was.
        QTest::mouseClick(editor()->cropCancelButton, Qt::LeftButton);
        QCOMPARE(editor()->currentRotationAngle(), 0.0);
        QCOMPARE(editor()->IKV->rotationAngle(), 0.0);
        QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
        editor()->sliderCtl->setValue(20);
        QCOMPARE(editor()->currentRotationAngle(), 20.0);
    }

    // The view draws a copy of a large picture made for its size; a save after a rotation writes
    // the whole picture turned, every pixel of it, whether the rotation was applied first or is
    // saved as shown.
    void aTurnedPictureIsSavedFromTheWholePicture_data()
    {
        QTest::addColumn<bool>("applyFirst");
        QTest::newRow("saved as shown") << false;
        QTest::newRow("applied, then saved") << true;
    }
    void aTurnedPictureIsSavedFromTheWholePicture()
    {
        QFETCH(bool, applyFirst);
        const QImage original = quarters(3000, 2000);
        const auto document = addDocument("Wide view", "png", original);
        openEditorOn(document);
        QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
        editor()->sliderCtl->setValue(30);
        editor()->IKV->repaint();
        if (applyFirst)
            confirm();
        QTest::mouseClick(editor()->saveButton, Qt::LeftButton);
        waitClosed();

        QCOMPARE(formatOf(document->path), QByteArray("png"));
        const QImage saved(document->path);
        // 3000 cos 30° + 2000 sin 30° across, 3000 sin 30° + 2000 cos 30° down, rounded up.
        QCOMPARE(saved.size(), QSize(3599, 3233));
        // The red top-left quarter's middle, 750 left of and 500 above the centre, turned a
        // twelfth counter-clockwise: some 900 left of it and 58 above; the yellow one opposite.
        const QPoint centre(saved.width() / 2, saved.height() / 2);
        QVERIFY(colorNear(saved.pixelColor(centre + QPoint(-900, -58)), Qt::red, 2));
        QVERIFY(colorNear(saved.pixelColor(centre + QPoint(900, 58)), Qt::yellow, 2));
        const QImage expected = ZREditorImageView::turnedPicture(original, qDegreesToRadians(30.0));
        QVERIFY(saved == expected.convertToFormat(saved.format()));
    }

    void eachOpeningStartsAtRestOnItsOwnDocument()
    {
        const auto first = addDocument("Inside", "png", quarters(400, 300));
        const auto second = addDocument("Label", "png", quarters(200, 500));
        openEditorOn(first);
        QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
        editor()->sliderCtl->setValue(30);
        QTest::mouseClick(editor()->cropButton, Qt::LeftButton);
        QVERIFY(editor()->isCropping() && editor()->isRotating());
        closeDiscarding();
        // The files are untouched by a discarded edit.
        QCOMPARE(QImage(first->path).size(), QSize(400, 300));

        openEditorOn(second);
        QCOMPARE(editor()->IKV->imageSize(), QSize(200, 500));
        QVERIFY(!editor()->isCropping());
        QVERIFY(!editor()->isRotating());
        QVERIFY(!editor()->imageChanged());
        QCOMPARE(editor()->currentRotationAngle(), 0.0);
        QCOMPARE(editor()->sliderAngle(), 0.0);
        QCOMPARE(editor()->IKV->rotationAngle(), 0.0);
        QCOMPARE(editor()->IKV->toolMode(), ZREditorImageView::ToolMode::None);
        QVERIFY(!editor()->sliderCtl->isVisible());
        QVERIFY(!editor()->cropConfirmButton->isVisible());
        QCOMPARE(editor()->sliderCtl->value(), 0);
    }

    void aCropUnderWayComesBeforeARotation()
    {
        const auto document = addDocument("Corner", "png", quarters(400, 300));
        openEditorOn(document);
        QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
        editor()->sliderCtl->setValue(90);
        QTest::mouseClick(editor()->cropButton, Qt::LeftButton);
        QVERIFY(editor()->isCropping() && editor()->isRotating());
        // Cancel ends the crop first; the rotation is still under way.
        QTest::mouseClick(editor()->cropCancelButton, Qt::LeftButton);
        QVERIFY(!editor()->isCropping());
        QVERIFY(editor()->isRotating());
        QVERIFY(editor()->sliderCtl->isVisible());
        // Confirm with both under way crops the turned picture, which bakes the rotation in.
        QTest::mouseClick(editor()->cropButton, Qt::LeftButton);
        QCOMPARE(editor()->IKV->cropMarker.selectedRect, editor()->IKV->displayedImageRect());
        confirm();
        QVERIFY(!editor()->isCropping());
        QVERIFY(!editor()->isRotating());
        QCOMPARE(editor()->IKV->rotationAngle(), 0.0);
        const QSize turned = editor()->IKV->imageSize();
        QVERIFY2(std::abs(turned.width() - 300) <= 2 && std::abs(turned.height() - 400) <= 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(turned.width()).arg(turned.height())));
        QVERIFY(editor()->imageChanged());
    }

    // Rotate pressed during a crop starts a rotation: its slider shows at once (a crop started
    // during a rotation is what hides it), and turns the picture under the crop frame.
    void aRotationStartedDuringACropShowsItsSlider()
    {
        const auto document = addDocument("Slanted", "png", quarters(400, 300));
        openEditorOn(document);
        QTest::mouseClick(editor()->cropButton, Qt::LeftButton);
        QVERIFY(!editor()->sliderCtl->isVisible());
        const QRectF frame = editor()->IKV->cropMarker.selectedRect;
        QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
        QVERIFY(editor()->isCropping() && editor()->isRotating());
        QVERIFY(editor()->sliderCtl->isVisible());
        editor()->sliderCtl->setValue(90);
        QVERIFY(std::abs(editor()->IKV->rotationAngle() - qDegreesToRadians(90.0)) < 1e-9);
        QCOMPARE(editor()->IKV->cropMarker.selectedRect, frame);
        // Cancel ends the crop first; the rotation stays, its slider with it.
        QTest::mouseClick(editor()->cropCancelButton, Qt::LeftButton);
        QVERIFY(!editor()->isCropping() && editor()->isRotating());
        QVERIFY(editor()->sliderCtl->isVisible());
        QTest::mouseClick(editor()->cropCancelButton, Qt::LeftButton);
        QVERIFY(!editor()->isRotating());
        QVERIFY(!editor()->sliderCtl->isVisible());
        QCOMPARE(editor()->IKV->rotationAngle(), 0.0);
    }

    // Rotate pressed again during a crop ends the rotation it started, not the crop: the slider
    // goes and the picture turns back under the crop frame, which stays.
    void rotatePressedAgainDuringACropEndsTheRotation()
    {
        const auto document = addDocument("Slanted", "png", quarters(400, 300));
        openEditorOn(document);
        QTest::mouseClick(editor()->cropButton, Qt::LeftButton);
        const QRectF frame = editor()->IKV->cropMarker.selectedRect;
        QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
        editor()->sliderCtl->setValue(30);
        QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
        QVERIFY(editor()->isCropping());
        QVERIFY(!editor()->isRotating());
        QVERIFY(!editor()->sliderCtl->isVisible());
        QCOMPARE(editor()->IKV->rotationAngle(), 0.0);
        QCOMPARE(editor()->IKV->cropMarker.selectedRect, frame);
        QVERIFY(editor()->cropButton->isChecked());
    }

    // A crop whose selection holds none of the picture (dragged off into the margin) crops
    // nothing; it must not drop the rotation under way, which nothing has baked in.
    void aCropOfNothingKeepsTheRotation()
    {
        const auto document = addDocument("Tall", "png", quarters(100, 600));
        openEditorOn(document);
        QTest::mouseClick(editor()->rotateBtn, Qt::LeftButton);
        editor()->sliderCtl->setValue(30);
        const double turned = editor()->IKV->rotationAngle();
        QVERIFY(turned != 0);
        QTest::mouseClick(editor()->cropButton, Qt::LeftButton);
        ZREditorImageView *view = editor()->IKV;
        const QRectF shown = view->displayedImageRect();
        QVERIFY(shown.left() > 8);
        view->cropMarker.selectedRect = QRectF(0, 0, shown.left() - 2, 20);
        confirm();

        QVERIFY(!editor()->isCropping());
        QCOMPARE(view->imageSize(), QSize(100, 600));
        QCOMPARE(view->rotationAngle(), turned);
        QVERIFY(editor()->isRotating());
        QCOMPARE(editor()->currentRotationAngle(), 30.0);
        QVERIFY(editor()->sliderCtl->isVisible());
        QVERIFY(editor()->errorLabel->isVisible());
    }

    // A tiny picture shows large: a selection may frame part of a single picture pixel. The crop
    // keeps that pixel rather than nothing. The selection is given as fractions of the picture
    // as shown; the picture's pixels are red, green and blue from left to right.
    void aSelectionWithinOnePixelKeepsThatPixel_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRectF>("fraction");
        QTest::addColumn<QColor>("kept");
        QTest::newRow("1 x 1, its lower right part") << QSize(1, 1) << QRectF(0.69, 0.69, 0.21, 0.21) << QColor(Qt::red);
        QTest::newRow("2 x 2, the lower right pixel's corner") << QSize(2, 2) << QRectF(0.85, 0.8, 0.1, 0.15)
                                                               << QColor(Qt::green);
        QTest::newRow("3 x 1, inside the blue pixel") << QSize(3, 1) << QRectF(0.70, 0.2, 0.06, 0.5) << QColor(Qt::blue);
        QTest::newRow("3 x 1, inside the green pixel") << QSize(3, 1) << QRectF(0.40, 0.1, 0.05, 0.1) << QColor(Qt::green);
    }
    void aSelectionWithinOnePixelKeepsThatPixel()
    {
        QFETCH(QSize, size);
        QFETCH(QRectF, fraction);
        QFETCH(QColor, kept);
        QImage picture(size, QImage::Format_RGB32);
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int x = 0; x < size.width(); ++x)
            for (int y = 0; y < size.height(); ++y)
                picture.setPixelColor(x, y, colours[x % 3]);
        const auto document = addDocument(QStringLiteral("Dot %1").arg(QTest::currentDataTag()), "png", picture);
        openEditorOn(document);
        QTest::mouseClick(editor()->cropButton, Qt::LeftButton);
        ZREditorImageView *view = editor()->IKV;
        const QRectF shown = view->displayedImageRect();
        view->cropMarker.selectedRect =
            QRectF(shown.x() + fraction.x() * shown.width(), shown.y() + fraction.y() * shown.height(),
                   fraction.width() * shown.width(), fraction.height() * shown.height());
        confirm();
        QCOMPARE(view->imageSize(), QSize(1, 1));
        QCOMPARE(view->image().pixelColor(0, 0), kept);
        QVERIFY(editor()->errorLabel->isHidden());
        QTest::mouseClick(editor()->saveButton, Qt::LeftButton);
        waitClosed();
        const QImage saved(document->path);
        QCOMPARE(saved.size(), QSize(1, 1));
        QCOMPARE(saved.pixelColor(0, 0), kept);
    }

    // A selection of no size (an edge dragged onto its opposite) holds none of the picture: Apply
    // crops nothing and says so, and the next crop starts without the message.
    void aCropOfNoSizeSaysNothingWasCropped()
    {
        const auto document = addDocument("Flat", "png", quarters(400, 300));
        openEditorOn(document);
        QTest::mouseClick(editor()->cropButton, Qt::LeftButton);
        ZREditorImageView *view = editor()->IKV;
        const QRectF shown = view->displayedImageRect();
        // The right edge's middle handle (5) onto the left edge.
        const QPoint from(qRound(shown.right()) - 1, qRound(shown.center().y()));
        const QPointF to(shown.left(), shown.center().y());
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
        QCOMPARE(view->cropMarker.currentHandle(), 5);
        QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to.toPoint());
        QCOMPARE(view->cropMarker.selectedRect.width(), 0.0);

        confirm();
        QVERIFY(!editor()->isCropping());
        QCOMPARE(view->imageSize(), QSize(400, 300));
        QVERIFY(editor()->errorLabel->isVisible());
        QCOMPARE(editor()->errorLabel->text(), QStringLiteral("Nothing was cropped: the selection held none of the picture."));
        QTest::mouseClick(editor()->cropButton, Qt::LeftButton);
        QVERIFY(editor()->isCropping());
        QVERIFY(editor()->errorLabel->isHidden());
    }

    // The editor slides in before it reads the picture, which for a large photo takes a while:
    // all that time its title must name the document being opened, not the one edited before.
    void theTitleNamesTheNewDocumentFromTheFirstFrame()
    {
        const auto first = addDocument("Before", "png", quarters(300, 200));
        const auto second = addDocument("After", "png", quarters(300, 200));
        openEditorOn(first);
        QTest::mouseClick(editor()->closeBtn, Qt::LeftButton);
        waitClosed();
        QVERIFY(selectDocumentRow(*m_screen, second));
        m_screen->editImageHandler();
        QVERIFY(editor()->isPresented());
        QVERIFY(!editor()->IKV->hasImage());
        QCOMPARE(editor()->documentTitle->text(), QStringLiteral("After"));
        KAVLO_TRY_VERIFY(editor()->IKV->hasImage());
    }

    // A name longer than the room between Close and Save: the title must fit that room (ending in
    // "…") and read whole under the pointer, not ask for the whole name's width and show its
    // middle cut off at both ends.
    void aLongTitleFitsBetweenTheButtonsAndReadsWholeUnderThePointer()
    {
        QString name = QStringLiteral("Living room television, front view after wall mounting");
        while (name.size() < 400)
            name += QStringLiteral(", photographed again for the insurance claim");
        const auto document = addDocument(name, "png", quarters(300, 200));
        openEditorOn(document);
        QLabel *title = editor()->documentTitle;
        const int room = editor()->saveButton->geometry().left() - editor()->closeBtn->geometry().right();
        QVERIFY2(title->minimumSizeHint().width() < room,
                 qPrintable(QStringLiteral("%1 asked, %2 between the buttons").arg(title->minimumSizeHint().width()).arg(room)));
        QVERIFY(title->geometry().left() > editor()->closeBtn->geometry().right());
        QVERIFY(title->geometry().right() < editor()->saveButton->geometry().left());

        const QPoint at = title->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, title->mapToGlobal(at));
        QCoreApplication::sendEvent(title, &help);
        KAVLO_TRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), name);
        QToolTip::hideText();
    }

    // The window changes size while a crop is under way: the picture is fitted again, and the
    // selection must go with it, keeping the picture pixels the user framed (here the red
    // quarter), not its place on the screen.
    void theSelectionKeepsItsPicturePixelsWhenTheWindowResizes()
    {
        const auto document = addDocument("Resized", "png", quarters(800, 600));
        openEditorOn(document);
        QWidget *window = m_screen->window();
        const QSize size = window->size();
        const auto restore = qScopeGuard([window, size] { window->resize(size); });
        QTest::mouseClick(editor()->cropButton, Qt::LeftButton);
        ZREditorImageView *view = editor()->IKV;
        const QRectF before = view->displayedImageRect();
        dragBottomRightHandle(before.center());

        window->resize(size.width() - 300, size.height() - 200);
        KAVLO_TRY_VERIFY(view->displayedImageRect().width() < before.width() - 50);
        const QRectF after = view->displayedImageRect();
        const QRectF selection = view->cropMarker.selectedRect;
        QVERIFY2(std::abs(selection.left() - after.left()) < 1 && std::abs(selection.top() - after.top()) < 1
                     && std::abs(selection.right() - after.center().x()) < 2
                     && std::abs(selection.bottom() - after.center().y()) < 2,
                 qPrintable(QStringLiteral("selection %1,%2 %3 x %4 over the picture at %5,%6 %7 x %8")
                                .arg(selection.x()).arg(selection.y()).arg(selection.width()).arg(selection.height())
                                .arg(after.x()).arg(after.y()).arg(after.width()).arg(after.height())));

        confirm();
        const QImage cropped = view->image();
        QVERIFY2(std::abs(cropped.width() - 400) <= 4 && std::abs(cropped.height() - 300) <= 4,
                 qPrintable(QStringLiteral("%1 x %2").arg(cropped.width()).arg(cropped.height())));
        for (const QPoint corner : {QPoint(0, 0), QPoint(cropped.width() - 1, 0), QPoint(0, cropped.height() - 1),
                                    QPoint(cropped.width() - 1, cropped.height() - 1)})
            QVERIFY2(colorNear(cropped.pixelColor(corner), Qt::red, 8),
                     qPrintable(QStringLiteral("%1, %2").arg(corner.x()).arg(corner.y())));
        closeDiscarding();
    }

    // The backdrop keeps the mouse from the screen under the editor; Tab and Shift+Tab must not
    // lead the keyboard there either (where Delete would ask to delete the item unseen).
    void tabGoesRoundTheEditorsOwnControls()
    {
        const auto document = addDocument("Keys", "png", quarters(400, 300));
        openEditorOn(document);
        QWidget *window = m_screen->window();
        const auto inEditor = [this](QWidget *widget) {
            return widget && (widget == editor() || editor()->isAncestorOf(widget));
        };
        QVERIFY(inEditor(window->focusWidget()));
        QSet<QWidget *> reached;
        for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
            for (int press = 0; press < 12; ++press) {
                QTest::keyClick(window->focusWidget(), Qt::Key_Tab, modifier);
                QWidget *focused = window->focusWidget();
                QVERIFY2(inEditor(focused), qPrintable(focused ? focused->objectName() : QStringLiteral("none")));
                reached.insert(focused);
            }
        }
        // Round its controls, not stuck on one.
        QVERIFY(reached.contains(editor()->closeBtn));
        QVERIFY(reached.contains(editor()->saveButton));
        QVERIFY(reached.contains(editor()->cropButton));
    }

    void closingAsksOnlyAfterAChange()
    {
        const auto document = addDocument("Back", "png", quarters(300, 200));
        openEditorOn(document);
        // Unchanged: the close button closes at once.
        QTest::mouseClick(editor()->closeBtn, Qt::LeftButton);
        waitClosed();
        QVERIFY(!editor()->askClosePopover()->isShown());

        openEditorOn(document);
        // Confirm with nothing under way only marks the picture changed.
        QVERIFY(!editor()->cropConfirmButton->isVisible());
        QVERIFY(!editor()->imageChanged());
        editor()->cropConfirmAction();
        QVERIFY(editor()->imageChanged());
        QCOMPARE(editor()->IKV->imageSize(), QSize(300, 200));

        KWTPopover *ask = editor()->askClosePopover();
        QTest::mouseClick(editor()->closeBtn, Qt::LeftButton);
        KAVLO_TRY_VERIFY(ask->isShown());
        kavlo::test::saveShot(m_screen.get(), "image-editor-close-question.png");
        // Close again while asked: the question goes, the editor stays.
        QTest::mouseClick(editor()->closeBtn, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!ask->isShown());
        QVERIFY(editor()->isPresented());
        // Cancel closes the question only.
        QTest::mouseClick(editor()->closeBtn, Qt::LeftButton);
        KAVLO_TRY_VERIFY(ask->isShown());
        auto *question = qobject_cast<KWTConfirmPopoverVC *>(ask->contentViewController());
        QTest::mouseClick(question->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!ask->isShown());
        QVERIFY(editor()->isPresented());
        QVERIFY(editor()->imageChanged());
        closeDiscarding();
    }

    // The image reader refuses to read whole a picture above its allocation limit (some 33
    // megapixels by default, less than many phones take): the editor still opens every pixel of
    // it, upright by its orientation tag. The limit is lowered here to keep the pictures small.
    void aPhotoBeyondTheReadersLimitOpensWhole()
    {
        const int limit = QImageReader::allocationLimit();
        const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        for (const char *extension : {"jpg", "png"}) {
            const QImage upright = quarters(1200, 800);
            const auto document = addDocument(QStringLiteral("Panorama %1").arg(QLatin1String(extension)),
                                              QLatin1String(extension), upright);
            // The JPEG as a phone stores it: turned sideways, with the tag that turns it back.
            if (QByteArray(extension) == "jpg")
                QVERIFY(kavlo::test::writeTaggedSidewaysJpeg(document->path, upright));
            QImageReader::setAllocationLimit(1); // megabytes: 1200 x 800 needs nearly four
            openEditorOn(document);
            QVERIFY(editor()->errorLabel->isHidden());
            const QImage shown = editor()->IKV->image();
            QCOMPARE(shown.size(), QSize(1200, 800));
            QVERIFY(colorNear(shown.pixelColor(100, 100), Qt::red, 24));
            QVERIFY(colorNear(shown.pixelColor(1100, 100), Qt::green, 24));
            QVERIFY(colorNear(shown.pixelColor(1100, 700), Qt::yellow, 24));
            QImageReader::setAllocationLimit(limit);
            QTest::mouseClick(editor()->closeBtn, Qt::LeftButton);
            waitClosed();
        }
    }

    void aPictureThatCannotBeReadSaysSoAndCannotBeSaved()
    {
        const auto document = addDocument("Gone", "png", quarters(300, 200));
        tabs()->reloadDocuments();
        const int row = int(tabs()->rows().documentIncSearchResultArray().indexOf(document));
        m_screen->documentListTable->selectRowAlone(row);
        QCoreApplication::processEvents();
        QFile::remove(document->path);
        m_screen->editImageHandler();
        KAVLO_TRY_VERIFY(editor()->isPresented() && editor()->errorLabel->isVisible());
        QVERIFY(!editor()->saveButton->isEnabled());
        QVERIFY(!editor()->cropButton->isEnabled());
        QTest::mouseClick(editor()->closeBtn, Qt::LeftButton);
        waitClosed();
    }
};

KAVLO_TEST_MAIN(TestImageEditor)
#include "tst_ImageEditor.moc"
