#pragma once
// Where the content's bytes come from. The disk by default; an app packs its content into
// its package and gives a reader over the package's assets instead (the JNI platform's asset
// reader), so that nothing of the game needs to know whether content is a folder or not.
// Paths are relative to the content root ("hd/xml/board.xml"), '/'-separated.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FileReader {
public:
    virtual ~FileReader() = default;
    // True when `path` names a file that can be read (not a folder).
    virtual bool isFile(const std::string& path) const = 0;
    // The whole file; false (and `out` empty) when it cannot be read.
    virtual bool read(const std::string& path, std::vector<uint8_t>& out) const = 0;
};

}  // namespace engine
