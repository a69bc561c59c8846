#include "delivery/WorkerWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <memory>

#include "platform/Busy.h"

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
    platform::HoldUserOff heldOff(platform::HoldUserOff::OnClose::Stop);
    worker->start();
    // The thread may have ended before the loop runs: the queued quit still
    // arrives, so exec() returns. Input is let into the loop only to be
    // dropped there, and a close only to be carried out after the caller
    // has returned.
    loop.exec();
    worker->wait();
}

}  // namespace delivery
