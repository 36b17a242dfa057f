/*
 * Keeps audio channels in a map and changes their state only when a call says so. play adds a
 * channel under the next id and the other calls look that id up. No time passes here, so a file
 * never ends by itself; a test calls finish for that. Ended channels stay in the map, where their
 * last volume and loop flag can still be read.
 */
#pragma once
// An audio engine for tests: channels are records (file, loop, volume, state), files are
// looked up in the content folder, and every call is logged as a short line.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"

class FakeAudioEngine : public engine::AudioEngine {
public:
    struct Channel {
        std::string file;
        bool loop = false;
        float volume = 0.f;
        engine::AudioState state = engine::AudioState::Stopped;
    };

    // Creating the object is enough to make it the current engine. Use one at a time, because the
    // destructor installs null whichever engine is current.
    FakeAudioEngine() { engine::AudioEngine::install(this); }
    ~FakeAudioEngine() override { engine::AudioEngine::install(nullptr); }

    int play(const std::string& file, bool loop, float volume) override {
        // Logged before the file is checked, so failed plays show up too.
        log.push_back("play " + file);
        std::ifstream in(std::string(EGG_SOURCE_DIR) + "/content/hd/" + file);
        // An empty name would leave just the folder path, which some systems let a stream open, so
        // it is tested separately. A failure uses up no id.
        if (file.empty() || !in) return -1;
        Channel c;
        c.file = file;
        c.loop = loop;
        c.volume = volume;
        c.state = engine::AudioState::Playing;
        channels[next] = c;
        // Ids start at 0 and are not reused, so started() equals the number of successful plays.
        return next++;
    }
    engine::AudioState state(int id) const override {
        auto it = channels.find(id);
        return it == channels.end() ? engine::AudioState::Stopped : it->second.state;
    }
    void stop(int id) override {
        log.push_back("stop " + std::to_string(id));
        // The check keeps operator[] from adding a channel for an unknown id.
        if (channels.count(id)) channels[id].state = engine::AudioState::Stopped;
    }
    void stopAll() override {
        for (auto& c : channels) c.second.state = engine::AudioState::Stopped;
    }
    void pause(int id) override {
        log.push_back("pause " + std::to_string(id));
        auto it = channels.find(id);
        // Only a playing channel can be paused, so a later resume cannot revive one that has
        // stopped.
        if (it != channels.end() && it->second.state == engine::AudioState::Playing)
            it->second.state = engine::AudioState::Paused;
    }
    void resume(int id) override {
        log.push_back("resume " + std::to_string(id));
        auto it = channels.find(id);
        if (it != channels.end() && it->second.state == engine::AudioState::Paused)
            it->second.state = engine::AudioState::Playing;
    }
    void pauseAll() override {}
    void resumeAll() override {}
    void setVolume(int id, float volume) override {
        log.push_back("volume " + std::to_string(id));
        if (channels.count(id)) channels[id].volume = volume;
    }
    float getVolume(int id) const override {
        auto it = channels.find(id);
        return it == channels.end() ? 0.f : it->second.volume;
    }
    void setLoop(int id, bool loop) override {
        log.push_back(std::string("loop ") + std::to_string(id) + (loop ? " on" : " off"));
        if (channels.count(id)) channels[id].loop = loop;
    }
    bool isLoop(int id) const override {
        auto it = channels.find(id);
        return it != channels.end() && it->second.loop;
    }

    // Lets a channel end by itself (a non-looping file reaching its end).
    void finish(int id) { channels[id].state = engine::AudioState::Stopped; }
    int started() const { return next; }
    bool logged(const std::string& line) const {
        for (const std::string& l : log)
            if (l == line) return true;
        return false;
    }

    std::map<int, Channel> channels;
    std::vector<std::string> log;
    int next = 0;
};
