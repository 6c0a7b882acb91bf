/*
 * Checks typed text against a password copy held in memory, and reads the keychain again only when
 * the last state was unreadable. Replacing the state rewrites password, hint and error together,
 * so nothing from an earlier state remains.
 */
#include "App/ZRPasswordLock.h"
#include "Model/ZRText.h"

#include <QCoreApplication>

ZRPasswordLock::ZRPasswordLock(Reader reader) : m_reader(std::move(reader)) {}

void ZRPasswordLock::setLockState(const ZRLockPasswords::LockState &state)
{
    using Kind = ZRLockPasswords::LockState::Kind;
    m_unreadable = state.kind == Kind::Unreadable;
    m_readError = m_unreadable ? state.error : QString();
    m_password = state.kind == Kind::Password ? state.password : QString();
    m_passwordHint = state.kind == Kind::Password ? state.hint : QString();
}

ZRPasswordLock::Attempt ZRPasswordLock::unlockAttempt(const QString &typed)
{
    if (m_unreadable) {
        // The fresh state is used for this same try: a password that has just become readable is
        // compared with the typed text below. A try that stays unreadable is not counted as wrong.
        setLockState(m_reader());
        if (m_unreadable)
            return Attempt::Unreadable;
        // The keychain answers again and holds no password: nothing is left to protect.
        if (m_password.isEmpty()) {
            m_passwordErrorCount = 0;
            return Attempt::Right;
        }
    }
    if (typed == m_password) {
        m_passwordErrorCount = 0;
        return Attempt::Right;
    }
    // The first wrong try sees 0 and gives Wrong; the second sees 1 and gives WrongWithHint.
    const int before = m_passwordErrorCount++;
    return before >= 1 ? Attempt::WrongWithHint : Attempt::Wrong;
}

QString ZRPasswordLock::hintText() const
{
    return zrText("Password hint: %@").replace(QStringLiteral("%@"), m_passwordHint);
}

QString ZRPasswordLock::unreadableText() const
{
    return zrText("The password could not be read from the keyring: %1. "
                  "The application stays locked until the keyring can be read.")
        .arg(m_readError);
}
