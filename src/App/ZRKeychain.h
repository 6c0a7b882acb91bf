#pragma once
// Generic passwords kept by the desktop's secret store, by service and account. The lock keeps
// its password and hint here. The program uses the Secret Service through qtkeychain; tests use
// the in-memory keychain, which can also be told to fail.
//
// A read tells three answers apart: a value, no entry, and an error (the store is stopped,
// locked or missing). Callers decide what an error means for them; it is never "no value".

#include <QHash>
#include <QString>

#include <optional>

struct ZRKeychainRead
{
    enum class Status { Found, NoEntry, Error };

    Status status = Status::NoEntry;
    QString value; // Found only
    QString error; // Error only: why the store could not answer

    static ZRKeychainRead found(const QString &value) { return {Status::Found, value, QString()}; }
    static ZRKeychainRead noEntry() { return {Status::NoEntry, QString(), QString()}; }
    static ZRKeychainRead failed(const QString &error) { return {Status::Error, QString(), error}; }
};

class ZRKeychain
{
public:
    virtual ~ZRKeychain() = default;

    virtual ZRKeychainRead readPassword(const QString &account) = 0;
    // Creates or replaces the entry. None on success, else the reason.
    virtual std::optional<QString> writePassword(const QString &account, const QString &value) = 0;
};

// Entries in memory, for tests; reads and writes fail on request.
class ZRMemoryKeychain : public ZRKeychain
{
public:
    ZRKeychainRead readPassword(const QString &account) override;
    std::optional<QString> writePassword(const QString &account, const QString &value) override;

    QHash<QString, QString> entries;
    std::optional<QString> readError;  // every read fails with this text while set
    std::optional<QString> writeError; // every write fails with this text while set
    QString writeErrorAccount;         // when set, only writes of this account fail
    int reads = 0;
    int writes = 0;
};

// The desktop's Secret Service (or KWallet) through qtkeychain, under one service name. Calls
// wait for the store's answer in a local event loop that leaves user input queued, so a keyring
// unlock prompt can be answered while the window ignores clicks.
class ZRQtKeychain : public ZRKeychain
{
public:
    explicit ZRQtKeychain(const QString &service, int timeoutMs = 60000);

    QString service() const { return m_service; }

    ZRKeychainRead readPassword(const QString &account) override;
    std::optional<QString> writePassword(const QString &account, const QString &value) override;

private:
    QString m_service;
    int m_timeoutMs;
};
