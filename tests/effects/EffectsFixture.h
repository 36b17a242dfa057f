#pragma once
// A board in a running scene on the content of tests/effects/data: a profile with a visible
// screen of 1334 x 750, a recording platform bridge, simulated audio and a head-up node.
#include <gtest/gtest.h>
#include <unistd.h>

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

namespace fxtest {

class EffectsFixture : public BoardStage {
protected:
    void SetUp() override {
        BoardStageSettings settings;
        settings.contentRoot = std::string(EGG_SOURCE_DIR) + "/tests/effects/data";
        settings.saveTag = "egg_effects";
        settings.seed = 7;
        settings.world = 1;
        settings.level = 7;
        buildStage(settings);
    }

    void loadLevel() {
        profile->libPath = "levels/lib_fx.xml";
        profile->levelPath = "levels/line_fx.xml";
        board->loadNewLevel();
        board->StartGame();
    }
    // Plays as if a live player stood at `at`.
    void playerAt(engine::Vec2 at) {
        board->players.alive = true;
        board->lastPlayerPos = at;
    }
    cEntity* entityWithLink(int link) const {
        for (cEntity* e : board->levelEntities)
            if (e->linkId == link) return e;
        return nullptr;
    }
    int playCalls() const {
        int n = 0;
        for (const AudioCall& c : audio.calls()) n += c.op == "play";
        return n;
    }
};

}  // namespace fxtest
