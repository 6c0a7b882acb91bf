/*
 * Forwards the password calls to one replaceable Store of four functions, held in a function-local
 * static. The starting store reads null strings and answers each write with an error text.
 */
#include "ZRSettingsPasswords.h"

#include <QCoreApplication>

namespace ZRSettingsPasswords {

namespace {

// Until the lock's keychain layer is wired in, nothing is stored and writes say so.
Store keychainStore()
{
    const auto unavailable = [](const QString &) -> std::optional<QString> {
        return QCoreApplication::translate("zrpromac", "The keychain is not available.");
    };
    return Store{[] { return QString(); }, [] { return QString(); }, unavailable, unavailable};
}

Store &current()
{
    static Store store = keychainStore();
    return store;
}

} // namespace

void install(Store store)
{
    // The password function alone decides whether a store counts as empty. A store that has it
    // must bring the other three as well, since calling an empty std::function throws.
    current() = store.password ? std::move(store) : keychainStore();
}

QString password()
{
    return current().password();
}

QString passwordHint()
{
    return current().passwordHint();
}

std::optional<QString> setPassword(const QString &password)
{
    return current().setPassword(password);
}

std::optional<QString> setPasswordHint(const QString &hint)
{
    return current().setPasswordHint(hint);
}

} // namespace ZRSettingsPasswords
