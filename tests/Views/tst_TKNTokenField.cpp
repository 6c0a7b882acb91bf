// The token field: tokens take their tag's colours by exact name, a click makes the token bold
// (with a thick outline for a known tag) and reaches the delegate, and a delegate's own cells
// bypass the colouring.

#include "TestImages.h"
#include "TestSupport.h"
#include "Views/TKNTokenField.h"
#include "Views/ZRColorUtilities.h"

#include <QAccessible>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

namespace {

const QHash<QString, QColor> kColours{
    {"WHITE", QColor("#ffffff")}, {"WHITE_LINE", QColor("#bbbbbb")}, {"WHITE_TEXT", QColor("#222222")},
    {"BLUE", QColor("#2f7fe0")},  {"BLUE_LINE", QColor("#1a4f90")},  {"BLUE_TEXT", QColor("#f0f6ff")},
    {"RED", QColor("#e03030")},   {"RED_LINE", QColor("#901a1a")},   {"RED_TEXT", QColor("#fff0f0")},
};

ZRM_TagsPtr tag(const QString &name, const QString &colour)
{
    auto t = std::make_shared<ZRM_Tags>();
    t->ID = name + QStringLiteral("-id");
    t->name = name;
    t->hexColorString = colour;
    return t;
}

struct Recorder : TKNTokenFieldDelegate
{
    QList<TKNTokenField *> clicks;
    QStringList selectedAtClick;
    void didClickOnToken(TKNTokenField *field) override
    {
        clicks << field;
        selectedAtClick << field->objectValue().value(field->selectedTokenIndex());
    }
};

} // namespace

class TestTKNTokenField : public QObject
{
    Q_OBJECT

    void clickToken(TKNTokenField &field, int index)
    {
        QTest::mouseClick(&field, Qt::LeftButton, {}, field.tokenRect(index).center().toPoint());
    }

private Q_SLOTS:
    void initTestCase()
    {
        TKNTokenField::setTagColorLookup([](const QString &name) { return kColours.value(name); });
    }
    void cleanupTestCase() { TKNTokenField::setTagColorLookup({}); }

    void tokensTakeTheColoursOfTheFirstTagWithTheirExactName_data()
    {
        QTest::addColumn<bool>("withTags");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("colour");
        QTest::newRow("known tag") << true << "Kitchen" << "BLUE";
        QTest::newRow("the first of two tags with one name") << true << "Garage" << "RED";
        QTest::newRow("no tag of that name") << true << "Attic" << "WHITE";
        QTest::newRow("letter case differs") << true << "kitchen" << "WHITE";
        QTest::newRow("no tags at all") << false << "Kitchen" << "WHITE";
    }
    void tokensTakeTheColoursOfTheFirstTagWithTheirExactName()
    {
        QFETCH(bool, withTags);
        QFETCH(QString, token);
        QFETCH(QString, colour);
        TKNTokenField field;
        if (withTags)
            field.setCategoryTags(ZRRecordList<ZRM_Tags>{tag("Kitchen", "BLUE"), tag("Garage", "RED"),
                                                         tag("Garage", "BLUE")});
        const TKNTokenAttachmentCell cell = field.tokenFieldCell(token);
        QCOMPARE(cell.stringValue, token);
        QCOMPARE(cell.fillColor, kColours.value(colour));
        QCOMPARE(cell.outlineColor, kColours.value(colour + "_LINE"));
        // The text colour follows the fill's lightness, not the table's text colour.
        QCOMPARE(cell.textColor, zrcolor::readableTextColor(cell.fillColor));
        QCOMPARE(cell.outlineWeight, 1.0f);
        QCOMPARE(cell.font.weight(), QFont::Normal);
        QCOMPARE(cell.font.pixelSize(), 11);
    }

    void aClickMakesTheTokenBoldAndTellsTheDelegate()
    {
        TKNTokenField field;
        Recorder recorder;
        field.setDelegate(&recorder);
        field.setObjectValue({"Kitchen", "Garage", "Attic"});
        field.setCategoryTags(ZRRecordList<ZRM_Tags>{tag("Kitchen", "BLUE"), tag("Garage", "RED")});
        field.resize(300, 30);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));

        clickToken(field, 0);
        QCOMPARE(recorder.clicks, QList<TKNTokenField *>{&field});
        QCOMPARE(recorder.selectedAtClick, QStringList{"Kitchen"});
        QCOMPARE(field.selectedTokenName(), QStringLiteral("Kitchen"));
        QCOMPARE(field.tokenFieldCell("Kitchen").font.weight(), QFont::Bold);
        QCOMPARE(field.tokenFieldCell("Kitchen").outlineWeight, 3.0f);

        clickToken(field, 1);  // the bold font and thick outline move
        QCOMPARE(field.tokenFieldCell("Kitchen").font.weight(), QFont::Normal);
        QCOMPARE(field.tokenFieldCell("Kitchen").outlineWeight, 1.0f);
        QCOMPARE(field.tokenFieldCell("Garage").outlineWeight, 3.0f);

        clickToken(field, 2);  // no tag: bold, thin outline
        QCOMPARE(field.tokenFieldCell("Attic").font.weight(), QFont::Bold);
        QCOMPARE(field.tokenFieldCell("Attic").outlineWeight, 1.0f);
        QCOMPARE(recorder.selectedAtClick, QStringList({"Kitchen", "Garage", "Attic"}));

        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(295, 15));  // beside the tokens
        QCOMPARE(recorder.clicks.size(), 3);

        // The clicked name stays bold when the tokens change.
        field.setObjectValue({"Attic", "Kitchen"});
        QCOMPARE(field.tokenFieldCell("Attic").font.weight(), QFont::Bold);
    }

    void aDelegatesOwnCellsBypassTheColouring()
    {
        struct OwnCells : TKNTokenFieldDelegate
        {
            std::optional<TKNTokenAttachmentCell> tokenField(TKNTokenField *, const QString &token) override
            {
                TKNTokenAttachmentCell cell;
                cell.stringValue = token.toUpper();
                cell.fillColor = Qt::green;
                return cell;
            }
        } own;
        TKNTokenField field;
        field.setDelegate(&own);
        field.setCategoryTags(ZRRecordList<ZRM_Tags>{tag("Kitchen", "BLUE")});
        const TKNTokenAttachmentCell cell = field.tokenFieldCell("Kitchen");
        QCOMPARE(cell.stringValue, QStringLiteral("KITCHEN"));
        QCOMPARE(cell.fillColor, QColor(Qt::green));
    }

    void theSelectedTokenCanBeRemovedOnlyWhenEditable()
    {
        TKNTokenField field;
        field.setObjectValue({"Kitchen", "Garage"});
        field.resize(300, 30);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QSignalSpy changed(&field, &TKNTokenField::objectValueChanged);

        field.setEditable(false);
        clickToken(field, 1);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.objectValue(), QStringList({"Kitchen", "Garage"}));

        field.setEditable(true);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.objectValue(), QStringList{"Kitchen"});
        QCOMPARE(changed.count(), 1);
        QTest::keyClick(&field, Qt::Key_Backspace);  // nothing selected any more
        QCOMPARE(field.objectValue(), QStringList{"Kitchen"});
    }

    // After the tags changed under it (ticked off in the tag picker), the position picked out
    // before held another tag, and Delete removed that one, not the tag that was picked.
    void deleteNeverTakesATokenThatMovedIntoThePickedPlace()
    {
        TKNTokenField field;
        field.resize(300, 30);
        field.setObjectValue({"Kitchen", "Garage", "Attic"});
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        clickToken(field, 2); // Attic
        QCOMPARE(field.selectedTokenIndex(), 2);

        field.setObjectValue({"Kitchen", "Attic", "Cellar"}); // Garage gone: Cellar where Attic was
        QCOMPARE(field.selectedTokenIndex(), -1);
        QTest::keyClick(&field, Qt::Key_Delete);
        QCOMPARE(field.objectValue(), QStringList({"Kitchen", "Attic", "Cellar"}));

        clickToken(field, 1); // Attic again
        field.setObjectValue({"Kitchen", "Attic", "Cellar", "Loft"}); // a tag added after it
        QCOMPARE(field.selectedTokenIndex(), 1);
        QTest::keyClick(&field, Qt::Key_Delete);
        QCOMPARE(field.objectValue(), QStringList({"Kitchen", "Cellar", "Loft"}));
    }

    // Tab reached the field but no key acted on it, so the tag filter (whose one token opens the
    // choice of tags) could not be used without a mouse, and nothing showed the keyboard there.
    void theKeyboardPicksOutAndPressesTokens()
    {
        QWidget window;
        auto *before = new QPushButton(QStringLiteral("Before"), &window);
        auto *field = new TKNTokenField(&window);
        field->setGeometry(0, 40, 300, 30);
        Recorder recorder;
        field->setDelegate(&recorder);
        field->setObjectValue({"Kitchen", "Garage", "Attic"});
        window.resize(320, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        const QImage unfocused = field->grab().toImage();

        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field);
        QVERIFY(field->grab().toImage() != unfocused);  // the keyboard shows
        QCOMPARE(field->selectedTokenIndex(), -1);

        // Space with nothing picked out presses the first token.
        QTest::keyClick(field, Qt::Key_Space);
        QCOMPARE(recorder.selectedAtClick, QStringList{"Kitchen"});
        QCOMPARE(field->selectedTokenName(), QStringLiteral("Kitchen"));

        struct Step
        {
            Qt::Key key;
            int index;
        };
        const Step steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1}};
        for (const Step &step : steps) {
            QTest::keyClick(field, step.key);
            QCOMPARE(field->selectedTokenIndex(), step.index);
        }
        QCOMPARE(recorder.clicks.size(), 1);  // picking out is no press
        QTest::keyClick(field, Qt::Key_Space);
        QCOMPARE(recorder.selectedAtClick, QStringList({"Kitchen", "Garage"}));
        QCOMPARE(QApplication::focusWidget(), field);

        // What the arrows picked out is what Delete removes.
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(field->objectValue(), QStringList({"Kitchen", "Garage"}));
        QTest::keyClick(field, Qt::Key_Left);  // from none picked out: the last
        QCOMPARE(field->selectedTokenIndex(), 1);
    }

    // A list row's field takes a click to pick a token out; on an item without tags the click gave
    // the empty field a frame that looked like a box to type into, which took no typing.
    void anEmptyFieldThatTakesNoTypingShowsNoFrame()
    {
        QWidget window;
        auto *before = new QPushButton(QStringLiteral("Before"), &window);
        auto *field = new TKNTokenField(&window);
        field->setGeometry(0, 40, 300, 30);
        field->setEditable(false);
        field->setFocusPolicy(Qt::ClickFocus);
        window.resize(320, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        const QImage unfocused = field->grab().toImage();
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(150, 15));
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->grab().toImage(), unfocused);

        // With tokens the keyboard still shows, and an editable empty field still shows it.
        field->setObjectValue({"Kitchen"});
        const QImage withToken = field->grab().toImage();
        before->setFocus();
        QVERIFY(field->grab().toImage() != withToken);
        field->setObjectValue({});
        field->setEditable(true);
        before->setFocus();
        const QImage editableUnfocused = field->grab().toImage();
        field->setFocus(Qt::MouseFocusReason);
        QVERIFY(field->grab().toImage() != editableUnfocused);
    }

    // A screen reader meets the field as a list of its tokens: each named, the picked-out one
    // selected, and the reader's press presses a token as a click does.
    void aScreenReaderReadsTheTokensAndPressesThem()
    {
        TKNTokenField field;
        Recorder recorder;
        field.setDelegate(&recorder);
        field.setObjectValue({QStringLiteral("Kitchen"), QStringLiteral("Insured")});
        field.resize(300, 40);
        field.show();

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&field);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 2);
        QCOMPARE(list->child(0)->role(), QAccessible::ListItem);
        QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("Kitchen"));
        QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("Insured"));
        QCOMPARE(list->indexOfChild(list->child(1)), 1);
        QVERIFY(!list->child(1)->state().selected);

        list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(recorder.selectedAtClick, QStringList{QStringLiteral("Insured")});
        QVERIFY(list->child(1)->state().selected);
        QVERIFY(!list->child(0)->state().selected);

        field.setObjectValue({QStringLiteral("Kitchen")});
        QCOMPARE(list->childCount(), 1);
    }

    // A tag name longer than the field ran off its edge: the token's end and the rest of the
    // name were cut away with no sign that anything was missing.
    void aTokenLongerThanTheFieldIsShortenedToIt()
    {
        const QString longName = QStringLiteral("Insured under the household contents policy with accidental cover");
        TKNTokenField field;
        field.setCategoryTags(ZRRecordList<ZRM_Tags>{tag(longName, "BLUE"), tag("Kitchen", "RED")});
        field.setObjectValue({"Kitchen", longName, "Attic"});
        field.resize(200, field.heightForWidth(200));
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));

        const QRectF inside = QRectF(field.rect());
        for (int i = 0; i < 3; ++i)
            QVERIFY2(inside.contains(field.tokenRect(i)), qPrintable(QString::number(i)));
        QCOMPARE(field.tokenRect(1).width(), 200.0 - 4);  // the whole width between the margins

        // Its end is drawn: the outline's colour stands at the token's right end.
        const QRectF token = field.tokenRect(1);
        const QImage shot = field.grab().toImage();
        const QPoint end(int(token.right()) - 1, int(token.center().y()));
        QVERIFY(kavlo::test::colorNear(shot.pixelColor(end), kColours.value("BLUE_LINE"), 60));
        clickToken(field, 1);
        QCOMPARE(field.selectedTokenName(), longName);

        // The pointer on it reads the whole name; a token shown whole has nothing to add.
        auto tooltipAt = [&field](int index) {
            QToolTip::hideText();
            const QPoint at = field.tokenRect(index).center().toPoint();
            QHelpEvent help(QEvent::ToolTip, at, field.mapToGlobal(at));
            QApplication::sendEvent(&field, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tooltipAt(0), QString());
        QCOMPARE(tooltipAt(1), longName);
        QToolTip::hideText();
    }

    // More tokens than the field's lines hold: the next line was drawn cut through by the
    // field's bottom edge (a list row's tags, the half-hidden second line unreadable). Only whole
    // lines show now, and "+N" at the end of the last one counts the tokens held back.
    void onlyWholeLinesOfTokensShow_data()
    {
        QTest::addColumn<int>("maximumLines");
        QTest::addColumn<int>("heightInLines"); // 0: one line and a half
        QTest::addColumn<int>("linesShown");
        QTest::newRow("one line and a half of room") << 0 << 0 << 1;
        QTest::newRow("two lines of room") << 0 << 2 << 2;
        QTest::newRow("at most one line, room for three") << 1 << 3 << 1;
    }
    void onlyWholeLinesOfTokensShow()
    {
        QFETCH(int, maximumLines);
        QFETCH(int, heightInLines);
        QFETCH(int, linesShown);
        QStringList names;
        for (const char *name : {"Insured", "Under warranty", "Fragile", "High value", "Gift", "To sell",
                                 "Electronics", "Подарок от бабушки", "Ελληνικά αντικείμενα", "Kitchen", "Tools", "A"})
            names << QString::fromUtf8(name);
        TKNTokenField field;
        field.setMaximumLineCount(maximumLines);
        field.setObjectValue(names);
        const int line = field.minimumSizeHint().height(); // one line with its margins
        const int lineStep = line - 1;                     // the margins, less the spacing
        const int height = heightInLines == 0 ? line + line / 2 : line + (heightInLines - 1) * lineStep;
        field.resize(260, height);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        if (maximumLines == 1)
            QCOMPARE(field.heightForWidth(260), line);

        const QRectF inside = QRectF(field.rect());
        QSet<qreal> tops;
        int shown = 0;
        for (int i = 0; i < names.size(); ++i) {
            const QRectF token = field.tokenRect(i);
            if (token.isEmpty())
                continue;
            QVERIFY2(inside.contains(token), qPrintable(names.at(i)));
            QCOMPARE(i, shown); // the tokens shown are the first ones, in order
            ++shown;
            tops.insert(token.top());
        }
        QCOMPARE(tops.size(), linesShown);
        QCOMPARE(field.heldBackCount(), int(names.size()) - shown);
        QVERIFY(field.heldBackCount() > 0);
        const QRectF more = field.heldBackRect();
        QVERIFY(inside.contains(more));
        QVERIFY(!more.intersects(field.tokenRect(shown - 1)));
        QCOMPARE(field.tokenAt(more.center()), -1);

        // The pointer on "+N" names the tokens held back.
        QToolTip::hideText();
        const QPoint at = more.center().toPoint();
        QHelpEvent help(QEvent::ToolTip, at, field.mapToGlobal(at));
        QApplication::sendEvent(&field, &help);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringList(names.mid(shown)).join(", "));
        QToolTip::hideText();

        // The arrow keys walk the tokens in sight only.
        field.setFocus();
        for (int i = 0; i < names.size(); ++i)
            QTest::keyClick(&field, Qt::Key_Right);
        QCOMPARE(field.selectedTokenIndex(), shown - 1);

        // Room for them all: nothing is held back.
        field.resize(260, field.heightForWidth(260));
        if (maximumLines == 1) {
            QCOMPARE(field.heldBackCount(), int(names.size()) - shown);
        } else {
            QCOMPARE(field.heldBackCount(), 0);
            QVERIFY(field.heldBackRect().isEmpty());
        }
    }

    void withoutALookupTokensAreNeutral()
    {
        TKNTokenField::setTagColorLookup({});
        TKNTokenField field;
        field.setCategoryTags(ZRRecordList<ZRM_Tags>{tag("Kitchen", "BLUE")});
        const TKNTokenAttachmentCell cell = field.tokenFieldCell("Kitchen");
        QCOMPARE(cell.fillColor, QColor(Qt::white));
        QVERIFY(cell.outlineColor.isValid() && cell.outlineColor != cell.fillColor);
        TKNTokenField::setTagColorLookup([](const QString &name) { return kColours.value(name); });
    }
};

KAVLO_TEST_MAIN(TestTKNTokenField)
#include "tst_TKNTokenField.moc"
