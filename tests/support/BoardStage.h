#pragma once
// A board in a running scene, as the entity and board tests need it: content from a test
// data root, a temporary save folder, a profile with a visible screen of 1334 x 750, a
// recording platform bridge, simulated audio and a head-up node for the board's pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/HeadlessAudioEngine.h"
#include "board/cBoard.h"
#include "core/cPlatformBridge.h"
#include "profile/cProfile.h"
#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "support/RecordingBridge.h"
#include "support/Frames.h"

struct BoardStageSettings {
    std::string contentRoot;                   // folder that holds the search paths
    std::vector<std::string> searchPaths{"hd"};
    std::string saveTag = "egg_board";         // name of the temporary save folder
    uint32_t seed = 1;
    int world = 1, level = 1, lives = 3;
};

class BoardStage : public ::testing::Test {
protected:
    // Builds the stage; called by the fixture's SetUp with its settings.
    void buildStage(const BoardStageSettings& s) {
        buildScene(s);
        createBoard();
    }

    // Everything but the board: files, the director's scene, audio, the random seed, the
    // platform bridge, the profile and the head-up node the board host points at.
    void buildScene(const BoardStageSettings& s) {
        namespace fs = std::filesystem;
        save = fs::temp_directory_path() / (s.saveTag + "_" + std::to_string(::getpid()));
        fs::create_directories(save);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setContentRoot(s.contentRoot);
        files.setSearchPaths(s.searchPaths);
        files.setWritablePath(save.string());
        engine::Director& director = engine::Director::getInstance();
        director.setFrameSize(1334, 750);
        director.setDesignResolutionSize(1334, 750, engine::ResolutionPolicy::FixedHeight);
        scene = engine::Scene::create();
        director.runWithScene(scene);
        engine::AudioEngine::install(&audio);
        engine::Random::seed(s.seed);

        cPlatformBridge::install(&bridge);
        profile = new cProfile();
        profile->Life = s.lives;
        profile->analyticsEnabled = true;
        profile->curWorld = s.world;
        profile->curLevel = s.level;
        profile->visibleWidth = 1334;
        profile->visibleHeight = 750;
        scene->addChild(profile);
        profile->release();

        hud = engine::Layer::create();
        scene->addChild(hud);
        cBoard::host() = sBoardHost();
        cBoard::host().hudParent = hud;
    }

    // A board from the stage's board.xml, in the scene.
    void createBoard() {
        board = new cBoard();
        board->loadXML();
        board->initScene();
        scene->addChild(board);
        board->release();
    }
    // Takes the board out of the scene and lets it go.
    void destroyBoard() {
        if (!board) return;
        board->removeFromParent();
        board = nullptr;
        drain();
    }
    // Loads a level's library and line files (paths along the search paths or absolute).
    void loadLevelFiles(const std::string& lib, const std::string& line) {
        profile->libPath = lib;
        profile->levelPath = line;
        board->loadNewLevel();
    }

    void TearDown() override {
        destroyBoard();
        cBoard::host() = sBoardHost();
        engine::Director::getInstance().reset();
        engine::TextureCache::getInstance().removeAll();
        engine::AudioEngine::install(nullptr);
        cPlatformBridge::install(nullptr);
        std::filesystem::remove_all(save);
    }

    static void drain() { engine::AutoreleasePool::current().clear(); }

    // Frames of the board alone (its update, nothing else that is scheduled).
    void boardFrames(int n, float dt = kFrameDt) {
        for (int i = 0; i < n; ++i) board->update(dt);
    }
    // Board frames until `done()` holds (as stepUntil).
    template <class Done>
    int boardFramesUntil(Done done, int limit, float dt = kFrameDt) {
        return stepUntil(done, limit, [this, dt] { board->update(dt); });
    }

    std::filesystem::path save;
    engine::Scene* scene = nullptr;
    engine::Layer* hud = nullptr;
    cProfile* profile = nullptr;
    cBoard* board = nullptr;
    TestBridge bridge;
    HeadlessAudioEngine audio;
};
