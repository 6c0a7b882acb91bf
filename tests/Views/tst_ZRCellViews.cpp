// Cell views: the value colours of the value-entry cell, which class each identifier makes, and
// how a label shows a text longer than its row.

#include "ShownText.h"
#include "TestSupport.h"
#include "Views/ZRCellViews.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLayout>
#include <QToolTip>
#include <QtTest>

#include <utility>

// Cells are made directly or through zrMakeCellView() and then asked for their state, geometry or
// picture. The layout tests set a second cell with simple content beside the one under test and
// expect equal geometry, so they hold whatever the fonts or margins are. Slots ending in _data
// fill the table for the slot of the same name, which Qt Test runs once per row.
class TestZRCellViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueColourFollowsAssetAndPrefilledFlags_data()
    {
        // The steps are applied in the listed order to a new cell, which starts as a prefilled
        // asset in the field's own colour.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("colour");
        // Steps: "asset"/"liability" (setAsAsset:), "prefilled"/"entered" (setPrepulated:),
        // "plainLiability"/"plainEntered" (the plain setters).
        QTest::newRow("entered asset") << QStringList{"entered"} << "orange";
        // The plain setter records the liability without colouring; "entered" then picks the
        // colour from both flags, so pink shows that the recorded flag was used.
        QTest::newRow("entered liability") << QStringList{"plainLiability", "entered"} << "pink";
        QTest::newRow("prefilled asset") << QStringList{"entered", "prefilled"} << "grey";
        QTest::newRow("prefilled liability") << QStringList{"liability", "prefilled"} << "grey";
        // Being prefilled outranks the kind of category: the change to a liability is stored but
        // the text stays grey. The next row shows it coming through as pink once the value is
        // entered.
        QTest::newRow("liability while prefilled keeps grey") << QStringList{"prefilled", "liability"} << "grey";
        QTest::newRow("then entered shows pink") << QStringList{"prefilled", "liability", "entered"} << "pink";
        // Ends with both flags changed or set by the plain setters, yet orange stays, since those
        // setters don't recolour.
        QTest::newRow("plain setters leave the colour")
            << QStringList{"entered", "plainLiability", "plainEntered"} << "orange";
    }
    void valueColourFollowsAssetAndPrefilledFlags()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, colour);
        const QHash<QString, QColor> colours{{"orange", QColor::fromRgbF(1.0f, 0.67f, 0.0f)},
                                             {"pink", QColor::fromRgbF(0.99f, 0.31f, 0.49f)},
                                             {"grey", QColor::fromRgbF(0.7f, 0.7f, 0.7f)}};
        ZRCategoryLogCellView cell;
        for (const QString &step : steps) {
            // A step that matches none of these names is passed over without an error, so a
            // misspelt one in the table would leave the cell as it was.
            if (step == "asset")
                cell.setAsAsset(true);
            else if (step == "liability")
                cell.setAsAsset(false);
            else if (step == "prefilled")
                cell.setPrepulated(true);
            else if (step == "entered")
                cell.setPrepulated(false);
            else if (step == "plainLiability")
                cell.setIsAsset(false);
            else if (step == "plainEntered")
                cell.setIsPrePopulated(false);
        }
        // A colour name missing from the hash yields an invalid QColor, which matches no real text
        // colour, so a typing slip in the table fails here.
        QCOMPARE(cell.valueTextColor(), colours.value(colour));
    }

    void aNewValueCellKeepsTheFieldsOwnColourUntilAskedToColour()
    {
        ZRCategoryLogCellView cell;
        // An untouched line edit supplies the expected colour, which keeps the test independent of
        // the platform's palette.
        QLineEdit plain;
        QVERIFY(cell.isAsset());
        // The cell starts out prefilled and yet is not grey: the flags' first values do not colour
        // the text, a call to a colouring setter does.
        QVERIFY(cell.isPrePopulated());
        QCOMPARE(cell.valueTextColor(), plain.palette().color(QPalette::Text));
    }

    void identifiersMakeTheirCells_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("className");
        // Pairs of identifier and expected class. The identifier also names the test row, so a
        // failure tells which cell was wrong.
        const QList<std::pair<const char *, const char *>> cells{
            {"CatLogCell", "CatLogCellView"},         {"ZRELogCategoryCell", "ZRCategoryLogCellView"},
            {"LocCell", "ZRLocCellView"},             {"ZRTagSelectionCell", "ZRTagSelectionCellView"},
            {"CollectionCell", "ZRCollectionCellView"}, {"ZRDateCell", "ZRDateCellView"},
            {"DocCell", "ZRDocCellView"},             {"CategoryCell", "ZRCategoryCellView"},
            {"JournalCell", "ZRJournalCellView"},     {"MainCell", "ZRCellView"},
            {"TagCell", "ZRTagCellView"},             {"PackingCell", "PackingCellView"},
            {"ContactCell", "ZRContactCellView"},     {"LoanCell", "LoanCellView"},
            {"DashWarrantyCell", "DashWarrantyCellView"}, {"BulkImportCell", "BulkCellView"},
            {"XchCell", "XchLogCellView"},
        };
        for (const auto &[identifier, className] : cells)
            QTest::newRow(identifier) << QString::fromLatin1(identifier) << QString::fromLatin1(className);
    }
    void identifiersMakeTheirCells()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, className);
        // The test owns the cell it is given, and the unique_ptr deletes it even when a check
        // returns early.
        std::unique_ptr<QWidget> cell(zrMakeCellView(identifier));
        QVERIFY(cell);
        // className() reports the object's actual class, not the QWidget it is held as. A cell
        // class without its own Q_OBJECT would report its base class and fail here.
        QCOMPARE(QString::fromLatin1(cell->metaObject()->className()), className);
    }

    void anUnknownIdentifierMakesNoCell()
    {
        QCOMPARE(zrMakeCellView(QStringLiteral("NoSuchCell")), nullptr);
    }

    void itemCellStartsWithoutAThumbnailAndShowsNamesAsPlainText()
    {
        ZRCategoryCellView cell;
        QVERIFY(!cell.thumbnailView->hasImage());
        // A name with tags in it would be drawn in bold by a label left to guess the format;
        // PlainText makes the tags show as typed.
        cell.nameField->setText(QStringLiteral("<b>Lamp</b>"));
        QCOMPARE(cell.nameField->textFormat(), Qt::PlainText);
    }

    // An item with more tags than one line of its row holds: the tokens wrapped onto a second
    // line that the row's height cut through, unreadable, and pushed the name up out of its place.
    void anItemRowShowsItsTagsOnOneWholeLine()
    {
        // Ten tags, one of them very long and some in Greek and Cyrillic, to overfill a line of a
        // row 560 wide.
        const QStringList names{"Ein sehr langer Schlagwortname für Versicherungszwecke", "Insured",
                                "Under warranty", "Fragile", "High value", "Gift", "Ελληνικά αντικείμενα",
                                "Подарок от бабушки", "Kitchen", "Tools"};
        ZRCategoryCellView cell;
        // Same texts but a single tag, which surely needs one line: its geometry is the measure
        // for the crowded row.
        ZRCategoryCellView reference;
        for (ZRCategoryCellView *c : {&cell, &reference}) {
            c->nameField->setText(QStringLiteral("Leather sofa"));
            c->descField->setText(QStringLiteral("Three-seater in cognac leather"));
            c->valueField->setText(QStringLiteral("$2,400"));
        }
        cell.tokenField->setObjectValue(names);
        reference.tokenField->setObjectValue({names.at(1)});
        for (ZRCategoryCellView *c : {&cell, &reference}) {
            c->resize(560, 67); // the item list's row
            c->show();
            // The geometry read below is settled once the window is exposed, as showing a widget
            // runs its layout.
            QVERIFY(QTest::qWaitForWindowExposed(c));
        }

        TKNTokenField *field = cell.tokenField;
        QVERIFY(QRect(QPoint(0, 0), cell.size()).contains(field->geometry()));
        // More tags must not make the field taller or move it, nor shift the name, which the next
        // line checks.
        QCOMPARE(field->geometry(), reference.tokenField->geometry());
        QCOMPARE(cell.nameField->geometry(), reference.nameField->geometry());
        int shown = 0;
        for (int i = 0; i < names.size(); ++i) {
            const QRectF token = field->tokenRect(i);
            // An empty rectangle marks a tag that is held back, so it is neither counted nor
            // checked for its place.
            if (token.isEmpty())
                continue;
            ++shown;
            QVERIFY2(QRectF(field->rect()).contains(token), qPrintable(names.at(i)));
            // Sharing the first token's top edge is what proves that the shown tags stand on one
            // line.
            QCOMPARE(token.top(), field->tokenRect(0).top());
        }
        QVERIFY(shown >= 1);
        // Each tag is either shown or counted as held back: if 3 of the 10 are shown, the count
        // must be 7.
        QCOMPARE(field->heldBackCount(), int(names.size()) - shown);
        QVERIFY(QRectF(field->rect()).contains(field->heldBackRect()));
    }

    // A description pasted with its line breaks (a one-line field keeps them) showed as lines cut
    // in half, over the name above it, and pushed the row's name out of its place.
    void aTextOfSeveralLinesShowsOnOneLine_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::newRow("line feed") << QStringLiteral("\n");
        // Two characters but one break, so it has to become one space; the expected text has
        // single spaces throughout.
        QTest::newRow("carriage return and line feed") << QStringLiteral("\r\n");
        QTest::newRow("carriage return") << QStringLiteral("\r");
        QTest::newRow("line separator") << QString(QChar(QChar::LineSeparator));
        QTest::newRow("paragraph separator") << QString(QChar(QChar::ParagraphSeparator));
    }

    void aTextOfSeveralLinesShowsOnOneLine()
    {
        QFETCH(QString, separator);
        const QString given = QStringList{QStringLiteral("Home office"), QStringLiteral("second floor"),
                                          QStringLiteral("north side")}
                                  .join(separator);
        const QString shown = QStringLiteral("Home office second floor north side");

        ZRCellLabel label;
        label.setText(given);
        ZRCellLabel oneLine;
        oneLine.setText(shown);
        // The label keeps the text as it was given. The breaks are replaced for display and
        // measuring, so reading the text back loses nothing.
        QCOMPARE(label.text(), given);
        QCOMPARE(ZRCellLabel::oneLine(given), shown);
        // Equal hints matter as much as equal pixels: a taller hint would make a layout give the
        // description more room and push the name away.
        QCOMPARE(label.sizeHint(), oneLine.sizeHint());
        QCOMPARE(label.minimumSizeHint(), oneLine.minimumSizeHint());
        for (ZRCellLabel *l : {&label, &oneLine})
            l->resize(120, oneLine.sizeHint().height());  // too narrow: ends in "…"
        // Comparing whole pictures also covers where the text is cut, since both labels have the
        // same size and must shorten at the same place.
        QCOMPARE(label.grab().toImage(), oneLine.grab().toImage());

        // In a row, the name keeps its place over a one-line description.
        ZRRoomCellView cell;
        ZRRoomCellView reference;
        cell.nameField->setText(QStringLiteral("Study"));
        reference.nameField->setText(QStringLiteral("Study"));
        cell.descField->setText(given);
        reference.descField->setText(shown);
        for (ZRRoomCellView *c : {&cell, &reference}) {
            c->resize(380, 50);
            // These cells are never shown, so the layout is made to run now; otherwise the
            // geometry compared below could still be the one from before the resize.
            c->layout()->activate();
        }
        QCOMPARE(cell.nameField->geometry(), reference.nameField->geometry());
        QCOMPARE(cell.descField->geometry(), reference.descField->geometry());
    }

    // A name longer than its row (a 300-character tag in the tag list or the chart's tag filter)
    // ended in "…" with no way to read the rest there; two names alike at the start could not be
    // told apart. The pointer on a cut text now reads it whole; a label's own tooltip stays.
    void aTextCutShortReadsWholeUnderThePointer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ownTip");
        QTest::addColumn<QString>("expected");
        // The phrase has 21 characters, so 15 repeats make 315, cut to 300: far wider than the
        // 300-pixel row.
        const QString longName = QString("Insurance, contents; ").repeated(15).left(300);
        QTest::newRow("cut") << longName << QString() << longName;
        // A text that fits gets no tooltip, so the expected string is empty.
        QTest::newRow("shown whole") << QStringLiteral("Fragile") << QString() << QString();
        QTest::newRow("cut, with its own tip") << longName << QStringLiteral("Handle with care")
                                               << QStringLiteral("Handle with care");
        // The tip must show "<b>" as characters. Taken as markup, the tag would vanish from the
        // text and the rest would turn bold.
        QTest::newRow("cut, looks like markup") << QStringLiteral("Box <b>") + longName << QString()
                                                << QStringLiteral("Box <b>") + longName;
        // The tip gives the text as the row shows it, with the line break turned into a space.
        QTest::newRow("cut, over two lines") << QStringLiteral("Kitchen\n") + longName << QString()
                                             << QStringLiteral("Kitchen ") + longName;
    }

    void aTextCutShortReadsWholeUnderThePointer()
    {
        QFETCH(QString, text);
        QFETCH(QString, ownTip);
        QFETCH(QString, expected);
        ZRTagCellView tagRow;
        ZRTagSelectionCellView chartFilterRow;
        // The same checks run on two kinds of row, each paired with the label inside it that holds
        // the name.
        for (auto [cell, label] : {std::pair<QWidget *, ZRCellLabel *>{&tagRow, tagRow.nameField.data()},
                                   {&chartFilterRow, chartFilterRow.tagNameLabel.data()}}) {
            label->setText(text);
            label->setToolTip(ownTip);
            cell->resize(300, 40);
            cell->show();
            QVERIFY(QTest::qWaitForWindowExposed(cell));
            // Tooltips are shared by the whole application, so one left from an earlier label or
            // row could be mistaken for the answer to this event.
            QToolTip::hideText();
            const QPoint at = label->rect().center();
            // Sending the help event directly avoids waiting for the hover delay. It carries the
            // point twice, in the label's coordinates and in the screen's.
            QHelpEvent help(QEvent::ToolTip, at, label->mapToGlobal(at));
            QApplication::sendEvent(label, &help);
            // No visible tip is read as an empty string, which is what the row for a text shown
            // whole expects.
            const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
            // QToolTip decides between plain and rich text with the same mightBeRichText() guess.
            // Passing it on lets the comparison be with what a reader sees, not with any markup or
            // escapes in the tip.
            QCOMPARE(kavlo::test::shownText(shown, Qt::mightBeRichText(shown)), expected);
            QToolTip::hideText();
            cell->hide();
        }
    }
};

KAVLO_TEST_MAIN(TestZRCellViews)
#include "tst_ZRCellViews.moc"
