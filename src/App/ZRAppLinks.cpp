#include "App/ZRAppLinks.h"

#include <QSettings>

namespace {

QString setting(const QString &key, const char *fallback)
{
    const QString value = QSettings().value(key).toString();
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

QUrl urlSetting(const QString &key, const char *fallback)
{
    return QUrl(setting(key, fallback));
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
    for (const QString &address : setting(kSupportAddressesKey, "support@kavlo.app").split(QLatin1Char(','))) {
        const QString trimmed = address.trimmed();
        if (!trimmed.isEmpty())
            addresses << trimmed;
    }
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
