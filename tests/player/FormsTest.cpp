// The egg's forms (fly and ghost), its status machine and its contacts.
#include "PlayerFixture.h"
#include "widgets/cAnimateClip.h"

using namespace playertest;

namespace {

// Drives the egg through its fly and ghost forms, its status changes and its contacts, then checks
// the state left after stepped frames. Input comes either through buttons and keys or straight
// into calls such as setTypePlayer, setPlayerStatus and beginContact. The egg points to its
// current form through ghost or fly, and that pointer turns null when the form ends, so the
// accessors here read it afresh on each call. Tests of behaviour on the level call settle() first.
// Bodies use metres and pictures use units, at 32 units to the metre.
class Forms : public PlayerFixture {
protected:
    cEnPlayerGhost* ghost() const { return egg()->ghost; }
    cEnPlayerFly* fly() const { return egg()->fly; }
    // Goes through the button, because the button is what spends a wing: the two wings set here
    // leave one. The picture has to be shown before the tap, since a hidden button does not
    // answer.
    void becomeFly() {
        profile->levelWings = 2;
        board->picFly->showPicture();
        tap(board->picFly);
    }
};

}  // namespace

TEST_F(Forms, TheGhostButtonSendsOutAGhostThatTheJoystickSteers) {
    settle();
    const engine::Vec2 eggAt = eggPos();
    tap(board->picGhost);  // hidden buttons do not answer
    EXPECT_EQ(egg()->kindType, PlayerNormal);
    board->actionSet = 1;
    board->picGhost->showPicture();
    tap(board->picGhost);
    ASSERT_EQ(egg()->kindType, PlayerGhost);
    ASSERT_NE(ghost(), nullptr);
    EXPECT_EQ(ghost()->gameType, GameObjPlayerGhost);
    EXPECT_EQ(ghost()->picture->getGlobalZOrder(), 2500000.f);
    frames(2);
    EXPECT_EQ(ghost()->ghostStatus(), GhostStatusActive);
    // The key goes to the application, not to the ghost, so this also checks that steering is
    // routed to the form in play.
    cAppDelegate::onKey("right", true);
    frames(40);
    cAppDelegate::onKey("right", false);
    // The ghost moved, the egg's body stayed where it was.
    EXPECT_GT(ghost()->getBody()->GetPosition().x * 32.f, eggAt.x + 150.f);
    EXPECT_NEAR(eggPos().x, eggAt.x, 2.f);
    // While a ghost is out, the field follows the ghost but the getter of almost the same name
    // gives the egg's position. The two are not interchangeable.
    EXPECT_EQ(board->lastPlayerPos, ghost()->picture->pos);
    EXPECT_EQ(board->getLastPlayerPos(), egg()->picture->pos);  // enemies ignore the ghost
}

// Puts the ghost 50 m from the egg and expects it back at 32 m, the length of the leash, within
// two frames.
TEST_F(Forms, TheGhostStaysOnItsLeash) {
    settle();
    egg()->setTypePlayer(PlayerGhost);
    ASSERT_NE(ghost(), nullptr);
    b2Body* g = ghost()->getBody();
    board->viewRect = engine::Rect(-4000.f, -4000.f, 8000.f, 8000.f);  // the ghost stays in view
    g->SetTransform(body()->GetPosition() + b2Vec2(50.f, 0.f), 0.f);
    frames(2);
    EXPECT_NEAR((g->GetPosition() - body()->GetPosition()).Length(), 32.f, 0.6f);
}

// A second ghost request is a recall. The egg's kind turns normal at once, while the ghost object
// lives on until it gets home, so kindType and the ghost pointer disagree during the return.
TEST_F(Forms, PressingGhostAgainBringsTheGhostHomeInsteadOfANewOne) {
    settle();
    egg()->setTypePlayer(PlayerGhost);
    cEnPlayerGhost* first = ghost();
    ASSERT_NE(first, nullptr);
    frames(30);
    egg()->setTypePlayer(PlayerGhost);
    EXPECT_EQ(egg()->kindType, PlayerNormal);
    EXPECT_EQ(ghost(), first);
    EXPECT_EQ(first->ghostStatus(), GhostStatusReturn);
    const b2Filter f = first->getBody()->GetFixtureList()->GetFilterData();
    EXPECT_EQ(f.maskBits, 0);  // it flies home through everything
    EXPECT_EQ(countLevelEntities(GameObjPlayerGhost), 1);
    // Waits at most 240 frames, 4 seconds, and stops as soon as the egg drops its pointer. The
    // saved pointer must not be followed after this.
    for (int i = 0; i < 240 && ghost(); ++i) frame();
    EXPECT_EQ(ghost(), nullptr);
    // The ghost has to leave the level too, not just the egg's pointer.
    EXPECT_EQ(countLevelEntities(GameObjPlayerGhost), 0);
    // The egg moves again.
    cAppDelegate::onKey("right", true);
    frames(30);
    cAppDelegate::onKey("right", false);
    EXPECT_GT(body()->GetLinearVelocity().x, 1.f);
}

TEST_F(Forms, TheFlyButtonSpendsAWingAndParksTheEgg) {
    settle();
    becomeFly();
    EXPECT_EQ(profile->levelWings, 1);
    ASSERT_EQ(egg()->kindType, PlayerFly);
    ASSERT_NE(fly(), nullptr);
    // The egg is kept during the flight, not destroyed: a static body does not fall, and the far
    // position and narrow filter keep it out of the level's contacts.
    EXPECT_EQ(body()->GetType(), b2_staticBody);
    EXPECT_EQ(body()->GetPosition(), b2Vec2(-50000.f, -50000.f));
    const b2Filter f = body()->GetFixtureList()->GetFilterData();
    EXPECT_EQ(f.categoryBits, 0x0002);
    EXPECT_EQ(f.maskBits, 0x0008);
    EXPECT_EQ(fly()->children.size(), 4u);
    EXPECT_EQ(board->players.airJump, false);
    EXPECT_FLOAT_EQ(egg()->flyTimeLeft, 5.0f);
    // Flying again while flying does nothing (the wing is already spent by the button).
    cEnPlayerFly* first = fly();
    // Calls the egg directly, so no wing count is involved. Unlike a repeated ghost request, which
    // recalls the ghost, a repeated fly request keeps the same fly and does not refill its time.
    egg()->setTypePlayer(PlayerFly);
    EXPECT_EQ(fly(), first);
    EXPECT_FLOAT_EQ(egg()->flyTimeLeft, 5.0f);
}

TEST_F(Forms, NoWingsNoFlight) {
    settle();
    profile->levelWings = 0;
    // The button is shown, so the refusal comes from the empty wing count and not from a hidden
    // button.
    board->picFly->showPicture();
    tap(board->picFly);
    EXPECT_EQ(egg()->kindType, PlayerNormal);
    EXPECT_EQ(fly(), nullptr);
}

TEST_F(Forms, TheFlyFlapsUpAtMostEverySixTenthsOfASecond) {
    settle();
    becomeFly();
    ASSERT_NE(fly(), nullptr);
    board->viewRect = engine::Rect(-4000.f, -4000.f, 8000.f, 8000.f);
    fly()->getBody()->SetTransform(b2Vec2(20.f, 60.f), 0.f);  // high above the floor
    // Launched, in the air; the first flap waits until the level has run 1.6 s.
    frames(70);
    ASSERT_GT(board->statusTime, 1.6f);
    ASSERT_NE(fly(), nullptr);
    b2Body* f = fly()->getBody();
    // Taken from the level's clock, the same one that lastFlapTime is stored in.
    const float t0 = board->statusTime;
    cAppDelegate::onKey("up", true);
    cAppDelegate::onKey("up", false);
    // No frame has run since the key press, so the flap sets the speed inside the key call itself.
    EXPECT_GT(f->GetLinearVelocity().y, 5.f);
    EXPECT_TRUE(fly()->flapping);
    EXPECT_FLOAT_EQ(fly()->lastFlapTime, t0);
    // The wings beat while flapping.
    frame();
    // The first joint drives a wing. The sign of its motor speed tells the stroke: 1500 during the
    // flap, -1500 once it is over.
    auto* wing = static_cast<b2RevoluteJoint*>(fly()->joints[0]);
    EXPECT_FLOAT_EQ(wing->GetMotorSpeed(), 1500.f);
    frames(5);
    // Six frames, 0.1 s, have passed since the flap. The next 20 make 26, about 0.43 s, by which
    // time the stroke has turned; 12 more make 38, about 0.63 s, just past the limit of 0.6 s.
    EXPECT_FALSE(fly()->egg_jump_jostik());  // too soon
    frames(20);
    EXPECT_FLOAT_EQ(wing->GetMotorSpeed(), -1500.f);
    EXPECT_FALSE(fly()->flapping);
    frames(12);  // 0.6 s after the last flap
    EXPECT_TRUE(fly()->egg_jump_jostik());
}

TEST_F(Forms, TheFlightEndsAfterFiveSecondsAndTheEggComesBackWhereTheFlyWas) {
    settle();
    becomeFly();
    frames(30);
    ASSERT_NE(fly(), nullptr);
    // The time line shrinks with the time left.
    ASSERT_GE(fly()->pictureList.size(), 2u);
    const float width = fly()->pictureList[1]->sprite->getTextureRect().size.width;
    // A full line is 128 wide. With about 4.5 s of 5 left after 30 frames, it is cut to about 115.
    EXPECT_NEAR(width, egg()->flyTimeLeft / 5.f * 128.f, 1.f);
    // The limit of 360 frames is 6 s, one second more than the flight lasts, so a flight that
    // never ends fails the checks below instead of hanging the test.
    for (int i = 0; i < 360 && egg()->kindType == PlayerFly; ++i) {
        // Keep it up so it does not crash on the floor first.
        if (cEnPlayerFly* f = fly()) f->getBody()->SetTransform(b2Vec2(20.f, 12.f), 0.f);
        frame();
    }
    EXPECT_EQ(egg()->kindType, PlayerNormal);
    EXPECT_EQ(fly(), nullptr);
    EXPECT_EQ(body()->GetType(), b2_dynamicBody);
    // Back where the fly was (its wings pull it about a little), not where it was parked.
    EXPECT_NEAR(body()->GetPosition().x, 20.f, 3.f);
    EXPECT_NEAR(body()->GetPosition().y, 12.f, 3.f);
    // The egg collides with the floor again: it lands.
    frames(90);
    // Reaching the rest height shows that the narrow filter of the parked egg has been replaced;
    // with it the egg could fall through the floor.
    EXPECT_NEAR(eggPos().y, kRestY, 2.f);
}

// A crash needs three things at once: a kind that is not ignored, a point below the fly's centre,
// and the bottom tag. Each of the first three contacts lacks exactly one of them, and the fourth
// has all three.
TEST_F(Forms, AFlyThatLandsCrashesOneTouchedFromAboveDoesNot) {
    settle();
    becomeFly();
    cEnPlayerFly* f = fly();
    ASSERT_NE(f, nullptr);
    frame();
    // Points into the fly's own tags, so like the fly itself it must not be used after the crash.
    cGamePhisicObj* bottom = nullptr;
    for (auto& t : f->extraTags)
        if (t->id == 2) bottom = t.get();
    ASSERT_NE(bottom, nullptr);
    cGamePhisicObj other;
    other.type = GameObjCommon;
    sPhisicsContact c;
    // Picture height in units, while contact points are in metres, hence the division by 32 below.
    const float y = f->picture->pos.y;
    c.points[0] = b2Vec2(f->picture->pos.x / 32.f, (y + 10.f) / 32.f);  // above the centre
    f->beginContact(&other, bottom, c);
    EXPECT_EQ(egg()->kindType, PlayerFly);
    other.type = GameObjStatic;  // ignored kinds do not crash it either
    c.points[0].y = (y - 30.f) / 32.f;
    f->beginContact(&other, bottom, c);
    EXPECT_EQ(egg()->kindType, PlayerFly);
    other.type = GameObjCommon;
    f->beginContact(&other, &f->bodyTag, c);  // only the bottom counts
    EXPECT_EQ(egg()->kindType, PlayerFly);
    f->beginContact(&other, bottom, c);
    EXPECT_EQ(egg()->kindType, PlayerNormal);
    EXPECT_EQ(fly(), nullptr);
    EXPECT_EQ(body()->GetType(), b2_dynamicBody);
}

// Asking for the ghost in flight only ends the flight; no ghost is made, and a second request
// would be needed for one.
TEST_F(Forms, TheGhostButtonWhileFlyingReturnsToTheNormalForm) {
    settle();
    becomeFly();
    ASSERT_NE(fly(), nullptr);
    egg()->setTypePlayer(PlayerGhost);
    EXPECT_EQ(egg()->kindType, PlayerNormal);
    EXPECT_EQ(fly(), nullptr);
    EXPECT_EQ(ghost(), nullptr);
}

TEST_F(Forms, ACaptiveEggRefusesFormChangesAndDeath) {
    settle();
    board->showEgg(false);
    EXPECT_TRUE(egg()->captive);
    EXPECT_FALSE(egg()->picture->isVisible());
    egg()->setTypePlayer(PlayerGhost);
    EXPECT_EQ(egg()->kindType, PlayerNormal);
    board->showEgg(true);
    EXPECT_FALSE(egg()->captive);
    egg()->setTypePlayer(PlayerGhost);
    EXPECT_EQ(egg()->kindType, PlayerGhost);
    // Captured with the ghost already out: the death call is ignored and the form stays. The same
    // call after release does end the form.
    board->showEgg(false);
    egg()->dead();
    EXPECT_EQ(egg()->kindType, PlayerGhost);
    board->showEgg(true);
    egg()->dead();
    EXPECT_EQ(egg()->kindType, PlayerNormal);
}

TEST_F(Forms, StatusFiveIsStoredAsFourAndHelpDoesNotRestartItsTimer) {
    settle();
    egg()->setTypePlayer(PlayerGhost);
    board->setPlayerStatus(PlayerStatusUgasI);
    EXPECT_EQ(egg()->status, PlayerStatusUgas);
    EXPECT_EQ(egg()->kindType, PlayerNormal);  // fading brings the egg back to its form
    EXPECT_FLOAT_EQ(egg()->animateClip->speedFactor, 6.f);
    // The fading plays its clip steps, then the egg is normal again.
    int n = 0;
    // The cap of 120 frames turns a status that never ends into a failed check below instead of an
    // endless loop.
    while (egg()->status == PlayerStatusUgas && n < 120) {
        frame();
        ++n;
    }
    EXPECT_GT(n, 5);
    EXPECT_LT(n, 60);
    EXPECT_EQ(egg()->status, PlayerStatusNormal);
    board->setPlayerStatus(PlayerStatusHelp);
    EXPECT_FLOAT_EQ(egg()->helpTimer, 3.f);
    frames(30);
    board->setPlayerStatus(PlayerStatusHelp);
    // Thirty frames take 0.5 s off the 3 s. A restarted timer would read 3 again, far outside the
    // tolerance.
    EXPECT_NEAR(egg()->helpTimer, 2.5f, 0.02f);
    // Calling for help makes the egg hop every 1 to 5 s.
    float top = eggPos().y;
    // Four seconds are enough for a hop, as only about 2.5 s are left on the timer. It may dip
    // just under zero before it is set again, to 5 s at most.
    for (int i = 0; i < 60 * 4; ++i) {
        frame();
        top = std::max(top, eggPos().y);
        EXPECT_GT(egg()->helpTimer, -0.1f);
        EXPECT_LE(egg()->helpTimer, 5.f);
    }
    EXPECT_GT(top, kRestY + 100.f);
}

TEST_F(Forms, ClimbingOutOfAChestHoldsTheEggUntilTheClipEnds) {
    settle();
    // Tilts the egg first, so that the zero angle below proves the status sets it upright.
    body()->SetTransform(body()->GetPosition(), 1.0f);
    board->setPlayerStatus(PlayerStatusUnchest);
    EXPECT_EQ(body()->GetType(), b2_staticBody);
    EXPECT_EQ(body()->GetAngle(), 0.f);
    EXPECT_FLOAT_EQ(egg()->animateClip->speedFactor, 1.5f);
    int n = 0;
    while (egg()->status == PlayerStatusUnchest && n < 120) {
        // Checked before each frame, so the body may not turn dynamic while the status still
        // lasts.
        EXPECT_EQ(body()->GetType(), b2_staticBody);
        frame();
        ++n;
    }
    EXPECT_GT(n, 10);
    EXPECT_LT(n, 60);
    EXPECT_EQ(egg()->status, PlayerStatusNormal);
    EXPECT_EQ(body()->GetType(), b2_dynamicBody);
}

TEST_F(Forms, AForcedJumpGoesUpWithASidewaysKickAtRandom) {
    settle();
    // Both outcomes must turn up within the 20 jumps, so this check rests on random draws. The
    // kick may go to either side, as only its size is compared.
    bool sideways = false, straight = false;
    for (int i = 0; i < 20; ++i) {
        putEgg(engine::Vec2(400.f, kRestY));
        board->setPlayerJump();
        const b2Vec2 v = body()->GetLinearVelocity();
        EXPECT_NEAR(v.y, 32.f, 0.01f);
        const float side = std::fabs(v.x);
        EXPECT_TRUE(side < 1e-4f || std::fabs(side - 13.856f) < 1e-3f) << side;
        (side < 1e-4f ? straight : sideways) = true;
    }
    EXPECT_TRUE(sideways);
    EXPECT_TRUE(straight);
}

TEST_F(Forms, GroundContactsAreCountedByTheirFixturePair) {
    settle();
    sPlayers& r = board->players;
    // The settled egg already touches the floor, so the counts below start from one, not zero.
    ASSERT_EQ(r.groundContacts, 1);
    cGamePhisicObj a, b;
    a.type = b.type = GameObjCommon;
    sPhisicsContact ground;
    ground.A = &a;
    ground.B = &egg()->bodyTag;
    // An upward normal is counted as ground; the sideways one used for the wall goes to the other
    // counter.
    ground.normal = b2Vec2(0.f, 1.f);
    egg()->beginContact(&a, &egg()->bodyTag, ground);
    EXPECT_EQ(r.groundContacts, 2);
    EXPECT_TRUE(r.recentGround);
    sPhisicsContact wall = ground;
    wall.A = &b;
    wall.normal = b2Vec2(1.f, 0.f);
    egg()->beginContact(&b, &egg()->bodyTag, wall);
    EXPECT_EQ(r.otherContacts, 1);
    // The end of the ground contact reported with the fixtures the other way round.
    sPhisicsContact swapped = ground;
    std::swap(swapped.A, swapped.B);
    egg()->endContact(&a, &egg()->bodyTag, swapped);
    EXPECT_EQ(r.groundContacts, 1);
    egg()->endContact(&b, &egg()->bodyTag, wall);
    egg()->endContact(&b, &egg()->bodyTag, wall);  // never below zero
    EXPECT_EQ(r.otherContacts, 0);
    // Not the same as having ground contacts: one is still counted here, yet the flag is false.
    EXPECT_FALSE(r.standing);
    // Sensors and static scenery are not contacts of the egg.
    cGamePhisicObj sensor;
    // The sensor and the scenery reuse the upward normal, which would count as ground, so only the
    // flag or the kind can keep them out.
    sensor.isSensor = true;
    egg()->beginContact(&sensor, &egg()->bodyTag, ground);
    cGamePhisicObj scenery;
    scenery.type = GameObjStatic;
    egg()->beginContact(&scenery, &egg()->bodyTag, ground);
    EXPECT_EQ(r.groundContacts, 1);
}

TEST_F(Forms, TheEggIsDrawnByItsHeightAndPosition) {
    settle();
    const b2Vec2 c = body()->GetWorldCenter();
    // One metre to the right or up adds 32. A centre at (10, 3) gives 5000 + 32 * 13 = 5416.
    const float z = 5000.f + 32.f * (c.x + c.y);
    EXPECT_NEAR(egg()->picture->sprite->getGlobalZOrder(), z, 1.f);
    EXPECT_NEAR(egg()->getGlobalZOrder(), z, 1.f);
}

TEST_F(Forms, ADeathSendsTheFormsHomeAndLeavesNoPlayer) {
    settle();
    egg()->setTypePlayer(PlayerGhost);
    ASSERT_NE(ghost(), nullptr);
    // Kept before the death, because ghost() goes through the egg, which can no longer be reached
    // afterwards.
    cEnPlayerGhost* g = ghost();
    board->EggDead(0);
    frames(2);
    EXPECT_FALSE(board->players.alive);
    EXPECT_EQ(board->currentPlayer(), nullptr);
    // The ghost outlives the egg for a moment and must not reach it any more.
    EXPECT_EQ(g->player, nullptr);
    frames(10);
}

TEST_F(Forms, TheFaceOfAClipEggStaysUprightAndTheClipIsDrawnAboveTheEgg) {
    cEntity* lib = nullptr;
    for (const sEntityLib& e : board->entityLib)
        if (e.name == "clip_egg") lib = e.entity;
    ASSERT_NE(lib, nullptr);
    cEnPlayer* clipEgg = new cEnPlayer();
    // The autorelease pool gives up its reference later, so addChild below is what keeps the egg
    // alive during the test.
    clipEgg->autorelease();
    clipEgg->loadFromEntity(lib);
    board->objectLayer->addChild(clipEgg);
    clipEgg->pos = engine::Vec2(900.f, 300.f);
    clipEgg->create_phisic_obj(board->world);
    clipEgg->pre_work();
    ASSERT_NE(clipEgg->animateClip, nullptr);
    EXPECT_EQ(clipEgg->idxSkullNormal, 1);
    EXPECT_EQ(clipEgg->idxSkullNormalI, 2);
    struct {
        bool right;
        int index;
        float offset;
    } const faces[] = {{true, 1, 0.f}, {false, 2, 15.f}};
    for (const auto& f : faces) {
        clipEgg->facingRight = f.right;
        clipEgg->picture->rotate = 40.f;
        float dt = kDt;
        clipEgg->math_status(dt);
        cPicture* face = clipEgg->animateClip->pictures[size_t(f.index)].picture;
        ASSERT_GE(face->pictures.size(), 2u);
        for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(face->pictures[size_t(i)]->sprite->getRotation(), f.offset - 40.f);
    }
    // The egg and its clip are sorted at 5000 + 100. The clip's pictures get 100 plus their own
    // offset, -3 for the first and +2 for the second, hence 97 and 102.
    clipEgg->updateZsortPicture(100);
    EXPECT_EQ(clipEgg->animateClip->getLocalZOrder(), 5100);
    EXPECT_EQ(clipEgg->getLocalZOrder(), 5100);
    EXPECT_EQ(clipEgg->animateClip->pictures[0].picture->getLocalZOrder(), 97);
    EXPECT_EQ(clipEgg->animateClip->pictures[1].picture->getLocalZOrder(), 102);
    // Drawn at the egg's depth: above it by their offset, the eyes with their face.
    EXPECT_EQ(clipEgg->animateClip->pictures[1].picture->sprite->getGlobalZOrder(), 102.f);
    EXPECT_EQ(clipEgg->animateClip->pictures[1].picture->pictures[0]->sprite->getGlobalZOrder(), 102.f);
    // The bodies go first, while the egg surely exists; removing it from its parent may release
    // the last reference.
    clipEgg->destroy_all_body(board->world);
    clipEgg->removeFromParent();
}

TEST_F(Forms, NothingOfTheLibraryTemplatesIsDrawnButTheFormsMadeFromThemAre) {
    // A hidden parent hides its whole subtree, so a node counts as drawn only if it and all its
    // ancestors are visible.
    auto drawn = [](engine::Node* n) {
        for (; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    };
    cEntity* lib = nullptr;
    for (const sEntityLib& e : board->entityLib)
        if (e.name == "pl_fly") lib = e.entity;
    ASSERT_NE(lib, nullptr);
    ASSERT_EQ(lib->children.size(), 4u);
    // Checked before any flight, and the same parts are checked on the live fly below: a form made
    // from a hidden template must not stay hidden itself.
    for (cIdol* wing : lib->children) EXPECT_FALSE(drawn(static_cast<cEntity*>(wing)->picture->sprite));
    for (cPicture* p : lib->pictureList) EXPECT_FALSE(drawn(p->sprite));
    settle();
    becomeFly();
    frames(3);
    ASSERT_NE(fly(), nullptr);
    EXPECT_TRUE(drawn(fly()->picture->sprite));
    for (cIdol* wing : fly()->children) EXPECT_TRUE(drawn(static_cast<cEntity*>(wing)->picture->sprite));
}
