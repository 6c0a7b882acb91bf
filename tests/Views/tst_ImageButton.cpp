// The image button shows the image of its state, sends its action on click or on mouse-down, and
// its key equivalent works only while the button is shown.

#include "TestSupport.h"
#include "TestWait.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImages.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

class ImageButtonTest : public QObject
{
    Q_OBJECT

    static void configure(ZRImageButton &button)
    {
        button.setImageName("LockN");
        button.setActiveImageName("LockN");
        button.setRolloverImageName("LockR");
        button.setPressedImageName("LockH");
        button.setInactiveImageName("LockX");
    }

private Q_SLOTS:
    void showsTheImageOfItsState()
    {
        QWidget window;
        ZRImageButton button(&window);
        configure(button);
        button.setButtonType(ZRImageButton::Toggle);
        window.show();
        QCOMPARE(button.currentImageName(), QString("LockN"));
        button.setChecked(true);
        QCOMPARE(button.currentImageName(), QString("LockH"));
        button.setChecked(false);
        button.setDown(true);
        QCOMPARE(button.currentImageName(), QString("LockH"));
        button.setDown(false);
        button.setEnabled(false);
        QCOMPARE(button.currentImageName(), QString("LockX"));
        // An image name that does not exist draws nothing rather than failing.
        QVERIFY(!ZRImages::exists("LockX"));
        QVERIFY(ZRImages::pixmap("LockX", QSize(23, 23)).isNull());
        button.grab();
    }

    void stateLettersTintOneDrawing()
    {
        const QImage normal = ZRImages::pixmap("TagsN", QSize(40, 40)).toImage();
        const QImage selected = ZRImages::pixmap("TagsS", QSize(40, 40)).toImage();
        QVERIFY(!normal.isNull() && !selected.isNull());
        QVERIFY(normal != selected);
        QVERIFY(!ZRImages::exists("TagsQ"));
        QVERIFY(!ZRImages::exists("N"));
        QCOMPARE(ZRImages::naturalSize("TitleImage"), QSize(317, 40));
    }

    // One loader for the resource files of every folder: a drawing of each folder loads at twice
    // its own size; an unknown or empty name gives a null image.
    void namedImagesOfEveryFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("shell") << "TitleImage" << true;
        QTest::newRow("panels") << "Slide_1" << true;
        QTest::newRow("views") << "EmptyImage" << true;
        QTest::newRow("items screen") << "AddN" << true;
        QTest::newRow("item filter") << "FilterN" << true;
        QTest::newRow("unknown") << "NoSuchImage" << false;
        QTest::newRow("empty") << "" << false;
    }

    void namedImagesOfEveryFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        const QImage image = ZRImages::image(name);
        QCOMPARE(!image.isNull(), found);
        if (found)
            QCOMPARE(image.size(), ZRImages::naturalSize(name) * 2);
    }

    void sendsItsActionOnClickOrOnMouseDown()
    {
        ZRImageButton button;
        int sent = 0;
        button.setAction([&] { ++sent; });
        button.resize(23, 23);
        QTest::mousePress(&button, Qt::LeftButton);
        QCOMPARE(sent, 0);
        QTest::mouseRelease(&button, Qt::LeftButton);
        QCOMPARE(sent, 1);

        button.setSendsActionOnMouseDown(true);
        QTest::mousePress(&button, Qt::LeftButton);
        QCOMPARE(sent, 2);
        QTest::mouseRelease(&button, Qt::LeftButton);
        QCOMPARE(sent, 2); // not twice
    }

    // A menu the button opens takes the mouse: the release of the press and the pointer went to
    // the menu without the button hearing them, and once the menu closed the button kept its
    // pressed or mouse-over look.
    void aMenuItOpensLeavesNoMouseOverBehind()
    {
        QWidget window;
        window.resize(200, 100);
        ZRImageButton button(&window);
        configure(button);
        button.setGeometry(10, 10, 23, 23);
        QMenu menu;
        menu.addAction("Copy");
        button.setAction([&] { menu.popup(button.mapToGlobal(QPoint(0, 30))); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(5, 5), QPointF(-1, -1));
        QCoreApplication::sendEvent(&button, &enter);
        QCOMPARE(button.currentImageName(), QString("LockR"));
        QTest::mouseClick(&button, Qt::LeftButton);
        KAVLO_TRY_VERIFY(menu.isVisible());
        QCursor::setPos(window.mapToGlobal(QPoint(150, 80)));
        menu.hide();
        QCOMPARE(button.currentImageName(), QString("LockN"));

        // Closed with the pointer back over the button, the button shows it.
        QTest::mouseClick(&button, Qt::LeftButton);
        KAVLO_TRY_VERIFY(menu.isVisible());
        QCursor::setPos(button.mapToGlobal(QPoint(5, 5)));
        menu.hide();
        QCOMPARE(button.currentImageName(), QString("LockR"));

        // Opened on mouse-down (the title bar's buttons), the release goes to the menu: the
        // button shows pressed while the menu is open, and no longer once it closes.
        button.setSendsActionOnMouseDown(true);
        QTest::mousePress(&button, Qt::LeftButton);
        KAVLO_TRY_VERIFY(menu.isVisible());
        QCOMPARE(button.currentImageName(), QString("LockH"));
        QCursor::setPos(window.mapToGlobal(QPoint(150, 80)));
        menu.hide();
        QVERIFY(!button.isDown());
        QCOMPARE(button.currentImageName(), QString("LockN"));
    }

    // Without the keyboard reaching them, the add, edit and delete buttons of the lists, the
    // sections of the sidebar and the report kinds needed a mouse.
    void tabReachesItAndSpacePressesIt()
    {
        QWidget window;
        auto *field = new QLineEdit(&window);
        auto *add = new ZRImageButton(&window);
        auto *menu = new ZRImageButton(&window); // acts on mouse-down, as the title bar's do
        menu->setSendsActionOnMouseDown(true);
        add->setGeometry(0, 30, 23, 23);
        menu->setGeometry(30, 30, 23, 23);
        int added = 0;
        int menus = 0;
        add->setAction([&] { ++added; });
        menu->setAction([&] { ++menus; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();

        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(added, 1);
        QCOMPARE(QApplication::focusWidget(), field); // a click leaves the keyboard where it was

        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), add);
        QTest::keyClick(add, Qt::Key_Space);
        QCOMPARE(added, 2);
        QTest::keyClick(add, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), menu);
        QTest::keyClick(menu, Qt::Key_Space);
        QCOMPARE(menus, 1);
        QTest::mouseClick(menu, Qt::LeftButton); // on mouse-down, once
        QCOMPARE(menus, 2);
        QTest::keyClick(menu, Qt::Key_Space);
        QCOMPARE(menus, 3);
    }

    void keyEquivalentWorksOnlyWhileShown()
    {
        QWidget window;
        auto *button = new ZRImageButton(&window);
        int sent = 0;
        button->setAction([&] { ++sent; });
        button->setKeyEquivalent(QKeySequence(Qt::CTRL | Qt::Key_L));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(sent, 1);
        button->hide();
        QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(sent, 1);
    }
};

KAVLO_TEST_MAIN(ImageButtonTest)
#include "tst_ImageButton.moc"
