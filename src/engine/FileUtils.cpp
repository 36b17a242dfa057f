#include "engine/FileUtils.h"

#include <filesystem>

#include "engine/DiskFileReader.h"

namespace engine {

FileUtils& FileUtils::getInstance() {
    static FileUtils files;
    return files;
}

static std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// A relative root is fixed against the current folder now: the full paths handed out must
// stay valid and must not be taken for names under the root again.
void FileUtils::setContentRoot(const std::string& dir) {
    std::error_code ec;
    const std::filesystem::path abs = dir.empty() ? std::filesystem::path() : std::filesystem::absolute(dir, ec);
    root_ = withSlash(ec ? dir : abs.lexically_normal().string());
}

// The writable folder too: a relative one would otherwise be searched for under the content
// root, so the saved profile would never be found again and the template written over it.
void FileUtils::setWritablePath(const std::string& dir) {
    std::error_code ec;
    const std::filesystem::path abs = dir.empty() ? std::filesystem::path() : std::filesystem::absolute(dir, ec);
    writable_ = withSlash(ec ? dir : abs.lexically_normal().string());
    if (!writable_.empty()) std::filesystem::create_directories(writable_, ec);
}

bool FileUtils::isFileAt(const std::string& full) const {
    if (reader_ && !root_.empty() && full.compare(0, root_.size(), root_) == 0)
        return reader_->isFile(full.substr(root_.size()));
    return DiskFileReader::isRegularFile(full);
}

bool FileUtils::readAt(const std::string& full, std::vector<uint8_t>& out) const {
    if (reader_ && !root_.empty() && full.compare(0, root_.size(), root_) == 0)
        return reader_->read(full.substr(root_.size()), out);
    return DiskFileReader::readFile(full, out);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name[0] == '/') return isFileAt(name) ? name : "";
    for (const std::string& sp : searchPaths_) {
        std::string p = root_ + withSlash(sp) + name;
        if (isFileAt(p)) return p;
    }
    std::string p = root_ + name;
    return isFileAt(p) ? p : "";
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) return false;
    if (path[0] == '/') return isFileAt(path);
    return !fullPathForFilename(path).empty();
}

bool FileUtils::getDataFromFile(const std::string& path, std::vector<uint8_t>& out) const {
    out.clear();
    std::string full = (!path.empty() && path[0] == '/') ? path : fullPathForFilename(path);
    if (full.empty()) return false;
    return readAt(full, out);
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::vector<uint8_t> data;
    if (!getDataFromFile(path, data)) return "";
    return std::string(data.begin(), data.end());
}

}  // namespace engine
