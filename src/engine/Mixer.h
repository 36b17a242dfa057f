#pragma once
// Sums the playing sounds into one stereo stream that never clips: every voice is scaled by
// a fixed headroom that leaves room for the music and a burst of effects at once, and the sum
// passes a soft limiter that leaves quiet passages untouched and bends peaks smoothly below
// full scale. Volume changes glide over a few milliseconds and stopped voices fade out, so
// neither clicks. The output depends only on the calls and the number of frames rendered,
// not on how rendering is split into blocks, so the headless mix of a run and the device's
// output of the same run sound the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/PcmClip.h"

namespace engine {

class Mixer {
public:
    static constexpr float kHeadroom = 0.6f;   // gain of every voice before the sum (-4.4 dB)
    static constexpr float kKnee = 0.6f;       // the limiter is linear below this level
    static constexpr int kFadeFrames = 256;    // fade of a stopped voice (5.8 ms)
    static constexpr float kGlide = 1.f / 512; // largest volume step per frame

    Mixer();

    // Starts a voice under the caller's id (an id already playing is replaced).
    void start(int id, std::shared_ptr<const PcmClip> clip, bool loop, float volume);
    void stop(int id);
    void stopAll();
    void pause(int id);
    void resume(int id);
    void pauseAll();
    void resumeAll();
    void setVolume(int id, float volume);
    void setLoop(int id, bool loop);
    // True while the id's voice has samples left to play (or is paused, or fading out).
    bool has(int id) const;
    size_t voiceCount() const { return voices_.size(); }

    // Renders `frames` interleaved stereo frames; voices that reach their end are dropped.
    void render(int16_t* out, size_t frames);

    // The limiter's curve: the output for a summed sample value.
    static float limit(float x);

private:
    struct Voice {
        int id = -1;
        std::shared_ptr<const PcmClip> clip;
        size_t pos = 0;
        bool loop = false;
        bool paused = false;
        float volume = 1.f;  // target
        float gain = 1.f;    // current (glides to volume)
        int fade = -1;       // frames left of the stop fade, -1 when not stopping
    };
    Voice* find(int id);
    const Voice* find(int id) const;

    std::vector<Voice> voices_;
};

}  // namespace engine
