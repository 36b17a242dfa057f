#include "GameSession.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "cAppDelegate.h"
#include "cDesktopBridge.h"
#include "cRecordingBridge.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"

namespace {

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

GameSession::GameSession(const RunOptions& options) : options_(options) {}

GameSession::~GameSession() {
    cAppDelegate::shutdown();
    engine::Director::getInstance().setBackend(nullptr);
    engine::AudioEngine::install(nullptr);
    cPlatformBridge::install(nullptr);
    if (eventsFile_) std::fclose(eventsFile_);
    if (frameTimesFile_) std::fclose(frameTimesFile_);
}

int GameSession::start(std::string& error) {
    if (!isDirectory(options_.content + "/hd")) {
        error = "content root '" + options_.content + "' does not exist or has no hd/ folder";
        return 1;
    }
    if (!options_.input.empty()) {
        std::vector<InputEvent> events;
        if (!InputScript::load(options_.input, events, error)) return 2;
        setInput(std::move(events));
    }
    if (!options_.events.empty()) {
        eventsFile_ = std::fopen(options_.events.c_str(), "wb");
        if (!eventsFile_) {
            error = "cannot write events file " + options_.events;
            return 1;
        }
    }
    if (!options_.mix.empty()) {
        if (!mixFile_.open(options_.mix)) {
            error = "cannot write mix file " + options_.mix;
            return 1;
        }
        audio_.setMixSink([this](const int16_t* frames, size_t count) { mixFile_.write(frames, count); });
    }
    if (!options_.frameTimes.empty()) {
        frameTimesFile_ = std::fopen(options_.frameTimes.c_str(), "wb");
        if (!frameTimesFile_) {
            error = "cannot write frame times file " + options_.frameTimes;
            return 1;
        }
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setContentRoot(options_.content);
    files.setWritablePath(options_.save);
    if (!isDirectory(options_.save)) {
        error = "cannot create save folder " + options_.save;
        return 1;
    }
    engine::Application::getInstance().setLanguageCode(options_.lang);
    engine::Clock::useSimulated(options_.nowGiven ? options_.now : engine::Clock::now());
    engine::Random::seed(options_.seed);
    engine::AudioEngine::install(audioEngine_ ? audioEngine_ : &audio_);

    desktop_ = std::make_unique<cDesktopBridge>(options_.consent, stdout, options_.adsSim);
    if (eventsFile_) {
        recorder_ = std::make_unique<cRecordingBridge>(desktop_.get(), eventsFile_);
        cPlatformBridge::install(recorder_.get());
    } else {
        cPlatformBridge::install(desktop_.get());
    }

    engine::Director::getInstance().reset();
    engine::Director::getInstance().setFrameSize(float(options_.width), float(options_.height));
    engine::Director::getInstance().getRenderer().setThreads(options_.threads > 0 ? options_.threads : 1);
    engine::Director::getInstance().setBackend(backend_);
    cAppDelegate::applicationDidFinishLaunching();
    levelPending_ = options_.world > 0;
    return 0;
}

void GameSession::applyEvent(const InputEvent& e) {
    engine::TouchDispatcher& touches = engine::Director::getInstance().getTouchDispatcher();
    const engine::Vec2 p(e.x, e.y);
    switch (e.kind) {
        case InputEvent::Down: touches.touchDown(e.id, p); break;
        case InputEvent::Move: touches.touchMove(e.id, p); break;
        case InputEvent::Up: touches.touchUp(e.id, p); break;
        case InputEvent::Cancel: touches.touchCancel(e.id, p); break;
        case InputEvent::Key: cAppDelegate::onKey(e.key, e.keyDown); break;
        case InputEvent::Background: cAppDelegate::applicationDidEnterBackground(); break;
        case InputEvent::Foreground: cAppDelegate::applicationWillEnterForeground(); break;
        case InputEvent::Quit: quit_ = true; break;
    }
}

void GameSession::queueEvent(const InputEvent& e) {
    auto later = std::upper_bound(input_.begin() + long(nextInput_), input_.end(), e.frame,
                                  [](long frame, const InputEvent& x) { return frame < x.frame; });
    input_.insert(later, e);
}

void GameSession::applyInputFor(long frame) {
    while (nextInput_ < input_.size() && input_[nextInput_].frame <= frame) {
        const InputEvent& e = input_[nextInput_++];
        if (e.frame == frame) applyEvent(e);
    }
}

void GameSession::startPendingLevel(long frame) {
    if (!levelPending_ || !cAppDelegate::startupFinished()) return;
    levelPending_ = false;
    levelStartFrame_ = frame;
    cAppDelegate::startLevel(options_.world, options_.level);
}

void GameSession::render(engine::Frame& frame) { engine::Director::getInstance().renderFrame(frame); }

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

double GameSession::drawFrameFor(long frame) {
    bool shot = false;
    for (const auto& s : options_.shots) shot = shot || s.first == frame;
    if (!shot && !options_.drawEveryFrame) return 0.0;
    const auto t0 = std::chrono::steady_clock::now();
    render(frame_);
    const double ms = msSince(t0);
    for (const auto& [n, file] : options_.shots)
        if (n == frame) frame_.savePNG(file);
    return ms;
}

void GameSession::writeFrameTime(long frame, double updateMs, double drawMs) {
    if (frameTimesFile_) std::fprintf(frameTimesFile_, "%ld %.3f %.3f\n", frame, updateMs, drawMs);
}

bool GameSession::runFrame(long frame, float dt) {
    const auto t0 = std::chrono::steady_clock::now();
    if (recorder_) recorder_->setFrame(frame);
    startPendingLevel(frame);
    applyInputFor(frame);
    if (quit_) return false;
    engine::Director::getInstance().mainLoop(dt);
    if (engine::Director::getInstance().isAnimating()) desktop_->advance(dt);
    ++framesRun_;
    const double updateMs = msSince(t0);
    writeFrameTime(frame, updateMs, drawFrameFor(frame));
    return !engine::Director::getInstance().isEndRequested();
}

long GameSession::runHeadless() {
    for (long frame = 0; frame < options_.frames; ++frame)
        if (!runFrame(frame, 1.0f / 60.0f)) break;
    return framesRun_;
}

bool GameSession::finish(long framesRun, std::string& error) {
    if (mixFile_.isOpen() && !mixFile_.close()) {
        error = "cannot write mix file " + options_.mix;
        return false;
    }
    if (options_.state.empty()) return true;
    std::ofstream out(options_.state, std::ios::binary);
    if (!out) {
        error = "cannot write state file " + options_.state;
        return false;
    }
    out << cAppDelegate::stateJson(framesRun) << "\n";
    return bool(out);
}
