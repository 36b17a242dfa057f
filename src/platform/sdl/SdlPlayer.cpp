/*
 * Runs the game in a window: openWindow() must succeed before run(), which owns the loop. Each
 * pass polls input into the session's queue, runs as many fixed steps as the elapsed time has
 * earned, and draws once if a step ran. Around that sit the designer's tools: restarting a level,
 * saving its input as a solution candidate, and reloading it when its files change. They share
 * levelFrom_, the frame the present attempt began in, and clock_, the real time that notes and
 * file watching go by.
 */
#include "platform/sdl/SdlPlayer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/headless/GameSession.h"
#include "app/cAppDelegate.h"
#include "board/cBoard.h"
#include "app/cGameRoot.h"
#include "lint/cLint.h"
#include "lint/cLintReport.h"
#include "profile/cProfile.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"

SdlPlayer::SdlPlayer(const RunOptions& options) : options_(options) {}

SdlPlayer::~SdlPlayer() {
    session_.reset();  // the game lets go of the audio engine before it closes
    // input_ and audio_ call SDL as they are destroyed, so they go before SDL_Quit().
    input_.reset();
    window_.reset();
    audio_.reset();
    if (videoStarted_) SDL_Quit();
}

bool SdlPlayer::openWindow(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Set before the checks below, so that the destructor shuts SDL down even when one of them
    // fails.
    videoStarted_ = true;
    // When no display answers, SDL settles for drivers that draw nowhere.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev") {
        error = "the display cannot be reached";
        return false;
    }
    window_ = std::make_unique<SdlWindow>();
    // The GPU draws the window unless software is asked for; without a context, software.
    std::string glesError;
    // Watching needs the software path, because the overlay with the lint messages is drawn only
    // there.
    const bool gles = options_.renderer != "soft" && !options_.watch;
    if (!window_->open(kWindowTitle, options_.width, options_.height, error, gles, &glesError))
        return false;
    // The window did open: this text only tells why the GPU was not used.
    if (!glesError.empty()) std::fprintf(stderr, "egg play: %s; drawing in software\n", glesError.c_str());
    input_ = std::make_unique<SdlInput>();
    return true;
}

void SdlPlayer::pollInput(long frame) {
    int w, h;
    // Read again at every poll, so a resized window maps points correctly from the next pass on.
    window_->windowSize(w, h);
    input_->setView(w, h, options_.width, options_.height);
    std::vector<InputEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Designer keys are taken out first, so they reach neither the game nor a recording.
        if (designerKey(e, frame)) continue;
        if (input_->handle(e, frame, events)) window_->toggleFullscreen();
    }
    // `frame` is the next frame to run, so input polled in a pass without a step still lands on a
    // frame to come.
    for (const InputEvent& ev : events) session_->queueEvent(ev);
}

int SdlPlayer::run(std::string& error) {
    std::string audioError;
    audio_ = std::make_unique<SdlAudioEngine>();
    // Missing sound is not fatal: the audio engine goes on with its simulation alone.
    if (!audio_->open(audioError)) std::fprintf(stderr, "egg play: no sound (%s)\n", audioError.c_str());
    session_ = std::make_unique<GameSession>(options_);
    // The session gets a plain pointer; audio_ keeps ownership and has to outlive the session.
    session_->setAudioEngine(audio_.get());
    if (int status = session_->start(error)) return status;
    legend_.load(engine::FileUtils::getInstance().fullPathForFilename("textures/desktop_keys.png"));

    const double frequency = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    double credit = kStep;  // the first frame runs at once
    long frame = 0;
    bool running = true;
    while (running) {
        const uint64_t now = SDL_GetPerformanceCounter();
        // credit is real time not yet played. If a step were 1/60 s, 0.040 s would run two frames
        // and carry about 0.007 s over. The cap drops the rest of a long stall instead of playing
        // it as a burst of frames; clock_ is not capped.
        credit = std::min(credit + double(now - last) / frequency, kMaxCatchUp);
        clock_ += double(now - last) / frequency;
        last = now;
        pollInput(frame);
        if (options_.watch) watchLevel(frame, clock_);
        bool stepped = false;
        while (running && credit >= kStep) {
            // Tested before the step, so a limit of 100 runs frames 0 to 99; a negative limit
            // means none.
            if (options_.frames >= 0 && frame >= options_.frames) {
                running = false;
                break;
            }
            // The game is given the same step length whatever time really passed, so a replay goes
            // through the same steps.
            running = session_->runFrame(frame, float(kStep));
            // The frame the level played now began in, for a solution candidate.
            const std::string played = cAppDelegate::playingLevel();
            // This sees only a change of level name; a restart of the same level sets levelFrom_
            // in restartLevel().
            if (played != levelPlayed_) levelFrom_ = played.empty() ? -1 : frame;
            levelPlayed_ = played;
            legend_.advance(played, float(kStep));
            ++frame;
            credit -= kStep;
            stepped = true;
        }
        if (stepped && running) {
            std::string message = lintMessage_;
            // Lint problems stay up until they are cleared, while a note goes when its time is
            // over; both can show together.
            if (clock_ < noteUntil_) message += (message.empty() ? "" : "\n") + note_;
            overlay_.setMessage(message);
            // The designer's overlays (shapes, messages) are drawn in software: a GL window
            // shows them only when opened with --renderer soft (--watch asks for that).
            if (overlay_.active() && !window_->usesGles()) {
                overlay_.render(frame_);
                legend_.drawOnto(frame_);
                window_->present(frame_);
            } else if (!presentGles()) {
                // Reached for a software window, and also when the GPU path reports that it did
                // not present.
                session_->render(frame_);
                legend_.drawOnto(frame_);
                window_->present(frame_);
            }
        }
        // Sleeps for what is left until the next step: with a step of 16.7 ms, 4 ms of credit and
        // 5 ms spent in this pass, 7.7 ms remain. The delay is cut to whole milliseconds, and the
        // next pass measures the time really slept.
        const double wait = kStep - credit - double(SDL_GetPerformanceCounter() - now) / frequency;
        if (running && wait > 0.001) SDL_Delay(uint32_t(wait * 1000.0));
    }
    const long framesRun = session_->framesRun();
    // Written before finish(), so the recording is already on disk if that fails.
    if (!writeRecord(frame, error)) return 1;
    if (!session_->finish(framesRun, error)) return 1;
    return 0;
}

bool SdlPlayer::designerKey(const SDL_Event& e, long frame) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    const SDL_Keycode k = e.key.keysym.sym;
    if (k != SDLK_F1 && k != SDLK_F5 && k != SDLK_F6) return false;
    // Releases and repeats are swallowed as well, but only the first press acts.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return true;
    if (k == SDLK_F1) overlay_.toggleShapes();
    if (k == SDLK_F5) restartLevel(frame, false);
    if (k == SDLK_F6) saveCandidate(frame);
    return true;
}

void SdlPlayer::showNote(const std::string& text, double seconds) {
    std::printf("egg play: %s\n", text.c_str());
    std::fflush(stdout);
    note_ = text;
    // Timed on clock_, not on frames. A newer note replaces the one showing.
    noteUntil_ = clock_ + seconds;
}

void SdlPlayer::restartLevel(long frame, bool atPitStop) {
    cBoard* board = cGameRoot::m_this ? cGameRoot::m_this->getBoard() : nullptr;
    if (!board || cAppDelegate::playingLevel().empty()) return;
    // Forgotten before the reload, so that edited sound files are decoded afresh when they next
    // play.
    if (audio_) audio_->forgetFiles();
    board->reloadLevel(atPitStop);
    // The session from here is the level's: a candidate saved later starts at this frame.
    levelFrom_ = frame;
    // The empty name lets the legend see the level change, although run() goes on to pass the same
    // name.
    legend_.advance("", 0.f);
}

void SdlPlayer::saveCandidate(long frame) {
    const std::string level = cAppDelegate::playingLevel();
    if (level.empty() || levelFrom_ < 0) {
        showNote("no level is played: nothing to save", 3.0);
        return;
    }
    int w = 0, l = 0;
    // The level reads as "world:level": "2:7" gives w2_l07.candidate.input, and the next one saved
    // gets w2_l07.candidate_2.input.
    std::sscanf(level.c_str(), "%d:%d", &w, &l);
    char base[64];
    std::snprintf(base, sizeof base, "w%d_l%02d.candidate", w, l);
    // A candidate never replaces an earlier one.
    std::string path = std::string(base) + ".input";
    for (int n = 2; std::ifstream(path).good() && n < 10000; ++n) path = std::string(base) + "_" + std::to_string(n) + ".input";
    // A copy, so the script's header names the level being played while the player's own options
    // stay as they are.
    RunOptions options = options_;
    options.world = w;
    options.level = l;
    std::string error;
    if (!writeScript(path, session_->inputEvents(), levelFrom_, frame, kCandidateLevelStart, options, true, error)) {
        showNote(error, 5.0);
        return;
    }
    showNote("solution candidate saved: " + path, 4.0);
}

// Called once per pass. When the level has changed it only builds a new watch list and returns;
// otherwise it acts once the watcher reports a change.
void SdlPlayer::watchLevel(long frame, double now) {
    const std::string level = cAppDelegate::playingLevel();
    cProfile* profile = cProfile::m_this;
    if (level != watchedLevel_) {
        watchedLevel_ = level;
        lintMessage_.clear();
        std::vector<std::string> files;
        if (!level.empty() && profile) {
            engine::FileUtils& fu = engine::FileUtils::getInstance();
            files = LevelWatcher::filesOf(fu.fullPathForFilename(profile->libPath), fu.fullPathForFilename(profile->levelPath));
        }
        watcher_.watch(files);
        if (!files.empty()) {
            std::printf("egg play: watching the %zu files of level %s (%s)\n", files.size(), level.c_str(),
                        watcher_.usesInotify() ? "inotify" : "polling");
            std::fflush(stdout);
        }
        return;
    }
    if (!watcher_.changed(now) || level.empty() || !profile) return;
    // The level's files are checked before they are read: one that does not load leaves the
    // old level running, with the problems on screen until the file is mended.
    engine::FileUtils& fu = engine::FileUtils::getInstance();
    cLintReport report;
    cLint lint(options_.content, report);
    lint.checkFile(fu.fullPathForFilename(profile->libPath));
    lint.checkFile(fu.fullPathForFilename(profile->levelPath));
    if (report.errorCount() > 0) {
        std::string text;
        for (const sLintMessage& m : report.sorted()) {
            // Only errors hold the reload back; lesser findings are not shown here.
            if (m.severity != LintError) continue;
            text += cLintReport::format(m) + "\n";
        }
        lintMessage_ = text;
        std::fprintf(stderr, "%s", text.c_str());
        return;
    }
    lintMessage_.clear();
    restartLevel(frame, true);
    // Files named anew by the edit are watched from now on.
    watchedLevel_.clear();
    // With watchedLevel_ empty and the level still playing, this call takes the first branch,
    // which rebuilds the list and returns, so it goes no deeper.
    watchLevel(frame, now);
    showNote("level " + level + " reloaded", 2.0);
}

// Writes the frames from `from` up to but not including `to` as a script of their own, shifted so
// that `from` lands on levelStart. With from 500, to 800 and levelStart 10, an event of frame 520
// moves to 30 and the quit falls on 310.
bool SdlPlayer::writeScript(const std::string& path, const std::vector<InputEvent>& all, long from, long to,
                            long levelStart, const RunOptions& options, bool quitAtEnd, std::string& error) {
    std::vector<InputEvent> events;
    // Keys held when the level (re)started are pressed again in its first frame.
    std::vector<std::string> held;
    for (const InputEvent& e : all) {
        // Only key events before the range matter here: playing them through in order leaves in
        // `held` the keys still down at its start.
        if (e.frame >= from || e.kind != InputEvent::Key) continue;
        auto at = std::find(held.begin(), held.end(), e.key);
        if (e.keyDown && at == held.end()) held.push_back(e.key);
        if (!e.keyDown && at != held.end()) held.erase(at);
    }
    for (const std::string& k : held) {
        InputEvent down;
        down.kind = InputEvent::Key;
        down.key = k;
        down.keyDown = true;
        down.frame = levelStart;
        // Added ahead of the copied events, so a key released in the very first frame is pressed
        // before its release.
        events.push_back(down);
    }
    for (InputEvent e : all) {
        // Recorded quits are dropped; the script ends with the one added below, if asked for.
        if (e.frame < from || e.frame >= to || e.kind == InputEvent::Quit) continue;
        e.frame += levelStart - from;
        events.push_back(e);
    }
    const long end = to - from + levelStart;
    if (quitAtEnd) {
        InputEvent q;
        q.kind = InputEvent::Quit;
        q.frame = end;
        events.push_back(q);
    }
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    // The header is a comment line holding the command that replays the script. Frames count from
    // 0, so end + 1 of them are needed for frame `end`, where the quit sits, to run.
    out << "# egg play session; replay: egg run --input FILE --frames " << end + 1 << " --seed " << options.seed
        << " --now " << options.now << " --size " << options.width << "x" << options.height;
    if (options.world > 0) out << " --level " << options.world << ":" << options.level;
    out << "\n";
    out << "# level-start " << levelStart << "\n";
    out << InputScript::format(events);
    // Flushed before the test, so that a failure to write buffered text is reported here and not
    // lost when the stream closes.
    out.flush();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool SdlPlayer::presentGles() {
    if (!window_->usesGles()) return false;
    // The scene is visited once into the director's renderer, the legend laid over it, and
    // the draw list drawn by the GPU into the window.
    engine::Director& director = engine::Director::getInstance();
    engine::Renderer& renderer = director.getRenderer();
    const engine::AffineTransform designToFrame = director.designToFrameTransform();
    renderer.begin(designToFrame);
    // Without a running scene the list holds just the legend.
    if (engine::Scene* scene = director.getRunningScene()) scene->visit(renderer, engine::AffineTransform::identity());
    legend_.addTo(renderer, designToFrame, options_.width, options_.height);
    return window_->presentGles(renderer);
}

bool SdlPlayer::writeRecord(long framesReached, std::string& error) const {
    if (options_.record.empty()) return true;
    // Events queued for a frame that never ran are left out.
    std::vector<InputEvent> events;
    // After frames 0 to 99 framesReached is 100, and an event polled for frame 100 is dropped.
    // Unlike in writeScript(), frame numbers are not shifted and a quit is kept.
    for (const InputEvent& e : session_->inputEvents())
        if (e.frame < framesReached) events.push_back(e);
    std::ofstream out(options_.record, std::ios::binary);
    if (!out) {
        error = "cannot write recording " + options_.record;
        return false;
    }
    out << "# egg play session; replay: egg run --input FILE --frames " << framesReached << " --seed "
        << options_.seed << " --now " << options_.now << " --size " << options_.width << "x" << options_.height;
    if (options_.world > 0) out << " --level " << options_.world << ":" << options_.level;
    out << "\n";
    // Where the level began: a solution made of this recording is replayed from there when
    // levels are chained (tests/solutions/README.md).
    if (session_->levelStartFrame() >= 0) out << "# level-start " << session_->levelStartFrame() << "\n";
    out << InputScript::format(events);
    out.flush();
    if (!out) {
        error = "cannot write recording " + options_.record;
        return false;
    }
    return true;
}
