#pragma once
// Content read from a folder of the file system.
#include "engine/FileReader.h"

namespace engine {

class DiskFileReader : public FileReader {
public:
    // `root` is prepended to every path (it ends with '/' or is empty).
    explicit DiskFileReader(std::string root = "") : root_(std::move(root)) {}
    bool isFile(const std::string& path) const override;
    bool read(const std::string& path, std::vector<uint8_t>& out) const override;

    // The same on a full path.
    static bool isRegularFile(const std::string& fullPath);
    static bool readFile(const std::string& fullPath, std::vector<uint8_t>& out);

private:
    std::string root_;
};

}  // namespace engine
