/*
 * Mixes 16-bit stereo clips frame by frame. Control calls only change a voice's flags, target
 * volume or fade counter; render() carries them out as it advances each voice, then removes
 * finished ones. No lock is taken here, so control calls must not overlap with render().
 */
#include "engine/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Storage set aside up front, so the list need not grow until a 65th voice.
constexpr size_t kReservedVoices = 64;
float clampVolume(float v) { return v < 0.f ? 0.f : v > 1.f ? 1.f : v; }
}  // namespace

Mixer::Mixer() { voices_.reserve(kReservedVoices); }

Mixer::Voice* Mixer::find(int id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::find(int id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

// A null clip returns before the erase, so a voice already under this id plays on. A replaced
// voice is cut without a fade, and the new one starts at its target volume without a glide.
void Mixer::start(int id, std::shared_ptr<const PcmClip> clip, bool loop, float volume) {
    if (!clip) return;
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; }), voices_.end());
    Voice v;
    v.id = id;
    v.clip = std::move(clip);
    v.loop = loop;
    v.volume = v.gain = clampVolume(volume);
    voices_.push_back(std::move(v));
}

void Mixer::stop(int id) {
    Voice* v = find(id);
    // The check keeps a second stop from restarting a running fade.
    if (v && v->fade < 0) v->fade = kFadeFrames;
}

void Mixer::stopAll() {
    for (Voice& v : voices_)
        if (v.fade < 0) v.fade = kFadeFrames;
}

void Mixer::pause(int id) {
    if (Voice* v = find(id)) v->paused = true;
}

void Mixer::resume(int id) {
    if (Voice* v = find(id)) v->paused = false;
}

void Mixer::pauseAll() {
    for (Voice& v : voices_) v.paused = true;
}

void Mixer::resumeAll() {
    for (Voice& v : voices_) v.paused = false;
}

void Mixer::setVolume(int id, float volume) {
    if (Voice* v = find(id)) v->volume = clampVolume(volume);
}

void Mixer::setLoop(int id, bool loop) {
    if (Voice* v = find(id)) v->loop = loop;
}

bool Mixer::has(int id) const { return find(id) != nullptr; }

// A sum of 1.0 gives u = 1 and comes out as 0.6 + 0.4 * 0.5 = 0.8; negative values mirror this.
float Mixer::limit(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    // Above the knee the curve keeps its slope of 1 at the knee and approaches full scale
    // without reaching it: knee + room * u / (1 + u).
    const float room = 1.f - kKnee;
    const float u = (a - kKnee) / room;
    const float y = kKnee + room * (u / (1.f + u));
    return x < 0.f ? -y : y;
}

void Mixer::render(int16_t* out, size_t frames) {
    constexpr float kScale = 1.f / 32768.f;
    for (size_t f = 0; f < frames; ++f) {
        float l = 0.f, r = 0.f;
        for (Voice& v : voices_) {
            // A paused voice keeps its position, gain and fade count, so a stop made during a
            // pause fades only after resuming.
            if (v.paused || v.fade == 0) continue;
            const size_t n = v.clip->frames();
            if (v.pos >= n) {
                if (!v.loop || n == 0) continue;
                v.pos = 0;
            }
            // A change from 0 to 1 takes 512 frames; min and max prevent overshooting the target.
            if (v.gain < v.volume) v.gain = std::min(v.volume, v.gain + kGlide);
            else if (v.gain > v.volume) v.gain = std::max(v.volume, v.gain - kGlide);
            float g = v.gain * kHeadroom * kScale;
            // The fade runs from 256/256 on its first frame to 1/256 on its last.
            if (v.fade > 0) g *= float(v.fade--) / float(kFadeFrames);
            const int16_t* s = v.clip->data() + 2 * v.pos;
            l += float(s[0]) * g;
            r += float(s[1]) * g;
            ++v.pos;
            if (v.pos >= n && v.loop) v.pos = 0;
        }
        out[2 * f] = int16_t(std::lround(limit(l) * 32767.f));
        out[2 * f + 1] = int16_t(std::lround(limit(r) * 32767.f));
    }
    // Removal waits until the block is done because the loops above walk voices_.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return v.fade == 0 || (!v.loop && v.pos >= v.clip->frames()); }),
                  voices_.end());
}

}  // namespace engine
