#pragma once
// Options of `egg play` and `egg run`, and their parsing.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct RunOptions {
    std::string content;  // content root (holds hd/)
    std::string save;     // writable folder
    std::string lang = "en";
    int width = 1334, height = 750;
    uint32_t seed = 1;
    bool seedGiven = false;
    int64_t now = 0;
    bool nowGiven = false;
    long frames = 600;
    int world = 0, level = 0;  // --level W:L (0: none)
    std::string input, record, events, state;
    std::string mix;  // --mix FILE.wav: the offline mix of the run's sound (run)
    std::vector<std::pair<long, std::string>> shots;
    bool consent = true;
    bool adsSim = false;
    // Drawing: renderer threads (0: the command's default), render every frame (run), and a
    // file of per-frame timings.
    int threads = 0;
    bool drawEveryFrame = false;
    std::string frameTimes;
    bool watch = false;  // play: restart the level when one of its files changes
    // --renderer soft|gles (empty: the command's default).
    std::string renderer;

    // Defaults from the environment: $EGG_CONTENT, $XDG_DATA_HOME or ~/.local/share, $LANG.
    static RunOptions defaults(const std::string& shippedContent);
    // Parses argv[first..]; false with a one-line message on a bad option or value.
    bool parse(int argc, char** argv, int first, bool isRun, std::string& error);
    // The language code of a locale text ("fr_FR.UTF-8" -> "fr"); "en" when none.
    static std::string languageFromLocale(const std::string& locale);
    // Every path option made absolute against the current folder, so that nothing later
    // takes a relative one for a name under the content root.
    void resolvePaths();

private:
    // The drawing options (--threads, --draw-every-frame, --frame-times, --renderer) at argv[i]; may take
    // argv[i + 1]. 1: parsed, 0: not one of them, -1: bad (with a message).
    int parseDrawingOption(int argc, char** argv, int& i, bool isRun, std::string& error);
};
