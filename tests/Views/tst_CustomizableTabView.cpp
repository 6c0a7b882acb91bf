/*
 * Checks a tab view whose strip of segments and stack of pages must agree on count, order and
 * selection. The first cases call the static geometry functions with plain rectangles; the later
 * ones build real views, add or remove pages, and send mouse and key events to the strip. A choice
 * by the user travels from the strip to the pages and out through selectedTabChanged, while a
 * selection made in code moves both without the signal. Adding an item replaces the strip, so a
 * pointer to it must be fetched again afterwards.
 */
#include "Views/CustomizableTabView.h"
#include "Views/ZRSegmentedControl.h"

#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolTip>
#include <QtTest>

class CustomizableTabViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlFrames_data();
    void controlFrames();
    void bezelAndPlate();
    void startsCentredAtTheTopWithTheRebuildSize();
    void placeholderItemsOfAViewMadeInCode();
    void addingAnItemRebuildsAndKeepsTheSelection();
    void removingTheSelectedItemKeepsControlAndPagesInStep();
    void choosingASegmentTellsOnceButCodeSelectionDoesNot();
    void theKeyboardReachesTheSegmentsAndChoosesWithArrows();
    void tabMeetsTheSegmentsBeforeThePageBelowThem();
    void shownViewSizesTheControlToFit();
    void aSqueezedSegmentNamesItsLabelInATooltip();
    void drawsTheBandLighterThanTheInsideOfTheBezel();

private:
    // The label has no parent yet; the caller owns it until it is added to a view.
    static QWidget *page(const QString &text) { return new QLabel(text); }

    // A page for each label added to `view`, identified "a", "b", "c", ... in turn; the pages.
    static QList<QWidget *> addPages(CustomizableTabView &view, const QStringList &labels)
    {
        QList<QWidget *> pages;
        for (const QString &label : labels) {
            // Worked out before the page is appended, while the size is still the new page's
            // index: 0 gives "a", 1 gives "b".
            const QString identifier(QChar(char16_t(u'a' + pages.size())));
            pages << page(identifier);
            view.addTabViewItem(pages.last(), label, identifier);
        }
        return pages;
    }
};

// One table serves two functions: rows with rebuild true use the item count and ignore the natural
// width, the others do the reverse.
void CustomizableTabViewTest::controlFrames_data()
{
    QTest::addColumn<bool>("rebuild"); // rebuild frame, or the layout before drawing
    QTest::addColumn<int>("items");
    QTest::addColumn<double>("natural");
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<QRectF>("expected");

    // A rebuild allows 70 for each item plus 12: 3 * 70 + 12 = 222, centred at (600 - 222) / 2 =
    // 189.
    QTest::newRow("3 items in 600") << true << 3 << 0.0 << QRectF(0, 0, 600, 300) << QRectF(189, 0, 222, 32);
    // The wanted 222 does not fit, so the width is cut to 200 - 2 * 16 = 168, which leaves 16 free
    // on both sides.
    QTest::newRow("3 items in 200") << true << 3 << 0.0 << QRectF(0, 0, 200, 300) << QRectF(16, 0, 168, 32);
    QTest::newRow("no items") << true << 0 << 0.0 << QRectF(0, 0, 600, 300) << QRectF(294, 0, 12, 32);
    // The frame is relative to the origin of the bounds: 10 + (400 - 152) / 2 = 134, and the top
    // follows to 20.
    QTest::newRow("offset bounds") << true << 2 << 0.0 << QRectF(10, 20, 400, 300) << QRectF(134, 20, 152, 32);
    QTest::newRow("layout: natural width") << false << 0 << 150.0 << QRectF(0, 0, 600, 300) << QRectF(225, 0, 150, 24);
    // The side margins of 16 apply here as well: 300 - 32 = 268 in place of the natural 400.
    QTest::newRow("layout: narrow view") << false << 0 << 400.0 << QRectF(0, 0, 300, 300) << QRectF(16, 0, 268, 24);
}

void CustomizableTabViewTest::controlFrames()
{
    QFETCH(bool, rebuild);
    QFETCH(int, items);
    QFETCH(double, natural);
    QFETCH(QRectF, bounds);
    const QRectF frame = rebuild ? CustomizableTabView::reworkControlFrame(items, bounds)
                                 : CustomizableTabView::layoutControlFrame(natural, 24, bounds);
    QTEST(frame, "expected");
}

void CustomizableTabViewTest::bezelAndPlate()
{
    // The bezel is inset by 8 at the sides, 10 at the top and 6 at the bottom: 300 - 10 - 6 = 284.
    QCOMPARE(CustomizableTabView::bezelRect(QRectF(0, 0, 600, 300)), QRectF(8, 10, 584, 284));
    // The plate is inset by 2 at the left, top and right but by 3 at the bottom, so 32 becomes 27.
    QCOMPARE(CustomizableTabView::plateRect(QRectF(189, 0, 222, 32)), QRectF(191, 2, 218, 27));
    // The page sits inside the bezel, below the control.
    const QRectF content = CustomizableTabView::contentRect(QRectF(0, 0, 600, 300), QRectF(250, 0, 100, 24));
    // Four units are kept free inside the bezel at the sides and bottom, and below the control:
    // left 8 + 4 = 12, top 24 + 4 = 28, bottom 294 - 4 = 290, so the height is 262.
    QCOMPARE(content, QRectF(12, 28, 576, 262));
}

void CustomizableTabViewTest::startsCentredAtTheTopWithTheRebuildSize()
{
    CustomizableTabView view;
    view.resize(600, 300);
    addPages(view, {"Alpha", "Beta", "Gamma"});
    // The view has not been shown, so the control still has the rebuild frame of 70 per item plus
    // 12, not the width its labels need.
    QCOMPARE(view.segmentedControl()->geometry(), QRect(189, 0, 222, 32));
    QCOMPARE(view.segmentedControl()->segmentCount(), 3);
    QCOMPARE(view.segmentedControl()->label(2), QStringLiteral("Gamma"));
    QCOMPARE(view.maxWidth(), double(view.segmentedControl()->naturalSize().width()));

    CustomizableTabView narrow;
    narrow.resize(200, 300);
    for (const char *label : {"Alpha", "Beta", "Gamma"})
        narrow.addTabViewItem(page(label), label);
    // 168 is the 200 of the view less a margin of 16 on both sides.
    QVERIFY(narrow.segmentedControl()->width() <= 168);
}

// Placeholders have to be asked for: a view made without the argument starts empty, and its
// control then reports segment -1 as selected.
void CustomizableTabViewTest::placeholderItemsOfAViewMadeInCode()
{
    CustomizableTabView view(CustomizableTabView::StartItems::Placeholders);
    QCOMPARE(view.numberOfTabViewItems(), 2);
    QCOMPARE(view.identifier(0), QStringLiteral("1"));
    QCOMPARE(view.label(0), QStringLiteral("Tab"));
    QCOMPARE(view.identifier(1), QStringLiteral("2"));
    QCOMPARE(view.label(1), QStringLiteral("View"));
    QCOMPARE(view.segmentedControl()->segmentCount(), 2);
    QCOMPARE(view.segmentedControl()->selectedSegment(), 0);

    CustomizableTabView empty;
    QCOMPARE(empty.numberOfTabViewItems(), 0);
    QCOMPARE(empty.segmentedControl()->selectedSegment(), -1);
    // Defaults for colours nobody set.
    QCOMPARE(empty.backgroundColor().red(), 228);
    QCOMPARE(empty.windowBackgroundColor().red(), 237);
    QCOMPARE(empty.bezelColor().red(), 85);
}

void CustomizableTabViewTest::addingAnItemRebuildsAndKeepsTheSelection()
{
    CustomizableTabView view;
    view.resize(600, 300);
    addPages(view, {"A", "B", "C"});
    view.selectTabViewItemWithIdentifier("b");
    // A QPointer turns null when its object is deleted, which the last check relies on; a plain
    // pointer would be left dangling.
    QPointer<ZRSegmentedControl> before = view.segmentedControl();

    view.addTabViewItem(page("d"), "D", "d");
    QVERIFY(view.segmentedControl() != before.data());
    QCOMPARE(view.findChildren<ZRSegmentedControl *>().size(), 1); // the old one is gone from the view
    QCOMPARE(view.segmentedControl()->segmentCount(), 4);
    QCOMPARE(view.segmentedControl()->label(3), QStringLiteral("D"));
    // "b" was at index 1 before the rebuild, and the new control must take that over along with
    // the pages.
    QCOMPARE(view.segmentedControl()->selectedSegment(), 1);
    QCOMPARE(view.indexOfSelectedTabViewItem(), 1);
    // The old control leaves the view at once but may be deleted later. No event loop runs inside
    // this function, so the pending deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(before.isNull());
}

void CustomizableTabViewTest::removingTheSelectedItemKeepsControlAndPagesInStep()
{
    CustomizableTabView view;
    QWidget *a = page("a"), *b = page("b"), *c = page("c");
    view.addTabViewItem(a, "A");
    view.addTabViewItem(b, "B");
    view.addTabViewItem(c, "C");
    view.selectTabViewItem(b);

    view.removeTabViewItem(b);
    // Removal hands the page back without a parent. From here the caller owns it and has to delete
    // it.
    QVERIFY(b->parent() == nullptr);
    delete b;
    QCOMPARE(view.numberOfTabViewItems(), 2);
    QCOMPARE(view.segmentedControl()->segmentCount(), 2);
    // Which neighbour takes over is left open; what counts is that a page is selected and that the
    // control shows the same index.
    const int selected = view.indexOfSelectedTabViewItem();
    QVERIFY(selected >= 0);
    QCOMPARE(view.segmentedControl()->selectedSegment(), selected);

    // Unknown views, indexes and identifiers change nothing.
    QLabel stranger;
    view.removeTabViewItem(&stranger);
    // The expected warning must be announced before the call that logs it; the test also fails if
    // the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "CustomizableTabView: no item at index 5");
    view.selectTabViewItemAtIndex(5);
    QTest::ignoreMessage(QtWarningMsg, "CustomizableTabView: no item with identifier \"zz\"");
    view.selectTabViewItemWithIdentifier("zz");
    QCOMPARE(view.indexOfSelectedTabViewItem(), selected);
}

void CustomizableTabViewTest::choosingASegmentTellsOnceButCodeSelectionDoesNot()
{
    CustomizableTabView view;
    view.resize(600, 300);
    const QList<QWidget *> pages = addPages(view, {"Alpha", "Beta", "Gamma"});
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The spy starts after the pages are added, so it counts just the signals from the steps
    // below.
    QSignalSpy told(&view, &CustomizableTabView::selectedTabChanged);

    ZRSegmentedControl *control = view.segmentedControl();
    QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(2).center().toPoint());
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.at(0).at(0).toInt(), 2);
    QCOMPARE(view.selectedTabViewItem(), pages[2]);
    QVERIFY(pages[2]->isVisible());
    QVERIFY(!pages[0]->isVisible());

    // Three changes from code, to 0, 1 and 2: the count of signals stays at 1, yet the control has
    // to follow to segment 2.
    view.selectTabViewItemAtIndex(0);
    view.selectTabViewItemWithIdentifier("b");
    view.selectTabViewItem(pages[2]);
    QCOMPARE(told.size(), 1);
    QCOMPARE(control->selectedSegment(), 2);

    // A press that leaves the segment before release chooses nothing.
    QTest::mousePress(control, Qt::LeftButton, {}, control->segmentRect(0).center().toPoint());
    // Neither the pressed segment 0 nor segment 1 under the release is chosen; page 2 stays.
    QTest::mouseRelease(control, Qt::LeftButton, {}, control->segmentRect(1).center().toPoint());
    QCOMPARE(told.size(), 1);
    QCOMPARE(view.indexOfSelectedTabViewItem(), 2);
}

// The segments stand above the pages: Tab meets them first, also after the control is made anew
// for an item added later.
void CustomizableTabViewTest::tabMeetsTheSegmentsBeforeThePageBelowThem()
{
    // Pages as screens make them: a container of fields, made before it is added.
    auto pageWithField = [](QLineEdit *&field) {
        // The field has a parent before the page joins the view, so the view has to place a whole
        // subtree in the focus chain, not a single widget.
        auto *page = new QWidget;
        field = new QLineEdit(page);
        return page;
    };
    QWidget form;
    auto *before = new QLineEdit(&form);
    auto *view = new CustomizableTabView(&form);
    view->setGeometry(0, 40, 600, 300);
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    view->addTabViewItem(pageWithField(first), "Alpha", "a");
    view->addTabViewItem(pageWithField(second), "Beta", "b");
    auto *after = new QLineEdit(&form);
    form.resize(600, 380);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto walk = [&] {
        QList<QWidget *> reached;
        // The focus chain is a ring, so the walk ends on coming back to its start. It does not
        // look at visibility, which is why the field on the unselected page is found too.
        for (QWidget *w = before->nextInFocusChain(); w != before; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                reached.append(w);
        return reached;
    };
    QCOMPARE(walk(), (QList<QWidget *>{view->segmentedControl(), first, second, after}));
    // An item added later: its page follows the others.
    QLineEdit *third = nullptr;
    view->addTabViewItem(pageWithField(third), "Gamma", "c");
    const QList<QWidget *> reached = walk();
    // The control is asked for again because adding "Gamma" made a new one; the comparison covers
    // the four entries from it on.
    QCOMPARE(reached.mid(reached.indexOf(view->segmentedControl()), 4),
             (QList<QWidget *>{view->segmentedControl(), first, second, third}));
}

// Without the keyboard reaching the strip, the pages after the first (an item's purchase and
// details, the reports' choices) were out of reach without a mouse.
void CustomizableTabViewTest::theKeyboardReachesTheSegmentsAndChoosesWithArrows()
{
    QWidget form;
    auto *name = new QLineEdit(&form);
    auto *view = new CustomizableTabView(&form);
    view->setGeometry(0, 40, 600, 300);
    const QList<QWidget *> pages = addPages(*view, {"Alpha", "Beta", "Gamma"});
    view->selectTabViewItemAtIndex(0);
    form.resize(600, 340);
    form.show();
    // An active window is needed, not just an exposed one: otherwise focusWidget() would not
    // report the field.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    name->setFocus();
    QSignalSpy told(view, &CustomizableTabView::selectedTabChanged);

    // A click chooses without taking the keyboard from the field.
    ZRSegmentedControl *control = view->segmentedControl();
    QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(1).center().toPoint());
    QCOMPARE(QApplication::focusWidget(), name);
    view->selectTabViewItemAtIndex(0);
    // Throws away the signal of the click, so the count at the end is of key presses alone.
    told.clear();

    QTest::keyClick(name, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control);
    QTest::keyClick(control, Qt::Key_Right);
    QCOMPARE(view->selectedTabViewItem(), pages[1]);
    QVERIFY(pages[1]->isVisible());
    QTest::keyClick(control, Qt::Key_Right);
    QTest::keyClick(control, Qt::Key_Right); // the last one stays
    QCOMPARE(view->selectedTabViewItem(), pages[2]);
    QTest::keyClick(control, Qt::Key_Left);
    QCOMPARE(view->selectedTabViewItem(), pages[1]);
    QCOMPARE(control->selectedSegment(), 1);
    // Four key presses but three signals: right to 1, right to 2, no move at the end, left to 1.
    // The arrows do not wrap round.
    QCOMPARE(told.size(), 3);
    QCOMPARE(told.last().at(0).toInt(), 1);
}

void CustomizableTabViewTest::shownViewSizesTheControlToFit()
{
    CustomizableTabView view;
    view.resize(600, 300);
    view.addTabViewItem(page("a"), "Alpha");
    view.addTabViewItem(page("b"), "Beta");
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect frame = view.segmentedControl()->geometry();
    QCOMPARE(frame.width(), int(view.maxWidth()));
    QCOMPARE(frame.height(), view.segmentedControl()->naturalSize().height());
    // Whole-pixel rounding can move the centre by one, since QRect::center() rounds too: a width
    // of 150 from x = 225 has its centre at 299.
    QVERIFY(qAbs(frame.center().x() - 300) <= 1);
    QCOMPARE(frame.top(), 0);

    view.resize(100, 300); // narrower than the labels
    // 100 less the two margins of 16; the labels get less than they need, but the control does not
    // run into the edges.
    QCOMPARE(view.segmentedControl()->width(), 68);
    // Pages stay inside the bezel, below the control.
    const QRect pages = view.findChild<QStackedWidget *>("tabViewPages")->geometry();
    // The bezel of a 100 by 300 view: 100 - 16 = 84 wide and 300 - 16 = 284 high.
    QVERIFY(QRect(8, 10, 84, 284).contains(pages));
    QVERIFY(pages.top() > view.segmentedControl()->geometry().bottom());
}

void CustomizableTabViewTest::drawsTheBandLighterThanTheInsideOfTheBezel()
{
    CustomizableTabView view;
    view.resize(300, 200);
    view.addTabViewItem(new QWidget, "One");
    view.setBezelColor(QColor(0, 0, 0));
    const QImage image = view.grab().toImage();
    // In a 300 by 200 view the bezel spans x from 8 to 292, so 2 and 297 both fall in the band
    // outside it.
    QCOMPARE(image.pixelColor(2, 100), QColor(237, 237, 237)); // the band outside the bezel
    QCOMPARE(image.pixelColor(297, 150), QColor(237, 237, 237));
    // The page is a bare QWidget that paints nothing, so the view's own background shows through
    // at this point.
    QCOMPARE(image.pixelColor(150, 150), QColor(228, 228, 228)); // deep inside
    // The inner shadow falls along the top-left edges, down and to the right of the band.
    QVERIFY(image.pixelColor(10, 100).red() < 200);
    QVERIFY(image.pixelColor(286, 100).red() >= 220); // little along the bottom-right ones
}

// Squeezed by its neighbours (the dashboard's pie bar), the control showed "…", "A…", "P…": no
// way to tell which segment shows names, amounts or percentages.
void CustomizableTabViewTest::aSqueezedSegmentNamesItsLabelInATooltip()
{
    ZRSegmentedControl control(QStringLiteral("amounts"), {QStringLiteral("Name"), QStringLiteral("Amount"),
                                                           QStringLiteral("Percent")});
    // Sends the help event straight to the control, so no hover delay is involved. The segment's
    // place is worked out at each call, because resizing the control moves the segments. No
    // tooltip gives a null string.
    auto tooltipAt = [&control](int segment) {
        QToolTip::hideText();
        const QPoint at = control.segmentRect(segment).center().toPoint();
        QHelpEvent help(QEvent::ToolTip, at, control.mapToGlobal(at));
        QApplication::sendEvent(&control, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    control.resize(control.naturalSize());
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QCOMPARE(tooltipAt(1), QString()); // the label shows whole: nothing to add

    // 60 pixels for three labels is too narrow for any of them to show whole, so all three must be
    // named in full.
    control.resize(60, control.naturalSize().height());
    const QStringList expected{QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Percent")};
    for (int segment = 0; segment < 3; ++segment)
        QCOMPARE(tooltipAt(segment), expected.at(segment));
    QToolTip::hideText();
}

KAVLO_TEST_MAIN(CustomizableTabViewTest)
#include "tst_CustomizableTabView.moc"
