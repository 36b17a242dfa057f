#pragma once
// The audio engine the game plays through. One instance is installed by the platform
// (headless simulation or real output); file names are content paths ("sounds/x.wav").
#include <string>

namespace engine {

enum class AudioState { Stopped, Playing, Paused };

class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    // Starts a file; returns a channel id >= 0, or -1 when the file cannot be opened.
    virtual int play(const std::string& file, bool loop, float volume) = 0;
    virtual AudioState state(int id) const = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual float getVolume(int id) const = 0;
    virtual void setLoop(int id, bool loop) = 0;
    virtual bool isLoop(int id) const = 0;
    // The file a channel plays ("" when the channel is not known).
    virtual std::string getFile(int id) const { return ""; }
    // Frame time passes (simulated channels end after their file's duration).
    virtual void advance(float dt) {}

    static AudioEngine* get();
    // Installs the platform's engine (not owned); null installs a silent one.
    static void install(AudioEngine* engine);
};

}  // namespace engine
