#pragma once
// A running board on the loot library of the game's content plus the test additions of
// tests/loot/data (the skull, a floor, things to throw, stand-ins for the coffin's contents).
// The content root is the repository, so the test files come first and the game's own
// textures, sounds and loot library are found under content/hd.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/headless/HeadlessAudioEngine.h"
#include "board/cBoard.h"
#include "entities/player/cEnPlayer.h"
#include "entities/cEntity.h"
#include "widgets/cPicture.h"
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
#include "support/BoardStage.h"
#include "support/RecordingBridge.h"
#include "support/Frames.h"

namespace loottest {

constexpr float kFrame = 1.f / 60.f;
constexpr float kFloorTop = 64.f;  // pixels

class LootFixture : public BoardStage {
protected:
    void SetUp() override {
        BoardStageSettings settings;
        settings.contentRoot = EGG_SOURCE_DIR;
        settings.searchPaths = {"tests/loot/data/hd", "content/hd"};
        settings.saveTag = "egg_loot";
        settings.seed = 11;
        settings.world = 1;
        settings.level = 3;
        buildStage(settings);
    }

    // Loads the loot library, the test additions and `line`, starts and plays the level.
    // A table of cases may start several levels in one test: each starts on an empty world.
    void startLevel(const std::string& line = "levels/loot_line.xml") {
        board->clearContactList();
        board->RemoveAllEntityFromLevel();
        board->clear_list_idol_for_delete();
        profile->libPath = "levels/lib_loot.xml";
        profile->levelPath = line;
        board->loadNewLevel();
        ASSERT_TRUE(board->loadStartFromXML("levels/loot_extra.xml"));
        board->StartGame();
        board->setLevelStatus(BoardStatusPlay);
        ASSERT_NE(skull(), nullptr);
    }

    cEnPlayer* skull() const { return dynamic_cast<cEnPlayer*>(board->players.player); }
    b2Body* skullBody() const { return skull() ? skull()->getBody() : nullptr; }

    // Puts the skull at `at` (pixels), at rest.
    void moveSkull(engine::Vec2 at) {
        b2Body* body = skullBody();
        ASSERT_NE(body, nullptr);
        body->SetTransform(b2Vec2(at.x / 32.f, at.y / 32.f), 0.f);
        body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        body->SetAngularVelocity(0.f);
        board->lastPlayerPos = at;
    }

    cEntity* spawn(engine::Vec2 at, const std::string& name, eTypeObjectInLine type, int kind) {
        return board->create_object_in_world(at, name, type, kind, false, 0.f);
    }

    void frames(int n) { boardFrames(n, kFrame); }
    // Runs frames until `done` holds or `limit` frames have passed; the frames run.
    template <class F>
    int runUntil(F done, int limit) {
        return boardFramesUntil(done, limit, kFrame);
    }

    bool inLevel(const cEntity* e) const {
        for (cEntity* x : board->levelEntities)
            if (x == e) return true;
        return false;
    }
    template <class T>
    int countOf() const {
        int n = 0;
        for (cEntity* e : board->levelEntities) n += dynamic_cast<T*>(e) != nullptr;
        return n;
    }
    // Sounds started so far whose file name contains `part`.
    int plays(const std::string& part) const {
        int n = 0;
        for (const AudioCall& c : audio.calls()) n += c.op == "play" && c.file.find(part) != std::string::npos;
        return n;
    }
};

}  // namespace loottest
