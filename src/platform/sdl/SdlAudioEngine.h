#pragma once
// Audio through an SDL2 audio device. The game's view of its channels (ids, playing / paused /
// stopped, volume, loop) is kept by the frame-timed simulation of the headless engine, so a
// session played with sound behaves exactly as its replay without; each playing id is mirrored
// on a voice of the engine's mixer (the same mixer the headless offline mix uses: headroom and
// a soft limiter), which the device's callback renders. Without an audio device the engine
// stays silent and only the simulation runs.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/HeadlessAudioEngine.h"
#include "engine/Mixer.h"

class SdlAudioEngine : public engine::AudioEngine {
public:
    SdlAudioEngine();
    ~SdlAudioEngine() override;

    // Opens the audio device; false (and silent from then on) when there is none.
    bool open(std::string& error);
    bool isOutputOpen() const { return device_ != 0; }

    int play(const std::string& file, bool loop, float volume) override;
    engine::AudioState state(int id) const override;
    void stop(int id) override;
    void stopAll() override;
    void pause(int id) override;
    void resume(int id) override;
    void pauseAll() override;
    void resumeAll() override;
    void setVolume(int id, float volume) override;
    float getVolume(int id) const override;
    void setLoop(int id, bool loop) override;
    bool isLoop(int id) const override;
    std::string getFile(int id) const override;
    void advance(float dt) override;

    // The mixer voice an id plays on (the id itself; -1: none, e.g. no device, or the sound
    // has ended or could not be decoded).
    int mixerChannel(int id) const;
    // Sound files are decoded again the next time they play; voices playing keep theirs.
    void forgetFiles() {
        clips_.clear();
        sim_.forgetFiles();
    }
    const HeadlessAudioEngine& simulation() const { return sim_; }

private:
    static void fill(void* self, unsigned char* stream, int len);
    std::shared_ptr<const engine::PcmClip> clipFor(const std::string& file);
    void lock() const;
    void unlock() const;

    HeadlessAudioEngine sim_;
    unsigned device_ = 0;  // SDL_AudioDeviceID, 0 when closed
    engine::Mixer mixer_;  // rendered on the device's thread; changed only under lock()
    std::map<std::string, std::shared_ptr<const engine::PcmClip>> clips_;  // null: cannot be read
    std::set<int> live_;  // ids started on the mixer and not yet ended or stopped
    std::vector<int> ended_;  // scratch of advance()
};
