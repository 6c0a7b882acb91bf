// The popover as a window: where it shows, which blocks run when, what closes it, its shape.

#include "AnchorHost.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "Views/KWTPopover.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// A window with two buttons to anchor to and to click outside the popover.
struct Host : kavlo::test::AnchorHost
{
    Host() : AnchorHost({100, 100, 600, 400}, {"Edit", {250, 150, 100, 30}}, {"Other", {20, 340, 100, 30}}) {}
};

QWidget *makeContent(QSize size = QSize(300, 200))
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    auto *field = new QLineEdit(content);
    field->setObjectName(QStringLiteral("field"));
    field->setGeometry(20, 20, 200, 24);
    content->resize(size);
    return content;
}

// Shows `popover` below `anchor` as an editor does: at once, and taking the keyboard.
void showAsEditor(KWTPopover &popover, QWidget *anchor)
{
    popover.setAnimates(false);
    popover.setCanBecomeKey(true);
    popover.showRelativeToRect(QRectF(), anchor, KWTPopoverEdgeBelow);
}

// The host's window active, and an editor shown at its anchor with the keyboard in its field.
struct EditorOnHost
{
    Host host;
    QWidget *form = makeContent();
    KWTPopover editor{form};
    QLineEdit *field = form->findChild<QLineEdit *>(QStringLiteral("field"));

    // False when a window did not take the keyboard.
    bool show()
    {
        host.window->activateWindow();
        if (!QTest::qWaitForWindowActive(host.window.get()))
            return false;
        showAsEditor(editor, host.anchor);
        editor.popoverWindow()->windowHandle()->requestActivate();
        QWindow *editorWindow = editor.popoverWindow()->windowHandle();
        if (!QTest::qWaitFor([editorWindow] { return QGuiApplication::focusWindow() == editorWindow; }))
            return false;
        field->setFocus();
        return true;
    }
};

// Records the blocks in the order they run.
void recordBlocks(KWTPopover &popover, QStringList &log)
{
    popover.willShowBlock = [&log](KWTPopover *) { log << QStringLiteral("willShow"); };
    popover.didShowBlock = [&log](KWTPopover *) { log << QStringLiteral("didShow"); };
    popover.willCloseBlock = [&log](KWTPopover *) { log << QStringLiteral("willClose"); };
    popover.didCloseBlock = [&log](KWTPopover *) { log << QStringLiteral("didClose"); };
}

// A popover over the host that fades for real, briefly, its blocks recorded in `log`.
struct FadingPopover
{
    kavlo::test::RealAnimations fades;
    Host host;
    KWTPopover popover{makeContent()};
    QStringList log;

    FadingPopover()
    {
        popover.setFadeDuration(0.05);
        recordBlocks(popover, log);
    }
    void show() { popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow); }
};

QRect expectedFrame(QWidget *view, quint32 edge, QSize content)
{
    const QRectF anchor(QPointF(view->mapToGlobal(QPoint(0, 0))), QSizeF(view->size()));
    const QRectF visible(view->window()->screen()->availableGeometry());
    return KWTPopoverGeometry::place(anchor, QSizeF(content), edge, visible).frame.toRect();
}

// The host and the popover as one picture, as a compositing desktop shows them.
QImage composedScreenshot(QWidget *host, KWTPopover &popover)
{
    QImage shot(host->size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    host->render(&painter);
    const QPoint at = popover.popoverWindow()->pos() - host->pos();
    painter.drawImage(at, popover.popoverWindow()->grab().toImage());
    return shot;
}

} // namespace

class TestKWTPopover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsBesideAnchorWithContentInPlace();
    void nullRectAnchorsWholeView();
    void tooTallForTheScreenScrollsBesideItsAnchor();
    void tooTallOnlyScrollsDown();
    void aShrinkingContentGivesUpRoomBeforeItScrolls_data();
    void aShrinkingContentGivesUpRoomBeforeItScrolls();
    void takesKeyboardOnlyWhenAllowed();
    void givesTheKeyboardBackToThePopoverItWasShownFrom();
    void aDialogShownFromThePopoverGivesTheKeyboardBackToIt();
    void aPopoverOpenedByKeyFromAnEditorGivesTheKeyboardBackToIt();
    void blocksRunAroundShowAndClose();
    void closeFromWillCloseBlockRunsOnce();
    void showingAgainOnSameEdgeOnlyMoves();
    void showingOnAnotherEdgeRebuildsWithoutCloseBlocks();
    void closingBehaviours_data();
    void closingBehaviours();
    void clickInMenuOfContentDoesNotClose();
    void escapeTakenByAWindowOfItsOwnLeavesItOpen_data();
    void escapeTakenByAWindowOfItsOwnLeavesItOpen();
    void returnPressesTheDefaultButton_data();
    void returnPressesTheDefaultButton();
    void keyboardStartsOnTheDefaultButtonOfAQuestion_data();
    void keyboardStartsOnTheDefaultButtonOfAQuestion();
    void contentSizeRestoredOnClose();
    void fadesInAndOut();
    void closeDuringFadeOutRunsBlocksOnce();
    void showDuringFadeOutEndsShown();
    void toggleOffClosesShownAndLetsGo();
    void windowIsTransparentOutsideOutline();
    void fillColourFillsOutline();
    void followsAnchorWindow();
    void followsAnchorMovedByItsWindowsResize();
    void closesWithAnchorWindow();
    void closesThePopoversOfALeavingView();
    void ownsContent();
    void screenshotBesideButton();
};

void TestKWTPopover::showsBesideAnchorWithContentInPlace()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
    QWidget *content = makeContent();
    KWTPopover popover(content);
    popover.setAnimates(false);

    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);

    QVERIFY(popover.isShown());
    KWTPopoverWindow *window = popover.popoverWindow();
    QVERIFY(window);
    QCOMPARE(window->geometry(), expectedFrame(host.anchor, KWTPopoverEdgeBelow, QSize(300, 200)));
    QCOMPARE(window->size(), QSize(302, 219));
    // Its top at the anchor's bottom, centred on the anchor's middle.
    const QPoint anchorBottomLeft = host.anchor->mapToGlobal(QPoint(0, host.anchor->height()));
    QCOMPARE(window->y(), anchorBottomLeft.y());
    QCOMPARE(window->x(), anchorBottomLeft.x() + 50 - 151);
    QCOMPARE(content->window(), window);
    QCOMPARE(content->geometry(), QRect(1, 18, 300, 200));
    QCOMPARE(popover.backgroundView()->popoverEdge(), quint32(KWTPopoverEdgeBelow));
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(window->windowFlags() & Qt::WindowDoesNotAcceptFocus); // canBecomeKey is off
    QCOMPARE(window->windowHandle()->transientParent(), host.window->windowHandle());
}

void TestKWTPopover::tooTallForTheScreenScrollsBesideItsAnchor()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
    const QRect screen = host.window->screen()->availableGeometry();
    // Taller than the screen and wider than the room on either side of the anchor.
    const QSize tall(std::max(300, screen.width() / 2), screen.height() + 400);
    QWidget *content = makeContent(tall);
    KWTPopover popover(content);
    popover.setAnimates(false);

    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeAbove);
    KWTPopoverWindow *window = popover.popoverWindow();
    const QRect anchor(host.anchor->mapToGlobal(QPoint(0, 0)), host.anchor->size());
    QVERIFY(!window->geometry().intersects(anchor));
    QVERIFY(screen.contains(window->geometry()));
    // The content keeps its size and scrolls inside the room there is.
    auto *scroller = qobject_cast<QScrollArea *>(popover.scrollArea());
    QVERIFY(scroller);
    QCOMPARE(content->parentWidget(), scroller->viewport());
    QCOMPARE(content->size(), tall);
    QVERIFY(scroller->height() < tall.height());
    QVERIFY(scroller->verticalScrollBar()->maximum() > 0);

    // Closed, and shown again with room: no scroll area any more, and the size is given back.
    popover.close();
    QCOMPARE(content->size(), tall);
    content->resize(300, 200);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeAbove);
    QVERIFY(!popover.scrollArea());
    QCOMPARE(content->parentWidget(), popover.backgroundView());
    QCOMPARE(popover.popoverWindow()->size(), QSize(302, 219));
}

// Only too tall for the screen (the settings with a large desktop font): the vertical scroll bar
// took its width from the content, so the content's right edge lay under it and the content
// scrolled across as well.
void TestKWTPopover::tooTallOnlyScrollsDown()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
    const QRect screen = host.window->screen()->availableGeometry();
    const QSize tall(300, screen.height() + 400);
    QWidget *content = makeContent(tall);
    KWTPopover popover(content);
    popover.setAnimates(false);

    for (quint32 edge : {KWTPopoverEdgeBelow, KWTPopoverEdgeRight}) {
        popover.showRelativeToRect(QRectF(), host.anchor, edge);
        auto *scroller = qobject_cast<QScrollArea *>(popover.scrollArea());
        QVERIFY(scroller);
        QVERIFY(screen.contains(popover.popoverWindow()->geometry()));
        QVERIFY(scroller->verticalScrollBar()->isVisible());
        QCOMPARE(scroller->horizontalScrollBar()->isVisible(), false);
        QVERIFY2(scroller->viewport()->width() >= tall.width(), qPrintable(QString::number(scroller->viewport()->width())));
        popover.close();
    }
}

// A content that may shrink, on the 800 x 800 screen with the anchor at (350, 250) 100 x 30:
// wider than the screen, it gives up width on the side with most room, with no scroll bar, and
// gets its own size back once closed.
void TestKWTPopover::aShrinkingContentGivesUpRoomBeforeItScrolls_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("least");
    QTest::newRow("narrower below") << QSize(900, 300) << QSize(300, 150);
}

void TestKWTPopover::aShrinkingContentGivesUpRoomBeforeItScrolls()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, least);
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
    const QRect screen = host.window->screen()->availableGeometry();
    // Two halves side by side, each with a least size: the layout's minimum is `least`.
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QWidget *right = nullptr;
    for (int i = 0; i < 2; ++i) {
        right = new QWidget(content);
        right->setMinimumSize(least.width() / 2, least.height());
        row->addWidget(right);
    }
    content->resize(asked);
    KWTPopover popover(content);
    popover.setAnimates(false);
    popover.setContentShrinks(true);

    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    const QRect window = popover.popoverWindow()->geometry();
    const QRect anchor(host.anchor->mapToGlobal(QPoint(0, 0)), host.anchor->size());
    QVERIFY(screen.contains(window));
    QVERIFY(!window.intersects(anchor));
    auto *scroller = qobject_cast<QScrollArea *>(popover.scrollArea());
    QVERIFY(scroller);
    QVERIFY(!scroller->horizontalScrollBar()->isVisible());
    QVERIFY(!scroller->verticalScrollBar()->isVisible());
    QCOMPARE(content->size(), scroller->viewport()->size());
    QVERIFY(content->width() >= least.width() && content->height() >= least.height());
    QVERIFY(content->width() < asked.width());
    // Its far end shows.
    QVERIFY(QRect(QPoint(0, 0), scroller->viewport()->size())
                .contains(QRect(right->mapTo(scroller->viewport(), QPoint(0, 0)), right->size())));

    popover.close();
    QCOMPARE(content->size(), asked);
}

void TestKWTPopover::nullRectAnchorsWholeView()
{
    Host host;
    KWTPopover popover(makeContent());
    popover.setAnimates(false);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeRight);
    const QRect wholeView = popover.popoverWindow()->geometry();
    popover.close();
    popover.showRelativeToRect(QRectF(0, 0, 10, 10), host.anchor, KWTPopoverEdgeRight);
    QVERIFY(popover.popoverWindow()->geometry() != wholeView);
    popover.close();
    popover.showRelativeToRect(QRectF(host.anchor->rect()), host.anchor, KWTPopoverEdgeRight);
    QCOMPARE(popover.popoverWindow()->geometry(), wholeView);
}

void TestKWTPopover::takesKeyboardOnlyWhenAllowed()
{
    Host host;
    host.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host.window.get()));

    KWTPopover message(makeContent());
    message.setAnimates(false);
    message.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    // A message leaves the keyboard where it was (the offscreen platform activates every window
    // it shows, so only a real window system can tell).
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QVERIFY(QTest::qWaitForWindowExposed(message.popoverWindow()));
        QVERIFY(host.window->isActiveWindow());
    }
    message.close();

    QWidget *form = makeContent();
    KWTPopover editor(form);
    showAsEditor(editor, host.anchor);
    QVERIFY(QTest::qWaitForWindowActive(editor.popoverWindow()));
    auto *field = form->findChild<QLineEdit *>(QStringLiteral("field"));
    field->setFocus();
    KAVLO_TRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Lamp"));
    QCOMPARE(field->text(), QStringLiteral("Lamp"));
}

// A picker shown from an editor hands the keyboard back to the editor when it closes, not to the
// screen under the editor, where Delete would ask about the record hidden there.
void TestKWTPopover::givesTheKeyboardBackToThePopoverItWasShownFrom()
{
    Host host;
    host.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host.window.get()));

    QWidget *form = makeContent();
    auto *pick = new QPushButton(QStringLiteral("Select tags"), form);
    pick->setGeometry(20, 60, 120, 28);
    KWTPopover editor(form);
    showAsEditor(editor, host.anchor);
    QVERIFY(QTest::qWaitForWindowActive(editor.popoverWindow()));
    auto *field = form->findChild<QLineEdit *>(QStringLiteral("field"));
    field->setFocus();

    // The window system gives a new window the keyboard and, when it goes, hands it to a window
    // of its own choosing: here the screen's.
    KWTPopover picker(makeContent(QSize(200, 120)));
    showAsEditor(picker, pick);
    picker.popoverWindow()->windowHandle()->requestActivate();
    KAVLO_TRY_COMPARE(QGuiApplication::focusWindow(), picker.popoverWindow()->windowHandle());
    picker.close();
    KAVLO_TRY_COMPARE(QGuiApplication::focusWindow(), editor.popoverWindow()->windowHandle());
    QCOMPARE(QApplication::focusWidget(), field);
}

// A file chooser opened from an editor (Open vCard file ...) gives the keyboard back to the editor
// when it closes, even where the window system hands it to the main window: otherwise a blank
// typed next pressed the sidebar button there and closed the editor with its typing.
void TestKWTPopover::aDialogShownFromThePopoverGivesTheKeyboardBackToIt()
{
    EditorOnHost shown;
    QVERIFY(shown.show());

    QDialog chooser(shown.form);
    chooser.setModal(true);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowActive(&chooser));
    // The window system's choice as the chooser goes: the main window.
    shown.host.window->activateWindow();
    KAVLO_TRY_COMPARE(QGuiApplication::focusWindow(), shown.host.window->windowHandle());
    chooser.reject();
    KAVLO_TRY_COMPARE(QGuiApplication::focusWindow(), shown.editor.popoverWindow()->windowHandle());
    QCOMPARE(QApplication::focusWidget(), shown.field);
}

// A popover of the window opened by a key while an editor has the keyboard (Settings with Ctrl+,
// typed in the item editor) gives it back to the editor when it closes: it went to the window
// under the editor, where the next keys were lost. One opened with a click in the window gives
// it back to the window.
void TestKWTPopover::aPopoverOpenedByKeyFromAnEditorGivesTheKeyboardBackToIt()
{
    EditorOnHost shown;
    QVERIFY(shown.show());

    KWTPopover settings(makeContent(QSize(200, 120)));
    showAsEditor(settings, shown.host.other);
    KAVLO_TRY_COMPARE(QGuiApplication::focusWindow(), settings.popoverWindow()->windowHandle());
    settings.close();
    KAVLO_TRY_COMPARE(QGuiApplication::focusWindow(), shown.editor.popoverWindow()->windowHandle());
    QCOMPARE(QApplication::focusWidget(), shown.field);

    shown.host.window->activateWindow();
    KAVLO_TRY_COMPARE(QGuiApplication::focusWindow(), shown.host.window->windowHandle());
    showAsEditor(settings, shown.host.other);
    KAVLO_TRY_COMPARE(QGuiApplication::focusWindow(), settings.popoverWindow()->windowHandle());
    settings.close();
    KAVLO_TRY_COMPARE(QGuiApplication::focusWindow(), shown.host.window->windowHandle());

    // An editor that went meanwhile leaves the keyboard to the window.
    shown.editor.popoverWindow()->windowHandle()->requestActivate();
    KAVLO_TRY_COMPARE(QGuiApplication::focusWindow(), shown.editor.popoverWindow()->windowHandle());
    showAsEditor(settings, shown.host.other);
    KAVLO_TRY_COMPARE(QGuiApplication::focusWindow(), settings.popoverWindow()->windowHandle());
    shown.editor.close();
    settings.close();
    KAVLO_TRY_COMPARE(QGuiApplication::focusWindow(), shown.host.window->windowHandle());
}

void TestKWTPopover::blocksRunAroundShowAndClose()
{
    Host host;
    KWTPopover popover(makeContent());
    popover.setAnimates(false);
    QStringList log;
    recordBlocks(popover, log);

    popover.close(); // hidden: nothing runs
    QVERIFY(log.isEmpty());

    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QCOMPARE(log, QStringList({"willShow", "didShow"}));
    popover.close();
    QCOMPARE(log, QStringList({"willShow", "didShow", "willClose", "didClose"}));
    QVERIFY(!popover.isShown());
    popover.close();
    QCOMPARE(log.size(), 4);
}

void TestKWTPopover::closeFromWillCloseBlockRunsOnce()
{
    Host host;
    KWTPopover popover(makeContent());
    popover.setAnimates(false);
    QStringList log;
    recordBlocks(popover, log);
    popover.willCloseBlock = [&log](KWTPopover *p) {
        log << QStringLiteral("willClose");
        p->close(); // a caller's block closing "again" must not start a second close
    };
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    popover.close();
    QCOMPARE(log, QStringList({"willShow", "didShow", "willClose", "didClose"}));
    QVERIFY(!popover.isShown());
}

void TestKWTPopover::showingAgainOnSameEdgeOnlyMoves()
{
    Host host;
    KWTPopover popover(makeContent());
    popover.setAnimates(false);
    QStringList log;
    recordBlocks(popover, log);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    KWTPopoverWindow *window = popover.popoverWindow();
    const QPoint before = window->pos();

    // A narrower rectangle whose middle lies 20 points right of the button's.
    popover.showRelativeToRect(QRectF(60, 0, 20, 30), host.anchor, KWTPopoverEdgeBelow);

    QCOMPARE(popover.popoverWindow(), window);
    QCOMPARE(window->pos(), before + QPoint(20, 0));
    QCOMPARE(log, QStringList({"willShow", "didShow"}));
}

void TestKWTPopover::showingOnAnotherEdgeRebuildsWithoutCloseBlocks()
{
    Host host;
    QWidget *content = makeContent();
    KWTPopover popover(content);
    popover.setAnimates(false);
    QStringList log;
    recordBlocks(popover, log);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QPointer<KWTPopoverWindow> first = popover.popoverWindow();

    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeAbove);

    QCOMPARE(log, QStringList({"willShow", "didShow", "willShow", "didShow"}));
    QVERIFY(popover.popoverWindow() != first);
    QVERIFY(!first || !first->isVisible());
    QCOMPARE(content->window(), popover.popoverWindow());
    QCOMPARE(content->geometry(), QRect(1, 1, 300, 200));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first); // the old window is gone, the content was taken out of it first
    QVERIFY(content->isVisible());
}

void TestKWTPopover::closingBehaviours_data()
{
    QTest::addColumn<quint64>("behavior");
    QTest::addColumn<bool>("closeOnEsc");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("stillShown");

    QTest::newRow("0: outside click") << quint64(0) << true << "outsideLeft" << true;
    QTest::newRow("0: Escape") << quint64(0) << true << "escape" << true;
    QTest::newRow("1: outside left click") << quint64(1) << true << "outsideLeft" << false;
    QTest::newRow("1: outside right click") << quint64(1) << true << "outsideRight" << false;
    QTest::newRow("1: click inside") << quint64(1) << true << "inside" << true;
    // The button it was shown at toggles it in its own action; the press alone leaves it open.
    QTest::newRow("1: press on its button") << quint64(1) << true << "anchor" << true;
    QTest::newRow("1: Escape") << quint64(1) << true << "escape" << false;
    QTest::newRow("1: Escape switched off") << quint64(1) << false << "escape" << true;
    QTest::newRow("1: another key") << quint64(1) << true << "otherKey" << true;
    QTest::newRow("2: outside click") << quint64(2) << true << "outsideLeft" << true;
    QTest::newRow("2: Escape") << quint64(2) << true << "escape" << false;
}

void TestKWTPopover::closingBehaviours()
{
    QFETCH(quint64, behavior);
    QFETCH(bool, closeOnEsc);
    QFETCH(QString, action);
    QFETCH(bool, stillShown);

    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
    QWidget *content = makeContent();
    KWTPopover popover(content);
    popover.setAnimates(false);
    popover.setBehavior(behavior);
    popover.setCloseOnESCKey(closeOnEsc);
    int closes = 0;
    popover.didCloseBlock = [&closes](KWTPopover *) { ++closes; };
    QSignalSpy otherClicked(host.other, &QPushButton::clicked);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QVERIFY(popover.isShown());

    auto *field = content->findChild<QLineEdit *>(QStringLiteral("field"));
    if (action == "outsideLeft") {
        QTest::mouseClick(host.other, Qt::LeftButton);
        QCOMPARE(otherClicked.count(), 1); // the click still reaches its target
    } else if (action == "outsideRight") {
        QTest::mouseClick(host.other, Qt::RightButton);
    } else if (action == "inside") {
        QTest::mouseClick(field, Qt::LeftButton);
    } else if (action == "anchor") {
        QTest::mousePress(host.anchor, Qt::LeftButton);
        QTest::mouseRelease(host.anchor, Qt::LeftButton);
    } else if (action == "escape") {
        QTest::keyClick(field, Qt::Key_Escape);
    } else if (action == "otherKey") {
        QTest::keyClick(field, Qt::Key_A);
    }

    QCOMPARE(popover.isShown(), stillShown);
    QCOMPARE(closes, stillShown ? 0 : 1);
    QCOMPARE(popover.hasEventMonitor(), behavior != 0 && stillShown);
}

void TestKWTPopover::returnPressesTheDefaultButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("defaultButton"); // "shown", "disabled" or "hidden"
    QTest::addColumn<bool>("pressed");

    const int none = Qt::NoModifier;
    QTest::newRow("line edit, Return") << "line" << int(Qt::Key_Return) << none << "shown" << true;
    QTest::newRow("line edit, keypad Enter") << "line" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "shown" << true;
    QTest::newRow("line edit, Ctrl-Return") << "line" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "shown" << false;
    QTest::newRow("spin box") << "spin" << int(Qt::Key_Return) << none << "shown" << true;
    QTest::newRow("check box") << "check" << int(Qt::Key_Return) << none << "shown" << true;
    QTest::newRow("closed drop-down") << "combo" << int(Qt::Key_Return) << none << "shown" << true;
    QTest::newRow("another button, not tabbed to") << "other" << int(Qt::Key_Return) << none << "shown" << true;
    QTest::newRow("another button, tabbed to") << "tabbedOther" << int(Qt::Key_Return) << none << "shown" << false;
    QTest::newRow("another button tabbed to, keypad Enter") << "tabbedOther" << int(Qt::Key_Enter)
                                                            << int(Qt::KeypadModifier) << "shown" << false;
    QTest::newRow("the default button itself") << "save" << int(Qt::Key_Return) << none << "shown" << true;
    QTest::newRow("multi-line text keeps Return") << "text" << int(Qt::Key_Return) << none << "shown" << false;
    QTest::newRow("open drop-down keeps Return") << "openCombo" << int(Qt::Key_Return) << none << "shown" << false;
    QTest::newRow("default button disabled") << "line" << int(Qt::Key_Return) << none << "disabled" << false;
    QTest::newRow("default button hidden") << "line" << int(Qt::Key_Return) << none << "hidden" << false;
}

void TestKWTPopover::returnPressesTheDefaultButton()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, defaultButton);
    QFETCH(bool, pressed);

    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
    auto *form = new QWidget;
    auto *line = new QLineEdit(form);
    auto *text = new QPlainTextEdit(form);
    auto *spin = new QSpinBox(form);
    auto *check = new QCheckBox(QStringLiteral("Insured"), form);
    auto *combo = new QComboBox(form);
    combo->addItems({QStringLiteral("Attic"), QStringLiteral("Cellar")});
    auto *other = new QPushButton(QStringLiteral("Cancel"), form);
    auto *save = new QPushButton(QStringLiteral("Save"), form);
    save->setDefault(true);
    save->setEnabled(defaultButton != "disabled");
    int row = 0;
    for (QWidget *widget : std::initializer_list<QWidget *>{line, text, spin, check, combo, other, save})
        widget->setGeometry(10, 10 + 40 * row++, 200, widget == text ? 36 : 28);
    form->resize(220, 10 + 40 * row);
    if (defaultButton == "hidden")
        save->hide();

    KWTPopover popover(form);
    popover.setAnimates(false);
    popover.setCanBecomeKey(true);
    popover.setBehavior(KWTPopoverBehaviorTransient);
    QSignalSpy saved(save, &QPushButton::clicked);
    QSignalSpy cancelled(other, &QPushButton::clicked);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QVERIFY(QTest::qWaitForWindowActive(popover.popoverWindow()));

    const QHash<QString, QWidget *> targets{{"line", line},   {"text", text},   {"spin", spin},     {"check", check},
                                            {"combo", combo}, {"other", other}, {"openCombo", combo},
                                            {"save", save},   {"tabbedOther", combo}};
    QWidget *target = targets.value(focus);
    QVERIFY(target);
    target->setFocus();
    KAVLO_TRY_COMPARE(QApplication::focusWidget(), target);
    if (focus == "tabbedOther") { // from the drop-down before it
        QTest::keyClick(target, Qt::Key_Tab);
        target = other;
        QCOMPARE(QApplication::focusWidget(), target);
    }
    if (focus == "openCombo") {
        combo->showPopup();
        KAVLO_TRY_VERIFY(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        KAVLO_TRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(combo->currentIndex(), 1); // the list took Return for its choice
    } else {
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }

    QCOMPARE(saved.count(), pressed ? 1 : 0);
    // Return on a button reached with Tab presses that button, as in a dialog.
    QCOMPARE(cancelled.count(), focus == "tabbedOther" ? 1 : 0);
    if (focus == "text")
        QCOMPARE(text->toPlainText(), QStringLiteral("\n"));
    QVERIFY(popover.isShown()); // the key itself closes nothing
}

void TestKWTPopover::keyboardStartsOnTheDefaultButtonOfAQuestion_data()
{
    QTest::addColumn<bool>("withField");  // a field before the buttons
    QTest::addColumn<int>("tabs");        // Tab presses before Return; -1: Cancel takes the keyboard with a click
    QTest::addColumn<QString>("pressed"); // the button Return presses

    QTest::newRow("question, at once") << false << 0 << "OK";
    QTest::newRow("question, Tab to Cancel") << false << 1 << "Cancel";
    QTest::newRow("question, Tab round to OK") << false << 2 << "OK";
    QTest::newRow("form, in its field") << true << 0 << "OK";
    QTest::newRow("form, Tab to Cancel") << true << 1 << "Cancel";
    QTest::newRow("form, Cancel clicked into") << true << -1 << "OK";
}

// A question's Cancel comes before its OK, as in a dialog; the keyboard starts on OK (Return at
// once still confirms), and Return on the button Tab went to presses that button, never OK.
void TestKWTPopover::keyboardStartsOnTheDefaultButtonOfAQuestion()
{
    QFETCH(bool, withField);
    QFETCH(int, tabs);
    QFETCH(QString, pressed);

    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
    auto *question = new QWidget;
    auto *field = withField ? new QLineEdit(question) : nullptr;
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), question);
    auto *ok = new QPushButton(QStringLiteral("OK"), question);
    ok->setDefault(true);
    if (field)
        field->setGeometry(10, 10, 180, 24);
    cancel->setGeometry(10, 50, 80, 28);
    ok->setGeometry(100, 50, 80, 28);
    question->resize(200, 90);
    QStringList clicks;
    for (QPushButton *button : {cancel, ok})
        connect(button, &QPushButton::clicked, question, [&clicks, button] { clicks << button->text(); });

    KWTPopover popover(question);
    showAsEditor(popover, host.anchor);
    QVERIFY(QTest::qWaitForWindowActive(popover.popoverWindow()));
    KAVLO_TRY_COMPARE(QApplication::focusWidget(), field ? static_cast<QWidget *>(field) : ok);
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (tabs < 0) { // a button pressed with the mouse, as "Select tags" is, keeps the keyboard after
        cancel->setFocus(Qt::MouseFocusReason);
        KAVLO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cancel));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QCOMPARE(clicks, QStringList{pressed});
}

void TestKWTPopover::clickInMenuOfContentDoesNotClose()
{
    Host host;
    KWTPopover popover(makeContent());
    popover.setAnimates(false);
    popover.setBehavior(KWTPopoverBehaviorTransient);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);

    // A drop-down opened from the content lies outside the popover's frame but belongs to it.
    QMenu menu;
    menu.addAction(QStringLiteral("Choice"));
    menu.popup(popover.popoverWindow()->geometry().bottomRight() + QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QTest::mouseClick(&menu, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(popover.isShown());
}

void TestKWTPopover::escapeTakenByAWindowOfItsOwnLeavesItOpen_data()
{
    QTest::addColumn<QString>("opened");
    QTest::newRow("drop-down list") << "combo";
    QTest::newRow("menu") << "menu";
    QTest::newRow("dialog") << "dialog";
}

void TestKWTPopover::escapeTakenByAWindowOfItsOwnLeavesItOpen()
{
    QFETCH(QString, opened);

    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
    auto *form = new QWidget;
    auto *combo = new QComboBox(form);
    combo->addItems({QStringLiteral("Attic"), QStringLiteral("Cellar")});
    combo->setGeometry(10, 10, 200, 28);
    form->resize(220, 60);
    KWTPopover popover(form);
    popover.setAnimates(false);
    popover.setCanBecomeKey(true);
    popover.setBehavior(KWTPopoverBehaviorTransient);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QVERIFY(QTest::qWaitForWindowActive(popover.popoverWindow()));
    combo->setFocus();

    // The press goes to the window opened from the content and closes it; the release then
    // reaches the popover's focused control.
    QWidget *pressed = nullptr;
    std::unique_ptr<QMenu> menu;
    std::unique_ptr<QDialog> dialog;
    if (opened == "combo") {
        combo->showPopup();
        KAVLO_TRY_VERIFY(combo->view()->isVisible());
        pressed = combo->view();
    } else if (opened == "menu") {
        menu = std::make_unique<QMenu>(form);
        menu->addAction(QStringLiteral("Choice"));
        menu->popup(popover.popoverWindow()->geometry().bottomLeft());
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        pressed = menu.get();
    } else {
        dialog = std::make_unique<QDialog>(form);
        dialog->setModal(true);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        pressed = dialog.get();
    }
    QTest::keyPress(pressed, Qt::Key_Escape);
    KAVLO_TRY_VERIFY(!pressed->isVisible());
    QTest::keyRelease(combo, Qt::Key_Escape);
    QVERIFY(popover.isShown());

    // The next Escape is the popover's own.
    QTest::keyClick(combo, Qt::Key_Escape);
    QVERIFY(!popover.isShown());
}

void TestKWTPopover::contentSizeRestoredOnClose()
{
    Host host;
    QWidget *content = makeContent();
    KWTPopover popover(content);
    popover.setAnimates(false);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QCOMPARE(popover.originalViewSize(), QSize(300, 200));

    // The content follows the window's size while shown...
    popover.popoverWindow()->resize(362, 259);
    QCOMPARE(content->size(), QSize(360, 240));
    popover.close();
    // ...and has its own size back once closed.
    QCOMPARE(content->size(), QSize(300, 200));
}

void TestKWTPopover::fadesInAndOut()
{
    FadingPopover f;
    f.show();
    QVERIFY(f.popover.isShown());
    QCOMPARE(f.log, QStringList({"willShow"}));
    QVERIFY(f.popover.popoverWindow()->windowOpacity() < 0.5);
    KAVLO_TRY_COMPARE(f.log, QStringList({"willShow", "didShow"}));
    QCOMPARE(f.popover.popoverWindow()->windowOpacity(), 1.0);

    f.popover.close();
    QVERIFY(f.popover.isShown()); // still shown while it fades out
    QCOMPARE(f.log.last(), QStringLiteral("willClose"));
    KAVLO_TRY_VERIFY(!f.popover.isShown());
    QCOMPARE(f.log, QStringList({"willShow", "didShow", "willClose", "didClose"}));
}

void TestKWTPopover::closeDuringFadeOutRunsBlocksOnce()
{
    FadingPopover f;
    f.popover.setBehavior(KWTPopoverBehaviorTransient);
    f.show();
    KAVLO_TRY_COMPARE(f.log.size(), 2);

    f.popover.close();
    f.popover.close();
    QTest::keyClick(f.host.other, Qt::Key_Escape);
    KAVLO_TRY_VERIFY(!f.popover.isShown());
    QCOMPARE(f.log, QStringList({"willShow", "didShow", "willClose", "didClose"}));
}

void TestKWTPopover::showDuringFadeOutEndsShown()
{
    FadingPopover f;
    f.show();
    KAVLO_TRY_COMPARE(f.log.size(), 2);

    f.popover.close();
    f.show();
    // The old fade-out began before the new fade-in, so it would have ended before this one does.
    KAVLO_TRY_COMPARE(f.log.size(), 6);
    QVERIFY(f.popover.isShown());
    QCOMPARE(f.popover.popoverWindow()->windowOpacity(), 1.0);
    QCOMPARE(f.log, QStringList({"willShow", "didShow", "willClose", "didClose", "willShow", "didShow"}));
}

// The second click on an opener: a shown popover closes through its fade and is deleted only
// after it; one not shown is let go at once and the caller makes a new one.
void TestKWTPopover::toggleOffClosesShownAndLetsGo()
{
    Host host;
    QStringList log;
    QPointer<KWTPopover> held = new KWTPopover(makeContent());
    held->setFadeDuration(0.05);
    recordBlocks(*held, log);
    QPointer<KWTPopover> watch = held;

    QVERIFY(!watch->closeIfShown());
    held->showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    KAVLO_TRY_COMPARE(log.size(), 2);

    QVERIFY(KWTPopover::toggleOff(held));
    QVERIFY(!held);
    QVERIFY(watch);
    QVERIFY(watch->isShown()); // fading out, not cut off
    KAVLO_TRY_VERIFY(!watch);
    QCOMPARE(log, QStringList({"willShow", "didShow", "willClose", "didClose"}));

    held = new KWTPopover(makeContent());
    watch = held;
    QVERIFY(!KWTPopover::toggleOff(held));
    QVERIFY(!held);
    KAVLO_TRY_VERIFY(!watch);
    QVERIFY(!KWTPopover::toggleOff(held)); // nothing held

    KWTPopover kept(makeContent());
    kept.setAnimates(false);
    kept.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QVERIFY(kept.closeIfShown());
    QVERIFY(!kept.isShown());
    QVERIFY(!kept.closeIfShown());
}

void TestKWTPopover::windowIsTransparentOutsideOutline()
{
    Host host;
    auto *content = new QWidget;
    content->setAutoFillBackground(true); // paints its whole rectangle, square corners included
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, QColor(30, 90, 200));
    content->setPalette(palette);
    content->resize(300, 200);
    KWTPopover popover(content);
    popover.setAnimates(false);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);

    const QImage shot = popover.popoverWindow()->grab().toImage();
    QCOMPARE(shot.size(), QSize(302, 219));
    auto alphaAt = [&](int x, int y) { return qAlpha(shot.pixel(x, y)); };
    QCOMPARE(alphaAt(0, 0), 0);         // the window's corner
    QCOMPARE(alphaAt(1, 18), 0);        // the content's square corner, outside the rounding
    QCOMPARE(alphaAt(100, 8), 0);       // beside the arrow
    QCOMPARE(alphaAt(151, 6), 255);     // inside the arrow, under the tip
    QCOMPARE(QColor(shot.pixel(150, 100)), QColor(30, 90, 200)); // the content
    QCOMPARE(alphaAt(300, 218), 0);     // bottom-right corner
}

void TestKWTPopover::fillColourFillsOutline()
{
    Host host;
    KWTPopover popover(makeContent());
    popover.setAnimates(false);
    popover.setFillColor(QColor(250, 240, 200));
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeAbove);
    QCOMPARE(popover.backgroundView()->fillColor(), QColor(250, 240, 200));
    const QImage shot = popover.popoverWindow()->grab().toImage();
    QCOMPARE(QColor(shot.pixel(151, 210)), QColor(250, 240, 200)); // in the arrow at the bottom
}

void TestKWTPopover::followsAnchorWindow()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
    KWTPopover popover(makeContent());
    popover.setAnimates(false);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    const QPoint before = popover.popoverWindow()->pos();
    host.window->move(host.window->pos() + QPoint(40, 25));
    KAVLO_TRY_COMPARE(popover.popoverWindow()->pos(), before + QPoint(40, 25));
}

// Buttons at a window's edges, as the title bar's Lock and Settings buttons, move when the window
// is maximised or resized; the popover shown at one goes with it, its arrow pointing at it, and
// stays on the screen, slid aside where the screen's edge is near.
void TestKWTPopover::followsAnchorMovedByItsWindowsResize()
{
    for (const bool atLeft : {true, false}) {
        QWidget window;
        window.setGeometry(200, 100, 300, 200);
        auto *row = new QHBoxLayout(&window);
        auto *left = new QPushButton(QStringLiteral("Lock"));
        auto *right = new QPushButton(QStringLiteral("Settings"));
        for (QPushButton *button : {left, right})
            button->setFixedSize(60, 30);
        row->addWidget(left, 0, Qt::AlignTop);
        row->addStretch();
        row->addWidget(right, 0, Qt::AlignTop);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPushButton *button = atLeft ? left : right;
        KWTPopover popover(makeContent());
        popover.setAnimates(false);
        QStringList log;
        recordBlocks(popover, log);
        popover.showRelativeToRect(QRectF(), button, KWTPopoverEdgeBelow);
        KWTPopoverWindow *shown = popover.popoverWindow();
        const QRect screen = window.screen()->availableGeometry();

        // The arrow's tip stands under the button's middle, and the popover whole on the screen below it.
        const auto followed = [&] {
            const int tipX = button->mapToGlobal(QPoint(button->width() / 2, 0)).x() - shown->x();
            const QImage shot = shown->grab().toImage();
            return screen.contains(shown->geometry())
                   && shown->y() == button->mapToGlobal(QPoint(0, button->height())).y()
                   && qAlpha(shot.pixel(tipX, 6)) == 255 && qAlpha(shot.pixel(tipX - 30, 6)) == 0;
        };
        QVERIFY(followed());
        // Maximised (each button then at the screen's edge), back, and a little wider.
        for (const QRect &geometry : {QRect(screen.topLeft(), QSize(screen.width(), 200)),
                                      QRect(200, 100, 300, 200), QRect(200, 100, 400, 200)}) {
            window.setGeometry(geometry);
            KAVLO_TRY_VERIFY(followed());
        }
        QCOMPARE(popover.popoverWindow(), shown);
        QCOMPARE(log, QStringList({"willShow", "didShow"})); // moved, not shown again
    }
}

void TestKWTPopover::closesWithAnchorWindow()
{
    kavlo::test::RealAnimations fades;
    Host host;
    KWTPopover popover(makeContent());
    QStringList log;
    recordBlocks(popover, log);
    popover.setAnimates(false);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    popover.setAnimates(true); // even a fading popover goes at once with its window
    popover.setFadeDuration(10);
    host.window->hide();
    QVERIFY(!popover.isShown());
    QCOMPARE(log, QStringList({"willShow", "didShow", "willClose", "didClose"}));

    host.window->show();
    popover.setAnimates(false);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    log.clear();
    host.window.reset(); // the anchor's window goes away altogether
    QVERIFY(!popover.isShown());
    QCOMPARE(log, QStringList({"willClose", "didClose"}));
}

// A section view leaving the window takes along, at once and through their close steps, the
// popovers shown at it or owned by it and those shown from them; others stay.
void TestKWTPopover::closesThePopoversOfALeavingView()
{
    kavlo::test::RealAnimations fades;
    Host host{};
    auto *section = new QWidget(host.window.get());
    section->setGeometry(0, 0, 600, 300);
    host.anchor->setParent(section);
    host.anchor->show();
    section->show();
    QWidget *elsewhere = new QPushButton(QStringLiteral("Elsewhere"), host.window.get());
    elsewhere->setGeometry(20, 340, 100, 30);
    elsewhere->show();

    const auto shown = [](KWTPopover &popover, QWidget *at) {
        popover.setAnimates(false);
        popover.showRelativeToRect(QRectF(), at, KWTPopoverEdgeBelow);
        popover.setAnimates(true); // a fade would leave it over the next view
        popover.setFadeDuration(10);
    };
    KWTPopover atTheSection(makeContent());
    QStringList log;
    recordBlocks(atTheSection, log);
    shown(atTheSection, host.anchor);
    KWTPopover fromThePopover(makeContent(QSize(120, 80)));
    shown(fromThePopover, atTheSection.contentViewController()->findChild<QLineEdit *>());
    auto *ownedBySection = new KWTPopover(makeContent(QSize(120, 80)), section);
    ownedBySection->setAnimates(false);
    ownedBySection->showRelativeToRect(QRectF(700, 100, 20, 20), nullptr, KWTPopoverEdgeBelow);
    KWTPopover atAnotherView(makeContent(QSize(120, 80)));
    shown(atAnotherView, elsewhere);
    QVERIFY(atTheSection.isShown() && fromThePopover.isShown() && ownedBySection->isShown());

    KWTPopover::closePopoversOf(section);
    QVERIFY(!atTheSection.isShown());
    QCOMPARE(log, QStringList({"willShow", "didShow", "willClose", "didClose"}));
    QVERIFY(!fromThePopover.isShown());
    QVERIFY(!ownedBySection->isShown());
    QVERIFY(atAnotherView.isShown());
    KWTPopover::closePopoversOf(nullptr); // nothing to do
    QVERIFY(atAnotherView.isShown());
}

void TestKWTPopover::ownsContent()
{
    QPointer<QWidget> neverShown = makeContent();
    QPointer<QWidget> shown = makeContent();
    {
        Host host;
        KWTPopover idle(neverShown);
        KWTPopover used(shown);
        used.setAnimates(false);
        used.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
        used.close();
    }
    QVERIFY(!neverShown);
    QVERIFY(!shown);
}

void TestKWTPopover::screenshotBesideButton()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
    auto *content = new QWidget;
    auto *label = new QLineEdit(QStringLiteral("A popover below its button"), content);
    label->setGeometry(20, 20, 260, 26);
    content->resize(300, 120);
    KWTPopover popover(content);
    popover.setAnimates(false);
    popover.showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeBelow);
    QVERIFY(QTest::qWaitForWindowExposed(popover.popoverWindow()));

    const QImage shot = composedScreenshot(host.window.get(), popover);
    // Straight below the button's middle the arrow is white; beside the arrow the host shows.
    const QPoint tip = host.anchor->geometry().center();
    const int arrowY = host.anchor->geometry().bottom() + 12;
    QCOMPARE(QColor(shot.pixel(tip.x(), arrowY)), QColor(Qt::white));
    QVERIFY(QColor(shot.pixel(tip.x() - 30, arrowY)) != QColor(Qt::white)
            || host.window->palette().color(QPalette::Window) == Qt::white);

    const QString folder = qEnvironmentVariable("KAVLO_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        shot.save(folder + QStringLiteral("/popover-composed.png"));
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QVERIFY(QTest::qWaitForWindowExposed(popover.popoverWindow()));
            host.window->screen()->grabWindow(0).save(folder + QStringLiteral("/popover-screen.png"));
        }
    }
}

KAVLO_TEST_MAIN(TestKWTPopover)
#include "tst_kwtpopover.moc"
