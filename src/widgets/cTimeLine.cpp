/*
 * Plays keyframe tracks loaded from XML by stepping them once per frame. loadFromXml fills the key
 * lists, startPlay rewinds through restart, math moves the clock, writes the cur values and fires
 * sound and particle keys, and chkFinish ends or repeats the run. A track is an index into its
 * keys plus an On flag that drops once its last key is done. Sound names are resolved by
 * setAnimateClip and particle names by Optimize, so both work on tracks that are already loaded.
 */
#include "widgets/cTimeLine.h"

#include "widgets/cAnimateClip.h"
#include "widgets/cPicture.h"
#include "data/cXmlNode.h"
#include "engine/ParticleSystem.h"

namespace {

// Calls `read` with a wrapper of every child element of `track`.
template <class F>
void forEachKey(const pugi::xml_node& track, F read) {
    // A missing track element arrives here as a null node, whose first_child is null as well, so
    // the loop makes no calls and the track stays empty.
    for (pugi::xml_node c = track.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        cXmlNode key(c);
        read(key);
    }
}

// Moves `index` forward to the segment holding t and writes the interpolated value.
// Returns false once the last key has been passed (the track is finished).
template <class Key, class Value>
bool stepTrack(const std::vector<Key>& keys, int& index, float t, Value& out) {
    const int n = int(keys.size());
    if (n == 0) return false;
    if (index < 0) index = 0;
    while (index + 1 < n && keys[size_t(index) + 1].time < t) ++index;
    // The exact last value is written before the track ends, so a long frame cannot overshoot it.
    // A track with a single key ends on its first step, whatever that key's time.
    if (index + 1 >= n) {
        out = keys[size_t(index)].value;
        return false;
    }
    const Key& a = keys[size_t(index)];
    const Key& b = keys[size_t(index) + 1];
    float span = b.time - a.time;
    // Two keys at the same time make a jump: the later value is taken and the division by zero
    // below is avoided.
    if (span <= 0.f) {
        out = b.value;
        return true;
    }
    // With keys 10 at 1 s and 20 at 3 s, t = 1.5 gives 10 + 10 * 0.25 = 12.5.
    out = a.value + (b.value - a.value) * ((t - a.time) / span);
    return true;
}

}  // namespace

bool cTimeLine::loadFromXml(cXmlNode* parent) {
    if (!parent) return false;
    cXmlNode* tl = parent->getElem("TimeLine");
    if (!tl) return false;
    tl->getAtribute(autoPlay, "AutoPlay");
    tl->getAtribute(loop, "Loop");
    tl->getAtribute(timeLoop, "TimeLoop");
    tl->getAtribute(speed, "Speed");
    tl->getAtribute(delay, "Delay");

    // Starting from empty lists makes a second load replace the old keys instead of appending to
    // them.
    tracks = sTimeLinePlayPos();
    pugi::xml_node el = tl->getXmlNode();
    forEachKey(el.child("Pos"), [this](cXmlNode& k) {
        sTimeLinePos key;
        k.getAtribute(key.value, "Pos");
        k.getAtribute(key.time, "Frame");
        tracks.pos.push_back(key);
    });
    forEachKey(el.child("Scale"), [this](cXmlNode& k) {
        sTimeLineScale key;
        k.getAtribute(key.value, "Scale");
        k.getAtribute(key.time, "Frame");
        tracks.scale.push_back(key);
    });
    forEachKey(el.child("Rotate"), [this](cXmlNode& k) {
        sTimeLineRotate key;
        k.getAtribute(key.value, "Angle");
        k.getAtribute(key.time, "Frame");
        tracks.rotate.push_back(key);
    });
    forEachKey(el.child("Transporent"), [this](cXmlNode& k) {
        sTimeLineTransporent key;
        k.getAtribute(key.value, "Alpha");
        k.getAtribute(key.time, "Frame");
        tracks.transporent.push_back(key);
    });
    forEachKey(el.child("Sound"), [this](cXmlNode& k) {
        sTimeLineSound key;
        k.getAtribute(key.name, "Name");
        k.getAtribute(key.time, "Frame");
        tracks.sound.push_back(key);
    });
    forEachKey(el.child("Particles"), [this](cXmlNode& k) {
        sTimeLineParticle key;
        k.getAtribute(key.name, "Name");
        k.getAtribute(key.time, "Frame");
        k.getAtribute(key.show, "Show");
        tracks.particle.push_back(key);
    });
    tl->release();
    // The new particle keys have index -1, so the next startPlay has to run Optimize again.
    optimized = false;
    return true;
}

// A call during play does not rewind the timeline; stopPlay has to come first for that.
void cTimeLine::startPlay() {
    if (!optimized) Optimize();
    if (playing) return;
    restart(false);
}

// Empty tracks start switched off, so they cannot hold chkFinish open. Keeping elapsed means that
// a delay already waited out is not waited again.
void cTimeLine::restart(bool keepElapsed) {
    posOn = !tracks.pos.empty();
    scaleOn = !tracks.scale.empty();
    rotateOn = !tracks.rotate.empty();
    alphaOn = !tracks.transporent.empty();
    soundOn = !tracks.sound.empty();
    particleOn = !tracks.particle.empty();
    playing = true;
    playTime = 0.f;
    if (!keepElapsed) elapsed = 0.f;
    posIndex = scaleIndex = rotateIndex = alphaIndex = soundIndex = particleIndex = 0;
}

void cTimeLine::math(float dt) {
    if (!playing) return;
    float s = speed * speedFactor * dt;
    elapsed += s;
    // The delay is measured in scaled time, and the frame that reaches it counts in full. With
    // delay 1 and steps of 0.4, elapsed runs 0.4, 0.8, 1.2 and playTime becomes 0.4 on the third
    // frame.
    if (elapsed >= delay) playTime += s;
    const float t = playTime;

    if (posOn) posOn = stepTrack(tracks.pos, posIndex, t, curPos);
    if (scaleOn) scaleOn = stepTrack(tracks.scale, scaleIndex, t, curScale);
    if (rotateOn) rotateOn = stepTrack(tracks.rotate, rotateIndex, t, curRotate);
    if (alphaOn) alphaOn = stepTrack(tracks.transporent, alphaIndex, t, curAlpha);
    if (soundOn) fireSoundKey(t);
    if (particleOn) fireParticleKey(t);
}

// Fires at most one key per call, so keys sharing a time go off in successive frames. A due key
// without a clip or a resolved index is passed over silently.
void cTimeLine::fireSoundKey(float t) {
    const int n = int(tracks.sound.size());
    if (soundIndex < 0 || soundIndex >= n) {
        soundOn = false;
        return;
    }
    sTimeLineSound& key = tracks.sound[size_t(soundIndex)];
    if (t < key.time) return;
    if (clip && key.index >= 0) {
        int idx = key.index;
        clip->playsound(idx);
    }
    if (soundIndex + 1 < n)
        ++soundIndex;
    else
        soundOn = false;
}

void cTimeLine::fireParticleKey(float t) {
    const int n = int(tracks.particle.size());
    if (particleIndex < 0 || particleIndex >= n) {
        particleOn = false;
        return;
    }
    const sTimeLineParticle& key = tracks.particle[size_t(particleIndex)];
    if (t < key.time) return;
    // The index was stored earlier by Optimize, so it is checked against the list as it is now.
    if (owner && key.index >= 0 && key.index < int(owner->particles.size())) {
        engine::ParticleSystem* ps = owner->particles[size_t(key.index)].system;
        if (ps) {
            if (key.show) {
                ps->setVisible(true);
                if (!ps->isActive()) ps->start();
            } else {
                ps->stopSystem();
            }
        }
    }
    if (particleIndex + 1 < n)
        ++particleIndex;
    else
        particleOn = false;
}

void cTimeLine::chkFinish() {
    if (!playing) return;
    // Sound keys do not keep the timeline alive.
    if (posOn || rotateOn || scaleOn || alphaOn || particleOn) return;
    // Cleared before looping because startPlay returns early while playing is set.
    playing = false;
    if (!loop) return;
    if (timeLoop <= 0.f)
        startPlay();
    else if (elapsed > timeLoop)
        restart(true);
}

void cTimeLine::Optimize() {
    // Without an owner optimized stays false, so a later startPlay tries again.
    if (!owner) return;
    for (sTimeLineParticle& key : tracks.particle) {
        key.index = 0;
        for (size_t i = 0; i < owner->particles.size(); ++i) {
            if (owner->particles[i].name == key.name) {
                key.index = int(i);
                break;
            }
        }
    }
    optimized = true;
}

// Indexes belong to one clip, so they are all looked up anew; a null clip leaves them at -1, which
// fireSoundKey skips.
void cTimeLine::setAnimateClip(cAnimateClip* animateClip) {
    clip = animateClip;
    for (sTimeLineSound& key : tracks.sound) {
        key.index = -1;
        if (clip) key.index = clip->getIdxSound(key.name);
    }
}
