#pragma once
// A launched game on a headless device, with fingers, frames and the pieces of the season
// and level menus at hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/HeadlessAudioEngine.h"
#include "widgets/SpriteUV.h"
#include "app/cAppDelegate.h"
#include "widgets/cButton.h"
#include "app/cGameRoot.h"
#include "menus/cLevelMenu.h"
#include "profile/cProfile.h"
#include "menus/cSeasonMenu.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "support/LaunchedGame.h"
#include "support/RecordingBridge.h"
#include "support/TempDir.h"
#include "support/Frames.h"

class SeasonMenuFixture : public LaunchedGame<> {
protected:

    // Launches on a device of the given frame size and runs until the start-up sequence
    // has opened the analytics gate.
    void launch(float width = 1334.f, float height = 750.f) {
        engine::Director::getInstance().setFrameSize(width, height);
        cAppDelegate::applicationDidFinishLaunching();
        root = cAppDelegate::root();
        ASSERT_NE(root, nullptr);
        menu = root->getSeasonMenu();
        ASSERT_NE(menu, nullptr);
        frames(130);
        ASSERT_TRUE(cAppDelegate::startupFinished());
        bridge.calls.clear();
    }
    void relaunch() {
        cAppDelegate::shutdown();
        bridge.calls.clear();
        launch();
    }
    void frames(int n) {
        stepFrames(n);
    }
    engine::TouchDispatcher& touches() { return engine::Director::getInstance().getTouchDispatcher(); }
    // Down and up at one point, then time for transitions.
    void tap(float x, float y) {
        touches().touchDown(9, {x, y});
        frames(1);
        touches().touchUp(9, {x, y});
        frames(30);
    }
    // Down at the first point, moves through the others, up at the last.
    void drag(const std::vector<engine::Vec2>& path) {
        touches().touchDown(3, path.front());
        frames(1);
        for (size_t i = 1; i < path.size(); ++i) {
            touches().touchMove(3, path[i]);
            frames(1);
        }
        touches().touchUp(3, path.back());
        frames(30);
    }
    cProfile* profile() { return root->getProfile(); }
    // Adds levels to the end of a world of the loaded progress tree.
    void addLevels(int world, int count, int status) {
        pugi::xml_node w = profile()->getWorldRecord(world);
        int n = 0;
        for (pugi::xml_node c = w.first_child(); c; c = c.next_sibling()) ++n;
        for (int i = 0; i < count; ++i) {
            pugi::xml_node l = w.append_child(("level_" + std::to_string(n + i + 1)).c_str());
            l.append_attribute("status") = status;
        }
    }
    void openLevels(int world, int upTo) {
        int n = 0;
        for (pugi::xml_node c = profile()->getWorldRecord(world).first_child(); c; c = c.next_sibling())
            if (++n <= upTo) c.attribute("status") = 1;
    }
    // Where a widget's sprite sits on screen (design units).
    static engine::Vec2 onScreen(const cPicture* w) {
        return w->sprite->getParent()->convertToWorldSpace(w->sprite->getPosition());
    }
    // Drawn and not hidden.
    static bool shows(const cPicture* w) {
        for (const engine::Node* n = w; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return w->showState != ShowStateHidden && w->showState != ShowStateWaiting && w->sprite->isVisible();
    }
    bool iconsShown(int world) {
        cLevelMenu* m = menu->getLevelMenu(world);
        if (!m || m->getIcons().empty()) return false;
        for (const auto& r : m->getIcons())
            if (!shows(r->icon)) return false;
        return true;
    }
    bool anyIconShown() {
        for (cLevelMenu* m : menu->getLevelMenus())
            for (const auto& r : m->getIcons())
                if (shows(r->icon)) return true;
        return false;
    }
    bool levelStarted() const { return bridge.countEvent("kivStart") > 0; }

    cGameRoot* root = nullptr;
    cSeasonMenu* menu = nullptr;
};
