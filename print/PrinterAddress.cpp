/*
 * Turns an address the user typed into scheme, host, port and IPP path, or into a sentence saying
 * why it cannot be used. The parser cuts the text in a fixed order: scheme first, then the path,
 * then the port, so what remains is the host. Its refusals pass through one helper that fills
 * error and returns nullopt; on success error is left untouched.
 */
#include "print/PrinterAddress.h"

#include <algorithm>
#include <cctype>

namespace quarnell {

namespace {

std::string lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, and this
    // runs before the ASCII check has ruled out bytes above 0x7F.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool hostCharacter(unsigned char c, bool bracketed) {
    // A colon or percent sign counts only inside brackets, where it belongs to an IPv6 address or
    // its zone.
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || (bracketed && (c == ':' || c == '%'));
}

std::optional<PrinterAddress> refuse(const std::string& text, const std::string& why, std::string& error) {
    error = "The printer address \"" + text + "\" " + why + ".";
    return std::nullopt;
}

}  // namespace

bool isPrinterAddress(const std::string& name) {
    return name.find("://") != std::string::npos;
}

std::optional<PrinterAddress> parsePrinterAddress(const std::string& text, std::string& error) {
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos) return refuse(text, "is not of the form scheme://host", error);
    PrinterAddress address;
    address.text = text;
    const std::string scheme = lower(text.substr(0, schemeEnd));
    if (scheme == "ipp")
        address.kind = PrinterAddress::Kind::Ipp;
    else if (scheme == "ipps")
        address.kind = PrinterAddress::Kind::Ipps;
    else if (scheme == "socket")
        address.kind = PrinterAddress::Kind::Socket;
    else
        return refuse(text, "begins with neither ipp://, ipps:// nor socket://", error);
    const bool isSocket = address.kind == PrinterAddress::Kind::Socket;
    address.port = isSocket ? PrinterAddress::SocketPort : PrinterAddress::IppPort;

    std::string rest = text.substr(schemeEnd + 3);
    std::string path;
    if (const std::size_t slash = rest.find('/'); slash != std::string::npos) {
        path = rest.substr(slash);
        rest.resize(slash);
    }
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' ' || c >= 0x7F; }))
        return refuse(text, "holds a space or a character that is not plain ASCII", error);
    if (rest.find('@') != std::string::npos)
        return refuse(text, "holds a user name; give the printer's host alone", error);

    // host, [v6 address] and an optional :port
    std::string portText;
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos) return refuse(text, "has an unclosed [ in its host", error);
        address.host = rest.substr(1, close - 1);
        const std::string after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return refuse(text, "has characters after its host", error);
            portText = after.substr(1);
            if (portText.empty()) return refuse(text, "has no port after its colon", error);
        }
        if (address.host.empty() || !std::all_of(address.host.begin(), address.host.end(),
                                                 [](unsigned char c) { return hostCharacter(c, true); }))
            return refuse(text, "has no valid host", error);
    } else {
        // The first colon ends the host, so an IPv6 address without brackets is refused: fe80::1
        // gives host fe80 and port text :1, which is not all digits.
        if (const std::size_t colon = rest.find(':'); colon != std::string::npos) {
            portText = rest.substr(colon + 1);
            rest.resize(colon);
            if (portText.empty()) return refuse(text, "has no port after its colon", error);
        }
        address.host = rest;
        if (address.host.empty() || !std::all_of(address.host.begin(), address.host.end(),
                                                 [](unsigned char c) { return hostCharacter(c, false); }))
            return refuse(text, "has no valid host", error);
    }
    if (!portText.empty()) {
        // Five digits at most keep std::stoi from overflowing; 99999 still converts and is then
        // refused by the range test.
        if (portText.size() > 5 ||
            !std::all_of(portText.begin(), portText.end(), [](unsigned char c) { return std::isdigit(c); }))
            return refuse(text, "has a port that is not a number from 1 to 65535", error);
        address.port = std::stoi(portText);
        if (address.port < 1 || address.port > 65535)
            return refuse(text, "has a port that is not a number from 1 to 65535", error);
    }
    if (isSocket) {
        if (!path.empty() && path != "/")
            return refuse(text, "has a path, which socket:// does not take", error);
    } else {
        address.resource = path.empty() || path == "/" ? std::string(PrinterAddress::IppPath) : path;
    }
    return address;
}

}  // namespace quarnell
