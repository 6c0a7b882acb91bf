/*
 * Asks whether a device may sync and emits at most one answer, tagged with the ID of the request
 * it belongs to. The three buttons and reject() all lead to answer(), while withdraw() ends the
 * prompt silently. Both set m_done, the flag that stops later answers, then hide the window and
 * delete it from the event loop. The prompt must therefore be created with new, and a pointer to
 * it must not be used after it has ended.
 */
#include "App/ZRSyncTrustPrompt.h"
#include "Model/ZRText.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ZRSyncTrustPrompt::ZRSyncTrustPrompt(quint64 requestId, const QString &address, QWidget *parent)
    : QDialog(parent), m_requestId(requestId)
{
    setObjectName(QStringLiteral("syncTrustPrompt"));
    setWindowTitle(zrText("Sync"));
    setModal(false);

    questionLabel = new QLabel(zrText("Allow %1 to sync with Kavlo?").arg(address), this);
    questionLabel->setObjectName(QStringLiteral("questionLabel"));
    // The address comes from the network: never let it become markup.
    questionLabel->setTextFormat(Qt::PlainText);
    questionLabel->setWordWrap(true);

    allowOnceButton = new QPushButton(zrText("Allow once"), this);
    allowOnceButton->setObjectName(QStringLiteral("allowOnceButton"));
    alwaysAllowButton = new QPushButton(zrText("Always allow"), this);
    alwaysAllowButton->setObjectName(QStringLiteral("alwaysAllowButton"));
    denyButton = new QPushButton(zrText("Deny"), this);
    denyButton->setObjectName(QStringLiteral("denyButton"));
    // Return must not let a stranger in.
    denyButton->setDefault(true);
    // Push buttons in a dialog are auto-default unless told otherwise, and would take over Return
    // when focused. With this off, Return still goes to Deny.
    allowOnceButton->setAutoDefault(false);
    alwaysAllowButton->setAutoDefault(false);

    connect(allowOnceButton, &QPushButton::clicked, this, [this] { answer(QVBonjourServer::PeerTrust::AllowOnce); });
    connect(alwaysAllowButton, &QPushButton::clicked, this,
            [this] { answer(QVBonjourServer::PeerTrust::AllowAlways); });
    connect(denyButton, &QPushButton::clicked, this, [this] { answer(QVBonjourServer::PeerTrust::Deny); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(denyButton);
    buttons->addWidget(allowOnceButton);
    buttons->addWidget(alwaysAllowButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->addWidget(questionLabel);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

void ZRSyncTrustPrompt::answer(QVBonjourServer::PeerTrust choice)
{
    if (m_done)
        return;
    // Set before the signal, so a slot that closes or withdraws the prompt while handling it can't
    // cause a second answer.
    m_done = true;
    Q_EMIT answered(m_requestId, choice);
    hide();
    // Deletion waits for the event loop because this usually runs inside a button's clicked
    // signal, and that button is a child of this dialog.
    deleteLater();
}

void ZRSyncTrustPrompt::withdraw()
{
    // A click or close that arrives before the deferred deletion finds the flag set and emits
    // nothing.
    m_done = true;
    hide();
    deleteLater();
}

// Escape and the window's close button come here: a refusal.
void ZRSyncTrustPrompt::reject()
{
    answer(QVBonjourServer::PeerTrust::Deny);
}
