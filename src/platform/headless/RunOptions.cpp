/*
 * Builds the options of a run in two steps: defaults() fills them from the environment, then
 * parse() overrides them from the command line. parse() offers each argument to
 * parseDrawingOption() first and then walks its own chain of names; a bad option or value stops it
 * with a message in error. Options before the bad one are stored by then, so a failed parse leaves
 * a partly filled object. On success the paths, defaults included, are made absolute as the last
 * step.
 */
#include "platform/headless/RunOptions.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace {

// Succeeds only when the whole text is a base 10 number that fits: "12x" stops at the x and fails.
// errno is cleared first because strtoll sets it on overflow but does not reset it on success. out
// is written only on success.
bool parseLong(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end || errno) return false;
    out = v;
    return true;
}

// Splits at the first x, so 1334x750 gives 1334 and 750, while 1334x750x2 fails on the rest,
// "750x2". Both sides must lie in 16 to 16384, and w and h change only when both pass.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    long long a, b;
    if (x == std::string::npos || !parseLong(s.substr(0, x), a) || !parseLong(s.substr(x + 1), b)) return false;
    if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = int(a);
    h = int(b);
    return true;
}

// Same scheme with a colon and 1 to 1000 on both sides. A failure leaves world and level alone,
// which lets --watch try it on an argument that may be something else.
bool parseLevel(const std::string& s, int& world, int& level) {
    size_t c = s.find(':');
    long long a, b;
    if (c == std::string::npos || !parseLong(s.substr(0, c), a) || !parseLong(s.substr(c + 1), b)) return false;
    if (a < 1 || b < 1 || a > 1000 || b > 1000) return false;
    world = int(a);
    level = int(b);
    return true;
}

// An empty path stays empty, so an option that was not given does not turn into the current
// folder. Normalising works on the text alone: "../a/./b" from /x/y becomes /x/a/b without
// resolving symbolic links.
std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.lexically_normal().string();
}

}  // namespace

void RunOptions::resolvePaths() {
    for (std::string* p : {&content, &save, &input, &record, &events, &state, &mix, &frameTimes})
        *p = absolute(*p);
    for (auto& shot : shots) shot.second = absolute(shot.second);
}

// Takes the leading letters in lower case: "pt_BR" gives "pt", while "C.UTF-8" gives only "c",
// which is too short and becomes "en".
std::string RunOptions::languageFromLocale(const std::string& locale) {
    std::string code;
    for (char ch : locale) {
        if (!std::isalpha(static_cast<unsigned char>(ch))) break;
        code += char(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (code.size() < 2 || code.size() > 3 || code == "c" || code == "posix") return "en";
    return code;
}

// A variable set to an empty text counts as not set. With neither folder variable the save path
// stays relative until parse() resolves it.
RunOptions RunOptions::defaults(const std::string& shippedContent) {
    RunOptions o;
    const char* content = std::getenv("EGG_CONTENT");
    o.content = content && *content ? content : shippedContent;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg)
        o.save = std::string(xdg) + "/eggcore";
    else if (home && *home)
        o.save = std::string(home) + "/.local/share/eggcore";
    else
        o.save = ".eggcore";
    const char* lang = std::getenv("LANG");
    o.lang = languageFromLocale(lang ? lang : "");
    return o;
}

// On success i stands on the last argument used, so the caller's loop increment moves to the next
// option. --draw-every-frame outside a run returns 0 and ends as an unknown option in parse().
int RunOptions::parseDrawingOption(int argc, char** argv, int& i, bool isRun, std::string& error) {
    const std::string opt = argv[i];
    if (opt == "--draw-every-frame" && isRun) {
        drawEveryFrame = true;
        return 1;
    }
    if (opt != "--threads" && opt != "--frame-times" && opt != "--renderer") return 0;
    if (i + 1 >= argc) {
        error = "option " + opt + " needs a value";
        return -1;
    }
    const std::string v = argv[++i];
    if (opt == "--frame-times") {
        frameTimes = v;
        return 1;
    }
    if (opt == "--renderer") {
        if (v != "soft" && v != "gles") {
            error = "bad renderer '" + v + "' (soft or gles)";
            return -1;
        }
        renderer = v;
        return 1;
    }
    long long n = 0;
    if (!parseLong(v, n) || n < 1 || n > 64) {
        error = "bad thread count '" + v + "' (1 to 64)";
        return -1;
    }
    threads = int(n);
    return 1;
}

bool RunOptions::parse(int argc, char** argv, int first, bool isRun, std::string& error) {
    for (int i = first; i < argc; ++i) {
        if (const int drawing = parseDrawingOption(argc, argv, i, isRun, error)) {
            if (drawing < 0) return false;
            continue;
        }
        const std::string opt = argv[i];
        // Takes the next argument whatever it looks like, even one starting with dashes, and moves
        // i onto it.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + opt + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (opt == "--content") {
            if (!value(content)) return false;
        } else if (opt == "--save") {
            if (!value(save)) return false;
        } else if (opt == "--lang") {
            if (!value(v)) return false;
            bool ok = v.size() >= 2 && v.size() <= 3;
            // The cast matters: islower is undefined for the negative values that bytes above 127
            // have where char is signed.
            for (char ch : v) ok = ok && std::islower(static_cast<unsigned char>(ch));
            if (!ok) {
                error = "bad language code '" + v + "' (two lower-case letters, e.g. en, fr)";
                return false;
            }
            lang = v;
        } else if (opt == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, width, height)) {
                error = "bad size '" + v + "' (WxH, e.g. 1334x750)";
                return false;
            }
        } else if (opt == "--seed") {
            if (!value(v)) return false;
            // The range is checked in 64 bits before the cast, so 4294967296 is refused instead of
            // wrapping to 0.
            if (!parseLong(v, n) || n < 0 || n > 0xffffffffLL) {
                error = "bad seed '" + v + "' (a number from 0 to 4294967295)";
                return false;
            }
            seed = uint32_t(n);
            seedGiven = true;
        } else if (opt == "--now") {
            if (!value(v)) return false;
            if (!parseLong(v, n) || n < 0) {
                error = "bad time '" + v + "' (seconds since 1970)";
                return false;
            }
            now = n;
            nowGiven = true;
        } else if (opt == "--frames") {
            if (!value(v)) return false;
            if (!parseLong(v, n) || n < 0 || n > 100000000) {
                error = "bad frame count '" + v + "'";
                return false;
            }
            frames = long(n);
        } else if (opt == "--level") {
            if (!value(v)) return false;
            if (!parseLevel(v, world, level)) {
                error = "bad level '" + v + "' (W:L, e.g. 1:3)";
                return false;
            }
        } else if (opt == "--watch" && !isRun) {
            // `--watch W:L` also names the level to start.
            watch = true;
            // The argument is taken only if it reads as W:L; in "--watch --lang fr" i stays put
            // and --lang is parsed on the next turn.
            if (i + 1 < argc && parseLevel(argv[i + 1], world, level)) ++i;
        } else if (opt == "--input") {
            if (!value(input)) return false;
        } else if (opt == "--record" && !isRun) {
            if (!value(record)) return false;
        } else if (opt == "--events") {
            if (!value(events)) return false;
        } else if (opt == "--state") {
            if (!value(state)) return false;
        } else if (opt == "--mix" && isRun) {
            if (!value(mix)) return false;
        } else if (opt == "--shot") {
            if (!value(v)) return false;
            size_t c = v.find(':');
            // 120:a:b.png asks for frame 120 and the file a:b.png, since only the first colon
            // splits. An empty file name is refused.
            if (c == std::string::npos || !parseLong(v.substr(0, c), n) || n < 0 || c + 1 >= v.size()) {
                error = "bad shot '" + v + "' (N:FILE.png)";
                return false;
            }
            shots.emplace_back(long(n), v.substr(c + 1));
        } else if (opt == "--consent") {
            if (!value(v)) return false;
            if (v != "yes" && v != "no") {
                error = "bad consent '" + v + "' (yes or no)";
                return false;
            }
            consent = v == "yes";
        } else if (opt == "--ads") {
            if (!value(v)) return false;
            if (v != "off" && v != "sim") {
                error = "bad ads mode '" + v + "' (off or sim)";
                return false;
            }
            adsSim = v == "sim";
        } else {
            error = "unknown option '" + opt + "'";
            return false;
        }
    }
    resolvePaths();
    return true;
}
