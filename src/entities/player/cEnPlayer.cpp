/*
 * Runs the egg through its three forms and turns joystick and contact events into Box2D
 * velocities, impulses and filters. Contacts feed counters and times in the egg's sPlayers record
 * on the board, and egg_jump_jostik reads that record to decide whether a press jumps, waits or is
 * dropped. math_move ticks the status, retries a waiting jump and counts down the flight. In
 * flight the egg's own body is parked and the fly's body moves instead, while a ghost leaves the
 * egg where it is. The board creates the forms and deletes them later, so fly and ghost are
 * borrowed pointers.
 */
#include "entities/player/cEnPlayer.h"

#include <algorithm>

#include "core/Units.h"
#include "widgets/SpriteUV.h"
#include "widgets/cAnimateClip.h"
#include "entities/cEntityBoard.h"
#include "entities/player/cEnPlayerFly.h"
#include "entities/player/cEnPlayerGhost.h"
#include "widgets/cPicture.h"
#include "engine/Random.h"

namespace {

// Where the egg's body waits while the fly carries the player.
const b2Vec2 kParkedAt(-50000.f, -50000.f);

engine::Vec2 pixels(const b2Vec2& m) { return engine::Vec2(m.x * units::kPixelsPerMeter, m.y * units::kPixelsPerMeter); }

// beginContact and endContact must skip the same objects, or the contact counters would drift
// apart from the real contacts.
bool ignoredTag(const cGamePhisicObj* t) { return !t || t->isSensor || t->type == GameObjStatic; }

}  // namespace

namespace cEnPlayerBoard {

cEntityBoard* board() { return cEntityBoard::current(); }
bool playing() { return board() && board()->isPlaying(); }
float levelTime() { return board() ? board()->levelTime() : 0.f; }

// The minimum is written back to the board, so a call also changes the stored hold time. A hold of
// 0.25 s gives 0.5, a fresh one 0.02, and from 0.5 s on the factor stays at 1.
float holdFactor() {
    cEntityBoard* b = board();
    if (!b || !b->isJoystickHeld()) return 1.f;
    b->setJoystickHoldSeconds(std::max(b->joystickHoldSeconds(), 0.01f));
    return std::min(2.f * b->joystickHoldSeconds(), 1.f);
}

}  // namespace cEnPlayerBoard

using namespace cEnPlayerBoard;

cEnPlayer::cEnPlayer() = default;
cEnPlayer::~cEnPlayer() {
    // The forms may outlive the egg for a moment (the board deletes them later).
    if (ghost) ghost->player = nullptr;
    if (fly) fly->player = nullptr;
}

// Looked up afresh on each call and null without a board, so callers test it before they touch the
// jump state.
sPlayers* cEnPlayer::record() const {
    cEntityBoard* b = board();
    return b ? b->getPlayers().getPlayerFromEntityId(uniqueId) : nullptr;
}

void cEnPlayer::playSound(const char* name, float seconds, bool everywhere) {
    cEntityBoard::playAtPicture(this, name, seconds, everywhere);
}

void cEnPlayer::pre_work() {
    cEntity::pre_work();
    captive = false;
    // The pointer is only forgotten here, the ghost itself is not deleted; fly is left alone.
    ghost = nullptr;
    bufferedJump = false;
    retryJump = false;
    fallDetectEnabled = true;
    // Starting from the current level time keeps the jump sound silent for the first 0.4 s.
    lastJumpSoundTime = levelTime();
    setEnemyStatus(PlayerStatusNormal);
    // A name that is not found leaves index 0, so uprightFace then works on the clip's first
    // picture. Of several equal names the last one wins.
    idxSkullNormal = idxSkullNormalI = 0;
    if (animateClip) {
        for (size_t i = 0; i < animateClip->pictures.size(); ++i) {
            if (animateClip->pictures[i].name == "skull_normal") idxSkullNormal = int(i);
            if (animateClip->pictures[i].name == "skull_normal_i") idxSkullNormalI = int(i);
        }
    }
}

// --- per frame ---

void cEnPlayer::math_move(float& dt) {
    math_status(dt);
    if (fallDetectEnabled && getBody()) fallDetectStep(dt);

    // A press that came too early is tried again each frame for 0.1 s. retryJump tells
    // egg_jump_jostik not to renew bufferedJumpTime; without it a failed retry would keep the
    // press alive for ever.
    if (bufferedJump) {
        if (levelTime() - bufferedJumpTime > kJumpBuffer) {
            bufferedJump = false;
        } else {
            retryJump = true;
            egg_jump_jostik();
        }
    }

    cEntityBoard* b = board();
    // While the ghost form has no ghost object, the board keeps the last position it was given.
    if (kindType == PlayerGhost && !ghost) return;
    if (b) b->setLastPlayerPosition(getCurrentPlayerPos());

    // The time runs down even while the egg is captive, but captivity blocks the return to normal.
    // With 2.5 s of the 5 s left, the fly's line is set to 0.5.
    if (kindType == PlayerFly) {
        flyTimeLeft -= dt;
        if (flyTimeLeft >= 0.f) {
            if (fly) fly->set_progress_line(flyTimeLeft / kFlyTime);
        } else if (!captive) {
            returnToNormal();
        }
    }
}

void cEnPlayer::fall_detect() { playSound("fall", 1.5f, false); }

// With z = 100 the egg and its clip get local order 5100, while a clip picture whose zSort is 3
// gets 103, both locally and globally.
void cEnPlayer::updateZsortPicture(int z) {
    cEntity::updateZsortPicture(z);
    if (!animateClip) return;
    animateClip->setLocalZOrder(z + 5000);
    setLocalZOrder(z + 5000);
    // The clip's pictures are drawn with the egg: the same global depth plus their own
    // offset, their nested pictures with them.
    for (s_scenario_pictures& p : animateClip->pictures) {
        if (!p.picture) continue;
        const int zp = z + p.picture->zSort;
        if (p.picture->sprite) {
            p.picture->sprite->setLocalZOrder(zp);
            p.picture->sprite->setGlobalZOrder(float(zp));
        }
        p.picture->setLocalZOrder(zp);
        p.picture->setGlobalZOrder(float(zp));
        for (cPicture* nested : p.picture->pictures)
            if (nested && nested->sprite) nested->sprite->setGlobalZOrder(float(zp));
    }
}

// --- movement and jumps ---

void cEnPlayer::egg_move_jostik(engine::Vec2 direction) {
    if (!playing()) return;
    if (kindType == PlayerFly) {
        if (fly) fly->egg_move_jostik(direction);
        return;
    }
    if (kindType == PlayerGhost) {
        if (ghost) ghost->egg_move_jostik(direction);
        return;
    }
    facingRight = direction.x > 0.f;
    const float x = direction.x > 0.f ? 1.f : (direction.x < 0.f ? -1.f : 0.f);
    b2Body* body = getBody();
    if (!body) return;
    // The speed grows with the mass: 8 kg at full hold gives 8 * 15.155 / 120, about 1.01 m/s.
    // Only the horizontal part is replaced below, so a jump or fall in progress goes on.
    const float speed = body->GetMass() * 15.155f * holdFactor();
    if (body->GetType() == b2_staticBody) return;
    body->SetLinearVelocity(b2Vec2(speed * x / 120.f, body->GetLinearVelocity().y));
    body->SetAwake(true);
}

// Decides between jumping now, ignoring the press and keeping it for math_move to retry. A ground
// jump at t = 10 sets lastGroundTime to 10 and airJump to true. Once off the ground, a press at
// 10.3 is ignored because the 0.5 s window has not passed; one at 10.6 is the air jump and clears
// airJump; another at 10.8 finds nothing left and is buffered.
void cEnPlayer::egg_jump_jostik() {
    if (!playing()) return;
    if (kindType == PlayerFly) {
        if (fly && fly->egg_jump_jostik()) playSound("fl", 2.5f, true);
        return;
    }
    if (kindType == PlayerGhost) return;
    sPlayers* r = record();
    if (!r) return;
    holdFactor();  // raises a fresh hold time to its minimum
    const float t = levelTime();
    // lastGroundTime is set on touching down and on a ground jump, not when a contact ends, so
    // both windows count from there.
    const float d = t - r->lastGroundTime;
    const bool airJump = d > kJumpWindow && r->airJump;
    const bool graceJump = d < kJumpWindow && r->recentGround;
    const bool onGround = r->groundContacts > 0;
    if (onGround || airJump || graceJump) {
        if (onGround) r->standing = true;
        if (airJump) r->airJump = false;
        if (onGround || graceJump) {
            r->lastGroundTime = t;
            r->airJump = true;
            // Uses up this touchdown, so that a second press within the window cannot pass as
            // another grace jump.
            r->recentGround = false;
        }
        if (b2Body* body = getBody(); body && body->GetType() != b2_staticBody) {
            // Dropping the vertical speed first makes the jump equally strong whether the egg is
            // falling or rising. The impulse scales with the mass and so adds 32 m/s to a body of
            // any weight.
            body->SetLinearVelocity(b2Vec2(body->GetLinearVelocity().x, 0.f));
            if (body->GetType() == b2_dynamicBody)
                body->ApplyLinearImpulse(b2Vec2(0.f, 32.f * body->GetMass()), body->GetWorldCenter(), true);
        }
        r->recentGround = false;
        if (t - lastJumpSoundTime > kJumpSoundPause) {
            playSound("jump", 1.5f, false);
            lastJumpSoundTime = t;
        }
        bufferedJump = false;
        retryJump = false;
        return;
    }
    if (r->airJump) return;  // the air jump is not available yet
    if (retryJump) {
        retryJump = false;
        return;
    }
    bufferedJump = true;
    bufferedJumpTime = t;
}

// Throws the egg up, sometimes with a sideways push of 13.856 m/s. r2 is tested first: 175 leaves
// 75, above 60, and pushes towards negative x. With r2 = 120, r1 decides: 210 leaves 10, below 30,
// and pushes towards positive x; 250 leaves 50 and the push is straight up.
void cEnPlayer::forcedJumpImpulse() {
    b2Body* body = getBody();
    const int r1 = engine::Random::randInt();
    const int r2 = engine::Random::randInt();
    if (!body) return;
    const float m = body->GetMass();
    float side = 0.f;
    if (r2 % 100 > 60) side = -13.856f * m;
    else if (r1 % 100 < 30) side = 13.856f * m;
    if (body->GetType() == b2_staticBody) return;
    body->SetLinearVelocity(b2Vec2(body->GetLinearVelocity().x, 0.f));
    if (body->GetType() == b2_dynamicBody)
        body->ApplyLinearImpulse(b2Vec2(side, 32.f * m), body->GetWorldCenter(), true);
}

// Asks for neither ground contact nor a jump window. In flight it is a flap without the sound that
// egg_jump_jostik adds, and a ghost does not react.
void cEnPlayer::jump() {
    if (!playing()) return;
    if (kindType == PlayerFly) {
        if (fly) fly->egg_jump_jostik();
        return;
    }
    if (kindType == PlayerNormal) forcedJumpImpulse();
}

void cEnPlayer::jump_up() {
    playSound("hlp", 1.5f, false);
    jump();
}

// --- contacts ---

void cEnPlayer::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    if (ignoredTag(other) || ignoredTag(mine)) return;
    sPlayers* r = record();
    if (!r) return;
    // For a unit normal, 0.1 still accepts slopes of up to about 84 degrees as ground. The contact
    // is stored so that endContact can tell which counter to lower.
    if (contact.normal.y > 0.1f) {
        r->groundContacts += 1;
        r->recentGround = true;
        r->lastGroundTime = levelTime();
        groundContacts.push_back(contact);
        if (b2Body* body = getBody(); body && board()) board()->createParticle(pixels(body->GetWorldCenter()));
    } else {
        r->otherContacts += 1;
    }
}

void cEnPlayer::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    if (ignoredTag(other) || ignoredTag(mine)) return;
    sPlayers* r = record();
    if (!r) return;
    // The stored contacts decide which counter drops, not the normal of the ending contact. Both
    // counters stop at zero, so an end without a counted begin cannot make them negative.
    if (find_and_remove(contact)) {
        if (r->groundContacts > 0) r->groundContacts -= 1;
    } else if (r->otherContacts > 0) {
        r->otherContacts -= 1;
    }
    r->standing = false;
}

// A pair matches in either order, so a stored (1, 2) is removed by (2, 1). The result tells
// endContact whether the contact had counted as ground.
bool cEnPlayer::find_and_remove(const sPhisicsContact& c) {
    const size_t before = groundContacts.size();
    groundContacts.erase(std::remove_if(groundContacts.begin(), groundContacts.end(),
                                        [&c](const sPhisicsContact& g) {
                                            return (g.A == c.A && g.B == c.B) || (g.A == c.B && g.B == c.A);
                                        }),
                         groundContacts.end());
    return groundContacts.size() != before;
}

// --- forms ---

void cEnPlayer::returnToNormal() {
    if (kindType == PlayerNormal) return;
    // The form must change first: getCurrentPlayerPos then gives the egg's place, which the
    // returning ghost steers for. Still marked as a ghost, the egg would hand the ghost its own
    // position. The ghost is only sent back here, not deleted.
    kindType = PlayerNormal;
    if (fly) removeFly();
    if (ghost) ghost->setGhostStatus(GhostStatusReturn);
}

// A captive egg refuses each change. PlayerGhost works as a switch: asked for in a changed form it
// only leads back to normal, so going from fly to ghost takes two calls. PlayerFly can follow the
// ghost form directly and sends the ghost back first.
void cEnPlayer::setTypePlayer(eEnPlayer form) {
    if (captive) return;
    switch (form) {
    case PlayerFly:
        if (kindType == PlayerFly) return;
        if (ghost) ghost->setGhostStatus(GhostStatusReturn);
        playSound("fl", 2.5f, true);
        kindType = PlayerFly;
        createPlayerFly();
        break;
    case PlayerGhost: {
        if (kindType != PlayerNormal) {
            returnToNormal();
            return;
        }
        kindType = PlayerGhost;
        if (fly) removeFly();
        // A ghost still on its way back from last time is given to the board for deletion, so that
        // the pointer is free for the new one.
        if (ghost) {
            if (cEntityBoard* b = board()) b->AddEntityForDeleteFromLevel(ghost);
            ghost = nullptr;
        }
        playSound("gh", 2.5f, true);
        b2Body* body = getBody();
        const engine::Vec2 at = body ? pixels(body->GetWorldCenter()) : engine::Vec2();
        if (cEntityBoard* b = board())
            ghost = dynamic_cast<cEnPlayerGhost*>(b->create_object_in_world(at, "pl_gh", LinePlayerGhost, 0, false, 0.f));
        if (ghost) {
            ghost->player = this;
            ghost->facingLeft = !facingRight;
        }
        break;
    }
    case PlayerNormal:
        returnToNormal();
        break;
    }
}

// Centre and velocity are read before HidePlayer, because Box2D clears the velocity of a body that
// turns static and parking moves it. The fly then takes over both. Moving lastGroundTime 5000 s
// back and clearing airJump closes the grace jump and the air jump.
void cEnPlayer::createPlayerFly() {
    if (sPlayers* r = record()) {
        r->airJump = false;
        r->lastGroundTime = levelTime() - 5000.f;
    }
    b2Body* body = getBody();
    const b2Vec2 centre = body ? body->GetWorldCenter() : b2Vec2(0.f, 0.f);
    const b2Vec2 velocity = body ? body->GetLinearVelocity() : b2Vec2(0.f, 0.f);
    HidePlayer();
    if (!fly && board())
        fly = dynamic_cast<cEnPlayerFly*>(
            board()->create_object_in_world(pixels(centre), "pl_fly", LinePlayerFly, 0, false, 0.f));
    if (fly) {
        fly->player = this;
        // Makes the fly push itself upwards once in its next math_status, on top of the velocity
        // taken from the egg.
        fly->setStatus(FlyStatusLaunch);
        if (b2Body* fb = fly->getBody()) fb->SetLinearVelocity(velocity);
        fly->facingRight = facingRight;
    }
    flyTimeLeft = kFlyTime;
    // Without a fly in the library there is nothing to carry the player: the egg comes back.
    if (!fly) ShowPlayer(centre);
}

// The fly's place is read before the fly is given up, and both pointers are cut because the board
// deletes it later. The egg reappears there upright, with no air jump until its next ground jump.
void cEnPlayer::removeFly() {
    if (!fly) return;
    b2Body* fb = fly->getBody();
    const b2Vec2 at = fb ? fb->GetWorldCenter() : b2Vec2(0.f, 0.f);
    cEntityBoard* b = board();
    if (b) b->convertFlyToBroken(fly);
    fly->hidePicture();
    fly->player = nullptr;
    if (b) b->AddEntityForDeleteFromLevel(fly);
    fly = nullptr;
    ShowPlayer(at);
    if (sPlayers* r = record()) {
        r->lastGroundTime = levelTime() - 5000.f;
        r->airJump = false;
    }
}

// Hands over like removeFly, but with a crash sound and without hiding the fly's picture first.
// fly is already null when returnToNormal runs, so removeFly is not entered for the same fly
// again.
void cEnPlayer::crashFly(b2Vec2 point) {
    (void)point;
    if (!fly) return;
    playSound("cr_fly", 2.5f, true);
    b2Body* fb = fly->getBody();
    const b2Vec2 at = fb ? fb->GetWorldCenter() : b2Vec2(0.f, 0.f);
    cEntityBoard* b = board();
    if (b) b->convertFlyToBroken(fly);
    fly->player = nullptr;
    if (b) b->AddEntityForDeleteFromLevel(fly);
    fly = nullptr;
    ShowPlayer(at);
    if (sPlayers* r = record()) {
        r->lastGroundTime = levelTime() - 5000.f;
        r->airJump = false;
    }
    if (!captive) returnToNormal();
}

// kindType is not touched, because in this class the form changes at the moment the ghost is sent
// back, not when it arrives.
void cEnPlayer::removeGhost() {
    if (!ghost) return;
    ghost->player = nullptr;
    if (cEntityBoard* b = board()) b->AddEntityForDeleteFromLevel(ghost);
    ghost = nullptr;
}

// Reaches only the first fixture in the body's list. In Box2D two fixtures collide when each one's
// category is in the other's mask, but an equal non-zero group decides alone, and a negative one
// means no collision.
void cEnPlayer::writeFilter(int category, int mask, int group) {
    b2Body* body = getBody();
    if (!body || !body->GetFixtureList()) return;
    b2Filter f;
    f.categoryBits = uint16(category);
    f.maskBits = uint16(mask);
    f.groupIndex = int16(group);
    body->GetFixtureList()->SetFilterData(f);
}

// A static body is not pulled away from the parking place by gravity. Filter, type and position
// all have to be put back by ShowPlayer.
void cEnPlayer::HidePlayer() {
    b2Body* body = getBody();
    if (!body) return;
    writeFilter(0x0002, 0x0008, -16);
    body->SetType(b2_staticBody);
    body->SetTransform(kParkedAt, 0.f);
}

void cEnPlayer::ShowPlayer(b2Vec2 position) {
    b2Body* body = getBody();
    if (!body) return;
    // The egg collides again with what it collided with when it was created.
    writeFilter(0x0080, 0x007C, -16);
    body->SetType(b2_dynamicBody);
    body->SetTransform(position, 0.f);
    body->SetAwake(true);
}

void cEnPlayer::dead() {
    if (!captive) returnToNormal();
}

void cEnPlayer::play_sound_dead() { playSound("dead", 1.5f, true); }

void cEnPlayer::fire() { playSound("fire", 1.5f, true); }

// In pixels, for the form being steered, ghost included. A missing object or picture falls back to
// the egg.
engine::Vec2 cEnPlayer::getCurrentPlayerPos() const {
    if (kindType == PlayerFly && fly && fly->picture) return fly->picture->pos;
    if (kindType == PlayerGhost && ghost && ghost->picture) return ghost->picture->pos;
    return getPlayerPosForEnemy();
}

// Leaves the ghost out: while it roams, callers get the egg that stayed behind. Without a picture
// the body's position is converted from metres to pixels.
engine::Vec2 cEnPlayer::getPlayerPosForEnemy() const {
    if (kindType == PlayerFly && fly && fly->picture) return fly->picture->pos;
    if (picture) return picture->pos;
    b2Body* body = getBody();
    return body ? pixels(body->GetPosition()) : engine::Vec2();
}

// --- status machine ---

void cEnPlayer::selectClipStep(const char* step, float speed, bool restart) {
    if (!animateClip) return;
    if (restart) animateClip->startPlay();
    animateClip->speedFactor = speed;
    animateClip->hideAllPictures();
    animateClip->SetStepByName(step);
}

void cEnPlayer::resetAngle() {
    if (b2Body* body = getBody()) body->SetTransform(body->GetPosition(), 0.f);
}

void cEnPlayer::setEnemyStatus(eEnPlayerStatus s) {
    switch (s) {
    case PlayerStatusNormal:
        status = PlayerStatusNormal;
        // -1 matches neither facing, so the next uprightFace selects the clip step for the current
        // side again.
        shownFacingRight = -1;
        if (animateClip) {
            animateClip->startPlay();
            animateClip->SetStepByName("normal");
        }
        break;
    case PlayerStatusHelp:
        // A repeated request must not restart the timer, or one made each frame would put off the
        // first jump for ever.
        if (status == PlayerStatusHelp) return;
        status = PlayerStatusHelp;
        helpTimer = 3.f;
        break;
    case PlayerStatusUnchest:
        status = PlayerStatusUnchest;
        // Holds the egg still until math_status finds the clip finished and makes the body dynamic
        // again.
        if (b2Body* body = getBody()) body->SetType(b2_staticBody);
        selectClipStep("unchest", 1.5f, false);
        resetAngle();
        break;
    case PlayerStatusIdle:
        status = PlayerStatusIdle;
        break;
    case PlayerStatusUgas:
    case PlayerStatusUgasI:
        status = PlayerStatusUgas;
        // A flying egg has its own body parked far away, so it is brought back before the clip
        // starts.
        if (!captive) returnToNormal();
        selectClipStep(s == PlayerStatusUgas ? "ugas" : "ugas_i", 6.0f, true);
        resetAngle();
        break;
    }
}

void cEnPlayer::uprightFace() {
    if (!animateClip || kindType != PlayerNormal) return;
    const float a = picture ? picture->rotate : 0.f;
    const int idx = facingRight ? idxSkullNormal : idxSkullNormalI;
    // The step is selected again only when the facing changes, so its pictures are not
    // restarted every frame.
    if (shownFacingRight != int(facingRight)) {
        animateClip->hideAllPictures();
        animateClip->SetStepByName(facingRight ? "normal" : "normal_i");
        shownFacingRight = int(facingRight);
    }
    if (idx < 0 || idx >= int(animateClip->pictures.size())) return;
    cPicture* skull = animateClip->pictures[size_t(idx)].picture;
    if (!skull) return;
    // Cancels the roll of the egg's picture. At a = 40 the right-facing face gets -40 and stands
    // level; the left-facing one gets -25 and keeps a tilt of 15 degrees.
    const float rotation = facingRight ? -a : 15.f - a;
    for (size_t i = 0; i < skull->pictures.size() && i < 2; ++i) {
        cPicture* sub = skull->pictures[i];
        if (!sub) continue;
        sub->setVisible(true);
        sub->rotate = rotation;
        if (sub->sprite) sub->sprite->setRotation(rotation);
    }
}

void cEnPlayer::math_status(float& dt) {
    switch (status) {
    case PlayerStatusNormal:
        uprightFace();
        break;
    case PlayerStatusHelp:
        helpTimer -= dt;
        if (helpTimer < 0.f) {
            // The next wait is 1 to 5 whole seconds; a draw of 13 gives 13 % 5 + 1 = 4.
            helpTimer = float(engine::Random::randInt() % 5 + 1);
            jump_up();
        }
        break;
    case PlayerStatusUnchest:
        // Without a clip there is nothing to wait for, so the status ends at once instead of
        // leaving the body static.
        if (!animateClip || !animateClip->playing) {
            if (b2Body* body = getBody()) body->SetType(b2_dynamicBody);
            setEnemyStatus(PlayerStatusNormal);
        }
        break;
    case PlayerStatusUgas:
    case PlayerStatusUgasI:
        if (!animateClip || !animateClip->playing) {
            if (animateClip) animateClip->SetStepByName("normal");
            setEnemyStatus(PlayerStatusNormal);
        }
        break;
    case PlayerStatusIdle:
        break;
    }
}
