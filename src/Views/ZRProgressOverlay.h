#pragma once
// The progress overlay behind which saves, backups, restores and other long work run: a veil
// over a window with a turning wheel and a label ("Saving ...", "Restoring ..."). The work runs
// on a worker thread; the completion runs on the main thread once the veil is gone.
//
// While the veil is up it takes the clicks, the keys and the shortcuts of the window it covers,
// so nothing can change the data set under the work. The main thread never waits for the work:
// a worker may itself wait for the main thread (saveData does).

#include "Model/ZRText.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QLabel;
class QTimer;

// How a work result says "failed with this message". Results that are not a failure text give
// the overlay a static `fromFailure(const QString &)` of their own.
template <typename Result>
struct ZRWorkFailure
{
    static Result make(const QString &message) { return Result::fromFailure(message); }
};

template <>
struct ZRWorkFailure<std::optional<QString>>
{
    static std::optional<QString> make(const QString &message) { return message; }
};

// A picture read or made on a worker: none when the work failed.
template <>
struct ZRWorkFailure<QImage>
{
    static QImage make(const QString &) { return QImage(); }
};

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
    // overlay and calls `completion` with what `work` returned on the main thread. An exception
    // that escapes `work` is a failure with its message: the completion gets the result that
    // ZRWorkFailure<Result> makes of it (std::optional<QString>: the message itself). Void work
    // hands its completion a std::optional<QString>: none, or the exception's message.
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
    // Void work reports its exception (or none) as the completion's one argument.
    using Outcome = std::conditional_t<std::is_void_v<Result>, std::optional<QString>, Result>;
    QPointer<ZRProgressOverlay> overlay = view ? new ZRProgressOverlay(view, label) : nullptr;
    auto guarded = [work = std::move(work)]() mutable -> Outcome {
        QString message;
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                return std::nullopt;
            } else {
                return work();
            }
        } catch (const std::exception &e) {
            message = QString::fromUtf8(e.what());
        } catch (...) {
        }
        if (message.isEmpty())
            message = zrText("The work could not be finished.");
        qWarning("Background work failed: %s", qPrintable(message));
        return ZRWorkFailure<Outcome>::make(message);
    };
    auto *watcher = new QFutureWatcher<Outcome>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, overlay, completion = std::move(completion)]() mutable {
                         if (overlay)
                             overlay->finish();
                         completion(watcher->future().result());
                         watcher->deleteLater();
                     });
    watcher->setFuture(QtConcurrent::run(std::move(guarded)));
}
