#include "tests/support/TempProfile.h"

#include "io/ProgramFiles.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quarnell::testing {

namespace fs = std::filesystem;

TempProfile::TempProfile(bool withTree) {
    std::string pattern = (fs::temp_directory_path() / "quarnell-profile-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    profile_ = pattern + "/";
    base_ = profile_ + "Marrowfen/Quarnell/";
    if (withTree) {
        for (const char* sub : {DataFolder, ExecFolder, HelpFolder, ArchiveFolder})
            fs::create_directories(base_ + sub);
    }
    if (const char* old = std::getenv("USERPROFILE")) {
        hadProfile_ = true;
        oldProfile_ = old;
    }
    ::setenv("USERPROFILE", pattern.c_str(), 1);
}

TempProfile::~TempProfile() {
    if (hadProfile_) {
        ::setenv("USERPROFILE", oldProfile_.c_str(), 1);
    } else {
        ::unsetenv("USERPROFILE");
    }
    std::error_code ec;
    // Tests may leave read-only folders behind; make them removable first.
    for (auto it = fs::recursive_directory_iterator(profile_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    fs::permissions(profile_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(profile_, ec);
}

void TempProfile::write(const std::string& relative, const std::string& bytes) const {
    std::ofstream out(base_ + relative, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + base_ + relative);
    out << bytes;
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
