// What a screen reader announces for the program's controls: a name for every control a user acts
// on (a picture-only button is read by its tooltip), and the state beside it.

#include "AccessibleAudit.h"
#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRData.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "Views/ZRCommandBar.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRPlainToolTip.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QToolButton>
#include <QtTest>

namespace {

QString accessibleName(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// What a screen reader reads for a list's cell.
QString cellName(QAbstractItemView *list, int row)
{
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(list)->tableInterface();
    QAccessibleInterface *cell = table ? table->cellAt(row, 0) : nullptr;
    return cell ? cell->text(QAccessible::Name) : QString();
}

} // namespace

class AccessibleNamesTest : public QObject, public ShellFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetShell(); }
    void cleanup() { dropShell(); }

    // The title bar and the sidebar show pictures only: each is read by its tooltip, and the
    // section shown is the checked one.
    void theShellsPictureButtonsAreReadByTheirToolTips()
    {
        AppDelegate &shell = launch();
        QVERIFY(QTest::qWaitForWindowExposed(shell.window()));
        const QList<ZRImageButton *> buttons = shell.window()->findChildren<ZRImageButton *>();
        QStringList names;
        for (ZRImageButton *button : buttons) {
            if (!button->isVisibleTo(shell.window()))
                continue;
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
            QCOMPARE(accessibleName(button), button->toolTip());
            names << accessibleName(button);
        }
        for (const char *name : {"Lock the Application", "Application settings", "Dashboard", "Items", "Photo & Document Album", "Contacts Manager"})
            QVERIFY2(names.contains(QString::fromUtf8(name)), name);

        QAccessibleInterface *dashboard = QAccessible::queryAccessibleInterface(sectionButton("sbDashboardBtn"));
        QAccessibleInterface *items = QAccessible::queryAccessibleInterface(sectionButton("sbCategoryBtn"));
        QVERIFY(dashboard->state().checked);
        QVERIFY(!items->state().checked);
        QTest::mouseClick(sectionButton("sbCategoryBtn"), Qt::LeftButton);
        QVERIFY(!dashboard->state().checked);
        QVERIFY(items->state().checked);
    }

    // The rows of the lists are drawn by small views over the table: a row is read by what they
    // show, not as an empty cell.
    void listRowsAreReadByWhatTheyShow()
    {
        const QV_InventoryItemPtr lamp = startLampInTheAttic();
        lamp->make = QStringLiteral("Holm");
        QVERIFY(!m_store->saveData(false));
        AppDelegate &shell = launch();
        QVERIFY(QTest::qWaitForWindowExposed(shell.window()));

        QTest::mouseClick(sectionButton("sbCategoryBtn"), Qt::LeftButton);
        auto *items = shell.currentView()->findChild<QAbstractItemView *>(QStringLiteral("tableViewA"));
        QVERIFY(items);
        KAVLO_TRY_VERIFY(cellName(items, 0).startsWith(QStringLiteral("Lamp, Holm")));

        QTest::mouseClick(sectionButton("sbLCategoryBtn"), Qt::LeftButton);
        auto *rooms = shell.currentView()->findChild<QAbstractItemView *>(QStringLiteral("mainTableView"));
        QVERIFY(rooms);
        KAVLO_TRY_COMPARE(cellName(rooms, 0), QStringLiteral("Attic"));
    }

    // A tooltip that changes renames the button; one handed over as markup is read as its text.
    void aChangedToolTipRenamesTheButton()
    {
        ZRImageButton button;
        QCOMPARE(accessibleName(&button), QString());
        button.setToolTip(QStringLiteral("Lock"));
        QCOMPARE(accessibleName(&button), QStringLiteral("Lock"));
        button.setToolTip(zrPlainToolTip(QStringLiteral("Desk <small> lamp")));
        QCOMPARE(accessibleName(&button), QStringLiteral("Desk <small> lamp"));

        QWidget parent;
        QToolButton *sortOrder = zrcommandbar::makeSortOrderToggle(&parent, "sortOrder");
        QCOMPARE(accessibleName(sortOrder), QStringLiteral("Descending"));
        sortOrder->click();
        QCOMPARE(accessibleName(sortOrder), QStringLiteral("Ascending"));
    }
};

KAVLO_TEST_MAIN(AccessibleNamesTest)
#include "tst_AccessibleNames.moc"
