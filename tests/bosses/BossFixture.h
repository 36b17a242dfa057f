#pragma once
// A running board in the boss hall of tests/bosses/data (ground from x = 0 to 2048 with its
// top at y = 64 between two walls) with the shipped boss library, a skull, and helpers to
// place bosses, hold the skull still and throw bones at them.
#include <gtest/gtest.h>

#include <string>

#include "board/cBoard.h"
#include "entities/bosses/cBossFrame.h"
#include "entities/enemies/cEnBullet.h"
#include "entities/player/cEnPlayer.h"
#include "entities/cEntity.h"
#include "widgets/cPicture.h"
#include "core/Units.h"
#include "support/BoardStage.h"
#include "support/Frames.h"

namespace bosstest {

constexpr float kFrame = 1.f / 60.f;
constexpr float kPpm = units::kPixelsPerMeter;
constexpr float kFloorTop = 64.f;

class BossFixture : public BoardStage {
protected:
    void SetUp() override {
        BoardStageSettings settings;
        settings.contentRoot = std::string(EGG_SOURCE_DIR) + "/tests/bosses/data";
        settings.saveTag = "egg_bosses";
        settings.seed = 7;
        settings.lives = 5;
        buildStage(settings);
        profile->libPath = "levels/lib_bosses.xml";
        profile->levelPath = "levels/floor.xml";
        board->loadNewLevel();
        board->StartGame();
        board->setLevelStatus(BoardStatusPlay);
        ASSERT_NE(skull(), nullptr);
    }

    cEnPlayer* skull() const { return dynamic_cast<cEnPlayer*>(board->players.player); }
    b2Body* skullBody() const { return skull() ? skull()->getBody() : nullptr; }

    // Puts the skull at `at` (pixels), held still there.
    void pinSkull(engine::Vec2 at) {
        b2Body* body = skullBody();
        ASSERT_NE(body, nullptr);
        body->SetType(b2_staticBody);
        body->SetTransform(b2Vec2(at.x / kPpm, at.y / kPpm), 0.f);
        body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        board->lastPlayerPos = at;
        if (skull()->picture) skull()->picture->pos = at;
    }
    // The skull far away in the hall's left corner, where no boss notices it.
    void skullAway() { pinSkull(engine::Vec2(60.f, 100.f)); }

    template <class T>
    T* place(engine::Vec2 at, const char* name, eTypeObjectInLine type, int variant = 0,
             engine::Vec2 range = engine::Vec2(-1.f, -1.f)) {
        sObjectInLine record;
        record.type = type;
        record.name = name;
        record.startPos = at;
        record.kindType = variant;
        record.reservePos = range;
        record.linkId = -1;
        return dynamic_cast<T*>(board->addLineObjectToGame(record, false, 0.f));
    }

    // A flying bone from the skull's bullet template at `at`, heading right.
    cEnBullet* bone(engine::Vec2 at) {
        board->create_player_fire(at, "bullet_bone", BulletKindBone, 0, false, false);
        cEnBullet* b = last<cEnBullet>();
        if (b) b->setEnemyStatus(BulletMove);
        return b;
    }
    // Makes `what` touch the boss's fixture `id` (its body when none has that id).
    void touch(cEntity* boss, cIdol* what, int id = -1) {
        cGamePhisicObj* mine = &boss->bodyTag;
        for (auto& tag : boss->extraTags)
            if (tag->id == id) mine = tag.get();
        sPhisicsContact contact;
        boss->beginContact(&what->bodyTag, mine, contact);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) board->update(kFrame);
    }
    // Whole engine frames: the board and the clips and pictures.
    static void live(int n) { stepFrames(n, kFrame); }
    template <class F>
    int liveUntil(F done, int limit) {
        return framesUntil(done, limit, kFrame);
    }

    // Board frames until `done` holds: the frames run, or -1 after `limit`.
    template <class F>
    int runFor(F done, int limit) {
        return stepUntil(done, limit, [this] { board->update(kFrame); });
    }

    template <class T>
    T* last() const {
        for (auto it = board->levelEntities.rbegin(); it != board->levelEntities.rend(); ++it)
            if (T* t = dynamic_cast<T*>(*it)) return t;
        return nullptr;
    }
    template <class T>
    int count() const {
        int n = 0;
        for (cEntity* e : board->levelEntities) n += dynamic_cast<T*>(e) != nullptr;
        return n;
    }
    bool inLevel(const cEntity* e) const {
        for (cEntity* x : board->levelEntities)
            if (x == e) return true;
        return false;
    }
    int plays(const std::string& part) const {
        int n = 0;
        for (const AudioCall& c : audio.calls()) n += c.op == "play" && c.file.find(part) != std::string::npos;
        return n;
    }
    int events(const std::string& name) const { return bridge.countEvent(name); }
    bool skullDied() const { return board->levelStatus == BoardStatusDeath; }
    static engine::Vec2 centre(const cEntity* e) { return cBossFrame::centrePos(e); }
};

}  // namespace bosstest
