#include "print/qt/OffThread.h"

#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <memory>

namespace quarnell {

void runOffThread(const std::function<void()>& work) {
    // The work's results are handed over through this flag as well as Qt's
    // wait: a release and acquire of our own, so that the hand-over is plain
    // to any tool that checks threads (Qt's own waits are not instrumented).
    std::atomic<bool> done{false};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        work();
        done.store(true, std::memory_order_release);
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    if (!worker->isFinished()) loop.exec();
    worker->wait();
    // The worker has ended, so this reads its store.
    [[maybe_unused]] const bool finished = done.load(std::memory_order_acquire);
}

}  // namespace quarnell
