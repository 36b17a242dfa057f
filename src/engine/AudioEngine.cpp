/*
 * Keeps the pointer to the audio engine in use, starting with a silent one so that get() does not
 * return null.
 */
#include "engine/AudioEngine.h"

namespace engine {

namespace {

// Installed until a platform provides its engine: nothing can be opened.
class SilentAudioEngine : public AudioEngine {
public:
    int play(const std::string&, bool, float) override { return -1; }
    // Stopped for whatever id, so a caller waiting for a sound to end is not held up.
    AudioState state(int) const override { return AudioState::Stopped; }
    void stop(int) override {}
    void stopAll() override {}
    void pause(int) override {}
    void resume(int) override {}
    void pauseAll() override {}
    void resumeAll() override {}
    void setVolume(int, float) override {}
    float getVolume(int) const override { return 0.f; }
    void setLoop(int, bool) override {}
    bool isLoop(int) const override { return false; }
};

SilentAudioEngine g_silent;
AudioEngine* g_engine = &g_silent;

}  // namespace

AudioEngine* AudioEngine::get() { return g_engine; }

// Only the pointer is kept, so an installed engine must stay alive until another replaces it.
void AudioEngine::install(AudioEngine* engine) { g_engine = engine ? engine : &g_silent; }

}  // namespace engine
