#pragma once
// The one error type of the core's file operations. Every failed open, read,
// write, rename or delete throws it; the windows catch it and show what() in a
// message box. what() always names the file and the reason, for example
//   Cannot create file "/home/u/Marrowfen/Quarnell/Quarnell.TXT": Permission denied
#include <stdexcept>
#include <string>

namespace quarnell {

class FileError : public std::runtime_error {
public:
    FileError(std::string path, const std::string& message, std::string reason = {})
        : std::runtime_error(message), path_(std::move(path)), reason_(std::move(reason)) {}
    const std::string& path() const { return path_; }
    // Why it failed, without the file name (for example "Permission denied").
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// Throws FileError "<action> file "<path>": <strerror(errno)>".
// action is a verb phrase such as "Cannot open", "Cannot create", "Cannot read".
[[noreturn]] void throwFileError(const std::string& action, const std::string& path);
// Throws FileError "<action> file "<path>": <reason>".
[[noreturn]] void throwFileError(const std::string& action, const std::string& path,
                                 const std::string& reason);

}  // namespace quarnell
