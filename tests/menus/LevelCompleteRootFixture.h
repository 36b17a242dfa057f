#pragma once
// The whole game root, launched as the application does, for the end-of-level and pop-up
// screens wired into it.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessAudioEngine.h"
#include "LevelCompleteFixture.h"
#include "app/cAppDelegate.h"
#include "support/LaunchedGame.h"
#include "board/cBoard.h"
#include "app/cGameRoot.h"
#include "support/Frames.h"

class RootScreenFixture : public LaunchedGame<ScreenBridge> {
protected:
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
    void frame(float dt = kFrameDt) { stepFrame(dt); }
    void run(float seconds, float dt = 0.1f) { stepSeconds(seconds, dt); }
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

    cGameRoot* root = nullptr;
    cProfile* profile = nullptr;
};
