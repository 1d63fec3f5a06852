#pragma once
// A fresh temporary folder (mkdtemp) for one test or benchmark, removed with
// everything in it when the object goes, also folders a test made read-only.
// Paths end with "/" like the program's own folders. Header only, so that the
// benchmarks use it without the test libraries.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarnell::testing {

class TempFolder {
public:
    // The folder is made in the system's temporary folder as prefix + "-XXXXXX".
    explicit TempFolder(const std::string& prefix = "quarnell-test") {
        // Made exclusively (an existing folder of that name is never taken),
        // with a random suffix, as mkdtemp does on POSIX.
        std::random_device random;
        const std::filesystem::path temp = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::string name = prefix + "-";
            for (int i = 0; i < 8; ++i) name += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
            std::error_code ec;
            if (std::filesystem::create_directory(temp / name, ec)) path_ = (temp / name).string() + "/";
        }
        if (path_.empty())
            throw std::runtime_error("Cannot make a temporary folder in \"" + temp.string() + "\"");
    }
    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }  // ends with "/"
    std::string file(const std::string& name) const { return path_ + name; }
    std::string operator/(const std::string& name) const { return file(name); }

    // Writes bytes unchanged to name (relative to the folder); returns its
    // path. Throws std::runtime_error naming the file when it cannot.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("Cannot write the test file \"" + file(name) + "\"");
        out << bytes;
        return file(name);
    }
    // The bytes of name; empty when it does not exist or cannot be read.
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
    // Names of the entries of the folder itself, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

}  // namespace quarnell::testing
