#pragma once
// The application's one audio controller: the music and sound switches, and the list of
// music tracks that are sounding. Starting a track fades every other one out over a second
// while the new one fades in over a second.
#include <vector>

#include "core/cSingleton.h"
#include "engine/Layer.h"

class cSoundSwitches;

enum eMusicStatus {
    MusicFadeIn = 0,   // volume rising from 0 to 1
    MusicFull = 1,     // fade-in done, volume left at 1
    MusicFadeOut = 2,  // volume falling from 1 to 0
    MusicFinished = 3  // fade-out done, leaves the list at the end of the frame
};

// One music track under the controller's care.
struct sMusicPlay {
    int audioId = -1;
    float fadeTime = 0.f;  // seconds since the current fade began
    int status = MusicFadeIn;
};

class cMusicControl : public engine::Layer, public cSingleton<cMusicControl> {
public:
    static constexpr float kFadeSeconds = 1.f;

    // Reads the switches from `store` (both on without one) and schedules the fades.
    explicit cMusicControl(cSoundSwitches* store = nullptr);
    ~cMusicControl() override;

    bool isMusicPlayEnable() const { return !musicMuted; }
    bool isSoundPlayEnable() const { return !soundMuted; }
    // Toggles music; off pauses every track, on resumes them. Returns the new muted state.
    bool setMusicMute();
    // Toggles sound effects (only new sounds are affected). Returns the new muted state.
    bool setSoundMute();

    bool isPlaying(int id) const;
    // Registers a music channel just started at volume 0: it fades in, the others fade out.
    void PlayMusic(int id);
    // Every track that is not finished fades out; `id` does not select one.
    void StopStatusMusic(int id);

    void update(float dt) override;

    const std::vector<sMusicPlay>& getTracks() const { return tracks; }
    // The switch store written at each toggle (not owned; may be null).
    void setSwitchStore(cSoundSwitches* store) { store_ = store; }

private:
    void fadeOutAll();

    bool musicMuted = false;
    bool soundMuted = false;
    std::vector<sMusicPlay> tracks;  // oldest first
    cSoundSwitches* store_ = nullptr;
};
