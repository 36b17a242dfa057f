#pragma once
// One run of the game on this machine: sets up the engine (files, clock, random generator,
// audio, the Java-side bridge, the director), launches the game and drives its frames from an
// input script, writing events, shots and the end state as asked.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessAudioEngine.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/RunOptions.h"
#include "platform/headless/WavStreamWriter.h"
#include "engine/Renderer.h"

class cDesktopBridge;
class cRecordingBridge;

class GameSession {
public:
    explicit GameSession(const RunOptions& options);
    ~GameSession();

    // Checks the content root and prepares everything. Returns 0 when ready; otherwise a
    // message and 1 (the game cannot start) or 2 (a bad input script).
    int start(std::string& error);
    // Runs frame `frame`: its input events, one director frame, its shots. False after quit.
    bool runFrame(long frame, float dt);
    // Runs frames 0..frames-1 with dt = 1/60 s; returns the number of frames run.
    long runHeadless();
    // Writes the state file (when asked) for the frame count reached.
    bool finish(long framesRun, std::string& error);

    void setInput(std::vector<InputEvent> events) { input_ = std::move(events); nextInput_ = 0; }
    // Adds a live event (from a window) to the input: it is applied in its frame, after the
    // events already queued for that frame, exactly as a script line would be.
    void queueEvent(const InputEvent& e);
    // Every event of the session so far, in the order applied (script and live events).
    const std::vector<InputEvent>& inputEvents() const { return input_; }
    void applyEvent(const InputEvent& e);
    // The audio engine installed at start (not owned); the headless one when none is set.
    void setAudioEngine(engine::AudioEngine* engine) { audioEngine_ = engine; }
    // The backend that draws the frames (null: the software renderer); set before start(),
    // kept alive by the caller while the session lives.
    void setRenderBackend(engine::RenderBackend* backend) { backend_ = backend; }
    // Renders the current frame.
    void render(engine::Frame& frame);
    HeadlessAudioEngine& audio() { return audio_; }
    // Frames whose director frame has run.
    long framesRun() const { return framesRun_; }
    const RunOptions& options() const { return options_; }
    // The frame in which the level of --level started (-1 before, or without --level). A
    // recording names it so that its events can be replayed relative to the level's start.
    long levelStartFrame() const { return levelStartFrame_; }

private:
    void applyInputFor(long frame);
    // Draws frame `frame` when it is to be drawn (every frame, or a shot frame) and saves its
    // shots; returns the milliseconds spent drawing (0 when not drawn).
    double drawFrameFor(long frame);
    void writeFrameTime(long frame, double updateMs, double drawMs);
    void startPendingLevel(long frame);

    RunOptions options_;
    HeadlessAudioEngine audio_;
    engine::AudioEngine* audioEngine_ = nullptr;
    engine::RenderBackend* backend_ = nullptr;
    std::unique_ptr<cDesktopBridge> desktop_;
    std::unique_ptr<cRecordingBridge> recorder_;
    std::FILE* eventsFile_ = nullptr;
    WavStreamWriter mixFile_;
    std::FILE* frameTimesFile_ = nullptr;
    std::vector<InputEvent> input_;
    size_t nextInput_ = 0;
    bool quit_ = false;
    bool levelPending_ = false;
    long levelStartFrame_ = -1;
    long framesRun_ = 0;
    engine::Frame frame_;
};
