// The selection picker: search, single and multi select, what it posts, its rows and avatars.

#include "AnchorHost.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRShownText.h"
#include "PostRecorder.h"
#include "ShownText.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "Views/DXAvatarImageView.h"
#include "Views/GenericSelectionVC.h"
#include "Views/HoverTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImages.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The ID is the name in capitals, so two records with the same name would share an ID. The record
// is handed out by shared pointer, which is how a test can read isSelected from its own list after
// the picker has ticked a row.
GenericSelectionRecordPtr record(const QString &name, const QString &subtitle = QString(), const QImage &image = {})
{
    auto r = std::make_shared<GenericSelectionRecord>();
    r->ID = name.toUpper();
    r->name = name;
    r->subtitle = subtitle;
    r->image = image;
    return r;
}

// Keeps the order of the names, so list[i] in a test is the record of names[i] and, with no search
// active, the record of table row i.
QList<GenericSelectionRecordPtr> records(const QStringList &names)
{
    QList<GenericSelectionRecordPtr> list;
    for (const QString &name : names)
        list.append(record(name));
    return list;
}

QStringList names(const QList<GenericSelectionRecordPtr> &list)
{
    return kavlo::test::textsOf(list, &GenericSelectionRecord::name);
}

// Draws a head and shoulders on a 64 by 64 canvas. The head spans y 11 to 37; the lower ellipse
// starts at y 46 and would reach 94, so the canvas edge cuts it off at the shoulders.
QImage portrait(QColor color)
{
    return kavlo::test::shapesOnLighterGround(
        color, QSize(64, 64), 160,
        [](QPainter &painter) {
            painter.drawEllipse(QPointF(32, 24), 13, 13);
            painter.drawEllipse(QPointF(32, 70), 26, 24);
        },
        QImage::Format_ARGB32);
}

// A picker configured the way the screens do it, shown on its own.
struct Picker
{
    // Must stay declared before vc: members are initialised in declaration order, and vc is bound
    // to what this pointer owns. The controller is destroyed along with the Picker.
    std::unique_ptr<GenericSelectionVC> owned;
    GenericSelectionVC &vc;

    // `twin`: the GenericItemSelectionVC variant.
    Picker(const QList<GenericSelectionRecordPtr> &list, bool multi, float borderWidth = 2.0f, bool twin = false)
        : owned(twin ? new GenericItemSelectionVC : new GenericSelectionVC)
        , vc(*owned)
    {
        // The records and settings go in first and reloadData then builds the rows from them. A
        // test that changes a setting or the records later has to call reloadData again, as the
        // avatar and cell reuse tests do.
        vc.setSelectionRecords(list);
        vc.setUnknownImageName(QStringLiteral("Empty"));
        vc.setMultiSelect(multi);
        vc.setBorderWidth(borderWidth);
        vc.setViewTitle(QStringLiteral("Select tags"));
        vc.reloadData();
        // Does not wait for the window to appear. Tests that depend on final geometry or on
        // keyboard focus wait for exposure or activation themselves.
        vc.show();
    }

    // Gives null when the row has no cell at the moment, for example after it was scrolled out of
    // view. Cells are reused for other records, so fetch the cell again after a search or scroll
    // instead of keeping the pointer.
    GenericSelCellView *cell(int row) const
    {
        return vc.cellAtRow(row);
    }
    // Clicks the name label rather than the check box, so this exercises the click on the row
    // itself. The row must have a cell, since the result of cell() is used unchecked.
    void clickRow(int row) const { QTest::mouseClick(cell(row)->nameField, Qt::LeftButton); }
    void search(const QString &text) const
    {
        // Starts from an empty field, so a second search replaces the first text instead of adding
        // to it.
        vc.searchField->clear();
        // One character of 128 or above is enough to switch to insert: "café" goes in as a whole
        // because é is 233, while "ab" is typed and filters first by "a" and then by "ab".
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(vc.searchField, text); // as typed, one report per keystroke
        else
            vc.searchField->insert(text); // the test keyboard types ASCII only
    }
};


} // namespace

class TestGenericSelectionVC : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in the order they are declared and pairs a slot with its table by
    // the _data suffix, so search_data feeds search once for each of its rows.
    void search_data();
    void search();
    void ticksSurviveTheSearch();
    void singleSelectClickChooses();
    void multiSelectClickToggles();
    void keysChooseTheSelectedRow();
    void selectAndCloseWithNothingTicked();
    void buttonsOfEachMode_data();
    void buttonsOfEachMode();
    void rowTexts();
    void aLongNameEndsInAnEllipsisWithinItsRow();
    void aVeryLongTextIsHandedOnlyWhatTheRowCanShow();
    void avatars();
    void reusedCellShowsNewRecord();
    void longListMakesCellsForVisibleRowsOnly();
    void screenshotMultiSelectPicker();
    void listIsTheHoverTableKit();
    void twinChoosesLikeThePicker();
    void twinDiffersInItsTwoPoints();
};

void TestGenericSelectionVC::search_data()
{
    QTest::addColumn<QStringList>("all");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");

    // Each list is chosen so that at least one name must drop out. For "ab", Cable matches in its
    // middle and ÁBC at its start once the accent is ignored, while Box has a b but no "ab".
    const QStringList letters{"Cable", "ÁBC", "Box"};
    QTest::newRow("case and accents ignored, order kept") << letters << "ab" << QStringList{"Cable", "ÁBC"};
    QTest::newRow("capitals typed") << letters << "AB" << QStringList{"Cable", "ÁBC"};
    // Folding works in both directions: an accent in the typed text also finds the name written
    // without one.
    QTest::newRow("accent typed") << QStringList{"Café", "Cafe", "Tea"} << "café" << QStringList{"Café", "Cafe"};
    // Accents are ignored but punctuation is not: the apostrophe has to be present in the name, so
    // ONeil is left out.
    QTest::newRow("apostrophe") << QStringList{"O'Neil", "ONeil"} << "o'n" << QStringList{"O'Neil"};
    // The percent sign is matched as itself. In "100 cotton" the last 0 is followed by a space, so
    // "0%" is not found there.
    QTest::newRow("percent sign") << QStringList{"100% cotton", "100 cotton"} << "0%" << QStringList{"100% cotton"};
    // As a regular expression "[a" would be an unfinished character class; here it has to match as
    // plain text.
    QTest::newRow("pattern characters") << QStringList{"[a] note", "a note", "a*b"} << "[a" << QStringList{"[a] note"};
    // Read as a wildcard, the star would let all three names through; as plain text it leaves the
    // one name that contains it.
    QTest::newRow("star") << QStringList{"[a] note", "a note", "a*b"} << "*" << QStringList{"a*b"};
    QTest::newRow("no match") << letters << "zz" << QStringList{};
}

void TestGenericSelectionVC::search()
{
    QFETCH(QStringList, all);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    Picker picker(records(all), false);

    picker.search(text);
    QCOMPARE(names(picker.vc.shownRecords()), shown);
    // The table's own row count has to follow the filtered list, otherwise rows would be drawn or
    // clicked that have no record behind them.
    QCOMPARE(picker.vc.mainTableView->numberOfRows(), shown.size());
    // With no match there is no row 0, so asking for its cell would give nothing to read.
    if (!shown.isEmpty())
        QCOMPARE(picker.cell(0)->nameField->text(), shown.first());

    picker.vc.searchField->clear(); // everything again
    QCOMPARE(names(picker.vc.shownRecords()), all);
}

void TestGenericSelectionVC::ticksSurviveTheSearch()
{
    // A search renumbers the rows, so a tick has to belong to the record and not to the row
    // number. Cable is row 0 with and without the search, while Box moves from row 2 to having no
    // row at all.
    const auto list = records({"Cable", "ÁBC", "Box"});
    Picker picker(list, true);

    // A screen reader names each tick box by its row's record.
    QCOMPARE(QAccessible::queryAccessibleInterface(picker.cell(2)->selectCtl)->text(QAccessible::Name), QStringLiteral("Box"));
    QTest::mouseClick(picker.cell(2)->selectCtl, Qt::LeftButton); // Box, unfiltered
    picker.search(QStringLiteral("ca"));
    QCOMPARE(QAccessible::queryAccessibleInterface(picker.cell(0)->selectCtl)->text(QAccessible::Name), QStringLiteral("Cable"));
    QCOMPARE(names(picker.vc.shownRecords()), QStringList{"Cable"});
    // The tick given to Box must not show up on the row that is now first.
    QVERIFY(!picker.cell(0)->selectCtl->isChecked());
    QTest::mouseClick(picker.cell(0)->selectCtl, Qt::LeftButton); // Cable, while filtered
    QVERIFY(list[0]->isSelected);

    // Select while Box is hidden by the search: both ticks count, in list order.
    kavlo::test::PostRecorder posts;
    QTest::mouseClick(picker.vc.selectBtn, Qt::LeftButton);
    // Box was ticked before Cable, yet Cable comes first: the result is gathered by walking the
    // full record list, not in the order of ticking and not from the filtered rows.
    QCOMPARE(names(picker.vc.selectedRecords), QStringList({"Cable", "Box"}));
    QCOMPARE(posts.names(), QStringList{ZRNotification::GenericSelectSelected});

    // With the filter gone the boxes are filled from the records again: rows 0 and 2 ticked, row 1
    // in between untouched.
    picker.vc.searchField->clear();
    QVERIFY(picker.cell(0)->selectCtl->isChecked());
    QVERIFY(!picker.cell(1)->selectCtl->isChecked());
    QVERIFY(picker.cell(2)->selectCtl->isChecked());
}

void TestGenericSelectionVC::singleSelectClickChooses()
{
    const auto list = records({"Kitchen", "Garage", "Attic"});
    Picker picker(list, false);
    // A second open picker with a record of the same name as one in the first. It shows that a
    // choice stays within the picker where it was made.
    Picker other(records({"Kitchen"}), false);
    kavlo::test::PostRecorder posts;

    picker.clickRow(1);

    QCOMPARE(posts.names(), QStringList{ZRNotification::GenericSelectSelected});
    QCOMPARE(qvariant_cast<QObject *>(posts.object(0)), &picker.vc); // the picker itself, so each screen knows its own
    QCOMPARE(picker.vc.selectedRecords, QList<GenericSelectionRecordPtr>{list[1]});
    QVERIFY(picker.vc.selectionMade);
    QVERIFY(list[1]->isSelected);
    QVERIFY(!list[0]->isSelected);
    QVERIFY(!other.vc.selectionMade);

    // The empty area below the rows is no row.
    const QRectF below = picker.vc.mainTableView->rowBounds(2).translated(0, picker.vc.mainTableView->rowHeight());
    // Rows are numbered from 0, so row 2 is the last of three, and its bounds moved down by one
    // row height give the place where a fourth row would be.
    QTest::mouseClick(picker.vc.mainTableView->viewport(), Qt::LeftButton, {}, below.center().toPoint());
    // Still the one post from the click on row 1; the click on empty space added none.
    QCOMPARE(posts.count(), 1);
}

void TestGenericSelectionVC::multiSelectClickToggles()
{
    const auto list = records({"Kitchen", "Garage"});
    Picker picker(list, true);
    kavlo::test::PostRecorder posts;

    // Clicking the row away from its check box has to change both the box on screen and the record
    // behind it; the second click undoes both.
    picker.clickRow(0);
    QVERIFY(picker.cell(0)->selectCtl->isChecked());
    QVERIFY(list[0]->isSelected);
    picker.clickRow(0);
    QVERIFY(!picker.cell(0)->selectCtl->isChecked());
    QVERIFY(!list[0]->isSelected);

    // A click on the check box itself is the check box's alone: ticked once, not toggled back.
    QTest::mouseClick(picker.cell(1)->selectCtl, Qt::LeftButton);
    QVERIFY(picker.cell(1)->selectCtl->isChecked());
    QVERIFY(list[1]->isSelected);
    QTest::mouseClick(picker.cell(1)->selectCtl, Qt::LeftButton);
    QVERIFY(!list[1]->isSelected);

    // Ticking is silent in multi select: nothing is posted and selectedRecords stays empty until
    // the Select button collects the ticks.
    QVERIFY(posts.names().isEmpty());
    QVERIFY(picker.vc.selectedRecords.isEmpty());
}

// Without a mouse the rows could be moved through but none chosen or ticked.
void TestGenericSelectionVC::keysChooseTheSelectedRow()
{
    const auto single = records({"Kitchen", "Garage", "Attic"});
    {
        // The braces end this picker's life before the second one is created, so the two windows
        // do not compete for activation. Key events need the active window.
        Picker picker(single, false);
        QVERIFY(QTest::qWaitForWindowActive(&picker.vc));
        kavlo::test::PostRecorder posts;
        QTest::keyClick(picker.vc.mainTableView, Qt::Key_Return); // no row selected: nothing
        QVERIFY(posts.names().isEmpty());
        // Selecting the row by code is not a choice yet; it only marks the row that Return then
        // acts on.
        picker.vc.mainTableView->selectRow(1);
        QTest::keyClick(picker.vc.mainTableView, Qt::Key_Return);
        QCOMPARE(posts.names(), QStringList{ZRNotification::GenericSelectSelected});
        QCOMPARE(picker.vc.selectedRecords, QList<GenericSelectionRecordPtr>{single[1]});
    }

    const auto multi = records({"Kitchen", "Garage"});
    Picker picker(multi, true);
    QVERIFY(QTest::qWaitForWindowActive(&picker.vc));
    kavlo::test::PostRecorder posts;
    // In multi select Space toggles the selected row, and Return must leave the tick as it is. Row
    // 0 is checked at the end to show that the key reached the selected row alone.
    picker.vc.mainTableView->selectRow(1);
    QTest::keyClick(picker.vc.mainTableView, Qt::Key_Space);
    QVERIFY(picker.cell(1)->selectCtl->isChecked());
    QVERIFY(multi[1]->isSelected);
    QTest::keyClick(picker.vc.mainTableView, Qt::Key_Return); // the Select button's key, not a tick
    QVERIFY(multi[1]->isSelected);
    QTest::keyClick(picker.vc.mainTableView, Qt::Key_Space);
    QVERIFY(!multi[1]->isSelected);
    QVERIFY(!multi[0]->isSelected);
    QVERIFY(posts.names().isEmpty());
}

void TestGenericSelectionVC::selectAndCloseWithNothingTicked()
{
    // This record is not in the picker's list, so if it is still in selectedRecords afterwards it
    // can only be the value set here.
    const auto earlier = record(QStringLiteral("Chosen before"));
    Picker picker(records({"Kitchen", "Garage"}), true);
    picker.vc.selectedRecords = {earlier};
    kavlo::test::PostRecorder posts;
    QTest::mouseClick(picker.vc.selectBtn, Qt::LeftButton);
    // Select posts even when nothing is ticked, so a receiver cannot take the post to mean that
    // new ticks were made. The earlier selection is left standing rather than being emptied.
    QCOMPARE(posts.names(), QStringList{ZRNotification::GenericSelectSelected});
    QCOMPARE(qvariant_cast<QObject *>(posts.object(0)), &picker.vc);
    QCOMPARE(picker.vc.selectedRecords, QList<GenericSelectionRecordPtr>{earlier});
}

void TestGenericSelectionVC::buttonsOfEachMode_data()
{
    QTest::addColumn<bool>("multi");
    QTest::newRow("single") << false;
    QTest::newRow("multi") << true;
}

void TestGenericSelectionVC::buttonsOfEachMode()
{
    QFETCH(bool, multi);
    Picker picker(records({"Kitchen"}), multi);
    QCOMPARE(picker.vc.titleLabel->text(), QStringLiteral("Select tags"));
    // isVisible is true only if the parents are shown too, so these checks rely on the Picker
    // having called show. Multi select has Select and its own close button; single select has the
    // other close button and no tick boxes.
    QCOMPARE(picker.vc.selectBtn->isVisible(), multi);
    QCOMPARE(picker.vc.closeBtn->isVisible(), multi);
    QCOMPARE(picker.vc.closeBtn2->isVisible(), !multi);
    QCOMPARE(picker.cell(0)->selectCtl->isVisible(), multi);

    kavlo::test::PostRecorder posts;
    // Whichever close button the mode shows, the outcome is the same: one closed post that carries
    // the picker, and no selection.
    QTest::mouseClick(multi ? picker.vc.closeBtn : picker.vc.closeBtn2, Qt::LeftButton);
    QCOMPARE(posts.names(), QStringList{ZRNotification::GenericSelectClosed});
    QCOMPARE(qvariant_cast<QObject *>(posts.object(0)), &picker.vc);
    QVERIFY(picker.vc.selectedRecords.isEmpty());
}

void TestGenericSelectionVC::rowTexts()
{
    Picker picker({record(QStringLiteral("Lamp"), QStringLiteral("Living room")), record(QStringLiteral("Rug"))}, false);
    QCOMPARE(picker.cell(0)->nameField->text(), QStringLiteral("Lamp"));
    QCOMPARE(picker.cell(0)->descField->text(), QStringLiteral("Living room"));
    QCOMPARE(picker.cell(1)->descField->text(), QString("")); // no subtitle: an empty line

    // Names and subtitles are shown as written, also when they read like markup.
    Picker markup({record(QStringLiteral("<b>Bob</b> & Co"), QStringLiteral("<i>bob</i>@example.org")),
                   record(QStringLiteral("Desk <small> lamp"), QStringLiteral("a < b &amp; c"))},
                  false);
    for (int row = 0; row < 2; ++row) {
        // As rich text these would lose their tags, and "&amp;" would turn into a single "&". The
        // comparison is with the record's own strings, so any such reading fails the test.
        QCOMPARE(kavlo::test::shownText(markup.cell(row)->nameField), markup.vc.selectionRecords.at(row)->name);
        QCOMPARE(kavlo::test::shownText(markup.cell(row)->descField), markup.vc.selectionRecords.at(row)->subtitle);
    }
}

// A tag or item name longer than the row was cut off mid-letter at the row's edge, with nothing to
// tell it went on (and the picker's rows were laid out wider than the list).
void TestGenericSelectionVC::aLongNameEndsInAnEllipsisWithinItsRow()
{
    const QString longName =
        QStringLiteral("Insured under the household contents policy with the extended accidental damage cover");
    Picker picker({record(longName, longName), record(QStringLiteral("Fragile"))}, true);
    QVERIFY(QTest::qWaitForWindowExposed(&picker.vc));
    GenericSelCellView *cell = picker.cell(0);
    QVERIFY(cell);
    for (QLabel *field : {cell->nameField, cell->descField}) {
        // QRect::right() is the last pixel inside the rectangle, x + width - 1, so being smaller
        // than the cell's width means that the whole label lies within the cell.
        QVERIFY2(field->geometry().right() < cell->width(), qPrintable(field->objectName()));
        QCOMPARE(field->text(), longName); // only its drawing is cut
    }
    // The name as drawn: an ellipsis where it is cut, no letter beyond the label's room.
    const QFontMetrics metrics(cell->nameField->font());
    const QString shown = metrics.elidedText(longName, Qt::ElideRight, cell->nameField->contentsRect().width());
    // Makes sure the name really is too long for the label. If it fitted, the image comparison
    // below would pass without showing anything about the cut.
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QImage drawn(cell->nameField->size(), QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    // Renders without the window background flag, so the white fill stays behind the text and
    // matches the ground of the expected image.
    cell->nameField->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage expected(drawn.size(), QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(cell->nameField->font());
        // The expected drawing takes font, colour, rectangle and alignment from the label, so the
        // only thing left to differ is the text that was drawn.
        painter.setPen(cell->nameField->palette().color(cell->nameField->foregroundRole()));
        painter.drawText(cell->nameField->contentsRect(), int(cell->nameField->alignment()), shown);
    }
    // QImage equality also covers size and format, which is why both images are created with the
    // same ones.
    QCOMPARE(drawn, expected);
}

// A tag or an item named with a pasted manual: each row measured its whole text at every layout.
// The row is handed the text's start and draws what it drew with the whole text; choosing the row
// gives the record, whole.
void TestGenericSelectionVC::aVeryLongTextIsHandedOnlyWhatTheRowCanShow()
{
    // The sentence has 47 characters with its final space, so 2200 copies make 103400, above the
    // limit checked on the next line.
    const QString longText = QStringLiteral("Pasted manual: check the chain and the brakes. ").repeated(2200);
    QVERIFY(longText.size() > 100000);
    Picker picker({record(longText, longText), record(QStringLiteral("Fragile"))}, false);
    QVERIFY(QTest::qWaitForWindowExposed(&picker.vc));
    GenericSelCellView *cell = picker.cell(0);
    QVERIFY(cell);
    for (QLabel *field : {cell->nameField, cell->descField}) {
        // One character more than the limit is allowed, for a mark added after the cut. The next
        // check takes the last character off for the same reason: what remains must be the exact
        // start of the long text.
        QVERIFY2(field->text().size() <= zrstring::kMostShownInLine + 1, qPrintable(field->objectName()));
        QVERIFY(longText.startsWith(field->text().chopped(1)));
        const QFontMetrics metrics(field->font());
        const int room = field->contentsRect().width();
        // The shortened text must still be longer than the label can show. Only then does eliding
        // it give the same result as eliding the full text.
        QCOMPARE(metrics.elidedText(field->text(), Qt::ElideRight, room), metrics.elidedText(longText, Qt::ElideRight, room));
    }
    // The record keeps the full name; the shortening concerns the label alone and must not leak
    // into what the caller receives.
    picker.clickRow(0);
    QCOMPARE(picker.vc.selectedRecords.size(), 1);
    QCOMPARE(picker.vc.selectedRecords.first()->name, longText);
}

void TestGenericSelectionVC::avatars()
{
    const QImage photo = portrait(Qt::darkCyan);
    const auto list = QList<GenericSelectionRecordPtr>{record(QStringLiteral("No photo")),
                                                       record(QStringLiteral("Photo"), QString(), photo)};
    {
        // Border width 0 matters here: it is what makes the picker hide the avatar of a record
        // without an image. The second block uses the default width of 2 and gets a placeholder
        // for the same record.
        Picker picker(list, true, 0);
        QVERIFY(picker.cell(0)->photoField->isHidden()); // no image, no border: no avatar
        QVERIFY(!picker.cell(1)->photoField->isHidden());
        QCOMPARE(picker.cell(1)->photoField->contentLayers().constLast(), photo);
        QCOMPARE(picker.cell(1)->photoField->avImage(), photo);
    }
    {
        Picker picker(list, false);
        // These come after the constructor has already filled the rows, hence the extra reloadData
        // before the avatar is read.
        picker.vc.setUnknownImageName(QStringLiteral("UnknownContact"));
        picker.vc.setRadius(3);
        picker.vc.reloadData();
        DXAvatarImageView *avatar = picker.cell(0)->photoField;
        QVERIFY(!avatar->isHidden());
        // The picture is the last of the content layers, for a placeholder as well as for a photo.
        QCOMPARE(avatar->contentLayers().constLast(), ZRImages::image(QStringLiteral("UnknownContact")));
        QVERIFY(avatar->avImage().isNull()); // shown, not kept as the avatar's picture
        QCOMPARE(avatar->cornerRadius(), 3.0);
        QCOMPARE(avatar->borderWidth(), 2.0f);
        QCOMPARE(avatar->borderColor(), QColor::fromRgbF(1.0f, 149.0f / 255.0f, 0.0f, 0.5f));
    }
}

void TestGenericSelectionVC::reusedCellShowsNewRecord()
{
    const QImage photo = portrait(Qt::darkRed);
    const auto bare = record(QStringLiteral("Bare"));
    const auto pictured = record(QStringLiteral("Pictured"), QString(), photo);
    // Goes from no photo to photo and back on a single cell. Border width 0 makes the bare record
    // hide its avatar, so a picture left over from the previous record would be noticed.
    Picker picker({bare}, false, 0);
    GenericSelCellView *cell = picker.cell(0);
    QVERIFY(cell->photoField->isHidden());

    picker.vc.setSelectionRecords({pictured});
    picker.vc.reloadData();
    QCOMPARE(picker.cell(0), cell); // the same cell, filled anew
    QVERIFY(!cell->photoField->isHidden());
    QCOMPARE(cell->photoField->contentLayers().constLast(), photo);
    QCOMPARE(cell->nameField->text(), QStringLiteral("Pictured"));

    // The way back is the harder half: filling the cell has to hide the avatar again, not just
    // show it when there is an image.
    picker.vc.setSelectionRecords({bare});
    picker.vc.reloadData();
    QVERIFY(cell->photoField->isHidden());
}

void TestGenericSelectionVC::longListMakesCellsForVisibleRowsOnly()
{
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many << QStringLiteral("Item %1").arg(i);
    Picker picker(records(many), true);
    QVERIFY(QTest::qWaitForWindowExposed(&picker.vc));

    // Whole rows that fit, plus one for a row partly visible at each edge. With a viewport of 300
    // and rows of 40 that would be 7 + 2 = 9 cells for 2000 records.
    const int visibleRows = picker.vc.mainTableView->viewport()->height() / picker.vc.mainTableView->rowHeight() + 2;
    QVERIFY(picker.vc.findChildren<GenericSelCellView *>().size() <= visibleRows);

    QScrollBar *bar = picker.vc.mainTableView->verticalScrollBar();
    bar->setValue(bar->maximum());
    // The same limit after jumping to the end: cells for the new rows must not pile up on top of
    // those for the old ones.
    QVERIFY(picker.vc.findChildren<GenericSelCellView *>().size() <= visibleRows);
    QVERIFY(picker.cell(1999));
    QCOMPARE(picker.cell(1999)->nameField->text(), QStringLiteral("Item 1999"));
    // The first row has scrolled out of view, so its cell is gone and cellAtRow answers null.
    QVERIFY(!picker.cell(0));

    picker.clickRow(1999);
    QVERIFY(picker.vc.selectionRecords.last()->isSelected);
}

// The list is the program's click-reporting table, its rows drawn by the selection row look: a
// click selects the row and the row shows the selection outline.
void TestGenericSelectionVC::listIsTheHoverTableKit()
{
    Picker picker(records({"Cable", "Box"}), true);
    QVERIFY(QTest::qWaitForWindowExposed(&picker.vc));
    QVERIFY(qobject_cast<HoverTableView *>(picker.vc.mainScrollView));
    QVERIFY(picker.vc.rowViewForRow(picker.vc.mainTableView, 0) == ZRRowViewKind::GenericSelRowView);
    // One click does two things in multi select: it makes the row the table's selected row and it
    // ticks the record.
    picker.clickRow(1);
    QCOMPARE(picker.vc.mainTableView->selectedRow(), 1);
    QVERIFY(picker.vc.selectionRecords.at(1)->isSelected);
}

// Everything but the two differences is the picker's own behaviour.
void TestGenericSelectionVC::twinChoosesLikeThePicker()
{
    const auto list = records({"Cable", "ÁBC", "Box"});
    Picker picker(list, false, 2.0f, true);
    QCOMPARE(picker.vc.objectName(), QStringLiteral("GenericItemSelectionVC"));
    picker.search(QStringLiteral("ab"));
    QCOMPARE(names(picker.vc.shownRecords()), QStringList({"Cable", "ÁBC"}));
    kavlo::test::PostRecorder posts;
    // Row 1 of the filtered rows. The search drops just the last name, so here the filtered row
    // number and the index in the list agree.
    picker.clickRow(1);
    QCOMPARE(posts.names(), QStringList{ZRNotification::GenericSelectSelected});
    QCOMPARE(qvariant_cast<QObject *>(posts.object(0)), &picker.vc);
    QCOMPARE(picker.vc.selectedRecords, QList<GenericSelectionRecordPtr>{list[1]});
    QTest::mouseClick(picker.vc.closeBtn2, Qt::LeftButton);
    QCOMPARE(posts.names().last(), ZRNotification::GenericSelectClosed);
}

void TestGenericSelectionVC::twinDiffersInItsTwoPoints()
{
    const auto list = QList<GenericSelectionRecordPtr>{record(QStringLiteral("No photo")), record(QStringLiteral("Other"))};
    for (const bool twin : {false, true}) {
        // Both passes share the same records, and each pass ends with list[0] ticked. Without the
        // reset the click in the second pass would untick it and the last check would fail.
        for (const auto &r : list)
            r->isSelected = false;
        Picker picker(list, true, 0, twin);
        // A record without image, border 0: the picker hides the avatar, the twin shows the placeholder.
        QCOMPARE(picker.cell(0)->photoField->isHidden(), !twin);
        // A check box outside the table that carries row 1 as its tag: only the twin reads the tag.
        QCheckBox loose;
        loose.setProperty("tag", 1);
        loose.setChecked(true);
        // Calls the handler directly with a box that sits in no row. The picker cannot tie it to a
        // record and leaves list[1] alone; the twin takes the tag 1 as the row number and ticks
        // list[1].
        picker.vc.selectionCheckBoxHandler(&loose);
        QCOMPARE(list[1]->isSelected, twin);
        // A box in the table ticks its own record in both.
        QTest::mouseClick(picker.cell(0)->selectCtl, Qt::LeftButton);
        QVERIFY(list[0]->isSelected);
    }
}

void TestGenericSelectionVC::screenshotMultiSelectPicker()
{
    const kavlo::test::AnchorHost anchorHost({100, 50, 760, 540}, {"Tags", {40, 240, 100, 30}});
    QWidget &host = *anchorHost.window;
    QPushButton *button = anchorHost.anchor;
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    auto *vc = new GenericSelectionVC;
    KWTPopover popover(vc);
    // Without the animation the popover is in its final state when it is captured.
    popover.setAnimates(false);
    popover.setBehavior(KWTPopoverBehaviorTransient);
    popover.setCanBecomeKey(true);
    auto list = QList<GenericSelectionRecordPtr>{
        record(QStringLiteral("Anna Berg"), QStringLiteral("Neighbour"), portrait(QColor(40, 120, 200))),
        record(QStringLiteral("Bruno Costa"), QStringLiteral("Brother"), portrait(QColor(200, 90, 40))),
        record(QStringLiteral("Chloé Dubois"), QStringLiteral("Colleague")),
        record(QStringLiteral("David Eriksen"), QString(), portrait(QColor(60, 160, 90))),
        record(QStringLiteral("Eva Fischer"), QStringLiteral("Friend")),
    };
    // Set on the record before the picker has seen it; the row's box must come up ticked when the
    // popover opens.
    list[1]->isSelected = true;
    // The list is captured by value, but its entries are shared pointers, so the picker gets the
    // same records. The block fills the picker as part of showing, and the cast holds because the
    // popover was built with a GenericSelectionVC.
    popover.willShowBlock = [list](KWTPopover *p) {
        auto *picker = static_cast<GenericSelectionVC *>(p->contentViewController());
        picker->setSelectionRecords(list);
        picker->setUnknownImageName(QStringLiteral("UnknownContact"));
        picker->setMultiSelect(true);
        picker->setViewTitle(QStringLiteral("Select the borrowers"));
        picker->reloadData();
    };
    popover.showRelativeToRect(QRectF(), button, KWTPopoverEdgeRight);
    QVERIFY(QTest::qWaitForWindowExposed(popover.popoverWindow()));
    QCOMPARE(popover.backgroundView()->popoverEdge(), quint32(KWTPopoverEdgeRight));
    QVERIFY(vc->cellAtRow(1)->selectCtl->isChecked());

    QImage shot(host.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::white);
    {
        QPainter painter(&shot);
        host.render(&painter);
        // The popover is a window of its own and is missing from the host's rendering, so it is
        // painted on top, offset by the difference of the two window positions. Whatever reaches
        // beyond the host's size is cut off.
        painter.drawImage(popover.popoverWindow()->pos() - host.pos(), popover.popoverWindow()->grab().toImage());
    }
    // Files are written only when this variable names a folder; the checks above run either way.
    const QString folder = qEnvironmentVariable("KAVLO_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        shot.save(folder + QStringLiteral("/picker-composed.png"));
        // Grabbing window 0 captures the whole screen as the window system shows it, unlike the
        // image composed above, and is done on the X11 platform only.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QVERIFY(QTest::qWaitForWindowExposed(popover.popoverWindow()));
            host.screen()->grabWindow(0).save(folder + QStringLiteral("/picker-screen.png"));
        }
    }
}

// The moc include after this line is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
KAVLO_TEST_MAIN(TestGenericSelectionVC)
#include "tst_genericselectionvc.moc"
