// Music cross-fades, the sound switches and sound descriptions, on a recording audio engine.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "audio/FakeAudioEngine.h"
#include "audio/cMusic.h"
#include "audio/cMusicControl.h"
#include "audio/cSoundSwitches.h"
#include "data/cXmlNode.h"

namespace {

const char* kMusicA = "sounds/music_loop.wav";
const char* kMusicB = "sounds/music_alt.wav";
const char* kClick = "sounds/click.wav";

// Stands in for the stored settings: both switches start on, and both setters share one write
// counter, so two toggles of the music switch must leave writes at exactly 2.
class MemorySwitches : public cSoundSwitches {
public:
    bool isMusicPlayEnable() override { return music; }
    bool isSoundPlayEnable() override { return sound; }
    void setMusicPlay(bool e) override { music = e; ++writes; }
    void setSoundPlay(bool e) override { sound = e; ++writes; }
    bool music = true, sound = true;
    int writes = 0;
};

// The channel is left at the value cMusic gives it, so a sound built here has not been started;
// tests that need a stale channel number assign one by hand.
cMusic makeSound(const char* file, bool music, bool loop) {
    cMusic m;
    m.file = file;
    m.music = music;
    m.loop = loop;
    return m;
}

// The descriptions under test get no pointer to the controller: Play and Stop reach it through the
// static cMusicControl::m_this, so a controller must exist before music can start. SetUp creates
// it once the members are built, and TearDown releases it while the switches it was given still
// exist.
class MusicTest : public ::testing::Test {
protected:
    void SetUp() override { control = new cMusicControl(&switches); }
    void TearDown() override { control->release(); }

    // Runs the controller for `seconds` in steps of `dt`.
    void run(float seconds, float dt = 0.05f) {
        // The small margin keeps a sum of dt that lands a hair below `seconds` from adding a step.
        // run(1.2f) is meant to be 24 updates of 0.05 s; a time that is no multiple of dt is
        // overrun by part of a step.
        for (float t = 0.f; t < seconds - 1e-6f; t += dt) control->update(dt);
    }
    // Searches the list afresh on each call, because an update can remove entries. A null result
    // means the controller no longer holds that channel, which is how the tests see that a
    // fade-out has ended; do not keep the pointer across an update.
    const sMusicPlay* track(int id) const {
        for (const sMusicPlay& t : control->getTracks())
            if (t.audioId == id) return &t;
        return nullptr;
    }
    float volume(int id) const { return audio.getVolume(id); }

    FakeAudioEngine audio;
    MemorySwitches switches;
    cMusicControl* control = nullptr;
};

TEST_F(MusicTest, ControllerIsTheSingletonAndReadsTheSwitches) {
    EXPECT_EQ(cMusicControl::m_this, control);
    EXPECT_TRUE(control->isMusicPlayEnable());
    EXPECT_TRUE(control->isSoundPlayEnable());

    MemorySwitches off;
    off.music = false;
    off.sound = false;
    cMusicControl* second = new cMusicControl(&off);
    EXPECT_FALSE(second->isMusicPlayEnable());
    EXPECT_FALSE(second->isSoundPlayEnable());
    // Releasing the second controller clears m_this although the first one is still alive. The
    // first is therefore released too and a new one made, so that TearDown has a live controller
    // to release.
    second->release();
    EXPECT_EQ(cMusicControl::m_this, nullptr);
    control->release();
    control = new cMusicControl(&switches);
}

TEST_F(MusicTest, CrossFadeFromFullTrackToNewOne) {
    cMusic first = makeSound(kMusicA, true, true);
    first.Play();
    ASSERT_GE(first.channel, 0);
    EXPECT_FLOAT_EQ(volume(first.channel), 0.f);  // silent until the first update
    // More than the one second a fade-in takes, so the track has passed from fading in to full
    // before the second one starts.
    run(1.2f);
    ASSERT_NE(track(first.channel), nullptr);
    EXPECT_EQ(track(first.channel)->status, MusicFull);
    EXPECT_FLOAT_EQ(volume(first.channel), 1.f);

    cMusic second = makeSound(kMusicB, true, true);
    second.Play();
    ASSERT_GE(second.channel, 0);
    // Both statuses change inside second.Play(), before any update has run; updates then only move
    // the volumes.
    EXPECT_EQ(track(first.channel)->status, MusicFadeOut);
    EXPECT_EQ(track(second.channel)->status, MusicFadeIn);

    // Quarter seconds add up exactly in binary, so the halfway point is exact: the new track is at
    // 0.5 and the old one at 1 - 0.5 = 0.5.
    control->update(0.25f);
    control->update(0.25f);
    EXPECT_FLOAT_EQ(volume(first.channel), 0.5f);
    EXPECT_FLOAT_EQ(volume(second.channel), 0.5f);

    control->update(0.5f);  // exactly 1 s: the new track is at 1.0 but still fading in
    EXPECT_FLOAT_EQ(volume(second.channel), 1.f);
    EXPECT_EQ(track(second.channel)->status, MusicFadeIn);
    // At exactly 1 s the old track is already silent but still listed, since a fade ends when its
    // timer goes past one second, not when it reaches it.
    EXPECT_FLOAT_EQ(volume(first.channel), 0.f);
    EXPECT_NE(track(first.channel), nullptr);

    // The timers now stand at 1.01 s, so this single update stops the old channel, drops its entry
    // and marks the new track full.
    control->update(0.01f);  // just over 1 s
    EXPECT_EQ(track(first.channel), nullptr);
    EXPECT_EQ(audio.state(first.channel), engine::AudioState::Stopped);
    EXPECT_EQ(track(second.channel)->status, MusicFull);
    EXPECT_FLOAT_EQ(volume(second.channel), 1.f);
    EXPECT_EQ(control->getTracks().size(), 1u);
}

// Registers channels straight from the audio engine, without cMusic, to check the fade formula
// alone: the new track's volume is the elapsed time and the old one's is 1 minus it, so 0.3 s
// gives 0.3 and 0.7.
TEST_F(MusicTest, FadeVolumesFollowTimeLinearly) {
    struct Case {
        float elapsed;
        float in, out;
    };
    const Case cases[] = {{0.1f, 0.1f, 0.9f}, {0.3f, 0.3f, 0.7f}, {0.75f, 0.75f, 0.25f}};
    for (const Case& c : cases) {
        control->PlayMusic(audio.play(kMusicA, true, 1.f));
        // The engine's `next` has already moved past the id it just handed out, so the id of this
        // play is one less. It has to be read before the next play.
        int oldId = audio.next - 1;
        run(1.1f);
        control->PlayMusic(audio.play(kMusicB, true, 0.f));
        int newId = audio.next - 1;
        control->update(c.elapsed);
        EXPECT_NEAR(volume(newId), c.in, 1e-5) << c.elapsed;
        EXPECT_NEAR(volume(oldId), c.out, 1e-5) << c.elapsed;
        // Empties the list for the next case: everything starts to fade out here and 1.1 s later
        // is gone. A track left over would otherwise take part in the following cross-fade.
        control->StopStatusMusic(-1);
        run(1.1f);
        EXPECT_TRUE(control->getTracks().empty());
    }
}

TEST_F(MusicTest, ThirdTrackRestartsFadeOutOfTheOthers) {
    cMusic a = makeSound(kMusicA, true, true);
    cMusic b = makeSound(kMusicB, true, true);
    // The same file as `a` on purpose: tracks are told apart by channel, not by file, so both can
    // be listed at once.
    cMusic c = makeSound(kMusicA, true, true);
    a.Play();
    run(1.1f);
    b.Play();
    control->update(0.4f);  // a at 0.6, b at 0.4
    c.Play();
    ASSERT_EQ(control->getTracks().size(), 3u);
    EXPECT_EQ(track(a.channel)->status, MusicFadeOut);
    EXPECT_FLOAT_EQ(track(a.channel)->fadeTime, 0.f);
    EXPECT_EQ(track(b.channel)->status, MusicFadeOut);
    EXPECT_FLOAT_EQ(track(b.channel)->fadeTime, 0.f);
    EXPECT_EQ(track(c.channel)->status, MusicFadeIn);
    // The third start reset both old timers to 0, so 0.1 s later each old track is at 1 - 0.1 =
    // 0.9. That means `a` jumps up from 0.6 and `b` from 0.4.
    control->update(0.1f);
    // The fade-out starts again from full volume, not from where it was.
    EXPECT_FLOAT_EQ(volume(a.channel), 0.9f);
    EXPECT_FLOAT_EQ(volume(b.channel), 0.9f);
    EXPECT_FLOAT_EQ(volume(c.channel), 0.1f);
    // Oldest first.
    EXPECT_EQ(control->getTracks()[0].audioId, a.channel);
    EXPECT_EQ(control->getTracks()[2].audioId, c.channel);
}

TEST_F(MusicTest, PlayMusicWithKnownIdChangesNothing) {
    cMusic a = makeSound(kMusicA, true, true);
    cMusic b = makeSound(kMusicB, true, true);
    a.Play();
    run(1.1f);
    b.Play();
    control->update(0.3f);
    // One known id is fading out and the other fading in. If registering again restarted a fade,
    // the timers checked below would be 0 instead of 0.3.
    control->PlayMusic(a.channel);
    control->PlayMusic(b.channel);
    control->PlayMusic(-1);  // a failed start is never registered
    ASSERT_EQ(control->getTracks().size(), 2u);
    EXPECT_FLOAT_EQ(track(a.channel)->fadeTime, 0.3f);
    EXPECT_EQ(track(b.channel)->status, MusicFadeIn);
    EXPECT_FLOAT_EQ(track(b.channel)->fadeTime, 0.3f);
}

// Play looks at whether the description's channel is still in the controller's list, whatever its
// status. A track that is being faded out can therefore not be brought back; it has to leave the
// list first and then starts on a new channel.
TEST_F(MusicTest, PlayOfTrackStillInListDoesNothingUntilItLeaves) {
    cMusic a = makeSound(kMusicA, true, true);
    cMusic b = makeSound(kMusicB, true, true);
    a.Play();
    const int firstChannel = a.channel;
    a.Play();  // fading in
    control->update(1.1f);
    a.Play();  // full
    b.Play();
    control->update(0.2f);
    a.Play();  // being faded out by b's start
    EXPECT_EQ(a.channel, firstChannel);
    // One start for `a` and one for `b`; the three repeated calls on `a` added none.
    EXPECT_EQ(audio.started(), 2);
    // With the 0.2 s before it, this makes 1.2 s of fade-out, enough for `a` to leave the list.
    run(1.0f);
    EXPECT_EQ(track(firstChannel), nullptr);
    a.Play();
    EXPECT_NE(a.channel, firstChannel);
    EXPECT_EQ(audio.started(), 3);
    EXPECT_EQ(track(a.channel)->status, MusicFadeIn);
    EXPECT_EQ(track(b.channel)->status, MusicFadeOut);
}

TEST_F(MusicTest, StopOfAnyMusicFadesAllMusic) {
    cMusic a = makeSound(kMusicA, true, true);
    cMusic b = makeSound(kMusicB, true, true);
    a.Play();
    run(1.1f);
    b.Play();
    // Lets the fade-out of `a` finish, so `b` is the one track left when `a` is stopped below.
    run(1.1f);
    ASSERT_EQ(control->getTracks().size(), 1u);
    const int bChannel = b.channel;
    // `a` left the list long ago, but its channel is still set: stopping it fades b.
    a.Stop();
    EXPECT_EQ(a.channel, -1);
    EXPECT_EQ(track(bChannel)->status, MusicFadeOut);
    run(1.1f);
    EXPECT_TRUE(control->getTracks().empty());
    EXPECT_EQ(audio.state(bChannel), engine::AudioState::Stopped);
    EXPECT_EQ(b.channel, bChannel);  // only the stopped description forgets its channel
}

TEST_F(MusicTest, MusicSwitchPausesAndResumesTracksOnly) {
    cMusic a = makeSound(kMusicA, true, true);
    a.Play();
    control->update(0.5f);
    // The call toggles the switch and returns the new muted state: true here, when music goes off,
    // and false on the second call, when it comes back on.
    EXPECT_TRUE(control->setMusicMute());
    EXPECT_FALSE(switches.music);
    EXPECT_EQ(audio.state(a.channel), engine::AudioState::Paused);

    // While off: a new description starts nothing; the paused volume is left alone.
    cMusic silent = makeSound(kMusicB, true, true);
    silent.Play();
    EXPECT_EQ(silent.channel, -1);
    EXPECT_EQ(audio.started(), 1);
    // The fade timer moves on from 0.5 to 0.8 s while the volume stays at the 0.5 it had when
    // paused, so time spent muted counts towards the fade.
    control->update(0.3f);
    EXPECT_FLOAT_EQ(volume(a.channel), 0.5f);
    EXPECT_FLOAT_EQ(track(a.channel)->fadeTime, 0.8f);  // timers keep running

    EXPECT_FALSE(control->setMusicMute());
    EXPECT_TRUE(switches.music);
    EXPECT_EQ(audio.state(a.channel), engine::AudioState::Playing);
    EXPECT_EQ(audio.started(), 1);
    EXPECT_EQ(switches.writes, 2);
}

TEST_F(MusicTest, FadeOutEndingDuringPauseDoesNotStopTheChannel) {
    cMusic a = makeSound(kMusicA, true, true);
    a.Play();
    control->update(1.1f);
    control->setMusicMute();
    // Starts a fade-out on a paused channel. After 1.2 s the entry is gone, yet no stop was sent
    // and the channel stays paused.
    a.Stop();
    run(1.2f);
    EXPECT_TRUE(control->getTracks().empty());
    // The number 0 is the first channel of a fresh engine. It is written out because a.Stop() has
    // already reset a.channel to -1.
    EXPECT_FALSE(audio.logged("stop " + std::to_string(0)));
    EXPECT_EQ(audio.state(0), engine::AudioState::Paused);
}

TEST_F(MusicTest, SoundSwitchGatesNewEffectsOnly) {
    cMusic loopFx = makeSound(kClick, false, true);
    loopFx.Play();
    ASSERT_GE(loopFx.channel, 0);
    // An effect starts at full volume at once; the silent start and fade-in belong to music.
    EXPECT_FLOAT_EQ(volume(loopFx.channel), 1.f);

    EXPECT_TRUE(control->setSoundMute());
    EXPECT_FALSE(switches.sound);
    EXPECT_EQ(audio.state(loopFx.channel), engine::AudioState::Playing);

    cMusic fx = makeSound(kClick, false, false);
    fx.Play();
    EXPECT_EQ(fx.channel, -1);
    // A stale number is planted so that the next check can tell a channel reset by the refused
    // ManualPlay from one that was left untouched.
    fx.channel = 5;
    EXPECT_EQ(fx.ManualPlay(false), -1);
    EXPECT_EQ(fx.channel, -1);
    EXPECT_EQ(audio.started(), 1);

    EXPECT_FALSE(control->setSoundMute());
    EXPECT_TRUE(switches.sound);
    EXPECT_GE(fx.ManualPlay(true), 0);
    // The description says loop = false, so the looping here comes from the argument of
    // ManualPlay.
    EXPECT_TRUE(audio.isLoop(fx.channel));
}

TEST_F(MusicTest, LoopingEffectStartsOnceNonLoopingEveryTime) {
    cMusic loopFx = makeSound(kClick, false, true);
    loopFx.Play();
    const int ch = loopFx.channel;
    // While a looping effect is still playing, another Play keeps its channel and starts nothing.
    // After Stop the channel is -1, so the Play further down gets a new one.
    loopFx.Play();
    EXPECT_EQ(loopFx.channel, ch);
    EXPECT_EQ(audio.started(), 1);
    loopFx.Stop();
    EXPECT_EQ(loopFx.channel, -1);
    EXPECT_TRUE(audio.logged("loop " + std::to_string(ch) + " off"));
    EXPECT_EQ(audio.state(ch), engine::AudioState::Stopped);
    loopFx.Play();
    EXPECT_NE(loopFx.channel, ch);

    cMusic once = makeSound(kClick, false, false);
    once.Play();
    const int firstCopy = once.channel;
    once.Play();
    EXPECT_NE(once.channel, firstCopy);  // copies overlap; the latest is kept
    EXPECT_EQ(audio.state(firstCopy), engine::AudioState::Playing);
    EXPECT_FALSE(audio.isLoop(once.channel));
}

TEST_F(MusicTest, StopOfEffectThatEndedTouchesNoChannel) {
    cMusic fx = makeSound(kClick, false, false);
    fx.Play();
    audio.finish(fx.channel);
    // Cleared after the effect has ended, so whatever Stop sends to the engine would be the sole
    // entry in the log.
    audio.log.clear();
    fx.Stop();
    EXPECT_EQ(fx.channel, -1);
    EXPECT_TRUE(audio.log.empty());
    fx.Stop();  // negative channel: nothing
    EXPECT_TRUE(audio.log.empty());
}

TEST_F(MusicTest, ManualSetVolumeClampsOnlyBelowZero) {
    cMusic fx = makeSound(kClick, false, false);
    const int ch = fx.ManualPlay(true);
    ASSERT_GE(ch, 0);
    struct Case {
        float given, expected;
    };
    // Values below zero become 0, while 1.5 passes through unchanged: there is no upper limit at
    // this level.
    const Case cases[] = {{-0.3f, 0.f}, {1.5f, 1.5f}, {0.4f, 0.4f}, {0.f, 0.f}};
    for (const Case& c : cases) {
        fx.Manual_setVolume(ch, c.given);
        EXPECT_FLOAT_EQ(volume(ch), c.expected) << c.given;
    }
    audio.log.clear();
    // Neither a negative channel nor one that has finished may reach the engine; the log must stay
    // empty after both calls.
    fx.Manual_setVolume(-1, 0.5f);
    audio.finish(ch);
    fx.Manual_setVolume(ch, 0.5f);
    EXPECT_TRUE(audio.log.empty());
}

TEST_F(MusicTest, ManualStopOfOwnAndOtherChannels) {
    cMusic fx = makeSound(kClick, false, false);
    const int a = fx.ManualPlay(true);
    const int b = fx.ManualPlay(true);
    // The second ManualPlay overwrites the stored channel while the first copy goes on playing.
    // Stopping `a` by number therefore leaves fx.channel alone, and stopping `b`, the stored one,
    // resets it to -1.
    ASSERT_EQ(fx.channel, b);
    EXPECT_FALSE(fx.ManualStop(-1));
    EXPECT_TRUE(fx.ManualStop(a));
    EXPECT_EQ(audio.state(a), engine::AudioState::Stopped);
    EXPECT_FALSE(audio.isLoop(a));
    EXPECT_EQ(fx.channel, b);
    EXPECT_TRUE(fx.ManualStop(b));
    EXPECT_EQ(fx.channel, -1);
    EXPECT_TRUE(fx.ManualStop(b));  // already stopped: still true, nothing applied
}

TEST_F(MusicTest, MissingFilesGiveNegativeChannelsAndBlockNothing) {
    cMusic fx = makeSound("sounds/none.wav", false, true);
    fx.Play();
    EXPECT_LT(fx.channel, 0);
    EXPECT_FALSE(fx.isPlaying());
    fx.Stop();
    EXPECT_LT(fx.ManualPlay(false), 0);
    fx.Manual_setVolume(fx.channel, 1.f);
    EXPECT_FALSE(fx.ManualStop(fx.channel));

    cMusic noFile;  // a description without its "Sound" element
    noFile.Play();
    EXPECT_LT(noFile.channel, 0);

    cMusic good = makeSound(kMusicA, true, true);
    good.Play();
    run(1.1f);
    cMusic broken = makeSound("sounds/none.wav", true, true);
    broken.Play();
    EXPECT_LT(broken.channel, 0);
    // A music file that cannot start neither fades out the current track nor leaves an
    // entry behind that would keep other unstarted descriptions from playing.
    EXPECT_EQ(control->getTracks().size(), 1u);
    EXPECT_EQ(track(good.channel)->status, MusicFull);
    cMusic other = makeSound(kMusicB, true, true);
    other.Play();
    EXPECT_GE(other.channel, 0);
    run(1.2f);
}

// Runs outside the fixture, so no controller exists. Music needs one to start; an effect does not,
// and Stop still clears a channel number planted by hand.
TEST(MusicWithoutController, MusicStaysSilentEffectsPlayStopResets) {
    FakeAudioEngine audio;
    cMusic m = makeSound(kMusicA, true, true);
    m.Play();
    EXPECT_EQ(m.channel, -1);
    m.channel = 3;
    m.Stop();
    EXPECT_EQ(m.channel, -1);
    cMusic fx = makeSound(kClick, false, false);
    fx.Play();
    EXPECT_GE(fx.channel, 0);
}

// The description is filled with "keep.wav" and loop = true before loading, so an attribute that
// is absent shows up as an unchanged value. Without a "Sound" child, loadXML returns false and
// changes neither.
TEST(MusicXml, ReadsSoundChildAndKeepsAbsentValues) {
    struct Case {
        const char* xml;
        bool ok;
        const char* file;
        bool music, loop;
    };
    const Case cases[] = {
        {"<Music><Sound file=\"sounds/a.wav\" music=\"1\" loop=\"1\"/></Music>", true, "sounds/a.wav", true, true},
        {"<Music><Sound file=\"sounds/b.wav\"/></Music>", true, "sounds/b.wav", false, true},
        {"<Music><Sound/></Music>", true, "keep.wav", false, true},
        {"<Music><Other file=\"x.wav\"/></Music>", false, "keep.wav", false, true},
        {"<Music/>", false, "keep.wav", false, true},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        cXmlNode node(doc.first_child());
        cMusic m;
        m.file = "keep.wav";
        m.loop = true;
        EXPECT_EQ(m.loadXML(&node), c.ok) << c.xml;
        EXPECT_EQ(m.file, c.file) << c.xml;
        EXPECT_EQ(m.music, c.music) << c.xml;
        EXPECT_EQ(m.loop, c.loop) << c.xml;
        EXPECT_EQ(m.channel, -1);
    }
    cMusic m;
    // A null node is a failed load, not a crash.
    EXPECT_FALSE(m.loadXML(nullptr));
}

}  // namespace
