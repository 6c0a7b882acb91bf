// The picker popover made from a description: what its picker shows once the popover opens, and
// that a record list or setting the description leaves out keeps the picker's own.

#include "AnchorHost.h"
#include "TestSupport.h"
#include "Views/GenericSelectionVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRPickerPopover.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// Checks how zrPickerPopover turns a ZRPickerSettings into a KWTPopover holding a
// GenericSelectionVC. The settings are given when the popover is made, but the records reach the
// picker when showRelativeToRect opens it, so the tests look at the picker both before and after
// that call. One test runs over a table of modes, radii and border widths, where an unset optional
// must leave the picker's own value in place. The other alters the settings after the popover is
// made and opens it twice, to show that the popover works from its own copy.
QList<GenericSelectionRecordPtr> pickerRows(const QStringList &names)
{
    QList<GenericSelectionRecordPtr> rows;
    for (const QString &name : names) {
        // The ID and the name differ in case, as in "KITCHEN" and "Kitchen", so the two cannot be
        // swapped unnoticed.
        auto row = kavlo::test::named<GenericSelectionRecord>(name.toUpper(), name);
        rows << row;
    }
    return rows;
}

using OptionalFloat = std::optional<float>;

} // namespace

// Makes the optional a type that a test column can hold. The macro must stand at global scope, so
// it follows the end of the namespace.
Q_DECLARE_METATYPE(OptionalFloat)

class TestPickerPopover : public QObject
{
    Q_OBJECT

private slots:
    void pickerShowsTheDescription_data();
    void pickerShowsTheDescription();
    void reopenedPopoverShowsTheSameRows();
};

void TestPickerPopover::pickerShowsTheDescription_data()
{
    QTest::addColumn<bool>("multi");
    // An empty optional means the setting is left out, which is not the same as an explicit 0.
    QTest::addColumn<OptionalFloat>("radius");
    QTest::addColumn<OptionalFloat>("borderWidth");
    QTest::addColumn<QString>("objectName");
    // The expected values are plain floats. Each value in a row must have exactly its column's
    // type, hence the f suffixes in the rows and OptionalFloat() for an unset setting.
    QTest::addColumn<float>("shownRadius");
    QTest::addColumn<float>("shownBorderWidth");
    QTest::newRow("single, the picker's own avatars")
        << false << OptionalFloat() << OptionalFloat() << QString() << 0.0f << 2.0f;
    // The border width of 0 is a given value and must replace the picker's own 2.
    QTest::newRow("multi, rounded without border")
        << true << OptionalFloat(3.0f) << OptionalFloat(0.0f) << QStringLiteral("listPicker") << 3.0f << 0.0f;
    // The reverse case: the border width is left out, so the 2 stays, although a radius is given.
    QTest::newRow("multi, square, default border")
        << true << OptionalFloat(0.0f) << OptionalFloat() << QStringLiteral("tagPicker") << 0.0f << 2.0f;
}

void TestPickerPopover::pickerShowsTheDescription()
{
    QFETCH(bool, multi);
    QFETCH(OptionalFloat, radius);
    QFETCH(OptionalFloat, borderWidth);
    QFETCH(QString, objectName);
    QFETCH(float, shownRadius);
    QFETCH(float, shownBorderWidth);

    // Declared before the popover because its window becomes the popover's parent and its anchor
    // is what the popover opens against.
    const kavlo::test::AnchorHost host({100, 50, 700, 500}, {"Pick", {40, 200, 100, 30}});
    ZRPickerSettings settings;
    settings.records = pickerRows({"Kitchen", "Garage", "Attic"});
    settings.unknownImageName = QStringLiteral("UnknownContact");
    settings.multiSelect = multi;
    settings.radius = radius;
    settings.borderWidth = borderWidth;
    settings.title = QStringLiteral("Select a room");
    settings.objectName = objectName;

    // A QPointer, so that it turns null by itself when the popover is deleted; the last check
    // relies on that.
    QPointer<KWTPopover> popover = zrPickerPopover(settings, host.window.get());
    QCOMPARE(popover->parent(), host.window.get());
    // An editor's popover: takes the keyboard, white, closed only by the program or Escape.
    QVERIFY(popover->canBecomeKey());
    QCOMPARE(popover->fillColor(), QColor(Qt::white));
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(popover->behavior(), quint64(KWTPopoverBehaviorApplicationDefined));

    auto *picker = qobject_cast<GenericSelectionVC *>(popover->contentViewController());
    QVERIFY(picker);
    // Unnamed, the picker keeps its own name.
    QCOMPARE(picker->objectName(), objectName.isEmpty() ? QStringLiteral("GenericSelectionVC") : objectName);
    QVERIFY(picker->selectionRecords.isEmpty()); // filled as the popover opens, not before

    popover->showRelativeToRect(QRectF(host.anchor->rect()), host.anchor, KWTPopoverEdgeRight);
    QVERIFY(popover->isShown());
    QCOMPARE(picker->selectionRecords, settings.records);
    QCOMPARE(picker->shownRecords().size(), 3);
    QCOMPARE(picker->unknownImageName, QStringLiteral("UnknownContact"));
    QCOMPARE(picker->multiSelect, multi);
    QCOMPARE(picker->Radius, shownRadius);
    QCOMPARE(picker->BorderWidth, shownBorderWidth);
    QCOMPARE(picker->titleLabel->text(), QStringLiteral("Select a room"));
    // Reloaded after the mode was set: the buttons are those of the mode.
    QCOMPARE(picker->selectBtn->isVisible(), multi);
    // Exactly one of the two buttons shows: selectBtn when several rows may be chosen, closeBtn2
    // when one may.
    QCOMPARE(picker->closeBtn2->isVisible(), !multi);
    // A cell for row 0 shows that the rows were really built and the records not just stored.
    QVERIFY(picker->cellAtRow(0));

    KWTPopover::release(popover);
    // The deletion may wait for the event loop, so the check turns the loop until the pointer is
    // null.
    QTRY_VERIFY(!popover);
}

void TestPickerPopover::reopenedPopoverShowsTheSameRows()
{
    const kavlo::test::AnchorHost host({100, 50, 700, 500}, {"Pick", {40, 200, 100, 30}});
    ZRPickerSettings settings;
    settings.records = pickerRows({"Kitchen", "Garage"});
    settings.title = QStringLiteral("Select a room");
    // Nothing releases this popover by hand; it goes with the host window, its parent.
    KWTPopover *popover = zrPickerPopover(settings, host.window.get());
    // The caller's description may change afterwards; the popover keeps what it was given.
    settings.records = pickerRows({"Cellar"});
    settings.title = QStringLiteral("Changed");

    auto *picker = qobject_cast<GenericSelectionVC *>(popover->contentViewController());
    QVERIFY(picker);
    for (int opening = 0; opening < 2; ++opening) {
        popover->showRelativeToRect(QRectF(host.anchor->rect()), host.anchor, KWTPopoverEdgeRight);
        QVERIFY(popover->isShown());
        // Two rows are Kitchen and Garage. One row would mean that the changed settings leaked in,
        // and four on the second pass that opening adds to the old rows instead of replacing them.
        QCOMPARE(picker->shownRecords().size(), 2);
        QCOMPARE(picker->titleLabel->text(), QStringLiteral("Select a room"));
        popover->close();
        // The popover must be really gone before the loop opens it again, or the second pass would
        // prove nothing about reopening.
        QTRY_VERIFY(!popover->isShown());
    }
}

KAVLO_TEST_MAIN(TestPickerPopover)
#include "tst_PickerPopover.moc"
