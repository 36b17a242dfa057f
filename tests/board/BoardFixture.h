#pragma once
// A board in a running scene, on the test content of tests/board/data, with a profile,
// a recording platform bridge and a host node for the head-up pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/cBoard.h"
#include "entities/cEntity.h"
#include "core/cPlatformBridge.h"
#include "profile/cProfile.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

namespace boardtest {

struct RecordingBridge : cPlatformBridge {
    std::vector<std::string> events;  // analytics event names
    bool callStaticVoid(const std::string&, const std::string& method, const std::string&,
                        const std::vector<std::string>& args) override {
        if (method == "send_event" && !args.empty()) events.push_back(args[0]);
        return true;
    }
    bool callStaticBool(const std::string&, const std::string&, const std::string&,
                        const std::vector<std::string>&, bool&) override {
        return false;
    }
};

// Counts the host calls of the board.
struct HostCalls {
    int levelComplete = 0, lifeEnded = 0, leave = 0, interstitial = 0;
    bool adShown = false;
};
inline HostCalls& hostCalls() {
    static HostCalls calls;
    return calls;
}

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        save = fs::temp_directory_path() / ("egg_board_" + std::to_string(::getpid()));
        fs::create_directories(save);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setContentRoot(std::string(EGG_SOURCE_DIR) + "/tests/board/data");
        files.setSearchPaths({"hd"});
        files.setWritablePath(save.string());
        engine::Director& director = engine::Director::getInstance();
        director.setFrameSize(1334, 750);
        director.setDesignResolutionSize(1334, 750, engine::ResolutionPolicy::FixedHeight);
        scene = engine::Scene::create();
        director.runWithScene(scene);

        cPlatformBridge::install(&bridge);
        profile = new cProfile();
        profile->Life = 2;
        profile->analyticsEnabled = true;
        profile->curWorld = 1;
        profile->curLevel = 3;
        scene->addChild(profile);
        profile->release();

        hostCalls() = HostCalls();
        hud = engine::Layer::create();
        scene->addChild(hud);
        sBoardHost& host = cBoard::host();
        host = sBoardHost();
        host.hudParent = hud;
        host.showLevelComplete = [](void*) { ++hostCalls().levelComplete; };
        host.showLifeEnded = [](void*) { ++hostCalls().lifeEnded; };
        host.leaveBoard = [](void*) { ++hostCalls().leave; };
        host.showInterstitial = [](void*) {
            ++hostCalls().interstitial;
            return hostCalls().adShown;
        };
        if (makeBoard) createBoard();
    }

    void TearDown() override {
        destroyBoard();
        cBoard::host() = sBoardHost();
        engine::Director::getInstance().reset();
        engine::TextureCache::getInstance().removeAll();
        cPlatformBridge::install(nullptr);
        std::filesystem::remove_all(save);
    }

    void createBoard() {
        board = new cBoard();
        board->loadXML();
        board->initScene();
        scene->addChild(board);
        board->release();
    }
    void destroyBoard() {
        if (!board) return;
        board->removeFromParent();
        board = nullptr;
        drain();
    }
    void loadLevel(const char* lib, const char* line) {
        profile->libPath = lib;
        profile->levelPath = line;
        board->loadNewLevel();
    }
    static void drain() { engine::AutoreleasePool::current().clear(); }
    // One frame of the engine: scheduled updates (the board among them), then the pool.
    static void frame(float dt = 1.f / 60.f) { engine::Director::getInstance().mainLoop(dt); }

    bool makeBoard = true;
    std::filesystem::path save;
    engine::Scene* scene = nullptr;
    engine::Layer* hud = nullptr;
    cProfile* profile = nullptr;
    cBoard* board = nullptr;
    RecordingBridge bridge;
};

}  // namespace boardtest
