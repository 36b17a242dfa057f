#include "engine/FileUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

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

static bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name[0] == '/') return isRegularFile(name) ? name : "";
    for (const std::string& sp : searchPaths_) {
        std::string p = root_ + withSlash(sp) + name;
        if (isRegularFile(p)) return p;
    }
    std::string p = root_ + name;
    return isRegularFile(p) ? p : "";
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) return false;
    if (path[0] == '/') return isRegularFile(path);
    return !fullPathForFilename(path).empty();
}

bool FileUtils::getDataFromFile(const std::string& path, std::vector<uint8_t>& out) const {
    out.clear();
    std::string full = (!path.empty() && path[0] == '/') ? path : fullPathForFilename(path);
    if (full.empty()) return false;
    std::FILE* f = std::fopen(full.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::vector<uint8_t> data;
    if (!getDataFromFile(path, data)) return "";
    return std::string(data.begin(), data.end());
}

}  // namespace engine
