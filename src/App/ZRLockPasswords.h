#pragma once
// The lock password and its hint, kept in the keychain under the application's display name
// (accounts "UserAccount" and "PasswordHint"), and the plain setting that remembers that a
// password is stored. The setting holds no secret: it only lets a keychain that cannot be read
// be told apart from a keychain that holds no password, so a stopped or locked secret store
// keeps the lock closed instead of silently opening it.

#include "App/ZRKeychain.h"

#include <QString>

#include <memory>
#include <optional>

class ZRLockPasswords
{
public:
    static inline const QString kPasswordAccount = QStringLiteral("UserAccount");
    static inline const QString kHintAccount = QStringLiteral("PasswordHint");
    // Settings key: true while a non-empty lock password is stored.
    static inline const QString kPasswordStoredKey = QStringLiteral("lockPasswordStored");

    // What start-up and the Lock button need to know.
    struct LockState
    {
        enum class Kind { NoPassword, Password, Unreadable };
        Kind kind = Kind::NoPassword;
        QString password; // Password only
        QString hint;     // Password only; may be empty
        QString error;    // Unreadable only: why the keychain could not be read

        bool locks() const { return kind != Kind::NoPassword; }
    };

    // The keychain in use: the desktop's through qtkeychain unless one was installed.
    static ZRKeychain &keychain();
    // Replaces the keychain (tests install an in-memory one); null goes back to the desktop's.
    static void setKeychain(std::unique_ptr<ZRKeychain> keychain);

    // Reads the password and the hint. A missing entry or an empty text is no password; a read
    // error keeps the lock when a password is known to be stored, and is no password otherwise
    // (the user never set one, or the desktop has no secret store at all).
    static LockState readLockState();

    // The stored password, or a null text when there is none or it cannot be read.
    static QString getThePassword();
    static QString getThePasswordHint();

    // Write the typed text, an empty one removing the lock. None on success, else the reason.
    static std::optional<QString> setPassword(const QString &password);
    static std::optional<QString> setPasswordHint(const QString &hint);
    // Both, or neither: when the hint cannot be written the password goes back to what it was,
    // and a stored password the keychain cannot read now is not replaced at all.
    static std::optional<QString> setPasswordAndHint(const QString &password, const QString &hint);

    static bool passwordStoredSetting();
};
