/*
 * Builds the profile tree inside a TempFolder, points USERPROFILE at it and offers file access
 * relative to the base folder. The destructor is defined here because the header only declares
 * ScopedVariable, and the unique_ptr needs the complete type to delete it.
 */
#include "tests/support/TempProfile.h"

#include "io/ProgramFiles.h"
#include "tests/support/Environment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quarnell::testing {

namespace fs = std::filesystem;

// The initialisers rely on the member order in the class: folder_ first, then profile_, then
// base_.
TempProfile::TempProfile(bool withTree) : profile_(folder_.path()), base_(profile_ + "Marrowfen/Quarnell/") {
    if (withTree) {
        for (const char* sub : {DataFolder, ExecFolder, HelpFolder, ArchiveFolder})
            fs::create_directories(base_ + sub);
    }
    // Without the "/": the program adds it.
    userProfile_ = std::make_unique<ScopedVariable>("USERPROFILE", profile_.substr(0, profile_.size() - 1));
}

// The folder goes with folder_, read-only folders and all; USERPROFILE comes
// back with userProfile_.
TempProfile::~TempProfile() = default;

void TempProfile::write(const std::string& relative, const std::string& bytes) const {
    // TempFolder puts its own path in front, so the profile prefix is cut off again: "Data/a" is
    // passed on as "Marrowfen/Quarnell/Data/a".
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
