/*
 * Gathers the calls that traps make to the board, the profile and Box2D. It keeps no state: each
 * call looks up the current board or profile and does nothing when there is none, so traps need
 * not check first.
 */
#include "entities/traps/cTrapKit.h"

#include "entities/cEntityBoard.h"
#include "entities/cEntity.h"
#include "entities/cGamePhisicObj.h"
#include "data/cKivConvert.h"
#include "profile/cProfile.h"

void cTrapKit::playSound(cIdol* entity, const char* name, float seconds, bool everywhere, bool loop) {
    cEntityBoard* b = cEntityBoard::current();
    if (!b || !entity) return;
    b->playNamedSound(entity->GetDirectPos(), entity, name, seconds, everywhere, loop);
}

void cTrapKit::sendLevelEvent(const std::string& prefix, int linkId) {
    cProfile* profile = cProfile::m_this;
    if (!profile) return;
    // With the prefix "kivGravityKill_lev_", level key 3 and link 12 the event is
    // "kivGravityKill_lev_3_12".
    profile->SendStatistic(prefix + profile->getLevelKey() + "_" + cKivConvert::convert_int_to_txt_string(linkId),
                           "0");
}

void cTrapKit::shootFireball(engine::Vec2 at) {
    cEntityBoard* b = cEntityBoard::current();
    if (!b) return;
    const bool left = cEntityBoard::skullCentre().x < at.x;
    b->create_bullet(at, "bullet_fireball", 0, 370, false, left);
}

float cTrapKit::revoluteAngle(b2Joint* joint) {
    // The type must be checked before the cast, as only a revolute joint has this angle and
    // static_cast checks nothing.
    if (!joint || joint->GetType() != e_revoluteJoint) return 0.f;
    return static_cast<b2RevoluteJoint*>(joint)->GetJointAngle();
}

// Wheel joints are driven too. A joint of another type returns before its bodies are woken.
void cTrapKit::setMotorSpeed(b2Joint* joint, float speed) {
    if (!joint) return;
    if (joint->GetType() == e_prismaticJoint) static_cast<b2PrismaticJoint*>(joint)->SetMotorSpeed(speed);
    else if (joint->GetType() == e_revoluteJoint) static_cast<b2RevoluteJoint*>(joint)->SetMotorSpeed(speed);
    else if (joint->GetType() == e_wheelJoint) static_cast<b2WheelJoint*>(joint)->SetMotorSpeed(speed);
    else return;
    // A new speed has no effect on bodies that are asleep, so both ends are woken.
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
}

engine::Vec2 cTrapKit::centrePixels(cIdol* entity) {
    if (!entity || !entity->getBody()) return engine::Vec2();
    const b2Vec2 c = entity->getBody()->GetWorldCenter();
    return engine::Vec2(c.x * units::kPixelsPerMeter, c.y * units::kPixelsPerMeter);
}

bool cTrapKit::isSkull(const cGamePhisicObj* tag) { return tag && tag->type == GameObjPlayer; }
bool cTrapKit::isFly(const cGamePhisicObj* tag) { return tag && tag->type == GameObjPlayerFly; }
bool cTrapKit::isStatic(const cGamePhisicObj* tag) { return tag && tag->type == GameObjStatic; }
