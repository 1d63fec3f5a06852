// Raw PCL jobs sent to a printer's own address, with no print-server queue:
// an IPP printer (ippeveprinter) and an AppSocket listener on the loopback
// address. The bytes that arrive, and every way such a job fails.
#include "print/PrintFailure.h"
#include "print/cups/CupsSpooler.h"
#include "tests/support/NetworkPrinters.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <signal.h>

namespace quarnell {
namespace {

using Status = SpoolResult::Status;
using test::IppPrinter;
using test::SocketPrinter;

std::string byteRun(std::size_t size, unsigned offset = 0) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + offset) % 256);
    return bytes;
}

class AddressSpoolerTest : public ::testing::Test {
protected:
    std::string writeFile(const std::string& bytes) {
        const std::string path = folder_.path() + "Quarnell.PCL";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    testing::TempFolder folder_;
    // Jobs that should go through wait as long as a loaded machine may need;
    // the tests of a silent printer give it up after 2 seconds.
    CupsSpooler spooler_{60};
    CupsSpooler impatient_{2};
};

TEST_F(AddressSpoolerTest, SocketPrinterGetsTheStreamByteForByte) {
    SocketPrinter printer;
    for (const std::size_t size : {std::size_t{1}, CupsSpooler::PieceSize + 1, std::size_t{3} << 20}) {
        SCOPED_TRACE(size);
        const std::string bytes = byteRun(size, static_cast<unsigned>(size));
        const SpoolResult result = spooler_.spoolRawFile(printer.uri(), writeFile(bytes));
        ASSERT_TRUE(result.ok()) << spoolFailureText(result);
        EXPECT_TRUE(printer.lastJob() == bytes);
    }
    EXPECT_EQ(printer.jobsTaken(), 3);
}

TEST_F(AddressSpoolerTest, IppPrinterGetsTheStreamByteForByte) {
    IppPrinter printer("application/vnd.hp-pcl,application/octet-stream");
    const std::string bytes =
        "\x1B"
        "E\x1B&l0O line\r\n\x0C" +
        byteRun(5 * CupsSpooler::PieceSize + 77);
    const SpoolResult result = spooler_.spoolRawFile(printer.uri(), writeFile(bytes));
    ASSERT_TRUE(result.ok()) << spoolFailureText(result) << "\n" << printer.log();
    EXPECT_EQ(result.printer, printer.uri());
    const std::string arrived = printer.lastDocument();
    EXPECT_EQ(arrived.size(), bytes.size());
    EXPECT_TRUE(arrived == bytes);
    EXPECT_NE(printer.log().find("application/vnd.hp-pcl"), std::string::npos) << printer.log();
}

// A printer that does not list PCL is sent the stream as raw octets; this
// one takes neither, and its refusal comes back in its own words.
TEST_F(AddressSpoolerTest, IppPrinterWithoutPclIsSentRawOctets) {
    IppPrinter printer("image/pwg-raster");
    const SpoolResult result = spooler_.spoolRawFile(printer.uri(), writeFile(byteRun(1000)));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(printer.log().find("document-format=\"application/octet-stream\""), std::string::npos)
        << printer.log();
    EXPECT_NE(spoolFailureText(result).find("document-format"), std::string::npos)
        << spoolFailureText(result);
    EXPECT_EQ(printer.documentCount(), 0);
}

TEST_F(AddressSpoolerTest, IppPrinterThatTakesNoPdfRefusesAWinJob) {
    IppPrinter printer("application/vnd.hp-pcl,application/octet-stream");
    const SpoolResult result =
        spooler_.spoolFile(printer.uri(), writeFile("%PDF-1.4\n"), DocumentFormat::Pdf);
    EXPECT_EQ(result.status, Status::DocumentRefused);
    EXPECT_NE(spoolFailureText(result).find("does not take PDF"), std::string::npos)
        << spoolFailureText(result);
    EXPECT_EQ(printer.documentCount(), 0);
}

// Every failure ends within the silent limit and names the address.
TEST_F(AddressSpoolerTest, FailuresSayWhatHappened) {
    const std::string refused = "socket://127.0.0.1:" + std::to_string(test::closedLoopbackPort());
    const std::string refusedIpp =
        "ipp://127.0.0.1:" + std::to_string(test::closedLoopbackPort()) + "/ipp/print";
    struct Case {
        const char* what;
        std::string address;
        Status status;
        const char* says;
    } cases[] = {
        {"refused socket", refused, Status::Unreachable, "Connection refused"},
        {"refused ipp", refusedIpp, Status::Unreachable, "Connection refused"},
        {"unknown scheme", "lpd://127.0.0.1/queue", Status::BadAddress, "neither ipp://"},
        {"port out of range", "socket://127.0.0.1:70000", Status::BadAddress, "port"},
        {"no host", "ipp:///ipp/print", Status::BadAddress, "no valid host"},
    };
    const std::string path = writeFile(byteRun(100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SpoolResult result = spooler_.spoolRawFile(c.address, path);
        EXPECT_EQ(result.status, c.status) << spoolFailureText(result);
        const std::string message = spoolFailureText(result);
        EXPECT_NE(message.find(c.address), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

// A socket printer that stops reading mid-job is given up after the limit.
TEST_F(AddressSpoolerTest, SocketPrinterThatHangsMidJobIsGivenUp) {
    SocketPrinter printer(100000);
    const SpoolResult result = impatient_.spoolRawFile(printer.uri(), writeFile(byteRun(64 << 20)));
    EXPECT_EQ(result.status, Status::WriteFailed) << spoolFailureText(result);
    EXPECT_NE(spoolFailureText(result).find("took no data for 2 seconds"), std::string::npos)
        << spoolFailureText(result);
    EXPECT_EQ(printer.jobsTaken(), 0);
}

// An IPP printer that takes the connection but never answers.
TEST_F(AddressSpoolerTest, IppPrinterThatStopsAnsweringIsGivenUp) {
    IppPrinter printer("application/vnd.hp-pcl");
    ASSERT_EQ(::kill(printer.pid(), SIGSTOP), 0);
    const SpoolResult result = impatient_.spoolRawFile(printer.uri(), writeFile(byteRun(1000)));
    ::kill(printer.pid(), SIGCONT);
    EXPECT_EQ(result.status, Status::Unreachable) << spoolFailureText(result);
    EXPECT_NE(spoolFailureText(result).find("the printer did not answer for 2 seconds"), std::string::npos)
        << spoolFailureText(result);
}

TEST_F(AddressSpoolerTest, CancelEndsASocketJob) {
    SocketPrinter printer(100000);
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    const SpoolResult result =
        CupsSpooler(60).spoolRawFile(printer.uri(), writeFile(byteRun(64 << 20)), &cancel);
    canceller.join();
    EXPECT_EQ(result.status, Status::Cancelled) << spoolFailureText(result);
}

}  // namespace
}  // namespace quarnell
