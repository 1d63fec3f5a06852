// Printer addresses: what the PCL options and --printer take as a printer's
// own address, and what they refuse with a word.
#include "print/PrinterAddress.h"

#include <gtest/gtest.h>

namespace quarnell {
namespace {

using Kind = PrinterAddress::Kind;

TEST(PrinterAddress, ReadsEachForm) {
    struct Case {
        const char* text;
        Kind kind;
        const char* host;
        int port;
        const char* resource;
    } cases[] = {
        {"ipp://laser.local", Kind::Ipp, "laser.local", 631, "/ipp/print"},
        {"IPP://laser:8631/ipp/print", Kind::Ipp, "laser", 8631, "/ipp/print"},
        {"ipps://10.1.2.3/printers/pcl", Kind::Ipps, "10.1.2.3", 631, "/printers/pcl"},
        {"ipp://[::1]:8631/", Kind::Ipp, "::1", 8631, "/ipp/print"},
        {"socket://laser", Kind::Socket, "laser", 9100, ""},
        {"socket://127.0.0.1:9101/", Kind::Socket, "127.0.0.1", 9101, ""},
        {"socket://[fe80::1%eth0]", Kind::Socket, "fe80::1%eth0", 9100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto address = parsePrinterAddress(c.text, error);
        ASSERT_TRUE(address) << error;
        EXPECT_EQ(address->kind, c.kind);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->resource, c.resource);
        EXPECT_EQ(address->text, c.text);
        EXPECT_TRUE(isPrinterAddress(c.text));
    }
}

TEST(PrinterAddress, RefusesWithTheValueAndWhy) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"lpd://host/queue", "neither ipp://, ipps:// nor socket://"},
        {"socket://", "no valid host"},
        {"socket://host:", "no port after its colon"},
        {"socket://host:0", "not a number from 1 to 65535"},
        {"socket://host:65536", "not a number from 1 to 65535"},
        {"socket://host:91x", "not a number from 1 to 65535"},
        {"socket://host/queue", "socket:// does not take"},
        {"ipp://user:secret@host/ipp/print", "user name"},
        {"ipp://ho st/ipp/print", "space"},
        {"ipp://[::1/ipp", "unclosed ["},
        {"ipp://host;rm/ipp/print", "no valid host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(parsePrinterAddress(c.text, error));
        EXPECT_NE(error.find(std::string("\"") + c.text + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(PrinterAddress, QueueNamesAreNotAddresses) {
    for (const char* name : {"", "Laser", "Laser/duplex", "sink1"})
        EXPECT_FALSE(isPrinterAddress(name)) << name;
}

}  // namespace
}  // namespace quarnell
