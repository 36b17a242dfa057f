#pragma once
// A board in a running scene on the trap test levels of tests/traps/data (whose library is
// the shipped trap library), a profile, a recording platform bridge and simulated audio.
// Test bodies stand in for the egg: plain entities whose tag says "player" (or "fly").
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/headless/HeadlessAudioEngine.h"
#include "board/cBoard.h"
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

namespace trapstest {

constexpr float kDt = 1.f / 60.f;

// Counts the link calls that reach it (an entity on a link with no body of its own).
class LinkSpy : public cEntity {
public:
    void runAction(int) override { ++runs; }
    void cancellAction() override { ++cancels; }
    int runs = 0;
    int cancels = 0;
};

class TrapsFixture : public BoardStage {
protected:
    void SetUp() override {
        BoardStageSettings settings;
        settings.contentRoot = std::string(EGG_SOURCE_DIR) + "/tests/traps/data";
        settings.saveTag = "egg_traps";
        settings.seed = 3;
        settings.world = 2;
        settings.level = 5;
        buildStage(settings);
    }

    // Loads a level of tests/traps/data and puts its objects into the world, without the
    // egg; the whole level counts as on screen.
    void loadLevel(const char* line) {
        profile->libPath = "levels/lib_traps.xml";
        profile->levelPath = std::string("levels/") + line;
        board->loadNewLevel();
        board->AddLineObjToLevel();
        board->setLevelStatus(BoardStatusPlay);
        board->viewRect = engine::Rect(-4000.f, -4000.f, 12000.f, 12000.f);
    }
    // The same with the egg at the level's start.
    void loadLevelWithEgg(const char* line) {
        profile->libPath = "levels/lib_traps.xml";
        profile->levelPath = std::string("levels/") + line;
        board->loadNewLevel();
        board->StartGame();
        board->setLevelStatus(BoardStatusPlay);
    }

    // A ball (the egg's shape) at `at` (pixels) whose tags carry `type`.
    cEntity* probe(engine::Vec2 at, int type = GameObjPlayer) {
        sObjectInLine record;
        record.type = LineEntity;
        record.name = "player";
        record.startPos = at;
        record.linkId = -1;
        cEntity* e = board->addLineObjectToGame(record, false, 0.f);
        EXPECT_NE(e, nullptr);
        if (!e) return nullptr;
        e->bodyTag.type = type;
        if (type == GameObjPlayer || type == GameObjPlayerFly) {
            // The egg's own filter: it meets the level, plates and traps, not crumbled blocks.
            b2Filter f;
            f.categoryBits = 0x0080;
            f.maskBits = 0x007C;
            f.groupIndex = -16;
            for (b2Fixture* fx = e->getBody()->GetFixtureList(); fx; fx = fx->GetNext()) fx->SetFilterData(f);
        }
        return e;
    }
    // Lets a probe pass through the egg probes while it still meets the level and plates.
    static void apart(cEntity* e) {
        b2Filter f;
        f.categoryBits = 0x0004;
        f.maskBits = 0x0008;
        for (b2Fixture* fx = e->getBody()->GetFixtureList(); fx; fx = fx->GetNext()) fx->SetFilterData(f);
    }
    // Moves a body far away at once: every contact it had ends in the next step.
    static void takeAway(cEntity* e) {
        e->getBody()->SetTransform(b2Vec2(-100.f, 200.f), 0.f);
        e->getBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
        e->getBody()->SetGravityScale(0.f);
    }
    static void place(cEntity* e, engine::Vec2 at) {
        e->getBody()->SetTransform(b2Vec2(at.x / 32.f, at.y / 32.f), 0.f);
        e->getBody()->SetLinearVelocity(b2Vec2(0.f, 0.f));
        e->getBody()->SetAwake(true);
    }
    LinkSpy* spy(int link) {
        LinkSpy* s = new LinkSpy();
        s->autorelease();
        s->linkId = link;
        board->getObjectLayer()->addChild(s);
        board->levelEntities.push_back(s);
        return s;
    }
    template <class T = cEntity>
    T* withLink(int link, int type = -1) const {
        for (cEntity* e : board->levelEntities)
            if (e->linkId == link && !dynamic_cast<LinkSpy*>(e))
                if (T* t = dynamic_cast<T*>(e))
                    if (type < 0 || e->kindType == type) return t;
        return nullptr;
    }
    template <class T>
    T* first() const {
        for (cEntity* e : board->levelEntities)
            if (T* t = dynamic_cast<T*>(e)) return t;
        return nullptr;
    }
    template <class T>
    int count() const {
        int n = 0;
        for (cEntity* e : board->levelEntities) n += dynamic_cast<T*>(e) != nullptr;
        return n;
    }
    static int frameOf(cEntity* e) { return e->picture ? e->picture->fixedFrame : -1; }

    // Frames of the engine (the board among the scheduled nodes), then the pool.
    static void frames(int n) {
        stepFrames(n, kDt);
    }
    static void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }

    // Positional sounds started from the library entry named `lib`.
    int soundsOf(const std::string& lib) const {
        const int index = board->findSoundLibIndex(lib);
        int n = 0;
        for (const sSoundVolumeEffect& s : board->activeSounds) n += s.libIndex == index;
        return n;
    }
    const sSoundVolumeEffect* soundOf(const std::string& lib) const {
        const int index = board->findSoundLibIndex(lib);
        for (const sSoundVolumeEffect& s : board->activeSounds)
            if (s.libIndex == index) return &s;
        return nullptr;
    }

};

}  // namespace trapstest
