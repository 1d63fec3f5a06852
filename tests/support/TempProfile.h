#pragma once
// A temporary profile folder for one test: a fresh folder (mkdtemp) holding the
// whole installed tree Marrowfen/Quarnell/{Data,Exec,Help,Archive}/. While it
// lives, USERPROFILE names it (the previous value comes back at the end); the
// destructor removes the folder with everything in it.
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>

namespace quarnell::testing {

class ScopedVariable;

class TempProfile {
public:
    // withTree false: only the empty profile folder (for a missing-tree start).
    explicit TempProfile(bool withTree = true);
    ~TempProfile();
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    const std::string& profileFolder() const { return profile_; }  // ends with "/"
    const std::string& baseFolder() const { return base_; }        // ends with "/"
    std::string path(const std::string& relative) const { return base_ + relative; }

    // Small file helpers for tests (bytes unchanged).
    void write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;

private:
    TempFolder folder_{"quarnell-profile"};
    std::string profile_;
    std::string base_;
    std::unique_ptr<ScopedVariable> userProfile_;
};

}  // namespace quarnell::testing
