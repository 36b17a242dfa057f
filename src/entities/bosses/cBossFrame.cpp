/*
 * A toolbox shared by boss fights: static helpers that find the player's skull, run the stages of
 * a fight, sort out contacts, fire or throw things, steer the boss's body and drive its pictures
 * and sounds. The helpers keep no state of their own; life, timers, direction and the stuck memory
 * belong to the caller and come in by reference. A fight runs from startFight() through hit() or
 * hurt() to defeat(), then defeatStep() until it returns true. Positions are in pixels, while
 * velocities go to Box2D in its own units.
 */
#include "entities/bosses/cBossFrame.h"

#include <cmath>

#include "widgets/cAnimateClip.h"
#include "entities/enemies/cEnBullet.h"
#include "entities/player/cEnPlayer.h"
#include "entities/cEntity.h"
#include "entities/cEntityBoard.h"
#include "widgets/cPicture.h"
#include "widgets/SpriteUV.h"
#include "engine/Random.h"

namespace {

// Replaces the collision filter on the body's fixtures, leaving sensors alone unless sensorsToo is
// set. body must not be null. Box2D lets two fixtures with the same non-zero group collide only if
// the group is positive; otherwise each one's mask must accept the other's category.
void filterAll(b2Body* body, uint16_t category, uint16_t mask, int16_t group, bool sensorsToo) {
    b2Filter filter;
    filter.categoryBits = category;
    filter.maskBits = mask;
    filter.groupIndex = group;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (sensorsToo || !f->IsSensor()) f->SetFilterData(filter);
}

// 0 asks for the full random range and -1 for no offset; any other n gives a remainder smaller in
// size than n. The fraction of param is cut off first, so 0.5 counts as 0. The early return for 0
// also prevents a division by zero.
int randomPart(float param) {
    const int n = static_cast<int>(param);
    if (n == 0) return engine::Random::randInt();
    if (n == -1) return 0;
    return engine::Random::randInt() % n;
}

}  // namespace

// Null when there is no current board, so the helpers test the result before use.
cEntityBoard* cBossFrame::board() { return cEntityBoard::current(); }

// --- where things are ---

engine::Vec2 cBossFrame::pixels(const b2Vec2& m) {
    return engine::Vec2(m.x * units::kPixelsPerMeter, m.y * units::kPixelsPerMeter);
}

engine::Vec2 cBossFrame::skullPos() {
    cEntityBoard* b = board();
    return b ? b->getLastPlayerPos() : engine::Vec2();
}

engine::Vec2 cBossFrame::bodyPos(const cIdol* boss) {
    const b2Body* body = boss ? boss->getBody() : nullptr;
    return body ? pixels(body->GetPosition()) : engine::Vec2();
}

// The centre of mass, which can differ from bodyPos(), the origin of the body, when the fixtures
// are not centred on it.
engine::Vec2 cBossFrame::centrePos(const cIdol* boss) {
    const b2Body* body = boss ? boss->getBody() : nullptr;
    return body ? pixels(body->GetWorldCenter()) : engine::Vec2();
}

// Falls back to the body when there is no picture, and to (0, 0) when there is neither.
engine::Vec2 cBossFrame::picturePos(const cIdol* boss) {
    if (boss && boss->picture) return boss->picture->pos;
    return bodyPos(boss);
}

b2Vec2 cBossFrame::unit(engine::Vec2 d) {
    const float n = std::sqrt(d.x * d.x + d.y * d.y);
    // Written as a negated test so that a NaN length ends here as well as a zero one. Otherwise
    // (3, 4) becomes (0.6, 0.8).
    if (!(n > 0.f)) return b2Vec2(0.f, 0.f);
    return b2Vec2(d.x / n, d.y / n);
}

b2Vec2 cBossFrame::towardsSkull(engine::Vec2 from) { return unit(skullPos() - from); }

bool cBossFrame::hasPlayer() {
    cEntityBoard* b = board();
    return b && b->currentPlayer();
}

// --- the fight ---

bool cBossFrame::skullNear(const cIdol* boss) {
    // Compares squares, which spares the square root.
    const engine::Vec2 d = skullPos() - centrePos(boss);
    return d.x * d.x + d.y * d.y < kStartDistance * kStartDistance;
}

void cBossFrame::startFight(cIdol* boss, int life) {
    cEntityBoard* b = board();
    if (!b || !boss) return;
    b->BossStart();
    // The same number goes in as maximum and as current life, so the bar starts full.
    b->BossSetMaxLife(life);
    b->BossUpdateLife(life);
    // The player's status depends on the side the skull stands on; an equal x counts as not left.
    const bool skullLeft = skullPos().x < centrePos(boss).x;
    b->setPlayerStatus(skullLeft ? PlayerStatusUgas : PlayerStatusUgasI);
    const sSoundEffect music = cIdol::findSndIdByName(boss->sounds, "boss_music");
    b->setBossMusic(music.libIndex);
}

// Returns the bullet behind a contact only while it is in the BulletMove state; any other object
// or state gives null, so callers can test the result directly.
cEnBullet* cBossFrame::flyingBone(const cGamePhisicObj* other) {
    if (!other || other->type != GameObjBullet) return nullptr;
    cEnBullet* bone = dynamic_cast<cEnBullet*>(other->owner);
    return bone && bone->status == BulletMove ? bone : nullptr;
}

// Takes one life from the caller's counter and shows it on the bar. Nothing here checks for zero:
// the caller must look at life afterwards and call defeat() itself. A bone that was flying is set
// to BulletCreate, a state flyingBone() does not accept.
void cBossFrame::hit(cIdol* boss, int& life, cGamePhisicObj* hitter) {
    --life;
    cEntityBoard* b = board();
    if (b) b->BossUpdateLife(life);
    cIdol* source = hitter ? hitter->owner : nullptr;
    if (b) b->showExpl(picturePos(source));
    if (cEnBullet* bone = flyingBone(hitter)) bone->setEnemyStatus(BulletCreate);
}

void cBossFrame::hurt(cIdol* boss, int& life, cGamePhisicObj* hitter, bool mirrorHitPicture) {
    hit(boss, life, hitter);
    playSound(boss, "hit", 1.5f, false);
    if (boss && boss->picture && !boss->picture->pictures.empty()) {
        // The first child picture serves as the hit picture; it is mirrored like the main one on
        // request, before it is shown.
        cPicture* shown = boss->picture->pictures.front();
        if (mirrorHitPicture) shown->setFlipX(boss->picture->flipX);
        shown->showPicture();
    }
}

// Ends a bone's flight without costing the boss a life, unlike hit().
void cBossFrame::fizzle(cEnBullet* bone) {
    if (!bone) return;
    bone->setEnemyStatus(BulletCreate);
    bone->fail_fire();
}

void cBossFrame::defeat(cIdol* boss, float& timer, bool facingRight, bool endBar) {
    cEntityBoard* b = board();
    if (b) {
        b->setPlayerStatus(PlayerStatusUnchest);
        if (endBar) b->BossEnd();
    }
    // Set before the body is looked at, so defeatStep() can run down and remove a boss that has no
    // body.
    timer = kDefeatTime;
    b2Body* body = boss ? boss->getBody() : nullptr;
    if (!body) return;
    // Comes before the velocities because Box2D ignores velocities set on a static body. The type
    // cannot be changed while the world is stepping, so this must not run inside a contact
    // callback.
    body->SetType(b2_dynamicBody);
    body->SetAwake(true);
    body->SetLinearVelocity(b2Vec2(0.f, -20.f));
    body->SetAngularVelocity(facingRight ? 6.f : -6.f);
    // An empty mask and a negative group let nothing collide with the body any more, sensors
    // included, so it drops through the level.
    filterAll(body, 0x0100, 0x0000, -16, true);
}

// Call once a frame after defeat(). It returns true when the timer has gone below zero and the
// boss has been handed over for deletion. The timer stays negative, so the caller must stop then,
// or the deletion is requested again.
bool cBossFrame::defeatStep(cIdol* boss, float& timer, float dt) {
    timer -= dt;
    if (timer >= 0.f) return false;
    if (cEntityBoard* b = board()) b->AddEntityForDeleteFromLevel(boss);
    return true;
}

void cBossFrame::openExit() {
    if (cEntityBoard* b = board()) b->button_run(kExitLink, 0);
}

// --- the skull ---

bool cBossFrame::isSkull(const cGamePhisicObj* tag) { return tag && tag->type == GameObjPlayer; }

bool cBossFrame::skullAbove(const cGamePhisicObj* skull, const cIdol* boss) {
    if (!skull || !skull->body) return false;
    // Compares the origin of the skull's body with the boss's centre of mass; equal heights do not
    // count as above.
    return pixels(skull->body->GetPosition()).y > centrePos(boss).y;
}

void cBossFrame::killSkull(const cGamePhisicObj* skull) {
    cEntityBoard* b = board();
    if (!b || !skull || !skull->owner) return;
    b->EggDead(skull->owner->uniqueId);
}

void cBossFrame::bounceSkull() {
    if (cEntityBoard* b = board()) b->setPlayerJump();
}

void cBossFrame::relaxSkull() {
    if (cEntityBoard* b = board()) b->setPlayerStatus(PlayerStatusUnchest);
}

// --- contacts ---

bool cBossFrame::isWall(const cGamePhisicObj* other) {
    return other && other->type == GameObjCommon && other->id != 2 && other->id != 33;
}

// The two excluded ids apply to enemies as well as to common objects.
bool cBossFrame::isWallOrEnemy(const cGamePhisicObj* other) {
    return other && (other->type == GameObjCommon || other->type == GameObjEnemy) && other->id != 2 &&
           other->id != 33;
}

// --- attacks ---

void cBossFrame::shoot(engine::Vec2 from, const char* name, int kind, int speed, b2Vec2 direction) {
    if (cEntityBoard* b = board()) b->create_bullet_dir(from, name, kind, speed, direction);
}

// The direction is a unit vector, or zero when from is exactly the skull's position.
void cBossFrame::shootAtSkull(engine::Vec2 from, const char* name, int kind, int speed) {
    shoot(from, name, kind, speed, towardsSkull(from));
}

// Only creates the object; dropObject() also prepares and starts it. Null without a board.
cEntity* cBossFrame::addObject(engine::Vec2 at, const char* name, int type, int variant) {
    cEntityBoard* b = board();
    if (!b) return nullptr;
    return b->create_object_in_world(at, name, static_cast<eTypeObjectInLine>(type), variant, false, 0.f);
}

b2Vec2 cBossFrame::throwVelocity(const cIdol* boss) {
    // dx / sqrt(dx * dx + 1) is a soft sign: 0 for dx = 0, about 0.95 for 3 and nearly 1 for 100,
    // so the sideways speed approaches 20 without passing it. The + 1 avoids a division by zero.
    const float dx = skullPos().x - centrePos(boss).x;
    return b2Vec2(20.f * dx / std::sqrt(dx * dx + 1.f), 20.5f);
}

void cBossFrame::sendFlying(cEntity* object, b2Vec2 velocity, bool spin) {
    b2Body* body = object ? object->getBody() : nullptr;
    if (!body || body->GetType() == b2_staticBody) return;
    body->SetLinearVelocity(velocity);
    // Adds spin like an angular impulse of 100: an inertia of 50 gains 2 radians a second, and
    // heavier bodies turn less. A body without inertia is left out, as it would divide by zero.
    if (spin && body->GetInertia() > 0.f)
        body->SetAngularVelocity(body->GetAngularVelocity() + 100.f / body->GetInertia());
    body->SetAwake(true);
}

// pre_work() comes before the first action, so a dropped object is prepared when it starts.
// throwObject() builds on this and adds the velocity.
cEntity* cBossFrame::dropObject(engine::Vec2 at, const char* name, int type, int variant) {
    cEntity* object = addObject(at, name, type, variant);
    if (!object) return nullptr;
    object->pre_work();
    object->runAction(0);
    return object;
}

cEntity* cBossFrame::throwObject(const cIdol* boss, engine::Vec2 at, const char* name, int type, int variant) {
    cEntity* object = dropObject(at, name, type, variant);
    sendFlying(object, throwVelocity(boss), true);
    return object;
}

// --- motion ---

engine::Vec2 cBossFrame::randomOffset(engine::Vec2 kindParam) {
    // One sign serves both axes, so x and y flip together.
    const float s = engine::Random::randInt() % 100 < 50 ? 1.f : -1.f;
    const float rx = static_cast<float>(randomPart(kindParam.x));
    const float ry = static_cast<float>(randomPart(kindParam.y));
    return engine::Vec2(s * rx, s * ry);
}

void cBossFrame::setVelocity(b2Body* body, b2Vec2 v) {
    if (!body) return;
    body->SetLinearVelocity(v);
    // Box2D does not wake a body for a zero velocity, so it is woken here in any case.
    body->SetAwake(true);
}

bool cBossFrame::reached(const cIdol* boss, engine::Vec2 target) {
    const engine::Vec2 d = target - bodyPos(boss);
    return d.x * d.x + d.y * d.y < kTargetReach * kTargetReach;
}

// Flies in a straight line at speed v: a target 30 right and 40 up with v = 5 gives the velocity
// (3, 4) and direction 1. Straight up or down keeps the old direction, so the boss does not turn
// for no reason. At the target itself the velocity is zero.
void cBossFrame::flyTowards(cIdol* boss, engine::Vec2 target, float v, int& direction) {
    const b2Vec2 u = unit(target - bodyPos(boss));
    if (u.x != 0.f) direction = u.x > 0.f ? 1 : 0;
    setVelocity(boss ? boss->getBody() : nullptr, b2Vec2(u.x * v, u.y * v));
}

void cBossFrame::setVelocityX(b2Body* body, float vx) {
    if (!body) return;
    // Keeps the vertical speed, so a jump or fall goes on while walking.
    body->SetLinearVelocity(b2Vec2(vx, body->GetLinearVelocity().y));
    body->SetAwake(true);
}

void cBossFrame::stopRolling(b2Body* body) {
    if (!body) return;
    body->SetAngularVelocity(0.f);
    body->SetLinearVelocity(b2Vec2(0.f, body->GetLinearVelocity().y));
}

void cBossFrame::setGravity(b2Body* body, bool on) {
    if (!body) return;
    body->SetGravityScale(on ? 10.f : 0.f);
    // A sleeping body would not react to the new scale.
    body->SetAwake(true);
}

// Takes the solid fixtures out of all collisions or gives them their usual filter back; sensors
// keep theirs, so they go on reporting contacts. Either way the body becomes dynamic and loses its
// sideways speed, but keeps its vertical one.
void cBossFrame::setTransparent(b2Body* body, bool transparent) {
    if (!body) return;
    body->SetType(b2_dynamicBody);
    body->SetLinearVelocity(b2Vec2(0.f, body->GetLinearVelocity().y));
    if (transparent) filterAll(body, 0x0100, 0x0000, -16, false);
    else filterAll(body, 0x0020, 0x00BC, 0, false);
}

void cBossFrame::setMotor(cIdol* boss, float motorSpeed) {
    if (!boss || boss->joints.size() != 2) return;
    // Makes the static_cast below valid. The speed takes effect only if the joint's motor is
    // enabled.
    if (boss->joints.front()->GetType() != e_revoluteJoint) return;
    static_cast<b2RevoluteJoint*>(boss->joints.front())->SetMotorSpeed(motorSpeed);
}

// True when the boss has moved less than kStuckDistance in more than kStuckTime under the same
// direction. A new direction starts a fresh measurement. After a true result the sample is kept,
// so it stays true on later calls until the boss gets away from that spot or turns.
bool cBossFrame::stuck(const cIdol* boss, sBossStuck& memory, int direction, float dt) {
    const engine::Vec2 at = picturePos(boss);
    if (direction != memory.direction) {
        memory.direction = direction;
        memory.sample = at;
        memory.time = 0.f;
        return false;
    }
    memory.time += dt;
    if (memory.time <= kStuckTime) return false;
    const engine::Vec2 moved = at - memory.sample;
    if (moved.x * moved.x + moved.y * moved.y < kStuckDistance * kStuckDistance) return true;
    memory.sample = at;
    memory.time = 0.f;
    return false;
}

// --- pictures and sounds ---

void cBossFrame::lookAtSkull(cIdol* boss, int first, int count, float radius, float radiusY) {
    if (!boss || !boss->picture || !hasPlayer()) return;
    cPicture* main = boss->picture;
    const engine::Vec2 at = main->sprite ? main->sprite->getPosition() : main->pos;
    const engine::Vec2 skull = skullPos();
    // x comes first, so the angle is measured from the upward axis and sin gives x, cos gives y. A
    // skull 30 right and 40 up with both radii 5 shifts the eyes by (3, 4); unequal radii make the
    // path an ellipse.
    const float a = std::atan2(skull.x - at.x, skull.y - at.y);
    const engine::Vec2 offset(radius * std::sin(a), radiusY * std::cos(a));
    // first must not be negative; a count beyond the last picture is cut short.
    for (int i = first; i < first + count && i < static_cast<int>(main->pictures.size()); ++i) {
        cPicture* eye = main->pictures[static_cast<size_t>(i)];
        // Starts from the eye's rest position each time, so the offsets do not add up.
        if (eye->sprite) eye->sprite->setPosition(eye->pos + offset);
    }
}

void cBossFrame::playSound(cIdol* boss, const char* name, float seconds, bool everywhere, bool loop) {
    cEntityBoard* b = board();
    if (!b || !boss) return;
    // The board takes loop before seconds, the reverse of this function's own order.
    b->playSoundEffect(picturePos(boss), cIdol::findSndIdByName(boss->sounds, name), loop, seconds, everywhere);
}

// Starts a step from a neutral state: speed, base position and visible pictures are reset before
// the step is chosen, so nothing from the previous clip carries over.
void cBossFrame::playClip(cIdol* boss, const char* step) {
    cAnimateClip* clip = boss ? boss->animateClip : nullptr;
    if (!clip) return;
    clip->startPlay();
    clip->speedFactor = 1.f;
    clip->basePos = engine::Vec2();
    clip->hideAllPictures();
    clip->SetStepByName(step);
}

// A boss without a clip counts as stopped, so code that waits for the end of a clip does not wait
// forever.
bool cBossFrame::clipStopped(const cIdol* boss) {
    return !boss || !boss->animateClip || !boss->animateClip->playing;
}

void cBossFrame::setFrame(cIdol* boss, int frame) {
    if (boss && boss->picture) boss->picture->setPictureFrame(frame);
}

void cBossFrame::mirror(cIdol* boss, bool flip) {
    if (boss && boss->picture) boss->picture->setFlipX(flip);
}

void cBossFrame::quake() {
    if (cEntityBoard* b = board()) b->quake(1.f);
}

