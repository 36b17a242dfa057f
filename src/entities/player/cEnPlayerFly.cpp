/*
 * Flies the machine that carries the egg, using motorised wing joints for show and impulses on the
 * body for lift. The egg creates it, sets player and the launch status, then forwards joystick and
 * jump presses. math_move spends the launch push once and beats the wings by the level clock. A
 * hit from below goes back to the egg through crashFly, which cuts the link.
 */
#include "entities/player/cEnPlayerFly.h"

#include <cmath>

#include "core/Units.h"
#include "widgets/SpriteUV.h"
#include "entities/cEntityBoard.h"
#include "entities/player/cEnPlayer.h"
#include "widgets/cPicture.h"

using namespace cEnPlayerBoard;

cEnPlayerFly::cEnPlayerFly() = default;

cEnPlayerFly::~cEnPlayerFly() {
    if (player && player->fly == this) player->fly = nullptr;
}

void cEnPlayerFly::pre_work() {
    cEntity::pre_work();
    // Flaps are refused until the level clock reaches about 1.6, since 1.2 - 1.0 is still below
    // the 0.6 s pause.
    lastFlapTime = 1.0f;
    flapping = false;
    kindType = children.size() >= 4 ? FlyStatusLaunch : FlyStatusFlying;
}

void cEnPlayerFly::math_move(float& dt) {
    // With fewer than four children neither the launch push nor the wings run.
    if (children.size() < 4) return;
    math_status(dt);
    if (picture) picture->setFlipX(facingRight);
    const bool up = flapping && levelTime() - flapStartTime < kFlapLength;
    if (!up) flapping = false;
    const float speed = up ? kWingSpeed : -kWingSpeed;
    for (size_t i : {size_t(0), size_t(2)}) {
        if (i >= joints.size() || !joints[i] || joints[i]->GetType() != e_revoluteJoint) continue;
        auto* wing = static_cast<b2RevoluteJoint*>(joints[i]);
        // The two wing joints turn in opposite directions, so that both wings rise or fall
        // together.
        wing->SetMotorSpeed(i == 0 ? speed : -speed);
    }
}

void cEnPlayerFly::math_status(float& dt) {
    (void)dt;
    if (kindType != FlyStatusLaunch) return;
    if (b2Body* body = getBody(); body && body->GetType() == b2_dynamicBody)
        body->ApplyLinearImpulse(b2Vec2(0.f, 5500.01f), body->GetWorldCenter(), true);
    kindType = FlyStatusFlying;
}

void cEnPlayerFly::egg_move_jostik(engine::Vec2 direction) {
    const float norm = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (norm > 0.f) direction = engine::Vec2(direction.x / norm, direction.y / norm);
    if (!playing()) return;
    const float speed = 15.05f * holdFactor();
    facingRight = direction.x > 0.f;
    b2Body* body = getBody();
    if (body && body->GetType() != b2_staticBody) {
        body->SetLinearVelocity(b2Vec2(speed * direction.x, body->GetLinearVelocity().y));
        body->SetAwake(true);
    }
}

bool cEnPlayerFly::egg_jump_jostik() {
    const float t = levelTime();
    // After a flap at t = 10 the wings swing back at about 10.3, and the next flap is accepted
    // from about 10.6. The result lets the egg play its sound only for a real flap.
    if (t - lastFlapTime < kFlapPause) return false;
    if (b2Body* body = getBody(); body && body->GetType() != b2_staticBody) {
        body->SetLinearVelocity(b2Vec2(body->GetLinearVelocity().x, 0.f));
        if (body->GetType() == b2_dynamicBody)
            body->ApplyLinearImpulse(b2Vec2(0.f, 12750.005f), body->GetWorldCenter(), true);
    }
    flapping = true;
    lastFlapTime = flapStartTime = t;
    return true;
}

void cEnPlayerFly::set_progress_line(float fraction) {
    if (pictureList.size() < 2) return;
    cPicture* line = pictureList[1];
    if (!line || !line->sprite) return;
    engine::Rect r = line->sprite->getTextureRect();
    // Half the flight time gives 0.5 * 128 = 64 pixels of the line's texture.
    r.size.width = fraction * 128.f;
    line->sprite->setTextureRect(r);
}

void cEnPlayerFly::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    if (!other || !mine) return;
    // Enemies count even as sensors or static objects; others of those kinds are ignored.
    if (other->type != GameObjEnemy && (other->isSensor || other->type == GameObjStatic)) return;
    if (mine->id != 2 || !player) return;
    const float y = picture ? picture->pos.y : 0.f;
    if (contact.points[0].y * units::kPixelsPerMeter < y) player->crashFly(contact.points[0]);
}
