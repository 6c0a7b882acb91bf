// The album screen on a store of its own: the grid's geometry and card shape, grouping with
// headers and selection, the options popover, the search field, previews read off the main
// thread while scrolling (one reader per file), and the slide actions: open, reveal, details,
// item editor, jump, drag and delete (Cancel keeps all, OK removes file, thumbnail and record,
// and a failed save removes no file and says why).

#include "EndsWithin.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "PeakMemory.h"
#include "PostRecorder.h"
#include "ScreenFixture.h"
#include "SpecialFiles.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "UrlCatcher.h"
#include "ViewControllers/Album/AAPLImageFile.h"
#include "ViewControllers/Album/AAPLSlide.h"
#include "ViewControllers/Album/AlbumCollectionView.h"
#include "ViewControllers/Album/AlbumViewController.h"
#include "ViewControllers/Documents/ZRDocumentFormVC.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRSegmentedControl.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QThreadPool>
#include <QAccessible>
#include <QtTest>

#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using kavlo::test::PostRecorder;

namespace {

QString savedPicture(const QString &path, const QColor &colour, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "JPG");
    return path;
}

} // namespace

class TestAlbum : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    std::unique_ptr<ZRData> m_store;
    std::unique_ptr<AlbumViewController> m_album;
    QV_InventoryItemPtr m_item;
    int m_run = 0;

    QString folder() const { return m_store->dataFolder(); }

    // A document of `item` with its two files in the data folder (a text file when `text`).
    ZRM_InventoryDocumentPtr addDocument(const QString &name, const QV_InventoryItemPtr &item, bool text = false)
    {
        auto document = m_store->insertNewInventoryDocument(name, QString(), QString(), QString(), QDateTime());
        document->itemID = item->ID;
        document->type = text ? 1 : 0;
        document->path = folder() + QLatin1Char('/') + document->ID + (text ? QStringLiteral(".txt") : QStringLiteral(".jpg"));
        document->thumbnail = folder() + QLatin1Char('/') + document->ID + QStringLiteral("_t.jpg");
        if (text) {
            QFile file(document->path);
            file.open(QIODevice::WriteOnly);
            file.write("not a picture\n");
        } else {
            savedPicture(document->path, QColor(200, 90, 40), QSize(640, 480));
        }
        savedPicture(document->thumbnail, Qt::gray, QSize(100, 75));
        return document;
    }

    AlbumViewController &openAlbum()
    {
        m_album = std::make_unique<AlbumViewController>(*m_store);
        m_album->resize(900, 700);
        m_album->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(m_album.get());
        return *m_album;
    }

    // The album over two documents whose names sort apart by case: "beta", then "Alpha".
    AlbumViewController &openAlbumOfBetaAndAlpha()
    {
        addDocument(QStringLiteral("beta"), m_item);
        addDocument(QStringLiteral("Alpha"), m_item);
        return openAlbum();
    }

    // Opens the options popover from the album's menu button; null where it did not open.
    AlbumSearchOptions *openOptions(AlbumViewController &album)
    {
        QTest::mouseClick(album.menuButton, Qt::LeftButton);
        if (!album.filterPopover || !album.filterPopover->isShown())
            return nullptr;
        return qobject_cast<AlbumSearchOptions *>(album.filterPopover->contentViewController());
    }

    AlbumCollectionView &view() { return *m_album->collectionView; }

    // The slides in the grid's order, "document, item", as a screen reader reads them: what the
    // grid holds, without bringing the album up to date as sections() does.
    QStringList slideNames()
    {
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&view());
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i)
            names << list->child(i)->text(QAccessible::Name);
        return names;
    }

    QPoint centreOf(const QRect &rect) const { return rect.center(); }

    void clickAction(int section, int item, AlbumSlideAction action)
    {
        QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier,
                          view().actionRect(section, item, action).center());
    }

    QJsonArray storedDocuments() const
    {
        QFile file(m_store->dataFilePath());
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("documentsarray")).toArray();
    }

    bool storedDocumentExists(const QString &ID) const
    {
        const QJsonArray documents = storedDocuments();
        return std::any_of(documents.begin(), documents.end(),
                           [&](const QJsonValue &value) { return value.toObject().value(QStringLiteral("ID")).toString() == ID; });
    }

    bool previewsSettled()
    {
        QCoreApplication::processEvents();
        return AAPLImageFile::previewLoadingOperationQueue()->activeThreadCount() == 0;
    }

private Q_SLOTS:
    void init()
    {
        QSettings().clear();
        // A data folder of its own for each test.
        m_store = std::make_unique<ZRData>(m_root.path() + QStringLiteral("/kavlo-%1").arg(++m_run));
        QVERIFY(!m_store->getApplicationData().has_value());
        m_item = m_store->insertNewAssetCategory(QStringLiteral("Armchair"), QString());
        m_item->roomID = m_store->insertNewRoom(QStringLiteral("Living Room"), QString())->ID;
        QVERIFY(!m_store->saveData(false).has_value());
    }

    void cleanup()
    {
        m_album.reset();
        AAPLImageFile::previewLoadingOperationQueue()->waitForDone();
        QCoreApplication::processEvents();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        kavlo::test::closeStore(m_store);
    }

    // --- Geometry -----------------------------------------------------------------------------

    void layoutPlacesSlidesInRowsUnderTheirHeaders()
    {
        AlbumLayout layout;
        layout.setup(700, {7, 0, 2}, true);
        QCOMPARE(layout.columns(), 3); // (700 - 36 + 14) / (196 + 14)
        QCOMPARE(layout.sectionCount(), 3);
        const QRect first = layout.itemRect(0, 0);
        QCOMPARE(first.top(), layout.headerHeight + layout.spacing);
        QCOMPARE(layout.itemRect(0, 3).top(), first.top() + first.height() + layout.spacing);
        QCOMPARE(layout.itemRect(0, 4).left(), layout.itemRect(0, 1).left());
        QVERIFY(layout.itemRect(0, 7).isNull());
        QVERIFY(layout.headerRect(1).top() == layout.footerRect(0).bottom() + 1);
        QCOMPARE(layout.itemRect(2, 0).top(), layout.headerRect(2).top() + layout.headerHeight + layout.spacing);
        // Hits: every cell, and nothing in the gaps or past the last slide of a row.
        for (int item = 0; item < 7; ++item)
            QCOMPARE(layout.itemAt(layout.itemRect(0, item).center()), qMakePair(0, item));
        QCOMPARE(layout.itemAt(first.topRight() + QPoint(layout.spacing / 2, 0)), qMakePair(-1, -1));
        QCOMPARE(layout.itemAt(layout.itemRect(0, 6).center() + QPoint(210, 0)), qMakePair(-1, -1));
        QCOMPARE(layout.itemAt(QPoint(100, layout.contentHeight() + 5)), qMakePair(-1, -1));
        // A band visits only the slides that meet it.
        QList<QPair<int, int>> visited;
        const QRect third = layout.itemRect(0, 6);
        layout.forEachItemIn(third.top(), third.bottom(), [&](int s, int i, const QRect &) { visited << qMakePair(s, i); });
        QCOMPARE(visited, (QList<QPair<int, int>>{{0, 6}}));

        layout.setup(100, {3}, false);
        QCOMPARE(layout.columns(), 1);
        QVERIFY(layout.headerRect(0).isNull());
        QCOMPARE(layout.itemRect(0, 0).top(), layout.spacing);
    }

    // The arrow keys' way through the grid: three columns, sections of 7, 0 and 2 slides.
    void arrowKeysLeadFromSlideToSlide_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("toSection");
        QTest::addColumn<int>("toItem");
        QTest::newRow("none selected: the first") << -1 << -1 << int(Qt::Key_Down) << 0 << 0;
        QTest::newRow("right in a row") << 0 << 0 << int(Qt::Key_Right) << 0 << 1;
        QTest::newRow("right off a row's end") << 0 << 2 << int(Qt::Key_Right) << 0 << 3;
        QTest::newRow("right past a section, the empty one skipped") << 0 << 6 << int(Qt::Key_Right) << 2 << 0;
        QTest::newRow("left back over it") << 2 << 0 << int(Qt::Key_Left) << 0 << 6;
        QTest::newRow("left at the first stays") << 0 << 0 << int(Qt::Key_Left) << 0 << 0;
        QTest::newRow("right at the last stays") << 2 << 1 << int(Qt::Key_Right) << 2 << 1;
        QTest::newRow("down in its column") << 0 << 1 << int(Qt::Key_Down) << 0 << 4;
        QTest::newRow("down onto a short row: its last") << 0 << 5 << int(Qt::Key_Down) << 0 << 6;
        QTest::newRow("down out of the last row") << 0 << 6 << int(Qt::Key_Down) << 2 << 0;
        QTest::newRow("up into the last row above") << 2 << 1 << int(Qt::Key_Up) << 0 << 6;
        QTest::newRow("up in its column") << 0 << 4 << int(Qt::Key_Up) << 0 << 1;
        QTest::newRow("up at the top stays") << 0 << 1 << int(Qt::Key_Up) << 0 << 1;
        QTest::newRow("down at the bottom stays") << 2 << 1 << int(Qt::Key_Down) << 2 << 1;
    }

    void arrowKeysLeadFromSlideToSlide()
    {
        QFETCH(int, section);
        QFETCH(int, item);
        QFETCH(int, key);
        AlbumLayout layout;
        layout.setup(700, {7, 0, 2}, true);
        QCOMPARE(layout.columns(), 3);
        QTEST(layout.slideBeside(section, item, Qt::Key(key)).first, "toSection");
        QTEST(layout.slideBeside(section, item, Qt::Key(key)).second, "toItem");

        layout.setup(700, {0}, false);
        QCOMPARE(layout.slideBeside(section, item, Qt::Key(key)), qMakePair(-1, -1));
    }

    void carrierBorderAndShape()
    {
        using namespace AAPLSlideCarrierView;
        const QColor orange = QColor::fromRgbF(1.0f, 0.5f, 0.0f, 0.7f);
        QCOMPARE(borderColor(HighlightNone, true), orange);
        QVERIFY(!borderColor(HighlightNone, false).isValid());
        QCOMPARE(borderColor(HighlightForSelection, false), QColor::fromRgbF(0.0f, 0.5f, 1.0f, 0.7f));
        QVERIFY(!borderColor(HighlightForDeselection, true).isValid());
        QCOMPARE(borderColor(HighlightAsDropTarget, false), QColor(Qt::red));
        const QRectF card(0, 0, 196, 252);
        QVERIFY(hitTest(card, QPointF(98, 126)));
        QVERIFY(!hitTest(card, QPointF(5, 5)));      // the transparent corner
        QVERIFY(!hitTest(card, QPointF(2, 126)));    // outside the inset outline
        QVERIFY(!hitTest(card, QPointF(300, 126)));
    }

    // --- The screen -----------------------------------------------------------------------------

    void groupedByCategoryWithHeadersAndSelection()
    {
        const auto kitchen = m_store->insertNewRoom(QStringLiteral("Kitchen"), QString());
        const auto kettle = m_store->insertNewAssetCategory(QStringLiteral("Kettle"), QString());
        kettle->roomID = kitchen->ID;
        const auto loose = m_store->insertNewAssetCategory(QStringLiteral("Loose"), QString());
        addDocument(QStringLiteral("Chair front"), m_item);
        const auto kettleDoc = addDocument(QStringLiteral("Kettle side"), kettle);
        addDocument(QStringLiteral("Loose one"), loose);
        QSettings().setValue(QStringLiteral("albumGroupByKey"), 2);

        AlbumViewController &album = openAlbum();
        QCOMPARE(album.sections().numberOfSections(), 3);
        QCOMPARE(album.sections().headerTitle(0), QStringLiteral("Living Room"));
        QCOMPARE(album.sections().headerTitle(1), QStringLiteral("Kitchen"));
        QCOMPARE(album.sections().headerTitle(2), QStringLiteral("(Category not specified)"));
        QVERIFY(!view().layout().headerRect(0).isNull());

        // A click in a transparent corner selects nothing; one on the card selects it.
        const QRect slide = view().slideRect(1, 0);
        QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, slide.topLeft() + QPoint(2, 2));
        QVERIFY(view().selectedDocumentID().isNull());
        QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, slide.center());
        QCOMPARE(view().selectedDocumentID(), kettleDoc->ID);
        const QImage shot = view().viewport()->grab().toImage();
        const QColor border = shot.pixelColor(slide.left() + 98, slide.top() + 4);
        QVERIFY2(border.red() > 230 && border.blue() < 140, qPrintable(border.name())); // the orange border
        kavlo::test::writeShot(shot, QStringLiteral("album-grouped.png"));
        QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(view().viewport()->width() - 3, 3));
        QVERIFY(view().selectedDocumentID().isNull());
    }

    // A screen reader meets the slides as one list through every group, each slide named by its
    // document and item, the selected one said so; its press selects a slide as a click does.
    void aScreenReaderReadsTheSlidesAsAList()
    {
        const auto kitchen = m_store->insertNewRoom(QStringLiteral("Kitchen"), QString());
        const auto kettle = m_store->insertNewAssetCategory(QStringLiteral("Kettle"), QString());
        kettle->roomID = kitchen->ID;
        addDocument(QStringLiteral("Chair front"), m_item);
        const auto kettleDoc = addDocument(QStringLiteral("Kettle side"), kettle);
        QSettings().setValue(QStringLiteral("albumGroupByKey"), 2);
        openAlbum();

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&view());
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 2);
        QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("Chair front, Armchair"));
        QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("Kettle side, Kettle"));
        const QRect second = list->child(1)->rect();
        QCOMPARE(second.center(), view().viewport()->mapToGlobal(view().slideRect(1, 0).center()));

        QVERIFY(!list->child(1)->state().selected);
        list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(view().selectedDocumentID(), kettleDoc->ID);
        QVERIFY(list->child(1)->state().selected);
        QVERIFY(!list->child(0)->state().selected);
    }

    void optionsPopoverStoresEachChangeAndTheAlbumFollows()
    {
        AlbumViewController &album = openAlbumOfBetaAndAlpha();
        QVERIFY(!album.sections().isGrouped());

        auto *options = openOptions(album);
        QVERIFY(options);
        QTest::mouseClick(options->groupBy, Qt::LeftButton, Qt::NoModifier, options->groupBy->segmentRect(2).center().toPoint());
        QCOMPARE(QSettings().value(QStringLiteral("albumGroupByKey")).toInt(), 2);
        QVERIFY(album.sections().isGrouped()); // at once, the popover still open
        QVERIFY(album.filterPopover->isShown());
        QTest::mouseClick(options->sortCriteria, Qt::LeftButton, Qt::NoModifier,
                          options->sortCriteria->segmentRect(1).center().toPoint());
        QCOMPARE(album.sections().itemAt(0, 0)->DocumentName, QStringLiteral("Alpha"));

        // The second click closes it; the next opening shows the stored choices.
        QTest::mouseClick(album.menuButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!album.filterPopover);
        options = openOptions(album);
        QVERIFY(options);
        QCOMPARE(options->groupBy->selectedSegment(), 2);
        QCOMPARE(options->sortCriteria->selectedSegment(), 1);
        QCOMPARE(options->searchSubject->selectedSegment(), 0);
    }

    // Stored values no segment has (a settings file edited by hand): the album searched and sorted
    // by the item's name while the popover showed no choice at all in those rows.
    void optionsPopoverShowsWhatTheAlbumTakesAStrangeStoredValueFor()
    {
        QSettings settings;
        settings.setValue(QStringLiteral("albumIncrementalSearchKey"), 5);
        settings.setValue(QStringLiteral("albumSortingKey"), -9);
        settings.setValue(QStringLiteral("albumSortingOrderKey"), 7);
        settings.setValue(QStringLiteral("albumGroupByKey"), 100000);
        AlbumViewController &album = openAlbumOfBetaAndAlpha();
        QVERIFY(!album.sections().isGrouped());

        auto *options = openOptions(album);
        QVERIFY(options);
        QCOMPARE(options->searchSubject->selectedSegment(), 1); // the item's name
        QCOMPARE(options->sortCriteria->selectedSegment(), 2);  // the item's name
        QCOMPARE(options->sortOrder->selectedSegment(), 1);     // descending
        QCOMPARE(options->groupBy->selectedSegment(), 0);       // no grouping
        QTest::mouseClick(album.menuButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!album.filterPopover);
    }

    void searchFieldNarrowsTheAlbum()
    {
        addDocument(QStringLiteral("Cabin.jpg"), m_item);
        addDocument(QStringLiteral("a-b"), m_item);
        AlbumViewController &album = openAlbum();
        QCOMPARE(album.sections().totalItems(), 2);
        QTest::keyClicks(album.searchField, QStringLiteral("AB"));
        KAVLO_TRY_COMPARE(album.sections().totalItems(), 1);
        QCOMPARE(album.sections().itemAt(0, 0)->DocumentName, QStringLiteral("Cabin.jpg"));
        album.searchField->clear();
        KAVLO_TRY_COMPARE(album.sections().totalItems(), 2);
    }

    // Every save posts "dataReFetched": an album behind another screen is left as it was (at
    // 100,000 documents each build froze the window for a good part of a second) and is built at
    // its next showing, once, in the order its options give, from the data set as it is then:
    // changes posted or only saved (a document added on the Items screen posts no
    // "dataReFetched"). Shown, it follows a change at once; read while hidden, it is brought up
    // to date first.
    void aHiddenAlbumIsBuiltAtItsNextShowing()
    {
        QSettings().setValue(ZRAlbumSettingKeys::sorting, int(ZRAlbumOptions::SortDocumentName));
        AlbumViewController &album = openAlbumOfBetaAndAlpha();
        const QStringList before{QStringLiteral("Alpha, Armchair"), QStringLiteral("beta, Armchair")};
        QCOMPARE(slideNames(), before);

        album.hide();
        const auto added = addDocument(QStringLiteral("Gamma"), m_item);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        m_item->Name = QStringLiteral("Sofa");
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(slideNames(), before);
        album.show();
        QCOMPARE(slideNames(), QStringList({QStringLiteral("Alpha, Sofa"), QStringLiteral("beta, Sofa"),
                                            QStringLiteral("Gamma, Sofa")}));
        kavlo::test::writeShot(view().viewport()->grab().toImage(), QStringLiteral("album-shown-after-hidden-changes.png"));

        // Shown again with nothing saved or posted meanwhile, it is not built again.
        album.hide();
        added->name = QStringLiteral("Aardvark");
        album.show();
        QCOMPARE(slideNames().last(), QStringLiteral("Gamma, Sofa"));
        // A save alone while it was hidden is shown.
        album.hide();
        QVERIFY(!m_store->saveData(false).has_value());
        album.show();
        QCOMPARE(slideNames(), QStringList({QStringLiteral("Aardvark, Sofa"), QStringLiteral("Alpha, Sofa"),
                                            QStringLiteral("beta, Sofa")}));

        // Shown, a change shows at once.
        added->name = QStringLiteral("Zebra");
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(slideNames().last(), QStringLiteral("Zebra, Sofa"));
        // Hidden, what is read of it is the data set as it is.
        album.hide();
        m_store->appData->documents.removeAll(added);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(album.sections().totalItems(), 2);
        QCOMPARE(slideNames(), QStringList({QStringLiteral("Alpha, Sofa"), QStringLiteral("beta, Sofa")}));
    }

    // A document acted on keeps its slide while it is in the album, in whichever group, and the
    // slide goes with the document.
    void slidesGoWithTheirDocuments()
    {
        QSettings().setValue(ZRAlbumSettingKeys::groupBy, int(ZRAlbumOptions::GroupRoom));
        const auto loose = m_store->insertNewAssetCategory(QStringLiteral("Loose"), QString());
        const auto chair = addDocument(QStringLiteral("Chair"), m_item);
        const auto looseOne = addDocument(QStringLiteral("Loose one"), loose);
        const auto gone = addDocument(QStringLiteral("Gone"), m_item);
        AlbumViewController &album = openAlbum();
        QCOMPARE(album.sections().numberOfSections(), 2);
        const QPointer<AAPLSlide> chairSlide = album.slideForDocument(chair->ID);
        const QPointer<AAPLSlide> looseSlide = album.slideForDocument(looseOne->ID);
        const QPointer<AAPLSlide> goneSlide = album.slideForDocument(gone->ID);
        QVERIFY(chairSlide && looseSlide && goneSlide);

        m_store->appData->documents.removeAll(gone);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        KAVLO_TRY_VERIFY(!goneSlide);
        QCOMPARE(album.slideForDocument(chair->ID), chairSlide.data());
        QCOMPARE(album.slideForDocument(looseOne->ID), looseSlide.data());
    }

    // --- Previews -------------------------------------------------------------------------------

    void scrollingReadsNoFileOnTheMainThread()
    {
        // Three files shared by many documents: each slide still has its own image file.
        const auto text = addDocument(QStringLiteral("Notes"), m_item, true);
        const auto photo = addDocument(QStringLiteral("Photo"), m_item);
        for (int i = 0; i < 1500; ++i) {
            auto document = m_store->insertNewInventoryDocument(QStringLiteral("Copy %1").arg(i), QString(),
                                                                i % 2 ? photo->path : text->path, QString(), QDateTime());
            document->itemID = m_item->ID;
        }
        const int readsBefore = AAPLImageFile::mainThreadImageReads();
        AlbumViewController &album = openAlbum();
        QScrollBar *bar = view().verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        for (int value = 0; value <= bar->maximum(); value += bar->pageStep() / 2) {
            bar->setValue(value);
            QCoreApplication::processEvents();
        }
        bar->setValue(0);
        KAVLO_TRY_VERIFY(previewsSettled());
        view().viewport()->repaint();
        QCOMPARE(AAPLImageFile::mainThreadImageReads(), readsBefore);
        QVERIFY(view().cachedImageFileCount() <= AlbumCollectionView::MaxCachedImageFiles);

        // The text file: no preview, no size; the photo: a preview taking at most 160, with twice
        // its pixels for a dense screen, and its size.
        KAVLO_TRY_VERIFY(view().imageFileAt(0, 0)->previewAttempted());
        AAPLImageFile *notes = view().imageFileAt(0, 0);
        QVERIFY(notes->previewImage().isNull());
        QVERIFY(notes->hasLookedForMetadata());
        QCOMPARE(notes->imageProperties().value(QStringLiteral("PixelWidth")).toInt(), 0);
        QCOMPARE(notes->fileType(), QStringLiteral("text/plain"));
        KAVLO_TRY_VERIFY(!view().imageFileAt(0, 1)->previewImage().isNull());
        AAPLImageFile *picture = view().imageFileAt(0, 1);
        QCOMPARE(picture->previewImage().deviceIndependentSize(), QSizeF(160, 120));
        QCOMPARE(picture->previewImage().size(), QSize(320, 240));
        QCOMPARE(picture->knownPixelSize(), QSize(640, 480)); // what the slide shows, without a lock
        QCOMPARE(notes->knownPixelSize(), QSize(0, 0));
        QCOMPARE(picture->dimensionsDescription(), QStringLiteral("640 x 480"));
        QCOMPARE(picture->localizedTypeDescription(), QStringLiteral("JPEG image"));
        QCOMPARE(album.sections().totalItems(), 1502);
    }

    void oneReaderPerImageFile()
    {
        // The preview work and a read of the size on the main thread at the same moment share
        // one image source.
        QList<std::shared_ptr<AAPLImageFile>> files;
        for (int i = 0; i < 24; ++i) {
            const QString path = savedPicture(m_root.path() + QStringLiteral("/same-%1.jpg").arg(i), Qt::blue, QSize(1200, 900));
            files << std::make_shared<AAPLImageFile>(QUrl::fromLocalFile(path));
        }
        for (const auto &file : files) {
            file->requestPreviewImage();
            QVERIFY(file->loadMetadata());
        }
        AAPLImageFile::previewLoadingOperationQueue()->waitForDone();
        QCoreApplication::processEvents();
        for (const auto &file : files) {
            QCOMPARE(file->imageSourceCreations(), 1);
            QCOMPARE(file->pixelsWide(), 1200);
            QCOMPARE(file->pixelsHigh(), 900);
            QCOMPARE(file->previewImage().deviceIndependentSize(), QSizeF(160, 120));
        }
        // A missing file: no preview, no size, and the next request tries again.
        AAPLImageFile missing(QUrl::fromLocalFile(m_root.path() + QStringLiteral("/none.jpg")));
        QVERIFY(!missing.createImageSource());
        QVERIFY(!missing.createImageSource());
        QCOMPARE(missing.imageSourceCreations(), 2);
        QCOMPARE(missing.dimensionsDescription(), QStringLiteral("0 x 0"));
        AAPLImageFile none;
        QVERIFY(none.filename().isEmpty());
        QVERIFY(!none.createImageSource());
    }

    // A document path that names no ordinary file (a hand-edited data file) has no preview and
    // no size. A named pipe's opening waited for a writer for good, holding a preview worker and
    // the file's lock, so asking its size on the main thread froze the window.
    void aPathThatIsNoFileHasNoPreviewAndHoldsNothing()
    {
        QTemporaryDir dir;
        const auto specials = kavlo::test::makeSpecialFiles(dir.path());
        QVERIFY(!specials.isEmpty());
        const MustEndWithin watch(60, "previews of paths that name no file");
        QList<std::shared_ptr<AAPLImageFile>> files;
        for (const auto &special : specials) {
            files << std::make_shared<AAPLImageFile>(QUrl::fromLocalFile(special.path));
            files.last()->requestPreviewImage();
        }
        for (int i = 0; i < files.size(); ++i) {
            QVERIFY2(!files.at(i)->createImageSource(), specials.at(i).kind);
            QCOMPARE(files.at(i)->dimensionsDescription(), QStringLiteral("0 x 0"));
        }
        AAPLImageFile::previewLoadingOperationQueue()->waitForDone();
        QCoreApplication::processEvents();
        for (int i = 0; i < files.size(); ++i)
            QVERIFY2(files.at(i)->previewImage().isNull(), specials.at(i).kind);
    }

    void largePicturesDecodedWholeAreReadOneAtATime()
    {
        // Progressive JPEGs of 17 megapixels: their decoder holds the whole picture however small
        // the preview, so four read together would hold four whole pictures at once.
        QImage picture(4800, 3600, QImage::Format_RGB32);
        picture.fill(QColor(30, 120, 200));
        const QString first = m_root.path() + QStringLiteral("/progressive-0.jpg");
        QImageWriter writer(first, "jpeg");
        writer.setProgressiveScanWrite(true);
        writer.setQuality(40);
        QVERIFY(writer.write(picture));
        picture = QImage();
        // And a baseline one of the same size, which decodes small and waits for nothing.
        const QString baseline = savedPicture(m_root.path() + QStringLiteral("/baseline.jpg"), Qt::red, QSize(4800, 3600));

        QThreadPool *pool = AAPLImageFile::previewLoadingOperationQueue();
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(std::max(threads, 4));
        const auto restore = qScopeGuard([pool, threads] { pool->setMaxThreadCount(threads); });
        QList<std::shared_ptr<AAPLImageFile>> files;
        for (int i = 0; i < 4; ++i) {
            const QString path = m_root.path() + QStringLiteral("/progressive-%1.jpg").arg(i);
            QVERIFY(i == 0 || QFile::copy(first, path));
            files << std::make_shared<AAPLImageFile>(QUrl::fromLocalFile(path));
        }
        files << std::make_shared<AAPLImageFile>(QUrl::fromLocalFile(baseline));
        for (const auto &file : std::as_const(files))
            file->requestPreviewImage();
        pool->waitForDone();
        QCoreApplication::processEvents();
        for (const auto &file : std::as_const(files)) {
            QCOMPARE(file->knownPixelSize(), QSize(4800, 3600));
            QCOMPARE(file->previewImage().size(), QSize(320, 240));
        }
        QCOMPARE(AAPLImageFile::mostLargeWholeReadsAtOnce(), 1);
    }

    void previewsOfLargePicturesReadWholeTakeTheMemoryOfOne_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("imageFormat");
        QTest::addColumn<bool>("progressive");
        // 17 megapixels each, in forms the reader decodes whole however small the preview.
        QTest::newRow("progressive JPEG") << QByteArray("jpeg") << int(QImage::Format_RGB32) << true;
        QTest::newRow("PNG of 16 bits a channel") << QByteArray("png") << int(QImage::Format_RGBX64) << false;
        QTest::newRow("TIFF") << QByteArray("tiff") << int(QImage::Format_RGB32) << false;
    }

    void previewsOfLargePicturesReadWholeTakeTheMemoryOfOne()
    {
        QFETCH(QByteArray, format);
        QFETCH(int, imageFormat);
        QFETCH(bool, progressive);
        if (!kavlo::test::resetPeakMemory() || kavlo::test::peakMemory() < 0)
            QSKIP("the process's peak memory cannot be measured here");
#ifdef __GLIBC__
        // Large blocks come from the system and go back to it when freed. With its moving
        // threshold the allocator keeps a freed decode buffer in the arena of the thread that
        // read it, and the peak would count reads one after another on several threads as if
        // they overlapped.
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
        QStringList paths;
        const auto removeFiles = qScopeGuard([&paths] {
            for (const QString &path : std::as_const(paths))
                QFile::remove(path);
        });
        {
            QImage picture(4800, 3600, QImage::Format(imageFormat));
            picture.fill(QColor(30, 120, 200));
            paths << m_root.path() + QStringLiteral("/large-0.") + QString::fromLatin1(format);
            QImageWriter writer(paths.first(), format);
            writer.setProgressiveScanWrite(progressive);
            writer.setCompression(1);
            QVERIFY2(writer.write(picture), qPrintable(writer.errorString()));
        }
        // The others are links to the first: four files to read, on the disk space of one.
        for (int i = 1; i < 4; ++i) {
            paths << m_root.path() + QStringLiteral("/large-%1.").arg(i) + QString::fromLatin1(format);
            QVERIFY(::link(QFile::encodeName(paths.first()).constData(), QFile::encodeName(paths.last()).constData()) == 0);
        }
        QThreadPool *pool = AAPLImageFile::previewLoadingOperationQueue();
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(std::max(threads, 4));
        const auto restore = qScopeGuard([pool, threads] { pool->setMaxThreadCount(threads); });
        // How much the peak memory grew while previews of the files were read all at once.
        const auto previewGrowth = [&](const QStringList &files, bool *previewed) -> qint64 {
            kavlo::test::resetPeakMemory();
            const qint64 before = kavlo::test::peakMemory() / 1024;
            QList<std::shared_ptr<AAPLImageFile>> read;
            for (const QString &path : files)
                read << std::make_shared<AAPLImageFile>(QUrl::fromLocalFile(path));
            for (const auto &file : std::as_const(read))
                file->requestPreviewImage();
            pool->waitForDone();
            QCoreApplication::processEvents();
            *previewed = std::all_of(read.cbegin(), read.cend(), [](const auto &file) {
                return file->previewImage().size() == QSize(320, 240);
            });
            return kavlo::test::peakMemory() / 1024 - before;
        };
        // Once first, so that what the pool's threads keep of their own for later reads is there
        // before the measures.
        bool previewed = false;
        previewGrowth(paths, &previewed);
        QVERIFY(previewed);
        const qint64 one = previewGrowth({paths.first()}, &previewed);
        QVERIFY(previewed);
        QVERIFY2(one > 16 * 1024, qPrintable(QStringLiteral("one preview took %1 kB").arg(one)));
        const qint64 four = previewGrowth(paths, &previewed);
        QVERIFY(previewed);
        // One at a time, four take about what one takes; read together, some four times as much.
        QVERIFY2(four < one * 2, qPrintable(QStringLiteral("one preview took %1 kB, four %2 kB").arg(one).arg(four)));
    }

    void sizeIsThatOfThePictureAsShown_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("shown");
        // A 300 × 200 picture stored with an orientation tag.
        QTest::newRow("turned right (6)") << 6 << QSize(200, 300);
        QTest::newRow("turned left (8)") << 8 << QSize(200, 300);
        QTest::newRow("upside down (3)") << 3 << QSize(300, 200);
    }

    void sizeIsThatOfThePictureAsShown()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, shown);
        const QString path = m_root.path() + QStringLiteral("/turned-%1.jpg").arg(orientation);
        QImage stored(300, 200, QImage::Format_RGB32);
        stored.fill(Qt::darkGreen);
        QVERIFY(kavlo::test::writeTaggedJpeg(path, stored, quint16(orientation)));

        // Read on the main thread, and by the preview work: both give the upright size.
        AAPLImageFile direct(QUrl::fromLocalFile(path));
        QCOMPARE(QSize(direct.pixelsWide(), direct.pixelsHigh()), shown);
        QCOMPARE(direct.dimensionsDescription(), QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height()));
        AAPLImageFile previewed(QUrl::fromLocalFile(path));
        previewed.requestPreviewImage();
        KAVLO_TRY_VERIFY(previewed.previewAttempted());
        QCOMPARE(previewed.knownPixelSize(), shown);
        // Smaller than twice the room: all its pixels, in the room the picture takes.
        QCOMPARE(previewed.previewImage().size(), shown);
        QCOMPARE(previewed.previewImage().deviceIndependentSize(), QSizeF(shown).scaled(160, 160, Qt::KeepAspectRatio));
    }

    // --- Actions --------------------------------------------------------------------------------

    void openRevealJumpAndDrag()
    {
        const auto first = addDocument(QStringLiteral("First"), m_item);
        const auto second = addDocument(QStringLiteral("Second"), m_item);
        addDocument(QStringLiteral("Third"), m_item);
        UrlCatcher opener;
        const CaughtAddresses files(QStringLiteral("file"), &opener, "open");
        AlbumViewController &album = openAlbum();

        const QRect slide = view().slideRect(0, 1);
        QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, slide.center());
        QVERIFY(opener.opened.isEmpty()); // a single click only selects
        QCOMPARE(view().selectedDocumentID(), second->ID);
        QTest::mouseDClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, slide.center());
        QCOMPARE(opener.opened, (QList<QUrl>{QUrl::fromLocalFile(second->path)}));
        clickAction(0, 0, AlbumSlideAction::Open);
        QCOMPARE(opener.opened.last(), QUrl::fromLocalFile(first->path));

        // Reveal: the file manager's service when there is one, else the folder that holds it.
        opener.opened.clear();
        clickAction(0, 0, AlbumSlideAction::Reveal);
        if (!opener.opened.isEmpty())
            QCOMPARE(opener.opened.last(), QUrl::fromLocalFile(folder()));

        PostRecorder posts;
        clickAction(0, 2, AlbumSlideAction::JumpToItem);
        QCOMPARE(posts.countOf(QStringLiteral("JumpToItem")), 1);
        QCOMPARE(posts.object(QStringLiteral("JumpToItem")).toString(), m_item->ID);

        QMimeData mime;
        QVERIFY(album.writeItemsAtIndexPaths({{0, 1}, {0, 0}, {0, 2}}, &mime));
        QCOMPARE(mime.urls(), (QList<QUrl>{QUrl::fromLocalFile(second->path)}));
        QVERIFY(!album.writeItemsAtIndexPaths({}, &mime));
        QVERIFY(!mime.hasUrls());
        QVERIFY(!album.writeItemsAtIndexPaths({{3, 0}}, &mime));

        // A file that is gone is said so, not handed to the desktop.
        QFile::remove(first->path);
        opener.opened.clear();
        clickAction(0, 0, AlbumSlideAction::Open);
        QVERIFY(opener.opened.isEmpty());
        QVERIFY(album.messagePopover && album.messagePopover->isShown());
    }

    void openAndRevealOfADocumentWithoutFileAreDimmedAndTakeNoClick()
    {
        // A document saved without a file (path "") beside one with its file.
        const auto withoutFile = addDocument(QStringLiteral("Receipt"), m_item);
        QFile::remove(withoutFile->path);
        withoutFile->path.clear();
        addDocument(QStringLiteral("Photo"), m_item);
        AlbumViewController &album = openAlbum();
        QVERIFY(view().layout().columns() >= 2);
        QSignalSpy actions(&view(), &AlbumCollectionView::actionTriggered);

        const QImage shown = view().viewport()->grab().toImage();
        const auto button = [&](int item, AlbumSlideAction action) {
            const QRect rect = view().actionRect(0, item, action);
            return shown.copy(QRect(rect.topLeft() * shown.devicePixelRatio(), rect.size() * shown.devicePixelRatio()));
        };
        for (const AlbumSlideAction action : {AlbumSlideAction::Open, AlbumSlideAction::Reveal}) {
            QVERIFY(button(0, action) != button(1, action));
            QVERIFY(!view().isActionEnabled(0, 0, action));
            clickAction(0, 0, action);
        }
        QCOMPARE(actions.count(), 0);
        QVERIFY(!album.messagePopover || !album.messagePopover->isShown());
        QCOMPARE(view().selectedDocumentID(), withoutFile->ID); // the click fell to the card
        // Its other buttons act as on any slide.
        QCOMPARE(button(0, AlbumSlideAction::Details), button(1, AlbumSlideAction::Details));
        clickAction(0, 0, AlbumSlideAction::JumpToItem);
        QCOMPARE(actions.count(), 1);
    }

    // Without a mouse: Tab reaches the grid, the arrow keys select a slide (scrolled into view),
    // Return opens its document and Delete asks to delete it.
    void theKeyboardSelectsOpensAndDeletes()
    {
        QList<ZRM_InventoryDocumentPtr> documents;
        for (int i = 0; i < 20; ++i)
            documents << addDocument(QStringLiteral("Photo %1").arg(i), m_item);
        UrlCatcher opener;
        const CaughtAddresses files(QStringLiteral("file"), &opener, "open");
        AlbumViewController &album = openAlbum();
        album.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&album));
        QVERIFY(view().focusPolicy() & Qt::TabFocus);
        view().setFocus(Qt::TabFocusReason);
        const int columns = view().layout().columns();

        QTest::keyClick(&view(), Qt::Key_Right);
        QCOMPARE(view().selectedDocumentID(), documents.at(0)->ID);
        QTest::keyClick(&view(), Qt::Key_Right);
        QCOMPARE(view().selectedDocumentID(), documents.at(1)->ID);
        for (int row = 0; row < 3; ++row)
            QTest::keyClick(&view(), Qt::Key_Down);
        const int shown = 1 + 3 * columns;
        QCOMPARE(view().selectedDocumentID(), documents.at(shown)->ID);
        QVERIFY(view().viewport()->rect().contains(view().slideRect(0, shown)));

        QTest::keyClick(&view(), Qt::Key_Return);
        QCOMPARE(opener.opened, (QList<QUrl>{QUrl::fromLocalFile(documents.at(shown)->path)}));

        QTest::keyClick(&view(), Qt::Key_Delete);
        KWTPopover *ask = album.slideAt(0, shown)->KWTAskDeleteDocumentPopover();
        QVERIFY(ask && ask->isShown());
        ask->close();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QVERIFY(m_store->getDocumentfromID(documents.at(shown)->ID));
    }

    // The slide's other buttons (details, edit, go to the item, show in the file manager) have no
    // key: the menu key offers all six for the selected slide, those that are off stay off.
    void theMenuKeyOffersEveryButtonOfTheSelectedSlide()
    {
        const auto withoutFile = addDocument(QStringLiteral("Receipt"), m_item);
        QFile::remove(withoutFile->path);
        withoutFile->path.clear();
        const auto photo = addDocument(QStringLiteral("Photo"), m_item);
        AlbumViewController &album = openAlbum();
        album.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&album));
        view().setFocus(Qt::TabFocusReason);
        QSignalSpy actions(&view(), &AlbumCollectionView::actionTriggered);
        const auto menuKey = [&] {
            QContextMenuEvent press(QContextMenuEvent::Keyboard, QPoint(5, 5), view().mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(&view(), &press);
            return qobject_cast<QMenu *>(QApplication::activePopupWidget());
        };

        QVERIFY(!menuKey()); // no slide selected: nothing to offer
        QTest::keyClick(&view(), Qt::Key_Right);
        QCOMPARE(view().selectedDocumentID(), withoutFile->ID);
        QMenu *menu = menuKey();
        QVERIFY(menu);
        QStringList titles;
        QList<bool> enabled;
        for (const QAction *entry : menu->actions()) {
            titles << entry->text();
            enabled << entry->isEnabled();
        }
        QCOMPARE(titles, (QStringList{QStringLiteral("Open with the default application"),
                                      QStringLiteral("Show in the file manager"), QStringLiteral("Document details"),
                                      QStringLiteral("Edit the item"), QStringLiteral("Go to the item"),
                                      QStringLiteral("Delete the document")}));
        QCOMPARE(enabled, (QList<bool>{false, false, true, true, true, true}));
        menu->actions().at(int(AlbumSlideAction::JumpToItem))->trigger();
        menu->close();
        QCOMPARE(actions.count(), 1);
        QCOMPARE(actions.at(0).at(2).value<AlbumSlideAction>(), AlbumSlideAction::JumpToItem);
        QCOMPARE(view().selectedDocumentID(), withoutFile->ID);

        // The slide with its file: every entry is on, and Details opens its popover.
        QTest::keyClick(&view(), Qt::Key_Right);
        QCOMPARE(view().selectedDocumentID(), photo->ID);
        menu = menuKey();
        QVERIFY(menu);
        for (const QAction *entry : menu->actions())
            QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));
        menu->actions().at(int(AlbumSlideAction::Details))->trigger();
        menu->close();
        QCOMPARE(actions.count(), 2);
        QCOMPARE(actions.at(1).at(2).value<AlbumSlideAction>(), AlbumSlideAction::Details);
        KWTPopover::closePopoversOf(&album);

        // Shift+F10 opens the same menu, for a keyboard without a menu key.
        album.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&album));
        view().setFocus(Qt::TabFocusReason);
        QTest::keyClick(&view(), Qt::Key_F10, Qt::ShiftModifier);
        menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 6);
        menu->close();
    }

    void dragCarriesOnlyAFileThatIsThere()
    {
        // A document whose file was deleted (no path) and one whose file is gone from the folder.
        const auto withoutPath = addDocument(QStringLiteral("Without path"), m_item);
        QFile::remove(withoutPath->path);
        withoutPath->path.clear();
        const auto gone = addDocument(QStringLiteral("Gone"), m_item);
        QFile::remove(gone->path);
        const auto there = addDocument(QStringLiteral("There"), m_item);
        AlbumViewController &album = openAlbum();

        QMimeData mime;
        for (int item : {0, 1}) {
            QVERIFY2(!album.writeItemsAtIndexPaths({{0, item}}, &mime), qPrintable(QString::number(item)));
            QVERIFY(!mime.hasUrls());
        }
        QVERIFY(album.writeItemsAtIndexPaths({{0, 0}, {0, 1}, {0, 2}}, &mime));
        QCOMPARE(mime.urls(), (QList<QUrl>{QUrl::fromLocalFile(there->path)}));
    }

    void detailsAndItemPopoversToggleAndSaveRebuilds()
    {
        addDocument(QStringLiteral("Old name"), m_item);
        AlbumViewController &album = openAlbum();
        clickAction(0, 0, AlbumSlideAction::Details);
        AAPLSlide *slide = album.slideAt(0, 0);
        QVERIFY(slide->KWTEditDocumentPopover && slide->KWTEditDocumentPopover->isShown());
        clickAction(0, 0, AlbumSlideAction::Details);
        KAVLO_TRY_VERIFY(!slide->KWTEditDocumentPopover);

        clickAction(0, 0, AlbumSlideAction::Details);
        auto *editor = qobject_cast<DocumentEditCtl *>(slide->KWTEditDocumentPopover->contentViewController());
        QVERIFY(editor);
        QCOMPARE(editor->tagNameCtl->text(), QStringLiteral("Old name"));
        QCOMPARE(editor->inventoryItemName(), QStringLiteral("Armchair"));
        editor->tagNameCtl->setText(QStringLiteral("New name"));
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(album.sections().itemAt(0, 0)->DocumentName, QStringLiteral("New name"));
        KAVLO_TRY_VERIFY(!slide->KWTEditDocumentPopover);

        clickAction(0, 0, AlbumSlideAction::EditItem);
        slide = album.slideAt(0, 0);
        QVERIFY(slide->KWTEditCategoryPopover && slide->KWTEditCategoryPopover->isShown());
        QCOMPARE(slide->KWTEditCategoryPopover->behavior(), quint64(KWTPopoverBehaviorApplicationDefined));
        clickAction(0, 0, AlbumSlideAction::EditItem);
        KAVLO_TRY_VERIFY(!slide->KWTEditCategoryPopover);
    }

    // The item editor stays open while the album scrolls or changes under it: it points at its
    // own slide wherever that goes (the album's top once the slide is out of view), never at the
    // slide of another item that took its place, nor at where another slide's question was asked.
    void openPopoversPointAtTheirOwnSlide()
    {
        const auto other = m_store->insertNewAssetCategory(QStringLiteral("Bicycle"), QString());
        QList<ZRM_InventoryDocumentPtr> documents;
        for (int i = 0; i < 30; ++i)
            documents << addDocument(QStringLiteral("Photo %1").arg(i), i % 2 ? other : m_item);
        AlbumViewController &album = openAlbum();
        const int columns = view().layout().columns();
        QVERIFY(columns >= 2);
        const auto kindOnScreen = [this](const QString &documentID) {
            const QRect rect = view().rectForDocument(documentID);
            return QRectF(QRect(view().viewport()->mapToGlobal(rect.topLeft()), rect.size()));
        };
        const auto pointsAt = [](KWTPopover *popover) { return popover->backgroundView()->screenOriginRect(); };

        // A slide of the second row, so that a scroll of half a row keeps it in view.
        const int row2 = columns;
        clickAction(0, row2, AlbumSlideAction::EditItem);
        AAPLSlide *slide = album.slideAt(0, row2);
        QPointer<KWTPopover> editor = slide->KWTEditCategoryPopover;
        QVERIFY(editor && editor->isShown());
        QCOMPARE(pointsAt(editor), kindOnScreen(documents.at(row2)->ID));

        // Another slide's question does not take the editor's anchor with it.
        clickAction(0, row2 + 1, AlbumSlideAction::Delete);
        QPointer<KWTPopover> ask = album.slideAt(0, row2 + 1)->KWTAskDeleteDocumentPopover();
        QVERIFY(ask && ask->isShown());
        QCOMPARE(pointsAt(ask), kindOnScreen(documents.at(row2 + 1)->ID));
        ask->close();
        KAVLO_TRY_VERIFY(!ask->isShown());

        view().verticalScrollBar()->setValue(view().layout().itemSize.height() / 2);
        KAVLO_TRY_COMPARE(pointsAt(editor), kindOnScreen(documents.at(row2)->ID));

        // Scrolled out of view: the editor waits inside the album, on its own side of the anchor.
        const quint32 edge = editor->backgroundView()->popoverEdge();
        view().verticalScrollBar()->setValue(view().verticalScrollBar()->maximum());
        QVERIFY(!view().viewport()->rect().intersects(view().rectForDocument(documents.at(row2)->ID)));
        const QRect viewportOnScreen(view().viewport()->mapToGlobal(QPoint(0, 0)), view().viewport()->size());
        KAVLO_TRY_VERIFY(viewportOnScreen.contains(pointsAt(editor).toRect()));
        QCOMPARE(editor->backgroundView()->popoverEdge(), edge);
        const QRect editorFrame = editor->popoverWindow()->geometry();
        QVERIFY2(edge == KWTPopoverEdgeAbove ? editorFrame.bottom() <= viewportOnScreen.bottom()
                                             : editorFrame.top() >= viewportOnScreen.top(),
                 qPrintable(QStringLiteral("edge %1").arg(edge)));
        view().verticalScrollBar()->setValue(view().layout().itemSize.height() / 2);
        KAVLO_TRY_COMPARE(pointsAt(editor), kindOnScreen(documents.at(row2)->ID));

        // A search that leaves the slide out: the editor points at the album, not at the slide
        // that comes to stand where its own stood (the popovers follow once the album is laid out).
        view().verticalScrollBar()->setValue(0);
        KAVLO_TRY_COMPARE(pointsAt(editor), kindOnScreen(documents.at(row2)->ID));
        album.searchAction(QStringLiteral("Photo 1"));
        QVERIFY(album.sections().indexOfDocument(documents.at(row2)->ID).first < 0);
        QVERIFY(album.sections().numberOfItemsInSection(0) > row2);
        const auto pointsAtNoSlide = [&] {
            const QRectF at = pointsAt(editor);
            for (int item = 0; item < album.sections().numberOfItemsInSection(0); ++item)
                if (at.intersects(kindOnScreen(album.sections().itemAt(0, item)->DocumentID)))
                    return false;
            return true;
        };
        KAVLO_TRY_VERIFY(pointsAtNoSlide());
        album.searchAction(QString());
        KAVLO_TRY_COMPARE(pointsAt(editor), kindOnScreen(documents.at(row2)->ID));
        editor->close();
    }

    void deleteWithCancelKeepsAllAndWithOkRemovesFileThumbnailAndRecord()
    {
        const auto keep = addDocument(QStringLiteral("Keep"), m_item);
        const auto doomed = addDocument(QStringLiteral("Doomed"), m_item);
        m_item->PrimaryDocumentID = doomed->ID;
        QVERIFY(!m_store->saveData(false).has_value());
        AlbumViewController &album = openAlbum();

        clickAction(0, 1, AlbumSlideAction::Delete);
        AAPLSlide *slide = album.slideAt(0, 1);
        QPointer<KWTPopover> ask = slide->KWTAskDeleteDocumentPopover();
        QVERIFY(ask && ask->isShown());
        auto *confirm = qobject_cast<KWTConfirmPopoverVC *>(ask->contentViewController());
        QCOMPARE(confirm->itemNameCtl->text(), QStringLiteral("Doomed"));
        QTest::mouseClick(confirm->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!ask || !ask->isShown());
        QVERIFY(QFile::exists(doomed->path) && QFile::exists(doomed->thumbnail));
        QCOMPARE(album.sections().totalItems(), 2);
        // A later OK of another question does not delete what was cancelled.
        ZRNotificationCenter::postNotification(ZRNotification::DocDeleteFromAlbum);
        QCoreApplication::processEvents();
        QCOMPARE(m_store->appData->documents.size(), 2);

        PostRecorder posts;
        clickAction(0, 1, AlbumSlideAction::Delete);
        QVERIFY(ask->isShown());
        QTest::mouseClick(confirm->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!ask || !ask->isShown());
        QVERIFY(kavlo::test::backgroundWorkDone(&album));
        KAVLO_TRY_COMPARE(album.sections().totalItems(), 1);
        QVERIFY(!QFile::exists(doomed->path));
        QVERIFY(!QFile::exists(doomed->thumbnail));
        QVERIFY(QFile::exists(keep->path));
        QVERIFY(!storedDocumentExists(doomed->ID));
        QVERIFY(storedDocumentExists(keep->ID));
        QVERIFY(m_item->PrimaryDocumentID.isNull());
        QCOMPARE(posts.countOf(QStringLiteral("dataReFetched")), 1);
    }

    void failedSaveAfterDeleteRemovesNoFileAndSaysWhy()
    {
        const auto doomed = addDocument(QStringLiteral("Doomed"), m_item);
        QVERIFY(!m_store->saveData(false).has_value());
        AlbumViewController &album = openAlbum();
        clickAction(0, 0, AlbumSlideAction::Delete);
        QPointer<KWTPopover> ask = album.slideAt(0, 0)->KWTAskDeleteDocumentPopover();
        auto *confirm = qobject_cast<KWTConfirmPopoverVC *>(ask->contentViewController());
        // A folder where the data file goes: the save cannot write it.
        QFile::remove(m_store->dataFilePath());
        QVERIFY(QDir().mkpath(m_store->dataFilePath() + QStringLiteral("/blocked")));
        PostRecorder posts;
        QTest::mouseClick(confirm->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!ask || !ask->isShown());
        KAVLO_TRY_VERIFY(album.messagePopover && album.messagePopover->isShown());
        QVERIFY(kavlo::test::backgroundWorkDone(&album));
        auto *alert = qobject_cast<SimpleAlertViewController *>(album.messagePopover->contentViewController());
        QVERIFY(alert && alert->alertCtl->text().endsWith(QStringLiteral(" Nothing was deleted.")));
        QVERIFY(QFile::exists(doomed->path));
        QVERIFY(QFile::exists(doomed->thumbnail));
        // The delete is taken back: the album shows the photo again.
        QCOMPARE(posts.countOf(QStringLiteral("dataReFetched")), 1);
        QCOMPARE(album.sections().totalItems(), 1);

        // The next save that succeeds keeps the photo and its files.
        QVERIFY(QDir(m_store->dataFilePath()).removeRecursively());
        QVERIFY(!m_store->saveData(false).has_value());
        QVERIFY(QFile::exists(doomed->path));
        QVERIFY(QFile::exists(doomed->thumbnail));
        QVERIFY(storedDocumentExists(doomed->ID));
    }
};

KAVLO_TEST_MAIN(TestAlbum)
#include "tst_Album.moc"
