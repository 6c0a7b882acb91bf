// The avatar view: its picture, rounding and border, click, drops and drag out; and its twin, the
// documents' drop preview, which shows what is dropped on it. A dropped picture file is read on a
// worker, and only the last drop's picture arrives, while its view lives.

#include "EndsWithin.h"
#include "FileSizeLimit.h"
#include "ForeignPictureDrag.h"
#include "HeldWorkers.h"
#include "SpecialFiles.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "Views/DragDropImageView.h"
#include "Views/DXAvatarImageView.h"
#include "Views/ZRImageDragDrop.h"
#include "Views/ZRImages.h"
#include "Views/ZRProgressOverlay.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUrl>

namespace {

// Counts the presses that reach it, to see which ones the avatar lets through.
class PressCounter : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Sends a drag over the view and drops it; returns whether the drag was taken.
struct DropResult
{
    bool entered = false;
    Qt::DropAction action = Qt::IgnoreAction;
    bool highlighted = false;
    bool dropped = false;
};

// Also waits, unless told not to, until the view has read what was dropped.
template<class View>
DropResult dragAndDrop(View &view, QMimeData *mime, bool waitForRead = true)
{
    DropResult result;
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    result.entered = enter.isAccepted();
    result.action = enter.dropAction();
    result.highlighted = view.highlight();
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    result.dropped = drop.isAccepted();
    if (waitForRead)
        (void)kavlo::test::waitUntil([&view] { return !view.isReadingDrop(); });
    return result;
}

QImage imageOf(const QImage &image)
{
    return image;
}

QImage imageOf(const QPixmap &image)
{
    return image.toImage();
}

// What a drop brings that the views read on a worker.
enum class DropKind
{
    PictureFile,
    CarriedPicture, // by another program's drag, as the bytes of a PNG file
    PdfFile,
};

const char *nameOf(DropKind kind)
{
    switch (kind) {
    case DropKind::PictureFile:
        return "a picture file";
    case DropKind::CarriedPicture:
        return "a picture carried by another program's drag";
    case DropKind::PdfFile:
        return "a PDF file";
    }
    return "";
}

// A PDF of a page of `size` points in `first`, then one in `second`.
bool writePdf(const QString &path, const QSizeF &size, const QColor &first, const QColor &second)
{
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const QRect page(0, 0, writer.width(), writer.height());
    painter.fillRect(page, first);
    writer.newPage();
    painter.fillRect(page, second);
    return painter.end();
}

// A drop of a picture of one colour, and what a view shows of it: the picture itself, or for a
// PDF the preview of its first page (the page in that colour, the second in another).
struct Drop
{
    Drop(const QTemporaryDir &folder, DropKind kind, const QString &name, const QColor &colour, const QSize &size)
        : colour(colour), shownSize(size)
    {
        const QImage picture = kavlo::test::filledImage(colour, size);
        if (kind == DropKind::CarriedPicture) {
            carried = new kavlo::test::ForeignPictureDrag(picture);
            mime.reset(carried);
            return;
        }
        path = folder.filePath(name);
        if (kind == DropKind::PdfFile) {
            writePdf(path, size, colour, Qt::black);
            shownSize = QSize(100, 140);
        } else {
            picture.save(path, "PNG");
        }
        mime = std::make_unique<QMimeData>();
        mime->setUrls({QUrl::fromLocalFile(path)});
    }
    QColor colour;
    QSize shownSize;
    QString path; // the file the drop names; null for a carried picture
    std::unique_ptr<QMimeData> mime;
    kavlo::test::ForeignPictureDrag *carried = nullptr; // the mime data, for a carried picture
};

// The drop's colour at the middle of what the view shows, and the size it shows.
template<class View>
bool showsDrop(const View &view, const Drop &drop)
{
    const QImage shown = imageOf(view.image());
    return shown.size() == drop.shownSize && kavlo::test::colorNear(shown.pixelColor(shown.rect().center()), drop.colour, 8);
}

constexpr DropKind kReadKinds[] = {DropKind::PictureFile, DropKind::CarriedPicture, DropKind::PdfFile};

// Once the workers are free: every reading done, its overlay gone.
bool readingsEnded(QWidget *window)
{
    return QThreadPool::globalInstance()->waitForDone(-1)
           && kavlo::test::waitUntil([window] { return !ZRProgressOverlay::overlayFor(window); });
}

// A drop made with every worker held busy: the drop returns at once, nothing read or decoded yet
// and the overlay up; the drag's data may go with the drop. Once a worker is free what was
// dropped arrives and the drop is told, once.
template<class View>
void checkReadOffTheMainThread(DropKind kind)
{
    QTemporaryDir folder;
    Drop dropped(folder, kind, QStringLiteral("dropped"), Qt::green, QSize(30, 20));
    View view;
    view.resize(60, 60);
    QSignalSpy reports(&view, &View::dropComplete);
    {
        HeldWorkers held;
        QVERIFY(dragAndDrop(view, dropped.mime.get(), false).dropped);
        QVERIFY(!dropped.carried || !dropped.carried->decodedOnMainThread());
        dropped.mime.reset();
        QCOMPARE(reports.count(), 0);
        QVERIFY(imageOf(view.image()).isNull());
        QVERIFY(view.isReadingDrop());
        QVERIFY(ZRProgressOverlay::overlayFor(&view));
    }
    KAVLO_TRY_COMPARE(reports.count(), 1);
    QVERIFY(!view.isReadingDrop());
    QCOMPARE(reports.at(0).at(0).toString(), dropped.path);
    QVERIFY(showsDrop(view, dropped));
    QVERIFY(readingsEnded(&view));
}

// Two drops read at once: the second is what the view takes, though the first (a larger picture
// or page) is read last; the first is never told.
template<class View>
void checkTheLastDropWins(DropKind firstKind, DropKind secondKind)
{
    QTemporaryDir folder;
    Drop first(folder, firstKind, QStringLiteral("first"), Qt::red, QSize(2400, 2400));
    Drop second(folder, secondKind, QStringLiteral("second"), Qt::blue, QSize(30, 20));
    View view;
    view.resize(60, 60);
    QSignalSpy reports(&view, &View::dropComplete);
    {
        HeldWorkers held;
        dragAndDrop(view, first.mime.get(), false);
        dragAndDrop(view, second.mime.get(), false);
    }
    QVERIFY(readingsEnded(&view));
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.at(0).at(0).toString(), second.path);
    QVERIFY(showsDrop(view, second));
}

// The view goes (its popover closed) while its drop is read: what is read later is left alone,
// and the window's overlay goes.
template<class View>
void checkAViewGoneMeanwhileIsLeftAlone(DropKind kind)
{
    QTemporaryDir folder;
    Drop dropped(folder, kind, QStringLiteral("dropped"), Qt::green, QSize(30, 20));
    QWidget window;
    window.resize(100, 100);
    auto *view = new View(&window);
    view->resize(60, 60);
    {
        HeldWorkers held;
        dragAndDrop(*view, dropped.mime.get(), false);
        QVERIFY(ZRProgressOverlay::overlayFor(&window));
        delete view;
    }
    QVERIFY(readingsEnded(&window));
}

} // namespace

class TestDXAvatarImageView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setAVImage_data();
    void setAVImage();
    void eachPictureReplacesTheLastOne();
    void rounding();
    void drawsRoundPictureWithBorder();
    void clickEndsInside();
    void pressesPassThroughUnlessUsed_data();
    void pressesPassThroughUnlessUsed();
    void drops_data();
    void drops();
    void aDropOfWhatIsNoFileIsNoPicture();
    void refusedWhenDropsAreOff();
    void leavingDragClearsHighlight();
    void dragOutCarriesPngFile();
    void aDiskThatFillsUpGivesNoCutFileToDragOut();
    void theDraggedPictureFillsItsImage_data();
    void theDraggedPictureFillsItsImage();
    void theTwinShowsTheDropAndDragsItOut();
    void whatADropBringsIsReadOffTheMainThread();
    void theLastOfTwoDropsWins();
    void aViewGoneWhileItsDropIsReadIsLeftAlone();
    void aCarriedPictureIsTheDecodedPictureWithinTheBound_data();
    void aCarriedPictureIsTheDecodedPictureWithinTheBound();
    void aPdfShowsItsFirstPageFitted_data();
    void aPdfShowsItsFirstPageFitted();
    void dragOutNamesAreFilesTheDestinationShows_data();
    void dragOutNamesAreFilesTheDestinationShows();
};

void TestDXAvatarImageView::setAVImage_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<bool>("clear");
    QTest::newRow("picture, kept") << true << false;
    QTest::newRow("picture, not kept") << true << true;
    QTest::newRow("nothing, kept") << false << false;
    QTest::newRow("nothing, not kept") << false << true;
}

void TestDXAvatarImageView::setAVImage()
{
    QFETCH(bool, withPicture);
    QFETCH(bool, clear);
    DXAvatarImageView view;
    const QImage picture = kavlo::test::filledImage(Qt::red, QSize(20, 20), QImage::Format_ARGB32);
    view.setAVImage(withPicture ? picture : QImage(), clear);

    // Kept only when given with clear off; shown in either case, "EmptyImage" standing in.
    QCOMPARE(view.avImage().isNull(), !withPicture || clear);
    const QImage expected = withPicture ? picture : ZRImages::image(QStringLiteral("EmptyImage"));
    QVERIFY(!expected.isNull());
    QCOMPARE(view.contentLayers().constLast(), expected);
}

void TestDXAvatarImageView::eachPictureReplacesTheLastOne()
{
    DXAvatarImageView view;
    view.resize(20, 20);
    const QImage seeThrough = kavlo::test::filledImage(QColor(0, 0, 255, 100), QSize(20, 20), QImage::Format_ARGB32);
    view.setAVImage(kavlo::test::filledImage(Qt::red, QSize(20, 20), QImage::Format_ARGB32), false);
    view.setAVImage(seeThrough, false);
    QCOMPARE(view.contentLayers(), QList<QImage>{seeThrough});
    // The red picture no longer shows through the see-through blue one.
    const QColor middle(view.grab().toImage().pixel(10, 10));
    QVERIFY2(middle.red() < 40, qPrintable(middle.name(QColor::HexArgb)));

    // A cell filled again and again (clear, then the picture) shows one picture.
    for (int i = 0; i < 200; ++i) {
        view.setAVImage(QImage(), true);
        view.setAVImage(seeThrough, false);
    }
    QCOMPARE(view.contentLayers().size(), 1);
}

void TestDXAvatarImageView::rounding()
{
    DXAvatarImageView view;
    view.resize(40, 40);
    QCOMPARE(view.cornerRadius(), 20.0); // a circle at first
    view.setBorderRadius(5);
    QCOMPARE(view.cornerRadius(), 5.0);
    view.setRadius(9); // stored, the rounding stays
    QCOMPARE(view.Radius(), 9.0f);
    QCOMPARE(view.cornerRadius(), 5.0);
    view.setBorderRadius(0);
    QCOMPARE(view.cornerRadius(), 20.0);
    view.setBorderRadius(-3);
    view.resize(60, 60);
    QCOMPARE(view.cornerRadius(), 30.0); // follows the width it has now
}

void TestDXAvatarImageView::drawsRoundPictureWithBorder()
{
    DXAvatarImageView view;
    view.resize(40, 40);
    view.setAVImage(kavlo::test::filledImage(Qt::red, QSize(20, 20), QImage::Format_ARGB32), false);
    view.setBorderWidth(2);
    view.setBorderColor(QColor(255, 149, 0));
    const QImage shot = view.grab().toImage();
    QCOMPARE(qAlpha(shot.pixel(1, 1)), 0);                 // outside the circle
    QCOMPARE(QColor(shot.pixel(20, 20)), QColor(Qt::red)); // the picture
    const QColor border(shot.pixel(20, 0)); // the border, inside the bounds (edge smoothed)
    QVERIFY2(border.red() == 255 && qAbs(border.green() - 149) <= 8 && border.blue() == 0,
             qPrintable(border.name()));
}

void TestDXAvatarImageView::clickEndsInside()
{
    DXAvatarImageView view;
    view.resize(40, 40);
    QSignalSpy clicks(&view, &DXAvatarImageView::clickAction);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).value<DXAvatarImageView *>(), &view);

    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(70, 20)); // let go outside
    QCOMPARE(clicks.count(), 1);
}

void TestDXAvatarImageView::pressesPassThroughUnlessUsed_data()
{
    QTest::addColumn<bool>("allowDrag");
    QTest::addColumn<bool>("clickObserved");
    QTest::addColumn<bool>("passesThrough");
    QTest::newRow("neither drag nor click") << false << false << true;
    QTest::newRow("drag") << true << false << false;
    QTest::newRow("click") << false << true << false;
}

void TestDXAvatarImageView::pressesPassThroughUnlessUsed()
{
    QFETCH(bool, allowDrag);
    QFETCH(bool, clickObserved);
    QFETCH(bool, passesThrough);
    PressCounter holder;
    holder.resize(100, 100);
    auto *view = new DXAvatarImageView(&holder);
    view->setGeometry(10, 10, 40, 40);
    view->setAllowDrag(allowDrag);
    if (clickObserved)
        connect(view, &DXAvatarImageView::clickAction, this, [] {});
    holder.show();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(holder.presses, passesThrough ? 1 : 0);
}

void TestDXAvatarImageView::drops_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<QSize>("imageSize"); // invalid: any non-null image
    QTest::addColumn<bool>("reportsPath");

    QTest::newRow("picture data") << "data" << true << QSize(30, 20) << false;
    QTest::newRow("picture data from another program") << "foreign" << true << QSize(30, 20) << false;
    QTest::newRow("picture file") << "png" << true << QSize(30, 20) << true;
    QTest::newRow("PDF file") << "pdf" << false << QSize(100, 140) << true;
    QTest::newRow("other file") << "txt" << false << QSize() << true;
    // A web page's picture: its address names no file here.
    QTest::newRow("picture from the web") << "web" << true << QSize(30, 20) << false;
}

void TestDXAvatarImageView::drops()
{
    QFETCH(QString, kind);
    QFETCH(bool, highlighted);
    QFETCH(QSize, imageSize);
    QFETCH(bool, reportsPath);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dropped.") + kind);
    std::unique_ptr<QMimeData> owned = std::make_unique<QMimeData>();
    if (kind == "foreign")
        owned = std::make_unique<kavlo::test::ForeignPictureDrag>(
            kavlo::test::filledImage(Qt::green, QSize(30, 20), QImage::Format_ARGB32));
    QMimeData &mime = *owned;
    if (kind == "data" || kind == "web") {
        mime.setImageData(kavlo::test::filledImage(Qt::green, QSize(30, 20), QImage::Format_ARGB32));
        if (kind == "web")
            mime.setUrls({QUrl(QStringLiteral("https://pictures.example/dropped.png"))});
    } else if (kind != "foreign") {
        if (kind == "png") {
            QVERIFY(kavlo::test::filledImage(Qt::green, QSize(30, 20), QImage::Format_ARGB32).save(path));
        } else if (kind == "pdf") {
            QPdfWriter writer(path);
            QPainter painter(&writer);
            painter.drawText(100, 100, QStringLiteral("Receipt"));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("notes");
        }
        mime.setUrls({QUrl::fromLocalFile(path)});
    }

    DXAvatarImageView view;
    view.resize(40, 40);
    QSignalSpy reports(&view, &DXAvatarImageView::dropComplete);
    const DropResult result = dragAndDrop(view, &mime);

    QVERIFY(result.entered); // any file is taken, as a copy
    QCOMPARE(result.action, Qt::CopyAction);
    QCOMPARE(result.highlighted, highlighted);
    QVERIFY(result.dropped);
    QVERIFY(!view.highlight());
    QVERIFY(!view.image().isNull());
    if (imageSize.isValid())
        QCOMPARE(view.image().size(), imageSize);
    QVERIFY(view.contentLayers().isEmpty()); // the plain image is not what the avatar shows
    QCOMPARE(reports.count(), 1);
    const QString reported = reports.at(0).at(0).toString();
    QCOMPARE(reported.isNull(), !reportsPath);
    if (reportsPath)
        QCOMPARE(reported, path);
}

// A dragged path that names no ordinary file is taken as a file that holds no picture. The drag
// was asked whether it held a picture by opening the path, which for a named pipe held the window
// until some writer came.
void TestDXAvatarImageView::aDropOfWhatIsNoFileIsNoPicture()
{
    QTemporaryDir folder;
    const auto specials = kavlo::test::makeSpecialFiles(folder.path());
    QVERIFY(!specials.isEmpty());
    for (const auto &special : specials) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(special.path)});
        DXAvatarImageView view;
        view.resize(40, 40);
        QSignalSpy reports(&view, &DXAvatarImageView::dropComplete);
        DropResult result;
        {
            const MustEndWithin watch(20, special.kind);
            result = dragAndDrop(view, &mime);
        }
        QVERIFY2(result.entered && result.dropped, special.kind);
        QVERIFY2(!result.highlighted, special.kind);
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.at(0).at(0).toString(), special.path);
    }
}

void TestDXAvatarImageView::refusedWhenDropsAreOff()
{
    DXAvatarImageView view;
    view.setAllowDrop(false);
    QSignalSpy reports(&view, &DXAvatarImageView::dropComplete);
    QMimeData mime;
    mime.setImageData(kavlo::test::filledImage(Qt::green, QSize(20, 20), QImage::Format_ARGB32));
    const DropResult result = dragAndDrop(view, &mime);
    QVERIFY(!result.entered);
    QVERIFY(!result.highlighted);
    QVERIFY(view.image().isNull());
    QCOMPARE(reports.count(), 0);
}

void TestDXAvatarImageView::leavingDragClearsHighlight()
{
    DXAvatarImageView view;
    QMimeData mime;
    mime.setImageData(kavlo::test::filledImage(Qt::green, QSize(20, 20), QImage::Format_ARGB32));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    QVERIFY(view.highlight());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&view, &leave);
    QVERIFY(!view.highlight());
}

void TestDXAvatarImageView::dragOutCarriesPngFile()
{
    DXAvatarImageView view;
    QVERIFY(!view.dragOutMimeData()); // nothing to drag

    const QImage picture = kavlo::test::filledImage(QColor(10, 200, 30), QSize(24, 16), QImage::Format_ARGB32);
    view.setImage(picture);
    std::unique_ptr<QMimeData> first(view.dragOutMimeData());
    QVERIFY(first);
    QCOMPARE(qvariant_cast<QImage>(first->imageData()), picture);
    QCOMPARE(first->urls().size(), 1);
    const QString file = first->urls().constFirst().toLocalFile();
    // A name of its own, never "test.png", and PNG bytes behind the ".png".
    QVERIFY2(QFileInfo(file).fileName() != QStringLiteral("test.png"), qPrintable(file));
    QCOMPARE(QFileInfo(file).suffix(), QStringLiteral("png"));
    QCOMPARE(QImageReader(file).format(), QByteArray("png"));
    QImage written(file, "PNG");
    QCOMPARE(written.convertToFormat(picture.format()), picture);

    std::unique_ptr<QMimeData> second(view.dragOutMimeData());
    const QString secondFile = second->urls().constFirst().toLocalFile();
    QVERIFY(secondFile != file);
    QVERIFY(QFileInfo(secondFile).fileName() != QFileInfo(file).fileName());
}

// On a full disk the PNG's last piece, held back by the file's buffer, was refused unseen: the drop
// got a cut file that no program could open. The drag now carries the picture alone.
void TestDXAvatarImageView::aDiskThatFillsUpGivesNoCutFileToDragOut()
{
    DXAvatarImageView view;
    QImage picture(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 4, y * 4, (x * y) % 256, 255));
    view.setImage(picture);
    std::unique_ptr<QMimeData> out;
    {
        const FileSizeLimit full(200);
        out.reset(view.dragOutMimeData());
    }
    QVERIFY(out);
    QCOMPARE(qvariant_cast<QImage>(out->imageData()), picture);
    QVERIFY2(out->urls().isEmpty(), qPrintable(out->urls().value(0).toLocalFile()));
}

void TestDXAvatarImageView::theDraggedPictureFillsItsImage_data()
{
    QTest::addColumn<qreal>("pictureRatio"); // a preview drawn for a dense screen has 2
    QTest::addColumn<qreal>("screenRatio");
    QTest::newRow("plain picture, plain screen") << 1.0 << 1.0;
    QTest::newRow("dense picture, plain screen") << 2.0 << 1.0;
    QTest::newRow("plain picture, dense screen") << 1.0 << 2.0;
    QTest::newRow("dense picture, dense screen") << 2.0 << 2.0;
}

void TestDXAvatarImageView::theDraggedPictureFillsItsImage()
{
    // The faded picture takes the whole drag image, with a pixel for each of the screen's.
    QFETCH(qreal, pictureRatio);
    QFETCH(qreal, screenRatio);
    QImage picture = kavlo::test::filledImage(Qt::red, QSize(80, 60) * pictureRatio, QImage::Format_ARGB32);
    picture.setDevicePixelRatio(pictureRatio);
    const QPixmap drag = ZRImageDragDrop::dragPixmap(picture, QSize(40, 30), screenRatio);
    QCOMPARE(drag.deviceIndependentSize(), QSizeF(40, 30));
    QCOMPARE(drag.size(), QSize(40, 30) * screenRatio);
    const QImage pixels = drag.toImage();
    for (const QPoint p : {QPoint(1, 1), QPoint(pixels.width() - 2, pixels.height() - 2)})
        QVERIFY2(qAbs(qAlpha(pixels.pixel(p)) - 128) <= 2, qPrintable(QStringLiteral("alpha %1").arg(qAlpha(pixels.pixel(p)))));
}

void TestDXAvatarImageView::theTwinShowsTheDropAndDragsItOut()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dropped.png"));
    QVERIFY(kavlo::test::filledImage(Qt::green, QSize(30, 20), QImage::Format_ARGB32).save(path));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});

    DragDropImageView refusing;
    refusing.setAllowDrop(false);
    QVERIFY(!dragAndDrop(refusing, &mime).entered);
    QVERIFY(!refusing.hasImage());

    DragDropImageView view;
    view.resize(60, 60);
    QSignalSpy reports(&view, &DragDropImageView::dropComplete);
    const DropResult result = dragAndDrop(view, &mime);
    QVERIFY(result.entered && result.highlighted && result.dropped);
    QVERIFY(!view.highlight());
    QCOMPARE(view.image().size(), QSize(30, 20)); // the dropped picture is what it shows
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.at(0).at(0).toString(), path);

    view.setDragFileBaseName(QStringLiteral("Receipt"));
    std::unique_ptr<QMimeData> out(view.dragOutMimeData());
    const QString file = out->urls().constFirst().toLocalFile();
    QVERIFY2(QFileInfo(file).fileName().startsWith(QStringLiteral("Receipt-")), qPrintable(file));
    QCOMPARE(QImageReader(file).format(), QByteArray("png"));
    QCOMPARE(QImageReader(file).size(), QSize(30, 20));
}

void TestDXAvatarImageView::whatADropBringsIsReadOffTheMainThread()
{
    for (const DropKind kind : kReadKinds) {
        qInfo("%s", nameOf(kind));
        checkReadOffTheMainThread<DXAvatarImageView>(kind);
        checkReadOffTheMainThread<DragDropImageView>(kind);
    }
}

void TestDXAvatarImageView::theLastOfTwoDropsWins()
{
    const std::pair<DropKind, DropKind> orders[] = {
        {DropKind::PictureFile, DropKind::PictureFile},
        {DropKind::PictureFile, DropKind::CarriedPicture},
        {DropKind::CarriedPicture, DropKind::PdfFile},
        {DropKind::PdfFile, DropKind::CarriedPicture},
    };
    for (const auto &[first, second] : orders) {
        qInfo("%s, then %s", nameOf(first), nameOf(second));
        checkTheLastDropWins<DXAvatarImageView>(first, second);
        checkTheLastDropWins<DragDropImageView>(first, second);
    }
}

void TestDXAvatarImageView::aViewGoneWhileItsDropIsReadIsLeftAlone()
{
    for (const DropKind kind : kReadKinds) {
        qInfo("%s", nameOf(kind));
        checkAViewGoneMeanwhileIsLeftAlone<DXAvatarImageView>(kind);
        checkAViewGoneMeanwhileIsLeftAlone<DragDropImageView>(kind);
    }
}

// Another program's picture is the picture its drag's data decodes, as it came (its format kept),
// fitted within the bound a view reads drops to.
void TestDXAvatarImageView::aCarriedPictureIsTheDecodedPictureWithinTheBound_data()
{
    QTest::addColumn<QSize>("bound");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("no bound") << QSize() << QSize(300, 200);
    QTest::newRow("a larger bound") << QSize(400, 400) << QSize(300, 200);
    QTest::newRow("a smaller bound") << QSize(60, 60) << QSize(60, 40);
}

void TestDXAvatarImageView::aCarriedPictureIsTheDecodedPictureWithinTheBound()
{
    QFETCH(QSize, bound);
    QFETCH(QSize, shown);
    QImage picture = kavlo::test::filledImage(QColor(0, 0, 255, 128), QSize(300, 200), QImage::Format_ARGB32);
    QPainter(&picture).fillRect(0, 0, 150, 200, Qt::red);
    kavlo::test::ForeignPictureDrag mime(picture);
    DXAvatarImageView view;
    view.setDropReadBound(bound);
    QSignalSpy reports(&view, &DXAvatarImageView::dropComplete);
    QVERIFY(dragAndDrop(view, &mime).dropped);
    QCOMPARE(reports.count(), 1);
    QVERIFY(reports.at(0).at(0).toString().isNull());
    const QImage decoded = QImage::fromData(mime.data(QStringLiteral("image/png")));
    QCOMPARE(view.droppedPicture().size(), shown);
    if (shown == picture.size())
        QCOMPARE(view.droppedPicture(), decoded);
    const QImage seen = view.droppedPicture().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(kavlo::test::colorNear(seen.pixelColor(shown.width() / 4, shown.height() / 2), Qt::red, 8));
    QCOMPARE(seen.pixelColor(shown.width() * 3 / 4, shown.height() / 2).alpha(), 128);
}

// A PDF shows as its first page fitted into 100 x 140, centred on a transparent ground: the page
// made on the worker is the one the preview makes.
void TestDXAvatarImageView::aPdfShowsItsFirstPageFitted_data()
{
    QTest::addColumn<QSizeF>("page"); // in points
    QTest::addColumn<QRect>("shownPage");
    QTest::newRow("upright A4") << QSizeF(595, 842) << QRect(1, 0, 98, 140);
    QTest::newRow("landscape A4") << QSizeF(842, 595) << QRect(0, 35, 100, 70);
}

void TestDXAvatarImageView::aPdfShowsItsFirstPageFitted()
{
    QFETCH(QSizeF, page);
    QFETCH(QRect, shownPage);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("manual.pdf"));
    QVERIFY(writePdf(path, page, Qt::green, Qt::red));
    const QImage preview = ZRImageDragDrop::pdfPreviewOfFile(path);
    QCOMPARE(preview.size(), QSize(100, 140));
    QCOMPARE(preview.format(), QImage::Format_ARGB32_Premultiplied);
    const QRect pageArea = shownPage.adjusted(1, 1, -1, -1); // its edges are drawn smooth
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) {
            const QColor pixel = preview.pixelColor(x, y);
            if (pageArea.contains(x, y))
                QVERIFY2(kavlo::test::colorNear(pixel, Qt::green, 8) && pixel.alpha() == 255, qPrintable(pixel.name()));
            else if (!shownPage.contains(x, y))
                QCOMPARE(pixel.alpha(), 0);
        }
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    DXAvatarImageView view;
    QVERIFY(dragAndDrop(view, &mime).dropped);
    QCOMPARE(view.image(), preview);
    QVERIFY(view.droppedPicture().isNull());
}

// The dragged-out file is named after the document, as far as a file name can be: one too long
// for the file system (255 bytes) made no file at all, so the drop put nothing in the folder, and
// one with a leading dot came out hidden there.
void TestDXAvatarImageView::dragOutNamesAreFilesTheDestinationShows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("startsWith");
    QTest::newRow("plain") << QStringLiteral("Receipt") << QStringLiteral("Receipt-");
    QTest::newRow("spaces and quotes") << QStringLiteral("Sofa \"old\" 2") << QStringLiteral("Sofa \"old\" 2-");
    QTest::newRow("long, not Latin") << QString(130, QChar(0x0416)) << QString(50, QChar(0x0416));
    QTest::newRow("long, four bytes a letter") << QString::fromUtf8("😀").repeated(80) << QString::fromUtf8("😀").repeated(20);
    QTest::newRow("a leading dot") << QStringLiteral(".hidden") << QStringLiteral("hidden-");
    QTest::newRow("a path") << QStringLiteral("../../etc/passwd") << QStringLiteral("-..-etc-passwd-");
    QTest::newRow("dots only") << QStringLiteral("...") << QStringLiteral("Picture-");
}

void TestDXAvatarImageView::dragOutNamesAreFilesTheDestinationShows()
{
    QFETCH(QString, name);
    QFETCH(QString, startsWith);
    DragDropImageView view;
    view.setImage(kavlo::test::filledImage(Qt::red, QSize(8, 8)));
    view.setDragFileBaseName(name);
    std::unique_ptr<QMimeData> out(view.dragOutMimeData());
    QVERIFY(out);
    QCOMPARE(out->urls().size(), 1);
    const QString file = out->urls().constFirst().toLocalFile();
    QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
    QVERIFY2(QFileInfo(file).fileName().startsWith(startsWith), qPrintable(QFileInfo(file).fileName()));
    QVERIFY(QFile::encodeName(QFileInfo(file).fileName()).size() <= 255);
    QCOMPARE(QImageReader(file).format(), QByteArray("png"));
}

KAVLO_TEST_MAIN(TestDXAvatarImageView)
#include "tst_dxavatarimageview.moc"
