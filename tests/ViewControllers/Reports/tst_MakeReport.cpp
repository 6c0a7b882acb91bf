// make_report, run as a reviewer runs it: a report made from a data file, looked at with
// pdfinfo and pdftotext, and the command lines it refuses with a message.

#include "ReportFixture.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Runs the tool as a process of its own, so it sees only what has been saved to the data file.
// What comes back is its exit code and its two output texts.
ProgramRun makeReport(const QStringList &arguments)
{
    return runProgram(QStringLiteral(KAVLO_MAKE_REPORT), arguments);
}

} // namespace

// The tests share one inventory, which initTestCase() builds and saves once, and they hand its
// file to the tool. Each test writes reports under names of its own, so none needs another to have
// run first. photoReport() makes a separate inventory, because its documents need picture files.
class MakeReportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Loans against the real clock, which make_report reads: one returned, one without a
        // return date, one overdue, one due in an hour, and one whose borrower was deleted.
        const QDateTime now = QDateTime::currentDateTime();
        auto ann = m_data.store->insertNewContact(QStringLiteral("Ann Lender"), {});
        auto gone = m_data.store->insertNewContact(QStringLiteral("Gone Person"), {});
        // Only the borrower's ID is set, not the name on the loan. Once the contact is deleted,
        // the loan has no name from here to show, which is why loanedItemsReport() expects "Gone
        // Person" nowhere.
        const auto lend = [&](const QV_InventoryItemPtr &item, const ZRM_ContactPtr &to, std::optional<QDateTime> due) {
            auto loan = m_data.store->insertNewLoan({}, {}, now.addDays(-10), item->ID, {});
            loan->loanedToID = to->ID;
            loan->returnDateSet = due.has_value();
            loan->returnDate = due.value_or(QDateTime());
            return loan;
        };
        // A day past its date but returned, so Camera must be missing from the open loans and from
        // the overdue ones.
        lend(m_data.camera, ann, now.addDays(-1))->returned = true;
        lend(m_data.desk, ann, std::nullopt);
        lend(m_data.kettle, ann, now.addDays(-2));
        // The hour leaves time for the whole run: the tool reads the clock later than `now`, and
        // the mug must not be overdue by then.
        lend(m_data.mug, ann, now.addSecs(3600));
        lend(m_data.boat, gone, now.addDays(-3));
        // Deleted only after the loan is made, since lend() takes the ID from the contact.
        m_data.store->deleteContact(gone);

        // A packing list long enough for several pages, the camera on it twice; two heirs.
        m_packing = m_data.store->insertNewPackingList(QStringLiteral("Moving day"), {});
        // The camera opens the list and is appended again after the crates, so its two entries lie
        // far apart and grouping has to bring them together.
        m_packing->itemList = ZRTextList{m_data.camera->ID};
        m_data.store->appData->weightUnit = QStringLiteral("kg");
        for (int i = 0; i < 70; ++i) {
            // Each crate is worth 1 and weighs 2.5 kg, so the seventy add 70 to the value and 175
            // kg to the weight of the packing list.
            auto crate = m_data.addItem(QStringLiteral("Crate %1").arg(i), m_data.cabin, nullptr, 1);
            crate->weight = 2.5;
            m_packing->itemList.append(crate->ID);
        }
        m_packing->itemList.append(m_data.camera->ID);
        m_hanna = m_data.store->insertNewContact(QStringLiteral("Hanna Heir"), {});
        // The line break matters: estateReports() expects the address on one line as "2 Mill Lane,
        // Riverton".
        m_hanna->address = QStringLiteral("2 Mill Lane\nRiverton");
        m_ivo = m_data.store->insertNewContact(QStringLiteral("Ivo Heir"), {});
        // Hanna gets the camera and the boat, Ivo the stray item and the mug. The desk and the
        // kettle have no heir, and the estate list must leave the desk out.
        m_data.camera->heirID = m_hanna->ID;
        m_data.boat->heirID = m_hanna->ID;
        m_data.stray->heirID = m_ivo->ID;
        m_data.mug->heirID = m_ivo->ID;
        // Warranties: twenty running ones without a location, the camera's running, the boat's
        // ended, the desk's term 0 (never listed) and the mug without a purchase date (ended).
        for (int i = 1; i <= 20; ++i) {
            // The number is padded to two digits because the report text is searched for each
            // name. Without padding, "Warranty item 1" would be found inside "Warranty item 10"
            // and a missing first row would go unnoticed.
            auto item = m_data.addItem(QStringLiteral("Warranty item %1").arg(i, 2, 10, QLatin1Char('0')), nullptr,
                                       nullptr, 10);
            // Bought a year ago with a term of 24 months, so the warranty runs for about another
            // year.
            item->purchaseTS = now.addYears(-1);
            item->warrantyTerm = 24;
        }
        m_data.camera->purchaseTS = now.addMonths(-1);
        m_data.camera->warrantyTerm = 12;
        m_data.boat->purchaseTS = now.addYears(-1);
        // One month from a purchase a year ago: ended some eleven months before the run.
        m_data.boat->warrantyTerm = 1;
        m_data.desk->purchaseTS = now.addMonths(-1);
        m_data.desk->warrantyTerm = 0;
        m_data.mug->warrantyTerm = 6;
        // saveData() returns a value only when it fails. Everything above has to be in the store
        // by now, as the tool reads the file and not this process's memory.
        QVERIFY(!m_data.store->saveData(false).has_value());
        m_dataFile = m_data.store->dataFilePath();
        // The missing programs are only noted here. A QSKIP in initTestCase() would skip every
        // test, also those that need no PDF reader, such as refusals().
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            m_noPoppler = true;
    }

    void itemListReport_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("size");
        // Sizes in points, 72 to the inch: 8.5 by 11 inches is 612 by 792, and 210 by 297
        // millimetres rounds to 595 by 842.
        QTest::newRow("letter") << "letter" << "612 x 792 pts";
        QTest::newRow("a4") << "a4" << "595 x 842 pts";
    }
    void itemListReport()
    {
        if (m_noPoppler)
            QSKIP("pdfinfo and pdftotext (poppler-utils) are not installed");
        QFETCH(QString, paper);
        QFETCH(QString, size);
        // The paper is part of the name, so the second row can't pass on the file the first one
        // left.
        const QString out = m_root.path() + QStringLiteral("/list-") + paper + QStringLiteral(".pdf");
        // Both filters are given as IDs, and an item has to satisfy the two together: in Home and
        // tagged Insured.
        const ProgramRun made = makeReport({"--kind", "1", "--data", m_dataFile, "--out", out, "--paper", paper,
                                     "--set", "filterByLocationID=" + m_data.home->ID, "--set",
                                     "filterByTagID=" + m_data.insured->ID, "--set", "includeTotalValue=yes",
                                     "--set", "includeSN=no", "--set", "includeValue=yes", "--set",
                                     "customTitle=For the insurer"});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        // The tool prints how many pages it made. That number is then compared with the PDF itself
        // and with the footer, so the three can't disagree unnoticed.
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("(\\d+) pages?")).match(made.out);
        QVERIFY2(pages.hasMatch(), qPrintable(made.out));

        const ProgramRun info = runProgram(QStringLiteral("pdfinfo"), {out});
        // The run of spaces is how pdfinfo lines up its values, so it is part of the text looked
        // for.
        QVERIFY(info.out.contains(QStringLiteral("Page size:       ") + size));
        QVERIFY2(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+") + pages.captured(1) + "\\n")),
                 qPrintable(info.out));
        // pdfinfo prints the document's properties and not its pages, so this is the title stored
        // in the PDF.
        QVERIFY(info.out.contains(QStringLiteral("Kavlo Item List Report")));

        // With -layout the texts of one printed line stay on one line, and "-" sends the result to
        // standard output.
        const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {"-layout", out, "-"});
        for (const QString &expected :
             {QStringLiteral("Kavlo Report"), QStringLiteral("Item List Report"), QStringLiteral("For the insurer"),
              QStringLiteral("Applied filters"), QStringLiteral("(Home, Insured)"),
              QStringLiteral("Total value of listed items:"), QStringLiteral("Page 1 of ") + pages.captured(1),
              QStringLiteral("Home"), QStringLiteral("Office"), QStringLiteral("Camera")})
            QVERIFY2(text.out.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + text.out));
        QVERIFY2(!text.out.contains(QStringLiteral("Desk")), "an item without the tag is filtered out");
        // The kettle's location has the same name as the camera's, so a filter that compared names
        // instead of IDs would let it in.
        QVERIFY2(!text.out.contains(QStringLiteral("Kettle")), "another location of the same name is filtered out");
    }

    void loanedItemsReport_data()
    {
        QTest::addColumn<QString>("onlyOverdue");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("left");
        // Boat is listed although its borrower is deleted. The word "overdue" must be absent, as
        // the subtitle carries it only when the option is on.
        QTest::newRow("open") << "no" << QStringList{"Desk", "Kettle", "Mug", "Boat", "Loaned Items"}
                              << QStringList{"Camera", "overdue"};
        // Of the four loans still open, Desk has no return date and Mug is due in an hour, which
        // leaves Kettle and Boat.
        QTest::newRow("overdue") << "yes" << QStringList{"Kettle", "Boat", "Loaned Items - overdue"}
                                 << QStringList{"Camera", "Desk", "Mug"};
    }
    void loanedItemsReport()
    {
        if (m_noPoppler)
            QSKIP("pdftotext (poppler-utils) is not installed");
        QFETCH(QString, onlyOverdue);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, left);
        const QString out = m_root.path() + QStringLiteral("/loans-") + onlyOverdue + QStringLiteral(".pdf");
        const ProgramRun made = makeReport({"--kind", "7", "--data", m_dataFile, "--out", out, "--paper", "a4", "--set",
                                     "onlyOverdue=" + onlyOverdue, "--set", "customTitle=Lent out"});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {"-layout", out, "-"});
        // "Page 2 of 2" stands for the title page and a single page of loans.
        for (const QString &expected : listed + QStringList{"Lent out", "Ann Lender", "Page 2 of 2"})
            QVERIFY2(text.out.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + text.out));
        for (const QString &unexpected : left + QStringList{"Gone Person"})
            QVERIFY2(!text.out.contains(unexpected), qPrintable(unexpected + QStringLiteral(" in\n") + text.out));
    }

    // The rows, their numbers running on across the pages, and the total of the listed values.
    void warrantyReport_data()
    {
        QTest::addColumn<QString>("expired");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("left");
        // Put into a regular expression that allows up to three characters other than digits
        // before it and demands a word boundary after it. So "$700.00" matches, but "1,700" and
        // "7001" do not.
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // The serial number and the "room @ location" text belong to the camera. The twenty other
        // items have neither room nor location.
        QStringList running{"Camera", "SN-CAM-1", "Office @ Home"};
        for (int i = 1; i <= 20; ++i)
            running << QStringLiteral("Warranty item %1").arg(i, 2, 10, QLatin1Char('0'));
        // 500 for the camera and 20 times 10 for the numbered items make 700, in 21 rows. Desk is
        // left out for its term of 0, and Kettle has no warranty at all.
        QTest::newRow("valid") << "no" << running << QStringList{"Boat", "Mug", "Desk", "Kettle"} << "700" << 21 << 2;
        // With includeExpired=yes the ended warranties are listed alone, not added to the running
        // ones. The boat's 1,500 and the mug's 3 make 1,503. Two rows fit on one page, since this
        // report has no title page of its own.
        QTest::newRow("expired") << "yes" << QStringList{"Boat", "Mug", "attic @ Lake Cabin"}
                                 << QStringList{"Camera", "Desk", "Warranty item"} << "1,503" << 2 << 1;
    }
    void warrantyReport()
    {
        if (m_noPoppler)
            QSKIP("pdftotext (poppler-utils) is not installed");
        QFETCH(QString, expired);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, left);
        QFETCH(QString, total);
        QFETCH(int, rows);
        QFETCH(int, pages);
        const QString out = m_root.path() + QStringLiteral("/warranty-") + expired + QStringLiteral(".pdf");
        const ProgramRun made = makeReport({"--kind", "3", "--data", m_dataFile, "--out", out, "--set", "includeExpired=" + expired,
                                     "--set", "firstSortBy=0", "--set", "isAscending=yes", "--set", "includeSN=yes",
                                     "--set", "includeLocation=yes", "--set", "includeRoom=yes", "--set",
                                     "includeValue=yes", "--set", "customTitle=For the insurer"});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {"-layout", out, "-"});
        // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the
        // last page, which is dropped here.
        const QStringList pageTexts = text.out.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pageTexts.size(), pages);
        for (const QString &expected : listed + QStringList{"For the insurer", "Warranty Report - "})
            QVERIFY2(text.out.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + text.out));
        // The search is case-sensitive, so the unwanted "Warranty item" is not found in "Warranty
        // Report" or in the heading's "warranty information".
        for (const QString &unexpected : left)
            QVERIFY2(!text.out.contains(unexpected), qPrintable(unexpected + QStringLiteral(" in\n") + text.out));
        // Row numbers 1 to n in order, page after page, and every page's footer counts the pages.
        QList<int> numbers;
        QList<int> firstOnPage;
        // A row is a line with at most six spaces, a number, a gap and more text: "  12   Name"
        // gives 12. Numbers further to the right and the footer's "Page 1 of 2" don't fit the
        // pattern.
        const QRegularExpression rowLine(QStringLiteral("^\\s{0,6}(\\d+)\\s+\\S"));
        for (int p = 0; p < pageTexts.size(); ++p) {
            QVERIFY2(pageTexts[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages)), qPrintable(pageTexts[p]));
            // Taken before the page's lines are read, so it is the number the page should begin
            // with. After a first page of 15 rows the second would begin with 16.
            firstOnPage << numbers.size() + 1;
            for (const QString &line : pageTexts[p].split(QLatin1Char('\n'))) {
                const QRegularExpressionMatch match = rowLine.match(line);
                if (match.hasMatch())
                    numbers << match.captured(1).toInt();
            }
        }
        // Checked before the numbers themselves, because a list that stops too early would still
        // run 1, 2, 3 without a gap.
        QCOMPARE(numbers.size(), rows);
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers[i], i + 1);
        // The test on `pages` also protects the index 1, which doesn't exist in a report of one
        // page. A first row number above 1 shows that the first page took rows too, and the
        // heading must be repeated on the second.
        if (pages > 1)
            QVERIFY2(firstOnPage[1] > 1 && pageTexts[1].contains(QStringLiteral("Item name, warranty information")),
                     qPrintable(pageTexts[1]));
        // The currency sign follows the locale the tool runs in.
        QVERIFY2(pageTexts.last().contains(QRegularExpression(QStringLiteral("Total value:\\s+\\D{0,3}") + total + "\\b")),
                 qPrintable(pageTexts.last()));
    }

    // Four photos of one category: a row of three and a row of one, on one page of pictures
    // after the title page, and the footers count those two pages.
    void photoReport()
    {
        if (m_noPoppler || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm and pdftotext (poppler-utils) are not installed");
        ReportFixture photos;
        // QImage::save() doesn't create folders, and this store has not been saved yet, so the
        // folder may not exist.
        QDir().mkpath(photos.store->dataFolder());
        for (int i = 0; i < 4; ++i) {
            const QString file = photos.store->dataFolder() + QStringLiteral("/photo%1.png").arg(i);
            QImage picture(60, 40, QImage::Format_RGB32);
            // One plain colour, so that a single pixel from the middle of a cell tells whether a
            // picture was drawn there.
            picture.fill(Qt::red);
            QVERIFY(picture.save(file));
            auto document = photos.store->insertNewInventoryDocument(QStringLiteral("Photo %1").arg(i), {}, file, {}, {});
            document->itemID = photos.camera->ID;
            // A document of type 0 is what documentType=1 asks for below. The option's numbers are
            // not the ones stored with the document.
            document->type = 0;
        }
        // A receipt, left out when only photos are asked for.
        auto receipt = photos.store->insertNewInventoryDocument(QStringLiteral("Receipt"), {}, QString(), {}, {});
        receipt->itemID = photos.camera->ID;
        // Neither this type nor the name "Receipt" may turn up in a report of photos only.
        receipt->type = 2;
        // This fixture has its own data file, which must be written before the tool is started on
        // it.
        QVERIFY(!photos.store->saveData(false).has_value());

        const QString out = m_root.path() + QStringLiteral("/photos.pdf");
        const ProgramRun made = makeReport({"--kind", "5", "--data", photos.store->dataFilePath(), "--out", out, "--set",
                                     "documentType=1", "--set", "customTitle=Pictures"});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        QVERIFY2(made.out.contains(QStringLiteral("2 pages")), qPrintable(made.out));
        const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {"-layout", out, "-"});
        const QStringList pages = text.out.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        QVERIFY2(pages[0].contains(QStringLiteral("Page 1 of 2")) && pages[0].contains(QStringLiteral("Pictures")),
                 qPrintable(pages[0]));
        // The first and the last caption together show that the second row of pictures is on the
        // same page as the first.
        for (const char *expected : {"Home", "Office", "Photo 0", "Photo 3", "Camera", "Page 2 of 2"})
            QVERIFY2(pages[1].contains(QLatin1String(expected)), expected);
        QVERIFY(!text.out.contains(QStringLiteral("Receipt")));

        // The picture page at one pixel per point: the cells' centres, the printable area
        // starting 18 points in and 30 down, rows at 78 and 266 below its top.
        const ProgramRun rendered = runProgram(QStringLiteral("pdftoppm"), {"-r", "72", "-png", "-f", "2", "-l", "2", "-singlefile",
                                                             out, m_root.path() + QStringLiteral("/photos")});
        QCOMPARE(rendered.exitCode, 0);
        // Because of -singlefile, pdftoppm adds no page number to the name it was given, so the
        // file is plainly photos.png.
        const QImage page(m_root.path() + QStringLiteral("/photos.png"));
        QVERIFY(!page.isNull());
        // 576 less the margins and gaps is 511, which gives cells of 170.33 points. With the gap
        // of 10 the columns start 180.33 apart, so the centres of the first and third cells lie
        // near x = 133 and x = 494.
        const double cellWidth = (576.0 - 30 - 5 - 30) / 3;
        const auto isPicture = [&](int column, int rowTop) {
            // The height is 30 for the margin, plus the row's top, plus 75 to get well inside the
            // picture: 183 for the first row and 371 for the second.
            const QColor pixel = page.pixelColor(qRound(18 + 30 + column * (cellWidth + 10) + cellWidth / 2),
                                                 30 + rowTop + 75);
            // Limits instead of an exact red, since scaling and rendering may shift the colour a
            // little.
            return pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
        };
        QVERIFY(isPicture(0, 78) && isPicture(1, 78) && isPicture(2, 78));
        QVERIFY(isPicture(0, 266));
        // These two cells must be empty. They show that the fourth picture is alone in its row,
        // and that isPicture() doesn't simply answer true everywhere.
        QVERIFY(!isPicture(1, 266) && !isPicture(2, 266));
    }

    void summaryReport()
    {
        if (m_noPoppler)
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString out = m_root.path() + QStringLiteral("/summary.pdf");
        // Filtered by tag only, so every location with an insured item would be counted.
        const ProgramRun made = makeReport({"--kind", "4", "--data", m_dataFile, "--out", out, "--set",
                                     "filterByTagID=" + m_data.insured->ID, "--set", "customTitle=Insured things"});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {"-layout", out, "-"});
        // The location's count is the sum of its rooms: one item in Kitchen and one in Office make
        // the 2 of Home.
        for (const QString &expected :
             {QStringLiteral("Summary Report"), QStringLiteral("Insured things"), QStringLiteral("(Insured)"),
              QStringLiteral("Total value of listed items:"), QStringLiteral("Home - 2 item(s)"),
              QStringLiteral("Kitchen - (1)"), QStringLiteral("Office - (1)"), QStringLiteral("Page 2 of 2")})
            QVERIFY2(text.out.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + text.out));
        // The camera is among the items counted, so its name would appear if the summary printed
        // items.
        QVERIFY2(!text.out.contains(QStringLiteral("Camera")), "no item is listed by name");
    }

    // A long packing list: the footers count the pages there are, and the grand total is on the
    // last of them; the camera, twice on the list, prints twice ungrouped and once grouped.
    void packingListReport_data()
    {
        QTest::addColumn<QString>("grouped");
        QTest::addColumn<bool>("weight");
        QTest::addColumn<int>("cameras");
        QTest::addColumn<QString>("total");
        // The camera counts twice here: 2 times 500 and 70 crates at 1 make 1,070. The \D? leaves
        // room for a currency sign of one character.
        QTest::newRow("ungrouped") << "no" << false << 2 << "TOTAL VALUE:\\s+\\D?1,070";
        // Grouping merges the two camera entries, and the total follows: 500 and 70 make 570.
        QTest::newRow("grouped") << "yes" << false << 1 << "TOTAL VALUE:\\s+\\D?570";
        // 70 crates at 2.5 kg make 175 kg. The camera has been given no weight and adds nothing,
        // though it is on the list twice.
        QTest::newRow("weight") << "no" << true << 2 << "TOTAL WEIGHT:\\s+175 kg";
    }
    void packingListReport()
    {
        if (m_noPoppler)
            QSKIP("pdfinfo and pdftotext (poppler-utils) are not installed");
        QFETCH(QString, grouped);
        QFETCH(bool, weight);
        QFETCH(int, cameras);
        QFETCH(QString, total);
        // Named after the row and not after the grouping, because two of the rows have
        // groupByLocation=no and would share a file.
        const QString out = m_root.path() + QStringLiteral("/packing-") + QTest::currentDataTag() + QStringLiteral(".pdf");
        // Each run includes either the weight or the value, so only the matching one of the two
        // totals is looked for.
        const ProgramRun made = makeReport({"--kind", "6", "--data", m_dataFile, "--out", out, "--set",
                                     "filterByPackingID=" + m_packing->ID, "--set", "groupByLocation=" + grouped,
                                     "--set", weight ? "includeWeight=yes" : "includeValue=yes"});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        const ProgramRun info = runProgram(QStringLiteral("pdfinfo"), {out});
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.out);
        QVERIFY(pages.hasMatch());
        // Kept as text, since it goes into the footer's wording and into pdftotext's arguments as
        // it is.
        const QString last = pages.captured(1);
        // Without more than two pages the checks below would say little about a total placed at
        // the end of a long list.
        QVERIFY(last.toInt() > 2);
        QVERIFY(info.out.contains(QStringLiteral("Kavlo Packing List Report")));

        const ProgramRun whole = runProgram(QStringLiteral("pdftotext"), {"-layout", out, "-"});
        QVERIFY2(whole.out.contains(QStringLiteral("Moving day")), qPrintable(whole.out));
        QCOMPARE(whole.out.count(QStringLiteral("Camera")), cameras);
        QVERIFY(whole.out.contains(QStringLiteral("Page 1 of ") + last));
        // Only the last page is read, so a total printed on an earlier page fails the test.
        const ProgramRun lastPage = runProgram(QStringLiteral("pdftotext"), {"-layout", "-f", last, "-l", last, out, "-"});
        QVERIFY2(lastPage.out.contains(QRegularExpression(total)), qPrintable(lastPage.out));
        // arg() replaces both %1 marks with the same text, giving for example "Page 4 of 4".
        QVERIFY(lastPage.out.contains(QStringLiteral("Page %1 of %1").arg(last)));
    }

    // The estate report: each heir on a page of their own with the signature line and a total
    // equal to the values printed above it; the contact sheet; the estate list with its heirs.
    void estateReports()
    {
        if (m_noPoppler)
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString out = m_root.path() + QStringLiteral("/estate.pdf");
        ProgramRun made = makeReport({"--kind", "estate", "--data", m_dataFile, "--out", out, "--set", "showItemPhoto=yes"});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        // Reads one page, counted from 1, of whatever report is at `out` when it is called. Page 1
        // is the title page, so the heirs start at 2.
        const auto page = [&](int number) {
            return runProgram(QStringLiteral("pdftotext"), {"-layout", "-f", QString::number(number), "-l",
                                                     QString::number(number), out, "-"}).out;
        };
        // Both pages are read now, because the next makeReport() writes another report to the same
        // path.
        const QString hanna = page(2);
        const QString ivo = page(3);
        // The address was stored with a line break and is printed on one line with a comma.
        for (const QString &expected : {QStringLiteral("Hanna Heir"), QStringLiteral("2 Mill Lane, Riverton"),
                                        QStringLiteral("Camera"), QStringLiteral("Office - Home"),
                                        QStringLiteral("Boat"), QStringLiteral("Heir signature:")})
            QVERIFY2(hanna.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + hanna));
        // The camera's 500 and the boat's 1,500. A total that ran on from heir to heir would show
        // on the next page, where only 10 is expected.
        QVERIFY2(hanna.contains(QRegularExpression(QStringLiteral("Total:\\s+\\D?2,000"))), qPrintable(hanna));
        QVERIFY(!hanna.contains(QStringLiteral("Ivo Heir")));
        QVERIFY2(ivo.contains(QStringLiteral("Ivo Heir")) && ivo.contains(QStringLiteral("Heir signature:")), qPrintable(ivo));
        // The mug's 3 and the stray item's 7. The word boundary keeps a total such as 100 from
        // matching.
        QVERIFY2(ivo.contains(QRegularExpression(QStringLiteral("Total:\\s+\\D?10\\b"))), qPrintable(ivo));
        QVERIFY(ivo.contains(QStringLiteral("Page 3 of 3")));

        // Without the item list the report becomes a contact sheet with no signature line. The
        // heirID limits it to Ivo, so it has two pages instead of three.
        made = makeReport({"--kind", "estate", "--data", m_dataFile, "--out", out, "--set", "addInventoryItemList=no",
                           "--set", "heirID=" + m_ivo->ID});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        const QString sheet = runProgram(QStringLiteral("pdftotext"), {"-layout", out, "-"}).out;
        QVERIFY2(sheet.contains(QStringLiteral("Ivo Heir")) && !sheet.contains(QStringLiteral("Hanna Heir"))
                     && !sheet.contains(QStringLiteral("Heir signature:")) && sheet.contains(QStringLiteral("Page 2 of 2")),
                 qPrintable(sheet));
        // The title page names the heir, with no "Applied filters" heading over the name.
        const QString title = runProgram(QStringLiteral("pdftotext"), {"-layout", "-l", "1", out, "-"}).out;
        QVERIFY2(title.contains(QStringLiteral("Ivo Heir")) && !title.contains(QStringLiteral("Applied filters")),
                 qPrintable(title));

        // The estate list is a kind of its own, chosen by name, and shows both heirs in one
        // report.
        made = makeReport({"--kind", "estate-list", "--data", m_dataFile, "--out", out});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        const QString list = runProgram(QStringLiteral("pdftotext"), {"-layout", out, "-"}).out;
        for (const QString &expected : {QStringLiteral("Estate List Report"), QStringLiteral("Hanna Heir"),
                                        QStringLiteral("Ivo Heir"), QStringLiteral("Total value of listed items:")})
            QVERIFY2(list.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + list));
        QVERIFY2(!list.contains(QStringLiteral("Desk")), "an item without an heir is left out");
    }

    void remakingReplacesTheFile()
    {
        const QString out = m_root.path() + QStringLiteral("/again.pdf");
        QVERIFY(makeReport({"--kind", "1", "--data", m_dataFile, "--out", out}).exitCode == 0);
        // Read before the second run, which writes to the same path.
        const qint64 unfiltered = QFileInfo(out).size();
        const ProgramRun second = makeReport({"--kind", "1", "--data", m_dataFile, "--out", out, "--set",
                                       "filterByRoomID=" + m_data.kitchen->ID});
        QVERIFY2(second.exitCode == 0, qPrintable(second.err));
        // The room filter leaves fewer items, so an unchanged size would mean that the old report
        // is still there.
        QVERIFY(QFileInfo(out).size() != unfiltered);
        // The pattern also finds names that merely begin with again.pdf, so a temporary file or a
        // backup left beside the report would be counted.
        QVERIFY(QDir(m_root.path()).entryList({"again.pdf*"}, QDir::Files).size() == 1);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // The rows write DATA and OUT where a path belongs, and refusals() fills in the real paths
        // before it runs the tool.
        const QString data = QStringLiteral("DATA");
        // A report of `kind` from the data file, with `more` after the kind, data and output.
        const auto report = [&data](const QString &kind, const QStringList &more = {}) {
            return QStringList{"--kind", kind, "--data", data, "--out", "OUT"} + more;
        };
        // The exit code tells two sorts of refusal apart: 2 for a command line that is wrong, 1
        // for a proper one whose report can't be made or written.
        QTest::newRow("no kind") << QStringList{"--data", data, "--out", "OUT"} << 2 << "--kind, --data and --out";
        QTest::newRow("unknown kind") << report("9") << 2 << "no report kind \"9\"";
        QTest::newRow("unknown option") << report("1", {"--set", "colour=red"}) << 2 << "no option \"colour\"";
        // The option exists, but for the loaned items report. A kind must refuse the options of
        // the others instead of ignoring them.
        QTest::newRow("option of another kind") << report("1", {"--set", "onlyOverdue=yes"}) << 2
                                                << "no option \"onlyOverdue\"";
        QTest::newRow("not a yes or no") << report("1", {"--set", "includeSN=maybe"}) << 2
                                         << "includeSN takes yes or no";
        QTest::newRow("not a number") << report("1", {"--set", "customValueID=C"}) << 2
                                      << "customValueID takes a whole number";
        // The range is checked after the text has been read as a number, so this message differs
        // in its wording from the one for "C" above.
        QTest::newRow("sort field out of range") << report("1", {"--set", "firstSortBy=3"}) << 2
                                                 << "firstSortBy takes a whole number from 0 to 2, not \"3\"";
        // Here -1 is a whole number and passes that far, but lies outside 0 to 3.
        QTest::newRow("custom field out of range") << report("1", {"--set", "customValueID=-1"}) << 2
                                                   << "customValueID takes a whole number from 0 to 3";
        QTest::newRow("document type out of range") << report("5", {"--set", "documentType=9"}) << 2
                                                    << "documentType takes a whole number from 0 to 4";
        QTest::newRow("no equals") << report("1", {"--set", "includeSN"}) << 2 << "OPTION=VALUE";
        QTest::newRow("bad paper") << report("1", {"--paper", "legal"}) << 2 << "letter or a4";
        // An unknown ID is refused, since a filter that matches nothing would otherwise give an
        // empty report that looks like a true answer.
        QTest::newRow("unknown location") << report("1", {"--set", "filterByLocationID=nope"}) << 2
                                          << "no location with the ID \"nope\"";
        QTest::newRow("no data file") << QStringList{"--kind", "1", "--data", "/no/such/appdatafile.json", "--out", "OUT"} << 2
                                      << "no data file";
        // The kind is known, unlike "9" above, so the command line is accepted and the exit code
        // is 1.
        QTest::newRow("kind not made yet") << report("generic-list") << 1 << "cannot be made yet";
        QTest::newRow("unknown packing list") << report("6", {"--set", "filterByPackingID=nope"}) << 2
                                              << "no packing list with the ID \"nope\"";
        QTest::newRow("unknown heir") << report("estate", {"--set", "heirID=nope"}) << 2
                                      << "no contact with the ID \"nope\"";
        // The estate report has no item filters; one given must not pass for applied.
        QTest::newRow("estate with a filter") << report("estate", {"--set", "filterByTagID=nope"}) << 2
                                              << "the estate report takes no filterByTagID";
        // Linux lets no one create a file in /proc, not even root. The command line is in order,
        // so the failure comes only when the report is written, hence the 1.
        QTest::newRow("unwritable output") << QStringList{"--kind", "1", "--data", data, "--out", "/proc/report.pdf"} << 1
                                           << "The report could not be written";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString out = m_root.path() + QStringLiteral("/refused.pdf");
        // The replacement is case-sensitive, so the option "--data" stays as it is.
        arguments.replaceInStrings(QStringLiteral("DATA"), m_dataFile);
        // Matches only an argument that is exactly OUT. The data file's path is already filled in
        // at this point and may contain these letters.
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), out);
        const ProgramRun made = makeReport(arguments);
        QCOMPARE(made.exitCode, exitCode);
        QVERIFY2(made.err.contains(message), qPrintable(made.err));
        // A refused run must leave nothing behind. No other test uses this name, so a file found
        // here comes from a refusal.
        QVERIFY(!QFileInfo::exists(out));
    }

    // A slip that names the data file as the report must not write a PDF over the inventory,
    // however the path is spelled.
    void theDataFileIsNeverWrittenOver()
    {
        // The whole content is kept for comparison, because the file's size or date alone could
        // miss a change.
        const QByteArray before = kavlo::test::fileBytes(m_dataFile);
        const QFileInfo data(m_dataFile);
        const QString link = m_root.path() + QStringLiteral("/link-to-data.json");
        QVERIFY(QFile::link(m_dataFile, link));
        // The same path, the path with a "/./" in it, and a link that leads to the file. Comparing
        // the two paths as text would catch only the first.
        for (const QString &out : {m_dataFile, data.absolutePath() + QStringLiteral("/./") + data.fileName(), link}) {
            const ProgramRun made = makeReport({"--kind", "1", "--data", m_dataFile, "--out", out});
            QCOMPARE(made.exitCode, 2);
            QVERIFY2(made.err.contains(QStringLiteral("the data file itself")), qPrintable(made.err));
            // Checked after each run, so a failure points to the spelling that got through.
            QCOMPARE(kavlo::test::fileBytes(m_dataFile), before);
        }
    }

    void helpListsEveryKindAndOption()
    {
        const ProgramRun help = makeReport({"--help"});
        QCOMPARE(help.exitCode, 0);
        // Samples taken from several kinds, not the full set: includeExpired belongs to the
        // warranty report, heirID to the estate report.
        for (const char *text : {"--kind", "--paper", "estate-list", "generic-list", "includeSN", "customValueID",
                                 "includeExpired", "filterByPackingID", "onlyOverdue", "heirID", "showItemPhoto", "includeAll", "filterByTagID", "customTitle"})
            QVERIFY2(help.out.contains(QLatin1String(text)), text);
        // Every option's name stands apart from its type, the longest too.
        for (const QString &line : help.out.split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("yes|no")) || line.contains(QLatin1String("number  ")))
                QVERIFY2(QRegularExpression(QStringLiteral("^      \\w+ +(yes\\|no|number|text) ")).match(line).hasMatch(),
                         qPrintable(line));
    }

private:
    // Holds the reports and the link, and is deleted with its content when the test object goes.
    QTemporaryDir m_root;
    ReportFixture m_data;
    // Kept because the tool's arguments need the IDs of the list and the heirs, which the store
    // gives out when they are inserted.
    ZRM_PackingListPtr m_packing;
    ZRM_ContactPtr m_hanna, m_ivo;
    // Set once the inventory has been saved. The tests pass it to the tool and must leave the file
    // as it is, since the later ones read it too.
    QString m_dataFile;
    // True when pdfinfo or pdftotext is missing. The tests that look inside a PDF then skip
    // themselves.
    bool m_noPoppler = false;
};

KAVLO_TEST_PAINTING_MAIN(MakeReportTest)

#include "tst_MakeReport.moc"
