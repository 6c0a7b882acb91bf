// The confirmation popovers of the file commands, the sample-data prompt and the privacy note:
// what their OK posts, and that Cancel posts nothing.

#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "TestSupport.h"
#include "TextFit.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Checks what the confirmation popovers post when answered, how their question reads, and that
// their texts fit. The first case builds the popover a row names, clicks Cancel and then OK on the
// same object, and compares the recorded notification names with the row's list. The other two
// look at the restore wording and at the layout inside a real KWTPopover.
class ConfirmationPopoversTest : public QObject
{
    Q_OBJECT

private slots:
    // An empty list means that OK only closes the popover, as for the privacy note.
    void okPostsItsMembersName_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("delete all") << "delete" << QStringList{ZRNotification::DeleteAllZRPROData};
        QTest::newRow("delete all, told no restore") << "delete-no" << QStringList{ZRNotification::DeleteAllZRPROData};
        QTest::newRow("restore") << "restore" << QStringList{ZRNotification::RestoreAllZRPROData};
        QTest::newRow("sample data") << "sample" << QStringList{ZRNotification::LoadSampleData};
        QTest::newRow("privacy note") << "privacy" << QStringList{};
    }

    void okPostsItsMembersName()
    {
        QFETCH(QString, member);
        QFETCH(QStringList, expected);
        std::unique_ptr<KWTConfirmPopoverVC> popover;
        if (member.startsWith(QStringLiteral("delete")) || member == QStringLiteral("restore")) {
            auto ask = std::make_unique<AskDeleteAllData>();
            const QString title = ask->formTitleCtl->text();
            ask->changeWarningType(member == QStringLiteral("restore"));
            // The title must change for a restore and stay the same for a delete. For "restore"
            // both sides are false, for the delete rows both are true, so one comparison covers
            // the two.
            QCOMPARE(ask->formTitleCtl->text() == title, member != QStringLiteral("restore"));
            popover = std::move(ask);
        } else if (member == QStringLiteral("sample")) {
            popover = std::make_unique<AskSampleData>();
        } else {
            popover = std::make_unique<PrivacyPolicyVC>();
        }
        popover->show();
        // The recorder is created after show(), so only posts made from the clicks onwards are
        // counted.
        kavlo::test::PostRecorder spy;

        QTest::mouseClick(popover->cancelButton, Qt::LeftButton);
        QVERIFY(spy.isEmpty());
        QVERIFY(!popover->isVisible());

        // Cancel hid the popover, so it is shown again before OK is clicked. Cancel having posted
        // nothing, the recorder then holds OK's posts alone.
        popover->show();
        QTest::mouseClick(popover->okButton, Qt::LeftButton);
        QCOMPARE(spy.names(), expected);
        QVERIFY(!popover->isVisible());
    }

    void restoreQuestionTexts()
    {
        AskDeleteAllData ask;
        ask.changeWarningType(true);
        QVERIFY(ask.showRestoreWarning);
        QCOMPARE(ask.formTitleCtl->text(), QStringLiteral("Confirm restoring of all application data"));
        QCOMPARE(ask.formDescCtl->text(),
                 QStringLiteral("This action will delete all of your current records and replace them with records "
                                "saved in a previously saved backup file."));
    }

    // In its popover, each member shows its title and message whole: the popover takes the
    // height the wrapped texts need at the member's width.
    void textsShowWholeInTheirPopover()
    {
        QWidget host;
        host.setGeometry(100, 300, 400, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        for (KWTConfirmPopoverVC *content : std::initializer_list<KWTConfirmPopoverVC *>{
                 new PrivacyPolicyVC, new AskSampleData, new AskDeleteAllData}) {
            KWTPopover popover(content);
            // Without animation the popover need not be waited for, and the texts are measured
            // right after it is shown.
            popover.setAnimates(false);
            popover.showRelativeToRect(QRectF(), &host, KWTPopoverEdgeAbove);
            QVERIFY(popover.isShown());
            // Both helpers return the offenders they find, so an empty list is a pass and a
            // failure names the widgets concerned.
            QCOMPARE(kavlo::test::cutTexts(content), QStringList());
            QCOMPARE(kavlo::test::overlappingWidgets(content), QStringList());
        }
    }
};

KAVLO_TEST_MAIN(ConfirmationPopoversTest)
#include "tst_ConfirmationPopovers.moc"
