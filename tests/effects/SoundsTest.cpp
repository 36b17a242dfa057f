// Positional sounds: the hearing range, the volume by distance, sounds heard everywhere, the
// fade at the end of their time, a start that fails, and the level music.
#include "EffectsFixture.h"
#include "audio/cMusic.h"

using fxtest::EffectsFixture;

namespace {

class Sounds : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        loadLevel();
        audio.clearCalls();
        playerAt({0, 0});
        range = board->hearingRange();
    }
    sSoundEffect effect(const char* lib, float volume = 1.f) const {
        sSoundEffect e;
        e.name = "test";
        e.libName = lib;
        e.libIndex = board->findSoundLibIndex(lib);
        e.volume = volume;
        return e;
    }
    const sSoundVolumeEffect* sound(int handle) const {
        for (const sSoundVolumeEffect& s : board->activeSounds)
            if (s.handle == handle) return &s;
        return nullptr;
    }
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) {
            board->updateSndEffect(dt);
            audio.advance(dt);
        }
    }
    float range = 0.f;
};

TEST_F(Sounds, TheHearingRangeIsTwiceTheLargerScreenSide) {
    EXPECT_FLOAT_EQ(range, 2668.f);
    profile->visibleHeight = 2000;
    EXPECT_FLOAT_EQ(board->hearingRange(), 4000.f);
}

TEST_F(Sounds, AnEffectWithoutALibrarySoundIsNotPlayed) {
    sSoundEffect none;
    none.libIndex = -1;
    EXPECT_EQ(board->playSoundEffect({0, 0}, none, false, 1.f, true), -1);
    EXPECT_TRUE(board->activeSounds.empty());
    const int a = board->playSoundEffect({0, 0}, effect("boom"), false, 1.f, false);
    const int b = board->playSoundEffect({0, 0}, effect("boom"), false, 1.f, false);
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    // Nothing plays before the next update.
    EXPECT_EQ(playCalls(), 0);
    EXPECT_FALSE(sound(a)->playing);
    EXPECT_EQ(sound(a)->channel, -1);
}

TEST_F(Sounds, DistanceDecidesWhetherAndHowLoudASoundPlays) {
    struct Case {
        float distance;  // from the listener, in units of the hearing range (plus px)
        float extraPx;
        bool everywhere;
        bool starts;
        float volume;  // expected channel volume for an effect volume of 0.8
    } cases[] = {
        {1.f, 10.f, false, false, 0.f},   // 10 px beyond the range: never starts
        {1.f, 10.f, true, true, 1.f},     // heard everywhere: full volume anywhere
        {5.f, 0.f, true, true, 1.f},
        {0.5f, 0.f, false, true, 0.4f},   // half way: (1 - 0.5) * 0.8
        {0.f, 0.f, false, true, 0.8f},
        {0.9f, 0.f, false, true, 0.08f},
    };
    for (const Case& c : cases) {
        board->clearAllSndEffect();
        audio.clearCalls();
        const engine::Vec2 at(c.distance * range + c.extraPx, 0.f);
        const int h = board->playSoundEffect(at, effect("boom", 0.8f), true, 1.f, c.everywhere);
        frames(10);
        const sSoundVolumeEffect* s = sound(h);
        ASSERT_NE(s, nullptr) << c.distance;
        EXPECT_EQ(s->playing, c.starts) << c.distance << " " << c.everywhere;
        EXPECT_EQ(playCalls(), c.starts ? 1 : 0) << c.distance;
        if (c.starts) {
            EXPECT_EQ(audio.getFile(s->channel), "sounds/tick.wav");
            EXPECT_NEAR(audio.getVolume(s->channel), c.volume, 1e-4) << c.distance;
        }
    }
}

TEST_F(Sounds, ALoopedSoundFadesOutWhenItsTimeIsUp) {
    const int h = board->playSoundEffect({100, 0}, effect("boom"), true, 2.f, false);
    frames(1, 0.5f);
    const int channel = sound(h)->channel;
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(audio.isLoop(channel));
    frames(3, 0.5f);  // 2.0 s: time is up only below zero
    ASSERT_NE(sound(h), nullptr);
    EXPECT_FALSE(sound(h)->fading);
    frames(1, 0.04f);  // -0.04 s: the fade starts and runs in the same frame
    ASSERT_NE(sound(h), nullptr);
    EXPECT_TRUE(sound(h)->fading);
    EXPECT_EQ(audio.state(channel), engine::AudioState::Playing);
    EXPECT_NEAR(audio.getVolume(channel), 0.6f, 1e-3);  // 0.06 s of 0.1 s left
    frames(1, 0.04f);
    ASSERT_NE(sound(h), nullptr);
    EXPECT_NEAR(audio.getVolume(channel), 0.2f, 1e-3);
    frames(1, 0.04f);  // the fade is over: stopped and dropped
    EXPECT_EQ(sound(h), nullptr);
    EXPECT_EQ(audio.state(channel), engine::AudioState::Stopped);
}

TEST_F(Sounds, ASoundThatLeavesTheRangeFadesAndIsDropped) {
    const int h = board->playSoundEffect({500, 0}, effect("boom"), true, 30.f, false);
    frames(2);
    const int channel = sound(h)->channel;
    ASSERT_GE(channel, 0);
    board->lastPlayerPos = engine::Vec2(500.f + range + 1.f, 0.f);  // the listener walks away
    frames(1);
    ASSERT_NE(sound(h), nullptr);
    EXPECT_TRUE(sound(h)->fading);
    frames(6);
    EXPECT_EQ(sound(h), nullptr);
    EXPECT_EQ(audio.state(channel), engine::AudioState::Stopped);
    EXPECT_EQ(playCalls(), 1);  // not started again while it fades
}

TEST_F(Sounds, AFailedStartIsRetriedUntilTheTimeRunsOut) {
    const int h = board->playSoundEffect({0, 0}, effect("missing"), false, 0.1f, false);
    frames(4);  // 0.08 s
    EXPECT_EQ(playCalls(), 4);
    ASSERT_NE(sound(h), nullptr);
    EXPECT_FALSE(sound(h)->playing);
    frames(10);
    EXPECT_EQ(sound(h), nullptr);
    EXPECT_EQ(playCalls(), 5);  // the frame that ran out of time no longer tries
}

TEST_F(Sounds, SoundsStopWithClearAllAndWithTheBoard) {
    const int a = board->playSoundEffect({0, 0}, effect("boom"), true, 10.f, false);
    const int b = board->playSoundEffect({0, 0}, effect("add_life"), true, 10.f, true);
    frames(1);
    const int ca = sound(a)->channel, cb = sound(b)->channel;
    board->clearAllSndEffect();
    EXPECT_TRUE(board->activeSounds.empty());
    EXPECT_EQ(audio.state(ca), engine::AudioState::Stopped);
    EXPECT_EQ(audio.state(cb), engine::AudioState::Stopped);

    const int c = board->playSoundEffect({0, 0}, effect("boom"), true, 10.f, false);
    frames(1);
    const int cc = sound(c)->channel;
    board->removeFromParent();
    board = nullptr;
    drain();
    EXPECT_EQ(audio.state(cc), engine::AudioState::Stopped);
}

TEST_F(Sounds, TheBoardUpdatesSoundsInThePlayingAndEndingStatuses) {
    board->setLevelStatus(BoardStatusPlay);
    board->playSoundEffect({0, 0}, effect("boom"), true, 10.f, false);
    board->update(0.02f);
    EXPECT_EQ(playCalls(), 1);
    board->setLevelStatus(BoardStatusPause);
    board->playSoundEffect({0, 0}, effect("boom"), true, 10.f, false);
    board->update(0.02f);
    EXPECT_EQ(playCalls(), 1);  // a paused board plays nothing new
}

TEST_F(Sounds, LevelMusicByNameWithTheFirstTrackAsFallback) {
    ASSERT_NE(board->levelMusic, nullptr);
    EXPECT_EQ(board->levelMusic->file, "sounds/hum.wav");  // "forest" of the line file
    board->setLevelMusic("boss");
    EXPECT_EQ(board->levelMusic->file, "sounds/tick.wav");
    board->setLevelMusic("no such track");
    EXPECT_EQ(board->levelMusic->file, "sounds/hum.wav");
}

}  // namespace
