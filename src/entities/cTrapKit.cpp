/*
 * Wraps board, profile, body and joint access in small helpers for entity code, so that callers
 * need not repeat the null checks. Board and profile are fetched anew on each call and may be
 * absent; the helper then does nothing or gives a zero position. Positions go out in pixels,
 * converted from Box2D's metres.
 */
#include "cTrapKit.h"

#include "cBoard.h"
#include "cEntity.h"
#include "cGamePhisicObj.h"
#include "cKivConvert.h"
#include "cProfile.h"

cBoard* cTrapKit::board() { return cBoard::m_this; }

void cTrapKit::playSound(cIdol* entity, const char* name, float seconds, bool everywhere, bool loop) {
    cBoard* b = board();
    if (!b || !entity) return;
    b->playSoundEffect(entity->GetDirectPos(), cIdol::findSndIdByName(entity->sounds, name), loop,
                       seconds, everywhere);
}

void cTrapKit::sendLevelEvent(const std::string& prefix, int linkId) {
    cProfile* profile = cProfile::m_this;
    if (!profile) return;
    profile->SendStatistic(prefix + profile->getLevelKey() + "_" + cKivConvert::convert_int_to_txt_string(linkId),
                           "0");
}

// A player that is dead or has no body is replaced by the board's last stored position, so aiming
// code still has a target after a death.
engine::Vec2 cTrapKit::skullPos() {
    cBoard* b = board();
    if (!b) return engine::Vec2();
    const sPlayers& p = b->getPlayers();
    if (p.alive && p.player && p.player->getBody()) {
        const b2Vec2 c = p.player->getBody()->GetWorldCenter();
        return engine::Vec2(c.x * cBoard::kPixelsPerMeter, c.y * cBoard::kPixelsPerMeter);
    }
    return b->lastPlayerPos;
}

void cTrapKit::shootFireball(engine::Vec2 at) {
    cBoard* b = board();
    if (!b) return;
    // An exact tie in x counts as right.
    const bool left = skullPos().x < at.x;
    b->create_bullet(at, "bullet_fireball", 0, 370, false, left);
}

float cTrapKit::revoluteAngle(b2Joint* joint) {
    // The type test must come before the cast, which checks nothing itself; other joints read as
    // angle 0.
    if (!joint || joint->GetType() != e_revoluteJoint) return 0.f;
    return static_cast<b2RevoluteJoint*>(joint)->GetJointAngle();
}

void cTrapKit::setMotorSpeed(b2Joint* joint, float speed) {
    if (!joint) return;
    if (joint->GetType() == e_prismaticJoint) static_cast<b2PrismaticJoint*>(joint)->SetMotorSpeed(speed);
    else if (joint->GetType() == e_revoluteJoint) static_cast<b2RevoluteJoint*>(joint)->SetMotorSpeed(speed);
    else if (joint->GetType() == e_wheelJoint) static_cast<b2WheelJoint*>(joint)->SetMotorSpeed(speed);
    else return;
    // A sleeping body is not simulated, so both ends are woken for the motor to take effect.
    // Unsupported joint types have returned above and wake nothing.
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
}

engine::Vec2 cTrapKit::centrePixels(cIdol* entity) {
    if (!entity || !entity->getBody()) return engine::Vec2();
    const b2Vec2 c = entity->getBody()->GetWorldCenter();
    return engine::Vec2(c.x * cBoard::kPixelsPerMeter, c.y * cBoard::kPixelsPerMeter);
}

bool cTrapKit::isSkull(const cGamePhisicObj* tag) { return tag && tag->type == GameObjPlayer; }
bool cTrapKit::isFly(const cGamePhisicObj* tag) { return tag && tag->type == GameObjPlayerFly; }
bool cTrapKit::isStatic(const cGamePhisicObj* tag) { return tag && tag->type == GameObjStatic; }
