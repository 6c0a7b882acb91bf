// The Reports screen: the filters rebuilt at each showing, the tag image, the custom field
// captions, the option controls, making a report into the preview (and failing to), and the
// preview's paging, display modes, zoom, save and e-mail.

#include "FileSizeLimit.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "PrintDialogs.h"
#include "ReportFixture.h"
#include "ScreenFixture.h"
#include "StandInLauncher.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "UrlCatcher.h"
#include "ViewControllers/Charts/ZRPrintViewController.h"
#include "ViewControllers/Reports/Print/ZRReportKinds.h"
#include "ViewControllers/Reports/ReportImageView.h"
#include "ViewControllers/Reports/ReportsViewController.h"
#include "ViewControllers/Reports/ZRReportFiles.h"
#include "ViewControllers/Reports/ZRTwoUpPdfView.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/ZRSegmentedControl.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPdfWriter>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QHelpEvent>
#include <QUrlQuery>
#include <QtTest>

#include <optional>
#include <tuple>

namespace {

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Loads the PDF at `path` and shows it two up in a window of 900×700.
bool showTwoUp(QPdfDocument &document, ZRTwoUpPdfView &view, const QString &path)
{
    if (document.load(path) != QPdfDocument::Error::None)
        return false;
    view.setDocument(&document);
    view.resize(900, 700);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

} // namespace

class ReportsViewControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReportFixture> m_data;
    std::unique_ptr<ReportsViewController> m_screen;

    ReportsViewController &screen() { return *m_screen; }
    template<class W>
    W *child(const char *name)
    {
        W *widget = m_screen->findChild<W *>(QString::fromLatin1(name));
        if (!widget)
            qWarning("no %s", name);
        return widget;
    }
    QStringList entries(const char *popup)
    {
        QStringList list;
        auto *box = child<QComboBox>(popup);
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }
    void pick(const char *popup, const QString &entry)
    {
        auto *box = child<QComboBox>(popup);
        const int index = box->findText(entry);
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    // Leaves the screen and shows it again, as switching sections does.
    void reshow()
    {
        m_screen->hide();
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }
    void clickSegment(const char *name, int segment)
    {
        auto *control = child<ZRSegmentedControl>(name);
        const QPoint at = control->segmentRect(segment).center().toPoint();
        QTest::mousePress(control, Qt::LeftButton, {}, at);
        QTest::mouseRelease(control, Qt::LeftButton, {}, at);
    }
    bool enabled(const char *name) { return child<QWidget>(name)->isEnabled(); }
    QString shownMessage()
    {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *alert = qobject_cast<SimpleAlertViewController *>(widget); alert && alert->isVisible())
                return alert->alertCtl->text().remove(QChar(0x200B));
        return QString();
    }
    bool makeReport(ZRReportKind kind = ZRReportKind::ItemList)
    {
        QTest::mouseClick(child<QPushButton>(qPrintable(QStringLiteral("makeReportBtn%1").arg(int(kind)))),
                          Qt::LeftButton);
        return kavlo::test::backgroundWorkDone(m_screen.get());
    }
    void choose(ZRReportKind kind)
    {
        static const char *tiles[] = {"reportItemListBtn", "reportType2Btn", "reportType3Btn", "reportType4Btn",
                                      "reportType5Btn",    "reportType6Btn", "reportType7Btn"};
        QTest::mouseClick(child<ReportImageView>(tiles[int(kind) - 1]), Qt::LeftButton);
    }

    // Prints the shown report with the print dialog accepted at once, into the PDF file `pdf`,
    // after `adjust` has set the dialog up; the label of the overlay the pages are drawn behind
    // (none: no overlay showed).
    QString printToFile(const QString &pdf, const std::function<void(QPrintDialog &)> &adjust = {})
    {
        printIntoFile(
            ZRPrintViewController::sharedPrinter(), pdf,
            [this] { QTest::mouseClick(child<QToolButton>("printButton"), Qt::LeftButton); }, adjust);
        const ZRProgressOverlay *veil = ZRProgressOverlay::overlayFor(m_screen.get());
        const QString label = veil && veil->isVisible() ? veil->label() : QString();
        if (!kavlo::test::backgroundWorkDone(m_screen.get()))
            qWarning("the print did not end");
        return label;
    }

private slots:
    void init()
    {
        ZRReportFiles::cleanupOldReportFiles();
        m_data = std::make_unique<ReportFixture>();
        m_screen = std::make_unique<ReportsViewController>(*m_data->store);
        m_screen->resize(1200, 800);
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }
    void cleanup()
    {
        m_screen.reset();
        kavlo::test::closeStore(m_data);
        ReportsViewController::saveFileChooser = nullptr;
        ReportsViewController::startDetached = nullptr;
    }

    void emptyDataSetOffersOnlyTheAllEntries()
    {
        ZRData store(m_data->root.path() + QStringLiteral("/empty"));
        store.getApplicationData();
        ReportsViewController empty(store);
        empty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty));
        QCOMPARE(empty.findChild<QComboBox *>("locNamesPopup")->count(), 1);
        QCOMPARE(empty.findChild<QComboBox *>("roomNamesPopup")->itemText(0), QStringLiteral(" - All Categories -"));
        QCOMPARE(empty.findChild<QComboBox *>("collectionNamesPopup")->count(), 1);
        QCOMPARE(empty.findChild<QComboBox *>("tagNamesPopup")->count(), 1);
        QCOMPARE(empty.findChild<QComboBox *>("heirNamesPopup")->count(), 1);
        QCOMPARE(empty.findChild<QComboBox *>("packingListsPopup")->count(), 0);
        QVERIFY(!empty.selectedPackingRow());
    }

    void filtersAreRebuiltAtEachShowing()
    {
        QCOMPARE(entries("locNamesPopup"), (QStringList{" - All Locations -", "Home", "Lake Cabin", "Home"}));
        m_data->store->insertNewRoom(QStringLiteral("Garage"), {});
        QVERIFY(!entries("roomNamesPopup").contains(QStringLiteral("Garage")));
        reshow();
        QVERIFY(entries("roomNamesPopup").contains(QStringLiteral("Garage")));

        // The first packing list is chosen when none was.
        m_data->store->insertNewPackingList(QStringLiteral("Summer"), {});
        m_data->store->insertNewPackingList(QStringLiteral("Winter"), {});
        reshow();
        QCOMPARE(child<QComboBox>("packingListsPopup")->currentText(), QStringLiteral("Summer"));
        QCOMPARE(screen().selectedPackingRow()->name, QStringLiteral("Summer"));
        pick("packingListsPopup", QStringLiteral("Winter"));
        reshow();
        // Kept while still listed.
        QCOMPARE(screen().selectedPackingRow()->name, QStringLiteral("Winter"));
    }

    // The filter column has a fixed width: a category's long name was cut mid-letter in its pop-up,
    // with nothing to tell it went on. It now ends in an ellipsis and the tooltip names it whole.
    void aLongNameInAFilterPopUpIsNamedInTheTooltip()
    {
        const QString name = QStringLiteral("The glazed veranda of the summer house by the lake");
        m_data->store->insertNewRoom(name, {});
        reshow();
        pick("roomNamesPopup", name);
        auto *box = child<QComboBox>("roomNamesPopup");
        QVERIFY(box->fontMetrics().horizontalAdvance(name) > box->width());
        QHelpEvent tip(QEvent::ToolTip, QPoint(4, 4), box->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(box, &tip);
        QCOMPARE(box->toolTip(), name);
        pick("roomNamesPopup", QStringLiteral(" - All Categories -"));
        QCoreApplication::sendEvent(box, &tip);
        QCOMPARE(box->toolTip(), QString());
    }

    void theLastReportsFilterComesBack()
    {
        pick("locNamesPopup", QStringLiteral("Lake Cabin"));
        QCOMPARE(screen().selectedLocationRow(), m_data->cabin);
        QVERIFY(makeReport());
        pick("locNamesPopup", QStringLiteral(" - All Locations -"));
        QVERIFY(!screen().selectedLocationRow());
        reshow();
        QCOMPARE(child<QComboBox>("locNamesPopup")->currentText(), QStringLiteral("Lake Cabin"));
        QCOMPARE(screen().selectedLocationRow(), m_data->cabin);

        // Gone meanwhile: all locations.
        m_data->store->appData->locationsArray.removeAll(m_data->cabin);
        reshow();
        QCOMPARE(child<QComboBox>("locNamesPopup")->currentIndex(), 0);
        QVERIFY(!screen().selectedLocationRow());

        // A choice no report used gives way to the last report's.
        pick("roomNamesPopup", QStringLiteral("Office"));
        reshow();
        QCOMPARE(child<QComboBox>("roomNamesPopup")->currentIndex(), 0);
    }

    // A change of the data set while the screen shows (each item a phone syncs) makes the filters
    // again: the choices picked for the next report stay, and a record the change brought joins.
    void theChoicesShownOutlastAChangeOfTheDataSet()
    {
        m_data->store->insertNewPackingList(QStringLiteral("Summer"), {});
        m_data->store->insertNewPackingList(QStringLiteral("Winter"), {});
        m_data->store->insertNewContact(QStringLiteral("Ann"), {});
        reshow();
        // The last report's choices differ from those picked afterwards.
        pick("roomNamesPopup", QStringLiteral("Office"));
        pick("packingListsPopup", QStringLiteral("Summer"));
        QVERIFY(makeReport(ZRReportKind::Packing));
        pick("roomNamesPopup", QStringLiteral("Kitchen"));
        pick("packingListsPopup", QStringLiteral("Winter"));
        pick("locNamesPopup", QStringLiteral("Lake Cabin"));
        pick("collectionNamesPopup", QStringLiteral("Cameras"));
        pick("tagNamesPopup", QStringLiteral("Gifts"));
        pick("heirNamesPopup", QStringLiteral("Ann"));

        m_data->store->insertNewRoom(QStringLiteral("Garage"), {});
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);

        QVERIFY(entries("roomNamesPopup").contains(QStringLiteral("Garage")));
        const QStringList shown{child<QComboBox>("roomNamesPopup")->currentText(),
                                child<QComboBox>("packingListsPopup")->currentText(),
                                child<QComboBox>("locNamesPopup")->currentText(),
                                child<QComboBox>("collectionNamesPopup")->currentText(),
                                child<QComboBox>("tagNamesPopup")->currentText(),
                                child<QComboBox>("heirNamesPopup")->currentText()};
        QCOMPARE(shown, (QStringList{"Kitchen", "Winter", "Lake Cabin", "Cameras", "Gifts", "Ann"}));
        QCOMPARE(screen().selectedRoomRow(), m_data->kitchen);
        QCOMPARE(screen().selectedPackingRow()->name, QStringLiteral("Winter"));
        QCOMPARE(screen().selectedLocationRow(), m_data->cabin);
        QCOMPARE(screen().selectedCollectionRow(), m_data->cameras);
        QCOMPARE(screen().selectedTagRow(), m_data->pink);
        QCOMPARE(screen().selectedHeirRow()->name, QStringLiteral("Ann"));
        QCOMPARE(screen().tagImageName(), QStringLiteral("pinkBtnS"));

        // A choice whose record went with the change gives way to the all entry.
        m_data->store->appData->rooms.removeAll(m_data->kitchen);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(child<QComboBox>("roomNamesPopup")->currentIndex(), 0);
        QVERIFY(!screen().selectedRoomRow());

        // Showing the screen again still offers the last report's choices.
        reshow();
        QCOMPARE(screen().selectedRoomRow(), m_data->office);
        QCOMPARE(screen().selectedPackingRow()->name, QStringLiteral("Summer"));
    }

    void tagImageFollowsTheTagsColour()
    {
        QCOMPARE(screen().tagImageName(), QStringLiteral("whiteBtnN"));
        pick("tagNamesPopup", QStringLiteral("Gifts"));
        QCOMPARE(screen().tagImageName(), QStringLiteral("pinkBtnS"));
        pick("tagNamesPopup", QStringLiteral(" - All Tags -"));
        QCOMPARE(screen().tagImageName(), QStringLiteral("whiteBtnN"));
        auto odd = std::make_shared<ZRM_Tags>();
        odd->hexColorString = QStringLiteral("PURPLE");
        QCOMPARE(ReportsViewController::tagImageFor(odd), QStringLiteral("whiteBtnN"));
    }

    void customFieldCaptionsAndOptionVisibility()
    {
        auto *field = child<ZRSegmentedControl>("r1_customFieldSegment");
        QCOMPARE((QStringList{field->label(0), field->label(1), field->label(2), field->label(3)}),
                 (QStringList{"A - Height", "B", "C", "D"}));
        QVERIFY(!field->isVisible());
        clickSegment("r1_SerialOrValue", 2);
        QVERIFY(field->isVisible());
        QVERIFY(child<QWidget>("r1_customLabel")->isVisible());
        QVERIFY(child<QWidget>("r1_customAggregate")->isVisible());
        clickSegment("r1_customFieldSegment", 3);
        QVERIFY(!child<QWidget>("r1_customAggregate")->isVisible());
        QVERIFY(field->isVisible());
        clickSegment("r1_SerialOrValue", 1);
        QVERIFY(!field->isVisible());

        const ZRReportRequest request = screen().requestFor(ZRReportKind::ItemList);
        QCOMPARE(request.options.value("includeValue").toBool(), true);
        QCOMPARE(request.options.value("includeSN").toBool(), false);
        QCOMPARE(request.options.value("customValueID").toInt(), 3);
    }

    // The panel has a fixed width: showing the custom field's row must not squeeze the column
    // choices into "Serial Num…" and "Custom Fi…".
    void theColumnChoicesShowWholeWithTheCustomFieldShown()
    {
        clickSegment("r1_SerialOrValue", 2);
        QCoreApplication::processEvents();
        for (const char *name : {"r1_SerialOrValue", "r1_customFieldSegment"}) {
            auto *control = child<ZRSegmentedControl>(name);
            QVERIFY(control->isVisible());
            const QFontMetricsF metrics(control->font());
            for (int i = 0; i < control->segmentCount(); ++i)
                QVERIFY2(metrics.horizontalAdvance(control->label(i)) <= control->segmentRect(i).width() - 4,
                         qPrintable(control->label(i)));
        }
    }

    // One custom field labelled at length took nearly the whole row of choices: the others shrank
    // to slivers of a few points, which could neither be read nor clicked. The long label now gives
    // up its width first, and every other field shows whole and can be chosen.
    void aLongCustomLabelLeavesTheOtherFieldsToChoose()
    {
        m_data->store->appData->customA = QStringLiteral("מחיר ביטוח");
        m_data->store->appData->customB =
            QStringLiteral("Replacement cost as the broker values it at the renewal of the household policy");
        m_data->store->appData->customC = QStringLiteral("Shelf");
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        clickSegment("r1_SerialOrValue", 2);
        QCoreApplication::processEvents();
        auto *field = child<ZRSegmentedControl>("r1_customFieldSegment");
        const QFontMetricsF metrics(field->font());
        for (int i : {0, 2, 3})
            QVERIFY2(metrics.horizontalAdvance(field->label(i)) <= field->segmentRect(i).width() - 4,
                     qPrintable(QStringLiteral("%1: %2 wide").arg(field->label(i)).arg(field->segmentRect(i).width())));
        // The long one keeps what is left, no less than any other.
        for (int i : {0, 2, 3})
            QVERIFY(field->segmentRect(1).width() >= field->segmentRect(i).width());
        QVERIFY(field->segmentRect(3).right() <= field->width());
        for (int i : {3, 0, 2, 1}) {
            clickSegment("r1_customFieldSegment", i);
            QCOMPARE(field->selectedSegment(), i);
            QCOMPARE(screen().requestFor(ZRReportKind::ItemList).options.value("customValueID").toInt(), i);
        }
    }

    void choosingAKindShowsItsTabAndPreview()
    {
        QCOMPARE(screen().selectedReportID(), 1);
        QVERIFY(makeReport());
        QVERIFY(screen().showsReport());
        choose(ZRReportKind::Summary);
        QCOMPARE(screen().selectedReportID(), 4);
        QCOMPARE(child<QTabWidget>("reportParamsTabView")->currentIndex(), 3);
        QVERIFY(!screen().showsReport());
        QCOMPARE(child<QLabel>("pageNumberLabel")->text(), QStringLiteral("-"));
        for (const char *name : {"printButton", "savePdfToFile", "emailReport", "zoomInBtn", "zoomOutBtn",
                                 "pageUpButton", "pageDnButton", "doublePageViewBtn"})
            QVERIFY2(!enabled(name), name);
        QVERIFY2(enabled("makeReportBtn4"), "the summary is made on request, not on choosing it");
        QCOMPARE(child<ReportImageView>("reportItemListBtn")->shownImage(), QStringLiteral("ReportItemListN"));
        QCOMPARE(child<ReportImageView>("reportType4Btn")->shownImage(), QStringLiteral("ReportSummaryS"));

        choose(ZRReportKind::ItemList);
        QVERIFY2(screen().showsReport(), "the report made in this run is shown again");
        QVERIFY(enabled("printButton"));
    }

    // Without a mouse every report kind can be chosen: Tab reaches the tiles, which stand before
    // the filters, and Space chooses the one with the keyboard; a click still leaves it where it was.
    void theTilesAreChosenWithTheKeyboard()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        auto *location = child<QComboBox>("locNamesPopup");
        location->setFocus(Qt::TabFocusReason);
        QTest::keyClick(location, Qt::Key_Backtab);
        auto *loans = child<ReportImageView>("reportType7Btn");
        QCOMPARE(QApplication::focusWidget(), loans);
        QTest::keyClick(loans, Qt::Key_Space);
        QCOMPARE(screen().selectedReportID(), 7);
        QCOMPARE(child<QTabWidget>("reportParamsTabView")->currentIndex(), 6);
        QCOMPARE(loans->shownImage(), QStringLiteral("ReportLoanS"));
        QTest::keyClick(loans, Qt::Key_Backtab);
        auto *packing = child<ReportImageView>("reportType6Btn");
        QCOMPARE(QApplication::focusWidget(), packing);
        QTest::keyClick(packing, Qt::Key_Space);
        QCOMPARE(screen().selectedReportID(), 6);
        QCOMPARE(loans->shownImage(), QStringLiteral("ReportLoanN"));

        choose(ZRReportKind::Summary);
        QCOMPARE(QApplication::focusWidget(), packing);
        QCOMPARE(screen().selectedReportID(), 4);
    }

    // Ctrl+Tab inside the options, the tab widget's own key, must not show another kind's options
    // under the chosen kind's preview: its Make Report then made one kind while Save and E-mail
    // took the other's file. The estate options, which no report uses, never show either.
    void theOptionsFollowOnlyTheChosenTile()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        auto *tabs = child<QTabWidget>("reportParamsTabView");
        for (const auto &[kind, title, key] :
             {std::tuple{ZRReportKind::ItemList, "r1_CustomTitle", Qt::Key_Tab},
              std::tuple{ZRReportKind::ItemList, "r1_CustomTitle", Qt::Key_Backtab},
              std::tuple{ZRReportKind::Loan, "r9_CustomTitle", Qt::Key_Tab}}) {
            choose(kind);
            auto *edit = child<QLineEdit>(title);
            edit->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(edit, key, Qt::ControlModifier);
            QCOMPARE(tabs->currentIndex(), int(kind) - 1);
            QCOMPARE(screen().selectedReportID(), int(kind));
        }
    }

    // A screen reader reads each tile by its caption as one of a set of radio buttons, the chosen
    // one checked, and its press chooses the kind as a click does.
    void theTilesAreReadAsRadioButtonsByTheirCaptions()
    {
        QStringList names;
        for (const char *name : {"reportItemListBtn", "reportType5Btn", "reportType7Btn"}) {
            QAccessibleInterface *tile = QAccessible::queryAccessibleInterface(child<ReportImageView>(name));
            QCOMPARE(tile->role(), QAccessible::RadioButton);
            names << tile->text(QAccessible::Name);
        }
        QCOMPARE(names, QStringList({"Item List", "Photos & Documents", "Loaned Items"}));

        QAccessibleInterface *loans = QAccessible::queryAccessibleInterface(child<ReportImageView>("reportType7Btn"));
        QAccessibleInterface *photos = QAccessible::queryAccessibleInterface(child<ReportImageView>("reportType5Btn"));
        QVERIFY(!loans->state().checked);
        loans->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(screen().selectedReportID(), 7);
        QVERIFY(loans->state().checked);
        photos->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(screen().selectedReportID(), 5);
        QVERIFY(photos->state().checked);
        QVERIFY(!loans->state().checked);
    }

    // The preview's buttons that show a sign ("+", "1:1", an arrow) are read by their tooltips;
    // those that show words by their words.
    void thePreviewsSignButtonsAreReadByTheirToolTips()
    {
        const std::pair<const char *, const char *> names[] = {
            {"pageUpButton", "Previous page"}, {"pageDnButton", "Next page"}, {"zoomOutBtn", "Zoom out"},
            {"zoomOneBtn", "Actual size"},     {"zoomInBtn", "Zoom in"},      {"singlePageViewBtn", "Single Page"},
        };
        for (const auto &[button, name] : names)
            QCOMPARE(QAccessible::queryAccessibleInterface(child<QToolButton>(button))->text(QAccessible::Name),
                     QString::fromUtf8(name));
    }

    // The comprehensive tile with its own sort, order and check boxes: a page per item after
    // the title page, the greatest location first, and no total when it is unticked.
    void theComprehensiveTileMakesAPagePerItem()
    {
        choose(ZRReportKind::Comprehensive);
        clickSegment("r2_SortCtl", 1);
        clickSegment("r2_AscendingCtl", 1);
        auto *totals = child<QCheckBox>("r2_totalCheck");
        QTest::mouseClick(totals, Qt::LeftButton, {}, QPoint(6, totals->height() / 2));
        QVERIFY(!child<QCheckBox>("r2_totalCheck")->isChecked());
        QVERIFY(makeReport(ZRReportKind::Comprehensive));
        QVERIFY(screen().showsReport());
        QVERIFY(QFileInfo::exists(ReportsViewController::reportFilePath(ZRReportKind::Comprehensive)));
        QPdfDocument *document = screen().document();
        QCOMPARE(document->pageCount(), 7); // six items and the title page
        QVERIFY(!document->getAllText(0).text().contains(QStringLiteral("Total value")));
        QVERIFY2(document->getAllText(1).text().startsWith(QStringLiteral("1 - Boat")),
                 qPrintable(document->getAllText(1).text()));
        QVERIFY(document->getAllText(6).text().startsWith(QStringLiteral("6 - Stray")));
    }

    // The warranty tile lists only the ended warranties when asked, in the item list tab's order;
    // the photo tile shows the chosen kind of document.
    void theWarrantyAndPhotoTilesMakeTheirReports()
    {
        const QDateTime now = QDateTime::currentDateTime();
        for (const auto &item : {m_data->camera, m_data->boat, m_data->desk}) {
            item->purchaseTS = now.addYears(-2);
            item->warrantyTerm = 12;
        }
        m_data->desk->warrantyTerm = 48;
        clickSegment("r1_AscendingCtl", 1);
        choose(ZRReportKind::Warranty);
        auto *expired = child<QCheckBox>("r3_ExpiredCheck");
        QTest::mouseClick(expired, Qt::LeftButton, {}, QPoint(6, expired->height() / 2));
        QVERIFY(expired->isChecked());
        QVERIFY(makeReport(ZRReportKind::Warranty));
        QVERIFY(screen().showsReport());
        QString text = screen().document()->getAllText(0).text();
        QVERIFY2(text.contains(QStringLiteral("Warranty Report - expired warranty")), qPrintable(text));
        QVERIFY2(text.indexOf(QStringLiteral("Camera")) >= 0
                     && text.indexOf(QStringLiteral("Camera")) < text.indexOf(QStringLiteral("Boat")),
                 "descending by name");
        QVERIFY(!text.contains(QStringLiteral("Desk")));

        const QString file = m_data->store->dataFolder() + QStringLiteral("/receipt.png");
        QDir().mkpath(m_data->store->dataFolder());
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(file));
        for (int type : {0, 2}) {
            auto document = m_data->store->insertNewInventoryDocument(type ? QStringLiteral("Till receipt")
                                                                            : QStringLiteral("Front view"),
                                                                       {}, file, {}, {});
            document->itemID = m_data->kettle->ID;
            document->type = type;
        }
        choose(ZRReportKind::Photo);
        clickSegment("r5_documentTypeCtl", 3);
        QVERIFY(makeReport(ZRReportKind::Photo));
        QCOMPARE(screen().document()->pageCount(), 2);
        text = screen().document()->getAllText(1).text();
        QVERIFY2(text.contains(QStringLiteral("Till receipt")) && !text.contains(QStringLiteral("Front view")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Page 2 of 2")));
    }

    void aMadeReportIsPagedZoomedAndShownTwoUp()
    {
        for (int i = 0; i < 60; ++i)
            m_data->addItem(QStringLiteral("Item %1").arg(i), m_data->home, m_data->office, i);
        QVERIFY(makeReport());
        QVERIFY(screen().showsReport());
        const int pages = screen().document()->pageCount();
        QVERIFY(pages >= 4);
        QCOMPARE(screen().currentPage(), 0);
        QCOMPARE(screen().scaleFactor(), 1.0);
        QCOMPARE(child<QLabel>("pageNumberLabel")->text(), QStringLiteral("1"));
        QVERIFY(!enabled("pageUpButton"));
        QVERIFY(enabled("pageDnButton"));
        for (int i = 1; i < pages; ++i)
            QTest::mouseClick(child<QToolButton>("pageDnButton"), Qt::LeftButton);
        KAVLO_TRY_COMPARE(screen().currentPage(), pages - 1);
        QVERIFY(enabled("pageUpButton"));
        QVERIFY(!enabled("pageDnButton"));
        QCOMPARE(child<QLabel>("pageNumberLabel")->text(), QString::number(pages));

        // Actual size after zooming keeps the page.
        QTest::mouseClick(child<QToolButton>("zoomInBtn"), Qt::LeftButton);
        QVERIFY(screen().scaleFactor() > 1.0);
        QTest::mouseClick(child<QToolButton>("zoomOneBtn"), Qt::LeftButton);
        QCOMPARE(screen().scaleFactor(), 1.0);
        QCOMPARE(screen().currentPage(), pages - 1);

        QTest::mouseClick(child<QToolButton>("doublePageViewBtn"), Qt::LeftButton);
        QVERIFY(screen().isTwoUp());
        QVERIFY(!enabled("doublePageViewBtn"));
        QVERIFY(enabled("singlePageViewBtn"));
        QCOMPARE(screen().currentPage(), 0);
        // Two pages a step, through to the last pair and back, the number following.
        const int lastPair = (pages - 1) / 2 * 2;
        for (int page = 2; page <= lastPair; page += 2) {
            QVERIFY2(enabled("pageDnButton"), qPrintable(QString::number(page)));
            QTest::mouseClick(child<QToolButton>("pageDnButton"), Qt::LeftButton);
            QCOMPARE(screen().currentPage(), page);
            QCOMPARE(child<QLabel>("pageNumberLabel")->text(), QString::number(page + 1));
            QVERIFY(enabled("pageUpButton"));
        }
        QVERIFY(!enabled("pageDnButton"));
        QTest::mouseClick(child<QToolButton>("pageUpButton"), Qt::LeftButton);
        QCOMPARE(screen().currentPage(), lastPair - 2);
        QTest::mouseClick(child<QToolButton>("singlePageViewBtn"), Qt::LeftButton);
        QVERIFY(!screen().isTwoUp());
        QVERIFY(enabled("doublePageViewBtn"));
        QVERIFY(!enabled("singlePageViewBtn"));
    }

    // Zooming keeps the page in sight: the view shows the page the number names, as going to
    // that page afresh would, and the page buttons go on from it.
    void zoomingKeepsThePageShown()
    {
        for (int i = 0; i < 150; ++i)
            m_data->addItem(QStringLiteral("Item %1").arg(i), m_data->home, m_data->office, i);
        QVERIFY(makeReport());
        QVERIFY(screen().document()->pageCount() >= 6);
        QScrollBar *scroll = child<QPdfView>("pdfView")->verticalScrollBar();
        QTest::mouseClick(child<QToolButton>("pageDnButton"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>("pageDnButton"), Qt::LeftButton);
        QCOMPARE(screen().currentPage(), 2);
        for (const char *zoom : {"zoomOutBtn", "zoomOutBtn", "zoomOutBtn", "zoomInBtn", "zoomInBtn", "zoomInBtn",
                                 "zoomInBtn"}) {
            const double before = screen().scaleFactor();
            QTest::mouseClick(child<QToolButton>(zoom), Qt::LeftButton);
            QVERIFY(screen().scaleFactor() != before);
            QCOMPARE(screen().currentPage(), 2);
            QCOMPARE(child<QLabel>("pageNumberLabel")->text(), QStringLiteral("3"));
            const int shown = scroll->value();
            QTest::mouseClick(child<QToolButton>("pageUpButton"), Qt::LeftButton);
            QTest::mouseClick(child<QToolButton>("pageDnButton"), Qt::LeftButton);
            QCOMPARE(screen().currentPage(), 2);
            QVERIFY2(scroll->value() == shown, qPrintable(QStringLiteral("%1 after %2, page 3 at %3")
                                                              .arg(shown).arg(zoom).arg(scroll->value())));
        }
    }

    // The page view draws its pages on a thread of its own while the page number follows it (the
    // view tells of the page shown at every scroll; here it tells over and over while the pages of
    // each zoom are drawn). Making the report anew afterwards must find the PDF library whole: it
    // used to stop on a double free inside the library.
    void thePageNumberCanBeAskedWhileThePagesAreDrawn()
    {
        for (int i = 0; i < 150; ++i)
            m_data->addItem(QStringLiteral("Item %1").arg(i), m_data->home, m_data->office, i);
        QVERIFY(makeReport());
        const int pages = screen().document()->pageCount();
        QVERIFY(pages >= 6);
        QPdfPageNavigator *navigator = child<QPdfView>("pdfView")->pageNavigator();
        for (int round = 0; round < 20; ++round) {
            for (const char *zoom : {"zoomOutBtn", "zoomOutBtn", "zoomOutBtn", "zoomInBtn", "zoomInBtn", "zoomInBtn"}) {
                QTest::mouseClick(child<QToolButton>(zoom), Qt::LeftButton);
                QCoreApplication::processEvents();
                for (int step = 0; step < 300; ++step)
                    Q_EMIT navigator->currentPageChanged(navigator->currentPage());
            }
        }
        QCOMPARE(screen().scaleFactor(), 1.0);
        QCOMPARE(child<QLabel>("pageNumberLabel")->text(), QString::number(screen().currentPage() + 1));
        QVERIFY(makeReport());
        QCOMPARE(screen().document()->pageCount(), pages);
    }

    // The pair gone to is the current one also where the view cannot scroll that far: every
    // page in sight, or the last pairs near the end; a scroll of the user's then decides.
    void theTwoUpViewKnowsThePairItWentTo()
    {
        for (int i = 0; i < 60; ++i)
            m_data->addItem(QStringLiteral("Item %1").arg(i), m_data->home, m_data->office, i);
        QVERIFY(makeReport());
        const int pages = screen().document()->pageCount();
        QVERIFY(pages >= 4);
        const int lastPair = (pages - 1) / 2 * 2;
        for (const QSize size : {QSize(1400, 400 * pages), QSize(900, 700)}) {
            ZRTwoUpPdfView view;
            view.setDocument(screen().document());
            view.setZoomFactor(0.5);
            view.resize(size);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            for (int page : {2, lastPair, lastPair - 2, 0}) {
                view.goToPage(page);
                QCOMPARE(view.currentPage(), page);
            }
            view.goToPage(lastPair);
            if (view.verticalScrollBar()->maximum() > 0) {
                view.verticalScrollBar()->setValue(0);
                QCOMPARE(view.currentPage(), 0);
            }
        }
    }

    // Paging through a long report two up keeps only the pages in sight drawn in memory: a
    // report of hundreds of pages at a high zoom would otherwise fill it.
    void theTwoUpViewKeepsOnlyThePagesInSight()
    {
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/long.pdf");
        {
            QPdfWriter writer(path);
            QPainter painter(&writer);
            for (int page = 0; page < 60; ++page) {
                if (page > 0)
                    writer.newPage();
                painter.drawText(QPointF(100, 100), QStringLiteral("Page %1").arg(page + 1));
            }
        }
        QPdfDocument document;
        ZRTwoUpPdfView view;
        QVERIFY(showTwoUp(document, view, path));
        for (int page = 0; page < document.pageCount(); page += 2) {
            view.goToPage(page);
            view.viewport()->repaint();
            QVERIFY2(view.renderedPages() <= 6, qPrintable(QString::number(view.renderedPages())));
        }
        // What is in sight is drawn.
        KAVLO_TRY_VERIFY((view.viewport()->repaint(), view.renderedPages() >= 2));
    }

    // Two up, the pages are drawn away from the window's thread, as the one-page view draws
    // them: at a high zoom a page took seconds to draw, and the window stood still at every page
    // turn, zoom step and scroll meanwhile. A page not drawn yet shows blank until it comes.
    void theTwoUpViewDrawsItsPagesAwayFromTheWindow()
    {
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/dark.pdf");
        {
            QPdfWriter writer(path);
            writer.setResolution(72);
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            for (int page = 0; page < 8; ++page) {
                if (page > 0)
                    writer.newPage();
                painter.fillRect(QRect(QPoint(0, 0), painter.viewport().size()), Qt::black);
            }
        }
        QPdfDocument document;
        ZRTwoUpPdfView view;
        QVERIFY(showTwoUp(document, view, path));
        const QPoint onLeftPage(300, 300);
        const auto shown = [&] { return view.viewport()->grab().toImage().pixelColor(onLeftPage); };
        // Pages never shown before: the paint draws none of them itself, and they come after.
        view.setZoomFactor(2.0);
        view.goToPage(4);
        view.viewport()->repaint();
        QCOMPARE(view.renderedPages(), 0);
        KAVLO_TRY_COMPARE(shown(), QColor(Qt::black));
        // A zoom shows the pages again at its size, on the page gone to.
        for (const auto &[zoom, page] : {std::pair{0.5, 0}, std::pair{3.0, 2}}) {
            view.setZoomFactor(zoom);
            view.goToPage(page);
            const int scrolled = view.verticalScrollBar()->value();
            KAVLO_TRY_COMPARE(shown(), QColor(Qt::black));
            QCOMPARE(view.currentPage(), page);
            QCOMPARE(view.verticalScrollBar()->value(), scrolled);
        }

        // At a zoom whose pictures cannot be made, the renderer gives none: the view asked for
        // the page again at every paint its answer caused, and never rested.
        PaintCounter counter(view.viewport());
        view.setZoomFactor(100000.0); // pages 79 million pixels wide: a QImage holds none
        // On a busy machine the last answers may still be on their way and cause a paint or
        // two; a view that never rests paints in every wait.
        bool rested = false;
        for (int wait = 0; wait < 20 && !rested; ++wait) {
            counter.paints = 0;
            QTest::qWait(300);
            rested = counter.paints == 0;
        }
        QVERIFY(rested);
        // Back at a size that can be drawn, the pages come again.
        view.setZoomFactor(1.0);
        KAVLO_TRY_COMPARE(shown(), QColor(Qt::black));
    }

    // The paper follows the print settings' paper, and printing from the preview then uses the
    // report's paper and margins.
    void thePaperFollowsThePrintSettings()
    {
        QPrinter &printer = ZRPrintViewController::sharedPrinter();
        const PrinterSettingsKept kept(printer);
        for (const auto &[size, expected] : {std::pair{QPageSize::A4, QSizeF(595, 842)},
                                             std::pair{QPageSize::Legal, QSizeF(612, 792)},
                                             std::pair{QPageSize::Letter, QSizeF(612, 792)}}) {
            printer.setPageSize(QPageSize(size));
            QVERIFY(makeReport());
            QCOMPARE(screen().document()->pagePointSize(0), expected);
            const QPageLayout layout = printer.pageLayout();
            QCOMPARE(layout.pageSize().size(QPageSize::Point), expected);
            QCOMPARE(layout.margins(QPageLayout::Point), QMarginsF(18, 30, 18, 40));
            QCOMPARE(layout.orientation(), QPageLayout::Portrait);
        }
    }

    // A chart printed meanwhile leaves the shared printer on its own landscape page and wide margins;
    // the report still prints on its own page, whole and upright.
    void aReportPrintedAfterAChartKeepsItsPage()
    {
        QPrinter &printer = ZRPrintViewController::sharedPrinter();
        const PrinterSettingsKept kept(printer);
        printer.setPageSize(QPageSize(QPageSize::A4));
        QVERIFY(makeReport());
        ZRPrintViewController::preparePrinter(printer, 40, 200, 10, 10, true);
        const QString pdf = m_data->root.path() + QStringLiteral("/after-chart.pdf");
        printToFile(pdf);
        QPdfDocument printed;
        QCOMPARE(printed.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(printed.pageCount(), screen().document()->pageCount());
        QCOMPARE(printed.pagePointSize(0).toSize(), QSize(595, 842));
        QCOMPARE(printer.pageLayout().margins(QPageLayout::Point), QMarginsF(18, 30, 18, 40));
        // The paper the user picks in the dialog is the paper printed on.
        printToFile(pdf, [](QPrintDialog &dialog) {
            dialog.printer()->setPageOrientation(QPageLayout::Landscape);
        });
        QCOMPARE(printed.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(printed.pagePointSize(0).toSize(), QSize(842, 595));
    }

    void makingAgainReplacesOnlyThatKindsFile()
    {
        QVERIFY(makeReport());
        const QString path = ReportsViewController::reportFilePath(ZRReportKind::ItemList);
        QVERIFY(path.startsWith(ZRReportFiles::reportsFolder()));
        const int before = screen().document()->pageCount();
        for (int i = 0; i < 60; ++i)
            m_data->addItem(QStringLiteral("Item %1").arg(i), m_data->home, m_data->office, i);
        QVERIFY(makeReport());
        QVERIFY(screen().document()->pageCount() > before);
        QStringList files = QDir(ZRReportFiles::reportsFolder()).entryList(QDir::Files);
        QCOMPARE(files, QStringList{"ItemListReport.pdf"});
    }

    void aFailedReportShowsWhyAndNoOlderReport()
    {
        QVERIFY(makeReport());
        QVERIFY(screen().showsReport());
        {
            FileSizeLimit full(100);
            QVERIFY(makeReport());
        }
        KAVLO_TRY_VERIFY(!shownMessage().isEmpty());
        QVERIFY2(shownMessage().contains(QStringLiteral("The report could not be written")), qPrintable(shownMessage()));
        QVERIFY(!screen().showsReport());
        QVERIFY(!QFileInfo::exists(ReportsViewController::reportFilePath(ZRReportKind::ItemList)));
        QVERIFY(!enabled("printButton"));
    }

    // While the data file is being loaded, or after it could not be read, the data set holds none
    // of the inventory: no report is made of it (it would pass for the inventory's), the button
    // says why, and the report shown before stays.
    void noReportOfADataSetNotReadFromTheDataFile()
    {
        QVERIFY(makeReport());
        const QString path = ReportsViewController::reportFilePath(ZRReportKind::ItemList);
        const QByteArray before = kavlo::test::fileBytes(path);
        QVERIFY(!before.isEmpty());
        m_data->store->setLoadInProgress(true);
        QVERIFY(makeReport());
        m_data->store->setLoadInProgress(false);
        KAVLO_TRY_VERIFY(shownMessage().contains(QStringLiteral("being loaded")));
        QCOMPARE(kavlo::test::fileBytes(path), before);
        QVERIFY(screen().showsReport());

        // A data file that could not be read: make_report and the screen share the refusal.
        QFile damaged(m_data->store->dataFilePath());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("{\"a_cat\":[{\"ID\":");
        damaged.close();
        ZRData unread(QFileInfo(damaged.fileName()).absolutePath());
        QVERIFY(unread.getApplicationData().has_value());
        QString error;
        ZRReportRequest request;
        QVERIFY(!zrreport::makePrintView(unread, request, &error));
        QVERIFY2(error.startsWith(QStringLiteral("The data file could not be read: ")), qPrintable(error));
    }

    // A refused report leaves the preview as it was, Two Pages included: over the placeholder, or
    // with two pages already shown, an enabled Two Pages did nothing.
    void aRefusedReportLeavesTwoPagesAsItWas()
    {
        const auto refusedMaking = [this] {
            m_data->store->setLoadInProgress(true);
            const bool done = makeReport();
            m_data->store->setLoadInProgress(false);
            return done;
        };
        QVERIFY(!screen().showsReport());
        QVERIFY(refusedMaking());
        KAVLO_TRY_VERIFY(shownMessage().contains(QStringLiteral("being loaded")));
        QVERIFY(!enabled("doublePageViewBtn"));

        QVERIFY(makeReport());
        QTest::mouseClick(child<QToolButton>("doublePageViewBtn"), Qt::LeftButton);
        QVERIFY(screen().isTwoUp());
        QVERIFY(refusedMaking());
        QVERIFY(screen().isTwoUp());
        QVERIFY(!enabled("doublePageViewBtn"));
        QVERIFY(enabled("singlePageViewBtn"));
    }

    void savingCopiesTheReportElsewhere()
    {
        QVERIFY(makeReport());
        const QString report = ReportsViewController::reportFilePath(ZRReportKind::ItemList);
        QString proposed;
        QString destination = m_data->root.path() + QStringLiteral("/saved.pdf");
        ReportsViewController::saveFileChooser = [&](QWidget *, const QString &, const QString &name) {
            proposed = name;
            return destination;
        };
        QTest::mouseClick(child<QToolButton>("savePdfToFile"), Qt::LeftButton);
        QCOMPARE(proposed, QStringLiteral("ItemListReport.pdf"));
        QFile original(report), copy(destination);
        QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());

        // Onto the report itself: nothing to do, the report stays whole and shown.
        const qint64 size = QFileInfo(report).size();
        destination = report;
        QTest::mouseClick(child<QToolButton>("savePdfToFile"), Qt::LeftButton);
        QCOMPARE(QFileInfo(report).size(), size);
        QVERIFY(screen().showsReport());
        QVERIFY(shownMessage().isEmpty());

        // Into a folder that is not there: said at the button.
        destination = m_data->root.path() + QStringLiteral("/missing/folder/r.pdf");
        QTest::mouseClick(child<QToolButton>("savePdfToFile"), Qt::LeftButton);
        KAVLO_TRY_VERIFY(!shownMessage().isEmpty());
    }

    // The chooser opens in the Documents folder, where the backups and exports are offered too,
    // not in whatever folder the program was started from.
    void savingOffersTheDocumentsFolder()
    {
        const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QVERIFY(documents.mkpath(QStringLiteral(".")));
        QVERIFY(makeReport());
        QString folder;
        QStringList files;
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                folder = dialog->directory().absolutePath();
                files = dialog->selectedFiles();
                dialog->reject();
            }
        });
        QTest::mouseClick(child<QToolButton>("savePdfToFile"), Qt::LeftButton);
        QCOMPARE(folder, documents.absolutePath());
        QCOMPARE(files, QStringList{documents.absoluteFilePath(QStringLiteral("ItemListReport.pdf"))});
    }

    // A double quote is a letter of the name like any other: the copy goes under the name typed,
    // not under its first quoted part.
    void savingTakesANameWithDoubleQuotesAsTyped()
    {
        QVERIFY(makeReport());
        const QDir folder(m_data->root.path());
        const QString typed = folder.absoluteFilePath(QStringLiteral("the \"best\" list.pdf"));
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!name)
                return;
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
            answered = true;
        });
        QTest::mouseClick(child<QToolButton>("savePdfToFile"), Qt::LeftButton);
        QVERIFY(answered);
        QVERIFY(shownMessage().isEmpty());
        QCOMPARE(folder.entryList({QStringLiteral("*best*")}, QDir::Files), QStringList{QFileInfo(typed).fileName()});
        QFile original(ReportsViewController::reportFilePath(ZRReportKind::ItemList)), copy(typed);
        QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());
    }

    void printingToAFileWritesEveryPageOrSaysWhyNot()
    {
        for (int i = 0; i < 60; ++i)
            m_data->addItem(QStringLiteral("Item %1").arg(i), m_data->home, m_data->office, i);
        QVERIFY(makeReport());
        const int pages = screen().document()->pageCount();
        QVERIFY(pages > 1);
        QPrinter &printer = ZRPrintViewController::sharedPrinter();
        const PrinterSettingsKept kept(printer);

        const QString pdf = m_data->root.path() + QStringLiteral("/printed.pdf");
        // The pages are drawn away from the window: a long report held it still for a minute.
        QCOMPARE(printToFile(pdf), QStringLiteral("Printing ..."));
        QPdfDocument printed;
        QCOMPARE(printed.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(printed.pageCount(), pages);
        QCOMPARE(printed.pagePointSize(pages - 1).toSize(), printer.pageLayout().fullRect(QPageLayout::Point).size().toSize());
        QVERIFY(shownMessage().isEmpty());
        // The pages are pictures of no more than 300 dpi, however fine the printer.
        QVERIFY(printer.resolution() > ZRPrintViewController::kPrintDpi);
        QFile bytes(pdf);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        int widest = 0;
        const QRegularExpression width(QStringLiteral("/Width (\\d+)"));
        for (const auto &match : width.globalMatch(QString::fromLatin1(bytes.readAll())))
            widest = std::max(widest, match.captured(1).toInt());
        QVERIFY(widest > 0);
        QVERIFY2(widest <= 595 * ZRPrintViewController::kPrintDpi / 72, qPrintable(QString::number(widest)));
        bytes.close();

        // A disk that fills up half-way: the earlier print stays whole, and the button says why.
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        const QByteArray earlierBytes = earlier.readAll();
        earlier.close();
        {
            FileSizeLimit full(4096);
            printToFile(pdf);
        }
        KAVLO_TRY_VERIFY(!shownMessage().isEmpty());
        QVERIFY2(shownMessage().startsWith(QStringLiteral("File too large")), qPrintable(shownMessage()));
        QVERIFY2(shownMessage().contains(QStringLiteral("The report could not be printed.")), qPrintable(shownMessage()));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), earlierBytes);
    }

    void aRangeOfPagesCanBePrinted()
    {
        for (int i = 0; i < 60; ++i)
            m_data->addItem(QStringLiteral("Item %1").arg(i), m_data->home, m_data->office, i);
        QVERIFY(makeReport());
        const int pages = screen().document()->pageCount();
        QVERIFY(pages >= 3);
        const PrinterSettingsKept kept(ZRPrintViewController::sharedPrinter());
        const QString pdf = m_data->root.path() + QStringLiteral("/pages.pdf");
        int firstPage = 0, lastPage = 0;
        printToFile(pdf, [&](QPrintDialog &dialog) {
            firstPage = dialog.minPage();
            lastPage = dialog.maxPage();
            // As the user does it: "Pages from 2 to 3".
            auto *range = dialog.findChild<QRadioButton *>(QStringLiteral("printRange"));
            auto *from = dialog.findChild<QSpinBox *>(QStringLiteral("from"));
            auto *to = dialog.findChild<QSpinBox *>(QStringLiteral("to"));
            if (range && from && to && range->isEnabled()) {
                range->setChecked(true);
                to->setValue(3);
                from->setValue(2);
            }
        });
        QCOMPARE(firstPage, 1);
        QCOMPARE(lastPage, pages);
        QPdfDocument printed;
        QCOMPARE(printed.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(printed.pageCount(), 2);
    }

    void copiesAndReverseOrderAreMadeHere()
    {
        // Pages 0 to 2; a PDF file (and a printer without copies of its own) takes them in order.
        struct Case
        {
            int copies;
            bool collate, reverse;
            QList<int> pages;
        };
        for (const Case &c : {Case{1, false, false, {0, 1, 2}}, Case{1, true, true, {2, 1, 0}},
                              Case{2, true, false, {0, 1, 2, 0, 1, 2}}, Case{2, false, false, {0, 0, 1, 1, 2, 2}},
                              Case{2, true, true, {2, 1, 0, 2, 1, 0}}, Case{0, false, false, {0, 1, 2}}}) {
            QCOMPARE(ReportsViewController::printedPageOrder(0, 3, c.copies, c.collate, c.reverse), c.pages);
        }
        QVERIFY(ReportsViewController::printedPageOrder(2, 2, 3, true, false).isEmpty());

        // As the user asks it in the print dialog: two copies into a PDF file.
        QVERIFY(makeReport());
        const int pages = screen().document()->pageCount();
        const PrinterSettingsKept kept(ZRPrintViewController::sharedPrinter());
        const QString pdf = m_data->root.path() + QStringLiteral("/copies.pdf");
        printToFile(pdf, [](QPrintDialog &dialog) {
            if (auto *copies = dialog.findChild<QSpinBox *>(QStringLiteral("copies")))
                copies->setValue(2);
        });
        QPdfDocument printed;
        QCOMPARE(printed.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(printed.pageCount(), 2 * pages);
    }

    void aGrayscalePrintHasNoColour()
    {
        QVERIFY(makeReport());
        QPrinter &printer = ZRPrintViewController::sharedPrinter();
        const PrinterSettingsKept kept(printer);
        const auto colouredPixels = [](const QImage &page) {
            int coloured = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    const QColor c = page.pixelColor(x, y);
                    coloured += std::max({std::abs(c.red() - c.green()), std::abs(c.green() - c.blue()),
                                          std::abs(c.red() - c.blue())}) > 24;
                }
            return coloured;
        };
        for (const QPrinter::ColorMode mode : {QPrinter::Color, QPrinter::GrayScale}) {
            printer.setColorMode(mode);
            const QString pdf = m_data->root.path() + QStringLiteral("/mode%1.pdf").arg(int(mode));
            printToFile(pdf);
            QPdfDocument printed;
            QCOMPARE(printed.load(pdf), QPdfDocument::Error::None);
            const int coloured = colouredPixels(printed.render(0, QSize(300, 424)));
            // The title is orange in colour, grey in grayscale.
            if (mode == QPrinter::Color)
                QVERIFY(coloured > 0);
            else
                QCOMPARE(coloured, 0);
        }
    }

    void aPrintedPageIsAPictureOfAtMostThePrintResolution()
    {
        struct Case
        {
            QSize dots;
            int resolution;
            QSize picture;
        };
        for (const Case &c : {Case{{9583, 13699}, 1200, {2396, 3425}}, Case{{4792, 6850}, 600, {2396, 3425}},
                              Case{{2396, 3425}, 300, {2396, 3425}}, Case{{575, 822}, 72, {575, 822}},
                              Case{{2, 3}, 1200, {1, 1}}}) {
            QCOMPARE(ReportsViewController::printPictureSize(c.dots, c.resolution), c.picture);
        }
    }

    // Saving or printing the report over the data file would put a PDF in its place: refused.
    void aReportIsNeverWrittenOverAFileOfTheDataSet()
    {
        QVERIFY(!m_data->store->saveData(false).has_value());
        const QString dataFile = m_data->store->dataFilePath();
        QFile file(dataFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QVERIFY(makeReport());
        const PrinterSettingsKept kept(ZRPrintViewController::sharedPrinter());

        ReportsViewController::saveFileChooser = [&](QWidget *, const QString &, const QString &) { return dataFile; };
        QTest::mouseClick(child<QToolButton>("savePdfToFile"), Qt::LeftButton);
        KAVLO_TRY_VERIFY(shownMessage().contains(QStringLiteral("is a file of the data set")));
        printToFile(dataFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void emailHandsTheReportToTheMailProgram()
    {
        QCOMPARE(ReportsViewController::mailCommand(QStringLiteral("/usr/bin/xdg-email"),
                                                    QStringLiteral("Kavlo Report - Packing List"), QStringLiteral("/r.pdf")),
                 (QStringList{"/usr/bin/xdg-email", "--subject", "Kavlo Report - Packing List", "--attach", "/r.pdf"}));
        QVERIFY(ReportsViewController::mailCommand(QString(), QStringLiteral("s"), QStringLiteral("/r.pdf")).isEmpty());
        // An xdg-email on the path (never run: the start is recorded instead).
        QTemporaryDir bin;
        QFile program(bin.path() + QStringLiteral("/xdg-email"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\nexit 1\n");
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        QVERIFY(makeReport());
        QStringList started;
        ReportsViewController::startDetached = [&](const QString &program, const QStringList &arguments) {
            started = QStringList{program} + arguments;
            return true;
        };
        QTest::mouseClick(child<QToolButton>("emailReport"), Qt::LeftButton);
        QCOMPARE(started.value(0), program.fileName());
        QCOMPARE(started.mid(1), (QStringList{"--subject", "Kavlo Report - Item List Report", "--attach",
                                              ReportsViewController::reportFilePath(ZRReportKind::ItemList)}));
    }

    // Without xdg-email the mail program is given a mailto: address, which cannot carry the report:
    // the subject is the report's, and the body names the report's file for the user to attach,
    // never telling the recipient that it is attached.
    void emailByAddressNamesTheFileToAttach()
    {
        UrlCatcher catcher; // in place of a mail program
        const CaughtAddresses noCommand(QStringLiteral("mailto"), &catcher, "open");
        QVERIFY(makeReport());
        QTest::mouseClick(child<QToolButton>("emailReport"), Qt::LeftButton);
        QCOMPARE(catcher.opened.size(), 1);
        const QUrlQuery query(catcher.opened.first());
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Kavlo Report - Item List Report"));
        const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
        QVERIFY2(body.contains(ReportsViewController::reportFilePath(ZRReportKind::ItemList)), qPrintable(body));
        QVERIFY2(!body.contains(QStringLiteral("attached")), qPrintable(body));
        QVERIFY(shownMessage().isEmpty());
    }

    // Without a mail program the e-mail cannot carry the report, so the message names the report's
    // file, for the user to attach by hand.
    // Also where the desktop's launcher (xdg-open) takes the address and then finds no mail
    // program: its start alone was taken for success, and the button did nothing.
    void emailWithoutAMailProgramSaysWhereTheReportIs_data()
    {
        QTest::addColumn<bool>("launcher");
        QTest::newRow("the desktop refuses the address") << false;
        QTest::newRow("the launcher finds no mail program") << true;
    }
    void emailWithoutAMailProgramSaysWhereTheReportIs()
    {
        QFETCH(bool, launcher);
        QObject refuser; // a handler without the method named refuses every address
        const CaughtAddresses noCommand(QStringLiteral("mailto"), &refuser, "noSuchMethod");
        std::optional<kavlo::test::StandInLauncher> standIn;
        if (launcher) {
            standIn.emplace();
            QVERIFY(standIn->endsWith(3));
        }
        QVERIFY(makeReport());
        QTest::mouseClick(child<QToolButton>("emailReport"), Qt::LeftButton);
        KAVLO_TRY_VERIFY(!shownMessage().isEmpty());
        QVERIFY2(shownMessage().startsWith(QStringLiteral("No mail program could be opened.")), qPrintable(shownMessage()));
        const QString report = QDir::toNativeSeparators(ReportsViewController::reportFilePath(ZRReportKind::ItemList));
        QVERIFY2(shownMessage().contains(report), qPrintable(shownMessage()));
        if (standIn)
            QVERIFY(standIn->addresses().value(0).startsWith(QStringLiteral("mailto:")));
    }
};

KAVLO_TEST_MAIN(ReportsViewControllerTest)

#include "tst_ReportsViewController.moc"
