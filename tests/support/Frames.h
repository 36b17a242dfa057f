#pragma once
// Frames of the engine as a device runs them: every frame the director runs the scheduled
// updates, then drains the autorelease pool. The one way the tests step time.
#include "engine/Director.h"

constexpr float kFrameDt = 1.f / 60.f;

inline void stepFrame(float dt = kFrameDt) { engine::Director::getInstance().mainLoop(dt); }

inline void stepFrames(int n, float dt = kFrameDt) {
    for (int i = 0; i < n; ++i) stepFrame(dt);
}

// Frames of `dt` until `seconds` of frame time have passed.
inline void stepSeconds(float seconds, float dt = kFrameDt) {
    for (float t = 0.f; t < seconds - 1e-4f; t += dt) stepFrame(dt);
}

// Calls `step` once a frame until `done()` holds; the frames that took, or -1 when `limit`
// frames were not enough.
template <class Done, class Step>
int stepUntil(Done done, int limit, Step step) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return i;
        step();
    }
    return done() ? limit : -1;
}

// Engine frames until `done()` holds (as stepUntil).
template <class Done>
int framesUntil(Done done, int limit, float dt = kFrameDt) {
    return stepUntil(done, limit, [dt] { stepFrame(dt); });
}
