/*
 * Tests the settings menu on a bare scene, with a profile, a switches object built on that profile
 * and a music controller built on the switches. The usual path is to write the profile with
 * setAll(), open the menu so that its switches take their frames from the profile, then send
 * touches to a switch and compare the profile with the frames. The profile has to be set before
 * ShowMenu(), because the frames are expected to match it on opening.
 */
#include "LevelCompleteFixture.h"
#include "widgets/cButton.h"
#include "audio/cMusicControl.h"
#include "app/cProfileSwitches.h"
#include "menus/cSettingMenu.h"
#include "widgets/cText.h"

namespace {

class SettingMenuTest : public ScreenFixture {
protected:
    // The base set-up runs first because `profile` and `scene` are used right after it.
    // autorelease() gives up the creator's reference to the controller, which leaves the scene as
    // its owner, so removing it from the scene is enough to let it go. The menu is hidden after
    // loading so that a test starts with it closed.
    void SetUp() override {
        ScreenFixture::SetUp();
        switches.reset(new cProfileSwitches(profile));
        music = new cMusicControl(switches.get());
        music->autorelease();
        scene->addChild(music);
        menu = cSettingMenu::create();
        ASSERT_TRUE(menu->loadFromXML("xml/settingmenu.xml"));
        menu->HideMenu();
        scene->addChild(menu, 5);
    }
    void setAll(bool sound, bool musicOn, bool vibration, bool leftRight) {
        profile->setSoundPlay(sound);
        profile->setMusicPlay(musicOn);
        profile->setVibration(vibration);
        profile->setLeftRight(leftRight);
    }
    // A finger down and up on the centre of a switch, through the touch dispatcher.
    void tap(cPicture* p) {
        const engine::Rect box = p->getTouchBox();
        const engine::Vec2 c(box.getMidX(), box.getMidY());
        engine::Director::getInstance().getTouchDispatcher().touchDown(1, c);
        engine::Director::getInstance().getTouchDispatcher().touchUp(1, c);
    }
    // Both conditions matter: a picture whose fixed frame is switched off may still hold the
    // number 1, and it must not count as on.
    static bool frameOn(const cPicture* p) { return p->fixedFrameOn && p->fixedFrame == 1; }
    void expectSwitches(bool sound, bool musicOn, bool vibration, bool leftRight) {
        EXPECT_EQ(frameOn(menu->soundSwitch), sound);
        EXPECT_EQ(frameOn(menu->musicSwitch), musicOn);
        EXPECT_EQ(frameOn(menu->vibrationSwitch), vibration);
        EXPECT_EQ(frameOn(menu->leftRightSwitch), leftRight);
        // frameOn() also answers false for a switch with no fixed frame at all, so this loop makes
        // sure that "off" really means a fixed frame 0.
        for (cPicture* p : {menu->soundSwitch, menu->musicSwitch, menu->vibrationSwitch, menu->leftRightSwitch})
            EXPECT_TRUE(p->fixedFrameOn && (p->fixedFrame == 0 || p->fixedFrame == 1));
    }
    // The controller is given a raw pointer to this object, so the object has to stay alive for as
    // long as the controller may use it.
    std::unique_ptr<cProfileSwitches> switches;
    cMusicControl* music = nullptr;
    cSettingMenu* menu = nullptr;
};

struct SwitchCase {
    bool sound, music, vibration, leftRight;
};

class SwitchFrames : public SettingMenuTest, public ::testing::WithParamInterface<SwitchCase> {};

}  // namespace

TEST_P(SwitchFrames, FrameOneExactlyWhenOnAtOpening) {
    const SwitchCase c = GetParam();
    setAll(c.sound, c.music, c.vibration, c.leftRight);
    menu->ShowMenu();
    // Checked before a frame has run, so ShowMenu() itself must have set the frames.
    expectSwitches(c.sound, c.music, c.vibration, c.leftRight);
    // The fixed frame is applied to the sprite when the picture updates, so frames have to run
    // before the texture rectangle is read.
    run(0.5f);
    // The frame reaches the sprite: frame 1 is the right half of the texture.
    for (cPicture* p : {menu->soundSwitch, menu->musicSwitch, menu->vibrationSwitch, menu->leftRightSwitch})
        EXPECT_FLOAT_EQ(p->sprite->getTextureRect().origin.x, frameOn(p) ? 300.f : 0.f);
}

// The alternating cases catch neighbouring switches that are mixed up: with sound on and music
// off, swapped frames would fail.
INSTANTIATE_TEST_SUITE_P(Settings, SwitchFrames,
                         ::testing::Values(SwitchCase{true, true, true, true}, SwitchCase{false, false, false, false},
                                           SwitchCase{true, false, true, false}, SwitchCase{false, true, false, true}));

TEST_F(SettingMenuTest, EachTapFlipsOneSettingAndItsSwitch) {
    setAll(true, true, false, false);
    menu->ShowMenu();
    run(0.5f);
    // The state carries over from step to step, so `after` is the whole expected state and not
    // only the tapped setting. From {true, true, false, false}, tapping sound gives {false, true,
    // false, false}. The last two steps tap sound and left-right a second time to cover flipping
    // back.
    struct Step {
        cPicture* sw;
        SwitchCase after;
    } steps[] = {{menu->soundSwitch, {false, true, false, false}},
                 {menu->musicSwitch, {false, false, false, false}},
                 {menu->vibrationSwitch, {false, false, true, false}},
                 {menu->leftRightSwitch, {false, false, true, true}},
                 {menu->soundSwitch, {true, false, true, true}},
                 {menu->leftRightSwitch, {true, false, true, false}}};
    for (const Step& s : steps) {
        tap(s.sw);
        EXPECT_EQ(profile->isSoundPlayEnable(), s.after.sound);
        EXPECT_EQ(profile->isMusicPlayEnable(), s.after.music);
        EXPECT_EQ(profile->isVibrationEnable(), s.after.vibration);
        EXPECT_EQ(profile->isLeftRightEnable(), s.after.leftRight);
        expectSwitches(s.after.sound, s.after.music, s.after.vibration, s.after.leftRight);
    }
    // The music controller hears the same switches.
    EXPECT_TRUE(music->isSoundPlayEnable());
    EXPECT_FALSE(music->isMusicPlayEnable());
}

TEST_F(SettingMenuTest, SwitchesReactWhenTheFingerGoesDown) {
    setAll(true, true, true, true);
    menu->ShowMenu();
    run(0.5f);
    const engine::Rect box = menu->vibrationSwitch->getTouchBox();
    engine::Director::getInstance().getTouchDispatcher().touchDown(1, engine::Vec2(box.getMidX(), box.getMidY()));
    EXPECT_FALSE(profile->isVibrationEnable());
    engine::Director::getInstance().getTouchDispatcher().touchUp(1, engine::Vec2(box.getMidX(), box.getMidY()));
    // The finger going up must not flip the setting a second time, which would bring it back to
    // true.
    EXPECT_FALSE(profile->isVibrationEnable());
}

TEST_F(SettingMenuTest, SettingsSurviveARestart) {
    setAll(true, true, true, false);
    menu->ShowMenu();
    run(0.5f);
    tap(menu->soundSwitch);
    tap(menu->vibrationSwitch);
    tap(menu->leftRightSwitch);

    // A second profile object is used because the first one would answer from memory. Sound,
    // vibration and left-right were flipped and music was left alone, so the expected values are
    // false, true, false, true. It has no other owner and is released by hand.
    cProfile* again = new cProfile();  // reads the saved copy
    again->ChkVersion("xml/datag.xml");
    EXPECT_FALSE(again->isSoundPlayEnable());
    EXPECT_TRUE(again->isMusicPlayEnable());
    EXPECT_FALSE(again->isVibrationEnable());
    EXPECT_TRUE(again->isLeftRightEnable());
    again->release();
}

TEST_F(SettingMenuTest, HiddenSwitchesIgnoreTouches) {
    setAll(true, true, true, true);
    menu->ShowMenu();
    run(0.5f);
    cPicture* sw = menu->musicSwitch;
    // The box is taken while the menu is open, so the touch lands where the switch was shown.
    const engine::Rect box = sw->getTouchBox();
    menu->HideMenu();
    run(0.5f);
    engine::Director::getInstance().getTouchDispatcher().touchDown(1, engine::Vec2(box.getMidX(), box.getMidY()));
    engine::Director::getInstance().getTouchDispatcher().touchUp(1, engine::Vec2(box.getMidX(), box.getMidY()));
    EXPECT_TRUE(profile->isMusicPlayEnable());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->caption->isVisible());
    EXPECT_FALSE(shown(menu->homeButton));
}

TEST_F(SettingMenuTest, OpeningShowsCaptionHomeAndSwitchesAboveTheSeasonScreen) {
    menu->ShowMenu();
    run(0.5f);
    EXPECT_TRUE(menu->caption->isVisible());
    EXPECT_EQ(menu->caption->getText(), "SETTINGS");
    EXPECT_TRUE(shown(menu->homeButton));
    // SetUp() added the menu at order 5; opening it raises the order.
    EXPECT_EQ(menu->getLocalZOrder(), 25);
    for (cPicture* p : {menu->soundSwitch, menu->musicSwitch, menu->vibrationSwitch, menu->leftRightSwitch}) {
        EXPECT_TRUE(shown(p));
        EXPECT_TRUE(p->swallowTouches);
    }
    render("settingmenu.png");
}

TEST_F(SettingMenuTest, WithoutAMusicControllerTheProfileIsFlippedDirectly) {
    // No controller may be left when the switches are tapped, otherwise the flips could still go
    // through it. Hence the frames that let it be released and the check on `m_this`. From here on
    // the fixture's `music` pointer must not be used.
    music->removeFromParent();  // the controller goes away at the end of the frame
    run(0.1f);
    ASSERT_EQ(cMusicControl::m_this, nullptr);
    setAll(true, true, false, false);
    menu->ShowMenu();
    run(0.5f);
    tap(menu->soundSwitch);
    tap(menu->musicSwitch);
    EXPECT_FALSE(profile->isSoundPlayEnable());
    EXPECT_FALSE(profile->isMusicPlayEnable());
    expectSwitches(false, false, false, false);
}
