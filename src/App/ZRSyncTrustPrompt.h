#pragma once
// The question the sync server asks before it serves a phone it does not know yet: a small window
// that leaves the rest of the program usable. Closing it without a choice denies the phone.

#include "Sync/QVBonjourServer.h"

#include <QDialog>

class QLabel;
class QPushButton;

class ZRSyncTrustPrompt : public QDialog
{
    Q_OBJECT

public:
    ZRSyncTrustPrompt(quint64 requestId, const QString &address, QWidget *parent = nullptr);

    quint64 requestId() const { return m_requestId; }
    // Closes the prompt without answering: the question has ended on the server's side.
    void withdraw();

    QLabel *questionLabel;
    QPushButton *allowOnceButton;
    QPushButton *alwaysAllowButton;
    QPushButton *denyButton;

Q_SIGNALS:
    void answered(quint64 requestId, QVBonjourServer::PeerTrust answer);

public Q_SLOTS:
    // Escape and the window's close button: a refusal.
    void reject() override;

private:
    void answer(QVBonjourServer::PeerTrust answer);

    quint64 m_requestId;
    bool m_done = false;
};
