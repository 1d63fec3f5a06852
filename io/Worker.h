#pragma once
// A thread of its own for the file work of a long job, so that the job's own
// thread goes on meanwhile: the print renderers read the print file ahead and
// write their stream behind through it.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace quarnell {

// Runs the tasks handed to it one at a time, in the order handed. start()
// first waits for the task in hand, finish() only waits for it; the caller
// leaves alone what a task works on until one of them returns. An exception
// of a task (a FileError of a read or a write) ends the work: it comes out of
// that start() or finish() and of every later one, and no later task runs.
// Where no thread can be started, start() runs the task on the caller's
// thread.
class Worker {
public:
    Worker();
    ~Worker();  // waits for the task in hand; never throws
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void start(std::function<void()> task);
    void finish();

private:
    void waitIdle(std::unique_lock<std::mutex>& lock);
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> task_;  // handed over and not yet done; empty when idle
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;  // last: started once the rest is made
};

}  // namespace quarnell
