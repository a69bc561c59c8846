#include "delivery/WorkerWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <memory>

namespace delivery {

void runOnWorker(const std::function<void()>& job) {
    if (!QCoreApplication::instance()) {
        job();
        return;
    }
    std::unique_ptr<QThread> worker(QThread::create(job));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    worker->start();
    // The thread may have ended before the loop runs: the queued quit still
    // arrives, so exec() returns.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
}

}  // namespace delivery
