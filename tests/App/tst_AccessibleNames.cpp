// What a screen reader announces for the program's controls: a name for every control a user acts
// on (a picture-only button is read by its tooltip), and the state beside it.

#include "AccessibleAudit.h"
#include "App/AppDelegate.h"
#include "App/PasswordOverlayWindowController.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRData.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "Views/ZRCommandBar.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRPlainToolTip.h"
#include "Views/ZRSegmentedControl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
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

    // Every section's screen, and every editor its add and edit buttons open, on the sample data:
    // no control a user acts on is announced without a name (or with a sign for one) or without
    // a role.
    void noScreenOrEditorHasANamelessControl()
    {
        AppDelegate &shell = launch();
        shell.window()->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(shell.window()));
        shell.laodSampleData();
        QStringList unnamed;
        int editorsOpened = 0;
        const auto audit = [&unnamed](QWidget *root, const QString &where) {
            for (const QString &control : kavlo::test::unnamedControls(root))
                if (!unnamed.contains(where + QStringLiteral(": ") + control))
                    unnamed << where + QStringLiteral(": ") + control;
        };
        for (const char *section : {"sbDashboardBtn", "sbCategoryBtn", "sbLCategoryBtn", "sbTagsBtn", "sbPhotoBtn",
                                    "sbLineBtn", "sbLocationBtn", "sbReportBtn", "sbCollectionsBtn", "sbContactsBtn"}) {
            QTest::mouseClick(sectionButton(section), Qt::LeftButton);
            QWidget *screen = shell.currentView();
            audit(shell.window(), QString::fromLatin1(section));
            QStringList openers;
            for (ZRImageButton *button : screen->findChildren<ZRImageButton *>())
                if (button->isVisible() && (button->objectName().startsWith(QStringLiteral("add"))
                                            || button->objectName().startsWith(QStringLiteral("edit"))))
                    openers << button->objectName();
            for (const QString &name : std::as_const(openers)) {
                for (QAbstractItemView *list : screen->findChildren<QAbstractItemView *>())
                    if (list->isVisible() && list->model() && list->model()->rowCount() > 0)
                        list->setCurrentIndex(list->model()->index(0, 0));
                auto *opener = screen->findChild<ZRImageButton *>(name);
                if (!opener || !opener->isVisible() || !opener->isEnabled())
                    continue;
                QTest::mouseClick(opener, Qt::LeftButton);
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (window->isVisible() && window != shell.window()) {
                        audit(window, QString::fromLatin1(section) + QLatin1Char('/') + name);
                        ++editorsOpened;
                    }
                QTest::mouseClick(sectionButton(section), Qt::LeftButton);  // closes what it opened
            }
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        QVERIFY2(editorsOpened >= 15, qPrintable(QString::number(editorsOpened)));
    }

    // The rows of the lists are drawn by small views over the table: a row is read by what they
    // show (an item's tag tokens too), not as an empty cell.
    void listRowsAreReadByWhatTheyShow()
    {
        const QV_InventoryItemPtr lamp = startLampInTheAttic();
        lamp->make = QStringLiteral("Holm");
        m_store->appData->tags << kavlo::test::named<ZRM_Tags>(QStringLiteral("T-FRAGILE"), QStringLiteral("Fragile"));
        lamp->tags = ZRTextList{QStringLiteral("T-FRAGILE")};
        QVERIFY(!m_store->saveData(false));
        AppDelegate &shell = launch();
        QVERIFY(QTest::qWaitForWindowExposed(shell.window()));

        QTest::mouseClick(sectionButton("sbCategoryBtn"), Qt::LeftButton);
        auto *items = shell.currentView()->findChild<QAbstractItemView *>(QStringLiteral("tableViewA"));
        QVERIFY(items);
        KAVLO_TRY_VERIFY(cellName(items, 0).startsWith(QStringLiteral("Lamp, Holm")));
        QVERIFY2(cellName(items, 0).contains(QStringLiteral("Fragile")), qPrintable(cellName(items, 0)));  // its tag token

        QTest::mouseClick(sectionButton("sbLCategoryBtn"), Qt::LeftButton);
        auto *rooms = shell.currentView()->findChild<QAbstractItemView *>(QStringLiteral("mainTableView"));
        QVERIFY(rooms);
        KAVLO_TRY_COMPARE(cellName(rooms, 0), QStringLiteral("Attic"));
    }

    // The lock's field has no caption but its placeholder: it is read by that, as a password
    // field, and what is typed reaches the reader only as stars.
    void theLockFieldIsANamedPasswordFieldThatKeepsItsText()
    {
        PasswordOverlayWindowController lock;
        lock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lock));
        auto *field = lock.findChild<QLineEdit *>(QStringLiteral("pwdEditCtl"));
        QTest::keyClicks(field, QStringLiteral("secret42"));
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Enter Your Password"));
        QCOMPARE(reader->role(), QAccessible::EditableText);
        QVERIFY(reader->state().passwordEdit);
        QVERIFY(!reader->text(QAccessible::Value).contains(QStringLiteral("secret")));
        QAccessibleTextInterface *text = reader->textInterface();
        QVERIFY(text);
        QVERIFY(!text->text(0, text->characterCount()).contains(QStringLiteral("secret")));
    }

    // The search fields over the lists show only a placeholder: each is read by it.
    void aSearchFieldIsReadByItsPlaceholder()
    {
        AppDelegate &shell = launch();
        QVERIFY(QTest::qWaitForWindowExposed(shell.window()));
        for (const char *section : {"sbCategoryBtn", "sbTagsBtn", "sbPhotoBtn"}) {
            QTest::mouseClick(sectionButton(section), Qt::LeftButton);
            auto *search = shell.currentView()->findChild<QLineEdit *>(QStringLiteral("searchField"));
            QVERIFY2(search, section);
            QCOMPARE(accessibleName(search), QStringLiteral("Search"));
        }
    }

    // A segmented control (the item editor's General, Purchase and Details, a report's choices) is
    // a row of tabs to a screen reader: each named, the selected one said so, pressed by its action.
    void aSegmentedControlIsReadAsTabs()
    {
        QWidget window;
        ZRSegmentedControl control(QStringLiteral("tabs"), {QStringLiteral("General"), QStringLiteral("Purchase"),
                                                            QStringLiteral("Details")}, &window);
        control.setSelectedSegment(1);
        window.show();
        QSignalSpy chosen(&control, &ZRSegmentedControl::activated);

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&control);
        QCOMPARE(list->role(), QAccessible::PageTabList);
        QCOMPARE(list->childCount(), 3);
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface *tab = list->child(i);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(list->indexOfChild(tab), i);
            QCOMPARE(tab->parent(), list);
            QCOMPARE(bool(tab->state().selected), i == 1);
            names << tab->text(QAccessible::Name);
        }
        QCOMPARE(names, QStringList({"General", "Purchase", "Details"}));
        QCOMPARE(list->childAt(list->child(2)->rect().center().x(), list->child(2)->rect().center().y()), list->child(2));

        list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(control.selectedSegment(), 2);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toInt(), 2);
        QVERIFY(list->child(2)->state().selected);
        QVERIFY(!list->child(1)->state().selected);

        control.setEnabled(false);
        list->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(control.selectedSegment(), 2);
        QVERIFY(list->child(0)->state().disabled);
    }

    // Tab stops on the dashboard's value chart (its menu prints or copies it): a screen reader
    // meets a chart named by its title.
    void theValueChartIsReadByItsTitle()
    {
        AppDelegate &shell = launch();
        QVERIFY(QTest::qWaitForWindowExposed(shell.window()));
        auto *chart = shell.currentView()->findChild<QWidget *>(QStringLiteral("hostView"));
        QVERIFY(chart);
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(chart);
        QCOMPARE(reader->role(), QAccessible::Chart);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Inventory Value History"));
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
