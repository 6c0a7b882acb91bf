// Text helpers: emptiness, splitting, substrings, the order of names, link markup and text settings.

#include "Model/ZRShownText.h"
#include "Model/ZRStringUtilities.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(StringUtilities, EmptinessAndBlankness)
{
    EXPECT_TRUE(zrstring::isNilOrEmpty(QString()));
    EXPECT_TRUE(zrstring::isNilOrEmpty(QStringLiteral("")));
    EXPECT_FALSE(zrstring::isNilOrEmpty(QStringLiteral(" ")));
    EXPECT_TRUE(zrstring::isBlank(QStringLiteral(" \t\n\r ")));
    EXPECT_FALSE(zrstring::isBlank(QStringLiteral(" x ")));
    EXPECT_EQ(zrstring::stringByStrippingWhitespace(QStringLiteral("\n  a b \t")), "a b");
    EXPECT_TRUE(zrstring::contains(QStringLiteral("Piano"), QStringLiteral("ian")));
    EXPECT_FALSE(zrstring::contains(QStringLiteral("Piano"), QStringLiteral("pia")));
}

TEST(StringUtilities, SplitOnChar)
{
    struct Case
    {
        const char *text;
        QStringList expected;
    };
    const Case cases[] = {
        {"a,b,", {"a", "b", ""}},
        {",a", {"", "a"}},
        {"a,,b", {"a", "", "b"}},
        {"abc", {"abc"}},
        {",", {"", ""}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zrstring::splitOnChar(QString::fromUtf8(c.text), QLatin1Char(',')), c.expected) << c.text;
}

TEST(StringUtilities, SubstringIsHalfOpenAndClamped)
{
    const QString text = QStringLiteral("kavlo");
    EXPECT_EQ(zrstring::substringFrom(text, 1, 3), "av");
    EXPECT_EQ(zrstring::substringFrom(text, 0, 5), "kavlo");
    EXPECT_EQ(zrstring::substringFrom(text, 3, 3), "");
    EXPECT_EQ(zrstring::substringFrom(text, 3, 99), "lo");
    EXPECT_EQ(zrstring::substringFrom(text, 4, 2), "");
}

// The start of a text for a place that shows only so much: within both bounds a text stays as
// it is; past either, it is cut at a whole character and ends in "…".
TEST(StringUtilities, BoundedTextKeepsTheStartAndSaysItGoesOn)
{
    const QString ellipsis(QChar(0x2026));
    struct Case
    {
        const char *row;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"short", QStringLiteral("abc"), QStringLiteral("abc")},
        {"exactly the characters", QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij")},
        {"one too many", QStringLiteral("abcdefghijk"), QStringLiteral("abcdefghij") + ellipsis},
        {"exactly the lines", QStringLiteral("a\nb\nc"), QStringLiteral("a\nb\nc")},
        {"one line too many", QStringLiteral("a\nb\nc\nd"), QStringLiteral("a\nb\nc") + ellipsis},
        {"Windows line ends", QStringLiteral("a\r\nb\r\nc\r\nd"), QStringLiteral("a\r\nb\r\nc") + ellipsis},
        {"blanks at the cut", QStringLiteral("abcd      xyz"), QStringLiteral("abcd") + ellipsis},
        // The cut falls inside a letter with its accent, or a character of two UTF-16 units.
        {"accent kept", QStringLiteral("abcdefghie\u0301z"), QStringLiteral("abcdefghie\u0301") + ellipsis},
        {"surrogate pair kept", QStringLiteral("abcdefghi\U0001F600z"), QStringLiteral("abcdefghi\U0001F600") + ellipsis},
        {"null", QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zrstring::boundedText(c.text, 10, 3), c.expected) << c.row;
}

// A one-line field is handed an ordinary text as it is and of a longer one its start, cut at a
// whole character and ending in "…"; line breaks do not shorten it (the field shows them as spaces).
TEST(StringUtilities, ShownInLineBoundsOnlyTheLength)
{
    const QString ellipsis(QChar(0x2026));
    const qsizetype most = zrstring::kMostShownInLine;
    const QString full(most, QLatin1Char('a'));
    const QString lines = QStringLiteral("ab\n").repeated(most);
    struct Case
    {
        const char *row;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"ordinary", QStringLiteral("Kettle"), QStringLiteral("Kettle")},
        {"null", QString(), QString()},
        {"exactly the most", full, full},
        {"one more", full + QLatin1Char('b'), full + ellipsis},
        {"many lines", lines, lines.left(most) + ellipsis},
        {"surrogate pair at the cut", full.left(most - 1) + QStringLiteral("\U0001F6B2 and on"),
         full.left(most - 1) + QStringLiteral("\U0001F6B2") + ellipsis},
    };
    for (const Case &c : cases) {
        const QString shown = zrstring::shownInLine(c.text);
        EXPECT_EQ(shown, c.expected) << c.row;
        EXPECT_LE(shown.size(), most + 2) << c.row;
    }
}

// Names in the order a reader of their language expects: case ignored, an accented letter beside its
// plain one, one place for a name however its accents are spelled (composed here, decomposed by
// some phones and other systems).
TEST(StringUtilities, NameOrder)
{
    struct Case
    {
        const char16_t *before;
        const char16_t *after;
    };
    const Case ordered[] = {
        {u"apple", u"Banana"},
        {u"APPLE", u"banana"},
        {u"Apfel", u"\u00c4pfel"},         // Äpfel right after Apfel ...
        {u"\u00c4pfel", u"Birne"},         // ... not after every other name
        {u"A\u0308pfel", u"Birne"},        // the same spelled as A and a mark
        {u"Zucker", u"Zwiebel"},
        {u"e", u"\u00e9"},                 // é after e ...
        {u"\u00e9", u"f"},                 // ... before f
        {u"\u00c9clair", u"Fig"},
        {u"\u00c7elik", u"Demir"},         // Turkish: Ç with C
        {u"\u0130stanbul", u"Jena"},       // İ with I
        {u"cafe", u"caf\u00e9"},
        {u"\u00c5ngstr\u00f6m", u"Bar"},
        {u"\u03b1\u03bb\u03c6\u03b1", u"\u0392\u03b7\u03c4\u03b1"}, // Greek by its own letters
        {u"\u3042", u"\u304c"},           // あ before が
        {u"Lamp", u"Lamp \U0001F4A1"},
        {u"", u"a"},
    };
    for (const Case &c : ordered) {
        const QString before = QString::fromUtf16(c.before);
        const QString after = QString::fromUtf16(c.after);
        EXPECT_LT(zrstring::compareNames(before, after), 0) << before.toStdString() << " / " << after.toStdString();
        EXPECT_GT(zrstring::compareNames(after, before), 0) << after.toStdString() << " / " << before.toStdString();
    }

    const Case same[] = {
        {u"Caf\u00e9", u"Cafe\u0301"},
        {u"CAF\u00c9", u"cafe\u0301"},
        {u"Z\u00fcrich", u"zu\u0308rich"},
        {u"\uac00", u"\u1100\u1161"}, // 가 as one syllable and as its letters
        {u"\u03a3\u03bf\u03c6\u03cc\u03c2", u"\u03c3\u03bf\u03c6\u03bf\u0301\u03c3"}, // final sigma
        {u"", u""},
    };
    for (const Case &c : same) {
        const QString one = QString::fromUtf16(c.before);
        const QString other = QString::fromUtf16(c.after);
        EXPECT_EQ(zrstring::compareNames(one, other), 0) << one.toStdString() << " / " << other.toStdString();
    }
}

// The folded form orders names as compareNames does, so a sort may fold each name once.
TEST(StringUtilities, FoldedNamesCompareAsTheNames)
{
    const QStringList names = {QStringLiteral("apple"), QStringLiteral("\u00c4pfel"), QStringLiteral("A\u0308pfel"),
                               QStringLiteral("Azur"), QStringLiteral("B"), QStringLiteral("caf\u00e9"),
                               QStringLiteral("Cafe\u0301s"), QStringLiteral("\U0001F600 smile"),
                               QStringLiteral("stra\u00dfe"), QStringLiteral("STRASSE"), QString()};
    for (const QString &a : names)
        for (const QString &b : names) {
            const int folded = QString::compare(zrstring::foldedForSorting(a), zrstring::foldedForSorting(b));
            EXPECT_EQ(zrstring::compareNames(a, b), folded < 0 ? -1 : (folded > 0 ? 1 : 0))
                << a.toStdString() << " / " << b.toStdString();
        }
}

TEST(StringUtilities, HyperlinkEscapesTextAndAddress)
{
    const QString link = zrstring::hyperlinkFromString(QStringLiteral("RapidJSON <MIT> & co"),
                                                       QUrl(QStringLiteral("https://example.org/a?b=1&c=\"x\"")));
    EXPECT_EQ(link, "<a href=\"https://example.org/a?b=1&amp;c=%22x%22\" style=\"color: blue; text-decoration: "
                    "underline;\">RapidJSON &lt;MIT&gt; &amp; co</a>");
}

} // namespace

// Values typed into the settings file by hand, without quotes: the reader turns a comma into a
// list, which toString() would have made empty (the built-in value used instead of the user's).
TEST(StringUtilities, HandWrittenSettingsReadWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("kavlo.conf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\n"
               "maker=Dunmere, Inc.\n"
               "support=a@example.org,b@example.org\n"
               "search=https://search.example.org/find?lang=en,de\n"
               "plain=https://example.org/manual.pdf\n"
               "quoted=\"Dunmere, Inc.\"\n");
    file.close();
    const QSettings settings(path, QSettings::IniFormat);
    ASSERT_EQ(settings.value("maker").typeId(), QMetaType::QStringList) << "the reader no longer splits";
    EXPECT_EQ(zrstring::settingText(settings.value("maker")), "Dunmere, Inc.");
    EXPECT_EQ(zrstring::settingText(settings.value("support")), "a@example.org, b@example.org");
    EXPECT_EQ(zrstring::settingUrl(settings.value("search")), QUrl("https://search.example.org/find?lang=en,de"));
    EXPECT_EQ(zrstring::settingUrl(settings.value("plain")), QUrl("https://example.org/manual.pdf"));
    EXPECT_EQ(zrstring::settingText(settings.value("quoted")), "Dunmere, Inc.");
    EXPECT_TRUE(zrstring::settingText(settings.value("absent")).isEmpty());
    EXPECT_TRUE(zrstring::settingUrl(settings.value("absent")).isEmpty());
}
