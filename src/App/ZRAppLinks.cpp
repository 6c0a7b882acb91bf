/*
 * Answers each request for an address when it is asked: QSettings is read on the call and nothing
 * is cached, so a changed setting shows the next time. Single values pass through two helpers that
 * put the built-in default in place of an empty result, while the support list splits its own
 * text. The acknowledged components are fixed in the code.
 */
#include "App/ZRAppLinks.h"

#include "Model/ZRStringUtilities.h"

#include <QSettings>

namespace {

// QSettings() finds its store by the organization and application names set on QCoreApplication,
// so these must be set before the first call. The fallback is read as Latin-1: a UTF-8 literal
// with other characters would come out garbled.
QString setting(const QString &key, const char *fallback)
{
    const QString value = zrstring::settingText(QSettings().value(key));
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

QUrl urlSetting(const QString &key, const char *fallback)
{
    const QUrl url = zrstring::settingUrl(QSettings().value(key));
    return url.isEmpty() ? QUrl(QString::fromLatin1(fallback)) : url;
}

} // namespace

namespace ZRAppLinks {

QString makerName()
{
    return setting(kMakerNameKey, "www.dunmere.com");
}

QUrl makerProductPage()
{
    return urlSetting(kMakerProductPageKey, "https://www.dunmere.com/kavlo");
}

QUrl privacyPolicyPage()
{
    return urlSetting(kPrivacyPolicyKey, "https://www.dunmere.com/privacy");
}

QUrl productWebPage()
{
    return urlSetting(kProductWebPageKey, "https://kavlo.app/");
}

QUrl sharedProductPage()
{
    return urlSetting(kSharedProductPageKey, "https://kavlo.app/");
}

QStringList supportAddresses()
{
    QStringList addresses;
    // Splitting an empty text still gives one empty part, dropped here like a blank between
    // commas: "a, ,b" gives "a" and "b".
    for (const QString &address : zrstring::settingText(QSettings().value(kSupportAddressesKey)).split(QLatin1Char(','))) {
        const QString trimmed = address.trimmed();
        if (!trimmed.isEmpty())
            addresses << trimmed;
    }
    // No setting, or one of only commas or spaces, names nobody: reports still go somewhere.
    if (addresses.isEmpty())
        addresses << QStringLiteral("support@kavlo.app");
    return addresses;
}

QList<Component> acknowledgedComponents()
{
    return {
        {QStringLiteral("Qt"), QUrl(QStringLiteral("https://www.qt.io/"))},
        {QStringLiteral("QtKeychain"), QUrl(QStringLiteral("https://github.com/frankosterfeld/qtkeychain"))},
        {QStringLiteral("spdlog"), QUrl(QStringLiteral("https://github.com/gabime/spdlog"))},
        {QStringLiteral("{fmt}"), QUrl(QStringLiteral("https://fmt.dev/"))},
        {QStringLiteral("RapidJSON"), QUrl(QStringLiteral("https://rapidjson.org/"))},
        {QStringLiteral("Minizip"), QUrl(QStringLiteral("https://github.com/madler/zlib/tree/master/contrib/minizip"))},
        {QStringLiteral("zlib"), QUrl(QStringLiteral("https://zlib.net/"))},
        {QStringLiteral("Avahi"), QUrl(QStringLiteral("https://avahi.org/"))},
        {QStringLiteral("libsecret"), QUrl(QStringLiteral("https://wiki.gnome.org/Projects/Libsecret"))},
    };
}

} // namespace ZRAppLinks
