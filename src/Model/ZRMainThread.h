#pragma once
// Runs work on the application's main thread and waits for it; on the main thread itself (or
// before there is an application) at once. Records change only on the main thread, so a worker
// that reads or changes the data set goes through here. The main thread must never wait for
// such a worker meanwhile (the progress overlay never does).

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <utility>

namespace zrthread {

template<class F>
void runOnMainThread(F &&work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::forward<F>(work), Qt::BlockingQueuedConnection);
}

} // namespace zrthread
