#pragma once
// The rules of one lock screen: the typed text against the stored password (exact and
// case-sensitive), the count of wrong tries with the hint from the second one on, and a lock
// that stays closed while the keychain cannot be read, asking it again on every try.

#include "App/ZRLockPasswords.h"

#include <QString>

#include <functional>

class ZRPasswordLock
{
public:
    enum class Attempt {
        Right,         // unlock
        Wrong,         // first wrong try since the last right one
        WrongWithHint, // second and later wrong tries: the hint is shown
        Unreadable,    // the keychain still cannot be read: the lock stays closed
    };

    using Reader = std::function<ZRLockPasswords::LockState()>;

    // `reader` asks the keychain again while it cannot be read.
    explicit ZRPasswordLock(Reader reader = &ZRLockPasswords::readLockState);

    // A showing of the lock: the state read for it. The count of wrong tries carries over.
    void setLockState(const ZRLockPasswords::LockState &state);

    Attempt unlockAttempt(const QString &typed);

    QString password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    QString passwordHint() const { return m_passwordHint; }
    void setPasswordHint(const QString &hint) { m_passwordHint = hint; }
    int passwordErrorCount() const { return m_passwordErrorCount; }
    bool isUnreadable() const { return m_unreadable; }
    QString readError() const { return m_readError; }

    // "Password hint: ..." as the hint line shows it.
    QString hintText() const;
    // Why the lock cannot be opened while the keychain cannot be read.
    QString unreadableText() const;

private:
    Reader m_reader;
    QString m_password;
    QString m_passwordHint;
    QString m_readError;
    int m_passwordErrorCount = 0;
    bool m_unreadable = false;
};
