// Preloaded into the egg command by the durability test: kills the process with SIGKILL at
// one step of the Nth save of the profile. EGG_KILL_SAVE=N counts saves from 1;
// EGG_KILL_STEP is "sync" (written, not yet synced), "rename" (synced, not yet renamed) or
// "after" (renamed into place).
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern "C" {

static int saves;  // saves begun: each syncs its temporary file once

static int wanted(const char* step) {
    const char* n = getenv("EGG_KILL_SAVE");
    const char* s = getenv("EGG_KILL_STEP");
    return n && s && atoi(n) == saves && strcmp(s, step) == 0;
}

static int endsWith(const char* path, const char* suffix) {
    size_t a = strlen(path), b = strlen(suffix);
    return a >= b && strcmp(path + a - b, suffix) == 0;
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    ++saves;
    if (wanted("sync")) raise(SIGKILL);
    return real(fd);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    if (!endsWith(to, "/datag.xml")) return real(from, to);
    if (wanted("rename")) raise(SIGKILL);
    int r = real(from, to);
    if (wanted("after")) raise(SIGKILL);
    return r;
}

}  // extern "C"
