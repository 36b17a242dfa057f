// The action buttons, the add-on menu, the zoom, the layouts and the player's re-creation.
#include "PlayerFixture.h"
#include "audio/cMusicControl.h"

using namespace playertest;

namespace {

class Controls : public PlayerFixture {
protected:
    // The level entities created from the bone template since `before`.
    cEntity* lastBullet() const {
        // Searched from the back, so among several bullets the one latest in the list is returned.
        // Null means there is no bullet, which the tests use to show that nothing was thrown.
        for (auto it = board->levelEntities.rbegin(); it != board->levelEntities.rend(); ++it)
            if ((*it)->gameType == GameObjBullet) return *it;
        return nullptr;
    }
};

}  // namespace

// One joystick position and the place where the bone must appear, as a pixel offset from the egg.
struct sFireCase {
    const char* name;
    float joystickX;  // 0: the joystick is not touched
    engine::Vec2 offset;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from the fixture.
class Fire : public Controls, public ::testing::WithParamInterface<sFireCase> {};

TEST_P(Fire, ThrowsABoneFromThePlayer) {
    settle();
    profile->levelBones = 3;
    const sFireCase& c = GetParam();
    if (c.joystickX != 0.f) {
        const engine::Vec2 j = centre(board->picJostik);
        // Finger 6 goes down beside the joystick's centre and is not lifted in this test, so the
        // direction still holds when fire is tapped.
        touches().touchDown(6, engine::Vec2(j.x + c.joystickX, j.y));
    }
    // Taken before the tap, because the offset is measured from where the egg stood when the bone
    // left it.
    const engine::Vec2 from = board->getLastPlayerPos();
    EXPECT_EQ(from, egg()->picture->pos);
    tap(board->picFire);
    EXPECT_EQ(profile->levelBones, 2);
    cEntity* bone = lastBullet();
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->kindType, 2);
    const b2Vec2 p = bone->getBody()->GetPosition();
    // Box2D positions are in metres at 32 pixels each. With the egg at x = 400, a throw to the
    // left starts at 375 pixels, which is 11.71875 metres.
    EXPECT_NEAR(p.x * 32.f, from.x + c.offset.x, 1e-3f);
    EXPECT_NEAR(p.y * 32.f, from.y + c.offset.y, 1e-3f);
}

// The two sides are not mirror images: the bone starts 25 pixels to the left or 10 to the right,
// and 5 up in both cases. An untouched joystick counts as left.
INSTANTIATE_TEST_SUITE_P(
    Directions, Fire,
    ::testing::Values(sFireCase{"joystick_at_rest_throws_left", 0.f, engine::Vec2(-25.f, 5.f)},
                      sFireCase{"joystick_left", -80.f, engine::Vec2(-25.f, 5.f)},
                      sFireCase{"joystick_right", 80.f, engine::Vec2(10.f, 5.f)}),
    [](const ::testing::TestParamInfo<sFireCase>& param) { return std::string(param.param.name); });

TEST_F(Controls, FireDoesNothingWithoutBonesOrAsAGhost) {
    settle();
    profile->levelBones = 0;
    tap(board->picFire);
    EXPECT_EQ(lastBullet(), nullptr);
    // Now there is stock, so only the ghost state can stop the throw. The count must stay at 2: a
    // refused throw costs nothing.
    profile->levelBones = 2;
    egg()->setTypePlayer(PlayerGhost);
    cAppDelegate::onKey("x", true);  // the shown button is still the fire button
    cAppDelegate::onKey("x", false);
    EXPECT_EQ(lastBullet(), nullptr);
    EXPECT_EQ(profile->levelBones, 2);
}

TEST_F(Controls, TheXKeyPressesTheActionButtonThatIsShown) {
    settle();
    // One bone is enough for the first press; without it, x would throw nothing.
    profile->levelBones = 1;
    cAppDelegate::onKey("x", true);
    cAppDelegate::onKey("x", false);
    EXPECT_NE(lastBullet(), nullptr);
    // The ghost set: x turns the egg into a ghost.
    cAppDelegate::onKey("c", true);
    cAppDelegate::onKey("c", false);
    // One change from the fire set leads to set 1, so the same key must now reach the ghost
    // button.
    ASSERT_EQ(board->actionSet, 1);
    cAppDelegate::onKey("x", true);
    cAppDelegate::onKey("x", false);
    EXPECT_EQ(egg()->kindType, PlayerGhost);
}

TEST_F(Controls, ChangeCyclesTheActionButtons) {
    settle();
    profile->levelBones = 0;
    profile->levelWings = 0;
    struct {
        int set;
        cPicture* shown;
        // A frame of -1 means that the frame is not compared. Frame 1 is what the fly and fire
        // buttons show while their stock is empty, which is why both counts are zeroed above.
        int frame;
    } const steps[] = {{1, board->picGhost, -1}, {2, board->picFly, 1}, {0, board->picFire, 1}};
    for (const auto& step : steps) {
        tap(board->picChange);
        frames(20);
        EXPECT_EQ(board->actionSet, step.set);
        EXPECT_EQ(board->actionButton(), step.shown);
        for (cPicture* pic : {board->picFire, board->picGhost, board->picFly})
            EXPECT_EQ(pic->isVisible(), pic == step.shown) << step.set;
        if (step.frame >= 0) {
            EXPECT_EQ(step.shown->fixedFrame, step.frame);
        }
    }
    // With bones the fire button shows its first frame.
    profile->levelBones = 4;
    // From set 0, three changes pass through 1 and 2 and return to 0, where the fire button must
    // show the frame for a stock of four.
    for (int i = 0; i < 3; ++i) tap(board->picChange);
    EXPECT_EQ(board->actionSet, 0);
    EXPECT_EQ(board->picFire->fixedFrame, 0);
}

// Opening the menu stores the running status in previousStatus, and closing it puts that status
// back.
TEST_F(Controls, ThePauseMenuPausesAndRestoresExactlyThePausedStatus) {
    settle();
    const float x0 = eggPos().x;
    const float time0 = board->statusTime;
    cAppDelegate::onKey("esc", true);
    cAppDelegate::onKey("esc", false);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPause);
    EXPECT_EQ(board->previousStatus, BoardStatusPlay);
    EXPECT_TRUE(board->picMenuAdd->isVisible());
    // The controls do not answer while the menu is open; the world stands still.
    for (cPicture* pic : {board->picJostik, board->picJump, board->picFire, board->picChange,
                          board->picMenuButtonRotate})
        EXPECT_TRUE(pic->inactive);
    // The right key normally drives the joystick. While paused it must not move the egg at all,
    // hence the exact comparison of x below.
    cAppDelegate::onKey("right", true);
    frames(30);
    cAppDelegate::onKey("right", false);
    EXPECT_EQ(eggPos().x, x0);
    EXPECT_EQ(board->actionSet, 0);
    cAppDelegate::onKey("esc", true);
    cAppDelegate::onKey("esc", false);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPlay);
    EXPECT_FALSE(board->picJostik->inactive);
    // The level clock goes on counting (the board's own clock), and nothing restarted it.
    EXPECT_GT(board->statusTime, time0);
    // The status is back as soon as the key is released, but the panel is only expected to be gone
    // after these frames.
    frames(30);
    EXPECT_FALSE(board->picMenuAdd->isVisible());
}

TEST_F(Controls, ClosingTheMenuRestoresAStatusOtherThanPlaying) {
    // The status is set directly to one that is neither play nor pause. Closing the menu must
    // return to it, so code that simply went back to play would fail here.
    board->levelStatus = BoardStatusAfterDeath;
    board->statusTime = 1.25f;
    board->picMenuButton->activate_action(true);
    tap(board->picMenuButton);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPause);
    tap(board->picMenuButton);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusAfterDeath);
    // The status clock must come out of opening and closing with the value it had, or the wait
    // after a death would change its length.
    EXPECT_EQ(board->statusTime, 1.25f);
}

TEST_F(Controls, TheZoomButtonCyclesTheWorldScaleFromAFreshLevel) {
    EXPECT_EQ(board->zoomMode, 1);
    EXPECT_FLOAT_EQ(board->worldLayer->getScaleX(), 0.7f);
    struct {
        int mode;
        float world, view, parallax;
        // The level starts in mode 1, so the button leads to 2, then 0, then 1 again. In each row
        // the world and view scales add up to 2, for example 0.5 + 1.5, and the parallax layer
        // shrinks less than the world does.
        int frame;
    } const cycle[] = {{2, 0.5f, 1.5f, 0.7f, 0}, {0, 1.0f, 1.0f, 1.0f, 2}, {1, 0.7f, 1.3f, 0.8f, 1}};
    for (const auto& c : cycle) {
        cAppDelegate::onKey("z", true);
        cAppDelegate::onKey("z", false);
        EXPECT_EQ(board->zoomMode, c.mode);
        EXPECT_FLOAT_EQ(board->worldLayer->getScaleX(), c.world);
        EXPECT_FLOAT_EQ(board->zoomScales[0], c.world);
        EXPECT_FLOAT_EQ(board->zoomScales[1], c.view);
        EXPECT_FLOAT_EQ(board->parallaxLayer->getScaleX(), c.parallax);
        EXPECT_EQ(board->picMenuButtonRotate->fixedFrame, c.frame);
    }
    // Passing true moves one mode on from 1, just as the button does.
    board->ChangeGlobalZoom(true);
    EXPECT_EQ(board->zoomMode, 2);
    board->zoomMode = 7;  // a mode out of range moves on to 0
    board->ChangeGlobalZoom(false);
    EXPECT_EQ(board->zoomMode, 0);
    EXPECT_FLOAT_EQ(board->worldLayer->getScaleX(), 1.0f);
}

TEST_F(Controls, ATeleportCausesNoFallDeath) {
    settle();
    putEgg(engine::Vec2(400.f, 1800.f));
    frames(12);
    // From high up straight back to just above the floor, much faster than a fall kills.
    putEgg(engine::Vec2(800.f, kRestY + 4.f));
    body()->SetLinearVelocity(b2Vec2(0.f, -2.f));
    // The recorded position must move together with the egg. If it still held the height near
    // 1800, the move to the floor could be taken for a fall.
    EXPECT_EQ(board->players.position, engine::Vec2(800.f, kRestY + 4.f));
    frames(30);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPlay);
    EXPECT_TRUE(board->players.alive);
    EXPECT_NEAR(eggPos().x, 800.f, 2.f);
}

TEST_F(Controls, ARealFallStillKills) {
    settle();
    putEgg(engine::Vec2(400.f, 4000.f));
    // The loop ends as soon as the status leaves play, and gives up after 240 frames if the drop
    // from 4000 has not killed the egg.
    for (int i = 0; i < 240 && board->getLevelStatus() == BoardStatusPlay; ++i) frame();
    EXPECT_NE(board->getLevelStatus(), BoardStatusPlay);
}

TEST_F(Controls, ARestartAtAPitStopRecreatesTheEggThereAndUndoesTheStock) {
    settle();
    // The pit stop state is written by hand. The restart must then take bones from 5 back to 1 and
    // wings from 0 back to 2, and keep door 31 open.
    board->pitStopReached = true;
    board->pitStopNumber = 4;
    board->pitStopRespawnPos = engine::Vec2(1500.f, 200.f);
    board->bonesSnapshot = 1;
    board->wingsSnapshot = 2;
    board->openDoors = {31};
    profile->levelBones = 5;  // collected after the pit stop
    profile->levelWings = 0;  // spent after it
    // Kept for comparison only. The restart replaces the egg, so this pointer must not be followed
    // afterwards.
    cEnPlayer* before = egg();
    board->RestartLevel();
    ASSERT_NE(egg(), nullptr);
    EXPECT_NE(egg(), before);
    EXPECT_EQ(board->players.position, engine::Vec2(1500.f, 200.f));
    // The speed sampling must start from the new place too; otherwise the way from the old
    // position would count as movement.
    EXPECT_EQ(board->speedSampleLastPos, engine::Vec2(1500.f, 200.f));
    EXPECT_EQ(profile->levelBones, 1);
    EXPECT_EQ(profile->levelWings, 2);
    EXPECT_EQ(board->openDoors, std::vector<int>{31});
    // Only one egg is in the world.
    int eggs = 0;
    // Counts bodies in the physics world, not entries in the board's lists, so an old egg body
    // left behind would show up. Bodies without a game object give null and are passed over.
    for (b2Body* b = board->world->GetBodyList(); b; b = b->GetNext())
        if (cGamePhisicObj::of(b) && cGamePhisicObj::of(b)->type == GameObjPlayer) ++eggs;
    EXPECT_EQ(eggs, 1);
    frames(3);
}

// The counterpart of the pit stop restart: with no stop reached, open doors are dropped and the
// egg goes to the level's start.
TEST_F(Controls, WithoutAPitStopTheEggComesBackAtTheStartAndTheDoorsAreForgotten) {
    settle();
    board->openDoors = {31, 8};
    board->RestartLevel();
    EXPECT_EQ(board->players.position, engine::Vec2(400.f, 110.f));
    EXPECT_TRUE(board->openDoors.empty());
}

TEST_F(Controls, HandlersDoNothingWithoutALivePlayer) {
    settle();
    profile->levelBones = 3;
    profile->levelWings = 3;
    // Only the flag is cleared and the egg itself stays in the world, so the handlers have to look
    // at the flag.
    board->players.alive = false;
    tap(board->picFire);
    tap(board->picJump);
    // The fly button is hidden in the fire set and has to be shown before it can be tapped.
    board->picFly->showPicture();
    tap(board->picFly);
    tap(board->picJostik);
    EXPECT_EQ(profile->levelBones, 3);
    EXPECT_EQ(profile->levelWings, 3);
    EXPECT_EQ(countLevelEntities(GameObjBullet), 0);
    EXPECT_EQ(countLevelEntities(GameObjPlayerFly), 0);
    board->players.alive = true;
}

// The picture is a pointer to a board member, so one table serves both layouts and is applied to
// the board as board->*picture.
struct sLayoutRow {
    cPicture* cBoard::*picture;
    engine::Vec2 left;   // in terms of the visible width W: x < 0 means W + x
    engine::Vec2 right;
};

TEST_F(Controls, BothLayoutsPlaceTheControls) {
    const float W = float(profile->visibleWidth);
    const float H = float(profile->visibleHeight);
    // Negative y counts from the top edge in the same way: with W = 1000 and H = 750, {-100, -80}
    // becomes (900, 670).
    auto at = [W, H](engine::Vec2 v) { return engine::Vec2(v.x < 0.f ? W + v.x : v.x, v.y < 0.f ? H + v.y : v.y); };
    const sLayoutRow rows[] = {
        {&cBoard::picMenuButton, {-100, -80}, {100, -80}},
        {&cBoard::picMenuButtonRotate, {-300, -80}, {300, -80}},
        {&cBoard::picLife, {100, -130}, {-100, -130}},
        {&cBoard::picStarToLife, {100, -50}, {-100, -50}},
        {&cBoard::picBone, {100, -210}, {-100, -210}},
        {&cBoard::picWings, {100, -290}, {-100, -290}},
        {&cBoard::picJump, {-200, 130}, {200, 130}},
        {&cBoard::picFire, {-150, 370}, {150, 370}},
        {&cBoard::picGhost, {-150, 370}, {150, 370}},
        {&cBoard::picChange, {-400, 180}, {400, 180}},
        {&cBoard::picFly, {-150, 370}, {150, 370}},
    };
    // Going right first and then left shows that the layout can also be switched back.
    for (bool right : {true, false}) {
        board->game_interface_change_position(right);
        for (const sLayoutRow& row : rows) {
            cPicture* pic = board->*row.picture;
            const engine::Vec2 want = at(right ? row.right : row.left);
            EXPECT_EQ(pic->pos, want) << right;
            EXPECT_EQ(pic->sprite->getPosition(), want) << right;
        }
        // The joystick's touch area reaches well beyond its picture: with W = 1000 in the right
        // layout the picture sits at 800 while the area starts at 500. Both must move, or touches
        // would land where nothing is drawn.
        EXPECT_EQ(board->picJostik->sprite->getPositionX(), right ? W - 200.f : 200.f);
        EXPECT_EQ(board->picJostik->touchRect.origin.x, right ? W - 500.f : 0.f);
        EXPECT_EQ(board->picJump->touchRect.origin.x, right ? 10.f : W - 200.f);
        EXPECT_EQ(board->picFire->touchRect.origin.x, right ? 3.f : W - 150.f);
        EXPECT_TRUE(board->picJump->repeatWhilePressed);
        // Counters are mirrored on the right.
        EXPECT_EQ(board->picLife->flipX, right);
        EXPECT_EQ(board->picButtonLR->fixedFrame, right ? 1 : 0);
        EXPECT_FLOAT_EQ(board->picMenuAdd->showEndPos.x, right ? 100.f : W - 100.f);
    }
}

TEST_F(Controls, TheJoystickWorksInTheRightLayout) {
    // The arrow keys act through the joystick, so this also shows that key presses follow it to
    // its new side.
    board->game_interface_change_position(true);
    settle();
    const float x0 = eggPos().x;
    cAppDelegate::onKey("left", true);
    frames(60);
    cAppDelegate::onKey("left", false);
    EXPECT_LT(eggPos().x, x0 - 100.f);
}

TEST_F(Controls, TheLeftRightSwitchFlipsTheLayoutClosesTheMenuAndResumes) {
    settle();
    ASSERT_FALSE(profile->isLeftRightEnable());
    tap(board->picMenuButton);
    ASSERT_EQ(board->getLevelStatus(), BoardStatusPause);
    frames(40);  // the switch shows a little after the panel
    ASSERT_TRUE(board->picButtonLR->isVisible());
    tap(board->picButtonLR);
    EXPECT_TRUE(profile->isLeftRightEnable());
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPlay);
    // This is the jump button's place in the right layout, so the controls themselves moved and
    // not just the profile's setting.
    EXPECT_EQ(board->picJump->pos, engine::Vec2(200.f, 130.f));
    EXPECT_FALSE(board->picButtonLR->isVisible());
}

TEST_F(Controls, TheExitButtonLeavesTheBoard) {
    // Static so that the lambda can use it without a capture. It is zeroed on the next line
    // because a static keeps its value if the test is repeated in one process.
    static int leaves = 0;
    leaves = 0;
    cBoard::host().leaveBoard = [](void*) { ++leaves; };
    tap(board->picMenuButton);
    frames(40);
    tap(board->picButtonExit);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusIdle);
    EXPECT_EQ(board->statusTime, 0.f);
}

TEST_F(Controls, ShowingAndHidingTheInterface) {
    board->show_game_interface_jostik_up(false);
    for (cPicture* pic : {board->picMenuButton, board->picJostik, board->picJump, board->picFire,
                          board->picGhost, board->picFly, board->picChange, board->picLife})
        EXPECT_FALSE(pic->isVisible());
    // The set is changed while everything is hidden. Showing the interface must then bring back
    // the fly button alone, not all the action buttons.
    board->actionSet = 2;
    board->show_game_interface();
    frames(20);
    EXPECT_TRUE(board->picFly->isVisible());
    EXPECT_FALSE(board->picFire->isVisible());
    EXPECT_TRUE(board->picJostik->isVisible());
}

TEST_F(Controls, AFingerLiftedElsewhereDoesNotReleaseTheJoystick) {
    settle();
    cAppDelegate::onKey("right", true);
    frames(40);
    ASSERT_TRUE(board->picJostik->pressed);
    // A second finger taps the change button and the zoom button meanwhile.
    tap(board->picChange, 7);
    tap(board->picMenuButtonRotate, 8);
    EXPECT_TRUE(board->picJostik->pressed);
    const float x0 = eggPos().x;
    frames(30);
    // The expected driven speed grows with the egg's mass: a mass of 40 would give 40 * 15.155 /
    // 120 = 5.05, accepted from about 4.80 to 5.30. Had finger 7 or 8 released the joystick, the
    // egg would have slowed below that.
    const float full = body()->GetMass() * 15.155f / 120.f;
    EXPECT_NEAR(body()->GetLinearVelocity().x, full, 0.05f * full);  // still driven
    EXPECT_GT(eggPos().x, x0 + 100.f);
    cAppDelegate::onKey("right", false);
    EXPECT_FALSE(board->picJostik->pressed);
}

TEST_F(Controls, HoldingJumpWhileSteeringKeepsJumping) {
    settle();
    cAppDelegate::onKey("space", true);
    frame();
    // Steering and jumping are held by separate fingers, so lifting one must leave the other
    // button pressed.
    cAppDelegate::onKey("left", true);
    cAppDelegate::onKey("left", false);  // the steering finger lifts
    EXPECT_TRUE(board->picJump->pressed);
    cAppDelegate::onKey("space", false);
    EXPECT_FALSE(board->picJump->pressed);
}

TEST_F(Controls, ReleasingTheJoystickWhilePausedDoesNotLeaveItHeld) {
    settle();
    cAppDelegate::onKey("right", true);
    frames(10);
    cAppDelegate::onKey("esc", true);
    cAppDelegate::onKey("esc", false);
    cAppDelegate::onKey("right", false);  // lifted while the joystick does not listen
    cAppDelegate::onKey("esc", true);
    cAppDelegate::onKey("esc", false);
    ASSERT_EQ(board->getLevelStatus(), BoardStatusPlay);
    EXPECT_FALSE(board->picJostik->pressed);
    // One frame passes after the menu closes before the speed is read, so the later value is
    // compared with one from running play.
    frame();
    const float v = body()->GetLinearVelocity().x;
    frames(60);
    EXPECT_LT(body()->GetLinearVelocity().x, v);  // no longer driven: it rolls out
}

TEST_F(Controls, AfterADeathTheLevelRestartsWithANewEgg) {
    settle();
    // The id is kept instead of the pointer, because a new egg could be given the old one's
    // address.
    const int first = egg()->uniqueId;
    board->EggDead(0);
    EXPECT_EQ(profile->Life, 2);
    frames(2);
    EXPECT_EQ(egg(), nullptr);  // no live player between the death and the restart
    // Waits for the restart for at most 300 frames and stops at the first one that has an egg.
    for (int i = 0; i < 60 * 5 && !egg(); ++i) frame();
    ASSERT_NE(egg(), nullptr);
    EXPECT_NE(egg()->uniqueId, first);
    // The board finds its player by this id, so it must be renewed along with the egg.
    EXPECT_EQ(board->players.entityId, egg()->uniqueId);
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPlay);
    EXPECT_EQ(board->players.position, engine::Vec2(400.f, 110.f));
    frames(30);
    EXPECT_NEAR(eggPos().y, kRestY, 1.f);
    // The action set and the zoom mode stay as they were.
    EXPECT_EQ(board->zoomMode, 1);
}

TEST_F(Controls, TheMenuSwitchesToggleSoundAndMusicAndShowTheirState) {
    cMusicControl* music = new cMusicControl();
    scene->addChild(music);
    // From here the scene holds the control, and the raw pointer stays good until it is removed at
    // the end of the test.
    music->release();
    tap(board->picMenuButton);
    frames(40);
    ASSERT_TRUE(board->picButtonSound->isVisible());
    ASSERT_TRUE(board->picButtonMusic->isVisible());
    // Each row pairs a button with the query for the setting it switches. Both settings start on,
    // so the first tap turns one off and shows frame 1, and the second restores it and frame 0.
    struct {
        cPicture* cBoard::*button;
        bool (cMusicControl::*enabled)() const;
    } const switches[] = {{&cBoard::picButtonSound, &cMusicControl::isSoundPlayEnable},
                          {&cBoard::picButtonMusic, &cMusicControl::isMusicPlayEnable}};
    for (const auto& s : switches) {
        cPicture* button = board->*s.button;
        tap(button);
        EXPECT_FALSE((music->*s.enabled)());
        EXPECT_EQ(button->fixedFrame, 1);
        tap(button);
        EXPECT_TRUE((music->*s.enabled)());
        EXPECT_EQ(button->fixedFrame, 0);
    }
    // The menu stays open and the board paused.
    EXPECT_EQ(board->getLevelStatus(), BoardStatusPause);
    music->removeFromParent();
}
