// Colours from and to hexadecimal text, and the core's tag colours as QColor.

#include "TestSupport.h"
#include "Views/ZRColorUtilities.h"

#include <QtTest>

// Pairs of slots work together here: Qt Test calls the one ending in _data first, then runs its
// partner once for each row and fetches the columns by name. The slots without a table check a
// property that holds for a whole function, such as the range of the contrast ratio. Nothing is
// shared between the slots, so they can be run singly or in another order.
class ColorUtilitiesTest : public QObject
{
    Q_OBJECT

private slots:
    // Digits are read as one 32-bit number in the order red, green, blue, alpha: FF 39 2F 20 gives
    // 255, 57, 47 and alpha 32. Text without a digit gives 0, transparent black, not an invalid
    // colour.
    void colorFromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        const QColor halfRed(255, 0, 0, 128);
        QTest::newRow("with #") << "#FF000080" << halfRed;
        QTest::newRow("without #") << "FF000080" << halfRed;
        QTest::newRow("after 0x") << "0xFF000080" << halfRed;
        QTest::newRow("after # and 0X") << "#0XFF000080" << halfRed;
        QTest::newRow("lower case") << "#ff000080" << halfRed;
        QTest::newRow("leading blanks") << "  ff000080" << halfRed;
        QTest::newRow("stops at a non-digit") << "#FF000080zz" << halfRed;
        QTest::newRow("mixed") << "#FEFEFEff" << QColor(254, 254, 254, 255);
        QTest::newRow("low alpha") << "FF392F20" << QColor(255, 57, 47, 32);
        // Six digits are not given an alpha: they are the low 24 bits.
        QTest::newRow("six digits") << "#00FF00" << QColor(0, 0, 255, 0);
        QTest::newRow("no digits") << "zz" << QColor(0, 0, 0, 0);
        QTest::newRow("empty") << "" << QColor(0, 0, 0, 0);
        QTest::newRow("null") << QString() << QColor(0, 0, 0, 0);
        QTest::newRow("only #") << "#" << QColor(0, 0, 0, 0);
        // More than eight significant digits do not wrap or drop the excess: the number stops at
        // FFFFFFFF, hence opaque white.
        QTest::newRow("nine digits") << "#123456789" << QColor(255, 255, 255, 255);
        QTest::newRow("many digits") << "FFFFFFFFFFFFFFFFFFFFFFFF" << QColor(255, 255, 255, 255);
        QTest::newRow("leading zeros are not significant") << "000000000FF000080" << halfRed;
    }

    void colorFromHex()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor color = zrcolor::colorFromHex(text);
        // rgba() packs eight bits a channel and hides the colour's spec, so the spec is checked on
        // its own.
        QCOMPARE(color.rgba(), expected.rgba());
        QCOMPARE(color.spec(), QColor::Rgb);
    }

    void componentsAreBytesOver255()
    {
        const QColor color = zrcolor::colorFromHex(QStringLiteral("#FF000080"));
        QCOMPARE(color.redF(), 1.0f);
        QCOMPARE(color.greenF(), 0.0f);
        // The divisor is 255, not 256: 128 / 255 is about 0.502, so alpha 80 is slightly more than
        // half.
        QCOMPARE(color.alphaF(), 128.0f / 255.0f);
    }

    void hexTexts_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::newRow("red") << QColor(255, 0, 0) << "#ff0000" << "#FF0000";
        QTest::newRow("alpha not written") << QColor(255, 0, 0, 10) << "#ff0000" << "#FF0000";
        // 1 must be written as 01; without the padding the text would be a digit short.
        QTest::newRow("every byte comes back") << QColor(1, 128, 254) << "#0180fe" << "#0180FE";
        // 0.6 * 255 = 153 = 99 in hexadecimal, and 0.2 * 255 = 51 = 33.
        QTest::newRow("from floats") << QColor::fromRgbF(0.6f, 0.2f, 1.0f) << "#9933ff" << "#9933FF";
        QTest::newRow("from another spec") << QColor::fromHsv(0, 255, 255) << "#ff0000" << "#FF0000";
    }

    void hexTexts()
    {
        QFETCH(QColor, color);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QCOMPARE(zrcolor::hexadecimalValue(color), lower);
        QCOMPARE(zrcolor::hexColor(color), upper);
    }

    void invalidColorsHaveNoHexText()
    {
        QVERIFY(zrcolor::hexadecimalValue(QColor()).isNull());
        QVERIFY(zrcolor::hexColor(QColor()).isNull());
    }

    void olderSixDigitForm()
    {
        QCOMPARE(zrcolor::colorWithHexColorString(QStringLiteral("3A7BCC")).rgba(), QColor(0x3A, 0x7B, 0xCC, 255).rgba());
        // Unlike colorFromHex, this reader does not skip a #: the result is opaque black. A caller
        // holding "#3A7BCC" has to cut the # off first.
        QCOMPARE(zrcolor::colorWithHexColorString(QStringLiteral("#3A7BCC")).rgba(), QColor(0, 0, 0, 255).rgba());
        // Round trip through the upper-case writer.
        const QColor color(12, 200, 99);
        // hexColor writes "#0CC863" here; mid(1) drops the # that the reader does not take.
        QCOMPARE(zrcolor::colorWithHexColorString(zrcolor::hexColor(color).mid(1)).rgba(), color.rgba());
    }

    void fromRgba()
    {
        const QColor color = zrcolor::fromRgba(ZRRgba{0.29, 0.75, 0.97, 1.0});
        // Rounding to hundredths absorbs the small error of storing the channels at a lower
        // precision than double.
        QCOMPARE(qRound(color.redF() * 100), 29);
        QCOMPARE(qRound(color.greenF() * 100), 75);
        QCOMPARE(qRound(color.blueF() * 100), 97);
        QCOMPARE(color.alpha(), 255);
    }

    void textOnAColourIsTheMoreReadableOfWhiteAndDark_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<bool>("white");
        QTest::newRow("black") << QColor(Qt::black) << true;
        QTest::newRow("navy") << QColor(0, 0, 128) << true;
        QTest::newRow("strong red") << QColor(200, 30, 30) << true;
        QTest::newRow("white") << QColor(Qt::white) << false;
        QTest::newRow("yellow") << QColor(255, 212, 82) << false;
        // The tag table's orange and red are light: white on them was hard to read.
        QTest::newRow("tag orange") << zrcolor::fromRgba({1.0, 0.66, 0.29, 1.0}) << false;
        QTest::newRow("tag red") << zrcolor::fromRgba({0.99, 0.38, 0.36, 1.0}) << false;
    }
    void textOnAColourIsTheMoreReadableOfWhiteAndDark()
    {
        QFETCH(QColor, fill);
        QFETCH(bool, white);
        const QColor text = zrcolor::readableTextColor(fill);
        QCOMPARE(text == QColor(Qt::white), white);
        const QColor other = white ? QColor(34, 34, 34) : QColor(Qt::white);
        // Whichever text was chosen must contrast with the fill at least as well as the rejected
        // one; a tie passes.
        QVERIFY(zrcolor::contrastRatio(fill, text) >= zrcolor::contrastRatio(fill, other));
    }

    void contrastRatioRunsFromOneToTwentyOne()
    {
        // Black and white are the extremes: with the usual 0.05 added to both luminances, 1.05 /
        // 0.05 = 21.
        QCOMPARE(qRound(zrcolor::contrastRatio(Qt::black, Qt::white) * 100), 2100);
        // The order of the two colours must not matter, so callers need not know which is lighter.
        QCOMPARE(zrcolor::contrastRatio(Qt::white, Qt::black), zrcolor::contrastRatio(Qt::black, Qt::white));
        QCOMPARE(zrcolor::contrastRatio(QColor(120, 40, 200), QColor(120, 40, 200)), 1.0);
    }
};

KAVLO_TEST_GUILESS_MAIN(ColorUtilitiesTest)
#include "tst_ColorUtilities.moc"
