// Counters, gold into lives, bones and wings, deaths and their analytics names, pit stops and
// what a respawn restores, the open doors, the factories and the boss bar.
#include "EffectsFixture.h"
#include "audio/cMusic.h"
#include "widgets/cProgressBar.h"
#include "widgets/cText.h"

using fxtest::EffectsFixture;

namespace {

// An entity that records the actions it receives.
class ActionRecorder : public cEntity {
public:
    // Keeps the parameter of each call in order, so a test can check both that an entity was told
    // something and that it was told only once.
    void runAction(int param) override { actions.push_back(param); }
    std::vector<int> actions;
};

class Counters : public EffectsFixture {
protected:
    std::string text(cPicture* pic) const { return pic && pic->text ? pic->text->getText() : "<none>"; }
    // Makes an entity the board can find by its link. It has to be in levelEntities for the link
    // lookup. The autorelease gives up the creating reference, so the object layer is what keeps
    // the entity alive.
    ActionRecorder* recorder(int link) {
        ActionRecorder* e = new ActionRecorder();
        e->autorelease();
        e->linkId = link;
        board->objectLayer->addChild(e);
        board->levelEntities.push_back(e);
        return e;
    }
};

// LeftRight decides the side of the "x": 42 gold reads "42x" when it is set and "x42" when it is
// not. Bones and wings read "Full" at 10 in both layouts, while lives have no such word: 15 lives
// read "15x".
TEST_F(Counters, CountersFollowTheLayout) {
    struct Case {
        bool right;
        int gold, lives, bones, wings;
        const char *goldText, *lifeText, *boneText, *wingsText;
    } cases[] = {
        {true, 42, 3, 2, 0, "42x", "3x", "2x", "0x"},
        {false, 42, 3, 2, 0, "x42", "x3", "x2", "x0"},
        {true, 0, 15, 10, 9, "0x", "15x", "Full", "9x"},
        {false, 7, 0, 9, 10, "x7", "x0", "x9", "Full"},
    };
    for (const Case& c : cases) {
        profile->LeftRight = c.right;
        profile->LevelGold = c.gold;
        profile->Life = c.lives;
        profile->levelBones = c.bones;
        profile->levelWings = c.wings;
        board->updateGoldLife();
        EXPECT_EQ(text(board->picStarToLife), c.goldText);
        EXPECT_EQ(text(board->picLife), c.lifeText);
        EXPECT_EQ(text(board->picBone), c.boneText);
        EXPECT_EQ(text(board->picWings), c.wingsText);
    }
    // The number is drawn at the same global order as its picture, so both have to be set when
    // either changes.
    EXPECT_FLOAT_EQ(board->picLife->getGlobalZOrder(), 20000000.f);
    EXPECT_FLOAT_EQ(board->picLife->text->getGlobalZOrder(), 20000000.f);
}

// Action set 0 drives only the fire button, from the bones, and set 2 only the fly button, from
// the wings. Frame 1 means none are left and frame 0 means at least one is. Set 1 touches neither
// button: with 0 bones and 5 wings in set 0, fire shows frame 1 and fly stays as it was.
TEST_F(Counters, TheActionButtonShowsWhetherItCanBeUsed) {
    struct Case {
        int set, bones, wings;
        int fireFrame, flyFrame;  // -1: not touched
    } cases[] = {
        {0, 0, 5, 1, -1}, {0, 1, 0, 0, -1}, {2, 3, 0, -1, 1}, {2, 0, 1, -1, 0}, {1, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        // updateGoldLife sets the flag of one button and leaves the other alone, so a flag left
        // from the case before would look like a touched button.
        board->picFire->fixedFrameOn = board->picFly->fixedFrameOn = false;
        board->actionSet = c.set;
        profile->levelBones = c.bones;
        profile->levelWings = c.wings;
        board->updateGoldLife();
        EXPECT_EQ(board->picFire->fixedFrameOn, c.fireFrame >= 0) << c.set;
        if (c.fireFrame >= 0) {
            EXPECT_EQ(board->picFire->fixedFrame, c.fireFrame);
        }
        EXPECT_EQ(board->picFly->fixedFrameOn, c.flyFrame >= 0) << c.set;
        if (c.flyFrame >= 0) {
            EXPECT_EQ(board->picFly->fixedFrame, c.flyFrame);
        }
    }
}

// A coin adds one gold first and then trades 100 gold for a life. From 99 the sum is 100, which
// leaves 0 and one more life. From 199 it is 200, which leaves 100, because one coin buys at most
// one life.
TEST_F(Counters, HundredGoldBecomeALife) {
    loadLevel();
    struct Case {
        int goldBefore, livesBefore;
        int goldAfter, livesAfter;
        bool lifeSound;
    } cases[] = {{0, 3, 1, 3, false}, {98, 3, 99, 3, false}, {99, 3, 0, 4, true}, {199, 1, 100, 2, true}};
    for (const Case& c : cases) {
        // Empties the list so that the count below holds only the sound of this case.
        board->clearAllSndEffect();
        profile->LevelGold = c.goldBefore;
        profile->Life = c.livesBefore;
        board->AddGoldFromLevel(nullptr);
        EXPECT_EQ(profile->LevelGold, c.goldAfter) << c.goldBefore;
        EXPECT_EQ(profile->Life, c.livesAfter) << c.goldBefore;
        EXPECT_EQ(board->activeSounds.size(), c.lifeSound ? 1u : 0u) << c.goldBefore;
        if (c.lifeSound) {
            // The life sound plays once for 2.5 seconds and is not tied to a place in the level.
            const sSoundVolumeEffect& s = board->activeSounds[0];
            EXPECT_EQ(s.libIndex, board->findSoundLibIndex("add_life"));
            EXPECT_TRUE(s.everywhere);
            EXPECT_FALSE(s.loop);
            EXPECT_FLOAT_EQ(s.remaining, 2.5f);
            EXPECT_TRUE(board->picLife->timeline.isPlaying());
        }
    }
    // Gold above 100 (an older profile) turns into a life at the next coin, one per coin.
    profile->LevelGold = 250;
    // 250 plus the coin is 251, and one life takes 100 of it, which leaves 151.
    profile->Life = 1;
    board->AddGoldFromLevel(nullptr);
    EXPECT_EQ(profile->LevelGold, 151);
    EXPECT_EQ(profile->Life, 2);
    // The coin refreshes the counter text by itself; no call of updateGoldLife is needed after it.
    profile->LevelGold = 99;
    board->AddGoldFromLevel(nullptr);
    EXPECT_EQ(text(board->picStarToLife), profile->LeftRight ? "0x" : "x0");
}

// The tenth bone fills the counter and an eleventh is dropped. Both add methods also refresh their
// texts, which is why the texts are right without a further call.
TEST_F(Counters, BonesAndWingsStopAtTen) {
    profile->levelBones = 9;
    profile->levelWings = 0;
    profile->LeftRight = true;
    board->AddBoneFromLevel();
    EXPECT_EQ(profile->levelBones, 10);
    EXPECT_EQ(text(board->picBone), "Full");
    board->AddBoneFromLevel();
    EXPECT_EQ(profile->levelBones, 10);
    board->AddWingsFromLevel();
    EXPECT_EQ(profile->levelWings, 1);
    EXPECT_EQ(text(board->picWings), "1x");
}

// The event name leaves out the world in world 1 and puts it before the level in later worlds. It
// ends with the number of the pit stop reached, or with "s" when there is none: world 2, level 5
// without a pit stop gives "lev_2_5_s".
TEST_F(Counters, DeathEventsNameTheLevelAndThePitStop) {
    struct Case {
        int world, level;
        int pitStop;  // 0: none reached
        const char* event;
    } cases[] = {
        {1, 7, 3, "kivMinusLife_lev_7_3"},
        {1, 7, 0, "kivMinusLife_lev_7_s"},
        {2, 5, 0, "kivMinusLife_lev_2_5_s"},
        {3, 12, 8, "kivMinusLife_lev_3_12_8"},
    };
    loadLevel();
    for (const Case& c : cases) {
        // The recorded calls are dropped for each case, so the total of one event further down
        // counts this death alone.
        bridge.calls.clear();
        profile->curWorld = c.world;
        profile->curLevel = c.level;
        profile->Life = 2;
        board->pitStopReached = c.pitStop != 0;
        board->pitStopNumber = c.pitStop;
        // The death of the case before left the board in the death status, in which EggDead does
        // nothing, so the board has to be set playing again.
        board->setLevelStatus(BoardStatusPlay);
        board->EggDead(0);
        EXPECT_EQ(bridge.countEvent(c.event), 1) << c.event;
        EXPECT_EQ(profile->Life, 1);
        EXPECT_EQ(board->levelStatus, BoardStatusDeath);
        // Only a playing board can kill the player.
        board->EggDead(0);
        // One event in total and one life lost show that the second call stopped before it
        // reported or counted anything.
        EXPECT_EQ(bridge.events().size(), 1u);
        EXPECT_EQ(profile->Life, 1);
    }
    EXPECT_EQ(text(board->picLife), profile->LeftRight ? "1x" : "x1");
}

// Reaching a pit stop stores its number, its respawn position and a snapshot of bones and wings,
// and sends one event. A later respawn restores from these fields.
TEST_F(Counters, APitStopIsReachedOnce) {
    loadLevel();
    profile->levelBones = 4;
    profile->levelWings = 1;
    board->pitstop_run(3);
    EXPECT_TRUE(board->pitStopReached);
    EXPECT_EQ(board->pitStopNumber, 3);
    EXPECT_EQ(board->pitStopRespawnPos, engine::Vec2(500, 120));
    EXPECT_EQ(board->bonesSnapshot, 4);
    EXPECT_EQ(board->wingsSnapshot, 1);
    // The bones change before the repeated call, so a snapshot taken again would show as 6 instead
    // of 4.
    profile->levelBones = 6;
    board->pitstop_run(3);  // the same one again: nothing more
    EXPECT_EQ(board->bonesSnapshot, 4);
    EXPECT_EQ(bridge.countEvent("kivPitStop_lev_7_3"), 1);

    board->pitstop_run(42);  // no entity with that link
    // An unknown link leaves the last pit stop in force, so a bad number cannot cost the player
    // the respawn point.
    EXPECT_EQ(board->pitStopNumber, 3);
    // A different pit stop replaces the stored one and takes a new snapshot, now with 6 bones. As
    // with deaths, world 2 appears in the event name.
    profile->curWorld = 2;
    profile->curLevel = 5;
    board->pitstop_run(8);
    EXPECT_EQ(board->pitStopNumber, 8);
    EXPECT_EQ(board->pitStopRespawnPos, engine::Vec2(1500, 120));
    EXPECT_EQ(board->bonesSnapshot, 6);
    EXPECT_EQ(bridge.countEvent("kivPitStop_lev_2_5_8"), 1);
    // Counts by prefix, whatever the level or number. The two are stop 3 in world 1 and stop 8 in
    // world 2; the repeat and the unknown link 42 added none.
    int pitStopEvents = 0;
    for (const auto& e : bridge.events()) pitStopEvents += e.first.rfind("kivPitStop_", 0) == 0;
    EXPECT_EQ(pitStopEvents, 2);
    // The pit stop's own entity is told.
    ActionRecorder* plate = recorder(11);
    board->pitstop_run(11);
    EXPECT_EQ(plate->actions, std::vector<int>{0});
}

// Opening a door twice lists it once. Closing overwrites the entry with -1 and does not erase it,
// so the other entries keep their index.
TEST_F(Counters, TheOpenDoorsList) {
    board->door_close(4);  // never opened: nothing changes
    EXPECT_TRUE(board->openDoors.empty());
    board->door_open(4);
    board->door_open(4);
    board->door_open(5);
    EXPECT_EQ(board->openDoors, (std::vector<int>{4, 5}));
    EXPECT_TRUE(board->door_is_open(4));
    board->door_close(4);
    EXPECT_EQ(board->openDoors, (std::vector<int>{-1, 5}));
    EXPECT_FALSE(board->door_is_open(4));
    EXPECT_TRUE(board->door_is_open(5));
    // A door opened again goes to the end of the list; the slot marked -1 is not used again.
    board->door_open(4);
    EXPECT_EQ(board->openDoors, (std::vector<int>{-1, 5, 4}));
}

TEST_F(Counters, ARespawnAtAPitStopReopensDoorsAndUndoesLaterBones) {
    loadLevel();
    ActionRecorder* doorA = recorder(4);
    ActionRecorder* doorB = recorder(5);
    // This entity has link -1, the same value that marks a closed door in the list. A respawn that
    // looked up the closed entry as a link would wrongly run its action.
    ActionRecorder* factoryMade = recorder(-1);
    // The bones are set before the pit stop, so 2 is the value in its snapshot.
    profile->levelBones = 2;
    board->door_open(4);
    board->door_open(5);
    board->door_close(5);
    board->pitstop_run(3);
    profile->levelBones = 4;  // two bones collected after the pit stop
    profile->levelWings = 3;
    board->restoreAtRespawn();
    // The respawn sends action 0 to the entity of each door still listed as open.
    EXPECT_EQ(doorA->actions, std::vector<int>{0});
    EXPECT_TRUE(doorB->actions.empty());        // closed again before the respawn
    EXPECT_TRUE(factoryMade->actions.empty());  // the closed entry is no link
    EXPECT_EQ(profile->levelBones, 2);
    EXPECT_EQ(profile->levelWings, 0);
    // The list still holds door 4 and the -1 of door 5: a respawn at a pit stop neither empties
    // nor compacts it.
    EXPECT_EQ(board->openDoors.size(), 2u);

    // Without a pit stop the doors are forgotten and the level-load snapshot comes back.
    board->pitStopReached = false;
    // The snapshot field still holds the 2 taken by pitstop_run, so 7 bones go back to 2 here as
    // well. pitStopReached decides only what happens to the doors.
    profile->levelBones = 7;
    board->restoreAtRespawn();
    EXPECT_TRUE(board->openDoors.empty());
    // Still one action from the first respawn: the list is emptied without opening anything.
    EXPECT_EQ(doorA->actions.size(), 1u);
    EXPECT_EQ(profile->levelBones, 2);
}

// The flag and the counts are set before the load, so the test sees the load clear the one and
// copy the others.
TEST_F(Counters, ALevelLoadForgetsThePitStopAndTakesTheSnapshot) {
    board->pitStopReached = true;
    profile->levelBones = 5;
    profile->levelWings = 2;
    loadLevel();
    EXPECT_FALSE(board->pitStopReached);
    EXPECT_EQ(board->bonesSnapshot, 5);
    EXPECT_EQ(board->wingsSnapshot, 2);
}

// A restart after a death is not a level load: it keeps the pit stop, where a load forgets it. It
// runs in steps, from EggDead to a frame that makes the pieces, then a wait of 4 seconds and the
// restart.
TEST_F(Counters, ARestartKeepsThePitStopAndClearsTheBrokenPieces) {
    loadLevel();
    board->pitstop_run(3);
    // The pieces of the player are created at this position.
    board->lastPlayerPos = engine::Vec2(500, 200);
    board->setLevelStatus(BoardStatusPlay);
    board->EggDead(0);
    board->update(0.02f);  // the death frame breaks the player
    EXPECT_EQ(board->levelStatus, BoardStatusAfterDeath);
    EXPECT_EQ(board->eggParts.size(), 3u);
    // 210 frames of 0.02 s make 4.2 s, just beyond the wait.
    boardFrames(210, 0.02f);  // past 4 s: the level restarts
    EXPECT_EQ(board->levelStatus, BoardStatusPlay);
    EXPECT_TRUE(board->eggParts.empty());
    EXPECT_TRUE(board->pitStopReached);
    EXPECT_EQ(board->pitStopNumber, 3);
    // The restart does not report the pit stop a second time.
    EXPECT_EQ(bridge.countEvent("kivPitStop_lev_7_3"), 1);
    EXPECT_EQ(bridge.countEvent("kivMinusLife_lev_7_3"), 1);
}

// The factories look a name up in the loaded library and append the new entity to levelEntities.
// An unknown name adds nothing, so a caller has to expect a null pointer.
TEST_F(Counters, FactoriesCreateFromTheLevelLibrary) {
    loadLevel();
    const size_t before = board->levelEntities.size();
    cEntity* box = board->create_object_in_world({300, 400}, "box", LineEntity, 2, false, 0.f);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(board->levelEntities.size(), before + 1);
    EXPECT_EQ(box->linkId, -1);  // out of reach of links and pit stops
    EXPECT_EQ(box->kindType, 2);
    // Bodies are placed in physics units of 32 pixels: 300 px is 9.375.
    EXPECT_NEAR(box->getBody()->GetPosition().x * 32.f, 300.f, 1e-3);
    EXPECT_EQ(box->getMove(), nullptr);

    cEntity* turned = board->create_object_in_world({300, 400}, "box", LineEntity, 0, true, 45.f);
    ASSERT_NE(turned, nullptr);
    EXPECT_FLOAT_EQ(turned->angle, 45.f);
    EXPECT_EQ(board->create_object_in_world({0, 0}, "no such", LineEntity, 0, false, 0.f), nullptr);

    board->create_bullet({100, 100}, "bullet", 1, 500, false, true);
    board->create_bullet_dir({100, 100}, "bullet", 1, 500, b2Vec2(1, 0));
    board->create_player_fire({100, 100}, "bullet", 2, 2300, true, false);
    board->create_bullet({100, 100}, "no such", 1, 500, false, true);
    // Five of the seven calls succeeded: two boxes, two bullets and the player's shot, in that
    // order. The indexes below rely on this order, with the first bullet at offset 2 and the
    // player's shot at offset 4.
    ASSERT_EQ(board->levelEntities.size(), before + 5);
    // The same library name gives an enemy object through create_bullet and a bullet object
    // through create_player_fire. The factory sets the type, not the library entry.
    EXPECT_EQ(board->levelEntities[before + 2]->gameType, GameObjEnemy);
    EXPECT_EQ(board->levelEntities[before + 4]->gameType, GameObjBullet);
    EXPECT_EQ(board->levelEntities[before + 4]->kindType, 2);
}

// A cube is built from one template that is filled with the position and link of the call and then
// copied into a new entity. Cubes have a link of their own, unlike other factory objects, which
// get -1.
TEST_F(Counters, CubesComeFromTheTemplate) {
    loadLevel();
    cEntity* cube = board->create_cube({700, 300}, 21);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->linkId, 21);
    EXPECT_EQ(cube->kindType, 1);
    EXPECT_EQ(cube->gameType, GameObjCube);
    EXPECT_NEAR(cube->getBody()->GetPosition().x * 32.f, 700.f, 1e-3);
    // The template keeps the last values; every cube shares its controller.
    EXPECT_EQ(board->cubeTemplate.linkId, 21);
    EXPECT_EQ(board->cubeTemplate.startPos, engine::Vec2(700, 300));
    cEntity* second = board->create_cube({100, 300}, 22);
    ASSERT_NE(second, nullptr);
    // All cubes point to the same controller, so any state kept in it is common to them.
    EXPECT_EQ(second->getMove(), cube->getMove());
    EXPECT_EQ(second->getMove(), board->cubeTemplate.move);
}

// Follows the bar from the start of a fight to the restart. BossStart shows it, the maximum has to
// be set before a life value can be turned into a share of it, BossEnd hides it, and only the
// restart clears the active flag and the camera offset.
TEST_F(Counters, TheBossBar) {
    loadLevel();
    profile->curWorld = 1;
    profile->curLevel = 4;
    board->BossStart();
    EXPECT_EQ(bridge.countEvent("kivBoss_Start_1_4"), 1);
    EXPECT_TRUE(board->bossBarActive);
    EXPECT_TRUE(board->bossBar->isVisible() && board->bossBar->dwn->showState != ShowStateHidden);
    board->BossSetMaxLife(40);
    EXPECT_FLOAT_EQ(board->bossBar->max, 40.f);
    board->BossUpdateLife(10);
    // The bar works with a share from 0 to 1: 10 of 40 is 0.25.
    EXPECT_FLOAT_EQ(board->bossBar->target, 0.25f);

    // Switches to other music first, so that the return to the level's own file can be seen.
    board->setLevelMusic("boss");
    board->BossEnd();
    EXPECT_EQ(board->levelMusic->file, "sounds/hum.wav");  // the level's music is back
    EXPECT_TRUE(board->bossBarActive);                     // the camera keeps its offset
    // Hiding may take time, so a bar on its way out counts as well as one already gone.
    EXPECT_EQ(board->bossBar->dwn->showState == ShowStateHiding ||
                  board->bossBar->dwn->showState == ShowStateHidden,
              true);
    board->RestartLevel();
    EXPECT_FALSE(board->bossBarActive);
    EXPECT_EQ(board->bossBarOffset, 0.f);

    // The world is always part of this name.
    profile->curWorld = 3;
    profile->curLevel = 2;
    board->BossStart();
    EXPECT_EQ(bridge.countEvent("kivBoss_Start_3_2"), 1);
}

}  // namespace

namespace {

// Tests with a real egg in a loaded, playing level. The frames run in SetUp let the egg come to
// rest before a test moves it.
class Respawn : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        loadLevel();
        board->setLevelStatus(BoardStatusPlay);
        settle();
    }
    void settle(int frames = 60) {
        boardFrames(frames);
    }
    // Null once the player entity is gone. Ask again after a restart, because the new egg has
    // another body.
    b2Body* egg() const { return board->players.player ? board->players.player->getBody() : nullptr; }
};

// The board judges a fall by how far the player moved between samples, so a jump of 2940 px down
// would look like a deadly speed. teleport_player has to keep that jump out of the measurement.
TEST_F(Respawn, ATeleportCausesNoFallDeath) {
    ASSERT_TRUE(board->players.alive);
    ASSERT_NE(egg(), nullptr);
    const int lives = profile->Life;
    // Up high long enough for a speed sample, then straight down to just above the ground.
    board->teleport_player(0, {400, 3000});
    // The body's own speed is set to zero, so the change of position is all that could count as a
    // fall.
    egg()->SetLinearVelocity(b2Vec2(0, 0));
    settle(8);
    board->teleport_player(0, {400, 60});
    egg()->SetLinearVelocity(b2Vec2(0, 0));
    settle(60);
    EXPECT_EQ(board->levelStatus, BoardStatusPlay);
    EXPECT_EQ(profile->Life, lives);
    EXPECT_TRUE(board->players.alive);
    // rfind with position 0 matches only at the start of the name, so npos means that this is not
    // a fall event.
    for (const auto& e : bridge.events()) EXPECT_EQ(e.first.rfind("kivSpeedLife_", 0), std::string::npos);
    EXPECT_NEAR(board->getLastPlayerPos().x, 400.f, 40.f);
}

// SetTransform takes physics units, hence the division by 32. The board is not told of the move,
// so the same two heights now give a fall event and a lost life, both ending in "s" because no pit
// stop was reached.
TEST_F(Respawn, TheSameJumpWithoutATeleportIsAFallDeath) {
    // The check above can fail: moving the body behind the board's back does kill.
    ASSERT_NE(egg(), nullptr);
    egg()->SetTransform(b2Vec2(400 / 32.f, 3000 / 32.f), 0.f);
    egg()->SetLinearVelocity(b2Vec2(0, 0));
    settle(8);
    egg()->SetTransform(b2Vec2(400 / 32.f, 60 / 32.f), 0.f);
    egg()->SetLinearVelocity(b2Vec2(0, 0));
    settle(30);
    EXPECT_EQ(bridge.countEvent("kivSpeedLife_lev_7_s"), 1);
    EXPECT_EQ(bridge.countEvent("kivMinusLife_lev_7_s"), 1);
}

// Runs the whole way through a real death. The order matters: the door and the 3 bones come before
// the pit stop and belong to its snapshot, while the two bones added later bring the count to 5
// and must be lost again.
TEST_F(Respawn, ARestartAtAPitStopUndoesWhatCameAfterIt) {
    board->door_open(4);  // a door opened before the pit stop
    profile->levelBones = 3;
    board->pitstop_run(3);
    ASSERT_TRUE(board->pitStopReached);
    board->AddBoneFromLevel();
    board->AddBoneFromLevel();  // two bones after the pit stop
    board->door_open(5);        // and a door opened after it
    EXPECT_EQ(profile->levelBones, 5);
    const int lives = profile->Life;

    // Leaves the death sound as the only entry in the list.
    board->clearAllSndEffect();
    board->EggDead(board->players.entityId);
    EXPECT_EQ(bridge.countEvent("kivMinusLife_lev_7_3"), 1);
    // The egg's death sound, heard everywhere.
    ASSERT_EQ(board->activeSounds.size(), 1u);
    EXPECT_EQ(board->activeSounds[0].libIndex, board->findSoundLibIndex("boom"));
    EXPECT_TRUE(board->activeSounds[0].everywhere);
    settle(60 * 4 + 10);  // the death sequence, then the restart
    ASSERT_EQ(board->levelStatus, BoardStatusPlay);
    ASSERT_TRUE(board->players.alive);
    EXPECT_EQ(profile->Life, lives - 1);
    EXPECT_EQ(profile->levelBones, 3);  // the snapshot wins
    EXPECT_EQ(bridge.countEvent("kivPitStop_lev_7_3"), 1);
    // The egg starts at the pit stop's respawn position.
    EXPECT_NEAR(board->players.position.x, 500.f, 1e-3);
    EXPECT_NEAR(board->players.position.y, 120.f, 1e-3);
    // The open doors stay listed, so the new door entities are opened again.
    EXPECT_TRUE(board->door_is_open(4));
    // Doors are not rolled back as bones are: the one opened after the pit stop stays open too.
    EXPECT_TRUE(board->door_is_open(5));
    EXPECT_TRUE(board->eggParts.empty());
    ASSERT_NE(board->picBone->text, nullptr);
    // The counter on screen shows the restored 3, not the 5 from before the death.
    EXPECT_EQ(board->picBone->text->getText(), profile->LeftRight ? "3x" : "x3");
}

}  // namespace

namespace {

// Uses the same settled egg, but looks at the time between its removal and the restart.
class AfterDeath : public Respawn {};

// For some frames after a death there is no player entity, while other objects keep running. Calls
// about the player must cope with a null pointer in that time.
TEST_F(AfterDeath, NothingReachesTheDeadEggOnceItIsGone) {
    board->EggDead(board->players.entityId);
    board->update(1.f / 60.f);  // the death frame breaks it up and queues it
    board->update(1.f / 60.f);  // the next frames detach it
    EXPECT_FALSE(board->players.alive);
    EXPECT_EQ(board->players.player, nullptr);
    // Enemies and bosses may still call these while the pieces fly.
    board->setPlayerJump();
    board->showEgg(true);
    // Without an egg the position comes from the stored value, so those who ask still get the
    // place of the death.
    EXPECT_EQ(board->getLastPlayerPos(), board->lastPlayerPos);
    // Once the wait is over the restart has made a new egg.
    settle(60 * 4 + 10);
    EXPECT_TRUE(board->players.alive);
    EXPECT_NE(board->players.player, nullptr);
}

}  // namespace
