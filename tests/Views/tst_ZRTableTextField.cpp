// Text fields and formatters: what the table fields post when an edit ends, Tab navigation
// through the editing table, the length limit, the clipboard keys and the centring cells.

#include "ListKitFixture.h"
#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "Views/HoverTableView.h"
#include "Views/TxtLimitFormatter.h"
#include "Views/ZR_SecureTextField.h"
#include "Views/ZRTextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// A value-entry list with a second widget to click away to.
struct ValueList
{
    QWidget window;
    // The table and the line edit start without a parent. Adding them to the window's layout makes
    // them children of the window, which then deletes them.
    HoverEditTableView *table = new HoverEditTableView;
    QLineEdit *elsewhere = new QLineEdit;
    ListDelegate delegate;

    // The identifier is stored in the delegate before the table gets the delegate, so the table's
    // first request for a cell already finds it.
    explicit ValueList(const QString &identifier = ZRCategoryLogCellView::cellIdentifier)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(table);
        layout->addWidget(elsewhere);
        delegate.identifier = identifier;
        table->setFrameShape(QFrame::NoFrame);
        table->horizontalHeader()->hide();
        table->setRowHeight(24);
        table->setDelegate(&delegate);
        window.resize(320, 240);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window. A failed wait only logs a warning, and the focus
        // checks in the tests then show the failure.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the list's window did not become active");
        table->reloadData();
    }

    // Gives null when the view at that row is of another class, so it suits lists made with the
    // default identifier.
    ZRCategoryLogCellView *cell(int row)
    {
        return qobject_cast<ZRCategoryLogCellView *>(table->viewAtColumn(0, row, false));
    }
};

} // namespace

// The posts under test go through one notification centre shared by the whole process. Tests that
// count posts therefore attach their recorder once the widgets are set up, and the observer in the
// Tab navigation test checks which table a post came from.
class TestZRTableTextField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A key of -1 stands for a mouse click on the other widget in place of a key press. The
    // expected names are in alphabetical order, because the keys of a QVariantMap come back
    // sorted.
    void endOfEditingPostsTheKeyThatEndedIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("userInfoKeys");
        // Return reports TAB as well as RETURN, so an observer that looks only for TAB moves on
        // after either key.
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << QStringList{"RETURN", "TAB"};
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QStringList{"RETURN", "TAB"};
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << QStringList{"TAB"};
        // Shift with Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier; both
        // must give SHIFTTAB alone.
        QTest::newRow("Shift-Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << QStringList{"SHIFTTAB"};
        QTest::newRow("Shift with Tab") << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << QStringList{"SHIFTTAB"};
        // Escape and a click still post, but with an empty map, so an observer learns that editing
        // ended without being told to move.
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << QStringList{};
        QTest::newRow("a click elsewhere") << -1 << 0 << QStringList{};
    }
    void endOfEditingPostsTheKeyThatEndedIt()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, userInfoKeys);

        ValueList list;
        ZRTableTextField *field = list.cell(1)->valueLabel;
        field->setFocus();
        KAVLO_TRY_VERIFY(field->hasFocus());
        // The spy starts after the field has focus, so only what the key or click causes is
        // counted.
        QSignalSpy spy(&ZRNotificationCenter::defaultCenter(), &ZRNotificationCenter::postedWithUserInfo);
        if (key < 0)
            QTest::mouseClick(list.elsewhere, Qt::LeftButton);
        else
            QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("CategoryValueEditFinished"));
        // The post's object is the table, not the field, which lets an observer tell one list from
        // another.
        QCOMPARE(spy.at(0).at(1).value<QObject *>(), static_cast<QObject *>(list.table));
        const QVariantMap userInfo = spy.at(0).at(2).toMap();
        QCOMPARE(userInfo.keys(), userInfoKeys);
        // Each entry's value repeats its own key, as in "TAB" to "TAB".
        for (const QString &infoKey : userInfoKeys)
            QCOMPARE(userInfo.value(infoKey).toString(), infoKey);
        // The end of editing moves no focus by itself.
        if (key >= 0)
            QVERIFY(field->hasFocus());
    }

    // Here the post names the field under "OBJ" and says nothing of the key, and Tab, Return and a
    // click give the same result.
    void nonTabFieldPostsItselfWhateverEndedTheEdit()
    {
        QWidget window;
        auto *table = new DXTableView(&window);
        auto *elsewhere = new QLineEdit(&window);
        // There is no layout in this window. The table ends at y = 200, so a line edit at y = 210
        // is not covered by it and can receive the click.
        elsewhere->move(0, 210);
        table->resize(300, 200);
        auto *cell = new QWidget;
        auto *field = new ZRNonTabTableTextField(cell);
        struct OneCell : QObject, DXTableViewDelegate
        {
            // One widget is enough because the table has a single row; it has to be set before the
            // table asks the delegate for its view.
            QWidget *view = nullptr;
            int numberOfRowsInTableView(ZRViewBasedTableView *) override { return 1; }
            QWidget *viewForTableColumn(ZRViewBasedTableView *, int, int) override { return view; }
        } delegate;
        delegate.view = cell;
        table->setDelegate(&delegate);
        window.resize(300, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        table->reloadData();
        // The field was created in a loose widget and finds its table only once reloadData has
        // placed that widget there. Without a table the posts below could not name one.
        QCOMPARE(field->enclosingTable(), table);

        QSignalSpy spy(&ZRNotificationCenter::defaultCenter(), &ZRNotificationCenter::postedWithUserInfo);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_X);  // a new edit, ended by the click
        QTest::mouseClick(elsewhere, Qt::LeftButton);
        // Tab gives the first post, Return the second and the click the third. The typed X must
        // add none by itself.
        QCOMPARE(spy.count(), 3);
        for (const auto &post : spy) {
            QCOMPARE(post.at(0).toString(), QStringLiteral("TableTextFieldEditFinished"));
            QCOMPARE(post.at(1).value<QObject *>(), static_cast<QObject *>(table));
            QCOMPARE(post.at(2).toMap().value(QStringLiteral("OBJ")).value<QObject *>(), static_cast<QObject *>(field));
        }
    }

    // A post names the table it came from, so a field with no table around it has nothing to name
    // and must stay silent. The recorder is attached before the focus is set, so gaining focus is
    // covered too.
    void aFieldOutsideATablePostsNothing()
    {
        QWidget window;
        auto *field = new ZRTableTextField(&window);
        auto *other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        kavlo::test::PostRecorder spy;
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(spy.count(), 0);
    }

    void tabAndShiftTabMoveTheEditingFromRowToRow()
    {
        ValueList list;
        QObject observer;
        // What the value-snapshot editor does with the notification.
        ZRNotificationCenter::defaultCenter().addObserverWithUserInfo(
            ZRNotification::CategoryValueEditFinished, &observer,
            [&](const QVariant &object, const QVariantMap &info) {
                // The centre delivers posts from any table, so those of other lists are ignored.
                if (object.value<QObject *>() != list.table)
                    return;
                // The post carries no row number. The observer relies on the edited row being the
                // selected one, which is why starting an edit must also move the selection.
                const int row = list.table->selectedRow();
                // No upper bound is checked here. From row 2, the last one, this asks for row 3,
                // and the table itself must ignore the request.
                if (info.contains(QStringLiteral("TAB")))
                    list.table->startEditModeForRow(row + 1);
                else if (info.contains(QStringLiteral("SHIFTTAB")) && row >= 1)
                    list.table->startEditModeForRow(row - 1);
            });

        // The path is row 0, Tab to 1, Return to 2, Tab refused at 2, then Shift-Tab back to 1.
        list.table->startEditModeForRow(0);
        KAVLO_TRY_VERIFY(list.cell(0)->valueLabel->hasFocus());
        QTest::keyClick(list.cell(0)->valueLabel, Qt::Key_Tab);
        KAVLO_TRY_VERIFY(list.cell(1)->valueLabel->hasFocus());
        QTest::keyClick(list.cell(1)->valueLabel, Qt::Key_Return);
        KAVLO_TRY_VERIFY(list.cell(2)->valueLabel->hasFocus());
        QCOMPARE(list.table->selectedRow(), 2);
        QTest::keyClick(list.cell(2)->valueLabel, Qt::Key_Tab);  // the last row: Tab stays
        QVERIFY(list.cell(2)->valueLabel->hasFocus());
        QTest::keyClick(list.cell(2)->valueLabel, Qt::Key_Backtab, Qt::ShiftModifier);
        KAVLO_TRY_VERIFY(list.cell(1)->valueLabel->hasFocus());
        QCOMPARE(list.table->selectedRow(), 1);
        // Starting an edit selects the whole text, so typing replaces the old value.
        QCOMPARE(list.cell(1)->valueLabel->selectedText(), list.cell(1)->valueLabel->text());
    }

    // A cell's control reached with Tab selects its row, as a click does, so a value typed there
    // is taken into that row; a list that takes no selection (check boxes) is left without one.
    void aCellControlReachedWithTabSelectsItsRow()
    {
        ValueList values;
        // Nothing is selected at the start, so the rows found below were selected by the change of
        // focus.
        QCOMPARE(values.table->selectedRow(), -1);
        // The focus reason stands in for the key press, which lets the test go straight to row 2
        // without passing the controls before it.
        values.cell(2)->valueLabel->setFocus(Qt::TabFocusReason);
        KAVLO_TRY_VERIFY(values.cell(2)->valueLabel->hasFocus());
        QCOMPARE(values.table->selectedRow(), 2);
        values.cell(1)->valueLabel->setFocus(Qt::BacktabFocusReason);
        KAVLO_TRY_VERIFY(values.cell(1)->valueLabel->hasFocus());
        QCOMPARE(values.table->selectedRow(), 1);

        ValueList ticks(ZRTagSelectionCellView::cellIdentifier);
        // With selection off, the check box must still take the focus while the selected row stays
        // at -1.
        ticks.table->setSelectionMode(QAbstractItemView::NoSelection);
        auto *tagCell = qobject_cast<ZRTagSelectionCellView *>(ticks.table->viewAtColumn(0, 1, false));
        QVERIFY(tagCell);
        tagCell->tagCheckBox->setFocus(Qt::TabFocusReason);
        KAVLO_TRY_VERIFY(tagCell->tagCheckBox->hasFocus());
        QCOMPARE(ticks.table->selectedRow(), -1);
    }

    // The formatter works as the line edit's validator, so it judges the text as it would be after
    // the input and refuses the input if that is too long.
    void lengthLimitRefusesThe257thCharacter()
    {
        QLineEdit field;
        auto *limit = new TxtLimitFormatter(&field);
        QCOMPARE(limit->maxLength(), 256);
        field.setValidator(limit);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));

        // 255 letters leave room for one more: the b is the 256th and is taken, the c would be the
        // 257th.
        QTest::keyClicks(&field, QString(255, QLatin1Char('a')));
        QTest::keyClick(&field, Qt::Key_B);
        QCOMPARE(field.text().size(), 256);
        QTest::keyClick(&field, Qt::Key_C);
        QCOMPARE(field.text().size(), 256);
        // The size alone would also fit a c that had replaced the b; the last letter rules that
        // out.
        QVERIFY(field.text().endsWith(QLatin1Char('b')));

        // A paste that would make the text longer is refused as a whole.
        field.setText(QString(255, QLatin1Char('a')));
        // The cursor goes to the end with nothing selected, so the paste adds to the text. 255 + 2
        // = 257 is over the limit, and the x is not let in alone although it would fit.
        field.end(false);
        QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
        field.paste();
        QCOMPARE(field.text(), QString(255, QLatin1Char('a')));

        // Length counts UTF-16 units: a character outside the basic plane takes two.
        limit->setMaxLength(2);
        // The emoji takes two units and just fits the limit of 2; with an a before it there are
        // three.
        QVERIFY(limit->isPartialStringValid(QStringLiteral("\U0001F600")));
        QVERIFY(!limit->isPartialStringValid(QStringLiteral("a\U0001F600")));
    }

    void clipboardKeysNeedExactlyCtrl_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("command");
        using C = ZRTextField::EditCommand;
        QTest::newRow("Ctrl-X") << int(Qt::ControlModifier) << int(Qt::Key_X) << int(C::Cut);
        QTest::newRow("Ctrl-C") << int(Qt::ControlModifier) << int(Qt::Key_C) << int(C::Copy);
        QTest::newRow("Ctrl-V") << int(Qt::ControlModifier) << int(Qt::Key_V) << int(C::Paste);
        QTest::newRow("Ctrl-A") << int(Qt::ControlModifier) << int(Qt::Key_A) << int(C::SelectAll);
        // The keypad flag is ignored when the modifiers are compared, while an added Shift or Alt
        // turns the command into None.
        QTest::newRow("keypad Ctrl-V") << int(Qt::ControlModifier | Qt::KeypadModifier) << int(Qt::Key_V) << int(C::Paste);
        QTest::newRow("Ctrl-Shift-V") << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_V) << int(C::None);
        QTest::newRow("Ctrl-Alt-V") << int(Qt::ControlModifier | Qt::AltModifier) << int(Qt::Key_V) << int(C::None);
        QTest::newRow("plain V") << 0 << int(Qt::Key_V) << int(C::None);
        QTest::newRow("Ctrl-Z") << int(Qt::ControlModifier) << int(Qt::Key_Z) << int(C::None);
    }
    void clipboardKeysNeedExactlyCtrl()
    {
        QFETCH(int, modifiers);
        QFETCH(int, key);
        QFETCH(int, command);
        // The mapping needs no widget, as it is a static function of modifiers and key. Both sides
        // are compared as int, matching the column type.
        QCOMPARE(int(ZRTextField::editCommandForKey(Qt::KeyboardModifiers(modifiers), key)), command);
    }

    void ctrlShiftVDoesNotPaste()
    {
        ZRTextField field;
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        field.setFocus();
        // The field must stay empty after this press. The plain Ctrl-V after it shows that focus
        // and clipboard were in order, so the extra Shift was what prevented the paste.
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field.text(), QString());
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field.text(), QStringLiteral("pasted"));
    }

    // The value editor's note field is such a field with the placeholder "Note": while it was not
    // being edited it drew its text alone, so an empty note showed a blank box saying nothing.
    void anIdleEmptyFieldShowsItsPlaceholder()
    {
        QWidget window;
        // This third field takes the focus, so that neither of the two compared fields is being
        // edited.
        auto *keyboard = new QLineEdit(&window);
        auto *plain = new ZRTextField(&window);
        auto *named = new ZRTextField(&window);
        named->setPlaceholderText(QStringLiteral("Note"));
        plain->setGeometry(0, 0, 200, 24);
        named->setGeometry(0, 30, 200, 24);
        keyboard->setGeometry(0, 60, 200, 24);
        window.resize(200, 90);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        keyboard->setFocus();
        QVERIFY(!plain->isShowingEditor() && !named->isShowingEditor());
        // The two fields have the same size and no text, so only the placeholder can make their
        // pictures differ.
        QVERIFY(named->grab().toImage() != plain->grab().toImage());

        // Once there is text, the text shows, not the placeholder.
        plain->setText(QStringLiteral("Bought"));
        named->setText(QStringLiteral("Bought"));
        QCOMPARE(named->grab().toImage(), plain->grab().toImage());
    }

    void labelCellCentresItsTextVertically()
    {
        // One line 14 high in a cell 30 high: 8 above and 8 below.
        const QRectF title = QVTextLabelCell::titleRectForBounds(QRectF(2, 0, 96, 30), QRectF(0, 0, 100, 30), 14);
        QCOMPARE(title, QRectF(2, 8, 96, 14));
        // This cell only takes 5 off each side, 100 - 10 = 90, and leaves top and height alone.
        QCOMPARE(ZRTextFieldCell::titleRectForBounds(QRectF(0, 0, 100, 20)), QRectF(5, 0, 90, 20));
    }

    void passwordCellCentresOnlyTextThatFits()
    {
        ZR_VerticallyCenteredTextFieldCell cell;
        // Text 16 high in 30 starts at (30 - 16) / 2 = 7. Text 40 high would start at -5, above
        // the cell, so the full rectangle is returned instead.
        QCOMPARE(cell.drawingRectForBounds(QRectF(0, 0, 100, 30), 16), QRectF(0, 7, 100, 16));
        QCOMPARE(cell.drawingRectForBounds(QRectF(0, 0, 100, 30), 40), QRectF(0, 0, 100, 30));
        // During editing or selecting the full rectangle is used, even for text that would fit.
        cell.mIsEditingOrSelecting = true;
        QCOMPARE(cell.drawingRectForBounds(QRectF(0, 0, 100, 30), 16), QRectF(0, 0, 100, 30));
    }
};

KAVLO_TEST_MAIN(TestZRTableTextField)
#include "tst_ZRTableTextField.moc"
