/*
 * Keeps the music and sound switches and crossfades the music tracks. PlayMusic and
 * StopStatusMusic only change the status and clock of list entries; update later turns these into
 * channel volumes, stops channels whose fade-out has ended and drops their entries. The mute
 * toggles flip a flag and pass it on to the store when there is one.
 */
#include "audio/cMusicControl.h"

#include <algorithm>

#include "audio/cSoundSwitches.h"
#include "engine/AudioEngine.h"

namespace {
bool channelPlaying(engine::AudioEngine* audio, int id) {
    return audio && id >= 0 && audio->state(id) == engine::AudioState::Playing;
}
}  // namespace

cMusicControl::cMusicControl(cSoundSwitches* store) : store_(store) {
    // Without a store both flags keep their default of false, so music and sound start switched
    // on.
    if (store_) {
        soundMuted = !store_->isSoundPlayEnable();
        musicMuted = !store_->isMusicPlayEnable();
    }
    scheduleUpdate();
}

cMusicControl::~cMusicControl() = default;

bool cMusicControl::setMusicMute() {
    musicMuted = !musicMuted;
    if (engine::AudioEngine* audio = engine::AudioEngine::get()) {
        for (const sMusicPlay& t : tracks) {
            if (t.audioId < 0) continue;
            if (musicMuted)
                audio->pause(t.audioId);
            else
                audio->resume(t.audioId);
        }
    }
    // The store keeps "enabled", the inverse of the muted flag held here.
    if (store_) store_->setMusicPlay(!musicMuted);
    return musicMuted;
}

bool cMusicControl::setSoundMute() {
    soundMuted = !soundMuted;
    if (store_) store_->setSoundPlay(!soundMuted);
    return soundMuted;
}

bool cMusicControl::isPlaying(int id) const {
    for (const sMusicPlay& t : tracks)
        if (t.audioId == id) return true;
    return false;
}

void cMusicControl::fadeOutAll() {
    for (sMusicPlay& t : tracks) {
        if (t.status == MusicFinished) continue;
        t.status = MusicFadeOut;
        t.fadeTime = 0.f;
    }
}

void cMusicControl::PlayMusic(int id) {
    // A channel that failed to start is not music: it must neither silence the current
    // track nor sit in the list, where it would block every later unstarted description.
    if (id < 0 || isPlaying(id)) return;
    // Must run before the new entry is added, or the new track would fade out with the rest.
    fadeOutAll();
    sMusicPlay entry;
    entry.audioId = id;
    entry.fadeTime = 0.f;
    entry.status = MusicFadeIn;
    tracks.push_back(entry);
}

void cMusicControl::StopStatusMusic(int /*id*/) { fadeOutAll(); }

void cMusicControl::update(float dt) {
    engine::AudioEngine* audio = engine::AudioEngine::get();
    bool anyFinished = false;
    for (sMusicPlay& t : tracks) {
        if (t.status == MusicFadeIn) {
            t.fadeTime += dt;
            float v = t.fadeTime;
            // The last step overshoots, for example 0.99 + 0.02 = 1.01, so the volume is set to
            // exactly 1.
            if (t.fadeTime > kFadeSeconds) {
                t.status = MusicFull;
                v = 1.f;
            }
            if (channelPlaying(audio, t.audioId)) audio->setVolume(t.audioId, v);
        } else if (t.status == MusicFadeOut) {
            t.fadeTime += dt;
            // Counts down from full volume: 0.25 s into the fade gives 0.75.
            float v = kFadeSeconds - t.fadeTime;
            if (v < 0.f) {
                t.status = MusicFinished;
                anyFinished = true;
                if (channelPlaying(audio, t.audioId)) audio->stop(t.audioId);
            } else if (channelPlaying(audio, t.audioId)) {
                audio->setVolume(t.audioId, v);
            }
        }
    }
    // Erasing waits until the loop is over, because removing entries inside it would invalidate
    // its iterators.
    if (anyFinished)
        tracks.erase(std::remove_if(tracks.begin(), tracks.end(),
                                    [](const sMusicPlay& t) { return t.status == MusicFinished; }),
                     tracks.end());
}
