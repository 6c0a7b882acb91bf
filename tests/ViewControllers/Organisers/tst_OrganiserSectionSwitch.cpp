// An organiser screen left for another section takes its record editor with it, and the editor
// takes its unsaved change back, as on Cancel. (Every screen's popovers closing on a section
// switch is the shell's test, tst_SectionSwitchPopovers.)

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRData.h"
#include "OrganiserFixture.h"
#include "PostRecorder.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Organisers/ZRRecordEditor.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class OrganiserSectionSwitchTest : public QObject, public ShellFixture, public OrganiserFixture<ZROrganiserVC>
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setUpStore(); }

    void cleanup() { tearDownScreen(); }

    void choosingAnotherSectionClosesTheRecordEditorAndTakesItsChangeBack()
    {
        resetShell();
        AppDelegate &shell = launch();
        auto attic = kavlo::test::named<ZRM_Rooms>(QStringLiteral("ID-ATTIC"), QStringLiteral("Attic"));
        m_store->appData->rooms << attic;
        ZRMainWindow *window = shell.window();
        window->resize(1280, 800);
        QTest::mouseClick(window->sbLCategoryBtn, Qt::LeftButton);
        auto *rooms = qobject_cast<ZROrganiserVC *>(shell.currentView());
        QVERIFY(rooms);
        clickRow(rooms->mainTableView, 0);
        QTest::mouseClick(rooms->editButtonL, Qt::LeftButton);
        QVERIFY(rooms->editObjectPopover() && rooms->editObjectPopover()->isShown());
        auto *editor = qobject_cast<ZRRecordEditor *>(rooms->editObjectPopover()->contentViewController());
        QVERIFY(editor);

        // A save that fails (a folder stands where the data file goes) keeps the change in memory
        // for a retry.
        editor->nameCtl->setText(QStringLiteral("Cellar"));
        QDir().mkpath(m_store->dataFilePath());
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(rooms));
        QVERIFY(!editor->errorLabel->isHidden());
        QCOMPARE(attic->name, QStringLiteral("Cellar"));
        QDir(m_store->dataFilePath()).removeRecursively();

        kavlo::test::PostRecorder posted;
        QTest::mouseClick(window->sbTagsBtn, Qt::LeftButton);
        QCOMPARE(shell.currentView()->objectName(), QStringLiteral("TagsViewController"));
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QVERIFY(!rooms->editObjectPopover() || !rooms->editObjectPopover()->isShown());
        // As on Cancel: the change is taken back and the screens hear of it.
        QCOMPARE(attic->name, QStringLiteral("Attic"));
        QCOMPARE(posted.names(), QStringList({ZRNotification::dataReFetched, ZRNotification::RoomsSave}));

        // Back on the rooms: no editor.
        QTest::mouseClick(window->sbLCategoryBtn, Qt::LeftButton);
        QCOMPARE(shell.currentView(), rooms);
        QVERIFY(!rooms->editObjectPopover() || !rooms->editObjectPopover()->isShown());
        dropShell();
    }
};

KAVLO_TEST_MAIN(OrganiserSectionSwitchTest)
#include "tst_OrganiserSectionSwitch.moc"
