// The loaned items report's pages: which loans it lists, in what order and with which texts,
// and how its entries fall on the pages.

#include "ReportFixture.h"
#include "TestSupport.h"
#include "ViewControllers/Reports/Print/LoanReport.h"
#include "ViewControllers/Reports/Print/ZRReportKinds.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QtTest>

namespace {

// Dates in the tests below are offsets from this moment, so which loans are overdue doesn't depend
// on the day the tests run.
const QDateTime &kNow = kReportNow;

ZRReportTitles loanTitles()
{
    return reportTitles(QStringLiteral("Loaned Items"));
}

// Compared with a list, these names check the order of the records as well as which loans are
// there.
QStringList itemNames(const LoanReport &report)
{
    return kavlo::test::textsOf(report.records(), &LoanReportRecord::ItemName);
}

// Bob has neither e-mail nor phone, so his records show what the contact text is when there is
// nothing to put in it.
struct LoanFixture : ReportFixture
{
    ZRM_ContactPtr ann, bob;

    LoanFixture()
    {
        ann = store->insertNewContact(QStringLiteral("Ann"), {});
        ann->email = QStringLiteral("ann@example.org");
        ann->phone = QStringLiteral("555-1");
        bob = store->insertNewContact(QStringLiteral("Bob"), {});
    }

    // Puts a loan in the store and returns it, so that a test can still change it, for instance
    // mark it returned. Without a contact the loan gets no name and an ID that matches nobody. A
    // `due` date sets both the flag and the date; without one both stay as the store made them.
    ZRM_LoanPtr lend(const QV_InventoryItemPtr &item, const ZRM_ContactPtr &to, const QDateTime &loanDate,
                     const std::optional<QDateTime> &due = std::nullopt)
    {
        auto loan = store->insertNewLoan({}, {}, loanDate, item->ID, {});
        loan->name = to ? to->name : QString();
        loan->loanedToID = to ? to->ID : QStringLiteral("no-such-contact");
        if (due) {
            loan->returnDateSet = true;
            loan->returnDate = *due;
        }
        return loan;
    }
};

} // namespace

class KindReportsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setReportLocaleAndNow(); }

    void loansListed_data()
    {
        QTest::addColumn<bool>("onlyOverdue");
        QTest::addColumn<QString>("locationFilter");
        QTest::addColumn<QStringList>("expected");
        // The names stand in the order in which loansListed() makes the loans. Camera appears once
        // although it is lent twice, because the second loan is already returned.
        QTest::newRow("open") << false << QString()
                              << QStringList{"Camera", "Desk", "Kettle", "Mug", "Boat", "Stray"};
        // Kettle is due exactly at kNow and counts as overdue, while Mug, due 3600 seconds later,
        // does not. Camera and Stray have no return date and so can't be overdue.
        QTest::newRow("overdue") << true << QString() << QStringList{"Desk", "Kettle", "Boat"};
        QTest::newRow("open at the cabin") << false << QStringLiteral("cabin") << QStringList{"Mug", "Boat"};
    }
    void loansListed()
    {
        QFETCH(bool, onlyOverdue);
        QFETCH(QString, locationFilter);
        QFETCH(QStringList, expected);
        LoanFixture data;
        const QDateTime lent = kNow.addDays(-30);
        data.lend(data.camera, data.ann, lent);                                  // no return date
        data.lend(data.desk, data.bob, lent, kNow.addDays(-1));                  // overdue
        data.lend(data.kettle, data.ann, lent, kNow);                            // due this moment
        data.lend(data.mug, data.bob, lent, kNow.addSecs(3600));                 // due later today
        // lend() gives this loan an unknown borrower ID, which is then emptied. The loan must be
        // listed all the same.
        data.lend(data.boat, nullptr, lent, kNow.addDays(-2))->loanedToID.clear(); // lent to nobody
        data.lend(data.stray, data.bob, lent);
        // Nine days past its date but returned, so it belongs in none of the rows.
        data.lend(data.camera, data.ann, lent, kNow.addDays(-9))->returned = true;
        auto gone = data.store->insertNewAssetCategory(QStringLiteral("Gone"), {});
        // Three days overdue, so only the missing item keeps this loan out of the first two lists.
        // The item is removed after the loan is made, which leaves the loan with an ID that leads
        // nowhere.
        data.lend(gone, data.ann, lent, kNow.addDays(-3));
        data.store->appData->assetscat.removeAll(gone);

        ZRReportFilter filter;
        // The cabin's ID exists only once the fixture is built, so the row carries a word that is
        // turned into the ID here.
        if (locationFilter == QLatin1String("cabin"))
            filter.locationID = data.cabin->ID;
        LoanReport report(*data.store, ZRReportPaper::Letter, loanTitles(), filter, onlyOverdue);
        QCOMPARE(itemNames(report), expected);
    }

    void deletedBorrowerKeepsTheLoan()
    {
        LoanFixture data;
        data.lend(data.camera, data.ann, kNow.addDays(-3));
        data.lend(data.desk, data.bob, kNow.addDays(-2));
        data.store->deleteContact(data.ann);
        LoanReport report(*data.store, ZRReportPaper::Letter, loanTitles(), {}, false);
        QCOMPARE(itemNames(report), (QStringList{"Camera", "Desk"}));
        // Under the name the loan keeps of its borrower, as the screens show it.
        QCOMPARE(report.records().at(0).ContactName, QStringLiteral("Ann"));
        // E-mail and phone are read from the contact, not from the loan, so they go when the
        // contact is deleted.
        QCOMPARE(report.records().at(0).ContactInfo, QString());
        QCOMPARE(report.records().at(1).ContactName, QStringLiteral("Bob"));
        // The title page and one page of entries.
        QCOMPARE(report.totalPages(), 2);
    }

    void recordTexts()
    {
        LoanFixture data;
        data.lend(data.camera, data.ann, QDateTime(QDate(2021, 6, 5), QTime(9, 0)),
                  QDateTime(QDate(2021, 7, 1), QTime(9, 0)));
        data.lend(data.desk, data.bob, QDateTime(QDate(2021, 6, 5), QTime(9, 0)));
        // An invalid loan date gives an empty date line, and the loan still gets its record.
        auto noDate = data.lend(data.kettle, data.bob, QDateTime());
        LoanReport report(*data.store, ZRReportPaper::Letter, loanTitles(), {}, false);
        QCOMPARE(report.records().size(), 3);
        QCOMPARE(LoanReport::dateLine(report.records()[0]), QStringLiteral("June 05, 2021 / July 01, 2021"));
        QCOMPARE(LoanReport::dateLine(report.records()[1]), QStringLiteral("June 05, 2021"));
        QCOMPARE(LoanReport::dateLine(report.records()[2]), QString());
        QCOMPARE(report.records()[0].ContactInfo, QStringLiteral("ann@example.org 555-1"));
        QCOMPARE(report.records()[1].ContactInfo, QString());

        // A return date that is set but missing leaves the loan date alone.
        LoanReportRecord record = report.records()[0];
        record.ReturnDate = QDateTime();
        QCOMPARE(LoanReport::dateLine(record), QStringLiteral("June 05, 2021"));
    }

    void noLoansIsTheTitlePageAlone()
    {
        LoanFixture data;
        data.lend(data.camera, data.ann, kNow)->returned = true;
        LoanReport report(*data.store, ZRReportPaper::A4, loanTitles(), {}, false);
        QCOMPARE(report.totalPages(), 1);
        // The title page adds nothing to steps(), which stays empty when there are no entries.
        QVERIFY(report.steps().isEmpty());
    }

    // Many entries: numbered across the pages (three-digit numbers whole in their column), each
    // date line on its entry's page, nothing in the footer band, and the page count the footers
    // print is the one the body needs.
    void entriesAcrossPages_data()
    {
        addPaperRows();
    }
    void entriesAcrossPages()
    {
        QFETCH(int, paper);
        LoanFixture data;
        // More than 99, so that the widest numbers, such as "120.", are tried in the number
        // column.
        const int count = 120;
        for (int i = 0; i < count; ++i)
            data.lend(data.camera, data.ann, kNow.addDays(-i), kNow.addDays(i));
        LoanReport report(*data.store, static_cast<ZRReportPaper>(paper), loanTitles(), {}, false);
        const int H = report.pageHeight();
        const QFontMetricsF numberMetrics = ZRReportPrintView::metrics(ZRReportStyle::Item);

        int number = 0;
        int entryPage = -1;
        for (const auto &step : report.steps()) {
            if (step.kind != ZRReportPrintView::Step::Text)
                continue;
            // An entry's text must start at least 20 units above the bottom edge, which keeps it
            // out of the footer.
            QVERIFY2(step.box.y() + 20 <= H, qPrintable(step.text));
            // The numbers are told from other texts by their left edge at 25. The column heading
            // "#" stands there too and must not be counted.
            if (step.box.x() == 25 && step.text != QLatin1String("#")) {
                ++number;
                QCOMPARE(step.text, QStringLiteral("%1.").arg(number));
                // Drawn cut with an ellipsis ("1…") when wider than its box.
                QVERIFY2(numberMetrics.horizontalAdvance(step.text) <= step.box.width(), qPrintable(step.text));
                entryPage = step.page;
            } else if (step.box.x() == 55 && step.style == ZRReportStyle::Item && number > 0) {
                QCOMPARE(step.page, entryPage); // the date line stays with its entry
            }
        }
        QCOMPARE(number, count);
        QVERIFY(report.totalPages() > 2);
        QCOMPARE(report.dryRunPages(), report.totalPages());
        // Steps count pages from 0 and totalPages() from 1: in a report of 5 pages the last step
        // is on page 4.
        QCOMPARE(report.steps().last().page, report.totalPages() - 1);
    }

    void madeFromTheKindTable()
    {
        LoanFixture data;
        data.lend(data.desk, data.bob, kNow.addDays(-3), kNow.addDays(-1));
        data.lend(data.camera, data.ann, kNow.addDays(-3));
        ZRReportRequest request;
        request.kind = ZRReportKind::Loan;
        request.options.insert(QStringLiteral("onlyOverdue"), true);
        QString error;
        auto view = zrreport::makePrintView(*data.store, request, &error);
        QVERIFY2(view, qPrintable(error));
        // The factory returns the general print view, and records() needs the loan report itself.
        // The cast gives null if the table made another kind.
        auto *loans = dynamic_cast<LoanReport *>(view.get());
        QVERIFY(loans);
        // Camera is lent without a return date, so it would show up here if the option were lost
        // between the request and the report.
        QCOMPARE(itemNames(*loans), QStringList{"Desk"});
        QCOMPARE(loans->titles().subTitle, QStringLiteral("Loaned Items - overdue"));
    }
};

KAVLO_TEST_PAINTING_MAIN(KindReportsTest)

#include "tst_KindReports.moc"
