#pragma once
// Simulated audio channels for headless runs: a channel ends after its file's real duration
// (from the WAV header) unless it loops. Every call is recorded for tests.
#include <map>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"

struct AudioCall {
    std::string op;  // play, stop, stopAll, pause, resume, pauseAll, resumeAll, setVolume, setLoop
    int id = -1;
    std::string file;
    bool loop = false;
    float volume = 0.f;
};

class HeadlessAudioEngine : public engine::AudioEngine {
public:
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

    struct Channel {
        std::string file;
        bool loop = false;
        float volume = 1.f;
        double duration = 0.0;
        double position = 0.0;
        engine::AudioState state = engine::AudioState::Playing;
    };
    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Channels that are playing or paused.
    const std::map<int, Channel>& channels() const { return channels_; }
    const Channel* channel(int id) const;

private:
    void record(const char* op, int id, const std::string& file = "", bool loop = false, float volume = 0.f);
    std::map<int, Channel> channels_;
    std::map<std::string, double> durations_;
    std::vector<AudioCall> calls_;
    int nextId_ = 0;
};
