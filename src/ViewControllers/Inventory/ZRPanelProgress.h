#pragma once
// A veil with a label over one panel while its work runs on a worker thread; the completion runs
// on the main thread once the veil is gone. The veil takes the panel's clicks and keys, so the
// rows cannot change under the work. The main thread never waits for the work.

#include <QFutureWatcher>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <type_traits>
#include <utility>

class ZRPanelProgress : public QWidget
{
    Q_OBJECT

public:
    ZRPanelProgress(QWidget *view, const QString &label);

    QString label() const;

    // The veil shown over `view`, if any.
    static ZRPanelProgress *overlayFor(QWidget *view);

    template <typename Work, typename Completion>
    static void run(QWidget *view, const QString &label, Work work, Completion completion);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void finish();

    QLabel *m_labelCtl;
};

template <typename Work, typename Completion>
void ZRPanelProgress::run(QWidget *view, const QString &label, Work work, Completion completion)
{
    using Result = std::invoke_result_t<Work>;
    QPointer<ZRPanelProgress> overlay = view ? new ZRPanelProgress(view, label) : nullptr;
    auto guarded = [work = std::move(work)]() mutable -> Result {
        try {
            return work();
        } catch (const std::exception &e) {
            qWarning("Background work failed: %s", e.what());
        } catch (...) {
            qWarning("Background work failed");
        }
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    };
    auto *watcher = new QFutureWatcher<Result>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, overlay, completion = std::move(completion)]() mutable {
                         if (overlay)
                             overlay->finish();
                         if constexpr (std::is_void_v<Result>)
                             completion();
                         else
                             completion(watcher->future().result());
                         watcher->deleteLater();
                     });
    watcher->setFuture(QtConcurrent::run(std::move(guarded)));
}
