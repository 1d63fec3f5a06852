#pragma once
// A write-only QIODevice over a writing function of the core (a ByteSink, a
// SafeFileWriter), so that what Qt writes (a QPdfWriter's PDF) is created and
// replaced as every file of the program is. A FileError of the writer fails
// the write; failure() then holds its message, naming the file.
#include <QIODevice>

#include <functional>
#include <string>
#include <string_view>

namespace quarnell {

class SinkDevice : public QIODevice {
public:
    // write throws FileError on failure.
    explicit SinkDevice(std::function<void(std::string_view)> write);
    bool isSequential() const override { return true; }
    // The first failure's message ("" while there was none). Writes after it
    // fail at once.
    const std::string& failure() const { return failure_; }
    // Records a failure met outside a write (closing the file); the first one stays.
    void fail(const std::string& message, const std::string& reason);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::function<void(std::string_view)> write_;
    std::string failure_;
};

}  // namespace quarnell
