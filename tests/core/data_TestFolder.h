/*
 * Gives a test a private folder on disk that lives as long as the object. The constructor creates
 * it and keeps its path; the helpers join file names to that path as plain text, which is why it
 * must end with a slash. The destructor deletes the folder with all it holds.
 */
#pragma once
// A fresh temporary folder per test (mkdtemp), removed at the end; paths end
// with "/" like the base folder.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarnell::testing {

class TestFolder {
public:
    TestFolder() {
        // mkdtemp overwrites the six X in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "quarnell-data-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern + "/";
    }
    ~TestFolder() {
        // With an error code these calls report failure without throwing, which would end the
        // program from a destructor.
        std::error_code ec;
        // A test may have taken away write permission, without which the contents could not be
        // removed.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // Two copies would both delete the same folder.
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path_ + name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string read(const std::string& name) const {
        // Opening at the end makes tellg() give the size. A missing file reads as empty; exists()
        // tells the two apart.
        std::ifstream in(path_ + name, std::ios::binary | std::ios::ate);
        if (!in) return {};
        std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ + name); }
    // Names of the files in the folder, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        // A directory iterator gives no fixed order, so tests could not compare the list unsorted.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

}  // namespace quarnell::testing
