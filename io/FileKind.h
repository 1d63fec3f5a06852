#pragma once
// What stands at a name, told in the words of the program's messages, for
// the files the program only reads (the day file) and the names it replaces
// (a PDF the user names).
#include <string>

namespace quarnell {

// "" when path is a regular file, or leads to one through symbolic links, or
// when nothing stands there. Otherwise what does stand there, for example
//   a folder
//   a named pipe (FIFO)
//   a device
//   a socket
//   a symbolic link to "/dev/zero", a device
//   a symbolic link to "old.DAT", which does not exist
//   a symbolic link that leads round in a loop
std::string notAFile(const std::string& path);

// Whether anything stands at path, a dangling symbolic link included (the
// link itself is looked at, never followed).
bool nameTaken(const std::string& path);

// The target of the symbolic link at path, as the link holds it; "" when
// path is no symbolic link.
std::string symbolicLinkTarget(const std::string& path);

// The words for a file of this st_mode that is not a regular file ("a
// folder", "a named pipe (FIFO)", ...).
std::string kindOfNonFile(unsigned mode);

}  // namespace quarnell
