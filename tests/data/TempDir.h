/*
 * Gives a test a uniquely named folder on disk that lives as long as the object, with helpers to
 * fill it by relative path and to read or check files by full path.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "eggtest_XXXXXX").string();
        // mkdtemp overwrites the six X's in the buffer it is given, so tmpl has to be a modifiable
        // string.
        char* made = mkdtemp(tmpl.data());
        path_ = made ? made : tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would name the same folder, and the first destructor would delete it under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& rel) const { return path_ + "/" + rel; }

    // Writes `bytes` to `rel`, creating its folders.
    void write(const std::string& rel, const std::string& bytes) const {
        std::filesystem::path p = file(rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static void writeFull(const std::string& full, const std::string& bytes) {
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static std::string read(const std::string& full) {
        std::ifstream in(full, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool exists(const std::string& full) { return std::filesystem::exists(full); }

private:
    std::string path_;
};
