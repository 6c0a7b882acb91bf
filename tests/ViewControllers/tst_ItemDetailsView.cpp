// The Items screen's detail panel and tab tables, driven as the screen drives them: an item
// selection, clicks on the tab rows and the document panel's buttons. A stand-in screen holds the
// command buttons the selection turns on and off. Pictures of the panel and of each tab are saved
// (in KAVLO_SCREENSHOT_DIR when set) to look at.

#include "DefaultLocale.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "ShownText.h"
#include "StandInLauncher.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "UrlCatcher.h"
#include "ViewControllers/Inventory/ZRControlStatesApply.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRInventoryImages.h"
#include "ViewControllers/Inventory/ZRItemDetailPanel.h"
#include "ViewControllers/Inventory/ZRItemDetailsView.h"
#include "Views/CustomizableTabView.h"
#include "Views/EventsCellView.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImages.h"
#include "Views/ZRImageView.h"

#include <QAction>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QGlyphRun>
#include <QHBoxLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTranslator>
#include <QUrlQuery>
#include <QScopeGuard>
#include <QSettings>
#include <QtTest>

namespace {

// Draws a filled circle of a third of the height as radius about the picture's middle: at the
// default 400 by 300 that is a radius of 100 about (200, 150). Colour and size are captured by
// value, so the drawing function depends on nothing outside itself.
QImage photo(const QColor &colour, int width = 400, int height = 300)
{
    return kavlo::test::shapesOnLighterGround(colour, QSize(width, height), 150, [=](QPainter &painter) {
        painter.drawEllipse(QPointF(width / 2.0, height / 2.0), height / 3.0, height / 3.0);
    });
}

} // namespace

// The test functions share one store, one bike and one view, built once in initTestCase, and Qt
// Test runs them in the order they are declared. Each selects the items it needs, but changes to
// the records stay: savedItemStaysShownWithItsRecordsReloaded renames the bike and gives it a
// third journal entry, so tests that expect "Road bike" or two entries have to stand before it.
// Search texts and filters are put back by the test that sets them.
class TestItemDetailsView : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the screen goes first, then the store, and the
    // temporary folder with the store's files last.
    QTemporaryDir m_root;
    std::unique_ptr<ZRData> m_store;
    QV_InventoryItemPtr m_bike;
    QV_InventoryItemPtr m_lamp;
    ZRM_InventoryDocumentPtr m_photo;
    ZRM_InventoryDocumentPtr m_manual;
    ZRM_InventoryDocumentPtr m_missing;
    ZRM_EventPtr m_service;
    ZRM_EventPtr m_inspection;
    std::unique_ptr<QWidget> m_screen;
    // The screen owns the view as its child widget. The guarded pointer turns null when the screen
    // is destroyed, instead of pointing at freed memory.
    QPointer<ZRItemDetailsView> m_view;

    ZRItemTabsView *tabs() const { return m_view->tabs; }
    ZRDocumentPanelView *documentPanel() const { return m_view->tabs->documentPanel; }

    // Looks a command up by object name anywhere below the screen, and gives null when no child
    // has both that name and the type T. The loan menu's entries are actions, not widgets, so they
    // need T given as QAction.
    template<class T = QWidget>
    T *screenControl(const char *name) const
    {
        return m_screen->findChild<T *>(QLatin1String(name));
    }

    // Adds a document record to the bike without writing any file. The parameter called file is
    // only the extension: "pdf" gives <folder>/<ID>.pdf, with <ID>_t.jpg as its thumbnail, and an
    // empty one leaves the path empty. The caller writes the files it wants to exist, and may hand
    // the record to another item by changing itemID.
    ZRM_InventoryDocumentPtr addDocument(const QString &name, const QString &file, int type, const QDate &added)
    {
        const QString folder = m_store->dataFolder();
        const QString ID = ZRData::GetUUID();
        const QString path = file.isEmpty() ? QString() : folder + QLatin1Char('/') + ID + QLatin1Char('.') + file;
        const QString thumbnail = folder + QLatin1Char('/') + ID + QStringLiteral("_t.jpg");
        auto document = m_store->insertNewInventoryDocument(name, QString(), path, thumbnail,
                                                            zrdate::localDateTime(added));
        document->itemID = m_bike->ID;
        document->type = type;
        return document;
    }

    // Writes a one-page A4 document with a blue band, a title and grey bars for text. Positions
    // are fractions of the writer's size, so the layout does not depend on its resolution.
    void writePdf(const QString &file)
    {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(28);
        font.setBold(true);
        painter.setFont(font);
        painter.fillRect(QRect(0, 0, writer.width(), writer.height() / 6), QColor(30, 90, 200));
        painter.drawText(QRect(0, writer.height() / 5, writer.width(), writer.height() / 8), Qt::AlignCenter,
                         QStringLiteral("Warranty certificate"));
        // Fourteen bars start a third of the way down, a thirtieth of the height apart. Two bars
        // of 8/10 of the width are followed by one of 5/10, like the short last line of a
        // paragraph. The last bar starts at 1/3 + 13/30 and ends at 7/9 of the height, so the foot
        // of the page stays bare; the preview test samples a pixel there.
        for (int line = 0; line < 14; ++line)
            painter.fillRect(QRect(writer.width() / 10, writer.height() / 3 + line * writer.height() / 30,
                                   writer.width() * (line % 3 == 2 ? 5 : 8) / 10, writer.height() / 90),
                             QColor(150, 150, 150));
        painter.end();
    }

    // A click in the middle of a row, as the user makes it; a document's preview, read on a
    // worker, is waited for.
    void clickRow(QTableView *table, int row)
    {
        // visualRect answers in the viewport's coordinates, which is why the click goes to the
        // viewport and not to the table. The tests open the table's tab with selectTab before they
        // come here, so that the row has its place on the screen.
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(cell.center().x() - 40, cell.center().y()));
        QCoreApplication::processEvents();
        // A failing QVERIFY leaves only this helper, not the test that called it. The test is
        // marked as failed but runs on with its next line.
        QVERIFY(kavlo::test::waitUntil([this] { return !documentPanel()->isReadingPreview(); }));
    }

    // Handles the events the change of tab has queued before a test reads row positions or clicks.
    void selectTab(ZRItemTab tab)
    {
        tabs()->selectTab(tab);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // No file manager on a session bus here: revealing falls back to opening the folder.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kavlo-test-bus");
        // The expected texts are written for this locale: "$2,800.50", "Apr 12, 2019" and
        // "3/1/2024" would differ under the locale of the machine that runs the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // A fixed now decides which date of a repeating event is the next one. Seen from 15 June
        // 2024, a yearly event of 1 September comes next in September 2024.
        ZRClock::setNow(zrdate::dateWithYear(2024, 6, 15, 9, 0));
        QVERIFY(m_root.isValid());
        m_store = std::make_unique<ZRData>(m_root.filePath(QStringLiteral("kavlo")));
        // The folder is new, and the call has to come back without a value before appData is used
        // on the next line. When a check in initTestCase fails, Qt Test runs none of the test
        // functions.
        QVERIFY(!m_store->getApplicationData().has_value());
        ZRM_Model &model = *m_store->appData;
        model.weightUnit = QStringLiteral("kg");

        model.rooms.append(kavlo::test::named<ZRM_Rooms>(QStringLiteral("R1"), QStringLiteral("Garage")));
        auto heir = m_store->insertNewContact(QStringLiteral("Ida Berg"), QString());
        auto withPhoto = m_store->insertNewContact(QStringLiteral("Anna Lind"), QString());
        // A contact keeps its photo as the base64 text of a picture file, here a TIFF. Saving one
        // needs Qt's TIFF image plugin, so the check stops the run where that is not installed.
        // The size of 100 by 100 is what the loan test later finds in Anna's cell.
        QBuffer tiff;
        tiff.open(QIODevice::WriteOnly);
        QVERIFY(photo(QColor(40, 120, 200), 100, 100).save(&tiff, "TIFF"));
        withPhoto->photo = QString::fromLatin1(tiff.data().toBase64());
        auto withoutPhoto = m_store->insertNewContact(QStringLiteral("Ben Holm"), QString());
        withoutPhoto->photo = QString();

        // Most of these values come back as formatted text in the panel: weight 7.8 with the
        // model's unit as "7.8 kg", the term 24 as "24 month(s)". Room and heir are stored as IDs
        // and have to be shown by name. No collection is set, so that field must stay empty.
        m_bike = m_store->insertNewAssetCategory(QStringLiteral("Road bike"), QStringLiteral("Carbon frame, size 56"));
        m_bike->make = QStringLiteral("Cervélo");
        m_bike->model = QStringLiteral("R3");
        m_bike->serialNumber = QStringLiteral("WTU-2231-X");
        m_bike->quantity = 1;
        m_bike->yearBuilt = 2019;
        m_bike->condition = QStringLiteral("Very good");
        m_bike->purchasePrice = 2800.5;
        m_bike->purchaseTS = zrdate::dateWithYear(2019, 4, 12);
        m_bike->purchasedFrom = QStringLiteral("Velo Shop");
        m_bike->material = QStringLiteral("Carbon");
        m_bike->weight = 7.8;
        m_bike->warrantyIssuer = QStringLiteral("Cervélo");
        m_bike->warrantyTerm = 24;
        m_bike->warrantyContract = QStringLiteral("CW-88120");
        m_bike->notes = QStringLiteral("Serviced every spring. Spare tubes in the garage cupboard.");
        m_bike->roomID = QStringLiteral("R1");
        m_bike->heirID = heir->ID;
        m_bike->trackValues = true;
        // A second item, used to select two at once and to own a journal entry that must stay out
        // of the bike's list and total.
        m_lamp = m_store->insertNewAssetCategory(QStringLiteral("Desk lamp"), QString());

        // Neither QImage::save nor QPdfWriter creates folders, so the data folder has to exist
        // before the first file is written.
        QDir().mkpath(m_store->dataFolder());
        m_photo = addDocument(QStringLiteral("Bike in the park"), QStringLiteral("PNG"), 0, QDate(2024, 3, 1));
        QVERIFY(photo(QColor(220, 120, 40), 800, 600).save(m_photo->path, "PNG"));
        m_manual = addDocument(QStringLiteral("Warranty"), QStringLiteral("pdf"), 2, QDate(2019, 4, 12));
        m_manual->desc = QStringLiteral("Two years, frame and fork");
        writePdf(m_manual->path);
        // This record names a document and a thumbnail, but neither file is written. It stands for
        // a document whose file has gone.
        m_missing = addDocument(QStringLiteral("Old receipt"), QStringLiteral("jpg"), 2, QDate(2019, 4, 13));
        // The photo's thumbnail keeps the 4:3 shape of its 800 by 600 file: 229 wide makes it 172
        // high. The manual's is a plain page; a new QImage holds undefined pixels, so it has to be
        // filled before it is saved.
        for (const auto &document : {m_photo, m_manual}) {
            QImage thumb = document == m_photo ? photo(QColor(220, 120, 40), 229, 172) : QImage(229, 280, QImage::Format_RGB32);
            if (document == m_manual)
                thumb.fill(QColor(235, 240, 250));
            QVERIFY(thumb.save(document->thumbnail, "JPG"));
        }
        // Of the bike's three documents only this one may show the star in its row and tick the
        // main document box.
        m_bike->PrimaryDocumentID = m_photo->ID;

        // The record is always entered for the bike; an entry meant for another item is moved
        // afterwards.
        auto journal = [&](const QString &name, const ZRNumber &amount, const QDate &date, const QString &desc) {
            m_store->insertNewJournal(name, desc, zrdate::localDateTime(date), m_bike->ID, amount);
        };
        journal(QStringLiteral("Chain and cassette"), 10, QDate(2023, 3, 18), QStringLiteral("Shimano 105"));
        journal(QStringLiteral("Brake pads"), 2.5, QDate(2024, 5, 2), QString());
        journal(QStringLiteral("Lamp bulb"), 4, QDate(2024, 5, 2), QString());
        // The entry just added is taken to be the last in the list, so this line has to follow its
        // insertion directly. Moving it to the lamp leaves the bike two entries, 10 + 2.5 = 12.5;
        // a total of 16.5 would mean that the lamp's 4 was counted too.
        m_store->appData->journal.last()->itemID = m_lamp->ID;

        // Builds a loan record by hand and appends it to the model. A null contact gives an empty
        // borrower ID, and an invalid return date is stored as a null QDateTime. The date and the
        // flag saying it is set are separate, so that a record can hold one without the other.
        auto loan = [&](const QString &name, const ZRM_ContactPtr &to, const QDate &date, bool returned,
                        const QDate &back, bool backSet) {
            auto record = std::make_shared<ZRM_Loan>();
            record->ID = ZRData::GetUUID();
            record->itemID = m_bike->ID;
            record->loanedToID = to ? to->ID : QString();
            record->name = name;
            record->note = QStringLiteral("Lent for the weekend tour");
            record->loanDate = zrdate::localDateTime(date);
            record->returned = returned;
            record->returnDate = back.isValid() ? zrdate::localDateTime(back) : QDateTime();
            record->returnDateSet = backSet;
            m_store->appData->loans.append(record);
        };
        loan(QStringLiteral("Anna Lind"), withPhoto, QDate(2024, 5, 20), false, QDate(2024, 7, 1), true);
        // Ben's loan carries a return date, 9 August 2023, while its flag says none is set. The
        // cell has to go by the flag and hide the date.
        loan(QStringLiteral("Ben Holm"), withoutPhoto, QDate(2023, 8, 2), true, QDate(2023, 8, 9), false);

        // The first date lies in 2020, well before the fixed clock. The events tab has to work out
        // the next one from the repeat, so a cell that showed the stored date would fail on the
        // year.
        m_service = m_store->insertNewEvent(QStringLiteral("Annual service"), QStringLiteral("Gears and brakes"),
                                            zrdate::dateWithYear(2020, 9, 1), m_bike->ID);
        m_service->repeats = true;
        m_service->repeatPeriod = 1;
        m_service->createNotification = true;
        m_inspection = m_store->insertNewEvent(QStringLiteral("Frame inspection"), QString(),
                                               zrdate::dateWithYear(2024, 7, 4), m_bike->ID);
        // Acknowledged, not repeating and without a notification: the opposite of the service in
        // each mark the events test reads.
        m_inspection->acked = true;

        // The stand-in screen: the details beside the command buttons the screen owns.
        m_screen = std::make_unique<QWidget>();
        auto *buttons = new QWidget(m_screen.get());
        buttons->setObjectName(QStringLiteral("commandBars"));
        auto *bar = new QHBoxLayout(buttons);
        // The object names are what the tests find these buttons by, so a name changed here has to
        // change in the tests as well.
        for (const char *name : {"deleteButtonA", "editButtonA", "addToPackingListButton", "addButtonJ", "editButtonJ",
                                 "deleteButtonJ", "addButtonE", "editButtonE", "deleteButtonE", "addButtonL",
                                 "editButtonL", "deleteButtonL", "addButtonD", "editButtonD", "deleteButtonD"}) {
            auto *button = new ZRImageButton(buttons);
            button->setObjectName(QLatin1String(name));
            bar->addWidget(button);
        }
        for (const QString &name : zritemselection::loanMenuItems)
            (new QAction(name, m_screen.get()))->setObjectName(name);
        // Hiding the container leaves the buttons' own state readable. isHidden tells whether a
        // widget itself was hidden, not whether its parent was, and isEnabled does not depend on
        // being shown.
        buttons->hide();
        m_view = new ZRItemDetailsView(*m_store, m_screen.get());
        auto *layout = new QHBoxLayout(m_screen.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        connect(m_view, &ZRItemDetailsView::controlStatesChanged, m_screen.get(),
                [this](const ZRControlStates &states) { zrApplyControlStates(m_screen.get(), states); });
        m_screen->resize(980, 820);
        m_screen->show();
        // Mouse events and row positions need a window that is really on the screen, so no test
        // starts before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }

    // The view was given a reference to the store, so the screen is destroyed here while the store
    // still exists. The clock is global and goes back to real time.
    void cleanupTestCase()
    {
        m_screen.reset();
        ZRClock::reset();
    }

    void severalItemsClearThePanelAndOneItemFillsIt()
    {
        // With two items selected there is no single record to show or edit: the panel's texts are
        // empty and the commands for one item are off. Adding to a packing list works on several
        // items, so its button stays.
        m_view->setSelectedItems({m_bike, m_lamp});
        ZRItemDetailPanel *panel = m_view->detailPanel;
        QVERIFY(panel->nameCtl->text().isEmpty());
        QVERIFY(panel->weightLabel->text().isEmpty());
        QVERIFY(panel->editButton->isHidden());
        QVERIFY(panel->openInSafariBtn->isHidden());
        // The second argument of QVERIFY2 puts the button's name into the failure message; without
        // it a failure in the loop would not tell which button was meant.
        for (const char *name : {"addButtonJ", "editButtonJ", "addButtonE", "deleteButtonE", "addButtonL", "editButtonL",
                                 "addButtonD", "editButtonD", "deleteButtonD", "deleteButtonA"})
            QVERIFY2(!screenControl(name)->isEnabled(), name);
        QVERIFY(!screenControl("addToPackingListButton")->isHidden());
        QVERIFY(!screenControl<QAction>("loanEditMenu")->isEnabled());
        QCOMPARE(tabs()->journalTable->model()->rowCount(), 0);
        QCOMPARE(tabs()->documentListTable->model()->rowCount(), 0);
        // Without a single item the label holds the bare amount. The words "Total amount paid:"
        // stand before it only when an item's journal is shown, as the journal test expects.
        QCOMPARE(tabs()->totalJournalAmountPaid->text(), zrtabtexts::moneyText(0));

        // Selecting nothing differs from selecting several: there is nothing to pack, so even the
        // packing list button goes.
        m_view->setSelectedItems({});
        QVERIFY(screenControl("addToPackingListButton")->isHidden());

        m_view->setSelectedItems({m_bike});
        QCOMPARE(panel->nameCtl->text(), QStringLiteral("Road bike"));
        QCOMPARE(panel->weightLabel->text(), QStringLiteral("7.8 kg"));
        QCOMPARE(panel->warrantyTermCtl->text(), QStringLiteral("24 month(s)"));
        QCOMPARE(panel->yearmadeCtl->text(), QStringLiteral("2019"));
        QCOMPARE(panel->purchasepriceCtl->text(), QStringLiteral("$2,800.50"));
        QCOMPARE(panel->purchaseDateCtl->text(), QStringLiteral("Apr 12, 2019"));
        QCOMPARE(panel->roomCtl->text(), QStringLiteral("Garage"));
        QCOMPARE(panel->heirLabel->text(), QStringLiteral("Ida Berg"));
        QVERIFY(panel->collectionCtl->text().isEmpty());
        QVERIFY(panel->trackValue->isChecked());
        // It shows the flag; ticking is the editor's: a live-looking box here changed nothing.
        QVERIFY(!panel->trackValue->isEnabled());
        QVERIFY(!panel->editButton->isHidden());
        for (const char *name : {"addButtonJ", "addButtonE", "addButtonL", "addButtonD", "editButtonA"})
            QVERIFY2(screenControl(name)->isEnabled(), name);
        // Adding needs only an item, but editing and deleting need a selected row, and the
        // journal, events and loans have none after a new selection.
        for (const char *name : {"editButtonJ", "deleteButtonJ", "editButtonE", "editButtonL"})
            QVERIFY2(!screenControl(name)->isEnabled(), name);
        // The first document is selected with the tabs' reload, which offers its commands.
        QCOMPARE(tabs()->selectedDocumentRecord(), tabs()->rows().documentAt(0));
        QVERIFY(screenControl("editButtonD")->isEnabled());
        QCOMPARE(tabs()->journalTable->model()->rowCount(), 2);

        QSignalSpy edit(m_view, &ZRItemDetailsView::editItemRequested);
        QTest::mouseClick(panel->editButton, Qt::LeftButton);
        QCOMPARE(edit.count(), 1);
    }

    // A label lays its text out left to right. A Hebrew date that begins with the day's digits
    // showed as "12 2019 באפר׳": the day at the left, the year beside it, away from its month.
    // Read from the right, as Hebrew is, the day comes first, then the month, then the year.
    void purchaseDateReadsRightToLeftInHebrew()
    {
        // The panel starts out empty, so the date read below can only have been written under the
        // Hebrew locale.
        m_view->setSelectedItems({});
        {
            // The Hebrew locale is meant for this block alone. The selection made after the block
            // has to give the English date again.
            const kavlo::test::DefaultLocale hebrew(QLocale(QLocale::Hebrew, QLocale::Israel));
            m_view->setSelectedItems({m_bike});
            const QLabel *label = m_view->detailPanel->purchaseDateCtl;
            const QString text = label->text();
            // Offsets of the three parts in the stored text, which is not the order they are drawn
            // in. "12" does not occur inside "2019", so its first match is the day.
            const qsizetype day = text.indexOf(QStringLiteral("12"));
            const qsizetype year = text.indexOf(QStringLiteral("2019"));
            const qsizetype month = text.indexOf(QChar(0x05D0)); // the alef of April
            QVERIFY2(day >= 0 && year >= 0 && month >= 0, qPrintable(text));

            // Lays the text out again with a left-to-right base direction, as the label does.
            // Right-to-left reordering then happens as on the screen, and glyph positions can be
            // asked for, which a QLabel does not offer.
            QTextLayout layout(text, label->font());
            QTextOption option;
            option.setTextDirection(Qt::LeftToRight);
            layout.setTextOption(option);
            layout.beginLayout();
            // The line is given no width, so it takes the whole text and nothing wraps. Positions
            // on one line can be compared by x alone.
            layout.createLine();
            layout.endLayout();
            // Joins the boxes of the glyphs drawn for a range of characters and returns the middle
            // in x. Offsets go in as stored, and the answer is where they land after reordering.
            auto centreOf = [&layout](qsizetype from, qsizetype length) {
                QRectF drawn;
                for (const QGlyphRun &run : layout.glyphRuns(int(from), int(length)))
                    drawn |= run.boundingRect();
                return drawn.center().x();
            };
            // Read from the right, what comes first has the larger x: day, then month, then year.
            QVERIFY2(centreOf(day, 2) > centreOf(month, 1), qPrintable(text));
            QVERIFY2(centreOf(month, 1) > centreOf(year, 4), qPrintable(text));
        }
        m_view->setSelectedItems({m_bike});
        QCOMPARE(m_view->detailPanel->purchaseDateCtl->text(), QStringLiteral("Apr 12, 2019"));
    }

    void webLookUpCarriesTheItemAsOneValue()
    {
        QV_InventoryItem item;
        // The name holds the characters that have a meaning of their own in an address: + can
        // stand for a space, & ends a value, % begins an escape and # begins the fragment.
        // Unescaped, the # would move "2 Addison" out of the query, which the check for an empty
        // fragment would show.
        item.Name = QStringLiteral("C++ Primer & 100% cotton #2");
        item.make = QStringLiteral("Addison");
        const QUrl url = ZRItemDetailPanel::webSearchUrl(item);
        QCOMPARE(url.host(), QStringLiteral("duckduckgo.com"));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
                 QStringLiteral("C++ Primer & 100% cotton #2 Addison"));
        QVERIFY(url.fragment().isEmpty());
    }

    // The search address is a setting; only a web address is taken, and its own query stays.
    void webLookUpGoesToTheAddressOfTheSetting_data()
    {
        // An invalid QVariant stands for a key that is not in the settings at all, which is a
        // different case from a key holding an empty text.
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("otherQuery");
        QTest::newRow("absent: the default") << QVariant() << "https://duckduckgo.com/" << "";
        // The address already has a query with a search word of its own. lang=en has to stay,
        // while q=old has to give way to the item.
        QTest::newRow("another engine") << QVariant("https://search.example.org/find?lang=en&q=old")
                                        << "https://search.example.org/find" << "lang=en";
        QTest::newRow("not a web address") << QVariant("file:///etc/passwd") << "https://duckduckgo.com/" << "";
        QTest::newRow("script") << QVariant("javascript:alert(1)") << "https://duckduckgo.com/" << "";
        QTest::newRow("empty") << QVariant("") << "https://duckduckgo.com/" << "";
        // Typed into the settings file without quotes, an address with a comma is read as a list.
        QTest::newRow("hand-written with a comma")
            << QVariant(QStringList{"https://search.example.org/find?lang=en", "de"})
            << "https://search.example.org/find" << "lang=en,de";
    }
    void webLookUpGoesToTheAddressOfTheSetting()
    {
        QFETCH(QVariant, setting);
        QFETCH(QString, address);
        QFETCH(QString, otherQuery);
        if (setting.isValid())
            QSettings().setValue(ZRItemDetailPanel::kWebSearchAddressKey, setting);
        else
            QSettings().remove(ZRItemDetailPanel::kWebSearchAddressKey);
        QV_InventoryItem item;
        item.Name = QStringLiteral("Bike");
        item.model = QStringLiteral("X1");
        const QUrl url = ZRItemDetailPanel::webSearchUrl(item);
        // Removed as soon as the address is built, before the first comparison. A failing
        // comparison returns from the function at once and would otherwise leave the setting to
        // the rows and tests that follow.
        QSettings().remove(ZRItemDetailPanel::kWebSearchAddressKey);
        QCOMPARE(url.adjusted(QUrl::RemoveQuery).toString(), address);
        QUrlQuery query(url);
        // Asking for all the values of q shows that there is exactly one. With queryItemValue
        // alone, a leftover "old" beside the item could go unnoticed.
        QCOMPARE(query.allQueryItemValues(QStringLiteral("q")), QStringList{QStringLiteral("Bike X1")});
        query.removeAllQueryItems(QStringLiteral("q"));
        QCOMPARE(query.toString(), otherQuery);
    }

    // With no web browser the button would do nothing at all: a message at it says why, whether
    // the desktop's opening refuses the address or its launcher (xdg-open) starts and then finds
    // no browser, which the button took for success.
    void webLookUpWithoutABrowserSaysSo_data()
    {
        QTest::addColumn<int>("launcherExit"); // -1: no launcher on the path
        QTest::newRow("no launcher, opening refused") << -1;
        QTest::newRow("launcher finds no browser") << 3;
    }
    void webLookUpWithoutABrowserSaysSo()
    {
        QFETCH(int, launcherExit);
        QObject refuser; // a handler without the method named refuses every address
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &refuser, "noSuchMethod");
        // Declared after the refuser, so it runs before the refuser is destroyed. Otherwise the
        // desktop services would keep a handler on an object that no longer exists. It runs on a
        // failed check too.
        const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
        kavlo::test::StandInLauncher launcher; // the path holds it alone: no real browser starts
        if (launcherExit >= 0)
            QVERIFY(launcher.endsWith(launcherExit));
        m_view->setSelectedItems({m_bike});
        QTest::mouseClick(m_view->detailPanel->openInSafariBtn, Qt::LeftButton);
        const auto shown = [] {
            QString text;
            for (QWidget *widget : QApplication::allWidgets())
                if (auto *alert = qobject_cast<SimpleAlertViewController *>(widget); alert && alert->isVisible())
                    text = kavlo::test::shownText(alert->alertCtl).remove(QChar(0x200B));
            return text;
        };
        // The launcher has to be started once, with one address, and only after it has ended can
        // its failure be known. Both waits are needed because this happens outside the click.
        if (launcherExit >= 0)
            KAVLO_TRY_COMPARE(launcher.addresses().size(), 1);
        KAVLO_TRY_VERIFY(!shown().isEmpty());
        QVERIFY2(shown().startsWith(QStringLiteral("No web browser could open https://")), qPrintable(shown()));
        // An open popover would stand over the window in the next test, so it is closed here, and
        // the test waits until none is shown.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *alert = qobject_cast<SimpleAlertViewController *>(widget); alert && alert->isVisible())
                KWTPopover::closePopoverShowing(alert);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
    }

    void documentSelectionShowsThePreviewAndTheFileCommands()
    {
        m_view->setSelectedItems({m_bike});
        selectTab(ZRItemTab::Documents);
        HoverTableView *table = tabs()->documentListTable;
        ZRDocumentPanelView *panel = documentPanel();
        // By name: Bike in the park, Old receipt, Warranty.
        QCOMPARE(tabs()->rows().documentAt(0), m_photo);
        QCOMPARE(tabs()->rows().documentAt(2), m_manual);

        clickRow(table, 0);
        QCOMPARE(tabs()->selectedDocumentRecord(), m_photo);
        QVERIFY(panel->hasPreview());
        QVERIFY(panel->quickLookLabel->isHidden());
        QVERIFY(!panel->docImageEditButton->isHidden());
        QVERIFY(!panel->docImageEditLabel->isHidden());
        QVERIFY(panel->mainDocumentCeckbox->isChecked());
        QVERIFY(panel->mainDocumentCeckbox->isEnabled());
        QVERIFY(panel->openButton->isEnabled());
        // The picture names tell the two states apart: EyeN with a document selected, EyeA with
        // none.
        QCOMPARE(panel->docopenExternalButton->imageName(), QStringLiteral("EyeN"));
        // viewAtColumn takes the column first and then the row, the reverse of the model's
        // index(row, column) used in clickRow.
        auto *photoCell = qobject_cast<ZRDocCellView *>(table->viewAtColumn(0, 0, false));
        QVERIFY(!photoCell->primaryDocStar->isHidden());
        QCOMPARE(photoCell->typeField->text(), QStringLiteral("photo"));
        QCOMPARE(photoCell->dateField->text(), QStringLiteral("3/1/2024"));
        QVERIFY(photoCell->iconField->hasImage());
        kavlo::test::saveShot(m_screen.get(), QStringLiteral("kavlo-item-details-image-preview.png"));

        clickRow(table, 2);
        QCOMPARE(tabs()->selectedDocumentRecord(), m_manual);
        QVERIFY(panel->hasPreview());
        QVERIFY(panel->quickLookLabel->isHidden());
        QVERIFY(panel->docImageEditButton->isHidden());
        QVERIFY(panel->docImageEditLabel->isHidden());
        QVERIFY(!panel->mainDocumentCeckbox->isChecked());
        // The first page is drawn on white paper.
        const QImage preview = panel->documentPreview->image().toImage();
        // Three pixels above the foot of the page, in the middle, lies below the last grey bar, so
        // only paper is drawn there. A page rendered on a transparent or dark ground would not
        // give plain white.
        QCOMPARE(preview.pixelColor(preview.width() / 2, preview.height() - 3), QColor(Qt::white));
        auto *pdfCell = qobject_cast<ZRDocCellView *>(table->viewAtColumn(0, 2, false));
        QVERIFY(pdfCell->primaryDocStar->isHidden());
        QCOMPARE(pdfCell->typeField->text(), QStringLiteral("receipt"));
        QCOMPARE(pdfCell->descField->toolTip(), QStringLiteral("Two years, frame and fork"));
        kavlo::test::saveShot(m_screen.get(), QStringLiteral("kavlo-item-details-pdf-preview.png"));

        // A document whose file is gone: its commands come on, but there is no preview.
        clickRow(table, 1);
        QCOMPARE(tabs()->selectedDocumentRecord(), m_missing);
        QVERIFY(!panel->hasPreview());
        QVERIFY(!panel->quickLookLabel->isHidden());
        QVERIFY(panel->openButton->isEnabled());
        // The record still names a thumbnail, and only its file does not exist. The cell must
        // therefore go by whether the picture can be read, not by whether a path is set.
        QVERIFY(!tabs()->rows().documentAt(1)->thumbnail.isEmpty());
        QVERIFY(!qobject_cast<ZRDocCellView *>(table->viewAtColumn(0, 1, false))->iconField->hasImage());

        table->clearSelection();
        QCoreApplication::processEvents();
        QVERIFY(!tabs()->selectedDocumentRecord());
        QVERIFY(!panel->hasPreview());
        // The casts give the list a single element type, because the buttons and the check box are
        // of different classes.
        for (QWidget *button : {static_cast<QWidget *>(panel->openButton), static_cast<QWidget *>(panel->revealButton),
                                static_cast<QWidget *>(panel->docImageEditButton),
                                static_cast<QWidget *>(panel->docReplaceFromCameraButton),
                                static_cast<QWidget *>(panel->docReplaceFromFileButton),
                                static_cast<QWidget *>(panel->docImageDeleteButton),
                                static_cast<QWidget *>(panel->mainDocumentCeckbox), screenControl("editButtonD"),
                                screenControl("deleteButtonD")})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        QCOMPARE(panel->docRevealInFinderButton->imageName(), QStringLiteral("RevealInFinderA"));
        QCOMPARE(panel->docopenExternalButton->imageName(), QStringLiteral("EyeA"));
        QCOMPARE(panel->docImageDeleteButton->imageName(), QStringLiteral("DocDelete2A"));
    }

    void documentPreviewHasThePixelsOfADenseScreenAsTheWellGrows()
    {
        // Each preview has twice the pixels of the room it takes in the well, as far as the file
        // has them (the photo is 800 wide), also once the window was made larger.
        ZRDocumentPanelView *panel = documentPanel();
        // Compares the preview's real pixels with twice the width it is shown at, or with the
        // file's own width where that is smaller; one pixel is allowed for rounding. Shown 500
        // wide, a page needs at least 999 pixels, while the 800-pixel photo is sharp enough from
        // 799.
        const auto sharpOnADenseScreen = [panel](qreal fileWidth) {
            const QPixmap preview = panel->documentPreview->image();
            const QRectF shown = ZRImageView::fittedRect(preview.deviceIndependentSize(), panel->documentPreview->rect());
            return !preview.isNull() && preview.width() >= std::min(2 * shown.width(), fileWidth) - 1;
        };
        m_view->setSelectedItems({m_bike});
        selectTab(ZRItemTab::Documents);
        HoverTableView *table = tabs()->documentListTable;
        // Row 1 is the document without a file, which has no preview to measure.
        for (int row : {0, 2}) {
            const qreal fileWidth = row == 0 ? 800 : 1e6; // a page is drawn at any size
            clickRow(table, row);
            QVERIFY2(sharpOnADenseScreen(fileWidth), qPrintable(QStringLiteral("row %1").arg(row)));
            m_screen->resize(1500, 1150);
            // The larger well asks for a new preview, which does not have to be there when resize
            // returns, so this check waits. The one before it can compare at once because clickRow
            // has already waited for the reading.
            KAVLO_TRY_VERIFY(sharpOnADenseScreen(fileWidth));
            m_screen->resize(980, 820);
            QCoreApplication::processEvents();
        }
    }

    void openAndRevealHandTheFileToTheDesktop()
    {
        UrlCatcher catcher;
        {
            // File addresses go to the catcher for this block only, so no real viewer is started.
            // The catcher is declared outside the block and outlives the redirection, and what it
            // caught can still be read afterwards.
            const CaughtAddresses files(QStringLiteral("file"), &catcher, "open");
            m_view->setSelectedItems({m_bike});
            selectTab(ZRItemTab::Documents);
            clickRow(tabs()->documentListTable, 2);
            QTest::mouseClick(documentPanel()->openButton, Qt::LeftButton);
            QTest::mouseClick(documentPanel()->revealButton, Qt::LeftButton);
        }
        // Opening hands over the file itself. Revealing hands over its folder, because the session
        // bus address set in initTestCase leads nowhere and no file manager can be asked to point
        // at the file.
        QCOMPARE(catcher.opened, QList<QUrl>({QUrl::fromLocalFile(m_manual->path),
                                              QUrl::fromLocalFile(m_store->dataFolder())}));
    }

    void journalTabShowsTheItemsEntriesAndTheirTotal()
    {
        m_view->setSelectedItems({m_bike});
        selectTab(ZRItemTab::Journal);
        HoverTableView *table = tabs()->journalTable;
        QCOMPARE(table->model()->rowCount(), 2);
        // 10 for the chain and 2.5 for the pads. The bulb belongs to the lamp and must not be
        // counted.
        QCOMPARE(tabs()->totalJournalAmountPaid->text(),
                 QStringLiteral("Total amount paid:    ") + zrtabtexts::moneyText(12.5));
        auto *cell = qobject_cast<ZRJournalCellView *>(table->viewAtColumn(0, 1, false));
        QCOMPARE(cell->nameField->text(), QStringLiteral("Chain and cassette"));
        QCOMPARE(cell->monthField->text(), QStringLiteral("MAR"));
        QCOMPARE(cell->dayField->text(), QStringLiteral("18"));
        QCOMPARE(cell->yearField->text(), QStringLiteral("2023"));
        QCOMPARE(cell->descField->toolTip(), QStringLiteral("Shimano 105"));
        QCOMPARE(cell->amountField->text(), zrtabtexts::moneyText(10));

        clickRow(table, 1);
        QVERIFY(tabs()->hasSelectedJournalRecord);
        QCOMPARE(tabs()->selectedJournalRecord->name, QStringLiteral("Chain and cassette"));
        QVERIFY(screenControl("editButtonJ")->isEnabled());
        kavlo::test::saveShot(m_screen.get(), QStringLiteral("kavlo-item-details-journal.png"));

        // The screen's commands: a double click edits the row, the Delete key deletes it.
        QSignalSpy doubleClicks(tabs(), &ZRItemTabsView::rowDoubleClicked);
        QSignalSpy deletes(tabs(), &ZRItemTabsView::deleteRequested);
        const QRect second = table->visualRect(table->model()->index(1, 0));
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, second.center() - QPoint(40, 0));
        QCOMPARE(doubleClicks.count(), 1);
        QCOMPARE(doubleClicks.first().at(0).value<ZRItemTab>(), ZRItemTab::Journal);
        // The signal carries the tab and then the row, here the second row, counted from 0.
        QCOMPARE(doubleClicks.first().at(1).toInt(), 1);
        table->setFocus();
        // The key sent is Backspace. The signal only asks for the deletion: the entry is still in
        // the list when the search below looks for it.
        QTest::keyClick(table, Qt::Key_Backspace);
        QCOMPARE(deletes.count(), 1);
        QCOMPARE(deletes.first().at(0).value<ZRItemTab>(), ZRItemTab::Journal);

        // A search narrows the rows and the total; the selected entry stays selected while shown.
        tabs()->rows().journalIncSearchText = QStringLiteral("chain");
        tabs()->reloadJournal();
        QCOMPARE(table->model()->rowCount(), 1);
        QCOMPARE(tabs()->totalJournalAmountPaid->text(),
                 QStringLiteral("Total amount paid:    ") + zrtabtexts::moneyText(10));
        QCOMPARE(tabs()->selectedJournalRecord->name, QStringLiteral("Chain and cassette"));
        QVERIFY(screenControl("deleteButtonJ")->isEnabled());
        // This matches only the brake pads, so the selected entry drops out of the list. The
        // selection has to go with it, or the delete button would act on a row that cannot be
        // seen.
        tabs()->rows().journalIncSearchText = QStringLiteral("pads");
        tabs()->reloadJournal();
        QVERIFY(!tabs()->hasSelectedJournalRecord);
        QVERIFY(!screenControl("deleteButtonJ")->isEnabled());
        // The tabs are shared with the later tests, one of which counts all the bike's entries.
        tabs()->rows().journalIncSearchText.clear();
        tabs()->reloadJournal();
    }

    void loanTabShowsBorrowersAndReturnDates()
    {
        m_view->setSelectedItems({m_bike});
        selectTab(ZRItemTab::Loans);
        HoverTableView *table = tabs()->loanTable;
        QCOMPARE(table->model()->rowCount(), 2);
        // By name: Anna Lind (out, photo, return date set), Ben Holm (returned, no photo).
        auto *anna = qobject_cast<LoanCellView *>(table->viewAtColumn(0, 0, false));
        auto *ben = qobject_cast<LoanCellView *>(table->viewAtColumn(0, 1, false));
        QCOMPARE(anna->nameField->text(), QStringLiteral("Anna Lind"));
        QCOMPARE(anna->monthField->text(), QStringLiteral("MAY"));
        QVERIFY(!anna->rdayField->isHidden());
        QCOMPARE(anna->rmonthField->text(), QStringLiteral("JUL"));
        QCOMPARE(zrShownImageName(anna->calendarImageView), QStringLiteral("ZRCalendar3"));
        // The last layer is the one taken for the contact's picture; its size shows that the
        // stored base64 text was decoded to the 100 by 100 photo.
        const QImage annaPicture = anna->photoField->contentLayers().last();
        QCOMPARE(annaPicture.size(), QSize(100, 100));
        QCOMPARE(anna->photoField->avImage().size(), QSize(100, 100));

        QCOMPARE(ben->descField->toolTip(), QStringLiteral("Lent for the weekend tour"));
        QVERIFY(ben->rdayField->isHidden());
        QVERIFY(ben->rcalendarImageView->isHidden());
        QCOMPARE(zrShownImageName(ben->calendarImageView), QStringLiteral("ZRCalendar3_OFF"));
        // Without a photo the cell draws the placeholder but has no picture of its own, so avImage
        // stays null. Code that reads avImage can tell the two cases apart.
        QCOMPARE(ben->photoField->contentLayers().last(), ZRImages::image(QStringLiteral("UnknownContact")));
        QVERIFY(ben->photoField->avImage().isNull());
        QCOMPARE(ben->photoField->borderWidth(), 2.0f);
        QCOMPARE(ben->photoField->borderColor(), QColor::fromRgbF(1, 149 / 255.0, 0, 0.5));
        QVERIFY(!ben->photoField->allowDrag());
        QVERIFY(!ben->photoField->allowDrop());

        clickRow(table, 0);
        QVERIFY(screenControl<QAction>("loanReturnMenu")->isEnabled());
        QVERIFY(screenControl("editButtonL")->isEnabled());
        kavlo::test::saveShot(m_screen.get(), QStringLiteral("kavlo-item-details-loans.png"));

        // Hiding the returned loans leaves Anna's, the row selected just before, and the reload
        // has to keep it selected.
        tabs()->rows().loansHideReturnedIsON = true;
        tabs()->reloadLoans();
        QCOMPARE(table->model()->rowCount(), 1);
        QCOMPARE(tabs()->selectedLoanRecord->name, QStringLiteral("Anna Lind"));
        tabs()->rows().loansHideReturnedIsON = false;
        tabs()->reloadLoans();
    }

    void eventTabShowsNextDatesRepeatsAndAcknowledgements()
    {
        m_view->setSelectedItems({m_bike});
        selectTab(ZRItemTab::Events);
        // The order is set here because the rows below are read by position. By next date the
        // inspection in July 2024 comes before the service in September, although the service's
        // stored date of 2020 is the earlier one.
        tabs()->rows().sortEventBy = ZRItemTabRows::EventByDate;
        tabs()->reloadEvents();
        HoverTableView *table = tabs()->eventsTable;
        QCOMPARE(table->model()->rowCount(), 2);
        // Next dates: the inspection on 4 July 2024, the yearly service on 1 September 2024.
        auto *inspection = qobject_cast<EventsCellView *>(table->viewAtColumn(0, 0, false));
        auto *service = qobject_cast<EventsCellView *>(table->viewAtColumn(0, 1, false));
        QCOMPARE(inspection->nameField->text(), QStringLiteral("Frame inspection"));
        QCOMPARE(service->monthField->text(), QStringLiteral("SEP"));
        QCOMPARE(service->yearField->text(), QStringLiteral("2024"));

        QCOMPARE(zrShownImageName(service->repeatView), QStringLiteral("Cycle_ON"));
        // An event that repeats has no acknowledge button; the single inspection has one, ticked
        // because it was acknowledged.
        QVERIFY(service->ackButton->isHidden());
        QCOMPARE(zrShownImageName(service->calendarView), QStringLiteral("ZRCalendar3"));
        QCOMPARE(zrShownImageName(service->alarmView), QStringLiteral("Alarm_ON"));

        QCOMPARE(zrShownImageName(inspection->repeatView), QStringLiteral("Cycle_OFF"));
        QVERIFY(!inspection->ackButton->isHidden());
        QCOMPARE(inspection->ackButton->imageName(), QStringLiteral("Check_ON"));
        QCOMPARE(zrShownImageName(inspection->calendarView), QStringLiteral("ZRCalendar3_OFF"));
        QCOMPARE(zrShownImageName(inspection->alarmView), QStringLiteral("Alarm_OFF"));

        QSignalSpy ack(tabs(), &ZRItemTabsView::ackButtonClicked);
        QTest::mouseClick(inspection->ackButton, Qt::LeftButton);
        QCOMPARE(ack.count(), 1);
        // The signal has to carry the event of the row that was clicked, whichever row is
        // selected; no row has been clicked in this test yet.
        QCOMPARE(ack.first().first().value<ZRM_EventPtr>(), m_inspection);

        clickRow(table, 1);
        QCOMPARE(tabs()->selectedEventRecord, m_service);
        QVERIFY(screenControl("deleteButtonE")->isEnabled());
        kavlo::test::saveShot(m_screen.get(), QStringLiteral("kavlo-item-details-events.png"));
    }

    void textsComeFromTheProgramsTranslationTable()
    {
        // A translation table that answers only for the program's own context.
        class Shouting : public QTranslator
        {
        public:
            // A QTranslator with nothing loaded reports itself as empty. The override makes Qt
            // treat this one as a filled table.
            bool isEmpty() const override { return false; }
            QString translate(const char *context, const char *text, const char *, int) const override
            {
                // A null string tells Qt that this table has no answer, so the source text is used
                // for other contexts. For the program's own context "Edit" becomes "EDIT", which
                // shows that the text went through the table.
                return qstrcmp(context, "zrpromac") == 0 ? QString::fromUtf8(text).toUpper() : QString();
            }
        };
        Shouting shouting;
        QCoreApplication::installTranslator(&shouting);
        // Both widgets are built while the table is installed and read after it is removed.
        // Capitals in them prove that the texts were looked up during construction, in the right
        // context.
        ZRItemDetailPanel panel(*m_store);
        ZRDocumentPanelView documents;
        QCoreApplication::removeTranslator(&shouting);

        QStringList captions;
        for (const QLabel *label : panel.findChildren<QLabel *>())
            captions << label->text();
        QVERIFY2(captions.contains(QStringLiteral("QUANTITY")), qPrintable(captions.join(QLatin1Char(','))));
        QCOMPARE(panel.editButton->text(), QStringLiteral("EDIT"));
        QCOMPARE(documents.quickLookLabel->text(), QStringLiteral("NO PREVIEW AVAILABLE"));
        QCOMPARE(documents.openButton->text(), QStringLiteral("OPEN"));
    }

    void savedItemStaysShownWithItsRecordsReloaded()
    {
        m_view->setSelectedItems({m_bike});
        // The record is changed in place, as a save would leave it, and the view holds the same
        // record. The new name and the third journal entry have to appear after the reload without
        // a new selection.
        m_bike->Name = QStringLiteral("Road bike (race)");
        m_store->insertNewJournal(QStringLiteral("Bar tape"), QString(), zrdate::dateWithYear(2024, 6, 1), m_bike->ID, 20);
        m_view->reloadAssetCategory(m_bike);
        QCOMPARE(m_view->selectedInventoryItem(), m_bike);
        QCOMPARE(m_view->detailPanel->nameCtl->text(), QStringLiteral("Road bike (race)"));
        QCOMPARE(tabs()->journalTable->model()->rowCount(), 3);
        QVERIFY(!screenControl<QAction>("loanEditMenu")->isEnabled());
    }

    // A tooltip repeats the user's text as written, though Qt would read it as markup.
    void tooltipsShowTheUsersTextAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a tag in the middle") << QStringLiteral("Desk <small> lamp");
        QTest::newRow("a tag at the start") << QStringLiteral("<b>Bob</b> Berg");
        QTest::newRow("an ampersand and a tag") << QStringLiteral("Tom & Jerry <i>box set");
        QTest::newRow("plain") << QStringLiteral("Shimano 105");
    }

    void tooltipsShowTheUsersTextAsWritten()
    {
        QFETCH(QString, text);
        // The same text goes into the description, the make and the journal entry, so one row of
        // data covers two fields of the panel and one table cell. Each row adds an item of its
        // own.
        const auto item = m_store->insertNewAssetCategory(QStringLiteral("Shelf"), text);
        item->make = text;
        m_store->insertNewJournal(QStringLiteral("Paint"), text, zrdate::dateWithYear(2024, 6, 1), item->ID, 5);
        m_view->setSelectedItems({item});
        ZRItemDetailPanel *panel = m_view->detailPanel;
        QCOMPARE(kavlo::test::shownToolTip(panel->descriptionCtl), text);
        QCOMPARE(kavlo::test::shownToolTip(panel->makeCtl), text);
        selectTab(ZRItemTab::Journal);
        auto *cell = qobject_cast<ZRJournalCellView *>(tabs()->journalTable->viewAtColumn(0, 0, false));
        // Checked by itself, because a null cell in the next line would crash the test program
        // instead of failing the test.
        QVERIFY(cell);
        QCOMPARE(kavlo::test::shownToolTip(cell->descField), text);
    }

    // Going through many items keeps the document rows' pictures within a bound: every picture
    // ever shown (some 250 KB a thumbnail) used to stay until the program quit.
    void goingThroughManyItemsKeepsTheirPicturesBounded()
    {
        // At four bytes a pixel this picture takes 229 * 280 * 4 = 256,480 bytes, about 250 KB. A
        // hundred of them come to some 25,000 KB, well over the limit of 16,384 KB checked below,
        // so the test can only pass if older pictures are dropped; about 65 fit.
        const QImage thumbnail = photo(Qt::darkGreen, 229, 280);
        QList<QV_InventoryItemPtr> items;
        for (int i = 0; i < 100; ++i) {
            auto item = m_store->insertNewAssetCategory(QStringLiteral("Box %1").arg(i), QString());
            auto document = addDocument(QStringLiteral("Label"), QStringLiteral("jpg"), 0, QDate(2024, 1, 2));
            // addDocument enters the record for the bike, so it is moved to the new box. Only the
            // thumbnail is written, since the rows need no more than that.
            document->itemID = item->ID;
            QVERIFY(thumbnail.save(document->thumbnail, "JPEG"));
            items << item;
        }
        for (const QV_InventoryItemPtr &item : items) {
            m_view->setSelectedItems({item});
            auto *cell = qobject_cast<ZRDocCellView *>(tabs()->documentListTable->viewAtColumn(0, 0, true));
            // Every box has to show its picture while it is selected. A cache that kept within its
            // limit by not loading pictures would fail here.
            QVERIFY(cell && cell->iconField->hasImage());
        }
        QVERIFY2(tabs()->thumbnailCacheKilobytes() <= 16 * 1024, qPrintable(QString::number(tabs()->thumbnailCacheKilobytes())));

        // The hundred boxes went into the store all the tests share, so they are taken out again.
        for (const QV_InventoryItemPtr &item : items)
            m_store->deleteInventoryItem(item);
    }
};


// The class with Q_OBJECT is declared in this source and not in a header, so the output of moc has
// to be included after it, as the last line does.
KAVLO_TEST_MAIN(TestItemDetailsView)
#include "tst_ItemDetailsView.moc"
