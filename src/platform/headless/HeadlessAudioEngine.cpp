/*
 * Keeps a table of simulated channels whose time moves only in advance, and passes the same calls
 * on to a mixer that can turn them into sound. play enters a channel under a fresh id, the other
 * calls find it by that id, and advance wraps or erases it at its end. The log, the channel table
 * and the mixer are updated side by side, so a change to one call usually has to touch all three.
 * Durations and clips are cached by file name.
 */
#include "platform/headless/HeadlessAudioEngine.h"

#include <cmath>

#include "engine/FileUtils.h"
#include "engine/WavInfo.h"

using engine::AudioState;

void HeadlessAudioEngine::record(const char* op, int id, const std::string& file, bool loop, float volume) {
    AudioCall c;
    c.op = op;
    c.id = id;
    c.file = file;
    c.loop = loop;
    c.volume = volume;
    calls_.push_back(c);
}

// The duration cache also keeps failures, as -1.0: a file that could not be read is not tried
// again, even if it appears on disk later. A failed play is logged with id -1 and uses up no id.
int HeadlessAudioEngine::play(const std::string& file, bool loop, float volume) {
    auto known = durations_.find(file);
    double duration = -1.0;
    if (known != durations_.end()) {
        duration = known->second;
    } else {
        engine::WavInfo info;
        if (engine::WavInfo::readFile(file, info)) duration = info.durationSeconds();
        durations_[file] = duration;
    }
    if (duration < 0.0) {
        record("play", -1, file, loop, volume);
        return -1;
    }
    const int id = nextId_++;
    Channel ch;
    ch.file = file;
    ch.loop = loop;
    ch.volume = volume;
    ch.duration = duration;
    channels_[id] = ch;
    record("play", id, file, loop, volume);
    // A channel started while there is no sink is not handed to the mixer, and setting a sink
    // later does not pick it up.
    if (sink_) mixer_.start(id, clipFor(file), loop, volume);
    return id;
}

const HeadlessAudioEngine::Channel* HeadlessAudioEngine::channel(int id) const {
    auto it = channels_.find(id);
    return it == channels_.end() ? nullptr : &it->second;
}

AudioState HeadlessAudioEngine::state(int id) const {
    const Channel* ch = channel(id);
    // Ended channels are erased, so an id that has finished and one never given out both read as
    // Stopped.
    return ch ? ch->state : AudioState::Stopped;
}

void HeadlessAudioEngine::stop(int id) {
    // Logged before the lookup, so a stop for an unknown id still shows in the calls; setVolume
    // and setLoop return before logging in that case.
    record("stop", id);
    channels_.erase(id);
    mixer_.stop(id);
}

void HeadlessAudioEngine::stopAll() {
    record("stopAll", -1);
    channels_.clear();
    mixer_.stopAll();
}

void HeadlessAudioEngine::pause(int id) {
    record("pause", id);
    auto it = channels_.find(id);
    if (it != channels_.end()) it->second.state = AudioState::Paused;
    mixer_.pause(id);
}

void HeadlessAudioEngine::resume(int id) {
    record("resume", id);
    auto it = channels_.find(id);
    if (it != channels_.end()) it->second.state = AudioState::Playing;
    mixer_.resume(id);
}

void HeadlessAudioEngine::pauseAll() {
    record("pauseAll", -1);
    for (auto& [id, ch] : channels_) ch.state = AudioState::Paused;
    mixer_.pauseAll();
}

void HeadlessAudioEngine::resumeAll() {
    record("resumeAll", -1);
    for (auto& [id, ch] : channels_) ch.state = AudioState::Playing;
    mixer_.resumeAll();
}

void HeadlessAudioEngine::setVolume(int id, float volume) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    record("setVolume", id, "", false, volume);
    it->second.volume = volume;
    mixer_.setVolume(id, volume);
}

float HeadlessAudioEngine::getVolume(int id) const {
    const Channel* ch = channel(id);
    return ch ? ch->volume : 0.f;
}

void HeadlessAudioEngine::setLoop(int id, bool loop) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    record("setLoop", id, "", loop);
    it->second.loop = loop;
    mixer_.setLoop(id, loop);
}

bool HeadlessAudioEngine::isLoop(int id) const {
    const Channel* ch = channel(id);
    return ch && ch->loop;
}

void HeadlessAudioEngine::advance(float dt) {
    if (sink_) {
        // Whole frames of the rate, counted from the start so that rounding never drifts.
        mixTime_ += double(dt);
        // At a rate of 44100, say, steps of 1/128 s bring the rounded total to 345, 689 and 1034,
        // so the blocks are 345, 344 and 345 frames long.
        const long long due = std::llround(mixTime_ * engine::PcmClip::kRate) - mixedFrames_;
        if (due > 0) {
            block_.resize(size_t(due) * 2);
            mixer_.render(block_.data(), size_t(due));
            mixedFrames_ += due;
            sink_(block_.data(), size_t(due));
        }
    }
    for (auto it = channels_.begin(); it != channels_.end();) {
        Channel& ch = it->second;
        if (ch.state == AudioState::Playing) {
            ch.position += dt;
            if (ch.position >= ch.duration) {
                // With a duration of 2.0, position 1.9 and a step of 0.25 wrap to 0.15. A looping
                // file of zero length is erased instead, because fmod by zero gives NaN.
                if (ch.loop && ch.duration > 0.0) {
                    // One division, whatever the duration (a subtraction loop never ends
                    // for a duration too small to change the position).
                    ch.position = std::fmod(ch.position, ch.duration);
                } else {
                    // erase returns the next element, so the increment below must be skipped.
                    it = channels_.erase(it);
                    continue;
                }
            }
        }
        ++it;
    }
}

std::string HeadlessAudioEngine::getFile(int id) const {
    const Channel* ch = channel(id);
    return ch ? ch->file : std::string();
}

std::shared_ptr<const engine::PcmClip> HeadlessAudioEngine::clipFor(const std::string& file) {
    auto known = clips_.find(file);
    if (known != clips_.end()) return known->second;
    auto clip = engine::PcmClip::load(file);
    clips_[file] = clip;
    return clip;
}

void HeadlessAudioEngine::setMixSink(MixSink sink) {
    sink_ = std::move(sink);
    // Both counters restart together, so a new sink counts its frames from zero; the channels keep
    // their positions.
    mixTime_ = 0.0;
    mixedFrames_ = 0;
    if (!sink_) mixer_.stopAll();
}
