/*
 * Tests SdlAudioEngine through SDL drivers that need no sound hardware. The fixture picks the
 * dummy driver before a test opens its engine, and two tests replace it with an unknown driver or
 * the disk driver before calling open(). A sound started by play() is followed by its id through
 * state() and mixerChannel(), while the tests step advance() by 1/60 s instead of waiting. The
 * last test lets the device run in real time and compares what it wrote with an offline
 * engine::Mixer.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/FileUtils.h"
#include "platform/sdl/SdlAudioEngine.h"

using engine::AudioState;

namespace {

// The shipped sounds: click 0.2 s, music_alt 1 s, music_loop 2 s.
class SdlAudio : public ::testing::Test {
protected:
    // Runs before the test body, so the driver name is already in the environment when open()
    // starts SDL audio. A test that wants another driver has to set it before its own open().
    void SetUp() override {
        engine::FileUtils::getInstance().setContentRoot(EGG_SOURCE_DIR "/content");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Also removes the driver name a test put in place of "dummy", so the next test does not
    // inherit it.
    void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }
};

}  // namespace

TEST_F(SdlAudio, PlaysOnMixerChannelsWithStableIds) {
    SdlAudioEngine audio;
    std::string error;
    ASSERT_TRUE(audio.open(error)) << error;
    const int music = audio.play("sounds/music_loop.wav", true, 0.5f);
    const int click = audio.play("sounds/click.wav", false, 1.f);
    ASSERT_GE(music, 0);
    ASSERT_GE(click, 0);
    EXPECT_NE(music, click);
    EXPECT_GE(audio.mixerChannel(music), 0);
    EXPECT_GE(audio.mixerChannel(click), 0);
    EXPECT_NE(audio.mixerChannel(music), audio.mixerChannel(click));
    EXPECT_EQ(audio.state(music), AudioState::Playing);
    EXPECT_TRUE(audio.isLoop(music));
    EXPECT_EQ(audio.getFile(click), "sounds/click.wav");
    EXPECT_FLOAT_EQ(audio.getVolume(music), 0.5f);

    audio.pause(music);
    EXPECT_EQ(audio.state(music), AudioState::Paused);
    audio.resume(music);
    EXPECT_EQ(audio.state(music), AudioState::Playing);

    // The click ends after its 0.2 s; the looping music does not.
    for (int i = 0; i < 30; ++i) audio.advance(1.f / 60.f);
    // 30 steps of 1/60 s make 0.5 s, well past the click's 0.2 s. The ended id still answers:
    // state() gives Stopped and mixerChannel() gives -1.
    EXPECT_EQ(audio.state(click), AudioState::Stopped);
    EXPECT_EQ(audio.mixerChannel(click), -1);
    EXPECT_EQ(audio.state(music), AudioState::Playing);
    EXPECT_GE(audio.mixerChannel(music), 0);

    // A new sound never takes an old id, even one that has ended.
    const int again = audio.play("sounds/click.wav", false, 1.f);
    EXPECT_GT(again, click);
    audio.stop(music);
    EXPECT_EQ(audio.state(music), AudioState::Stopped);
    EXPECT_EQ(audio.mixerChannel(music), -1);
    audio.stopAll();
    EXPECT_EQ(audio.state(again), AudioState::Stopped);
    EXPECT_EQ(audio.mixerChannel(again), -1);
}

TEST_F(SdlAudio, FileThatCannotBeOpenedGivesMinusOne) {
    SdlAudioEngine audio;
    std::string error;
    ASSERT_TRUE(audio.open(error)) << error;
    EXPECT_EQ(audio.play("sounds/no_such.wav", false, 1.f), -1);
    EXPECT_EQ(audio.play("xml/../../README.md", false, 1.f), -1);
    EXPECT_EQ(audio.state(-1), AudioState::Stopped);
    audio.stop(-1);  // harmless
    audio.setVolume(-1, 0.3f);
}

TEST_F(SdlAudio, MoreSoundsThanChannelsAllGetOne) {
    SdlAudioEngine audio;
    std::string error;
    ASSERT_TRUE(audio.open(error)) << error;
    std::set<int> channels;
    for (int i = 0; i < 40; ++i) {
        const int id = audio.play("sounds/music_loop.wav", true, 0.1f);
        ASSERT_GE(id, 0);
        channels.insert(audio.mixerChannel(id));
    }
    // A set keeps one copy of each value, so 40 entries mean no two looping sounds share a
    // channel. The count of -1 is checked as well, because a single sound without a channel would
    // still leave 40 distinct values.
    EXPECT_EQ(channels.size(), 40u);
    EXPECT_EQ(channels.count(-1), 0u);
}

TEST_F(SdlAudio, LoopSwitchedOnWhilePlayingKeepsTheSoundGoing) {
    SdlAudioEngine audio;
    std::string error;
    ASSERT_TRUE(audio.open(error)) << error;
    const int id = audio.play("sounds/click.wav", false, 1.f);
    // The loop flag is changed after play() started the click as a one-shot, so it must take
    // effect on a sound that is already running.
    audio.setLoop(id, true);
    for (int i = 0; i < 60; ++i) audio.advance(1.f / 60.f);  // five passes of the click
    EXPECT_EQ(audio.state(id), AudioState::Playing);
    EXPECT_GE(audio.mixerChannel(id), 0);
    audio.setLoop(id, false);
    // 15 steps make 0.25 s, longer than one 0.2 s pass, so the click runs out wherever in its pass
    // the loop was switched off.
    for (int i = 0; i < 15; ++i) audio.advance(1.f / 60.f);
    EXPECT_EQ(audio.state(id), AudioState::Stopped);
    EXPECT_EQ(audio.mixerChannel(id), -1);
}

TEST_F(SdlAudio, WithoutADeviceTheGameStillSeesItsChannels) {
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SdlAudioEngine audio;
    std::string error;
    EXPECT_FALSE(audio.open(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(audio.isOutputOpen());
    // With no output open, play() still hands out an id and the sound still counts as Playing;
    // only its mixer channel is missing.
    const int id = audio.play("sounds/music_alt.wav", false, 1.f);
    ASSERT_GE(id, 0);
    EXPECT_EQ(audio.mixerChannel(id), -1);
    EXPECT_EQ(audio.state(id), AudioState::Playing);
    // 61 steps come to about 1.017 s. The extra step carries the total past the clip's 1 s even if
    // the float sum of sixty steps falls slightly short.
    for (int i = 0; i < 61; ++i) audio.advance(1.f / 60.f);
    EXPECT_EQ(audio.state(id), AudioState::Stopped);
    EXPECT_EQ(audio.play("sounds/no_such.wav", false, 1.f), -1);
}

// What the device plays is the engine's mixer output, sample for sample: the same mix the
// headless engine renders offline (SDL's disk driver writes the device's samples to a file).
#include <fstream>
#include <iterator>

#include "engine/Mixer.h"
#include "support/TempDir.h"

TEST_F(SdlAudio, TheDevicePlaysExactlyTheMixersSamples) {
    TempDir dir("egg_sdlmix");
    const std::string raw = (dir.path() / "out.raw").string();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    // Declared outside the block because the reference mixer is started with the same id after the
    // engine is gone.
    int id = -1;
    {
        SdlAudioEngine audio;
        std::string error;
        if (!audio.open(error)) GTEST_SKIP() << "no disk audio driver: " << error;
        id = audio.play("sounds/music_loop.wav", true, 0.8f);
        ASSERT_GE(id, 0);
        // Real time, not advance(): the device has to pull samples by itself and write them to the
        // file.
        SDL_Delay(400);
    }  // closing the device flushes the file
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::ifstream in(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Two bytes per 16-bit sample; an odd last byte would be left out.
    std::vector<int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);

    engine::Mixer reference;
    reference.start(id, engine::PcmClip::load("sounds/music_loop.wav"), true, 0.8f);
    // One second of stereo: 44100 frames of two samples, 88200 in all.
    std::vector<int16_t> ref(44100 * 2);
    reference.render(ref.data(), 44100);

    // The device ran a little before the sound started: line the two up at the first sound.
    auto firstSound = [](const std::vector<int16_t>& s) {
        // An all-zero buffer gives its own size, which is how the check on a below recognises
        // silence.
        size_t i = 0;
        while (i < s.size() && s[i] == 0) ++i;
        return i;
    };
    const size_t a = firstSound(out), b = firstSound(ref);
    ASSERT_LT(a, out.size()) << "the device wrote only silence";
    // Keeps the unsigned a - b from wrapping around. With a = 1000 and b = 200, reference sample 0
    // is compared with device sample 800.
    ASSERT_GE(a, b);
    // Compares only where both buffers have data: what the device wrote from the shifted start on,
    // and at most the second that was rendered.
    const size_t n = std::min(out.size() - (a - b), ref.size());
    ASSERT_GT(n, size_t(4410 * 2)) << "less than 0.1 s was written";
    size_t differ = 0;
    for (size_t i = 0; i < n; ++i) differ += out[a - b + i] != ref[i];
    EXPECT_EQ(differ, 0u) << "of " << n << " samples";
}
