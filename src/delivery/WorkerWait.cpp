#include "delivery/WorkerWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <memory>

namespace delivery {

namespace {

// Keys and clicks that come while a job runs are dropped, not held back:
// held, they would reach the window once the job has ended, which would
// then take them as meant for itself (Esc closing the data receive over
// the list it has just fetched, a click on a button that was off).
class DropUserInput : public QObject {
  public:
    DropUserInput() { QCoreApplication::instance()->installEventFilter(this); }
    ~DropUserInput() override { QCoreApplication::instance()->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonRelease:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

void runOnWorker(const std::function<void()>& job) {
    if (!QCoreApplication::instance()) {
        job();
        return;
    }
    std::unique_ptr<QThread> worker(QThread::create(job));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    DropUserInput dropped;
    worker->start();
    // The thread may have ended before the loop runs: the queued quit still
    // arrives, so exec() returns. Input is let into the loop only to be
    // dropped there.
    loop.exec();
    worker->wait();
}

}  // namespace delivery
