#pragma once
// The whole game root, launched as the application does, for the end-of-level and pop-up
// screens wired into it.
#include <gtest/gtest.h>

#include "HeadlessAudioEngine.h"
#include "LevelCompleteFixture.h"
#include "cAppDelegate.h"
#include "cBoard.h"
#include "cGameRoot.h"

class RootScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setContentRoot(EGG_SOURCE_DIR "/content");
        engine::FileUtils::getInstance().setWritablePath(save.str());
        engine::Clock::useSimulated(1700000000);
        engine::AudioEngine::install(&audio);
        cPlatformBridge::install(&bridge);
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setFrameSize(1334, 750);
    }
    void TearDown() override {
        cAppDelegate::shutdown();
        cPlatformBridge::install(nullptr);
        engine::AudioEngine::install(nullptr);
    }
    void launch() {
        cAppDelegate::applicationDidFinishLaunching();
        root = cAppDelegate::root();
        ASSERT_NE(root, nullptr);
        profile = root->getProfile();
    }
    // Launches and runs until the start-up sequence has opened the analytics gate.
    void launchAndStart() {
        launch();
        for (int i = 0; i < 300 && root->getStartupStep() != 2; ++i) frame();
        ASSERT_EQ(root->getStartupStep(), 2);
    }
    void frame(float dt = 1.f / 60.f) { engine::Director::getInstance().mainLoop(dt); }
    void run(float seconds, float dt = 0.1f) {
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) frame(dt);
    }
    // A finger down and up on the middle of a picture.
    static void tap(cPicture* p) {
        const engine::Rect box = p->getTouchBox();
        const engine::Vec2 c(box.getMidX(), box.getMidY());
        engine::Director::getInstance().getTouchDispatcher().touchDown(7, c);
        engine::Director::getInstance().getTouchDispatcher().touchUp(7, c);
    }
    // Calls of one Java method, in order.
    std::vector<RecordedCall> callsOf(const std::string& method) const {
        std::vector<RecordedCall> out;
        for (const auto& c : bridge.calls)
            if (c.method == method) out.push_back(c);
        return out;
    }
    void startLevel(int world, int level) {
        profile->curWorld = world;
        profile->curLevel = level;
        root->StartGameLevel();
        ASSERT_NE(root->getBoard(), nullptr);
    }

    TempDir save{"egg_root_screens"};
    HeadlessAudioEngine audio;
    ScreenBridge bridge;
    cGameRoot* root = nullptr;
    cProfile* profile = nullptr;
};
