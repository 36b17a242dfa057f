#pragma once
// Simulated audio channels for headless runs: a channel ends after its file's real duration
// (from the WAV header) unless it loops. Every call is recorded for tests. With a mix sink
// set, every channel also plays through the mixer and each advance renders its frame time
// of sound into the sink (an offline mix of the run, the same one a device would play).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Mixer.h"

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

    // Receives the mixed stereo frames (interleaved 16-bit); null turns mixing off (the
    // default: the game's view of its channels never depends on it).
    using MixSink = std::function<void(const int16_t* frames, size_t count)>;
    void setMixSink(MixSink sink);
    bool isMixing() const { return bool(sink_); }

private:
    std::shared_ptr<const engine::PcmClip> clipFor(const std::string& file);
    void record(const char* op, int id, const std::string& file = "", bool loop = false, float volume = 0.f);
    std::map<int, Channel> channels_;
    std::map<std::string, double> durations_;
    std::vector<AudioCall> calls_;
    int nextId_ = 0;
    MixSink sink_;
    engine::Mixer mixer_;
    std::map<std::string, std::shared_ptr<const engine::PcmClip>> clips_;
    std::vector<int16_t> block_;
    double mixTime_ = 0.0;  // frame time since mixing began, seconds
    long long mixedFrames_ = 0;
};
