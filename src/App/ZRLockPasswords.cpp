/*
 * Keeps the lock password and hint behind one process-wide keychain object and mirrors whether a
 * password exists into QSettings. readLockState turns the keychain's answer into a lock state and
 * corrects the mirror on each answer that is not an error. A password write goes to the keychain
 * first and touches the mirror only after it succeeds. The mirror decides something only when the
 * keychain reports an error: whether that means locked or no password.
 */
#include "App/ZRLockPasswords.h"

#include <QGuiApplication>
#include <QSettings>
#include <QtDebug>

namespace {

// Starts out empty. It is returned by reference so that keychain() and setKeychain() fill and
// replace the same pointer.
std::unique_ptr<ZRKeychain> &installedKeychain()
{
    static std::unique_ptr<ZRKeychain> keychain;
    return keychain;
}

void setPasswordStoredSetting(bool stored)
{
    QSettings settings;
    // The key is removed instead of being set to false, because passwordStoredSetting reads an
    // absent key as false.
    if (stored)
        settings.setValue(ZRLockPasswords::kPasswordStoredKey, true);
    else
        settings.remove(ZRLockPasswords::kPasswordStoredKey);
}

} // namespace

ZRKeychain &ZRLockPasswords::keychain()
{
    auto &keychain = installedKeychain();
    // The service name is taken once, on first use, so the display name has to be set before then;
    // a later change does not reach a keychain already made.
    if (!keychain)
        keychain = std::make_unique<ZRQtKeychain>(QGuiApplication::applicationDisplayName());
    return *keychain;
}

void ZRLockPasswords::setKeychain(std::unique_ptr<ZRKeychain> keychain)
{
    // Destroys the keychain held before, so a reference obtained earlier from keychain() must not
    // be used after this.
    installedKeychain() = std::move(keychain);
}

bool ZRLockPasswords::passwordStoredSetting()
{
    return QSettings().value(kPasswordStoredKey, false).toBool();
}

ZRLockPasswords::LockState ZRLockPasswords::readLockState()
{
    LockState state;
    const ZRKeychainRead password = keychain().readPassword(kPasswordAccount);
    switch (password.status) {
    case ZRKeychainRead::Status::Error:
        // An error leaves the setting alone, since nothing was learned about the entry. With the
        // setting true the state is Unreadable and locks() is true; with it absent the state stays
        // NoPassword.
        if (passwordStoredSetting()) {
            qWarning("The lock password could not be read; the application stays locked: %s",
                     qPrintable(password.error));
            state.kind = LockState::Kind::Unreadable;
            state.error = password.error;
        } else {
            qInfo("The keychain could not be read and no lock password was stored: %s",
                  qPrintable(password.error));
        }
        return state;
    case ZRKeychainRead::Status::NoEntry:
        setPasswordStoredSetting(false);
        return state;
    case ZRKeychainRead::Status::Found:
        break;
    }
    // setPassword("") writes an empty entry instead of deleting it, so this is what a removed lock
    // looks like on the next read.
    if (password.value.isEmpty()) {
        setPasswordStoredSetting(false);
        return state;
    }
    // Also heals a setting lost while the keychain kept the password.
    setPasswordStoredSetting(true);
    state.kind = LockState::Kind::Password;
    state.password = password.value;
    const ZRKeychainRead hint = keychain().readPassword(kHintAccount);
    // A hint that is missing or unreadable leaves state.hint empty and does not weaken the lock,
    // whose kind is already Password.
    if (hint.status == ZRKeychainRead::Status::Found)
        state.hint = hint.value;
    return state;
}

QString ZRLockPasswords::getThePassword()
{
    // Reading through readLockState also refreshes the setting. Unreadable and NoPassword both
    // come back as a null text, so a caller that must tell them apart needs the state itself.
    const LockState state = readLockState();
    return state.kind == LockState::Kind::Password ? state.password : QString();
}

QString ZRLockPasswords::getThePasswordHint()
{
    const ZRKeychainRead hint = keychain().readPassword(kHintAccount);
    if (hint.status != ZRKeychainRead::Status::Found || hint.value.isEmpty())
        return QString();
    return hint.value;
}

std::optional<QString> ZRLockPasswords::setPassword(const QString &password)
{
    if (auto failure = keychain().writePassword(kPasswordAccount, password)) {
        qWarning("The lock password could not be stored: %s", qPrintable(*failure));
        return failure;
    }
    setPasswordStoredSetting(!password.isEmpty());
    return std::nullopt;
}

std::optional<QString> ZRLockPasswords::setPasswordHint(const QString &hint)
{
    if (auto failure = keychain().writePassword(kHintAccount, hint)) {
        qWarning("The password hint could not be stored: %s", qPrintable(*failure));
        return failure;
    }
    return std::nullopt;
}

std::optional<QString> ZRLockPasswords::setPasswordAndHint(const QString &password, const QString &hint)
{
    // Read before anything is written, because it is the value put back if the hint fails. When
    // there was no entry, an empty text is written back, which readLockState takes as no password.
    // Going through setPassword brings the setting back along with the entry.
    const ZRKeychainRead previous = keychain().readPassword(kPasswordAccount);
    // A lock in force that cannot be read could not be put back should the hint fail below.
    if (previous.status == ZRKeychainRead::Status::Error && passwordStoredSetting()) {
        qWarning("The lock password was left as it is, since it could not be read: %s", qPrintable(previous.error));
        return previous.error;
    }
    if (auto failure = setPassword(password))
        return failure;
    if (auto failure = setPasswordHint(hint)) {
        // A new password beside the old hint, reported as not stored, would lock the user out.
        setPassword(previous.status == ZRKeychainRead::Status::Found ? previous.value : QString(""));
        return failure;
    }
    return std::nullopt;
}
