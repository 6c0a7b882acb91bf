#pragma once
// The progress overlay behind which saves, backups, restores and other long work run: a veil
// over a window with a turning wheel and a label ("Saving ...", "Restoring ..."). The work runs
// on a worker thread; the completion runs on the main thread once the veil is gone.
//
// While the veil is up it takes the clicks, the keys and the shortcuts of the window it covers,
// so nothing can change the data set under the work. The main thread never waits for the work:
// a worker may itself wait for the main thread (saveData does).

#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class QLabel;
class QTimer;

class ZRProgressOverlay : public QWidget
{
    Q_OBJECT

public:
    // Covers the window that holds `view` (the whole window, its title strip included).
    ZRProgressOverlay(QWidget *view, const QString &label);
    ~ZRProgressOverlay() override;

    QString label() const;
    void setLabel(const QString &label);

    // The overlay shown over `view`'s window, if any.
    static ZRProgressOverlay *overlayFor(QWidget *view);

    // Shows the overlay over `view`'s window, runs `work` on a worker thread, then removes the
    // overlay and calls `completion` with what `work` returned (nothing for void work) on the main
    // thread. `work` must catch its own exceptions; one that escapes is logged and the completion
    // gets a default result.
    template <typename Work, typename Completion>
    static void run(QWidget *view, const QString &label, Work work, Completion completion);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void followCoveredWindow();
    void finish();

    QPointer<QWidget> m_covered;
    QPointer<QWidget> m_previousFocus;
    QTimer *m_spinTimer;
    int m_spinStep = 0;
    QString m_label;
    QLabel *m_labelCtl;

};

template <typename Work, typename Completion>
void ZRProgressOverlay::run(QWidget *view, const QString &label, Work work, Completion completion)
{
    using Result = std::invoke_result_t<Work>;
    QPointer<ZRProgressOverlay> overlay = view ? new ZRProgressOverlay(view, label) : nullptr;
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
