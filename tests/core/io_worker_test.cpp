#include "io/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using quarnell::Worker;

// Tasks run one at a time in the order handed, each seeing what the ones
// before left, and finish() returns only once the last is done.
TEST(IoWorker, TasksRunInOrderAndFinishWaitsForTheLast) {
    std::vector<int> done;
    Worker worker;
    for (int k = 0; k < 200; ++k)
        worker.start([&done, k] {
            if (k % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            done.push_back(k);
        });
    worker.finish();
    ASSERT_EQ(done.size(), 200u);
    for (int k = 0; k < 200; ++k) EXPECT_EQ(done[static_cast<std::size_t>(k)], k);
}

// A task that throws ends the work: its error comes out of the next start()
// or finish() and every later one, and no task handed afterwards runs.
TEST(IoWorker, AFailedTaskIsToldAndStopsTheWork) {
    for (const bool byFinish : {false, true}) {
        Worker worker;
        std::atomic<int> ran{0};
        worker.start([] { throw std::runtime_error("Cannot write Quarnell.PCL"); });
        try {
            if (byFinish)
                worker.finish();
            else
                worker.start([&ran] { ++ran; });
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write Quarnell.PCL");
        }
        EXPECT_THROW(worker.start([&ran] { ++ran; }), std::runtime_error);
        EXPECT_THROW(worker.finish(), std::runtime_error);
        EXPECT_EQ(ran, 0);
    }
}

// The end of a worker waits for the task in hand, which may still use what
// the owner holds.
TEST(IoWorker, EndWaitsForTheTaskInHand) {
    std::atomic<bool> done{false};
    {
        Worker worker;
        worker.start([&done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done = true;
        });
    }
    EXPECT_TRUE(done);
}
