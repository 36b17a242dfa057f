#pragma once
// A board in a running scene on the content of tests/effects/data: a profile with a visible
// screen of 1334 x 750, a recording platform bridge, simulated audio and a head-up node.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "HeadlessAudioEngine.h"
#include "cBoard.h"
#include "cEntity.h"
#include "cPicture.h"
#include "cPlatformBridge.h"
#include "cProfile.h"
#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "support/RecordingBridge.h"

namespace fxtest {

class EffectsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        save = fs::temp_directory_path() / ("egg_effects_" + std::to_string(::getpid()));
        fs::create_directories(save);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setContentRoot(std::string(EGG_SOURCE_DIR) + "/tests/effects/data");
        files.setSearchPaths({"hd"});
        files.setWritablePath(save.string());
        engine::Director& director = engine::Director::getInstance();
        director.setFrameSize(1334, 750);
        director.setDesignResolutionSize(1334, 750, engine::ResolutionPolicy::FixedHeight);
        scene = engine::Scene::create();
        director.runWithScene(scene);
        engine::AudioEngine::install(&audio);
        engine::Random::seed(7);

        cPlatformBridge::install(&bridge);
        profile = new cProfile();
        profile->Life = 3;
        profile->analyticsEnabled = true;
        profile->curWorld = 1;
        profile->curLevel = 7;
        profile->visibleWidth = 1334;
        profile->visibleHeight = 750;
        scene->addChild(profile);
        profile->release();

        hud = engine::Layer::create();
        scene->addChild(hud);
        cBoard::host() = sBoardHost();
        cBoard::host().hudParent = hud;

        board = new cBoard();
        board->loadXML();
        board->initScene();
        scene->addChild(board);
        board->release();
    }

    void TearDown() override {
        if (board) board->removeFromParent();
        board = nullptr;
        drain();
        cBoard::host() = sBoardHost();
        engine::Director::getInstance().reset();
        engine::TextureCache::getInstance().removeAll();
        engine::AudioEngine::install(nullptr);
        cPlatformBridge::install(nullptr);
        std::filesystem::remove_all(save);
    }

    void loadLevel() {
        profile->libPath = "levels/lib_fx.xml";
        profile->levelPath = "levels/line_fx.xml";
        board->loadNewLevel();
        board->StartGame();
    }
    // Plays as if a live player stood at `at`.
    void playerAt(engine::Vec2 at) {
        board->players.alive = true;
        board->lastPlayerPos = at;
    }
    cEntity* entityWithLink(int link) const {
        for (cEntity* e : board->levelEntities)
            if (e->linkId == link) return e;
        return nullptr;
    }
    int playCalls() const {
        int n = 0;
        for (const AudioCall& c : audio.calls()) n += c.op == "play";
        return n;
    }
    static void drain() { engine::AutoreleasePool::current().clear(); }

    std::filesystem::path save;
    engine::Scene* scene = nullptr;
    engine::Layer* hud = nullptr;
    cProfile* profile = nullptr;
    cBoard* board = nullptr;
    TestBridge bridge;
    HeadlessAudioEngine audio;
};

}  // namespace fxtest
