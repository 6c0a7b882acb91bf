#pragma once
// The program's outside addresses: the maker's pages, the support address and the packages the
// about sheet acknowledges. Each is a setting with a built-in default, so a packager can point
// them elsewhere without a rebuild.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace ZRAppLinks {

// Settings keys.
inline const QString kMakerNameKey = QStringLiteral("makerWebSiteName");
inline const QString kMakerProductPageKey = QStringLiteral("makerProductPageURL");
inline const QString kPrivacyPolicyKey = QStringLiteral("privacyPolicyURL");
inline const QString kProductWebPageKey = QStringLiteral("productWebPageURL");
inline const QString kSharedProductPageKey = QStringLiteral("sharedProductPageURL");
inline const QString kSupportAddressesKey = QStringLiteral("supportEmailAddresses");

// The maker's web-site name, shown as the maker's link.
QString makerName();
// The product's page on the maker's web site (the maker's link).
QUrl makerProductPage();
QUrl privacyPolicyPage();
// Opened by the Help menu's web-page command.
QUrl productWebPage();
// The address in the promotional text of the Share menu.
QUrl sharedProductPage();
// Where issue reports and feature requests go; a setting may hold several, comma-separated.
QStringList supportAddresses();

struct Component
{
    QString name;
    QUrl projectPage;
};
// The nine published packages the program is built on, in the about sheet's order.
QList<Component> acknowledgedComponents();

} // namespace ZRAppLinks
