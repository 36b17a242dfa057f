// Animate clips: steps one frame each, control pictures, manual steps, sounds, names, copies.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

#include "platform/headless/HeadlessAudioEngine.h"
#include "widgets/SpriteUV.h"
#include "widgets/cAnimateClip.h"
#include "widgets/cPicture.h"
#include "widgets/cText.h"
#include "data/cXmlNode.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "widgets/WidgetTestContent.h"
#include "support/Frames.h"

namespace {

// Builds animate clips from XML text, steps the engine frame by frame and checks which pictures
// are visible, which step is current and which sounds were played. The usual path is load(), which
// parses the text and adds the clip to a running scene, then startPlay(), which carries out the
// first step, then frame() or stepFrames() to advance. Sounds go to a headless audio engine whose
// recorded calls plays() counts. Some tests depend on the order of the entries in the XML, because
// the clip turns names into list positions.
const std::string kData = std::string(EGG_SOURCE_DIR) + "/tests/widgets/data/";

// The inner text lands inside the Picture element, which is how a picture gets a Text child.
std::string pictureXml(const char* name, const std::string& inner = "") {
    return std::string("<P Name=\"") + name + "\"><Picture Texture=\"" + kData + "bar.png\" Rect=\"0 0 100 20\">" + inner +
           "</Picture></P>";
}

// Three pictures a, b, c; each step hides the previous picture and shows the next one (the
// first hides the last, for loops).
std::string threeSteps(bool loop, const char* firstStepExtra = "") {
    // firstStepExtra becomes attributes of step "one", for instance ManualStep="1". Picture c is
    // the one with a text, so a and c cover both cases of setTextByName.
    return std::string("<Clip Loop=\"") + (loop ? "1" : "0") + "\"><Steps>" +
           "<Step Name=\"one\" " + firstStepExtra + "><Hide><E Name=\"c\"/></Hide><Show><E Name=\"a\"/></Show></Step>"
           "<Step Name=\"two\"><Hide><E Name=\"a\"/></Hide><Show><E Name=\"b\"/></Show></Step>"
           "<Step Name=\"three\"><Hide><E Name=\"b\"/></Hide><Show><E Name=\"c\"/></Show></Step>"
           "</Steps><Pictures>" +
           pictureXml("a") + pictureXml("b") + pictureXml("c", "<Text Fnt=\"" + kFnt + "\" Text=\"c\"/>") +
           "</Pictures></Clip>";
}

// Two sibling elements, to be placed directly inside Clip. Their order matters to the tests:
// "long" is timeline 0 and "beep" is 1, "click" is sound 0 and "none" is 1. "long" ends at 2 and
// "beep" at 0.5, and "beep" keeps its position so that its sound key is all it does.
const char* kTimelines =
    "<Timeline>"
    "<T Name=\"long\"><TimeLine><Pos><K Pos=\"0 0\" Frame=\"0\"/><K Pos=\"100 0\" Frame=\"2\"/></Pos></TimeLine></T>"
    "<T Name=\"beep\"><TimeLine><Pos><K Pos=\"0 0\" Frame=\"0\"/><K Pos=\"0 0\" Frame=\"0.5\"/></Pos>"
    "<Sound><K Name=\"click\" Frame=\"0\"/></Sound></TimeLine></T>"
    "</Timeline>"
    "<Sounds><S Name=\"click\"><Sound file=\"sounds/click.wav\"/></S><S Name=\"none\"/></Sounds>";

class AnimateClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        useTestContent();
        // The engine is given the address of a fixture member, so TearDown has to uninstall it
        // before the fixture goes away.
        engine::AudioEngine::install(&audio);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        // Comes first so that objects which touch audio while being released still find an engine
        // installed.
        releaseTestObjects();
        engine::AudioEngine::install(nullptr);
        // One test moves the content root; putting it back keeps that from reaching tests that run
        // later.
        engine::FileUtils::getInstance().setContentRoot(std::string(EGG_SOURCE_DIR) + "/content");
    }
    // The XML document is destroyed on return while the clip lives on in the scene, so a clip must
    // not keep pointers into it. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    cAnimateClip* load(const std::string& xml) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        cXmlNode node(doc.first_child());
        cAnimateClip* clip = cAnimateClip::create();
        EXPECT_TRUE(clip->loadFromXML(&node));
        scene->addChild(clip);
        return clip;
    }
    void frame(float dt = kFrameDt) { stepFrame(dt); }
    // An unknown name counts as not shown, so a missing picture looks the same as a hidden one.
    static bool shown(cAnimateClip* clip, const char* name) {
        cPicture* p = clip->getPictureByName(name);
        return p && p->isVisible();
    }
    // Gives one character per picture in the order a, b, c, with a dash for one not shown: b alone
    // reads "-b-".
    static std::string visibleSet(cAnimateClip* clip) {
        std::string s;
        for (const char* n : {"a", "b", "c"}) s += shown(clip, n) ? n : "-";
        return s;
    }
    int plays(const char* file) const {
        int n = 0;
        // Each comparison adds 0 or 1, so n ends as the number of matching play calls.
        for (const AudioCall& c : audio.calls()) n += c.op == "play" && c.file == file;
        return n;
    }

    HeadlessAudioEngine audio;
    engine::Scene* scene = nullptr;
};

TEST_F(AnimateClipTest, LoadedClipIsInvisibleWithHiddenNamedPictures) {
    cAnimateClip* clip = load(threeSteps(false));
    EXPECT_FALSE(clip->isVisible());
    ASSERT_EQ(clip->pictures.size(), 3u);
    ASSERT_EQ(clip->getStepCount(), 3);
    EXPECT_EQ(clip->scenario.steps[1].name, "two");
    EXPECT_EQ(clip->scenario.steps[1].hide[0].picture, "a");
    for (const s_scenario_pictures& p : clip->pictures) {
        EXPECT_EQ(p.picture->getParent(), clip);
        EXPECT_FALSE(p.picture->isVisible());
        EXPECT_EQ(p.picture->showState, ShowStateHidden);
    }
    EXPECT_EQ(visibleSet(clip), "---");
}

TEST_F(AnimateClipTest, ThreeStepsOverThreeFramesThenInvisible) {
    cAnimateClip* clip = load(threeSteps(false));
    clip->startPlay();
    EXPECT_TRUE(clip->isVisible());
    EXPECT_TRUE(clip->playing);
    // startPlay carries out step 0 itself: picture a is visible before a frame has passed.
    EXPECT_EQ(clip->currentStep, 0);
    EXPECT_EQ(visibleSet(clip), "a--");
    const struct {
        int step;
        const char* visible;
    } expected[] = {{1, "-b-"}, {2, "--c"}};
    for (const auto& e : expected) {
        frame();
        EXPECT_EQ(clip->currentStep, e.step);
        EXPECT_EQ(visibleSet(clip), e.visible);
        EXPECT_TRUE(clip->isVisible());
    }
    // The third frame finds no step after index 2. The clip stops and hides, but currentStep stays
    // at 2 instead of running past the list.
    frame();
    EXPECT_FALSE(clip->playing);
    EXPECT_FALSE(clip->isVisible());
    EXPECT_EQ(clip->currentStep, 2);
    frame();
    EXPECT_EQ(clip->currentStep, 2);
}

TEST_F(AnimateClipTest, LoopingClipCyclesOneStepPerFrame) {
    cAnimateClip* clip = load(threeSteps(true));
    clip->startPlay();
    // The list starts at 1 because startPlay has already done step 0. Seven frames make two wraps
    // and end on step 1, and step "one" hiding c is what keeps the second lap's pictures right.
    const int expected[] = {1, 2, 0, 1, 2, 0, 1};
    for (int step : expected) {
        frame();
        EXPECT_EQ(clip->currentStep, step);
        EXPECT_TRUE(clip->playing);
    }
    EXPECT_EQ(visibleSet(clip), "-b-");
    clip->HideMenu();  // an invisible clip does not advance
    frame();
    EXPECT_EQ(clip->currentStep, 1);
    // Showing the clip again resumes from step 1, so the next frame gives 2 and not a restart at
    // 0.
    clip->ShowMenu();
    frame();
    EXPECT_EQ(clip->currentStep, 2);
}

TEST_F(AnimateClipTest, ControlPictureHoldsTheStepForItsTimeline) {
    // The Control entry ties the step to picture a: step "wait" cannot end until a's timeline has
    // finished.
    cAnimateClip* clip = load(std::string("<Clip><Steps>") +
                              "<Step Name=\"wait\"><Show><E Name=\"a\" Timeline=\"long\"/></Show>"
                              "<Control><E Name=\"a\"/></Control></Step>"
                              "<Step Name=\"after\"><Show><E Name=\"b\"/></Show></Step>"
                              "</Steps><Pictures>" +
                              pictureXml("a") + pictureXml("b") + "</Pictures>" + kTimelines + "</Clip>");
    // Has to be set before startPlay, which passes it to the picture's timeline; the value 7 is
    // read back there below.
    clip->basePos = engine::Vec2(7.f, 0.f);
    clip->speedFactor = 1.f;
    clip->startPlay();
    cPicture* a = clip->getPictureByName("a");
    ASSERT_TRUE(a->timeline.isPlaying());
    EXPECT_EQ(a->timeline.owner, a);
    EXPECT_FLOAT_EQ(a->timeline.basePos.x, 7.f);
    int frames = 0;
    // The limit of 200 turns a step that never ends into a failed check instead of an endless
    // loop.
    while (clip->currentStep == 0 && frames < 200) {
        frame(0.05f);
        ++frames;
    }
    EXPECT_GE(frames, 40);  // 2 s of timeline at 0.05 s a frame
    // Two frames of slack allow for rounding of the summed 0.05 s steps and for the frame that
    // changes the step.
    EXPECT_LE(frames, 42);
    EXPECT_EQ(clip->currentStep, 1);
    EXPECT_TRUE(shown(clip, "b"));
    // The clip's own timeline record was copied, not started.
    EXPECT_FALSE(clip->timelines[0].timeline.isPlaying());
}

TEST_F(AnimateClipTest, SpeedFactorShortensTheHold) {
    cAnimateClip* clip = load(std::string("<Clip><Steps>") +
                              "<Step><Show><E Name=\"a\" Timeline=\"long\"/></Show><Control><E Name=\"a\"/></Control></Step>"
                              "<Step><Show><E Name=\"b\"/></Show></Step></Steps><Pictures>" +
                              pictureXml("a") + pictureXml("b") + "</Pictures>" + kTimelines + "</Clip>");
    clip->speedFactor = 2.f;
    clip->startPlay();
    int frames = 0;
    while (clip->currentStep == 0 && frames < 200) {
        frame(0.05f);
        ++frames;
    }
    // Twice the speed halves the 2 s timeline to 1 s, which is 20 frames of 0.05 s.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 22);
}

TEST_F(AnimateClipTest, ManualStepWaitsForSetStepByName) {
    cAnimateClip* clip = load(threeSteps(false, "ManualStep=\"1\""));
    clip->startPlay();
    // Five frames would have finished all three steps, so staying at 0 shows that the manual step
    // holds.
    stepFrames(5);
    EXPECT_EQ(clip->currentStep, 0);
    EXPECT_FALSE(clip->running);
    // The two flags differ here: playing says the clip has started and not ended, running says it
    // moves on by itself.
    EXPECT_TRUE(clip->playing);

    clip->SetStepByName("nope");  // no such step: nothing changes
    EXPECT_EQ(clip->currentStep, 0);
    EXPECT_EQ(visibleSet(clip), "a--");

    clip->SetStepByName("two");
    // The jump takes effect in the call, pictures included, with no frame in between.
    EXPECT_EQ(clip->currentStep, 1);
    EXPECT_EQ(visibleSet(clip), "-b-");
    frame();
    EXPECT_TRUE(clip->running);
    // One frame both sets the clip running again and moves it from step 1 to step 2.
    EXPECT_EQ(clip->currentStep, 2);
    frame();
    EXPECT_FALSE(clip->isVisible());

    // Jumping back to the manual step after the end: it waits there again once restarted.
    clip->startPlay();
    frame();
    EXPECT_EQ(clip->currentStep, 0);
    EXPECT_FALSE(clip->running);
}

TEST_F(AnimateClipTest, TimelineSoundKeysPlayTheClipsSounds) {
    cAnimateClip* clip = load(std::string("<Clip><Steps>") +
                              "<Step><Show><E Name=\"a\" Timeline=\"beep\"/></Show><Control><E Name=\"a\"/></Control></Step>"
                              "</Steps><Pictures>" +
                              pictureXml("a") + "</Pictures>" + kTimelines + "</Clip>");
    // The index is the position in the Sounds list. "none" has one although it has no file;
    // unknown and empty names give -1.
    EXPECT_EQ(clip->getIdxSound("click"), 0);
    EXPECT_EQ(clip->getIdxSound("none"), 1);
    EXPECT_EQ(clip->getIdxSound("nope"), -1);
    EXPECT_EQ(clip->getIdxSound(""), -1);
    clip->startPlay();
    // The key names its sound in the XML; by now that name has become the position of "click".
    EXPECT_EQ(clip->timelines[1].timeline.tracks.sound[0].index, 0);
    stepFrames(3);
    // The key sits at time 0 and must fire once, not again on the later frames.
    EXPECT_EQ(plays("sounds/click.wav"), 1);

    int bad = -1, past = 9, none = 1;
    // Neither -1 nor 9 is a position in the two-entry list, so both calls must be ignored.
    clip->playsound(bad);
    clip->playsound(past);
    clip->playsound(none);  // a sound without its "Sound" element: empty name, nothing plays
    EXPECT_EQ(plays("sounds/click.wav"), 1);
}

TEST_F(AnimateClipTest, UnknownNamesResolveToNothingAndDoNoHarm) {
    // Puts a missing name in each place a step can hold one: hide, show, control and timeline. The
    // clip has no Timeline element at all.
    cAnimateClip* clip = load(std::string("<Clip><Steps>") +
                              "<Step><Hide><E Name=\"ghost\"/></Hide><Show><E Name=\"ghost\"/><E Name=\"a\" Timeline=\"nothing\"/>"
                              "</Show><Control><E Name=\"ghost\"/></Control></Step>"
                              "<Step><Show><E Name=\"a\" Timeline=\"\"/></Show></Step></Steps><Pictures>" +
                              pictureXml("a") + "</Pictures></Clip>");
    // Resolves names to positions, with -1 for a name that was not found. Calling it here lets the
    // results be read before play starts.
    clip->Optimize();
    const s_scenario_scene_step& s = clip->scenario.steps[0];
    EXPECT_EQ(s.hide[0].pictureIndex, -1);
    EXPECT_EQ(s.control[0].pictureIndex, -1);
    EXPECT_EQ(s.show[0].pictureIndex, -1);
    // The picture is still found when its timeline is not, so a is shown but plays nothing.
    EXPECT_EQ(s.show[1].pictureIndex, 0);
    EXPECT_EQ(s.show[1].timelineIndex, -1);
    EXPECT_EQ(clip->scenario.steps[1].show[0].timelineIndex, -1);
    clip->startPlay();
    EXPECT_TRUE(shown(clip, "a"));
    EXPECT_FALSE(clip->getPictureByName("a")->timeline.isPlaying());
    // A control picture that does not exist must not hold its step, so two frames are enough to
    // finish the two steps.
    frame();
    frame();
    EXPECT_FALSE(clip->playing);
    EXPECT_EQ(clip->getPictureByName("ghost"), nullptr);
    EXPECT_EQ(clip->setTextureByName("ghost", clip->getPictureByName("a")), nullptr);
    clip->setTextByName("ghost", "x");
}

TEST_F(AnimateClipTest, FilesLoadAndBrokenFilesGiveAnEmptyClip) {
    // Cases name their files without a directory, so they are looked up below this root.
    engine::FileUtils::getInstance().setContentRoot(kData);
    // Pointing the writable path at a directory of its own keeps a saved copy with the same name
    // from standing in for the test file.
    engine::FileUtils::getInstance().setWritablePath(std::string(EGG_BINARY_DIR) + "/no-saved-copies/");
    struct Case {
        const char* file;
        bool ok;
        int steps;
    };
    // A missing file and a file without a usable clip must end alike: false, and no steps.
    const Case cases[] = {{"clip_steps.xml", true, 3}, {"no_such_clip.xml", false, 0}, {"clip_without_clip.xml", false, 0}};
    for (const Case& c : cases) {
        cAnimateClip* clip = cAnimateClip::create();
        scene->addChild(clip);
        EXPECT_EQ(clip->loadFromXML(std::string(c.file)), c.ok) << c.file;
        EXPECT_EQ(clip->getStepCount(), c.steps) << c.file;
        // The clip is scheduled even when loading failed, and starting such an empty clip has to
        // end it as well.
        EXPECT_TRUE(clip->isScheduled()) << c.file;
        clip->startPlay();
        stepFrames(4);
        EXPECT_FALSE(clip->playing) << c.file;
        EXPECT_FALSE(clip->isVisible()) << c.file;
        if (c.ok) {
            EXPECT_NE(clip->getPictureByName("c")->sprite->getTexture(), nullptr);
        }
        // Takes the clip out of the scene so that it is not stepped along with the next case.
        clip->removeFromParent();
    }
}

TEST_F(AnimateClipTest, TextAndTextureByName) {
    cAnimateClip* clip = load(threeSteps(false));
    clip->setTextByName("c", "42");
    EXPECT_EQ(clip->getPictureByName("c")->text->getText(), "42");
    clip->setTextByName("a", "no text: nothing");

    pugi::xml_document doc;
    doc.load_string(("<T><Picture Texture=\"" + kData + "button4.png\" Rect=\"0 0 64 64\"/></T>").c_str());
    cXmlNode node(doc.first_child());
    cPicture* source = cPicture::create();
    scene->addChild(source);
    ASSERT_TRUE(source->loadXML(&node, true));
    // Loading with true as the second argument left the sprite uncreated, which sets up the check
    // that setTextureByName creates it.
    ASSERT_EQ(source->sprite, nullptr);
    cPicture* b = clip->setTextureByName("b", source);
    ASSERT_EQ(b, clip->getPictureByName("b"));
    ASSERT_NE(source->sprite, nullptr);  // the template got its sprite first
    EXPECT_EQ(b->sprite->getTexture(), source->sprite->getTexture());
    // Picture a keeps its own texture: the change reached just the named picture.
    EXPECT_NE(clip->getPictureByName("a")->sprite->getTexture(), source->sprite->getTexture());
}

TEST_F(AnimateClipTest, CopyHasItsOwnPicturesAndPlaysTheSame) {
    std::string xml = threeSteps(false);
    // rfind finds the closing tag of the clip itself, so the timelines and sounds become its last
    // children.
    xml.insert(xml.rfind("</Clip>"), kTimelines);
    cAnimateClip* source = load(xml);
    cAnimateClip* copy = cAnimateClip::create();
    scene->addChild(copy);
    copy->copyFrom(source);
    // The copy arrives with its names already resolved, without a call to Optimize on it.
    EXPECT_TRUE(copy->optimized);
    ASSERT_EQ(copy->pictures.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->pictures[i].name, source->pictures[i].name);
        EXPECT_NE(copy->pictures[i].picture, source->pictures[i].picture);
        EXPECT_EQ(copy->pictures[i].picture->getParent(), copy);
        EXPECT_FALSE(copy->pictures[i].picture->isVisible());
        // Pictures are separate objects, but the texture behind them is shared with the source.
        EXPECT_EQ(copy->pictures[i].picture->sprite->getTexture(), source->pictures[i].picture->sprite->getTexture());
    }
    EXPECT_EQ(copy->scenario.steps[2].show[0].pictureIndex, 2);
    // The copied timeline has to refer to the copy; if it still named the source, its sound keys
    // would depend on another clip's list and lifetime.
    EXPECT_EQ(copy->timelines[1].timeline.clip, copy);
    EXPECT_EQ(copy->timelines[1].timeline.tracks.sound[0].index, 0);
    ASSERT_EQ(copy->sounds.size(), 2u);
    EXPECT_EQ(copy->sounds[0].music.file, "sounds/click.wav");
    EXPECT_EQ(copy->getPictureByName("c")->text->getText(), "c");

    copy->startPlay();
    EXPECT_EQ(visibleSet(copy), "a--");
    // Playing the copy must leave the source's pictures untouched.
    EXPECT_EQ(visibleSet(source), "---");
    frame();
    frame();
    EXPECT_EQ(visibleSet(copy), "--c");
    frame();
    EXPECT_FALSE(copy->isVisible());
    EXPECT_FALSE(source->isVisible());
}

}  // namespace
