/*
 * Starts and stops one described sound, with the channel id linking the calls; -1 means nothing is
 * started, which is also the result without an audio engine. Music is handed to the controller
 * once started, while effects go to the engine directly.
 */
#include "audio/cMusic.h"

#include "audio/cMusicControl.h"
#include "data/cXmlNode.h"
#include "engine/AudioEngine.h"

namespace {
// Without a controller there is nothing to cross-fade music with, so music stays silent,
// while sound effects play as with the switch on.
bool soundEnabled() {
    return !cMusicControl::m_this || cMusicControl::m_this->isSoundPlayEnable();
}

bool channelPlaying(engine::AudioEngine* audio, int id) {
    return audio && id >= 0 && audio->state(id) == engine::AudioState::Playing;
}

int start(const std::string& file, bool loop, float volume) {
    engine::AudioEngine* audio = engine::AudioEngine::get();
    return audio ? audio->play(file, loop, volume) : -1;
}

// A negative id, or a channel the engine does not report as playing, is left alone.
void stopChannel(int ch) {
    engine::AudioEngine* audio = engine::AudioEngine::get();
    if (!channelPlaying(audio, ch)) return;
    audio->setLoop(ch, false);
    audio->stop(ch);
}
}  // namespace

bool cMusic::loadXML(cXmlNode* element) {
    if (!element) return false;
    cXmlNode* sound = element->getElem("Sound");
    if (!sound) return false;
    sound->getAtribute(file, "file");
    sound->getAtribute(music, "music");
    sound->getAtribute(loop, "loop");
    sound->release();
    return true;
}

void cMusic::Play() {
    if (music) {
        cMusicControl* control = cMusicControl::m_this;
        if (!control || !control->isMusicPlayEnable() || control->isPlaying(channel)) return;
        channel = start(file, loop, 0.f);
        // A negative id means nothing started, so the controller is not told.
        if (channel >= 0) control->PlayMusic(channel);
        return;
    }
    if (!soundEnabled()) return;
    // One-shots may overlap: if two calls return 4 and then 7, only 7 is kept and Stop reaches
    // only that one.
    if (loop && channel != -1) return;
    channel = start(file, loop, 1.f);
}

void cMusic::Stop() {
    if (channel < 0) return;
    if (music) {
        if (cMusicControl::m_this) cMusicControl::m_this->StopStatusMusic(channel);
    } else {
        stopChannel(channel);
    }
    channel = -1;
}

int cMusic::ManualPlay(bool loopIt) {
    // Forgets the previous channel without stopping it, so the caller must keep each returned id.
    channel = -1;
    if (soundEnabled()) channel = start(file, loopIt, 1.f);
    return channel;
}

bool cMusic::ManualStop(int ch) {
    if (ch < 0) return false;
    stopChannel(ch);
    // With channel at 7, stopping 4 leaves it at 7.
    if (ch == channel) channel = -1;
    return true;
}

void cMusic::Manual_setVolume(int ch, float volume) {
    engine::AudioEngine* audio = engine::AudioEngine::get();
    if (!channelPlaying(audio, ch)) return;
    audio->setVolume(ch, volume < 0.f ? 0.f : volume);
}
