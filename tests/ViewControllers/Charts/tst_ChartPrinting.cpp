// Printing a chart on one page inside the margins, and copying its picture to the clipboard.

#include "FileSizeLimit.h"
#include "Model/ZRData.h"
#include "PrintDialogs.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Charts/ZRChartStyle.h"
#include "ViewControllers/Charts/ZRPrintViewController.h"
#include "Views/KWTMessagePopovers.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Prints `chart` of `store` as its print command does, into the PDF file `pdf`, the print dialog
// accepted at once after `adjust` has set it up.
void printChart(const ZRData &store, QWidget &chart, const QString &pdf,
                const std::function<void(QPrintDialog &)> &adjust = {})
{
    printIntoFile(
        ZRPrintViewController::sharedPrinter(), pdf,
        [&] { ZRPrintViewController::GenericPrint(store, &chart, 40, 200, 10, 10, true); }, adjust);
}

// The texts of the messages showing.
QStringList shownMessages()
{
    QStringList texts;
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *alert = qobject_cast<SimpleAlertViewController *>(widget); alert && alert->isVisible())
            texts += alert->alertCtl->text().remove(QChar(0x200B));
    return texts;
}

// A stand-in chart: red inside a one-point blue frame, so the printed extent can be measured.
class Swatch : public QWidget
{
public:
    Swatch() { resize(400, 300); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::red);
    }
};

// A stand-in for the value chart's area: a see-through fill, a quarter cyan at the top fading to
// nothing at the foot, over the white of the page.
class Veil : public QWidget
{
public:
    Veil() { resize(400, 300); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor cyan(84, 245, 255);
        painter.fillRect(rect(), zrchartstyle::fadingAreaFill(cyan, cyan));
    }
};

} // namespace

class TestChartPrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    std::unique_ptr<ZRData> m_store;

private Q_SLOTS:
    void initTestCase()
    {
        m_store = std::make_unique<ZRData>(m_root.filePath(QStringLiteral("data")));
        QVERIFY(!m_store->getApplicationData().has_value());
    }

    void thePrintRectangleLiesInsideTheMargins()
    {
        // US Letter landscape with the charts' margins.
        const QRectF printRect = ZRPrintViewController::printRectangle(QSizeF(792, 612), QMarginsF(10, 40, 10, 200));
        QCOMPARE(printRect, QRectF(0, 0, 772, 372));
        QCOMPARE(ZRPrintViewController::printRectangle(QSizeF(792, 612), QMarginsF(10, 40, 10, 200), 2.0),
                 QRectF(0, 0, 1544, 744));
        // Scaled uniformly by the smaller ratio and centred.
        QCOMPARE(ZRPrintViewController::fittedRectangle(QSizeF(400, 300), printRect), QRectF(138, 0, 496, 372));
        QCOMPARE(ZRPrintViewController::fittedRectangle(QSizeF(1544, 100), printRect), QRectF(0, 161, 772, 50));
        QVERIFY(ZRPrintViewController::fittedRectangle(QSizeF(0, 0), printRect).isEmpty());
    }

    void printingToAFileGivesALandscapePageWithTheChartInsideTheMargins()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
        Swatch chart;
        QPrinter printer(QPrinter::HighResolution);
        // A printer's resolution, four times the points the page is looked at in, without the
        // 100 megapixels of a 1200 dpi page.
        setUpChartPdfPrinter(printer, pdf, 300);
        QVERIFY(ZRPrintViewController::printView(&chart, printer));

        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts"))), qPrintable(text));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))));

        // At 72 dpi a pixel is a point: red exactly in the fitted rectangle, offset by the margins.
        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), pdf, dir.filePath("page")});
        QVERIFY(render.waitForFinished(30000));
        QImage page(dir.filePath(QStringLiteral("page.png")));
        QCOMPARE(page.size(), QSize(792, 612));
        auto isRed = [&page](int x, int y) {
            const QColor c = page.pixelColor(x, y);
            return c.red() > 200 && c.green() < 60 && c.blue() < 60;
        };
        const QRect inside(10 + 138, 40, 496, 372);
        QVERIFY(isRed(inside.center().x(), inside.center().y()));
        QVERIFY(isRed(inside.left() + 2, inside.top() + 2));
        QVERIFY(isRed(inside.right() - 2, inside.bottom() - 2));
        QVERIFY(!isRed(inside.left() - 3, inside.center().y()));
        QVERIFY(!isRed(inside.right() + 3, inside.center().y()));
        QVERIFY(!isRed(inside.center().x(), inside.bottom() + 3)); // the 200-point bottom margin stays blank
        QVERIFY(!isRed(inside.center().x(), 20));
    }

    // The copies asked for in the print dialog, into a PDF file, which makes none of its own.
    void eachCopyIsAPage()
    {
        QTemporaryDir dir;
        Swatch chart;
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const PrinterSettingsKept kept(ZRPrintViewController::sharedPrinter());
        for (const auto &[copies, expected] : {std::pair{1, "Pages:\\s+1\\b"}, std::pair{3, "Pages:\\s+3\\b"}}) {
            const QString pdf = dir.filePath(QStringLiteral("copies%1.pdf").arg(copies));
            printChart(*m_store, chart, pdf, [copies = copies](QPrintDialog &dialog) {
                if (auto *spin = dialog.findChild<QSpinBox *>(QStringLiteral("copies")))
                    spin->setValue(copies);
            });
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {pdf});
            QVERIFY(info.waitForFinished(30000));
            const QString text = QString::fromUtf8(info.readAllStandardOutput());
            QVERIFY2(text.contains(QRegularExpression(QString::fromLatin1(expected))), qPrintable(text));
        }
    }

    // The grayscale the print dialog offers: the red chart prints grey.
    void aGrayscalePrintHasNoColour()
    {
        QTemporaryDir dir;
        Swatch chart;
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QPrinter &printer = ZRPrintViewController::sharedPrinter();
        const PrinterSettingsKept kept(printer);
        for (const QPrinter::ColorMode mode : {QPrinter::Color, QPrinter::GrayScale}) {
            printer.setColorMode(mode);
            const QString pdf = dir.filePath(QStringLiteral("mode%1.pdf").arg(int(mode)));
            printChart(*m_store, chart, pdf);
            QPdfDocument printed;
            QCOMPARE(printed.load(pdf), QPdfDocument::Error::None);
            const QImage page = printed.render(0, QSize(396, 306));
            const QColor middle = page.pixelColor(page.width() / 2, page.height() / 3);
            if (mode == QPrinter::Color)
                QCOMPARE(middle, QColor(Qt::red));
            else
                QVERIFY2(middle.red() == middle.green() && middle.green() == middle.blue(), qPrintable(middle.name()));
        }
    }

    // A see-through fill prints as light as it shows, not in its full colour, in a PDF file and
    // through the printer alike.
    void aSeeThroughFillPrintsAsItShows()
    {
        QTemporaryDir dir;
        Veil chart;
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const PrinterSettingsKept kept(ZRPrintViewController::sharedPrinter());
        const QString file = dir.filePath(QStringLiteral("file.pdf"));
        printChart(*m_store, chart, file);
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        setUpChartPdfPrinter(printer, printed, 300);
        QVERIFY(ZRPrintViewController::printView(&chart, printer));
        for (const QString &pdf : {file, printed}) {
            QPdfDocument document;
            QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
            const QImage page = document.render(0, QSize(396, 306));
            // Near the top of the chart, a quarter of the cyan's red over white: about 212.
            const QColor nearTop = page.pixelColor(page.width() / 2, 25);
            QVERIFY2(nearTop.red() > 190 && nearTop.green() > 240, qPrintable(pdf + QLatin1Char(' ') + nearTop.name()));
        }
    }

    // A print that cannot be made (here: to a file in a folder that does not exist) says so at
    // the chart instead of passing for printed.
    void aPrintThatFailsSaysSo()
    {
        QTemporaryDir dir;
        Swatch chart;
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const PrinterSettingsKept kept(ZRPrintViewController::sharedPrinter());
        const QString pdf = dir.filePath(QStringLiteral("no such folder/chart.pdf"));
        printChart(*m_store, chart, pdf);
        QVERIFY(!QFile::exists(pdf));
        const auto shownAlert = []() -> SimpleAlertViewController * {
            for (QWidget *window : QApplication::topLevelWidgets())
                for (auto *alert : window->findChildren<SimpleAlertViewController *>())
                    if (alert->isVisible())
                        return alert;
            return nullptr;
        };
        KAVLO_TRY_VERIFY(shownAlert());
        SimpleAlertViewController *alert = shownAlert();
        QVERIFY2(alert->alertCtl->text().contains(QStringLiteral("The chart could not be printed.")),
                 qPrintable(alert->alertCtl->text()));
        alert->window()->close();

        // A disk that fills up half-way: the earlier print stays whole, and the chart says why.
        const QString earlier = dir.filePath(QStringLiteral("chart.pdf"));
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("earlier print") > 0);
        file.close();
        {
            FileSizeLimit full(200);
            printChart(*m_store, chart, earlier);
        }
        KAVLO_TRY_VERIFY(shownAlert());
        const QString said = shownAlert()->alertCtl->text().remove(QChar(0x200B));
        QVERIFY2(said.startsWith(QStringLiteral("File too large")), qPrintable(said));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("earlier print"));
    }

    // A PDF printed over the data file, or a log of the data folder, would put itself in its
    // place: refused, with the file's name, and the file stays as it was.
    void aChartIsNeverPrintedOverAFileOfTheDataSet()
    {
        QVERIFY(!m_store->saveData(false).has_value());
        const QString log = m_store->dataFolder() + QStringLiteral("/LOGS/kavlo.log");
        QVERIFY(QDir().mkpath(QFileInfo(log).path()));
        QFile logFile(log);
        QVERIFY(logFile.open(QIODevice::WriteOnly) && logFile.write("a log line\n") > 0);
        logFile.close();
        Swatch chart;
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const PrinterSettingsKept kept(ZRPrintViewController::sharedPrinter());
        for (const QString &target : {m_store->dataFilePath(), log}) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray before = file.readAll();
            file.close();
            const QString said = QStringLiteral("\"%1\" is a file of the data set").arg(QFileInfo(target).fileName());
            printChart(*m_store, chart, target);
            KAVLO_TRY_VERIFY(shownMessages().filter(said).size() == 1);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->findChild<SimpleAlertViewController *>())
                    window->close();
        }
    }

    void copyPutsAPictureOfTheChartsSizeOnTheClipboard()
    {
        Swatch chart;
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QVERIFY(ZRPrintViewController::GenericChartToClipboard(&chart));
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), chart.size() * chart.devicePixelRatioF());
        QCOMPARE(copied.pixelColor(copied.width() / 2, copied.height() / 2), QColor(Qt::red));
        QVERIFY(!ZRPrintViewController::GenericChartToClipboard(nullptr));
    }
};

KAVLO_TEST_MAIN(TestChartPrinting)
#include "tst_ChartPrinting.moc"
