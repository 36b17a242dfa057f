// Keyframe timelines: interpolation, speed, delay, loops, particle keys, and how a picture
// applies a playing timeline to its sprite.
#include "PictureFixture.h"
#include "widgets/cAnimateClip.h"
#include "widgets/cTimeLine.h"
#include "engine/AutoreleasePool.h"
#include "engine/ParticleSystem.h"

using engine::Vec2;

namespace {

// Wraps one TimeLine element in a Root, because loadFromXml() is given the root and looks for the
// TimeLine child in it. `attrs` is pasted in as it stands, so its quotes must already be part of
// the string; empty attributes or tracks still give a valid element.
std::string timelineXml(const std::string& attrs, const std::string& tracks) {
    return "<Root><TimeLine " + attrs + ">" + tracks + "</TimeLine></Root>";
}

// Two keys one second apart, so x moves at 100 and y at 50 per second: half a second gives (50,
// 25). The expected positions in the tests below are worked out from these numbers, so a change
// here changes them too.
const std::string kPosTrack = "<Pos><K Pos=\"0 0\" Frame=\"0\"/><K Pos=\"100 50\" Frame=\"1\"/></Pos>";

// Advances `tl` by `total` seconds in steps of `dt`, checking for the end after each step.
void run(cTimeLine& tl, float total, float dt = 0.05f) {
    // The small margin stops float rounding in `t` from adding one step too many: a total of 0.25
    // with steps of 0.05 must give five steps, even if the fifth sum lands just under 0.25.
    for (float t = 0.f; t < total - 1e-6f; t += dt) {
        tl.math(dt);
        // Comes after math() because the end is seen from the track flags that math() clears. Once
        // a timeline has stopped here, the remaining steps leave its values alone.
        tl.chkFinish();
    }
}

}  // namespace

TEST(TimeLine, MissingElementLeavesAnEmptyTimelineThatFinishesAtOnce) {
    XmlText doc("<Root><Other/></Root>");
    cTimeLine tl;
    EXPECT_FALSE(tl.loadFromXml(doc.root()));
    // A null root is accepted and reported in the same way as a root without a TimeLine.
    EXPECT_FALSE(tl.loadFromXml(nullptr));
    // Starting does not look at whether there is anything to play. The timeline counts as playing
    // until chkFinish() finds no track that holds it.
    tl.startPlay();
    EXPECT_TRUE(tl.isPlaying());
    tl.chkFinish();
    EXPECT_FALSE(tl.isPlaying());
}

TEST(TimeLine, ReadsAttributesAndEveryTrack) {
    XmlText doc(timelineXml("AutoPlay=\"1\" Loop=\"1\" TimeLoop=\"2.5\" Speed=\"2\" Delay=\"0.5\"",
                            kPosTrack +
                                "<Scale><K Scale=\"2 3\" Frame=\"0.5\"/></Scale>"
                                "<Rotate><K Angle=\"45\" Frame=\"0.25\"/><K/></Rotate>"
                                "<Transporent><K Alpha=\"0.5\" Frame=\"1\"/></Transporent>"
                                "<Sound><K Name=\"boom\" Frame=\"0.1\"/></Sound>"
                                "<Particles><K Name=\"spark\" Frame=\"0.2\" Show=\"1\"/></Particles>"));
    cTimeLine tl;
    ASSERT_TRUE(tl.loadFromXml(doc.root()));
    EXPECT_TRUE(tl.autoPlay);
    EXPECT_TRUE(tl.loop);
    EXPECT_FLOAT_EQ(tl.timeLoop, 2.5f);
    EXPECT_FLOAT_EQ(tl.speed, 2.f);
    EXPECT_FLOAT_EQ(tl.delay, 0.5f);
    ASSERT_EQ(tl.tracks.pos.size(), 2u);
    EXPECT_EQ(tl.tracks.pos[1].value, Vec2(100, 50));
    EXPECT_FLOAT_EQ(tl.tracks.pos[1].time, 1.f);
    ASSERT_EQ(tl.tracks.scale.size(), 1u);
    EXPECT_EQ(tl.tracks.scale[0].value, Vec2(2, 3));
    ASSERT_EQ(tl.tracks.rotate.size(), 2u);
    EXPECT_FLOAT_EQ(tl.tracks.rotate[0].value, 45.f);
    EXPECT_FLOAT_EQ(tl.tracks.rotate[1].value, 0.f);  // absent attributes read as 0
    EXPECT_FLOAT_EQ(tl.tracks.rotate[1].time, 0.f);
    EXPECT_FLOAT_EQ(tl.tracks.transporent[0].value, 0.5f);
    ASSERT_EQ(tl.tracks.sound.size(), 1u);
    EXPECT_EQ(tl.tracks.sound[0].name, "boom");
    // Loading keeps just the name. The index stays -1 until setAnimateClip() looks up sounds, or
    // Optimize() looks up particle systems.
    EXPECT_EQ(tl.tracks.sound[0].index, -1);
    ASSERT_EQ(tl.tracks.particle.size(), 1u);
    EXPECT_EQ(tl.tracks.particle[0].name, "spark");
    EXPECT_TRUE(tl.tracks.particle[0].show);
    EXPECT_EQ(tl.tracks.particle[0].index, -1);
}

TEST(TimeLine, LinearInterpolationThenTheTrackFinishes) {
    XmlText doc(timelineXml("", kPosTrack));
    cTimeLine tl;
    ASSERT_TRUE(tl.loadFromXml(doc.root()));
    tl.startPlay();
    EXPECT_TRUE(tl.posOn);
    // A track without keys is not switched on at the start, so it cannot delay the end.
    EXPECT_FALSE(tl.scaleOn);
    tl.math(0.5f);
    EXPECT_NEAR(tl.curPos.x, 50.f, 1e-4f);
    EXPECT_NEAR(tl.curPos.y, 25.f, 1e-4f);
    tl.math(0.5f);
    EXPECT_NEAR(tl.curPos.x, 100.f, 1e-4f);
    EXPECT_NEAR(tl.curPos.y, 50.f, 1e-4f);
    // Reaching the last key's time is not yet the end. At exactly 1 s the value is already (100,
    // 50), but the track stays on until a later math() goes past the key, and chkFinish() stops
    // the timeline after that.
    tl.chkFinish();
    EXPECT_TRUE(tl.isPlaying());
    tl.math(0.1f);
    EXPECT_EQ(tl.curPos, Vec2(100, 50));
    // math() itself just clears the track's flag; the timeline still plays until the chkFinish()
    // below.
    EXPECT_FALSE(tl.posOn);
    tl.chkFinish();
    EXPECT_FALSE(tl.isPlaying());
}

TEST(TimeLine, SpeedAndDelay) {
    struct Case {
        const char* attrs;
        // Set on the timeline after loading and multiplied with the Speed attribute, so either one
        // alone can double the pace.
        float speedFactor;
        // Played in steps of 0.05 s. With Speed 2, 0.25 s is five steps of 0.1, which is 0.5 s of
        // track time and x = 50. With Delay 0.5, 1 s is 20 steps of which 11 move the track: 0.55
        // s, so x = 55.
        float after;     // seconds of frame time
        float expectX;   // curPos.x
    } cases[] = {
        {"Speed=\"2\"", 1.f, 0.25f, 50.f},   // twice as fast
        {"Speed=\"2\"", 1.f, 0.5f, 100.f},   // done in half the time
        {"", 2.f, 0.25f, 50.f},              // the clip's factor multiplies as well
        {"Speed=\"0.5\" Delay=\"0\"", 1.f, 1.f, 50.f},
        {"Delay=\"0.5\"", 1.f, 0.45f, 0.f},  // still waiting: the first segment's start
        {"Delay=\"0.5\"", 1.f, 1.0f, 55.f},  // tracks started one step before the delay ended
        {"Speed=\"2\" Delay=\"0.5\"", 1.f, 0.2f, 0.f},  // the delay counts scaled time
    };
    for (const Case& c : cases) {
        XmlText doc(timelineXml(c.attrs, kPosTrack));
        cTimeLine tl;
        ASSERT_TRUE(tl.loadFromXml(doc.root()));
        tl.speedFactor = c.speedFactor;
        tl.startPlay();
        run(tl, c.after);
        // The tolerance is wider than in the tests with one or two steps, since up to 20 float
        // additions lie behind the value.
        EXPECT_NEAR(tl.curPos.x, c.expectX, 1e-3f) << c.attrs << " after " << c.after;
    }
}

// Sound keys do not keep a timeline alive. The first check stops it although key "b" at 0.5 s is
// still waiting, so a sound that must be heard late needs another track that lasts long enough.
TEST(TimeLine, OnlySoundKeysStopAtTheFirstCheck) {
    XmlText doc(timelineXml("", "<Sound><K Name=\"a\" Frame=\"0\"/><K Name=\"b\" Frame=\"0.5\"/></Sound>"));
    cTimeLine tl;
    ASSERT_TRUE(tl.loadFromXml(doc.root()));
    tl.startPlay();
    EXPECT_TRUE(tl.soundOn);
    tl.math(0.05f);
    EXPECT_EQ(tl.soundIndex, 1);  // the first key fired
    tl.chkFinish();
    EXPECT_FALSE(tl.isPlaying());
    tl.math(1.f);
    EXPECT_EQ(tl.soundIndex, 1);  // a stopped timeline does not move
}

// One math() call fires at most one sound key, even if several are due. The three keys at time 0
// therefore need three calls: the index goes to 1, then 2, and the third call leaves it at 2 and
// switches the track off.
TEST(TimeLine, SoundKeysFireOneAtATime) {
    XmlText doc(timelineXml("", "<Sound><K Frame=\"0\"/><K Frame=\"0\"/><K Frame=\"0\"/></Sound>"));
    cTimeLine tl;
    ASSERT_TRUE(tl.loadFromXml(doc.root()));
    tl.startPlay();
    tl.math(1.f);
    EXPECT_EQ(tl.soundIndex, 1);
    // A step of zero seconds is enough to fire the next key that is already due.
    tl.math(0.f);
    tl.math(0.f);
    EXPECT_EQ(tl.soundIndex, 2);  // stays on the last key
    EXPECT_FALSE(tl.soundOn);
}

TEST(TimeLine, LoopRestartsInTheFrameItFinishes) {
    XmlText doc(timelineXml("Loop=\"1\"", kPosTrack));
    cTimeLine tl;
    ASSERT_TRUE(tl.loadFromXml(doc.root()));
    tl.startPlay();
    tl.math(1.1f);
    EXPECT_FALSE(tl.posOn);
    tl.chkFinish();
    EXPECT_TRUE(tl.isPlaying());
    EXPECT_TRUE(tl.posOn);
    // The restart sets the play time to zero and drops the 0.1 s by which the step ran past the
    // last key. That is why the next half second gives x = 50 and not 60.
    EXPECT_FLOAT_EQ(tl.playTime, 0.f);
    tl.math(0.5f);
    EXPECT_NEAR(tl.curPos.x, 50.f, 1e-4f);
}

// With Loop set, chkFinish() compares the time since the start, delay included, with timeLoop.
// Here that is 0.1 + 1.2 = 1.3 s: more than 0.5, so it restarts, but less than 2, so the timeline
// stops instead of waiting for the rest.
TEST(TimeLine, TimeLoopRestartsOnlyAfterItsTime) {
    struct Case {
        float timeLoop;
        bool restarts;
    } cases[] = {{0.5f, true}, {2.f, false}};
    for (const Case& c : cases) {
        XmlText doc(timelineXml("Loop=\"1\" Delay=\"0.2\"", kPosTrack));
        cTimeLine tl;
        ASSERT_TRUE(tl.loadFromXml(doc.root()));
        tl.timeLoop = c.timeLoop;
        tl.startPlay();
        tl.math(0.1f);  // in the delay
        // Longer than the track's one second, so the track is finished when chkFinish() looks at
        // it.
        tl.math(1.2f);
        tl.chkFinish();
        EXPECT_EQ(tl.isPlaying(), c.restarts) << c.timeLoop;
        if (!c.restarts) continue;
        // The old elapsed time is kept, so the repetition has no delay.
        EXPECT_NEAR(tl.elapsed, 1.3f, 1e-5f);
        // Moves at once to x = 10 despite the Delay of 0.2, because the kept 1.3 s already lies
        // beyond it.
        tl.math(0.1f);
        EXPECT_NEAR(tl.curPos.x, 10.f, 1e-3f);
    }
}

// With one key there is nothing to interpolate, so the key's own time is not waited for: the angle
// set at 0.7 s is there after 0.01 s. Both tracks then switch off, and the first check ends the
// timeline.
TEST(TimeLine, SingleKeyAppliesAtOnce) {
    XmlText doc(timelineXml("", "<Rotate><K Angle=\"30\" Frame=\"0.7\"/></Rotate>"
                                "<Transporent><K Alpha=\"0.25\" Frame=\"0\"/></Transporent>"));
    cTimeLine tl;
    ASSERT_TRUE(tl.loadFromXml(doc.root()));
    tl.startPlay();
    tl.math(0.01f);
    EXPECT_FLOAT_EQ(tl.curRotate, 30.f);
    EXPECT_FLOAT_EQ(tl.curAlpha, 0.25f);
    EXPECT_FALSE(tl.rotateOn);
    EXPECT_FALSE(tl.alphaOn);
    tl.chkFinish();
    EXPECT_FALSE(tl.isPlaying());
}

// The first two keys form a segment of length zero, where a plain division by the length would
// give infinity or NaN. At 0.75 s the timeline is halfway from the key at 0.5 to the key at 1, so
// the scale is 3 + 2 * 0.5 = 4.
TEST(TimeLine, KeysAtTheSameTimeDoNotDivideByZero) {
    XmlText doc(timelineXml("", "<Scale><K Scale=\"1 1\" Frame=\"0.5\"/><K Scale=\"3 3\" Frame=\"0.5\"/>"
                                "<K Scale=\"5 5\" Frame=\"1\"/></Scale>"));
    cTimeLine tl;
    ASSERT_TRUE(tl.loadFromXml(doc.root()));
    tl.startPlay();
    tl.math(0.5f);
    EXPECT_TRUE(std::isfinite(tl.curScale.x));
    tl.math(0.25f);
    EXPECT_NEAR(tl.curScale.x, 4.f, 1e-4f);
}

// A second startPlay() must not rewind: the play time stays at 0.5. To begin again, the timeline
// has to be stopped first.
TEST(TimeLine, StartWhilePlayingChangesNothing) {
    XmlText doc(timelineXml("", kPosTrack));
    cTimeLine tl;
    ASSERT_TRUE(tl.loadFromXml(doc.root()));
    tl.startPlay();
    tl.math(0.5f);
    tl.startPlay();
    EXPECT_FLOAT_EQ(tl.playTime, 0.5f);
    tl.stopPlay();
    EXPECT_FALSE(tl.isPlaying());
    EXPECT_NEAR(tl.curPos.x, 50.f, 1e-4f);  // values stay
    tl.math(0.5f);
    EXPECT_NEAR(tl.curPos.x, 50.f, 1e-4f);
}

TEST(TimeLine, OptimizeNeedsAnOwner) {
    XmlText doc(timelineXml("", "<Particles><K Name=\"b\" Frame=\"0\" Show=\"1\"/>"
                                "<K Name=\"zzz\" Frame=\"0\"/></Particles>"));
    cTimeLine tl;
    ASSERT_TRUE(tl.loadFromXml(doc.root()));
    // Without an owner there is no particle list to search, so the call leaves `optimized` false
    // and a later call can still do the work.
    tl.Optimize();
    EXPECT_FALSE(tl.optimized);
    EXPECT_EQ(tl.tracks.particle[0].index, -1);
    cPicture* owner = cPicture::create();
    // The entries need no real particle system, since the lookup goes by name.
    owner->particles.resize(2);
    owner->particles[0].name = "a";
    owner->particles[1].name = "b";
    tl.owner = owner;
    tl.Optimize();
    EXPECT_TRUE(tl.optimized);
    EXPECT_EQ(tl.tracks.particle[0].index, 1);
    EXPECT_EQ(tl.tracks.particle[1].index, 0);  // unknown names fall back to the first entry
    // Without an animate clip no sound key resolves.
    tl.setAnimateClip(nullptr);
    EXPECT_EQ(tl.clip, nullptr);
    // No frame loop runs in this test, so the pool is cleared by hand, after the last use of
    // `owner`.
    engine::AutoreleasePool::current().clear();
}

TEST_F(PictureTest, ParticleKeysStartAndStopThePicturesSystems) {
    const std::string spark = dataFile("spark.xml");
    // The Pos track does not move the sprite. Its last key at 0.5 s keeps the timeline playing
    // beyond both particle keys, at 0.1 and 0.3 s.
    cPicture* p = load(pictureXml(texAttr("badge.png"),
                                  "<Particles><A Name=\"smoke\" File=\"" + spark + "\"/><B Name=\"fire\" File=\"" +
                                      spark +
                                      "\"/></Particles>"
                                      "<TimeLine AutoPlay=\"1\"><Pos><K Pos=\"0 0\" Frame=\"0\"/><K Pos=\"0 0\" "
                                      "Frame=\"0.5\"/></Pos><Particles><K Name=\"fire\" Frame=\"0.1\" Show=\"1\"/>"
                                      "<K Name=\"fire\" Frame=\"0.3\" Show=\"0\"/></Particles></TimeLine>"));
    ASSERT_NE(p, nullptr);
    engine::ParticleSystem* fire = p->particles[1].system;
    engine::ParticleSystem* smoke = p->particles[0].system;
    ASSERT_NE(fire, nullptr);
    p->showPicture();
    // Showing the picture resolves the key names before the first frame runs; "fire" is the second
    // entry and gets index 1.
    EXPECT_TRUE(p->timeline.optimized);
    EXPECT_EQ(p->timeline.tracks.particle[0].index, 1);
    // Three frames reach 0.15 s, past the Show key at 0.1. Four more reach 0.35 s, past the key at
    // 0.3 that stops the system.
    frames(3, 0.05f);
    EXPECT_TRUE(fire->isVisible());
    EXPECT_TRUE(fire->isActive());
    // A system that no key names stays hidden.
    EXPECT_FALSE(smoke->isVisible());
    frames(4, 0.05f);
    EXPECT_FALSE(fire->isActive());
}

TEST_F(PictureTest, PlayingTimelineDrivesTheSprite) {
    cPicture* p = load(pictureXml(texAttr("badge.png") + "Pos=\"200 100\" Rotate=\"10\"",
                                  "<TimeLine AutoPlay=\"1\">" + kPosTrack +
                                      "<Rotate><K Angle=\"0\" Frame=\"0\"/><K Angle=\"90\" Frame=\"1\"/></Rotate>"
                                      "<Scale><K Scale=\"1 1\" Frame=\"0\"/><K Scale=\"3 2\" Frame=\"1\"/></Scale>"
                                      "<Transporent><K Alpha=\"1\" Frame=\"0\"/><K Alpha=\"0\" Frame=\"1\"/>"
                                      "</Transporent></TimeLine>"));
    ASSERT_NE(p, nullptr);
    p->timeline.basePos = Vec2(5, 5);
    p->showPicture();
    EXPECT_TRUE(p->timeline.isPlaying());
    frames(10, 0.05f);
    // Position is a sum: the picture's own place, the timeline's basePos and the current track
    // value. Rotation is added to the picture's own as well, while the scale here equals the track
    // value.
    EXPECT_NEAR(p->sprite->getPositionX(), 200.f + 5.f + 50.f, 1e-3f);
    EXPECT_NEAR(p->sprite->getPositionY(), 100.f + 5.f + 25.f, 1e-3f);
    EXPECT_NEAR(p->sprite->getRotation(), 10.f + 45.f, 1e-3f);
    EXPECT_NEAR(p->sprite->getScaleX(), 2.f, 1e-4f);
    EXPECT_NEAR(p->sprite->getScaleY(), 1.5f, 1e-4f);
    // Alpha is 0.5 halfway, and 0.5 * 255 = 127.5 is cut down to 127, not rounded up.
    EXPECT_EQ(p->sprite->getOpacity(), 127);
    // Makes 22 frames, or 1.1 s, so the tracks are past their last key at 1 s and the timeline has
    // ended.
    frames(12, 0.05f);
    EXPECT_FALSE(p->timeline.isPlaying());
    EXPECT_FLOAT_EQ(p->sprite->getRotation(), 10.f);  // the picture's own rotation returns
    // Unlike the rotation, the last alpha stays on the sprite after the end, so a fade-out does
    // not jump back.
    EXPECT_EQ(p->sprite->getOpacity(), 0);
}

TEST_F(PictureTest, TimelineWithoutAutoPlayWaitsForItsStart) {
    cPicture* p = load(pictureXml(texAttr("badge.png"), "<TimeLine>" + kPosTrack + "</TimeLine>"));
    p->showPicture();
    EXPECT_FALSE(p->timeline.isPlaying());
    p->timeline.startPlay();
    frames(10, 0.05f);
    EXPECT_NEAR(p->sprite->getPositionX(), 50.f, 1e-3f);
}

TEST_F(PictureTest, SetTimeLineCopiesAndTakesOwnership) {
    XmlText doc(timelineXml("Speed=\"3\"", kPosTrack));
    cTimeLine tl;
    ASSERT_TRUE(tl.loadFromXml(doc.root()));
    cPicture* p = load(pictureXml(texAttr("badge.png")));
    // The picture gets its own copy and becomes the owner of that copy alone. The source keeps a
    // null owner and may be a local variable, as here.
    p->SetTimeLine(tl);
    EXPECT_EQ(p->timeline.owner, p);
    EXPECT_FLOAT_EQ(p->timeline.speed, 3.f);
    EXPECT_EQ(p->timeline.tracks.pos.size(), 2u);
    EXPECT_EQ(tl.owner, nullptr);
}

TEST_F(PictureTest, SoundKeysPlayTheClipsSounds) {
    XmlText clipDoc("<Clip><Sounds><S Name=\"click\"><Sound file=\"sounds/click.wav\"/></S>"
                    "<T Name=\"other\"><Sound file=\"sounds/music_alt.wav\"/></T></Sounds></Clip>");
    cAnimateClip* clip = cAnimateClip::create();
    scene->addChild(clip);
    ASSERT_TRUE(clip->loadFromXML(clipDoc.root()));
    XmlText doc(timelineXml("", kPosTrack +
                                    "<Sound><K Name=\"click\" Frame=\"0\"/><K Name=\"nope\" Frame=\"0.1\"/>"
                                    "<K Name=\"other\" Frame=\"0.2\"/><K Name=\"click\" Frame=\"2\"/></Sound>"));
    cTimeLine tl;
    ASSERT_TRUE(tl.loadFromXml(doc.root()));
    // The clip must be loaded before this call, which turns key names into positions in the clip's
    // sound list. The Name attribute counts and not the tag: "other" sits in a T element and still
    // gets index 1.
    tl.setAnimateClip(clip);
    EXPECT_EQ(tl.clip, clip);
    EXPECT_EQ(tl.tracks.sound[0].index, 0);
    EXPECT_EQ(tl.tracks.sound[1].index, -1);  // unknown to the clip: plays nothing
    EXPECT_EQ(tl.tracks.sound[2].index, 1);
    // Empties the record so that the list below holds just the calls made while the timeline runs.
    audio.clearCalls();
    tl.startPlay();
    // Longer than the one-second position track. The unknown key at 0.1 s is passed over and does
    // not hold back the one at 0.2 s.
    run(tl, 1.5f);
    std::vector<std::string> played;
    for (const AudioCall& c : audio.calls())
        if (c.op == "play") played.push_back(c.file);
    // The key at 2 s never fires: the timeline ends with its position track.
    EXPECT_EQ(played, (std::vector<std::string>{"sounds/click.wav", "sounds/music_alt.wav"}));
    EXPECT_FALSE(tl.isPlaying());
}
