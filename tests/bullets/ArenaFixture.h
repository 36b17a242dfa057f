#pragma once
// A running board on a long floor (top at y = 64) for bullets and enemies: the library under
// test (a shipped one from content/hd), then the arena's additions of tests/bullets/data (a
// floor, a wall, a slab, a weight, a plain shot and, where the library has none, the skull).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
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

namespace arena {

constexpr float kFrame = 1.f / 60.f;
constexpr float kFloorTop = 64.f;  // pixels
constexpr float kPpm = 32.f;

class ArenaFixture : public BoardStage {
protected:
    void SetUp() override {
        BoardStageSettings settings;
        settings.contentRoot = EGG_SOURCE_DIR;
        settings.searchPaths = {"tests/bullets/data/hd", "content/hd"};
        settings.saveTag = "egg_arena";
        settings.seed = 5;
        settings.lives = 5;
        buildStage(settings);
    }

    // Loads `lib`, then the additions, then the line (the arena's by default), and plays the
    // level.
    void startLevel(const std::string& lib, std::initializer_list<const char*> extras,
                    const std::string& line = "levels/arena_line.xml") {
        board->clearContactList();
        board->RemoveAllEntityFromLevel();
        board->clear_list_idol_for_delete();
        profile->libPath = lib;
        profile->levelPath = line;
        board->loadNewLevel();
        for (const char* extra : extras) ASSERT_TRUE(board->loadStartFromXML(extra)) << extra;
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
        body->SetTransform(b2Vec2(at.x / kPpm, at.y / kPpm), 0.f);
        body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        body->SetAngularVelocity(0.f);
        board->lastPlayerPos = at;
        // Enemies aim at the skull's picture, which otherwise follows at the next frame.
        if (skull()->picture) skull()->picture->pos = at;
    }
    // The skull stays where it is, weightless and still (tests that need it out of the way).
    void pinSkull(engine::Vec2 at) {
        moveSkull(at);
        skullBody()->SetGravityScale(0.f);
        skullBody()->SetType(b2_staticBody);
    }

    template <class T = cEntity>
    T* spawn(engine::Vec2 at, const std::string& name, eTypeObjectInLine type, int kind) {
        return dynamic_cast<T*>(board->create_object_in_world(at, name, type, kind, false, 0.f));
    }

    void frames(int n) { boardFrames(n, kFrame); }
    // Whole engine frames: the board and everything else that runs per frame (pictures'
    // frame animations, animate clips).
    static void live(int n) { stepFrames(n, kFrame); }
    template <class F>
    static int liveUntil(F done, int limit) {
        return framesUntil(done, limit, kFrame);
    }
    // The tag of the entity's extra fixture `id`, or null.
    static cGamePhisicObj* fixture(cEntity* e, int id) {
        for (auto& tag : e->extraTags)
            if (tag->id == id) return tag.get();
        return nullptr;
    }
    // Runs frames until `done` holds or `limit` frames have passed: the frames run, or -1.
    template <class F>
    int runUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            board->update(kFrame);
        }
        return done() ? limit : -1;
    }

    bool inLevel(const cEntity* e) const {
        for (cEntity* x : board->levelEntities)
            if (x == e) return true;
        return false;
    }
    template <class T>
    T* last() const {
        for (auto it = board->levelEntities.rbegin(); it != board->levelEntities.rend(); ++it)
            if (T* t = dynamic_cast<T*>(*it)) return t;
        return nullptr;
    }
    // Sounds started so far whose file name contains `part`.
    int plays(const std::string& part) const {
        int n = 0;
        for (const AudioCall& c : audio.calls()) n += c.op == "play" && c.file.find(part) != std::string::npos;
        return n;
    }
    bool skullDied() const { return board->levelStatus == BoardStatusDeath; }
    static engine::Vec2 pixels(const b2Vec2& m) { return engine::Vec2(m.x * kPpm, m.y * kPpm); }
};

}  // namespace arena
