#pragma once
// A C stream owned by std::unique_ptr. The closer ignores fclose's result: a
// stream read from has nothing to lose at close, and a writer that must know
// takes the stream back with release() and checks fflush and fclose itself.
#include <cstdio>
#include <memory>

namespace quarnell {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace quarnell
