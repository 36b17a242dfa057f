/*
 * Stateless steps for a patrolling boss to call from its own status step and contact handler.
 * Movement helpers turn a direction and speed into a body velocity, contact helpers only classify
 * a pair of fixtures, and attack helpers play a sound before handing the shot or object to
 * cBossFrame. Nothing is remembered here, so the caller keeps the direction, timers and status.
 */
#include "entities/bosses/cBossPatrol.h"

#include "entities/bosses/cBossFrame.h"
#include "entities/cEntity.h"
#include "entities/eTypeObjectInLine.h"
#include "engine/Random.h"

// For a non-negative random number this is a whole 5 to 12 s: 17 gives 17 % 8 + 5 = 6.
float cBossPatrol::patrolTime() { return static_cast<float>(engine::Random::randInt() % 8 + 5); }

// Every direction other than 1 counts as left. The vertical velocity is overwritten with 0 on each
// call.
void cBossPatrol::walk(cIdol* boss, int direction, float v) {
    cBossFrame::setVelocity(boss ? boss->getBody() : nullptr, b2Vec2(direction == 1 ? v : -v, 0.f));
}

void cBossPatrol::dash(cIdol* boss, int direction, float v) { walk(boss, direction, kDash * v); }

bool cBossPatrol::rise(cIdol* boss, float v) {
    if (!boss) return false;
    cBossFrame::setVelocity(boss->getBody(), b2Vec2(0.f, v));
    // Setting a velocity does not move the body yet, so this tests the height reached by earlier
    // physics steps.
    return cBossFrame::bodyPos(boss).y > boss->pos.y;
}

void cBossPatrol::faceSkull(cIdol* boss) {
    cBossFrame::mirror(boss, cBossFrame::skullPos().x < cBossFrame::bodyPos(boss).x);
}

// The result points away from the wall: the left sensor answers 1. Since -1 means no change,
// callers must test it before storing it.
int cBossPatrol::steer(const cGamePhisicObj* other, const cGamePhisicObj* mine) {
    if (!mine || !cBossFrame::isWall(other)) return -1;
    if (mine->id == FixLeft) return 1;
    if (mine->id == FixRight) return 0;
    return -1;
}

bool cBossPatrol::lands(const cGamePhisicObj* other, const cGamePhisicObj* mine) {
    return mine && mine->id == FixBottom && cBossFrame::isWall(other);
}

bool cBossPatrol::skullUnder(const cGamePhisicObj* other, const cGamePhisicObj* mine, const cIdol* boss) {
    return mine && mine->id == FixBody && cBossFrame::isSkull(other) && !cBossFrame::skullAbove(other, boss);
}

bool cBossPatrol::skullOnTop(const cGamePhisicObj* other, const cGamePhisicObj* mine, const cIdol* boss) {
    return mine && mine->id == FixBody && cBossFrame::isSkull(other) && cBossFrame::skullAbove(other, boss);
}

bool cBossPatrol::boneOnBody(const cGamePhisicObj* other, const cGamePhisicObj* mine) {
    return mine && mine->id == FixBody && cBossFrame::flyingBone(other);
}

void cBossPatrol::rocket(cIdol* boss, engine::Vec2 from, int speed) {
    cBossFrame::playSound(boss, "l", 2.5f, false);
    cBossFrame::shootAtSkull(from, "bullet_rocket", 5, speed);
}

void cBossPatrol::fireball(cIdol* boss, engine::Vec2 from) {
    cBossFrame::playSound(boss, "f", 2.5f, false);
    cBossFrame::shootAtSkull(from, "bullet_fireball", 4, 920);
}

void cBossPatrol::throwSword(cIdol* boss, engine::Vec2 at, const char* name) {
    cBossFrame::playSound(boss, "th", 1.5f, false);
    cBossFrame::throwObject(boss, at, name, LineGravity, 1);
}

void cBossPatrol::summon(cIdol* boss, engine::Vec2 at) {
    cBossFrame::playSound(boss, "c", 1.5f, false);
    // Remainders 0 to 29 pick the golem, 30 cases in 100.
    const bool golem = engine::Random::randInt() % 100 <= 29;
    cEntity* enemy = cBossFrame::addObject(at, golem ? "golem" : "skelet", golem ? LineGolem : LineEnemy, 0);
    // It falls where it was called up, sent towards the skull, but not made anew.
    b2Body* body = enemy ? enemy->getBody() : nullptr;
    // A static body ignores velocity, so only a movable one is launched.
    if (body && body->GetType() != b2_staticBody) cBossFrame::sendFlying(enemy, cBossFrame::throwVelocity(boss), false);
}
