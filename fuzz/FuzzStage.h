#pragma once
// What every fuzz target sets up once: the shipped content as the content root, a private
// temporary save folder, a 1334 x 750 director with a running scene, the simulated audio and
// a platform bridge that answers every call. Outside data then goes through the same readers
// as in the game.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/headless/HeadlessAudioEngine.h"
#include "core/cPlatformBridge.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Scene.h"

class FuzzBridge : public cPlatformBridge {
public:
    bool callStaticVoid(const std::string&, const std::string&, const std::string&,
                        const std::vector<std::string>&) override {
        return true;
    }
    bool callStaticBool(const std::string&, const std::string&, const std::string&,
                        const std::vector<std::string>&, bool& result) override {
        result = true;
        return true;
    }
};

struct FuzzStage {
    std::string save;
    engine::Scene* scene = nullptr;
    HeadlessAudioEngine audio;
    FuzzBridge bridge;

    FuzzStage() {
        char tmpl[] = "/tmp/eggfuzz_XXXXXX";
        const char* dir = ::mkdtemp(tmpl);
        save = dir ? dir : "/tmp";
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setContentRoot(EGG_SOURCE_DIR "/content");
        files.setSearchPaths({"hd"});
        files.setWritablePath(save);
        engine::Clock::useSimulated(1700000000);
        engine::Random::seed(1);
        engine::Director& director = engine::Director::getInstance();
        director.setFrameSize(1334, 750);
        director.setDesignResolutionSize(1334, 750, engine::ResolutionPolicy::FixedHeight);
        scene = engine::Scene::create();
        director.runWithScene(scene);
        engine::AudioEngine::install(&audio);
        cPlatformBridge::install(&bridge);
    }

    // Writes `bytes` as file `name` of the save folder (where saved copies override content).
    void writeSaved(const std::string& name, const uint8_t* data, size_t size) const {
        const std::string path = save + "/" + name;
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            if (size) std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
    }

    static FuzzStage& get() {
        static FuzzStage* stage = nullptr;  // lives until the process ends
        if (!stage) {
            stage = new FuzzStage();
            static std::string folder = stage->save;
            std::atexit([] {
                std::error_code ec;
                if (folder.rfind("/tmp/eggfuzz_", 0) == 0) std::filesystem::remove_all(folder, ec);
            });
        }
        return *stage;
    }
};
