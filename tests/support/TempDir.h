/*
 * Gives a test its own empty folder for as long as the object lives.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with the object.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

class TempDir {
public:
    explicit TempDir(const std::string& tag = "egg") {
        static std::atomic<int> counter{0};
        // Process id and counter keep names apart across processes and within one, as in
        // egg_4711_0 and egg_4711_1.
        path_ = std::filesystem::temp_directory_path() /
                (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};
