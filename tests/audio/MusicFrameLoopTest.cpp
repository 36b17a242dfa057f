// The controller inside a running scene, on the headless audio engine with the content's WAVs:
// fades run from the director's frames and channels end after the files' real durations.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessAudioEngine.h"
#include "audio/cMusic.h"
#include "audio/cMusicControl.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "support/Frames.h"

namespace {

// The audio engine is a member, so every test starts with no channels and no recorded calls.
class MusicFrameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setContentRoot(std::string(EGG_SOURCE_DIR) + "/content");
        engine::AudioEngine::install(&audio);
        engine::Scene* scene = engine::Scene::create();
        control = new cMusicControl();
        scene->addChild(control);
        // The scene took its own reference in addChild, so the one from new is given up; control
        // stays as a plain pointer, valid while the scene holds the node.
        control->release();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        // The director is reset while an engine is still installed, and the engine is uninstalled
        // before the audio member it points to is destroyed.
        engine::Director::getInstance().reset();
        engine::AudioEngine::install(nullptr);
    }
    void frames(int n) {
        stepFrames(n);
    }

    HeadlessAudioEngine audio;
    cMusicControl* control = nullptr;
};

TEST_F(MusicFrameLoop, LoopingMusicFadesInAndClickEndsAfterItsLength) {
    cMusic music;
    music.file = "sounds/music_loop.wav";  // 2 s
    music.music = true;
    music.loop = true;
    cMusic click;
    click.file = "sounds/click.wav";  // 0.2 s
    music.Play();
    click.Play();
    ASSERT_GE(music.channel, 0);
    ASSERT_GE(click.channel, 0);

    frames(30);
    // Half volume after 30 frames means that a full fade takes about 60.
    EXPECT_NEAR(audio.getVolume(music.channel), 0.5f, 0.02f);
    EXPECT_EQ(audio.state(click.channel), engine::AudioState::Stopped);
    EXPECT_TRUE(click.isPlaying());  // the description does not ask the engine
    audio.clearCalls();
    click.Stop();  // already over: nothing is sent to the engine
    EXPECT_TRUE(audio.calls().empty());

    frames(200);  // past the loop's length
    EXPECT_EQ(audio.state(music.channel), engine::AudioState::Playing);
    EXPECT_FLOAT_EQ(audio.getVolume(music.channel), 1.f);
    // Stops the test here unless there is exactly one track, since the next line reads the first.
    ASSERT_EQ(control->getTracks().size(), 1u);
    EXPECT_EQ(control->getTracks()[0].status, MusicFull);

    music.Stop();
    // Stop fades the music out instead of cutting it, so the track and its channel are gone only
    // after a full fade; 61 frames is one more than that takes.
    frames(61);
    EXPECT_TRUE(control->getTracks().empty());
    EXPECT_TRUE(audio.channels().empty());
}

TEST_F(MusicFrameLoop, MissingSoundsGiveNegativeChannelsAndNothingBreaks) {
    cMusic fx;
    fx.file = "sounds/does_not_exist.wav";
    fx.Play();
    EXPECT_LT(fx.channel, 0);
    EXPECT_LT(fx.ManualPlay(true), 0);
    // The negative channel is passed on deliberately: setting its volume must do no harm, and
    // stopping it must report false.
    fx.Manual_setVolume(fx.channel, 0.5f);
    EXPECT_FALSE(fx.ManualStop(fx.channel));
    fx.Stop();

    cMusic music;
    music.file = "sounds/does_not_exist.wav";
    music.music = true;
    music.Play();
    EXPECT_LT(music.channel, 0);
    // A failed start must not leave a track behind that would go on fading without a channel.
    EXPECT_TRUE(control->getTracks().empty());
    frames(5);
    music.Stop();
    EXPECT_TRUE(audio.channels().empty());
}

}  // namespace
