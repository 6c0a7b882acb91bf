#pragma once
// One running program per user. Starting it again while it runs (its window perhaps closed)
// brings the running one's window back instead, as reopening an application does, and two
// processes never write the same data file over each other.

#include <QObject>
#include <QString>

class QLocalServer;

class ZRSingleInstance : public QObject
{
    Q_OBJECT

public:
    // `key` names the instance; the default is per user and per home folder.
    explicit ZRSingleInstance(const QString &key = defaultKey(), QObject *parent = nullptr);
    ~ZRSingleInstance() override;

    static QString defaultKey();

    // Asks a running instance to show itself; true when one answered (this process should end).
    bool askRunningInstanceToReopen(int timeoutMs = 1000);
    // Becomes the running instance; false when the name cannot be taken, among others when
    // another instance took it meanwhile (ask that one to reopen then).
    bool listen();

Q_SIGNALS:
    // Another start asked this instance to show its window.
    void reopenRequested();

private:
    QString m_key;
    QLocalServer *m_server = nullptr;
};
