// The confirmation popovers of the file commands, the sample-data prompt and the privacy note:
// what their OK posts, and that Cancel posts nothing.

#include "PostRecorder.h"
#include "TestSupport.h"
#include "KWTConfirmPopoverVC.h"
#include "ZRNotificationCenter.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class ConfirmationPopoversTest : public QObject
{
    Q_OBJECT

private slots:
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
            QCOMPARE(ask->formTitleCtl->text() == title, member != QStringLiteral("restore"));
            popover = std::move(ask);
        } else if (member == QStringLiteral("sample")) {
            popover = std::make_unique<AskSampleData>();
        } else {
            popover = std::make_unique<PrivacyPolicyVC>();
        }
        popover->show();
        kavlo::test::PostRecorder spy;

        QTest::mouseClick(popover->cancelButton, Qt::LeftButton);
        QVERIFY(spy.isEmpty());
        QVERIFY(!popover->isVisible());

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
};

KAVLO_TEST_MAIN(ConfirmationPopoversTest)
#include "tst_ConfirmationPopovers.moc"
