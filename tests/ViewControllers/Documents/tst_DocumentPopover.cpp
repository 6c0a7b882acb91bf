// The document popovers' save, on a store of their own: a new document is recorded with its two
// files and becomes its item's primary one only when it is the item's first; a replacement never
// costs the old pair (a failed copy, the document's own file, a new extension, a failed save);
// the last source chosen is the one stored; a blank name or an unreadable date changes nothing.

#include "FileChoosers.h"
#include "FileSizeLimit.h"
#include "ForeignPictureDrag.h"
#include "HeldWorkers.h"
#include "LocalZone.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "PostRecorder.h"
#include "TabWalk.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Documents/ImageBrowserVC.h"
#include "ViewControllers/Documents/ZRMediaLibraryView.h"
#include "ViewControllers/Inventory/BulkImportFiles.h"
#include "Views/DragDropImageView.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRSegmentedControl.h"
#include "Views/ZRThumbnailCache.h"

#include <QCalendarWidget>
#include <QDropEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSlider>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

namespace {

// A file dragged onto the view and dropped, as the desktop delivers it, and read.
void dropFile(DragDropImageView *view, const QString &path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    kavlo::test::dropOn(view, mime);
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace

class TestDocumentPopover : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_sources;
    std::unique_ptr<ZRData> m_store;
    QV_InventoryItemPtr m_item;

    QString folder() const { return m_store->dataFolder(); }

    QString source(const QString &name, const QImage &picture)
    {
        const QString path = m_sources + QLatin1Char('/') + name;
        picture.save(path);
        return path;
    }
    QString source(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_sources + QLatin1Char('/') + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // A popover as the Items screen opens it, shown on its own.
    std::unique_ptr<ZRDocumentFormVC> open(const ZRM_InventoryDocumentPtr &document, const QUrl &file = QUrl(),
                                           const QImage &still = QImage(), bool browser = false)
    {
        std::unique_ptr<ZRDocumentFormVC> form;
        if (browser)
            form = std::make_unique<ImageBrowserVC>(*m_store);
        else
            form = std::make_unique<DocumentEditCtl>(*m_store);
        form->setDocumentRecord(document);
        form->setFileURL(file);
        form->setImageSnapshot(still);
        form->setInventoryItemID(m_item->ID);
        form->setInventoryItemName(m_item->Name);
        form->setValues();
        form->show();
        return form;
    }

    // Clicks Save and waits for the save to end: true when "DocRecordSave" came.
    bool save(ZRDocumentFormVC &form)
    {
        kavlo::test::PostRecorder posts;
        QTest::mouseClick(form.saveButton, Qt::LeftButton);
        if (!form.errorLabel->isHidden())
            return false; // refused before any save
        return kavlo::test::waitUntil([&] { return posts.countOf("DocRecordSave") > 0 || !form.errorLabel->isHidden(); })
            && posts.countOf("DocRecordSave") == 1;
    }

    QJsonObject storedDocument(const QString &ID) const
    {
        QFile file(m_store->dataFilePath());
        file.open(QIODevice::ReadOnly);
        for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).object().value("documentsarray").toArray())
            if (value.toObject().value("ID").toString() == ID)
                return value.toObject();
        return QJsonObject();
    }

    ZRM_InventoryDocumentPtr documentWithFiles(const QString &extension, const QByteArray &bytes)
    {
        auto document = m_store->insertNewInventoryDocument("Manual", "", "", QString(), ZRClock::now());
        document->itemID = m_item->ID;
        document->type = 1;
        document->path = folder() + "/" + document->ID + "." + extension;
        document->thumbnail = folder() + "/" + document->ID + "_t.jpg";
        QFile file(document->path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        kavlo::test::filledImage(Qt::gray, QSize(100, 140)).save(document->thumbnail, "JPEG");
        m_store->saveData(false);
        return document;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ZRClock::setNow(zrdate::dateWithYear(2024, 6, 15, 9, 30));
        m_sources = m_root.filePath("sources");
        QDir().mkpath(m_sources);
    }

    void init()
    {
        QDir(m_root.filePath("kavlo")).removeRecursively();
        m_store = std::make_unique<ZRData>(m_root.filePath("kavlo"));
        m_store->appData = std::make_shared<ZRM_Model>();
        m_store->appData->assetscat.makePresent();
        m_item = m_store->insertNewAssetCategory("Bicycle", "");
        QVERIFY(!m_store->saveData(false));
    }

    void cleanupTestCase() { ZRClock::reset(); }

    void aNewPhotoIsRecordedWithItsFilesAndTheFirstBecomesPrimary()
    {
        const QString photo = source("Bike.JPG", kavlo::test::filledImage(QColor(200, 40, 40), QSize(1600, 1200)));
        auto form = open(nullptr, QUrl::fromLocalFile(photo));
        QCOMPARE(form->titleLabel->text(), QStringLiteral("Add a new document"));
        QCOMPARE(form->tagNameCtl->text(), QStringLiteral("Bicycle"));
        QCOMPARE(form->dateField->text(), QStringLiteral("6/15/2024"));
        QVERIFY(form->dropLabel->isHidden());
        QTest::mouseClick(form->documentTypeCtl, Qt::LeftButton, {},
                          form->documentTypeCtl->segmentRect(2).center().toPoint());
        QVERIFY(save(*form));

        auto document = m_store->appData->documents.constLast();
        QCOMPARE(document->itemID, m_item->ID);
        QCOMPARE(document->type, ZRNumber(2));
        QCOMPARE(document->path, folder() + "/" + document->ID + ".JPG");
        QCOMPARE(document->thumbnail, folder() + "/" + document->ID + "_t.jpg");
        QCOMPARE(document->dateAdded, ZRClock::now()); // the date shown, kept as it was
        QCOMPARE(kavlo::test::fileBytes(document->path), kavlo::test::fileBytes(photo));
        QCOMPARE(QImageReader(document->thumbnail).size(), QSize(150, 113)); // the file's preview, unscaled
        QCOMPARE(m_item->PrimaryDocumentID, document->ID);
        const QJsonObject stored = storedDocument(document->ID);
        QCOMPARE(stored.value("item_id").toString(), m_item->ID);
        QCOMPARE(stored.value("type").toInt(), 2);
        QCOMPARE(stored.value("path").toString(), document->path);
        QCOMPARE(stored.value("thumbnail").toString(), document->thumbnail);
        QCOMPARE(kavlo::test::fileNamesIn(folder()), sorted({"appdatafile.json", QFileInfo(document->path).fileName(),
                                             QFileInfo(document->thumbnail).fileName()}));

        // A second one is not primary, even with the primary cleared in between.
        m_item->PrimaryDocumentID = QString();
        auto second = open(nullptr, QUrl::fromLocalFile(source("Receipt.pdf", QByteArray("%PDF-1.4 not really"))));
        QVERIFY(save(*second));
        QCOMPARE(m_store->appData->documents.size(), 2);
        QCOMPARE(m_item->PrimaryDocumentID, QString());
    }

    // The preview shows with twice the pixels of the room it takes, so a dense screen shows it
    // sharp; the thumbnail stored keeps the size it has on any screen.
    void thePreviewIsSharpOnADenseScreenAndTheStoredThumbnailKeepsItsSize()
    {
        const auto dense = [](const ZRDocumentFormVC &form, const QSizeF &room) {
            const QPixmap shown = form.imageView->image();
            return shown.deviceIndependentSize() == room && shown.size() == (room * 2).toSize();
        };
        // A file chosen, then opened again from its stored thumbnail.
        const QString photo = source("Bike.JPG", kavlo::test::filledImage(QColor(200, 40, 40), QSize(1600, 1200)));
        auto form = open(nullptr, QUrl::fromLocalFile(photo));
        QVERIFY(dense(*form, QSizeF(150, 113)));
        QVERIFY(save(*form));
        const auto document = m_store->appData->documents.constLast();
        QCOMPARE(QImageReader(document->thumbnail).size(), QSize(150, 113));
        auto again = open(document);
        QVERIFY(dense(*again, QSizeF(150, 113)));
        const QImage shown = again->imageView->image().toImage();
        QVERIFY(kavlo::test::colorNear(shown.pixelColor(shown.rect().center()), QColor(200, 40, 40), 24));

        // A camera still.
        auto still = open(nullptr, QUrl(), kavlo::test::filledImage(QColor(40, 40, 200), QSize(640, 480)));
        QVERIFY(dense(*still, QSizeF(150, 210)));
        QVERIFY(save(*still));
        QCOMPARE(QImageReader(m_store->appData->documents.constLast()->thumbnail).size(), QSize(150, 210));
    }

    void refusedInputChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank name") << "   " << "6/15/2024" << "A document name cannot be empty!";
        QTest::newRow("no date") << "Receipt" << "15 Juni" << "\"15 Juni\" is not a date";
        // The data file holds years 1 to 9999: such a day would come back as no date at all.
        QTest::newRow("year before the first") << "Receipt" << "1/1/-0001" << "\"1/1/-0001\" is not a date";
        // A long paste is quoted by its start, so that the advice after it stays in sight.
        QTest::newRow("long paste") << "Receipt" << QString(5000, QLatin1Char('7'))
                                    << QString(QLatin1Char('"') + QString(40, QLatin1Char('7')) +
                                               QStringLiteral("…\" is not a date: type it as "));
    }
    void refusedInputChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, message);
        auto form = open(nullptr, QUrl::fromLocalFile(source("a.png", kavlo::test::filledImage(Qt::red, QSize(20, 20)))));
        form->tagNameCtl->setText(name);
        form->dateField->setText(date);
        QVERIFY(!save(*form));
        QVERIFY2(form->errorLabel->text().startsWith(message), qPrintable(form->errorLabel->text()));
        QVERIFY(m_store->appData->documents.isEmpty());
        QCOMPARE(kavlo::test::fileNamesIn(folder()), QStringList({"appdatafile.json"}));
        // The keyboard is in the field at fault; mending it takes the message away.
        QLineEdit *field = name.trimmed().isEmpty() ? form->tagNameCtl : form->dateField;
        QCOMPARE(form->focusWidget(), field);
        QVERIFY(!form->errorLabel->isHidden());
        field->setText(field->text() + QStringLiteral("1"));
        QVERIFY(form->errorLabel->isHidden());
    }

    void namesKeepTheirSpacesAndTypesOutOfRangeOpenAsPhoto()
    {
        auto document = documentWithFiles("pdf", "old");
        document->type = 5;
        auto form = open(document);
        QCOMPARE(form->titleLabel->text(), QStringLiteral("Edit document"));
        QCOMPARE(form->documentTypeCtl->selectedSegment(), 0);
        QVERIFY(form->dropLabel->isHidden()); // the stored thumbnail shows
        form->tagNameCtl->setText(" Manual ");
        QVERIFY(save(*form));
        QCOMPARE(document->name, QStringLiteral(" Manual "));
        QCOMPARE(document->type, ZRNumber(0));
        QCOMPARE(kavlo::test::fileBytes(document->path), QByteArray("old")); // no file written
    }

    // A name or description longer than a line edit's own limit (32767 characters) came back
    // cut in the form, and Save stored it cut.
    void longTextsAreSavedWhole()
    {
        auto document = documentWithFiles("pdf", "manual");
        const QString desc = QStringLiteral("Page text ").repeated(4000);
        const QString name = QStringLiteral("n").repeated(33000);
        document->desc = desc;
        document->name = name;
        auto form = open(document);
        QTest::mouseClick(form->documentTypeCtl, Qt::LeftButton, {},
                          form->documentTypeCtl->segmentRect(1).center().toPoint());
        QVERIFY(save(*form));
        QCOMPARE(document->type, ZRNumber(1));
        QCOMPARE(document->desc.size(), desc.size());
        QCOMPARE(document->desc, desc);
        QCOMPARE(document->name, name);
    }

    void aReplacementWhoseCopyFailsLeavesEverything()
    {
        auto document = documentWithFiles("bin", "old file");
        const ZRM_InventoryDocument before = *document;
        const QByteArray thumbnail = kavlo::test::fileBytes(document->thumbnail);
        const QByteArray dataFile = kavlo::test::fileBytes(m_store->dataFilePath());
        auto form = open(document, QUrl::fromLocalFile(source("huge.bin", QByteArray(512 * 1024, 'x'))));
        QVERIFY(form->isReplacingOldFile());
        kavlo::test::PostRecorder posts;
        {
            FileSizeLimit limit(128 * 1024);
            QTest::mouseClick(form->saveButton, Qt::LeftButton);
            KAVLO_TRY_VERIFY(form->errorLabel->isVisible()); // the copy runs behind the overlay
        }
        QVERIFY2(form->errorLabel->text().contains(QFileInfo(document->path).fileName()), qPrintable(form->errorLabel->text()));
        QCOMPARE(*document, before);
        QCOMPARE(kavlo::test::fileBytes(document->path), QByteArray("old file"));
        QCOMPARE(kavlo::test::fileBytes(document->thumbnail), thumbnail);
        QCOMPARE(kavlo::test::fileBytes(m_store->dataFilePath()), dataFile);
        QCOMPARE(kavlo::test::fileNamesIn(folder()).size(), 3); // no temporary file left
        QCOMPARE(posts.countOf("DocRecordSave"), 0);
    }

    // The file is copied behind the overlay while the window stays live: with every worker held
    // busy, Save returns before anything is written or recorded, and the document comes once a
    // worker is free. An item deleted meanwhile gets no document, and the copy goes again.
    void theCopyIsWrittenOffTheMainThread()
    {
        const QByteArray film(3 * 1024 * 1024 + 17, 'f');
        for (const bool itemDeleted : {false, true}) {
            init();
            const QStringList before = kavlo::test::fileNamesIn(folder());
            auto form = open(nullptr, QUrl::fromLocalFile(source("Film.mkv", film)));
            kavlo::test::PostRecorder posts;
            {
                // No event loop while they are held: Qt draws and converts large pictures on the
                // same workers and waits for them.
                HeldWorkers held;
                form->saveButton->click();
                QCOMPARE(kavlo::test::fileNamesIn(folder()), before);
                QVERIFY(m_store->appData->documents.isEmpty());
                QVERIFY(ZRProgressOverlay::overlayFor(form.get()));
                form->saveButton->click(); // a second press saves nothing more
                if (itemDeleted)
                    m_store->appData->assetscat.removeAll(m_item);
            }
            if (itemDeleted) {
                KAVLO_TRY_VERIFY(form->errorLabel->isVisible());
                QVERIFY2(form->errorLabel->text().contains("deleted"), qPrintable(form->errorLabel->text()));
                QVERIFY(m_store->appData->documents.isEmpty());
                QCOMPARE(kavlo::test::fileNamesIn(folder()), before);
                continue;
            }
            KAVLO_TRY_COMPARE(posts.countOf("DocRecordSave"), 1);
            QCOMPARE(m_store->appData->documents.size(), 1);
            const auto document = m_store->appData->documents.constFirst();
            QCOMPARE(kavlo::test::fileBytes(document->path), film);
            QCOMPARE(storedDocument(document->ID).value("ID").toString(), document->ID);
            QCOMPARE(m_item->PrimaryDocumentID, document->ID);
        }
    }

    // The program quit while a new document's file was copied: its form closed and no completion
    // came any more, and the copy stayed in the data folder under its hidden temporary name, named
    // by nothing, for good. It goes with the form.
    void aCopyCutShortByAQuitLeavesNoFile()
    {
        const QStringList before = kavlo::test::fileNamesIn(folder());
        auto form = open(nullptr, QUrl::fromLocalFile(source("Film.mkv", QByteArray(64 * 1024, 'f'))));
        {
            HeldWorkers held;
            form->saveButton->click();
        }
        // As the quit waits for the workers, handling none of their completions.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QVERIFY(kavlo::test::fileNamesIn(folder()) != before);
        form.reset();
        QCOMPARE(kavlo::test::fileNamesIn(folder()), before);
        QVERIFY(m_store->appData->documents.isEmpty());
    }

    void aFailedSaveRestoresRecordsAndFiles()
    {
        auto document = documentWithFiles("txt", "old file");
        const ZRM_InventoryDocument before = *document;
        // The data file cannot be replaced: a folder stands in its place.
        QFile::remove(m_store->dataFilePath());
        QVERIFY(QDir().mkpath(m_store->dataFilePath() + "/blocked"));
        auto form = open(document, QUrl::fromLocalFile(source("new.png", kavlo::test::filledImage(Qt::green, QSize(40, 40)))));
        QVERIFY(!save(*form));
        QVERIFY(!form->errorLabel->text().isEmpty());
        QCOMPARE(*document, before);
        QCOMPARE(kavlo::test::fileBytes(before.path), QByteArray("old file"));
        QVERIFY(!QFile::exists(folder() + "/" + document->ID + ".png"));

        // Nor is a new document left behind, nor its item made primary.
        auto added = open(nullptr, QUrl::fromLocalFile(source("other.png", kavlo::test::filledImage(Qt::blue, QSize(40, 40)))));
        m_store->appData->documents.clear();
        QVERIFY(!save(*added));
        QVERIFY(m_store->appData->documents.isEmpty());
        QCOMPARE(m_item->PrimaryDocumentID, QString());
        QCOMPARE(kavlo::test::fileNamesIn(folder()).size(), 2); // the old pair alone
    }

    void replacingByItsOwnFileIsNothingToDo()
    {
        auto document = documentWithFiles("jpg", "the stored photo");
        auto form = open(document, QUrl::fromLocalFile(document->path));
        QVERIFY(save(*form));
        QCOMPARE(kavlo::test::fileBytes(document->path), QByteArray("the stored photo"));
        QCOMPARE(kavlo::test::fileNamesIn(folder()).size(), 3);
    }

    // A data file written by hand, or an old backup, may give two documents one pair of files.
    // Replacing one document's file left the other showing the new picture, and the save then
    // removed the old pair that the other still named: its photo was gone for good.
    void aReplacementLeavesThePairAnotherDocumentShares()
    {
        auto document = documentWithFiles("jpg", "the shared photo");
        const QByteArray thumbnail = kavlo::test::fileBytes(document->thumbnail);
        auto other = m_store->insertNewInventoryDocument("Same photo", "", document->path, document->thumbnail,
                                                         ZRClock::now());
        other->itemID = m_store->insertNewAssetCategory("Helmet", "")->ID;
        QVERIFY(!m_store->saveData(false));

        auto form = open(document, QUrl::fromLocalFile(source("new.jpg", kavlo::test::filledImage(Qt::green, QSize(40, 40)))));
        QVERIFY(save(*form));
        QCOMPARE(kavlo::test::fileBytes(other->path), QByteArray("the shared photo"));
        QCOMPARE(kavlo::test::fileBytes(other->thumbnail), thumbnail);
        QVERIFY(document->path != other->path);
        QVERIFY(document->thumbnail != other->thumbnail);
        QVERIFY(!QImage(document->path).isNull());
        QVERIFY(!QImage(document->thumbnail).isNull());
        QCOMPARE(storedDocument(document->ID).value("path").toString(), document->path);
        // Nothing else is left: the two pairs and the data file.
        QCOMPARE(kavlo::test::fileNamesIn(folder()).size(), 5);
    }

    void anyNewSourceReplacesThePair_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("same extension") << "scan.pdf";
        QTest::newRow("other extension") << "scan.txt";
    }
    void anyNewSourceReplacesThePair()
    {
        QFETCH(QString, name);
        auto document = documentWithFiles("pdf", "old");
        const QString oldPath = document->path;
        // Opened to edit, the file chosen inside the popover (a drop), not handed in.
        auto form = open(document);
        QVERIFY(!form->isReplacingOldFile());
        const QString dropped = source(name, QByteArray("new"));
        dropFile(form->imageView, dropped);
        QVERIFY(save(*form));
        QCOMPARE(document->path, folder() + "/" + document->ID + "." + QFileInfo(name).suffix());
        QCOMPARE(kavlo::test::fileBytes(document->path), QByteArray("new"));
        QCOMPARE(kavlo::test::fileNamesIn(folder()), sorted({"appdatafile.json", QFileInfo(document->path).fileName(),
                                             QFileInfo(document->thumbnail).fileName()}));
        if (document->path != oldPath)
            QVERIFY(!QFile::exists(oldPath));
    }

    // A file removed between its choice and the save is refused by name; choosing another file
    // then took it as the source but left the refusal of the first in sight, as if the new one
    // could not be read either.
    void aNewChoiceClearsTheRefusalOfTheFileBefore()
    {
        const QString gone = source("gone.png", kavlo::test::filledImage(Qt::red, QSize(30, 30)));
        const QString next = source("next.png", kavlo::test::filledImage(Qt::blue, QSize(30, 30)));
        auto form = open(nullptr, QUrl::fromLocalFile(gone), QImage(), true);
        QVERIFY(QFile::remove(gone));
        QVERIFY(!save(*form));
        QVERIFY2(form->errorLabel->text().contains("\"gone.png\""), qPrintable(form->errorLabel->text()));
        QVERIFY(m_store->appData->documents.isEmpty());
        QCOMPARE(kavlo::test::fileNamesIn(folder()), QStringList{"appdatafile.json"});

        ImageBrowserVC::FileChooser &chooser = ImageBrowserVC::fileChooser();
        const ImageBrowserVC::FileChooser saved = chooser;
        chooser = [next](QWidget *, const QString &) { return next; };
        static_cast<ImageBrowserVC *>(form.get())->folderClick();
        chooser = saved;
        QCOMPARE(form->sourceFilePath(), next);
        QVERIFY(form->errorLabel->isHidden());
        QVERIFY(save(*form));
        QCOMPARE(kavlo::test::fileBytes(m_store->appData->documents.constLast()->path), kavlo::test::fileBytes(next));
    }

    // Several files dropped at once: the first became the document and the others were dropped
    // without a word. The first is taken and the others are named as not added.
    void aDropOfSeveralFilesTakesTheFirstAndNamesTheOthers()
    {
        const QString first = source("first.png", kavlo::test::filledImage(Qt::red, QSize(30, 30)));
        const QString second = source("second photo.png", kavlo::test::filledImage(Qt::blue, QSize(30, 30)));
        const QString third = source("third.pdf", QByteArray("%PDF-1.4"));
        auto form = open(nullptr);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl::fromLocalFile(third)});
        kavlo::test::dropOn(form->imageView, mime);
        QCOMPARE(form->sourceFilePath(), first);
        const QString message = form->errorLabel->text();
        QVERIFY2(form->errorLabel->isVisible() && message.contains("\"second photo.png\"")
                     && message.contains("\"third.pdf\""),
                 qPrintable(message));

        // One file dropped alone says nothing.
        dropFile(form->imageView, second);
        QVERIFY(form->errorLabel->isHidden());
        QCOMPARE(form->sourceFilePath(), second);
    }

    // The list rows keep their thumbnails by file name; a replacement writes its thumbnail under
    // the old name, and the rows (the item list's among them) went on showing the old picture.
    void aReplacedPictureShowsInTheListRows()
    {
        auto document = documentWithFiles("png", "old"); // a grey thumbnail
        ZRThumbnailCache &rows = ZRThumbnailCache::shared();
        rows.thumbnail(document->thumbnail);
        rows.waitForDone();
        bool cached = false;
        QImage shown = rows.thumbnail(document->thumbnail, &cached);
        QVERIFY(cached);
        QVERIFY(kavlo::test::colorNear(shown.pixelColor(shown.rect().center()), Qt::gray, 24));

        auto form = open(document);
        dropFile(form->imageView, source("new.png", kavlo::test::filledImage(Qt::blue, QSize(60, 40))));
        QVERIFY(save(*form));
        rows.thumbnail(document->thumbnail);
        rows.waitForDone();
        shown = rows.thumbnail(document->thumbnail, &cached);
        QVERIFY(cached);
        QVERIFY(kavlo::test::colorNear(shown.pixelColor(shown.rect().center()), Qt::blue, 24));
    }

    void theLastChosenSourceWins()
    {
        const QString handedIn = source("first.png", kavlo::test::filledImage(Qt::red, QSize(30, 30)));
        const QString dropped = source("second.png", kavlo::test::filledImage(Qt::blue, QSize(60, 40)));
        auto form = open(nullptr, QUrl::fromLocalFile(handedIn));
        dropFile(form->imageView, dropped);
        QCOMPARE(form->sourceFilePath(), dropped);
        QVERIFY(save(*form));
        QCOMPARE(kavlo::test::fileBytes(m_store->appData->documents.constLast()->path),
                 kavlo::test::fileBytes(dropped));
    }

    // A photo above the image reader's allocation limit (some 33 megapixels by default; lowered
    // here to keep the photo small) dropped on the popover: its thumbnail is the photo, not the
    // file-type icon the failed whole read left.
    void aLargePhotoDroppedGetsItsOwnThumbnail()
    {
        const QString photo = source("large.jpg", kavlo::test::filledImage(QColor(200, 40, 40), QSize(3200, 2400)));
        const int limit = QImageReader::allocationLimit();
        const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        QImageReader::setAllocationLimit(20); // megabytes: 3200 x 2400 needs some thirty
        auto form = open(nullptr);
        dropFile(form->imageView, photo);
        QVERIFY(save(*form));
        const QImage thumbnail(m_store->appData->documents.constLast()->thumbnail);
        QVERIFY(!thumbnail.isNull());
        QVERIFY(kavlo::test::colorNear(thumbnail.pixelColor(thumbnail.rect().center()), QColor(200, 40, 40), 24));
    }

    void aStillIsStoredAsPng()
    {
        auto form = open(nullptr, QUrl(), kavlo::test::filledImage(Qt::darkCyan, QSize(1280, 960)));
        QVERIFY(save(*form));
        auto document = m_store->appData->documents.constLast();
        QCOMPARE(QFileInfo(document->path).fileName(), document->ID + ".png");
        QImageReader stored(document->path);
        QCOMPARE(stored.format(), QByteArray("png"));
        QCOMPARE(stored.size(), QSize(1280, 960));
        QCOMPARE(QImageReader(document->thumbnail).size(), QSize(150, 210));
    }

    void noSourceStoresNoFile()
    {
        auto form = open(nullptr);
        QVERIFY(form->dropLabel->isVisible());
        QVERIFY(save(*form));
        auto document = m_store->appData->documents.constLast();
        QCOMPARE(document->path, QString(""));
        QVERIFY(document->thumbnail.isEmpty());
    }

    // A picture dragged from a web page carries its pixels and its web address: the address's
    // path names no file of this computer, even when a file of that path happens to exist.
    void aPictureFromTheWebIsStoredAsDropped()
    {
        const QString bystander = source("notes.png", kavlo::test::filledImage(Qt::red, QSize(50, 50)));
        const QImage picture = kavlo::test::filledImage(Qt::blue, QSize(80, 60));
        auto form = open(nullptr);
        QMimeData mime;
        mime.setImageData(picture);
        QUrl web(QStringLiteral("https://pictures.example"));
        web.setPath(bystander);
        mime.setUrls({web});
        kavlo::test::dropOn(form->imageView, mime);
        QVERIFY(form->sourceFilePath().isEmpty());
        QVERIFY(save(*form));
        auto document = m_store->appData->documents.constLast();
        const QImage stored(document->path);
        QCOMPARE(stored.size(), QSize(80, 60));
        QCOMPARE(QColor(stored.pixel(40, 30)), QColor(Qt::blue));
    }

    // A drop that brings neither a file nor a picture (a dragged text, a web address, a folder)
    // is told, and the file chosen before stays the one the document gets.
    void aDropOfNoFileNorPictureKeepsTheChoiceAndSaysSo()
    {
        const QString chosen = source("scan.png", kavlo::test::filledImage(Qt::green, QSize(60, 40)));
        QDir(m_sources).mkdir(QStringLiteral("Scans"));
        struct Case
        {
            const char *what;
            std::function<void(QMimeData &)> fill;
            const char *message;
        };
        const Case cases[] = {
            {"a dragged text", [](QMimeData &m) { m.setText(QStringLiteral("Manual")); }, "a file or a picture"},
            {"a web address", [](QMimeData &m) { m.setUrls({QUrl(QStringLiteral("https://example.org/manual"))}); },
             "a file or a picture"},
            {"a folder", [&](QMimeData &m) { m.setUrls({QUrl::fromLocalFile(m_sources + "/Scans")}); },
             "\"Scans\" is a folder"},
        };
        for (const Case &c : cases) {
            auto form = open(nullptr);
            dropFile(form->imageView, chosen);
            QCOMPARE(form->sourceFilePath(), chosen);
            QMimeData mime;
            c.fill(mime);
            kavlo::test::dropOn(form->imageView, mime);
            QVERIFY2(form->errorLabel->isVisible(), c.what);
            QVERIFY2(form->errorLabel->text().contains(QString::fromUtf8(c.message)),
                     qPrintable(form->errorLabel->text()));
            QVERIFY2(!form->imageView->image().isNull(), c.what);
            QVERIFY2(form->dropLabel->isHidden(), c.what);
            QCOMPARE(form->sourceFilePath(), chosen);
            QVERIFY2(save(*form), c.what);
            const QImage stored(m_store->appData->documents.constLast()->path);
            QCOMPARE(stored.size(), QSize(60, 40));
        }
    }

    // A refusal's message takes room in a popover that keeps its size: the picture well gives it
    // up, never the fields, which stay whole and legible.
    void aMessageLeavesTheFieldsWhole_data()
    {
        QTest::addColumn<bool>("browser");
        QTest::addRow("the album's details") << false;
        QTest::addRow("the Items screen's, with its pictures") << true;
    }
    void aMessageLeavesTheFieldsWhole()
    {
        QFETCH(bool, browser);
        auto form = open(nullptr, QUrl(), QImage(), browser);
        form->setFixedSize(form->sizeHint());
        QWidget *fields[] = {form->tagNameCtl, form->tagDescCtl, form->dateField, form->documentTypeCtl};
        form->tagNameCtl->setText(QStringLiteral("  "));
        form->dateField->setText(QStringLiteral("31/31/2024 and a date long enough to wrap onto more lines"));
        QVERIFY(!save(*form));
        KAVLO_TRY_VERIFY(form->errorLabel->isVisible());
        form->tagNameCtl->setText(QStringLiteral("Name"));
        QVERIFY(!save(*form));
        KAVLO_TRY_VERIFY(form->errorLabel->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget *field : fields)
            QVERIFY2(field->height() >= field->sizeHint().height(),
                     qPrintable(QStringLiteral("%1: %2 high, needs %3")
                                    .arg(field->objectName()).arg(field->height()).arg(field->sizeHint().height())));
    }

    // Tab walks the form top down, then the picture column beside it (in the Items screen's
    // popover), and ends on Cancel and Save, as they stand.
    void tabWalksTheFormThenItsButtons_data()
    {
        QTest::addColumn<bool>("browser");
        QTest::addRow("the album's details") << false;
        QTest::addRow("the Items screen's, with its pictures") << true;
    }

    void tabWalksTheFormThenItsButtons()
    {
        QFETCH(bool, browser);
        std::unique_ptr<ZRDocumentFormVC> form = open(nullptr, QUrl(), QImage(), browser);
        QList<QWidget *> expected{form->tagNameCtl, form->tagDescCtl, form->dateField, form->calendarButton,
                                  form->documentTypeCtl};
        if (browser) {
            auto &withPictures = static_cast<ImageBrowserVC &>(*form);
            expected << withPictures.folderButton << withPictures.photosButton
                     << withPictures.mediaBrowser->imageBrowserView << withPictures.mediaBrowser->zoomSlider;
        }
        expected << form->cancelButton << form->saveButton;
        QCOMPARE(kavlo::test::tabWalk(form.get(), form->tagNameCtl), expected);
    }

    void theCalendarWritesTheDate()
    {
        auto form = open(nullptr);
        QTest::mouseClick(form->calendarButton, Qt::LeftButton);
        QVERIFY(form->calendarPopover && form->calendarPopover->isVisible());
        QCOMPARE(form->calendarView->selectedDate(), QDate(2024, 6, 15));
        emit form->calendarView->clicked(QDate(2023, 2, 1));
        QVERIFY(!form->calendarPopover->isVisible());
        QCOMPARE(form->dateField->text(), QStringLiteral("2/1/2023"));
        QVERIFY(save(*form));
        QCOMPARE(m_store->appData->documents.constLast()->dateAdded, QDateTime(QDate(2023, 2, 1), QTime(0, 0)));
    }

    // Where the clock springs forward at midnight (Chile, 8 September 2024), that day has no
    // 00:00: the day typed is still the document's date.
    void aDayWhoseMidnightTheClockSkipsKeepsItsDate()
    {
        kavlo::test::LocalZone chile("America/Santiago");
        auto form = open(nullptr);
        form->dateField->setText(QStringLiteral("9/8/2024"));
        QVERIFY(save(*form));
        const QDateTime date = m_store->appData->documents.constLast()->dateAdded;
        QVERIFY(date.isValid());
        QCOMPARE(date.date(), QDate(2024, 9, 8));
    }

    // The Items screen keeps its document popover open while the item list works: the item, or
    // the document being edited, can be deleted meanwhile. Save then stores nothing (no record
    // naming a deleted item, no files for a record that is gone) and says why.
    void aDeletedItemOrDocumentIsNotSavedInto()
    {
        const QString photo = source("Bike.png", kavlo::test::filledImage(Qt::red, QSize(40, 30)));
        auto document = documentWithFiles("pdf", "manual");
        {
            auto form = open(document);
            m_store->deleteInventoryDocument(document);
            QVERIFY(!m_store->saveData(false));
            form->tagNameCtl->setText(QStringLiteral("Renamed"));
            dropFile(form->imageView, photo);
            QVERIFY(!save(*form));
            QVERIFY(form->errorLabel->text().contains(QStringLiteral("deleted")));
            QVERIFY(!m_store->getDocumentfromID(document->ID));
            QCOMPARE(kavlo::test::fileNamesIn(folder()), QStringList{"appdatafile.json"});
        }
        {
            auto form = open(nullptr);
            m_store->deleteInventoryItem(m_item);
            dropFile(form->imageView, photo);
            QVERIFY(!save(*form));
            QVERIFY(form->errorLabel->text().contains(QStringLiteral("deleted")));
            QVERIFY(m_store->appData->documents.isEmpty());
            QCOMPARE(kavlo::test::fileNamesIn(folder()), QStringList{"appdatafile.json"});
        }
    }

    // File ... opens in the Pictures folder; on a desktop without one it opened in whatever
    // folder the program was started from.
    void theFileChoiceOpensInAFolderThatIsThere_data()
    {
        QTest::addColumn<bool>("picturesFolder");
        QTest::newRow("no Pictures folder") << false;
        QTest::newRow("a Pictures folder") << true;
    }
    void theFileChoiceOpensInAFolderThatIsThere()
    {
        QFETCH(bool, picturesFolder);
        const QString pictures = ZRMediaLibraryView::picturesFolder();
        QDir(pictures).removeRecursively();
        if (picturesFolder)
            QVERIFY(QDir().mkpath(pictures));
        const auto removeFolder = qScopeGuard([&] { QDir(pictures).removeRecursively(); });
        QString shown;
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                shown = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        QCOMPARE(ImageBrowserVC::fileChooser()(nullptr, QStringLiteral("Add a document")), QString());
        QCOMPARE(shown, picturesFolder ? pictures : QDir::homePath());
    }

    // A file whose name holds double quotes can be chosen: Qt's own chooser read the name as a
    // list of names and refused it.
    void theFileChoiceTakesANameWithQuotes()
    {
        const QString pictures = ZRMediaLibraryView::picturesFolder();
        QVERIFY(QDir().mkpath(pictures));
        const auto removeFolder = qScopeGuard([&] { QDir(pictures).removeRecursively(); });
        const QString quoted = QDir(pictures).filePath(QStringLiteral("my \"cat\" photo.png"));
        QVERIFY(QFile(quoted).open(QIODevice::WriteOnly));
        QTimer::singleShot(0, [&] {
            kavlo::test::typeIntoChooser(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()),
                                         QFileInfo(quoted).fileName());
        });
        QCOMPARE(ImageBrowserVC::fileChooser()(nullptr, QStringLiteral("Add a document")), quoted);
    }

    void theMediaLibraryIsThePicturesFolder()
    {
        QSettings().remove("mediaImageZoomFactor");
        const QString pictures = ZRMediaLibraryView::picturesFolder();
        QDir(pictures).removeRecursively();
        QDir().mkpath(pictures + "/Holidays");
        for (int i = 0; i < 30; ++i)
            kavlo::test::filledImage(QColor::fromHsv(i * 12, 200, 200), QSize(640, 480)).save(QStringLiteral("%1/Holidays/p%2.jpg").arg(pictures).arg(i));
        auto form = open(nullptr, QUrl(), QImage(), true);
        auto *browser = static_cast<ImageBrowserVC &>(*form).mediaBrowser.data();
        QCOMPARE(browser->zoomSlider->value(), 35);
        KAVLO_TRY_COMPARE(browser->model()->rowCount(), 30);

        // Asking for a picture reads nothing here: a blank tile now, the thumbnail later, with a
        // pixel for each of the screen's at the largest tile (the entry tst_DocumentPopover_dense
        // runs this on a screen scaled by 2).
        const QModelIndex first = browser->model()->index(0);
        browser->model()->data(first, Qt::DecorationRole);
        KAVLO_TRY_VERIFY(browser->model()->data(first, ZRMediaLibraryModel::ThumbnailLoadedRole).toBool());
        QCOMPARE(qvariant_cast<QIcon>(browser->model()->data(first, Qt::DecorationRole)).availableSizes(),
                 QList<QSize>{QSize(200, 150) * browser->devicePixelRatioF()});

        browser->zoomSlider->setValue(75);
        QCOMPARE(QSettings().value("mediaImageZoomFactor").toDouble(), 0.75);

        // A picked photo is stored as PNG, its thumbnail fitted into 229 x 280.
        browser->imageBrowserView->setCurrentIndex(browser->model()->index(3));
        KAVLO_TRY_VERIFY(!form->sourceImage().isNull()); // read behind the overlay
        QVERIFY(form->dropLabel->isHidden());
        QVERIFY(save(*form));
        auto document = m_store->appData->documents.constLast();
        QCOMPARE(QImageReader(document->path).format(), QByteArray("png"));
        QCOMPARE(QImageReader(document->path).size(), QSize(640, 480));
        QCOMPARE(QImageReader(document->thumbnail).size(), QSize(229, 280));
        QDir(pictures).removeRecursively();
    }

    // The Pictures folder is walked on a shared worker, which the saves behind "Saving ..." also
    // wait for: a walk of a large tree that nobody waits for any more (the popover closed or
    // cleared) ends at the next entry instead of running through the whole tree.
    void aWalkOfThePicturesNobodyWaitsForEnds()
    {
        QTemporaryDir tree;
        for (int folder = 0; folder < 20; ++folder) {
            const QString path = QStringLiteral("%1/f%2").arg(tree.path()).arg(folder);
            QVERIFY(QDir().mkpath(path));
            for (int file = 0; file < 20; ++file) {
                QFile picture(QStringLiteral("%1/p%2.jpg").arg(path).arg(file));
                QVERIFY(picture.open(QIODevice::WriteOnly));
            }
        }
        QCOMPARE(BulkImportFiles::imageFilesInFolder(tree.path()).size(), 400);
        int asked = 0;
        QVERIFY(BulkImportFiles::imageFilesInFolder(tree.path(), [&asked] { return ++asked > 10; }).isEmpty());
        QCOMPARE(asked, 11);

        // The model stops its walk when it is cleared or given another folder; what a stopped
        // walk found is never shown.
        ZRMediaLibraryModel model;
        QSignalSpy loading(&model, &ZRMediaLibraryModel::loadingChanged);
        model.setFolder(tree.path());
        model.clear();
        QVERIFY(!model.isLoading());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(-1));
        QCoreApplication::processEvents();
        QCOMPARE(model.rowCount(), 0);
        model.setFolder(tree.path() + QStringLiteral("/f3"));
        KAVLO_TRY_COMPARE(model.rowCount(), 20);
        QCOMPARE(loading.count(), 4); // on, off at the clear, on, off with the second folder's files
    }

    // The keyboard passing through the Pictures grid picks nothing: the grid's first picture
    // would otherwise take the place of the file handed in, chosen or dropped. Space or an arrow
    // key picks one, and a click picks it again after a drop took its place.
    void theGridPicksOnlyAPictureTheUserSelects()
    {
        const QString pictures = ZRMediaLibraryView::picturesFolder();
        QDir(pictures).removeRecursively();
        QDir().mkpath(pictures);
        const auto cleanUp = qScopeGuard([&] { QDir(pictures).removeRecursively(); });
        for (int i = 0; i < 3; ++i)
            kavlo::test::filledImage(Qt::green, QSize(40, 30)).save(QStringLiteral("%1/p%2.png").arg(pictures).arg(i));
        const QString replacement = source("scan.pdf", QByteArray("%PDF-1.4 not much of a scan"));
        auto document = documentWithFiles("txt", "old");
        auto form = open(document, QUrl::fromLocalFile(replacement), QImage(), true);
        auto *browser = static_cast<ImageBrowserVC &>(*form).mediaBrowser.data();
        KAVLO_TRY_COMPARE(browser->model()->rowCount(), 3);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));

        form->tagNameCtl->setFocus(Qt::OtherFocusReason);
        for (int tabs = 0; tabs < 20 && !browser->imageBrowserView->hasFocus(); ++tabs)
            QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        QVERIFY(browser->imageBrowserView->hasFocus());
        QCOMPARE(form->sourceFilePath(), replacement);
        QVERIFY(form->sourceImage().isNull());

        QTest::keyClick(browser->imageBrowserView, Qt::Key_Space);
        KAVLO_TRY_VERIFY(!form->sourceImage().isNull());
        QVERIFY(form->sourceFilePath().isEmpty());

        // A file dropped in its place, then the picture clicked again: the picture is picked
        // again (the grid kept it selected, so the click did nothing).
        dropFile(form->imageView, replacement);
        QCOMPARE(form->sourceFilePath(), replacement);
        const QModelIndex first = browser->model()->index(0);
        QTest::mouseClick(browser->imageBrowserView->viewport(), Qt::LeftButton, Qt::NoModifier,
                          browser->imageBrowserView->visualRect(first).center());
        KAVLO_TRY_VERIFY(!form->sourceImage().isNull());
        QVERIFY(form->sourceFilePath().isEmpty());
        QVERIFY(save(*form));
        QCOMPARE(QImageReader(document->path).format(), QByteArray("png"));
    }

    // A photo picked in the grid is decoded on a worker behind the overlay, not in the click: with
    // every worker held busy the pick returns at once, the source unchanged. When two picks are
    // read, the one made last is the source, whichever read ends first.
    void aPickedPhotoIsReadOffTheMainThreadAndTheLastPickCounts()
    {
        const QString pictures = ZRMediaLibraryView::picturesFolder();
        QDir(pictures).removeRecursively();
        QDir().mkpath(pictures);
        const auto cleanUp = qScopeGuard([&] { QDir(pictures).removeRecursively(); });
        QVERIFY(kavlo::test::filledImage(Qt::red, QSize(64, 48)).save(pictures + "/a.png"));
        QVERIFY(kavlo::test::filledImage(Qt::blue, QSize(48, 64)).save(pictures + "/b.png"));
        auto form = open(nullptr, QUrl(), QImage(), true);
        auto *browser = static_cast<ImageBrowserVC &>(*form).mediaBrowser.data();
        KAVLO_TRY_COMPARE(browser->model()->rowCount(), 2);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(-1)); // the grid's own thumbnails
        {
            HeldWorkers held;
            browser->imageBrowserView->setCurrentIndex(browser->model()->index(0));
            QVERIFY(form->sourceImage().isNull());
            QVERIFY(ZRProgressOverlay::overlayFor(form.get()));
            browser->imageBrowserView->setCurrentIndex(browser->model()->index(1));
        }
        QVERIFY(QThreadPool::globalInstance()->waitForDone(-1));
        KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(form.get()));
        QCOMPARE(form->sourceImage().size(), QSize(48, 64));
        QCOMPARE(form->sourceImage().pixelColor(10, 10), QColor(Qt::blue));
        QVERIFY(form->dropLabel->isHidden());
    }

    // A dropped photo is read on a worker behind the overlay too, and a drop and a pick read at
    // once give way to each other: the one made last is the source, though the other (a larger
    // picture) is read last.
    void aDropAndAPickReadAtOnceGiveWayToTheLastOne_data()
    {
        // In the order chosen: d a drop, c a drop of the picture as another program's drag carries
        // it, p a pick.
        QTest::addColumn<QString>("sources");
        QTest::newRow("a drop, then a drop") << "dd";
        QTest::newRow("a drop, then a pick") << "dp";
        QTest::newRow("a pick, then a drop") << "pd";
        QTest::newRow("a drop, then a carried picture") << "dc";
        QTest::newRow("a carried picture, then a pick") << "cp";
        QTest::newRow("a carried picture, then a drop") << "cd";
    }
    void aDropAndAPickReadAtOnceGiveWayToTheLastOne()
    {
        QFETCH(QString, sources);
        const QString pictures = ZRMediaLibraryView::picturesFolder();
        QDir(pictures).removeRecursively();
        QDir().mkpath(pictures);
        const auto cleanUp = qScopeGuard([&] { QDir(pictures).removeRecursively(); });
        // The first choice is the larger picture, the last the smaller: each is a file to drop
        // and a picture in the grid.
        const QString first = pictures + "/first.png";
        QVERIFY(kavlo::test::filledImage(Qt::red, QSize(2400, 2400)).save(first));
        const QString last = pictures + "/last.png";
        QVERIFY(kavlo::test::filledImage(Qt::blue, QSize(48, 64)).save(last));
        auto form = open(nullptr, QUrl(), QImage(), true);
        auto *browser = static_cast<ImageBrowserVC &>(*form).mediaBrowser.data();
        KAVLO_TRY_COMPARE(browser->model()->rowCount(), 2);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(-1)); // the grid's own thumbnails
        // Encoded before the workers are held: Qt converts large pictures on them.
        std::map<QString, std::unique_ptr<kavlo::test::ForeignPictureDrag>> carried;
        for (const QString &path : {first, last})
            carried[path] = std::make_unique<kavlo::test::ForeignPictureDrag>(QImage(path));
        const auto choose = [&](QChar how, const QString &path) {
            if (how == 'p') {
                const QModelIndex tile = browser->model()->index(int(browser->model()->files().indexOf(path)));
                browser->imageBrowserView->setCurrentIndex(tile);
                return;
            }
            if (how == 'c') {
                kavlo::test::sendDrop(form->imageView, *carried.at(path));
                return;
            }
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(path)});
            kavlo::test::sendDrop(form->imageView, mime);
        };
        {
            HeldWorkers held;
            choose(sources.at(0), first);
            QVERIFY(!form->hasSource());
            QVERIFY(ZRProgressOverlay::overlayFor(form.get()));
            choose(sources.at(1), last);
        }
        QVERIFY(QThreadPool::globalInstance()->waitForDone(-1));
        KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(form.get()));
        if (sources.at(1) == 'd') {
            QCOMPARE(form->sourceFilePath(), last);
        } else {
            QVERIFY(form->sourceFilePath().isEmpty());
            QCOMPARE(form->sourceImage().size(), QSize(48, 64));
        }
        QCOMPARE(form->previewImage().size(), QSize(48, 64));
        QVERIFY(form->errorLabel->isHidden());
    }

    // A PNG above the image reader's allocation limit (a scan or panorama of some 33 megapixels
    // or more; the limit is lowered here to keep the picture small) that the reader cannot shrink
    // while reading (16 bits a channel, or a palette) is refused: its tile stayed blank, and
    // picked, it previewed and was stored with the file-type icon as its thumbnail. It shows as
    // itself in the grid, the preview and the stored thumbnail.
    void aPictureBeyondTheReadersLimitShowsAsItself_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("16 bits a channel") << int(QImage::Format_RGBX64);
        QTest::newRow("palette") << int(QImage::Format_Indexed8);
    }
    void aPictureBeyondTheReadersLimitShowsAsItself()
    {
        QFETCH(int, format);
        const QString pictures = ZRMediaLibraryView::picturesFolder();
        QDir(pictures).removeRecursively();
        QDir().mkpath(pictures);
        const auto cleanUp = qScopeGuard([&] { QDir(pictures).removeRecursively(); });
        const QColor colour(40, 90, 200);
        const QString scan = pictures + QStringLiteral("/scan.png");
        QVERIFY(kavlo::test::filledImage(colour, QSize(1200, 1000)).convertToFormat(QImage::Format(format)).save(scan, "PNG"));
        const int limit = QImageReader::allocationLimit();
        const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        QImageReader::setAllocationLimit(1); // megabytes: 1200 x 1000 needs nearly five
        QVERIFY(QImageReader(scan).read().isNull());

        auto form = open(nullptr, QUrl(), QImage(), true);
        auto *browser = static_cast<ImageBrowserVC &>(*form).mediaBrowser.data();
        KAVLO_TRY_COMPARE(browser->model()->rowCount(), 1);
        const QModelIndex tile = browser->model()->index(0);
        browser->model()->data(tile, Qt::DecorationRole);
        KAVLO_TRY_VERIFY(browser->model()->data(tile, ZRMediaLibraryModel::ThumbnailLoadedRole).toBool());
        const QImage shown =
            qvariant_cast<QIcon>(browser->model()->data(tile, Qt::DecorationRole)).pixmap(QSize(120, 100)).toImage();
        QVERIFY2(kavlo::test::colorNear(shown.pixelColor(shown.rect().center()), colour, 24),
                 qPrintable(shown.pixelColor(shown.rect().center()).name()));

        browser->imageBrowserView->setCurrentIndex(tile);
        KAVLO_TRY_COMPARE(form->sourceFilePath(), scan);
        const QImage preview = form->previewImage();
        QVERIFY2(kavlo::test::colorNear(preview.pixelColor(preview.rect().center()), colour, 24),
                 qPrintable(preview.pixelColor(preview.rect().center()).name()));
        QVERIFY(save(*form));
        const auto document = m_store->appData->documents.constLast();
        QCOMPARE(kavlo::test::fileBytes(document->path), kavlo::test::fileBytes(scan));
        const QImage thumbnail(document->thumbnail);
        QVERIFY(!thumbnail.isNull());
        QVERIFY2(kavlo::test::colorNear(thumbnail.pixelColor(thumbnail.rect().center()), colour, 24),
                 qPrintable(thumbnail.pixelColor(thumbnail.rect().center()).name()));
    }
};

KAVLO_TEST_MAIN(TestDocumentPopover)
#include "tst_DocumentPopover.moc"
