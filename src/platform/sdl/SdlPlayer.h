#pragma once
// `egg play` with a window: the game session stepped in fixed frames of 1/60 s as real time
// passes (so frame numbers and frame times are those of `egg run`, and a recorded session
// replays to the same state), the frame shown after every step, input from the window, sound
// through the mixer.
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/InputScript.h"
#include "platform/headless/RunOptions.h"
#include "platform/sdl/KeyLegend.h"
#include "platform/sdl/LevelWatcher.h"
#include "platform/headless/PlayOverlay.h"
#include "platform/sdl/SdlAudioEngine.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"

class GameSession;

class SdlPlayer {
public:
    // `options.frames` < 0: no frame limit.
    explicit SdlPlayer(const RunOptions& options);
    ~SdlPlayer();

    // Starts SDL's video and opens the window; false (with the reason) when there is no display.
    bool openWindow(std::string& error);
    // Runs the session until the window is closed or the frame limit is reached, then writes
    // the recording and the state. Returns the exit status (messages in `error`).
    int run(std::string& error);

    static constexpr double kStep = 1.0 / 60.0;
    static constexpr const char* kWindowTitle = "Skull Egg";
    // Real time owed to the game at most: after a stall (a dragged window, a debugger) or on a
    // machine too slow for 60 frames a second the game runs behind real time rather than
    // racing to catch up without showing anything.
    static constexpr double kMaxCatchUp = 6 * kStep;

    // The frame a solution candidate counts its level's start from (a fresh save's start-up).
    static constexpr long kCandidateLevelStart = 121;

    // Writes the events of frames [from, to) as an input script whose level starts at
    // frame `levelStart`, moved there from `from` (`from` = `levelStart`: unchanged).
    static bool writeScript(const std::string& path, const std::vector<InputEvent>& events, long from, long to,
                            long levelStart, const RunOptions& options, bool quitAtEnd, std::string& error);

private:
    void pollInput(long frame);
    // Draws the frame into the window with the GPU; false when the window shows software frames.
    bool presentGles();
    bool writeRecord(long framesRun, std::string& error) const;
    // The designer's keys: F1 shapes, F5 restart, F6 solution candidate. True when `e` was one.
    bool designerKey(const SDL_Event& e, long frame);
    void restartLevel(long frame, bool atPitStop);
    void saveCandidate(long frame);
    // --watch: follows the level played and reloads it when one of its files changes.
    void watchLevel(long frame, double now);
    void showNote(const std::string& text, double seconds);

    RunOptions options_;
    bool videoStarted_ = false;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlAudioEngine> audio_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<GameSession> session_;
    engine::Frame frame_;
    KeyLegend legend_;
    PlayOverlay overlay_;
    LevelWatcher watcher_;
    std::string watchedLevel_;     // "W:L" whose files are watched
    long levelFrom_ = -1;          // frame the level (re)started in, for candidates
    std::string levelPlayed_;      // "W:L" after the last frame, "" in the menus
    std::string lintMessage_;      // a watched file that does not load
    std::string note_;             // a short notice (a saved candidate)
    double noteUntil_ = 0.0;
    double clock_ = 0.0;           // seconds since the run began
};
