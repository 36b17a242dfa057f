#pragma once
// A board playing the flat test level of tests/player/data with the shipped board.xml and
// textures, a profile and a head-up node; touches go through the engine's dispatcher and
// keys through the application's key mapping, as on a device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "widgets/SpriteUV.h"
#include "app/cAppDelegate.h"
#include "board/cBoard.h"
#include "entities/player/cEnPlayer.h"
#include "entities/player/cEnPlayerFly.h"
#include "entities/player/cEnPlayerGhost.h"
#include "widgets/cPicture.h"
#include "profile/cProfile.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/TouchDispatcher.h"
#include "support/BoardStage.h"
#include "support/Frames.h"

namespace playertest {

constexpr float kDt = 1.f / 60.f;
// The egg's resting height on the test floor (floor top 64 + radius 22), pixels.
constexpr float kRestY = 86.f;

class PlayerFixture : public BoardStage {
protected:
    void SetUp() override {
        BoardStageSettings settings;
        settings.contentRoot = std::string(EGG_SOURCE_DIR) + "/content";
        settings.saveTag = "egg_player";
        buildScene(settings);
        cBoard::host().leaveBoard = [](void*) {};
        createBoard();
        const std::string data = std::string(EGG_SOURCE_DIR) + "/tests/player/data/";
        loadLevelFiles(data + "flat_lib.xml", data + "flat_line.xml");
        board->setLevelStatus(BoardStatusPlay);
        board->StartGame();
    }

    void TearDown() override {
        for (const char* k : {"left", "right", "up", "space", "x", "c", "z", "esc"}) cAppDelegate::onKey(k, false);
        BoardStage::TearDown();
    }

    static void frame() { stepFrame(kDt); }
    static void frames(int n) { stepFrames(n, kDt); }
    static engine::TouchDispatcher& touches() { return engine::Director::getInstance().getTouchDispatcher(); }

    static engine::Vec2 centre(cPicture* pic) {
        return pic->sprite->getParent()->convertToWorldSpace(pic->sprite->getPosition());
    }
    // A finger down and up again on a head-up picture, without a frame between.
    static void tap(cPicture* pic, int id = 3) {
        touches().touchDown(id, centre(pic));
        touches().touchUp(id, centre(pic));
    }

    cEnPlayer* egg() const { return board->currentPlayer(); }
    b2Body* body() const { return egg() ? egg()->getBody() : nullptr; }
    // Body origin in pixels.
    engine::Vec2 eggPos() const {
        const b2Vec2 p = body()->GetPosition();
        return engine::Vec2(p.x * 32.f, p.y * 32.f);
    }
    // Lets the egg come to rest on the floor.
    void settle(int n = 30) { frames(n); }
    // Places the egg at a pixel position with no speed.
    void putEgg(engine::Vec2 p) {
        board->teleport_player(0, p);
        body()->SetLinearVelocity(b2Vec2(0.f, 0.f));
        body()->SetAngularVelocity(0.f);
    }
    int countLevelEntities(int gameType) const {
        int n = 0;
        for (cEntity* e : board->levelEntities)
            if (e->gameType == gameType && !e->deleteQueued) ++n;
        return n;
    }
};

}  // namespace playertest
