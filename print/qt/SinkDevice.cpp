/*
 * Passes the bytes written to a QIODevice on to the write function, and turns its FileError into a
 * failed write whose first message is kept.
 */
#include "print/qt/SinkDevice.h"

#include "io/FileError.h"

namespace quarnell {

SinkDevice::SinkDevice(std::function<void(std::string_view)> write) : write_(std::move(write)) {
    // QIODevice refuses writes until it is open.
    QIODevice::open(QIODevice::WriteOnly);
}

qint64 SinkDevice::writeData(const char* data, qint64 size) {
    if (!failure_.empty()) return -1;
    try {
        write_(std::string_view(data, static_cast<std::size_t>(size)));
    } catch (const FileError& e) {
        fail(e.what(), e.reason());
        return -1;
    }
    return size;
}

void SinkDevice::fail(const std::string& message, const std::string& reason) {
    if (!failure_.empty()) return;
    failure_ = message;
    setErrorString(QString::fromLocal8Bit(reason.c_str()));
}

}  // namespace quarnell
