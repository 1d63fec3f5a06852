// The raw spooler against a private CUPS server: the bytes that reach the
// queue's device, the job's title, and every way the job can fail.
#include "print/PrintFailure.h"
#include "print/cups/CupsSpooler.h"
#include "tests/support/CupsServer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <sys/stat.h>

namespace quarnell {
namespace {

using test::CupsServer;
using Status = SpoolResult::Status;

// Writes a job file into the server's folder; returns its path.
std::string writeJobFile(const CupsServer& server, const std::string& name, const std::string& bytes) {
    const std::string path = server.folder() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

class CupsSpoolerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<CupsServer>();
        server_->addQueue("sink");
        server_->addQueue("second");
        server_->addQueue("refuser");
        server_->rejectJobs("refuser");
        server_->setDefault("second");
    }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override { server_->use(); }

    std::string writeFile(const std::string& name, const std::string& bytes) {
        return writeJobFile(*server_, name, bytes);
    }
    // Jobs the queue has seen, finished or not.
    static int jobCount(const char* queue, std::string* lastTitle = nullptr) {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
        if (lastTitle && count > 0) {
            int newest = 0;
            for (int i = 1; i < count; ++i)
                if (jobs[i].id > jobs[newest].id) newest = i;
            *lastTitle = jobs[newest].title ? jobs[newest].title : "";
        }
        cupsFreeJobs(count, jobs);
        return count;
    }

    static std::unique_ptr<CupsServer> server_;
    CupsSpooler spooler_;
};

std::unique_ptr<CupsServer> CupsSpoolerTest::server_;

// State of the newest job the server knows (0 when none).
int newestJobState(const char* queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    int newest = -1;
    for (int i = 0; i < count; ++i)
        if (newest < 0 || jobs[i].id > jobs[newest].id) newest = i;
    const int state = newest < 0 ? 0 : static_cast<int>(jobs[newest].state);
    cupsFreeJobs(count, jobs);
    return state;
}

// Every byte value in turn, starting at an offset, so that pieces differ.
std::string byteRun(std::size_t size, unsigned offset = 0) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i + offset) % 256);
    return bytes;
}

TEST_F(CupsSpoolerTest, BytesArriveUnchanged) {
    static const char pclBytes[] =
        "\x1B"
        "E\x1B&l0O line\r\n\x0C\x00\xFF\x1B"
        "E";
    const std::string pcl(pclBytes, sizeof pclBytes - 1);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"PCL control bytes", pcl},
        {"one byte", "\xFF"},
        {"all byte values", byteRun(256)},
        {"one piece exactly", byteRun(CupsSpooler::PieceSize, 7)},
        {"one piece and one byte", byteRun(CupsSpooler::PieceSize + 1, 13)},
        {"several pieces", byteRun(5 * CupsSpooler::PieceSize + 1234, 99)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SpoolResult result = spooler_.spoolRawFile("sink", writeFile("job.pcl", c.bytes));
        ASSERT_TRUE(result.ok()) << spoolFailureText(result);
        EXPECT_EQ(result.printer, "sink");
        EXPECT_TRUE(spoolFailureText(result).empty());
        ASSERT_TRUE(server_->waitForJobs()) << server_->errorLog();
        const std::string arrived = server_->outputOf("sink");
        EXPECT_EQ(arrived.size(), c.bytes.size());
        EXPECT_TRUE(arrived == c.bytes);
    }
}

TEST_F(CupsSpoolerTest, JobIsListedAsQuarnell) {
    const int before = jobCount("sink");
    ASSERT_TRUE(spooler_
                    .spoolRawFile("sink", writeFile("title.pcl",
                                                    "\x1B"
                                                    "E"))
                    .ok());
    std::string title;
    EXPECT_EQ(jobCount("sink", &title), before + 1);
    EXPECT_EQ(title, "Quarnell");
    EXPECT_TRUE(server_->waitForJobs());
}

TEST_F(CupsSpoolerTest, DefaultDestinationWhenNoneNamed) {
    const SpoolResult result = spooler_.spoolRawFile("", writeFile("default.pcl", "to the default"));
    ASSERT_TRUE(result.ok()) << spoolFailureText(result);
    ASSERT_TRUE(server_->waitForJobs());
    EXPECT_EQ(server_->outputOf("second"), "to the default");
}

TEST_F(CupsSpoolerTest, EmptyFileLeavesNoJob) {
    const int before = jobCount("sink");
    const SpoolResult result = spooler_.spoolRawFile("sink", writeFile("empty.pcl", ""));
    EXPECT_TRUE(result.ok()) << spoolFailureText(result);
    EXPECT_EQ(jobCount("sink"), before);
    cups_job_t* jobs = nullptr;
    const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(active, jobs);
    EXPECT_EQ(active, 0);
}

TEST_F(CupsSpoolerTest, MissingPrinterIsReported) {
    for (const std::string name : {"nosuchqueue", "nosuchqueue/instance"}) {
        const SpoolResult result = spooler_.spoolRawFile(name, writeFile("missing.pcl", "x"));
        EXPECT_EQ(result.status, Status::PrinterMissing) << name;
        EXPECT_EQ(result.printer, name);
        EXPECT_NE(spoolFailureText(result).find(name.substr(0, 11)), std::string::npos)
            << spoolFailureText(result);
    }
}

TEST_F(CupsSpoolerTest, RefusedJobIsReportedAndLeavesNoJob) {
    const int before = jobCount("refuser");
    const SpoolResult result = spooler_.spoolRawFile("refuser", writeFile("refused.pcl", "refused"));
    EXPECT_EQ(result.status, Status::JobRefused);
    EXPECT_EQ(result.printer, "refuser");
    EXPECT_NE(spoolFailureText(result).find("refuser"), std::string::npos) << spoolFailureText(result);
    EXPECT_GT(spoolFailureText(result).size(), std::string("Printer \"refuser\" refused the job: ").size())
        << spoolFailureText(result);
    cups_job_t* jobs = nullptr;
    const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "refuser", 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(active, jobs);
    EXPECT_EQ(active, 0);
    EXPECT_EQ(jobCount("refuser"), before);
}

TEST_F(CupsSpoolerTest, UnreadableFileIsReported) {
    const std::string path = server_->folder() + "/no-such-file.pcl";
    const SpoolResult result = spooler_.spoolRawFile("sink", path);
    EXPECT_EQ(result.status, Status::FileError);
    EXPECT_NE(spoolFailureText(result).find(path), std::string::npos) << spoolFailureText(result);
}

TEST_F(CupsSpoolerTest, CancelBeforeTheStartSendsNothing) {
    const int before = jobCount("sink");
    std::atomic<bool> cancel{true};
    const SpoolResult result = spooler_.spoolRawFile("sink", writeFile("early.pcl", "never"), &cancel);
    EXPECT_EQ(result.status, Status::Cancelled);
    EXPECT_NE(spoolFailureText(result).find("\"sink\""), std::string::npos) << spoolFailureText(result);
    EXPECT_EQ(jobCount("sink"), before);
}

// Feeds the pipe at fifo: the first piece, then, once the queue holds the
// job (or after 5 s), runs beforeCancel, sets the cancel flag and feeds the rest.
std::thread feedAndCancelOnceTheJobExists(const std::string& fifo, const char* queue,
                                          std::atomic<bool>& cancel, std::function<void()> beforeCancel) {
    return std::thread([fifo, queue, &cancel, beforeCancel = std::move(beforeCancel)] {
        std::ofstream out(fifo, std::ios::binary);
        out << byteRun(CupsSpooler::PieceSize) << std::flush;
        for (int tries = 0; tries < 500; ++tries) {
            cups_job_t* jobs = nullptr;
            const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ACTIVE);
            cupsFreeJobs(active, jobs);
            if (active > 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        beforeCancel();
        cancel = true;
        out << byteRun(100) << std::flush;
    });
}

// The file is a pipe the test feeds: the first piece goes out, then the user
// cancels while the spooler waits for the second.
TEST_F(CupsSpoolerTest, CancelBetweenPiecesWithdrawsTheJob) {
    const std::string fifo = server_->folder() + "/feed.pcl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> cancel{false};
    std::thread feeder = feedAndCancelOnceTheJobExists(fifo, "sink", cancel, [] {});
    const SpoolResult result = spooler_.spoolRawFile("sink", fifo, &cancel);
    feeder.join();
    EXPECT_EQ(result.status, Status::Cancelled) << spoolFailureText(result);
    EXPECT_TRUE(server_->waitForJobs(10000)) << "a cancelled job stays in the queue";
    EXPECT_EQ(newestJobState("sink"), IPP_JSTATE_CANCELED);
}

// The user cancels once the job exists on the server, and the server hangs
// right then: the spooler says the job could not be withdrawn (it may still
// print) instead of calling it cancelled.
TEST(CupsSpoolerFrozenAfterCreate, CancelSaysTheJobWasNotWithdrawn) {
    CupsServer server;
    server.addQueue("sink1");
    const std::string fifo = server.folder() + "/feed.pcl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> cancel{false};
    std::thread feeder = feedAndCancelOnceTheJobExists(fifo, "sink1", cancel, [&] { server.freeze(); });
    const SpoolResult result = CupsSpooler(2).spoolRawFile("sink1", fifo, &cancel);
    feeder.join();
    server.thaw();
    EXPECT_EQ(result.status, Status::CancelFailed) << spoolFailureText(result);
    const std::string message = spoolFailureText(result);
    EXPECT_NE(message.find("\"sink1\""), std::string::npos) << message;
    EXPECT_NE(message.find("may still print"), std::string::npos) << message;
    EXPECT_EQ(message.find("was cancelled"), std::string::npos) << message;
}

TEST_F(CupsSpoolerTest, SpoolsFromAWorkerThread) {
    SpoolResult result;
    std::thread worker(
        [&] { result = spooler_.spoolRawFile("sink", writeFile("worker.pcl", "from a worker")); });
    worker.join();
    ASSERT_TRUE(result.ok()) << spoolFailureText(result);
    ASSERT_TRUE(server_->waitForJobs());
    EXPECT_EQ(server_->outputOf("sink"), "from a worker");
}

// A server that stops reading in the middle of the document (here: a job
// larger than it takes) fails the write; the job is withdrawn, not left open.
TEST(CupsSpoolerLimitedServer, FailedWriteIsReportedAndTheJobCancelled) {
    CupsServer server("MaxRequestSize 40000");
    server.addQueue("small");
    const std::string path = writeJobFile(server, "big.pcl", byteRun(20 * CupsSpooler::PieceSize));
    const SpoolResult result = CupsSpooler().spoolRawFile("small", path);
    EXPECT_EQ(result.status, Status::WriteFailed) << spoolFailureText(result);
    EXPECT_EQ(result.printer, "small");
    EXPECT_NE(spoolFailureText(result).find("\"small\""), std::string::npos) << spoolFailureText(result);
    EXPECT_TRUE(server.waitForJobs(10000)) << "the failed job stays in the queue";
    EXPECT_EQ(newestJobState("small"), IPP_JSTATE_CANCELED);
    EXPECT_EQ(server.outputOf("small"), "");
}

TEST(CupsSpoolerStoppedServer, IsReportedWithoutHanging) {
    CupsServer server;
    server.addQueue("gone");
    const std::string path = writeJobFile(server, "late.pcl", "too late");
    server.stop();
    const SpoolResult result = CupsSpooler().spoolRawFile("gone", path);
    EXPECT_EQ(result.status, Status::Unreachable);
    EXPECT_EQ(result.printer, "gone");
    EXPECT_NE(spoolFailureText(result).find("\"gone\""), std::string::npos) << spoolFailureText(result);
    EXPECT_NE(spoolFailureText(result).find(server.socketPath()), std::string::npos)
        << spoolFailureText(result);
}

// The server goes away in the middle of a long transfer: the message gives the
// failed call's own reason, never "Success".
TEST(CupsSpoolerKilledServer, MidTransferGivesTheRealReason) {
    CupsServer server;
    server.addQueue("late");
    const std::string path = writeJobFile(server, "long.pcl", byteRun(4096 * CupsSpooler::PieceSize));
    SpoolResult result;
    std::thread worker([&] { result = CupsSpooler().spoolRawFile("late", path); });
    // Once the document has begun to arrive, freeze the server so that the
    // transfer is still under way, then kill it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool arriving = false;
    while (!arriving && std::chrono::steady_clock::now() < deadline) {
        std::error_code ignored;
        // The server takes a document into a numbered file of its spool folder.
        for (const auto& entry : std::filesystem::directory_iterator(server.folder() + "/spool", ignored)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file(ignored) && !name.empty() &&
                std::isdigit(static_cast<unsigned char>(name[0])))
                arriving = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server.freeze();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    server.kill();
    worker.join();
    ASSERT_TRUE(arriving) << "the document never began to arrive";
    EXPECT_FALSE(result.ok());
    const std::string message = spoolFailureText(result);
    EXPECT_NE(message.find("\"late\""), std::string::npos) << message;
    EXPECT_EQ(message.find("Success"), std::string::npos) << message;
    EXPECT_FALSE(result.reason.empty()) << message;
}

// A private server with the queue "hung" and a job file for it, frozen: it
// takes connections but never answers until thawed.
class CupsSpoolerHungServer : public ::testing::Test {
protected:
    CupsSpoolerHungServer() {
        server.addQueue("hung");
        path = writeJobFile(server, "hung.pcl", "never sent");
        server.freeze();
    }

    CupsServer server;
    std::string path;
};

// A hung server holds the spooler until the user cancels; the cancel flag is
// seen while it waits for the answer.
TEST_F(CupsSpoolerHungServer, CancelEndsTheWait) {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    SpoolResult result;
    std::thread worker([&] {
        result = CupsSpooler().spoolRawFile("hung", path, &cancel);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(done.load()) << "the spooler did not wait for the frozen server";
    cancel = true;
    worker.join();
    EXPECT_EQ(result.status, Status::Cancelled);
    EXPECT_NE(spoolFailureText(result).find("\"hung\""), std::string::npos) << spoolFailureText(result);
    server.thaw();
    EXPECT_TRUE(server.waitForJobs(10000));
    EXPECT_EQ(server.outputOf("hung"), "");
}

// Without a cancel the spooler gives a silent server up after its limit.
TEST_F(CupsSpoolerHungServer, SilentServerIsGivenUp) {
    const SpoolResult result = CupsSpooler(2).spoolRawFile("hung", path);
    EXPECT_EQ(result.status, Status::Unreachable);
    EXPECT_NE(spoolFailureText(result).find("\"hung\""), std::string::npos) << spoolFailureText(result);
    EXPECT_NE(spoolFailureText(result).find("did not answer for 2 seconds"), std::string::npos)
        << spoolFailureText(result);
    server.thaw();
}

}  // namespace
}  // namespace quarnell
