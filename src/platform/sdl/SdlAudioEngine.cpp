/*
 * Keeps two views of the sound channels in step. Each call goes first to the simulation sim_,
 * which alone answers the queries; if the id is in live_, the same change is then made on its
 * mixer voice between lock() and unlock(). SDL's audio thread enters only through fill(), which
 * renders mixer_. live_, clips_ and ended_ belong to the calling side and need no lock.
 */
#include "platform/sdl/SdlAudioEngine.h"

#include <SDL.h>

#include <vector>

using engine::AudioState;

namespace {
constexpr int kDeviceFrames = 1024;  // frames per callback (23 ms)
}  // namespace

// advance() fills ended_ while holding the device lock; this room spares it an allocation there
// unless more than 64 sounds end in one frame.
SdlAudioEngine::SdlAudioEngine() { ended_.reserve(64); }

SdlAudioEngine::~SdlAudioEngine() {
    if (!device_) return;
    // mixer_ is destroyed after this body, so no callback may still be rendering it by then.
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioEngine::open(std::string& error) {
    // A second call keeps the open device, so the subsystem's init and its quit in the destructor
    // stay paired.
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = engine::PcmClip::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &SdlAudioEngine::fill;
    want.userdata = this;
    // No changes allowed: SDL converts if the device wants another format, so the mixer's
    // output is what is heard.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; callbacks begin only here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioEngine::fill(void* self, unsigned char* stream, int len) {
    auto* engine = static_cast<SdlAudioEngine*>(self);
    // len is in bytes and a stereo 16-bit frame takes 4, so 4096 bytes make 1024 frames. SDL holds
    // the device lock around the callback, so none is taken here.
    engine->mixer_.render(reinterpret_cast<int16_t*>(stream), size_t(len) / 4);
}

void SdlAudioEngine::lock() const {
    if (device_) SDL_LockAudioDevice(device_);
}

void SdlAudioEngine::unlock() const {
    if (device_) SDL_UnlockAudioDevice(device_);
}

// A failed load is cached as null too, so an unreadable file is tried once and not at every play,
// until forgetFiles().
std::shared_ptr<const engine::PcmClip> SdlAudioEngine::clipFor(const std::string& file) {
    auto known = clips_.find(file);
    if (known != clips_.end()) return known->second;
    auto clip = engine::PcmClip::load(file);
    clips_[file] = clip;
    return clip;
}

int SdlAudioEngine::mixerChannel(int id) const { return live_.count(id) ? id : -1; }

int SdlAudioEngine::play(const std::string& file, bool loop, float volume) {
    const int id = sim_.play(file, loop, volume);
    if (id < 0 || !device_) return id;
    auto clip = clipFor(file);  // decoded outside the lock
    if (!clip) return id;       // the game still sees its channel; this one stays silent
    lock();
    mixer_.start(id, std::move(clip), loop, volume);
    unlock();
    live_.insert(id);
    return id;
}

AudioState SdlAudioEngine::state(int id) const { return sim_.state(id); }

void SdlAudioEngine::stop(int id) {
    sim_.stop(id);
    if (!live_.erase(id)) return;
    lock();
    mixer_.stop(id);
    unlock();
}

void SdlAudioEngine::stopAll() {
    sim_.stopAll();
    live_.clear();
    lock();
    mixer_.stopAll();
    unlock();
}

void SdlAudioEngine::pause(int id) {
    sim_.pause(id);
    if (!live_.count(id)) return;
    lock();
    mixer_.pause(id);
    unlock();
}

void SdlAudioEngine::resume(int id) {
    sim_.resume(id);
    // The simulation decides whether the resume took effect; if it does not report Playing, the
    // voice is left alone.
    if (!live_.count(id) || sim_.state(id) != AudioState::Playing) return;
    lock();
    mixer_.resume(id);
    unlock();
}

void SdlAudioEngine::pauseAll() {
    sim_.pauseAll();
    lock();
    mixer_.pauseAll();
    unlock();
}

void SdlAudioEngine::resumeAll() {
    sim_.resumeAll();
    lock();
    mixer_.resumeAll();
    unlock();
}

void SdlAudioEngine::setVolume(int id, float volume) {
    sim_.setVolume(id, volume);
    if (!live_.count(id)) return;
    lock();
    mixer_.setVolume(id, volume);
    unlock();
}

float SdlAudioEngine::getVolume(int id) const { return sim_.getVolume(id); }

void SdlAudioEngine::setLoop(int id, bool loop) {
    sim_.setLoop(id, loop);
    if (!live_.count(id)) return;
    lock();
    mixer_.setLoop(id, loop);
    unlock();
}

bool SdlAudioEngine::isLoop(int id) const { return sim_.isLoop(id); }

std::string SdlAudioEngine::getFile(int id) const { return sim_.getFile(id); }

void SdlAudioEngine::advance(float dt) {
    sim_.advance(dt);
    if (live_.empty()) return;
    // The frame clock decides when a sound has ended: the mixer's voice follows (a voice the
    // device has already played to its end is simply gone).
    ended_.clear();
    lock();
    for (int id : live_) {
        if (sim_.state(id) == AudioState::Stopped) {
            mixer_.stop(id);
            ended_.push_back(id);
        } else if (!mixer_.has(id)) {
            // The voice ran out before the simulated time did: the id leaves live_, while the
            // simulation goes on reporting it until its own end.
            ended_.push_back(id);
        }
    }
    unlock();
    // Erased after the loop, since erasing inside it would invalidate the iterator it stands on.
    for (int id : ended_) live_.erase(id);
}
