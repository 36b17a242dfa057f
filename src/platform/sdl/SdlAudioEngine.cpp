#include "platform/sdl/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"

using engine::AudioState;

namespace {
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;
}  // namespace

SdlAudioEngine::SdlAudioEngine() = default;

SdlAudioEngine::~SdlAudioEngine() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioEngine::open(std::string& error) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    ownerOf_.assign(size_t(Mix_AllocateChannels(kInitialChannels)), -1);
    open_ = true;
    return true;
}

int SdlAudioEngine::mixerVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& file) {
    auto known = chunks_.find(file);
    if (known != chunks_.end()) return known->second;
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(file);
    Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    chunks_[file] = chunk;
    return chunk;
}

void SdlAudioEngine::startOutput(int id, bool loop, float volume) {
    Mix_Chunk* chunk = chunkFor(sim_.getFile(id));
    if (!chunk) return;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 && int(ownerOf_.size()) < kMaxChannels) {
        ownerOf_.resize(size_t(Mix_AllocateChannels(int(ownerOf_.size()) * 2)), -1);
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (ch < 0 || ch >= int(ownerOf_.size())) return;  // every channel busy: this one stays silent
    // A free mixer channel may still name the id that last played on it (its sound ended).
    if (ownerOf_[size_t(ch)] >= 0) channelOf_.erase(ownerOf_[size_t(ch)]);
    ownerOf_[size_t(ch)] = id;
    channelOf_[id] = ch;
    Mix_Volume(ch, mixerVolume(volume));
}

void SdlAudioEngine::releaseOutput(int id) {
    auto it = channelOf_.find(id);
    if (it == channelOf_.end()) return;
    const int ch = it->second;
    channelOf_.erase(it);
    ownerOf_[size_t(ch)] = -1;
    Mix_HaltChannel(ch);
}

int SdlAudioEngine::mixerChannel(int id) const {
    auto it = channelOf_.find(id);
    return it == channelOf_.end() ? -1 : it->second;
}

int SdlAudioEngine::play(const std::string& file, bool loop, float volume) {
    const int id = sim_.play(file, loop, volume);
    if (id >= 0 && open_) startOutput(id, loop, volume);
    return id;
}

AudioState SdlAudioEngine::state(int id) const { return sim_.state(id); }

void SdlAudioEngine::stop(int id) {
    sim_.stop(id);
    if (open_) releaseOutput(id);
}

void SdlAudioEngine::stopAll() {
    sim_.stopAll();
    if (!open_) return;
    Mix_HaltChannel(-1);
    channelOf_.clear();
    std::fill(ownerOf_.begin(), ownerOf_.end(), -1);
}

void SdlAudioEngine::pause(int id) {
    sim_.pause(id);
    int ch = mixerChannel(id);
    if (ch >= 0) Mix_Pause(ch);
}

void SdlAudioEngine::resume(int id) {
    sim_.resume(id);
    int ch = mixerChannel(id);
    if (ch >= 0 && sim_.state(id) == AudioState::Playing) Mix_Resume(ch);
}

void SdlAudioEngine::pauseAll() {
    sim_.pauseAll();
    if (open_) Mix_Pause(-1);
}

void SdlAudioEngine::resumeAll() {
    sim_.resumeAll();
    if (open_) Mix_Resume(-1);
}

void SdlAudioEngine::setVolume(int id, float volume) {
    sim_.setVolume(id, volume);
    int ch = mixerChannel(id);
    if (ch >= 0) Mix_Volume(ch, mixerVolume(volume));
}

float SdlAudioEngine::getVolume(int id) const { return sim_.getVolume(id); }

void SdlAudioEngine::setLoop(int id, bool loop) {
    const bool was = sim_.isLoop(id);
    sim_.setLoop(id, loop);
    int ch = mixerChannel(id);
    if (ch < 0 || was == loop || loop) return;  // a sound that starts looping is restarted in advance()
    // The mixer cannot change the loop count of a playing sound: let it run to the end of the
    // current pass.
    const HeadlessAudioEngine::Channel* sim = sim_.channel(id);
    if (!sim || sim->duration <= 0.0) return;
    const double left = sim->duration - std::fmod(sim->position, sim->duration);
    Mix_ExpireChannel(ch, std::max(1, int(std::lround(left * 1000.0))));
}

bool SdlAudioEngine::isLoop(int id) const { return sim_.isLoop(id); }

std::string SdlAudioEngine::getFile(int id) const { return sim_.getFile(id); }

void SdlAudioEngine::advance(float dt) {
    sim_.advance(dt);
    if (!open_) return;
    std::vector<int> ended;
    for (const auto& [id, ch] : channelOf_) {
        const AudioState s = sim_.state(id);
        if (s == AudioState::Stopped) {
            // The frame clock has reached the end: let the mixer finish its last samples.
            ended.push_back(id);
        } else if (!Mix_Playing(ch)) {
            ended.push_back(id);
        }
    }
    for (int id : ended) {
        const int ch = channelOf_[id];
        channelOf_.erase(id);
        if (ownerOf_[size_t(ch)] == id) ownerOf_[size_t(ch)] = -1;
        // A sound that was made to loop while its single pass played goes on looping.
        const HeadlessAudioEngine::Channel* sim = sim_.channel(id);
        if (sim && sim->loop && sim->state == AudioState::Playing && !Mix_Playing(ch))
            startOutput(id, true, sim->volume);
    }
}
