#include "platform/sdl/SdlPlayerLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

// The module's SDL keeps D-Bus connections for the life of the process; the leak checker reads
// its suppressions from the executable, so they are stated here (as SdlWindow does for the
// programs that link the backend directly).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using PlayFn = int (*)(int, const RunOptions*, std::string*, int*);

}  // namespace

std::string SdlPlayerLoader::modulePath() {
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    std::string path(exe, size_t(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1) + kModuleName;
}

SdlPlayerLoader::eResult SdlPlayerLoader::play(const RunOptions& options, std::string& error, int& status) {
    const std::string path = modulePath();
    if (path.empty()) {
        error = "cannot find the folder of the egg executable";
        return eResult::Unavailable;
    }
    // Kept loaded for the rest of the process: SDL's threads and atexit handlers live in it.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        error = "cannot load " + path + ": " + (why ? why : "unknown error");
        return eResult::Unavailable;
    }
    auto play = reinterpret_cast<PlayFn>(::dlsym(module, "egg_sdl_play"));
    if (!play) {
        error = path + " has no egg_sdl_play";
        return eResult::Unavailable;
    }
    status = 0;
    switch (play(kAbi, &options, &error, &status)) {
        case 1: return eResult::Played;
        case 0: return eResult::NoWindow;
        default:
            error = path + " belongs to another build of egg";
            return eResult::Unavailable;
    }
}
