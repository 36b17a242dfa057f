#pragma once
// Audio through SDL2_mixer. The game's view of its channels (ids, playing / paused / stopped,
// volume, loop) is kept by the frame-timed simulation of the headless engine, so a session
// played with sound behaves exactly as its replay without; each playing id is mirrored on a
// mixer channel for real output. Without an audio device the engine stays silent and only
// the simulation runs.
#include <map>
#include <string>
#include <vector>

#include "platform/headless/HeadlessAudioEngine.h"

struct Mix_Chunk;

class SdlAudioEngine : public engine::AudioEngine {
public:
    SdlAudioEngine();
    ~SdlAudioEngine() override;

    // Opens the audio device; false (and silent from then on) when there is none.
    bool open(std::string& error);
    bool isOutputOpen() const { return open_; }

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

    // The mixer channel an id plays on (-1: none, e.g. no device or the sound has ended).
    int mixerChannel(int id) const;
    const HeadlessAudioEngine& simulation() const { return sim_; }

private:
    Mix_Chunk* chunkFor(const std::string& file);
    // Starts the id's file on a free mixer channel (growing the channel count when all are busy).
    void startOutput(int id, bool loop, float volume);
    void releaseOutput(int id);
    static int mixerVolume(float volume);

    HeadlessAudioEngine sim_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // by content path; null when it cannot be loaded
    std::map<int, int> channelOf_;              // id -> mixer channel
    std::vector<int> ownerOf_;                  // mixer channel -> id (-1 free)
};
