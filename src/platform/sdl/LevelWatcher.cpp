/*
 * Finds the files a level depends on and reports when they change. filesOf() collects the paths,
 * watch() records a stamp for each and tries to set up inotify, and changed(), called with the
 * current time, reads events or polls the stamps. Either way a hit just starts a quiet period, and
 * the report comes when that has passed.
 */
#include "platform/sdl/LevelWatcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/FileUtils.h"

#if defined(__linux__)
#include <sys/inotify.h>
#define EGG_HAVE_INOTIFY 1
#endif

LevelWatcher::LevelWatcher() = default;

LevelWatcher::~LevelWatcher() { closeInotify(); }

void LevelWatcher::closeInotify() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    dirs_.clear();
}

std::vector<std::string> LevelWatcher::filesOf(const std::string& lib, const std::string& line) {
    std::set<std::string> out;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // A file name in an attribute value: "textures/rock.png", "sounds/jump.wav", "particles/p.xml".
    static const std::regex named("\"([^\"<>]+\\.(png|wav|xml))\"", std::regex::icase);
    for (const std::string& file : {lib, line}) {
        if (file.empty()) continue;
        out.insert(file);
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (auto it = std::sregex_iterator(s.begin(), s.end(), named); it != std::sregex_iterator(); ++it) {
            // Names that do not resolve to a file are left out.
            const std::string full = files.fullPathForFilename((*it)[1].str());
            if (!full.empty()) out.insert(full);
        }
    }
    return std::vector<std::string>(out.begin(), out.end());
}

LevelWatcher::Stamp LevelWatcher::stampOf(const std::string& path) {
    struct stat st;
    Stamp s;
    // A missing file keeps the -1 stamp, so its deletion and its return both count as changes.
    if (::stat(path.c_str(), &st) != 0) return s;
    s.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000LL + int64_t(st.st_mtim.tv_nsec);
    s.size = int64_t(st.st_size);
    return s;
}

void LevelWatcher::watch(const std::vector<std::string>& files, bool forcePolling) {
    closeInotify();
    files_ = std::set<std::string>(files.begin(), files.end());
    stamps_.clear();
    // The stamps are matched to files_ by position, so both are rebuilt together. They are taken
    // with inotify too, as a baseline.
    for (const std::string& f : files_) stamps_.push_back(stampOf(f));
    pendingSince_ = -1.0;
#ifdef EGG_HAVE_INOTIFY
    if (forcePolling) return;
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    std::set<std::string> folders;
    // Folders are watched, not files: a rename over a file replaces its inode, and a watch on the
    // old one would miss later saves.
    for (const std::string& f : files_) folders.insert(std::filesystem::path(f).parent_path().string());
    for (const std::string& dir : folders) {
        // Editors save by writing in place, or by writing a new file and renaming it over.
        const int wd = ::inotify_add_watch(fd_, dir.c_str(),
                                           IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MODIFY);
        if (wd < 0) {
            // One folder that cannot be watched gives up inotify for all, since changed() polls
            // only while fd_ is negative.
            closeInotify();  // polling then
            return;
        }
        dirs_.emplace_back(wd, dir);
    }
#else
    (void)forcePolling;
#endif
}

bool LevelWatcher::readEvents() {
    bool hit = false;
#ifdef EGG_HAVE_INOTIFY
    // Aligned because the bytes are read in place as inotify_event structures.
    alignas(inotify_event) char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        // The descriptor is non-blocking, so an empty queue ends the loop with -1 instead of
        // stalling the frame.
        if (n <= 0) break;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
            // Events vary in length: the name, with its padding, follows the fixed part.
            at += ssize_t(sizeof(inotify_event) + ev->len);
            if (!ev->len) continue;
            // The folder also reports files of no interest; just the joined paths found in files_
            // count.
            for (const auto& [wd, dir] : dirs_)
                if (wd == ev->wd && files_.count(dir + "/" + ev->name)) hit = true;
        }
    }
#endif
    return hit;
}

bool LevelWatcher::pollStamps() {
    bool hit = false;
    size_t i = 0;
    for (const std::string& f : files_) {
        const Stamp now = stampOf(f);
        // No early exit after a hit: the other stamps must be refreshed too, or the same save
        // would be reported again at a later poll.
        if (now.mtimeNs != stamps_[i].mtimeNs || now.size != stamps_[i].size) hit = true;
        stamps_[i++] = now;
    }
    return hit;
}

bool LevelWatcher::changed(double now) {
    if (files_.empty()) return false;
    bool seen = false;
    if (fd_ >= 0) {
        seen = readEvents();
    } else if (lastPoll_ < 0.0 || now - lastPoll_ >= kPollEvery) {
        lastPoll_ = now;
        seen = pollStamps();
    }
    // Each new change restarts the wait: hits at 10.00 and 10.10 give one report, once about 10.25
    // is reached.
    if (seen) pendingSince_ = now;
    if (pendingSince_ >= 0.0 && now - pendingSince_ >= kQuiet) {
        pendingSince_ = -1.0;
        if (fd_ >= 0) pollStamps();  // the stamps follow, should the watch fall back to polling
        return true;
    }
    return false;
}
