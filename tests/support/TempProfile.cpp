#include "tests/support/TempProfile.h"

#include "io/ProgramFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quarnell::testing {

namespace fs = std::filesystem;

TempProfile::TempProfile(bool withTree) : profile_(folder_.path()), base_(profile_ + "Marrowfen/Quarnell/") {
    if (withTree) {
        for (const char* sub : {DataFolder, ExecFolder, HelpFolder, ArchiveFolder})
            fs::create_directories(base_ + sub);
    }
    if (const char* old = std::getenv("USERPROFILE")) {
        hadProfile_ = true;
        oldProfile_ = old;
    }
    // Without the "/": the program adds it.
    ::setenv("USERPROFILE", profile_.substr(0, profile_.size() - 1).c_str(), 1);
}

// The folder goes with folder_, read-only folders and all.
TempProfile::~TempProfile() {
    if (hadProfile_) {
        ::setenv("USERPROFILE", oldProfile_.c_str(), 1);
    } else {
        ::unsetenv("USERPROFILE");
    }
}

void TempProfile::write(const std::string& relative, const std::string& bytes) const {
    folder_.write(path(relative).substr(profile_.size()), bytes);
}

std::string TempProfile::read(const std::string& relative) const {
    std::ifstream in(base_ + relative, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + base_ + relative);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempProfile::exists(const std::string& relative) const {
    return fs::exists(base_ + relative);
}

}  // namespace quarnell::testing
