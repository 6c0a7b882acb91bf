// The about sheet, the help popover, the Share menu and the support e-mails: what the prepared
// e-mails say and how they reach the mail program, the menu's entries, the links of the sheet.

#include "App/AboutWindow.h"
#include "App/AppDelegate.h"
#include "App/ZRAppLinks.h"
#include "App/ZRKeychain.h"
#include "App/ZRLockPasswords.h"
#include "App/ZRMainWindow.h"
#include "App/ZRSupportMail.h"
#include "Model/ZRData.h"
#include "ShellFixture.h"
#include "StandInLauncher.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "UrlCatcher.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRSegmentedControl.h"
#include "Views/ZRTrackedHyperlinkView.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using kavlo::test::saveShot;

ZRDiagnostics sampleDiagnostics()
{
    ZRDiagnostics d;
    d.osMajor = 6;
    d.osMinor = 1;
    d.osPatch = 0;
    d.modelIdentifier = "LENOVO 20HR (x86_64)";
    d.physicalMemoryGB = 15.56;
    d.screenSizeClass = "24-inch";
    d.screenPixels = QSize(1920, 1080);
    d.screenResolutionClass = "Standard";
    return d;
}

QString queryValue(const QUrl &url, const QString &key)
{
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

// The text of the message popover a visible window shows, which is then closed; empty for none.
QString takeAlertText()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            if (auto *alert = window->findChild<SimpleAlertViewController *>()) {
                const QString text = alert->alertCtl->text().remove(QChar(0x200B));
                KWTPopover::closePopoverShowing(alert);
                return text;
            }
    return QString();
}

} // namespace

class AboutHelpShareTest : public QObject, protected ShellFixture
{
    Q_OBJECT

    UrlCatcher m_catcher;
    QTemporaryDir m_noLauncherBin;

private Q_SLOTS:
    void initTestCase()
    {
        // No xdg-open on the path: addresses go to Qt's opening and so to the catcher below, and
        // a test never starts the machine's browser or mail program.
        QVERIFY(m_noLauncherBin.isValid());
        qputenv("PATH", QFile::encodeName(m_noLauncherBin.path()));
        for (const char *scheme : {"mailto", "https", "http"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
    }

    void init()
    {
        resetShell();
        QCoreApplication::setApplicationVersion("2.4.1");
        m_catcher.opened.clear();
    }

    void cleanup()
    {
        dropShell();
    }

    void issueReportBody()
    {
        const QString body = ZRSupportMail::issueReportBody(sampleDiagnostics());
        QVERIFY(body.startsWith("What I did:\n\n\n\n\nWhat happened:\n\n\n\n\nWhat I expected:\n\n\n\n\n"));
        const QString diagnostics = "Diagnostics:\n" + QString(47, '-') + "\n"
                                    "Linux 6.1.0\n"
                                    "SystemInfo: LENOVO 20HR (x86_64)\n"
                                    "RAM: 15.6 GB\n"
                                    "Screen: 24-inch {1920, 1080} Standard\n";
        QVERIFY(body.endsWith(diagnostics));

        // Nothing known about the machine: zeros, not an error.
        const QString unknown = ZRSupportMail::issueReportBody(ZRDiagnostics());
        QVERIFY(unknown.contains("\nLinux 0.0.0\n"));
        QVERIFY(unknown.contains("\nRAM: 0.0 GB\n"));
    }

    void subjectsCarryTheShortVersion()
    {
        QCOMPARE(ZRSupportMail::issueReportSubject("2.4.1"), QString("Issue Report: Kavlo 2.4.1"));
        QCOMPARE(ZRSupportMail::featureRequestSubject("2.4.1"), QString("Kavlo 2.4.1 for Linux - feature request"));
        QVERIFY(ZRSupportMail::issueReportSubject(QString()).isNull());
        QVERIFY(ZRSupportMail::featureRequestSubject("").isNull());
    }

    void mailtoKeepsEveryPartWhole()
    {
        const QString body = "A & B = C?\nsecond line #1 100%";
        const QUrl url = ZRSupportMail::mailtoUrl({"help@kavlo.app", "dev+bugs@kavlo.app"}, "Issue Report: Kavlo 2.4.1",
                                                  body);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QString("mailto"));
        QCOMPARE(url.path(), QString("help@kavlo.app,dev+bugs@kavlo.app"));
        QCOMPARE(queryValue(url, "subject"), QString("Issue Report: Kavlo 2.4.1"));
        QCOMPARE(queryValue(url, "body"), QString("A & B = C?\r\nsecond line #1 100%"));
        QCOMPARE(QUrlQuery(url).queryItems().size(), 2);

        // No subject and no body: the bare address.
        QCOMPARE(ZRSupportMail::mailtoUrl({"help@kavlo.app"}, QString(), QString()).toString(),
                 QString("mailto:help@kavlo.app"));
    }

    void diagnosticsPieces_data()
    {
        QTest::addColumn<QString>("kernel");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("debian") << "6.1.0-18-amd64" << QList<int>{6, 1, 0};
        QTest::newRow("two numbers") << "5.15" << QList<int>{5, 15, 0};
        QTest::newRow("long") << "4.19.287-1.el8" << QList<int>{4, 19, 287};
        QTest::newRow("unknown") << "" << QList<int>{0, 0, 0};
        QTest::newRow("no digits") << "unknown" << QList<int>{0, 0, 0};
    }
    void diagnosticsPieces()
    {
        QFETCH(QString, kernel);
        QFETCH(QList<int>, numbers);
        int major = -1, minor = -1, patch = -1;
        ZRDiagnostics::parseKernelVersion(kernel, &major, &minor, &patch);
        QCOMPARE((QList<int>{major, minor, patch}), numbers);
    }

    void screenClasses()
    {
        QCOMPARE(ZRDiagnostics::sizeClassForDiagonal(0), QString("Unknown"));
        QCOMPARE(ZRDiagnostics::sizeClassForDiagonal(609.6), QString("24-inch"));
        QCOMPARE(ZRDiagnostics::resolutionClassForPixelRatio(1.0), QString("Standard"));
        QCOMPARE(ZRDiagnostics::resolutionClassForPixelRatio(1.5), QString("Scaled"));
        QCOMPARE(ZRDiagnostics::resolutionClassForPixelRatio(2.0), QString("HiDPI"));
    }

    void shareMenuCopiesAndOffersTheTwoEmails()
    {
        AppDelegate &delegate = launch();
        QTest::mousePress(delegate.shareButton, Qt::LeftButton);
        QTest::mouseRelease(delegate.shareButton, Qt::LeftButton);
        QMenu *menu = delegate.shareMenu();
        QVERIFY(menu && menu->isVisible());
        QStringList titles;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                titles << action->text();
        QCOMPARE(titles, (QStringList{"Copy", "Report an Issue ...", "Feature request"}));
        QVERIFY(!menu->actions().at(2)->icon().isNull());

        menu->findChild<QAction *>("shareCopyAction")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("#Kavlo app for Linux from @Dunmere. https://kavlo.app/"));
        QCOMPARE(AppDelegate::shareText(), QGuiApplication::clipboard()->text());

        menu->findChild<QAction *>("shareReportIssueAction")->trigger();
        QCOMPARE(m_catcher.opened.size(), 1);
        const QUrl report = m_catcher.opened.takeFirst();
        QCOMPARE(report.path(), QString("support@kavlo.app"));
        QCOMPARE(queryValue(report, "subject"), QString("Issue Report: Kavlo 2.4.1"));
        QVERIFY(queryValue(report, "body").startsWith("What I did:\r\n"));
        QVERIFY(queryValue(report, "body").contains("\r\nScreen: "));

        menu->findChild<QAction *>("shareFeatureRequestAction")->trigger();
        const QUrl feature = m_catcher.opened.takeFirst();
        QCOMPARE(queryValue(feature, "subject"), QString("Kavlo 2.4.1 for Linux - feature request"));
        QVERIFY(!QUrlQuery(feature).hasQueryItem("body"));
        menu->close();

        // Without a short version neither e-mail gets a subject; the support address is a setting.
        QCoreApplication::setApplicationVersion(QString());
        QSettings().setValue(ZRAppLinks::kSupportAddressesKey, "a@example.org, b@example.org");
        delegate.reportingAnIssue();
        delegate.featureRequest();
        QCOMPARE(m_catcher.opened.size(), 2);
        for (const QUrl &url : m_catcher.opened) {
            QCOMPARE(url.path(), QString("a@example.org,b@example.org"));
            QVERIFY(!QUrlQuery(url).hasQueryItem("subject"));
        }
        // Typed into the settings file without quotes, the addresses are read as a list (as set
        // here): they were taken for no setting, and the mail went to the built-in address.
        m_catcher.opened.clear();
        QSettings().setValue(ZRAppLinks::kSupportAddressesKey, QStringList{"a@example.org", "b@example.org"});
        delegate.reportingAnIssue();
        QCOMPARE(m_catcher.opened.takeFirst().path(), QString("a@example.org,b@example.org"));
        // Commas and nothing between them name nobody: the built-in address again, not an e-mail
        // without an addressee.
        QSettings().setValue(ZRAppLinks::kSupportAddressesKey, " , ,");
        delegate.reportingAnIssue();
        QCOMPARE(m_catcher.opened.takeFirst().path(), QString("support@kavlo.app"));
        QSettings().setValue(ZRAppLinks::kSupportAddressesKey, QStringList{"", ""});
        delegate.reportingAnIssue();
        QCOMPARE(m_catcher.opened.takeFirst().path(), QString("support@kavlo.app"));
    }

    // With no mail program to take the e-mail, Report an Issue, Feature request and Send Feedback
    // did nothing at all; each now says so and names the address to write to.
    void withoutAMailProgramTheCommandsSayWhereToWrite()
    {
        AppDelegate &delegate = launch();
        QSettings().setValue(ZRAppLinks::kSupportAddressesKey, "help@example.org");
        // A handler without the method named refuses every address, as a desktop without a mail
        // program does, and launches nothing.
        QDesktopServices::setUrlHandler("mailto", &m_catcher, "noSuchMethod");
        const auto restore = qScopeGuard([this] { QDesktopServices::setUrlHandler("mailto", &m_catcher, "open"); });
        const auto shownAlert = []() -> SimpleAlertViewController * {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->isVisible())
                    if (auto *alert = window->findChild<SimpleAlertViewController *>())
                        return alert;
            return nullptr;
        };
        const std::function<void()> commands[] = {[&delegate] { delegate.reportAnIssue(); },
                                                  [&delegate] { delegate.featureRequest(); },
                                                  [&delegate] { delegate.sendFeedbackMenuCommand(); }};
        for (const auto &command : commands) {
            KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
            command();
            SimpleAlertViewController *alert = shownAlert();
            QVERIFY(alert);
            QCOMPARE(alert->alertCtl->text().remove(QChar(0x200B)),
                     QString("No mail program could open the e-mail. Please write to help@example.org."));
            KWTPopover::closePopoverShowing(alert);
        }
        QVERIFY(m_catcher.opened.isEmpty());
    }

    // With no browser to take a web address, the Kavlo Web Page command, Yes in the help popover
    // and the links of the about sheet did nothing at all; each now says so and names the address.
    void withoutABrowserTheWebLinksSaySo()
    {
        AppDelegate &delegate = launch();
        QSettings().setValue(AskManualDownload::kUserManualURLKey, "https://example.org/manual.pdf");
        // As for the mail program above: a handler that takes nothing, as a desktop without a browser.
        QDesktopServices::setUrlHandler("https", &m_catcher, "noSuchMethod");
        const auto restore = qScopeGuard([this] { QDesktopServices::setUrlHandler("https", &m_catcher, "open"); });

        delegate.helpClick();
        QCOMPARE(takeAlertText(),
                 QString("No web browser could open %1.").arg(ZRAppLinks::productWebPage().toString()));

        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        delegate.helpButtonHandler();
        auto *ask = qobject_cast<AskManualDownload *>(delegate.manualPopover()->contentViewController());
        QTest::mouseClick(ask->yesButton, Qt::LeftButton);
        QCOMPARE(takeAlertText(), QString("No web browser could open https://example.org/manual.pdf."));

        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        delegate.infoABoutButtonHandler();
        AboutWindow *sheet = delegate.aboutSheet();
        const QUrl page = ZRAppLinks::acknowledgedComponents().at(2).projectPage;
        Q_EMIT sheet->components.at(2)->linkActivated(page.toString());
        QCOMPARE(takeAlertText(), QString("No web browser could open %1.").arg(page.toString()));
        QVERIFY(m_catcher.opened.isEmpty());
        delegate.closeAboutSheet();
    }

    // xdg-open is there on most desktops and starts even when no program takes the address: it
    // then ends with an error (3 or 4). The commands took its start for success and did nothing
    // visible; they now wait for its answer, say so on an error, and stay quiet on success.
    void aLauncherThatFindsNoProgramIsTold()
    {
        AppDelegate &delegate = launch();
        QSettings().setValue(ZRAppLinks::kSupportAddressesKey, "help@example.org");
        QSettings().setValue(AskManualDownload::kUserManualURLKey, "https://example.org/manual.pdf");
        kavlo::test::StandInLauncher launcher;
        const QUrl component = ZRAppLinks::acknowledgedComponents().at(4).projectPage;
        const QString noMail("No mail program could open the e-mail. Please write to help@example.org.");
        struct Command
        {
            const char *name;
            std::function<void()> run;
            QString scheme;
            QString message;
        };
        const QList<Command> commands = {
            {"report an issue", [&] { delegate.reportAnIssue(); }, "mailto", noMail},
            {"feature request", [&] { delegate.featureRequest(); }, "mailto", noMail},
            {"send feedback", [&] { delegate.sendFeedbackMenuCommand(); }, "mailto", noMail},
            {"web page", [&] { delegate.helpClick(); }, "https",
             QString("No web browser could open %1.").arg(ZRAppLinks::productWebPage().toString())},
            {"manual",
             [&] {
                 delegate.helpButtonHandler();
                 auto *ask = qobject_cast<AskManualDownload *>(delegate.manualPopover()->contentViewController());
                 QTest::mouseClick(ask->yesButton, Qt::LeftButton);
             },
             "https", QString("No web browser could open https://example.org/manual.pdf.")},
            {"about link",
             [&] {
                 delegate.infoABoutButtonHandler();
                 Q_EMIT delegate.aboutSheet()->components.at(4)->linkActivated(component.toString());
             },
             "https", QString("No web browser could open %1.").arg(component.toString())},
        };
        for (int exitCode : {4, 0}) {
            QVERIFY(launcher.endsWith(exitCode));
            for (const Command &command : commands) {
                launcher.clear();
                KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
                command.run();
                // The launcher got the address, and nothing else reached the desktop's opening.
                KAVLO_TRY_COMPARE(launcher.addresses().size(), 1);
                QVERIFY2(launcher.addresses().constFirst().startsWith(command.scheme + ':'), command.name);
                if (exitCode != 0) {
                    QString text;
                    KAVLO_TRY_VERIFY(!(text = takeAlertText()).isEmpty());
                    QVERIFY2(text == command.message, qPrintable(command.name + QString(": ") + text));
                } else {
                    QTest::qWait(300);
                    QVERIFY2(takeAlertText().isEmpty(), command.name);
                }
                if (delegate.aboutSheet())
                    delegate.closeAboutSheet();
            }
        }
        QVERIFY(m_catcher.opened.isEmpty());
    }

    void helpButtonToggles()
    {
        AppDelegate &delegate = launch();
        QTest::mousePress(delegate.helpButton, Qt::LeftButton);
        QTest::mouseRelease(delegate.helpButton, Qt::LeftButton);
        QVERIFY(delegate.manualPopover() && delegate.manualPopover()->isShown());
        QCOMPARE(delegate.manualPopover()->contentViewController()->objectName(), QString("AskManualDownload"));
        QTest::mousePress(delegate.helpButton, Qt::LeftButton);
        QTest::mouseRelease(delegate.helpButton, Qt::LeftButton);
        QVERIFY(!delegate.manualPopover());

        delegate.helpClick();
        QCOMPARE(m_catcher.opened, QList<QUrl>{ZRAppLinks::productWebPage()});

        // Yes opens the manual at the address of its setting.
        m_catcher.opened.clear();
        QSettings().setValue(AskManualDownload::kUserManualURLKey, "https://example.org/manual.pdf");
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        delegate.helpButtonHandler();
        auto *ask = qobject_cast<AskManualDownload *>(delegate.manualPopover()->contentViewController());
        QTest::mouseClick(ask->yesButton, Qt::LeftButton);
        QCOMPARE(m_catcher.opened, QList<QUrl>{QUrl("https://example.org/manual.pdf")});
    }

    void aboutSheetIsMadeOnceAndFilledEachTime()
    {
        AppDelegate &delegate = launch();
        QTest::mousePress(delegate.infoABoutButton, Qt::LeftButton);
        QTest::mouseRelease(delegate.infoABoutButton, Qt::LeftButton);
        AboutWindow *sheet = delegate.aboutSheet();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->versionNumberTextCtl->text(), QString("2.4.1"));
        QVERIFY(sheet->aboutTabSelection->isVisible());
        QVERIFY(sheet->privacyPolicyHyperlink->isVisible());
        QVERIFY(sheet->dunmereHyperlink->text().contains(ZRAppLinks::makerName()));
        QVERIFY(sheet->dunmereHyperlink->text().contains(ZRAppLinks::makerProductPage().toString()));
        QVERIFY(sheet->privacyPolicyHyperlink->text().contains(">Privacy policy<"));
        const QList<ZRAppLinks::Component> components = ZRAppLinks::acknowledgedComponents();
        QCOMPARE(components.size(), 9);
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(sheet->components.at(i)->objectName(), QString("components_%1").arg(i + 1));
            QVERIFY(sheet->components.at(i)->text().contains(components.at(i).projectPage.toString()));
            Q_EMIT sheet->components.at(i)->linkActivated(components.at(i).projectPage.toString());
            QCOMPARE(m_catcher.opened.value(i), components.at(i).projectPage);
        }
        // A field that is none of the links gets nothing.
        QLabel other("old text");
        delegate.setHyperlinkWithTextField(&other);
        QVERIFY(other.text().isEmpty());

        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        saveShot(sheet, "about-sheet.png");

        // The tabs follow the segments.
        QCOMPARE(sheet->aboutTabView->currentWidget(), sheet->aboutAboutTab);
        QTest::mouseClick(sheet->aboutTabSelection, Qt::LeftButton, {},
                          sheet->aboutTabSelection->segmentRect(1).center().toPoint());
        QCOMPARE(sheet->aboutTabView->currentWidget(), sheet->aboutComponentsTab);

        QTest::mouseClick(sheet->closeButton, Qt::LeftButton);
        QVERIFY(!sheet->isVisible());

        // Again: the same sheet, the version read afresh.
        QCoreApplication::setApplicationVersion("2.5");
        delegate.infoABoutButtonHandler();
        QCOMPARE(delegate.aboutSheet(), sheet);
        QCOMPARE(delegate.window()->findChildren<AboutWindow *>().size(), 1);
        QCOMPARE(sheet->versionNumberTextCtl->text(), QString("2.5"));
        delegate.closeAboutSheet();
    }
};

KAVLO_TEST_MAIN(AboutHelpShareTest)
#include "tst_AboutHelpShare.moc"
