#pragma once
// `egg play` with a window: the game session stepped in fixed frames of 1/60 s as real time
// passes (so frame numbers and frame times are those of `egg run`, and a recorded session
// replays to the same state), the frame shown after every step, input from the window, sound
// through the mixer.
#include <memory>
#include <string>

#include "RunOptions.h"
#include "KeyLegend.h"
#include "SdlAudioEngine.h"
#include "SdlInput.h"
#include "SdlWindow.h"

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

private:
    void pollInput(long frame);
    // Draws the frame into the window with the GPU; false when the window shows software frames.
    bool presentGles();
    bool writeRecord(long framesRun, std::string& error) const;

    RunOptions options_;
    bool videoStarted_ = false;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlAudioEngine> audio_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<GameSession> session_;
    engine::Frame frame_;
    KeyLegend legend_;
};
