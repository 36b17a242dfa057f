#include "SdlPlayer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "GameSession.h"
#include "cAppDelegate.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"

SdlPlayer::SdlPlayer(const RunOptions& options) : options_(options) {}

SdlPlayer::~SdlPlayer() {
    session_.reset();  // the game lets go of the audio engine before it closes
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
    if (!window_->open(kWindowTitle, options_.width, options_.height, error, options_.renderer != "soft", &glesError))
        return false;
    if (!glesError.empty()) std::fprintf(stderr, "egg play: %s; drawing in software\n", glesError.c_str());
    input_ = std::make_unique<SdlInput>();
    return true;
}

void SdlPlayer::pollInput(long frame) {
    int w, h;
    window_->windowSize(w, h);
    input_->setView(w, h, options_.width, options_.height);
    std::vector<InputEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (input_->handle(e, frame, events)) window_->toggleFullscreen();
    for (const InputEvent& ev : events) session_->queueEvent(ev);
}

int SdlPlayer::run(std::string& error) {
    std::string audioError;
    audio_ = std::make_unique<SdlAudioEngine>();
    if (!audio_->open(audioError)) std::fprintf(stderr, "egg play: no sound (%s)\n", audioError.c_str());
    session_ = std::make_unique<GameSession>(options_);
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
        credit = std::min(credit + double(now - last) / frequency, kMaxCatchUp);
        last = now;
        pollInput(frame);
        bool stepped = false;
        while (running && credit >= kStep) {
            if (options_.frames >= 0 && frame >= options_.frames) {
                running = false;
                break;
            }
            running = session_->runFrame(frame, float(kStep));
            legend_.advance(cAppDelegate::playingLevel(), float(kStep));
            ++frame;
            credit -= kStep;
            stepped = true;
        }
        if (stepped && running) {
            if (!presentGles()) {
                session_->render(frame_);
                legend_.drawOnto(frame_);
                window_->present(frame_);
            }
        }
        const double wait = kStep - credit - double(SDL_GetPerformanceCounter() - now) / frequency;
        if (running && wait > 0.001) SDL_Delay(uint32_t(wait * 1000.0));
    }
    const long framesRun = session_->framesRun();
    if (!writeRecord(frame, error)) return 1;
    if (!session_->finish(framesRun, error)) return 1;
    return 0;
}

bool SdlPlayer::presentGles() {
    if (!window_->usesGles()) return false;
    // The scene is visited once into the director's renderer, the legend laid over it, and
    // the draw list drawn by the GPU into the window.
    engine::Director& director = engine::Director::getInstance();
    engine::Renderer& renderer = director.getRenderer();
    const engine::AffineTransform designToFrame = director.designToFrameTransform();
    renderer.begin(designToFrame);
    if (engine::Scene* scene = director.getRunningScene()) scene->visit(renderer, engine::AffineTransform::identity());
    legend_.addTo(renderer, designToFrame, options_.width, options_.height);
    return window_->presentGles(renderer);
}

bool SdlPlayer::writeRecord(long framesReached, std::string& error) const {
    if (options_.record.empty()) return true;
    // Events queued for a frame that never ran are left out.
    std::vector<InputEvent> events;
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
