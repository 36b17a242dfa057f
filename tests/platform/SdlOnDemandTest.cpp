// `egg run` and `egg lint` never load SDL2 or SDL2_mixer: the window backend is a module of
// its own that only `egg play` loads, and only when it opens a window. Watched through the
// dynamic loader's own report of what it loads (LD_DEBUG=libs).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/EggRun.h"
#include "support/TempDir.h"

namespace {

// The command's output with the loader's report (stderr) in it.
std::string loaderReport(const std::string& args) {
    const std::string cmd = "LD_DEBUG=libs " + shellQuote(EGG_COMMAND) + " " + args + " 2>&1";
    std::string out;
    if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

struct Case {
    const char* name;
    std::string args;
};

TEST(SdlOnDemand, HeadlessCommandsLoadNoSdl) {
    TempDir dir("egg_sdl_on_demand");
    const std::string content = shellQuote(EGG_SOURCE_DIR "/content");
    const Case cases[] = {
        {"run", "run --content " + content + " --save " + shellQuote(dir.str()) + " --frames 3"},
        {"lint", "lint --content " + content},
        {"help", "--help"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string report = loaderReport(c.args);
        // The report is there (the loader did load the game's own libraries)...
        EXPECT_NE(report.find("libpugixml"), std::string::npos) << report.substr(0, 2000);
        // ...and names no SDL library.
        EXPECT_EQ(report.find("libSDL2"), std::string::npos) << report.substr(0, 4000);
    }
}

}  // namespace
