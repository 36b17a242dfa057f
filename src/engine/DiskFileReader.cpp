/*
 * Reads whole files from disk: the member methods prefix the root and hand over to the static
 * ones, which take full paths.
 */
#include "engine/DiskFileReader.h"

#include <sys/stat.h>

#include <cstdio>

namespace engine {

bool DiskFileReader::isRegularFile(const std::string& fullPath) {
    struct stat st;
    return !fullPath.empty() && ::stat(fullPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DiskFileReader::readFile(const std::string& fullPath, std::vector<uint8_t>& out) {
    out.clear();
    // On some systems fopen succeeds on a folder, so the type is checked first.
    if (!isRegularFile(fullPath)) return false;
    std::FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart, and a partial read
    // is discarded.
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

bool DiskFileReader::isFile(const std::string& path) const { return isRegularFile(root_ + path); }

bool DiskFileReader::read(const std::string& path, std::vector<uint8_t>& out) const {
    return readFile(root_ + path, out);
}

}  // namespace engine
