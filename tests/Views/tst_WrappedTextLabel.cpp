// The word-wrapped label of long texts (an item's description and notes): the heights it gives
// are a plain label's for the text it holds now, and a layout asking again is not answered by
// laying the whole text out again.

#include "TestSupport.h"
#include "Views/ZRWrappedTextLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include <functional>

namespace {

const QString kParagraph = QStringLiteral("Check the chain and the brakes before every ride. ").repeated(6) + QLatin1Char('\n');

void setUpAsInTheDetails(QLabel &label)
{
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(true);
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// A plain label's height for the text and font at that width, to compare with.
int plainHeight(const QString &text, const QFont &font, int width)
{
    QLabel plain;
    setUpAsInTheDetails(plain);
    plain.setFont(font);
    plain.setText(text);
    return plain.heightForWidth(width);
}

// How often the text is laid out while `work` runs: each time its document's layout reports a
// change.
int layoutsDuring(QTextDocument &document, const std::function<void()> &work)
{
    int layouts = 0;
    const auto counting =
        QObject::connect(document.documentLayout(), &QAbstractTextDocumentLayout::update, [&layouts] { ++layouts; });
    work();
    QObject::disconnect(counting);
    return layouts;
}

} // namespace

class WrappedTextLabelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heightsFollowTheTextAndFont_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("pixelSize"); // 0: the font stays
        QTest::newRow("long, then short") << kParagraph.repeated(20) << QStringLiteral("A kettle") << 0;
        QTest::newRow("short, then long") << QStringLiteral("A kettle") << kParagraph.repeated(20) << 0;
        QTest::newRow("as long, other words")
            << kParagraph.repeated(4) << QString(QStringLiteral("Oil. ").repeated(kParagraph.size() * 4 / 5)) << 0;
        QTest::newRow("a larger font") << kParagraph.repeated(4) << kParagraph.repeated(4) << 26;
    }

    void heightsFollowTheTextAndFont()
    {
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(int, pixelSize);
        ZRWrappedTextLabel label;
        setUpAsInTheDetails(label);
        label.setText(first);
        for (int width : {180, 420})
            QCOMPARE(label.heightForWidth(width), plainHeight(first, label.font(), width));

        label.setText(then);
        if (pixelSize > 0) {
            QFont font = label.font();
            font.setPixelSize(pixelSize);
            label.setFont(font);
        }
        for (int width : {180, 420, 640})
            QCOMPARE(label.heightForWidth(width), plainHeight(then, label.font(), width));
    }

    // A word longer than the line (a pasted web address, a serial code) breaks where the line
    // ends, as in a text view, and the whole text shows; words that fit are never broken. The
    // text stays as it was, and selected it copies whole.
    void aWordTooLongForTheLineBreaksWhereTheLineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("breaksAWord");
        const QString address = QStringLiteral("https://example.com/manuals/") + QStringLiteral("a1b2c3d4e5").repeated(40);
        QTest::newRow("a web address alone") << address << true;
        QTest::newRow("a serial code in sentences")
            << kParagraph + QStringLiteral("Serial: ") + QStringLiteral("X9").repeated(200) + QStringLiteral(" (on the back)")
            << true;
        QTest::newRow("words that fit") << kParagraph.repeated(3) << false;
    }

    void aWordTooLongForTheLineBreaksWhereTheLineEnds()
    {
        QFETCH(QString, text);
        QFETCH(bool, breaksAWord);
        constexpr int kWidth = 300;
        ZRWrappedTextLabel label;
        setUpAsInTheDetails(label);
        label.setText(text);
        // No word holds a pane wider than that.
        QVERIFY2(label.minimumSizeHint().width() <= kWidth, qPrintable(QString::number(label.minimumSizeHint().width())));
        label.resize(kWidth, label.heightForWidth(kWidth));
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));

        auto *document = label.findChild<QTextDocument *>();
        QVERIFY(document);
        QVERIFY(document->size().height() <= label.height());
        int wordsBroken = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            QVERIFY(layout && layout->lineCount() > 0);
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                QVERIFY2(line.naturalTextWidth() <= kWidth, qPrintable(QString::number(line.naturalTextWidth())));
                const qsizetype end = line.textStart() + line.textLength();
                if (i + 1 < layout->lineCount() && !block.text().at(end - 1).isSpace())
                    ++wordsBroken;
            }
        }
        QCOMPARE(wordsBroken > 0, breaksAWord);

        QCOMPARE(label.text(), text);
        label.setSelection(0, int(text.size()));
        // (A selection ends its paragraphs in U+2029; a copy in line breaks.)
        QCOMPARE(label.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), text);
    }

    // For its size hints QLabel laid a long text out three times more, at no width, at any width
    // and at eighty letters, widths no layout gives it: seconds for a text of megabytes. A long
    // text is now measured only at the width the label has.
    void theSizeHintsOfALongTextAreTakenFromItsWidth()
    {
        ZRWrappedTextLabel label;
        QLabel plain;
        for (QLabel *each : {static_cast<QLabel *>(&label), &plain}) {
            setUpAsInTheDetails(*each);
            each->setText(kParagraph.repeated(50));
            each->resize(300, 100);
        }
        auto layoutsForTheHints = [](QLabel &asked) {
            auto *document = asked.findChild<QTextDocument *>();
            if (!document)
                return -1;
            asked.heightForWidth(300); // measured at its width, as the layout asks
            return layoutsDuring(*document, [&asked] {
                asked.minimumSizeHint();
                asked.sizeHint();
            });
        };
        QVERIFY(layoutsForTheHints(plain) > 0); // what is counted: a plain label measures again
        QCOMPARE(layoutsForTheHints(label), 0);
        QCOMPARE(label.sizeHint().height(), plain.heightForWidth(300));
        QVERIFY(label.minimumSizeHint().width() <= 300);
        QVERIFY(label.minimumSizeHint().height() <= plain.minimumSizeHint().height());
    }

    // A text of megabytes took a second for each of the many times a layout asked.
    void askingAgainDoesNotLayTheTextOutAgain()
    {
        ZRWrappedTextLabel label;
        QLabel plain;
        for (QLabel *each : {static_cast<QLabel *>(&label), &plain}) {
            setUpAsInTheDetails(*each);
            each->setText(kParagraph.repeated(50));
        }
        auto layoutsWhileAsking = [](QLabel &asked) {
            auto *document = asked.findChild<QTextDocument *>();
            if (!document)
                return -1;
            asked.heightForWidth(300); // the first answers are measured
            asked.heightForWidth(500);
            return layoutsDuring(*document, [&asked] {
                for (int i = 0; i < 5; ++i) {
                    asked.heightForWidth(300);
                    asked.heightForWidth(500);
                }
            });
        };
        QVERIFY(layoutsWhileAsking(plain) > 0); // what is counted: a plain label measures again
        QCOMPARE(layoutsWhileAsking(label), 0);
        QCOMPARE(label.heightForWidth(300), plain.heightForWidth(300));
    }
};

KAVLO_TEST_MAIN(WrappedTextLabelTest)
#include "tst_WrappedTextLabel.moc"
