#pragma once
// A printer's own network address, for raw PCL jobs to printers that have no
// queue on the print server: "ipp://host[:port][/path]",
// "ipps://host[:port][/path]" or "socket://host[:port]" (AppSocket, the
// bytes written straight to the printer's port). Anything else names a
// queue of the print server.
#include <optional>
#include <string>

namespace quarnell {

struct PrinterAddress {
    enum class Kind { Ipp, Ipps, Socket };
    static constexpr int IppPort = 631;
    static constexpr int SocketPort = 9100;
    static constexpr const char* IppPath = "/ipp/print";

    Kind kind = Kind::Ipp;
    std::string host;  // a name, an IPv4 address or an IPv6 address without brackets
    int port = IppPort;
    std::string resource;  // the IPP path ("/ipp/print" when none is given); "" for socket
    std::string text;      // the address as the user wrote it, for messages
};

// True when the name is written as an address (it holds "://"), valid or not:
// such a name is never looked up among the print server's queues.
bool isPrinterAddress(const std::string& name);

// The address, or nullopt with `error` saying what is wrong with it (the
// sentence names the value). Letter case of the scheme does not matter.
std::optional<PrinterAddress> parsePrinterAddress(const std::string& text, std::string& error);

}  // namespace quarnell
