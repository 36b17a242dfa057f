#include "platform/headless/GameSession.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "app/cAppDelegate.h"
#include "platform/headless/cDesktopBridge.h"
#include "platform/headless/cRecordingBridge.h"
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
    engine::AudioEngine::install(nullptr);
    cPlatformBridge::install(nullptr);
    if (eventsFile_) std::fclose(eventsFile_);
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

void GameSession::startPendingLevel() {
    if (!levelPending_ || !cAppDelegate::startupFinished()) return;
    levelPending_ = false;
    cAppDelegate::startLevel(options_.world, options_.level);
}

void GameSession::render(engine::Frame& frame) { engine::Director::getInstance().renderFrame(frame); }

void GameSession::takeShotsFor(long frame) {
    for (const auto& [n, file] : options_.shots) {
        if (n != frame) continue;
        render(frame_);
        frame_.savePNG(file);
    }
}

bool GameSession::runFrame(long frame, float dt) {
    if (recorder_) recorder_->setFrame(frame);
    startPendingLevel();
    applyInputFor(frame);
    if (quit_) return false;
    engine::Director::getInstance().mainLoop(dt);
    if (engine::Director::getInstance().isAnimating()) desktop_->advance(dt);
    ++framesRun_;
    takeShotsFor(frame);
    return !engine::Director::getInstance().isEndRequested();
}

long GameSession::runHeadless() {
    for (long frame = 0; frame < options_.frames; ++frame)
        if (!runFrame(frame, 1.0f / 60.0f)) break;
    return framesRun_;
}

bool GameSession::finish(long framesRun, std::string& error) {
    if (options_.state.empty()) return true;
    std::ofstream out(options_.state, std::ios::binary);
    if (!out) {
        error = "cannot write state file " + options_.state;
        return false;
    }
    out << cAppDelegate::stateJson(framesRun) << "\n";
    return bool(out);
}
