/*
 * Hands one task at a time from the caller to a second thread through task_, guarded by mutex_. A
 * filled task_ means busy and an empty one idle, and changed_ signals both changes, so both sides
 * wait on it with their own condition. The first exception is kept in error_ and rethrown to the
 * caller.
 */
#include "io/Worker.h"

#include <system_error>
#include <utility>

namespace quarnell {

Worker::Worker() {
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {}  // the caller's thread does the tasks
}

Worker::~Worker() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Lets the task in hand end before stop_ is set; run() then wakes with no task and
        // returns, so join() cannot hang.
        changed_.wait(lock, [this] { return !task_; });
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Worker::waitIdle(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [this] { return !task_; });
    if (error_) std::rethrow_exception(error_);
}

void Worker::start(std::function<void()> task) {
    if (!thread_.joinable()) {
        if (error_) std::rethrow_exception(error_);
        try {
            task();
        } catch (...) {
            error_ = std::current_exception();
            throw;
        }
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    waitIdle(lock);
    task_ = std::move(task);
    lock.unlock();
    changed_.notify_all();
}

void Worker::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    waitIdle(lock);
}

void Worker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return task_ || stop_; });
        if (!task_) return;
        // Runs unlocked, so that the caller can take the mutex meanwhile. Nobody replaces task_
        // during the run, since start() waits until it is empty.
        lock.unlock();
        std::exception_ptr error;
        try {
            task_();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error) error_ = error;
        // Cleared only after error_ is set and under the same lock, so whoever sees the worker
        // idle also sees the failure.
        task_ = nullptr;
        changed_.notify_all();
    }
}

}  // namespace quarnell
