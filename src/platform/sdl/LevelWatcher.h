#pragma once
// Watches the files of the level being played (its library and line files and the textures,
// sounds and particle files they name) and tells when one of them has changed on disk. Linux
// uses inotify on the folders that hold them; elsewhere, or when inotify cannot be had, their
// modification times and sizes are polled. A change is reported once writes have been quiet
// for a moment, so that an editor's save in several steps gives one reload.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class LevelWatcher {
public:
    static constexpr double kQuiet = 0.15;      // seconds without a change before reporting
    static constexpr double kPollEvery = 0.25;  // seconds between two polls

    LevelWatcher();
    ~LevelWatcher();
    LevelWatcher(const LevelWatcher&) = delete;
    LevelWatcher& operator=(const LevelWatcher&) = delete;

    // The full paths of the level's files: `lib` and `line` and every content file named in them.
    static std::vector<std::string> filesOf(const std::string& lib, const std::string& line);
    // Starts watching these full paths (replacing what was watched). `forcePolling` keeps inotify out.
    void watch(const std::vector<std::string>& files, bool forcePolling = false);
    const std::set<std::string>& files() const { return files_; }
    bool usesInotify() const { return fd_ >= 0; }
    // Called every frame with the time now (seconds): true once when a watched file changed.
    bool changed(double now);

private:
    struct Stamp {
        int64_t mtimeNs = -1;
        int64_t size = -1;
    };
    static Stamp stampOf(const std::string& path);
    bool readEvents();
    bool pollStamps();
    void closeInotify();

    std::set<std::string> files_;
    std::vector<Stamp> stamps_;  // in the order of files_
    std::vector<std::pair<int, std::string>> dirs_;  // inotify watch descriptor, folder
    int fd_ = -1;
    double lastPoll_ = -1.0;
    double pendingSince_ = -1.0;  // a change seen, not reported yet
};
