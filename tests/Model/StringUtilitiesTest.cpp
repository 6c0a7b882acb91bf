// Text helpers: emptiness, splitting, substrings and link markup.

#include "Model/ZRStringUtilities.h"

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

TEST(StringUtilities, HyperlinkEscapesTextAndAddress)
{
    const QString link = zrstring::hyperlinkFromString(QStringLiteral("RapidJSON <MIT> & co"),
                                                       QUrl(QStringLiteral("https://example.org/a?b=1&c=\"x\"")));
    EXPECT_EQ(link, "<a href=\"https://example.org/a?b=1&amp;c=%22x%22\" style=\"color: blue; text-decoration: "
                    "underline;\">RapidJSON &lt;MIT&gt; &amp; co</a>");
}

} // namespace
