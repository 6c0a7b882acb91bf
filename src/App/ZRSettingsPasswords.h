#pragma once
// What the settings form needs of the password lock: the stored password and hint, their
// writes, and the background save behind a "Saving ..." label. A thin seam over the lock's
// keychain layer, so the form can be tested with passwords held in memory.

#include <QFutureWatcher>
#include <QString>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <optional>

namespace ZRSettingsPasswords {

struct Store
{
    std::function<QString()> password;
    std::function<QString()> passwordHint;
    // None on success, else why the write failed.
    std::function<std::optional<QString>(const QString &)> setPassword;
    std::function<std::optional<QString>(const QString &)> setPasswordHint;
};

// Replaces the store (tests); an empty one goes back to the lock's keychain.
void install(Store store);

// The stored password or hint; null when there is none.
QString password();
QString passwordHint();
std::optional<QString> setPassword(const QString &password);
std::optional<QString> setPasswordHint(const QString &hint);

// Runs `work` on a worker thread and `completion` with its result on the main thread.
template <typename Work, typename Completion>
void runBehindOverlay(QWidget *view, const QString &label, Work work, Completion completion)
{
    Q_UNUSED(label);
    using Result = std::invoke_result_t<Work>;
    auto *watcher = new QFutureWatcher<Result>();
    if (view)
        view->setEnabled(false);
    QPointer<QWidget> guarded(view);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, guarded, completion = std::move(completion)]() mutable {
                         if (guarded)
                             guarded->setEnabled(true);
                         completion(watcher->future().result());
                         watcher->deleteLater();
                     });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace ZRSettingsPasswords
