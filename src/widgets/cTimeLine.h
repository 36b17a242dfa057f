#pragma once
// Keyframe tracks that animate one picture: position, scale, rotation and transparency are
// interpolated linearly between keys; sound keys play the sounds of an animate clip; particle
// keys start and stop the owner picture's particle systems.
#include <string>
#include <vector>

#include "engine/Types.h"

class cXmlNode;
class cPicture;
class cAnimateClip;

struct sTimeLinePos {
    float time = 0.f;  // seconds
    engine::Vec2 value;
};

struct sTimeLineScale {
    float time = 0.f;
    engine::Vec2 value;
};

struct sTimeLineRotate {
    float time = 0.f;
    float value = 0.f;  // degrees
};

struct sTimeLineTransporent {
    float time = 0.f;
    float value = 0.f;  // 0..1
};

struct sTimeLineSound {
    float time = 0.f;
    std::string name;  // a sound of the animate clip
    int index = -1;    // resolved by setAnimateClip
};

struct sTimeLineParticle {
    float time = 0.f;
    std::string name;  // a particle entry of the owner picture
    bool show = false;
    int index = -1;  // resolved by Optimize
};

// The six key lists of a timeline, each in ascending time.
struct sTimeLinePlayPos {
    std::vector<sTimeLinePos> pos;
    std::vector<sTimeLineScale> scale;
    std::vector<sTimeLineRotate> rotate;
    std::vector<sTimeLineTransporent> transporent;
    std::vector<sTimeLineSound> sound;
    std::vector<sTimeLineParticle> particle;
};

class cTimeLine {
public:
    cTimeLine() = default;

    // Reads the child "TimeLine" of `parent`; false (and nothing changed) without it.
    bool loadFromXml(cXmlNode* parent);

    void startPlay();
    void stopPlay() { playing = false; }
    bool isPlaying() const { return playing; }
    // Stops the timeline once its tracks have run out, restarting it when it loops.
    void chkFinish();
    // Advances the tracks by dt seconds (scaled by speed and speedFactor).
    void math(float dt);
    // Resolves particle key names against the owner's particle entries.
    void Optimize();
    // Remembers the clip and resolves every sound key against its sounds.
    void setAnimateClip(cAnimateClip* animateClip);

    bool optimized = false;
    cAnimateClip* clip = nullptr;
    cPicture* owner = nullptr;
    engine::Vec2 basePos;
    float playTime = 0.f;
    float elapsed = 0.f;
    bool playing = false;
    bool posOn = false, rotateOn = false, scaleOn = false, alphaOn = false, soundOn = false,
         particleOn = false;
    sTimeLinePlayPos tracks;
    int posIndex = 0, scaleIndex = 0, rotateIndex = 0, alphaIndex = 0, soundIndex = 0,
        particleIndex = 0;
    engine::Vec2 curPos;
    engine::Vec2 curScale{1.f, 1.f};
    float curRotate = 0.f;
    float curAlpha = 1.f;
    bool autoPlay = false;
    bool loop = false;
    float timeLoop = 0.f;
    float speed = 1.f;
    float delay = 0.f;
    float speedFactor = 1.f;

private:
    void restart(bool keepElapsed);
    void fireSoundKey(float t);
    void fireParticleKey(float t);
};
