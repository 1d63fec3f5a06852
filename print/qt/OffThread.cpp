#include "print/qt/OffThread.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

namespace quarnell {

void runOffThread(const std::function<void()>& work) {
    std::unique_ptr<QThread> worker(QThread::create(work));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    if (!worker->isFinished()) loop.exec();
    worker->wait();
}

}  // namespace quarnell
