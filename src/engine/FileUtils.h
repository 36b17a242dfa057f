#pragma once
// File access for the game: the content root with its search paths (the folder "hd"),
// the writable folder (the save directory), lookups and whole-file reads.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FileReader;

class FileUtils {
public:
    static FileUtils& getInstance();

    // Folder that holds the search paths (for example ".../content").
    void setContentRoot(const std::string& dir);
    const std::string& getContentRoot() const { return root_; }
    // Reads every file below the content root through `reader` (not owned; null: the disk).
    // An app that keeps its content in its package sets a root that names no folder of the
    // disk (for example "/android_asset") with a reader over the package's assets. Files of
    // the writable folder and other full paths are always read from the disk.
    void setContentReader(const FileReader* reader) { reader_ = reader; }
    const FileReader* getContentReader() const { return reader_; }
    // Folders below the content root searched in order (default: {"hd"}).
    void setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // The writable folder, always ending with "/"; created when set.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writable_; }

    // Full path of a content file along the search paths; an absolute path that exists is
    // returned as is; "" when the file is nowhere to be found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& path) const;
    // Whole file as bytes; false when it cannot be read.
    bool getDataFromFile(const std::string& path, std::vector<uint8_t>& out) const;
    std::string getStringFromFile(const std::string& path) const;

private:
    // A full path: a file of the content reader, or of the disk.
    bool isFileAt(const std::string& full) const;
    bool readAt(const std::string& full, std::vector<uint8_t>& out) const;

    const FileReader* reader_ = nullptr;
    std::string root_;
    std::vector<std::string> searchPaths_{"hd"};
    std::string writable_;
};

}  // namespace engine
