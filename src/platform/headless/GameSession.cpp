/*
 * Runs the game without a person at the controls: start() checks the options, opens the output
 * files, installs the engine's global services and launches the game. runFrame() then takes each
 * frame through pending level, input, director update and drawing, and finish() reports whether
 * the outputs were written. Input is one list ordered by frame, with nextInput_ marking the first
 * event not yet taken. The installed bridge and the default audio engine belong to the session, so
 * it must outlive their use.
 */
#include "platform/headless/GameSession.h"

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <fstream>

#include "app/cAppDelegate.h"
#include "platform/headless/cDesktopBridge.h"
#include "platform/headless/cRecordingBridge.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Diagnostics.h"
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

// The game shuts down first, while its services are still installed. The global pointers are then
// cleared before the members they refer to are destroyed.
GameSession::~GameSession() {
    cAppDelegate::shutdown();
    engine::Director::getInstance().setBackend(nullptr);
    engine::AudioEngine::install(nullptr);
    cPlatformBridge::install(nullptr);
    if (eventsFile_) std::fclose(eventsFile_);
    if (frameTimesFile_) std::fclose(frameTimesFile_);
}

// Steps that can fail on bad options come before the launch where possible; the level check has to
// wait, since it asks the launched game. Only an unreadable input script gives 2.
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
    // Tested after setWritablePath(), so a folder made by that call passes.
    if (!isDirectory(options_.save)) {
        error = "cannot create save folder " + options_.save;
        return 1;
    }
    // The profile is saved through "<folder>/datag.xml.tmp": a folder whose path leaves no
    // room for it could never be saved to.
    if (files.getWritablePath().size() + std::strlen("datag.xml.tmp") >= PATH_MAX) {
        error = "save folder path too long (" + std::to_string(options_.save.size()) + " characters): " +
                options_.save.substr(0, 60) + "...";
        return 1;
    }
    engine::Application::getInstance().setLanguageCode(options_.lang);
    // The real time is read before the switch to the simulated clock, and serves as its start when
    // no time was given.
    engine::Clock::useSimulated(options_.nowGiven ? options_.now : engine::Clock::now());
    engine::Random::seed(options_.seed);
    engine::AudioEngine::install(audioEngine_ ? audioEngine_ : &audio_);

    desktop_ = std::make_unique<cDesktopBridge>(options_.consent, stdout, options_.adsSim);
    if (eventsFile_) {
        // The recorder wraps desktop_ and does not replace it: runFrame() still advances desktop_
        // directly.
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
    // World 0 or below means no level was asked for. Here the level is only checked;
    // startPendingLevel() starts it once the game's startup is over.
    levelPending_ = options_.world > 0;
    if (levelPending_ && !cAppDelegate::hasLevel(options_.world, options_.level)) {
        error = "no level " + std::to_string(options_.world) + ":" + std::to_string(options_.level) +
                " in the profile (xml/datag.xml has no world_" + std::to_string(options_.world) + "/level_" +
                std::to_string(options_.level) + ")";
        return 1;
    }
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
        // Only sets the flag; runFrame() stops after the rest of this frame's events have been
        // applied.
        case InputEvent::Quit: quit_ = true; break;
    }
}

// Needs input_ ordered by frame. The search starts at nextInput_, so events already taken keep
// their places. With 5, 5, 9 pending, a new event for frame 5 lands after the second 5.
void GameSession::queueEvent(const InputEvent& e) {
    auto later = std::upper_bound(input_.begin() + long(nextInput_), input_.end(), e.frame,
                                  [](long frame, const InputEvent& x) { return frame < x.frame; });
    input_.insert(later, e);
}

void GameSession::applyInputFor(long frame) {
    while (nextInput_ < input_.size() && input_[nextInput_].frame <= frame) {
        const InputEvent& e = input_[nextInput_++];
        // Events of earlier frames are passed over without being applied: at frame 12 an event for
        // 10 is skipped, one for 12 is applied and one for 13 waits.
        if (e.frame == frame) applyEvent(e);
    }
}

void GameSession::startPendingLevel(long frame) {
    // Tried each frame until startup has finished, then never again. It runs before the frame's
    // input, so events of the start frame come after startLevel().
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

// A frame is rendered once however many shots name it, and the time returned leaves out saving the
// PNG files.
double GameSession::drawFrameFor(long frame) {
    bool shot = false;
    for (const auto& s : options_.shots) shot = shot || s.first == frame;
    if (!shot && !options_.drawEveryFrame) return 0.0;
    const auto t0 = std::chrono::steady_clock::now();
    render(frame_);
    const double ms = msSince(t0);
    for (const auto& [n, file] : options_.shots) {
        if (n != frame) continue;
        // Cleared so that an older error is not given as the reason. A failed shot does not stop
        // the run; it is reported to Diagnostics, whose error count finish() checks.
        errno = 0;
        if (!frame_.savePNG(file))
            engine::Diagnostics::error(file + ": cannot write the screenshot" +
                                       (errno ? std::string(" (") + std::strerror(errno) + ")" : std::string()));
    }
    return ms;
}

void GameSession::writeFrameTime(long frame, double updateMs, double drawMs) {
    // An undrawn frame has a draw time of zero, as in "12 1.250 0.000".
    if (frameTimesFile_) std::fprintf(frameTimesFile_, "%ld %.3f %.3f\n", frame, updateMs, drawMs);
}

bool GameSession::runFrame(long frame, float dt) {
    const auto t0 = std::chrono::steady_clock::now();
    if (recorder_) recorder_->setFrame(frame);
    startPendingLevel(frame);
    applyInputFor(frame);
    // A quit leaves before the director runs, so this frame is neither counted nor drawn.
    if (quit_) return false;
    engine::Director::getInstance().mainLoop(dt);
    // The bridge's time stands still while the director is not animating.
    if (engine::Director::getInstance().isAnimating()) desktop_->advance(dt);
    ++framesRun_;
    const double updateMs = msSince(t0);
    // The update time is taken before drawing starts. The drawing happens inside this call's
    // argument, so it takes place even when no frame times file is open.
    writeFrameTime(frame, updateMs, drawFrameFor(frame));
    // Unlike a quit event, an end requested by the director lets the frame be counted and drawn
    // first.
    return !engine::Director::getInstance().isEndRequested();
}

long GameSession::runHeadless() {
    for (long frame = 0; frame < options_.frames; ++frame)
        if (!runFrame(frame, 1.0f / 60.0f)) break;
    // With a quit event in frame 10, frames 0 to 9 have run and the result is 10.
    return framesRun_;
}

namespace {

// Writes `text` to `path`; false with the reason when any byte did not reach the file.
bool writeWhole(const std::string& path, const std::string& text, std::string& why) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    errno = 0;
    // fwrite may only fill the buffer; the flush brings out errors such as a full disk while the
    // reason can still be read.
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    int e = errno;
    // The file is closed even after a failed write, but a close error replaces the reason only
    // when the write itself went well.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        e = errno;
    }
    // EIO stands in when the failing call left errno at 0.
    if (!ok) why = std::strerror(e ? e : EIO);
    return ok;
}

}  // namespace

// The first failure ends the checks, so a mix or events error means no state file is written.
bool GameSession::finish(long framesRun, std::string& error) {
    if (mixFile_.isOpen() && !mixFile_.close()) {
        error = "cannot write mix file " + options_.mix;
        return false;
    }
    // ferror() also catches a write that failed earlier in the run, even if this last flush
    // succeeds.
    if (eventsFile_ && (std::fflush(eventsFile_) != 0 || std::ferror(eventsFile_))) {
        error = "cannot write events file " + options_.events + " (" + std::strerror(errno ? errno : EIO) + ")";
        return false;
    }
    if (!options_.state.empty()) {
        std::string why;
        if (!writeWhole(options_.state, cAppDelegate::stateJson(framesRun) + "\n", why)) {
            error = "cannot write state file " + options_.state + " (" + why + ")";
            return false;
        }
    }
    // Comes last, so the state file is written even for a run that reported problems.
    if (int n = engine::Diagnostics::errorCount()) {
        error = std::to_string(n) + " problem" + (n == 1 ? "" : "s") + " reported above; the run is incomplete";
        return false;
    }
    return true;
}
