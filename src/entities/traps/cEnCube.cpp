/*
 * Runs a dispensed cube through its states: math_move() counts the life down, then the blink, then
 * dropOut() lets it fall. Cubes of other kinds stay idle and only play their fall and touch
 * sounds.
 */
#include "entities/traps/cEnCube.h"

#include "widgets/cPicture.h"
#include "entities/traps/cTrapKit.h"

cEnCube::cEnCube() = default;

void cEnCube::pre_work() {
    cEntity::pre_work();
    fallDetectEnabled = true;
    touchDetectEnabled = true;
    status = CubeStatusIdle;
    life = kDefaultLife;
    if (kindType == 1) {
        status = CubeStatusLife;
        timer = kDefaultLife;
    }
}

void cEnCube::setCubeTimeLife(int seconds) {
    // Call this after pre_work(), which resets both life and timer to the default.
    life = static_cast<float>(seconds);
    if (status == CubeStatusLife) timer = life;
}

void cEnCube::fall_detect() { cTrapKit::playSound(this, "fall", 1.5f, false); }

void cEnCube::touch_detect() { cTrapKit::playSound(this, "touch", 1.5f, false); }

void cEnCube::math_move(float& dt) {
    cEntity::math_move(dt);
    math_status(dt);
}

void cEnCube::math_status(float& dt) {
    if (status == CubeStatusLife) {
        timer -= dt;
        if (timer < 0.f) {
            status = CubeStatusBlink;
            timer = kBlinkTime;
            if (picture) picture->timeline.startPlay();
        }
    } else if (status == CubeStatusBlink) {
        timer -= dt;
        if (timer < 0.f) dropOut();
    }
}

void cEnCube::dropOut() {
    if (b2Body* body = getBody()) {
        body->SetLinearVelocity(b2Vec2(0.f, -20.f));
        body->SetAngularVelocity(6.f);
        b2Filter none;
        none.categoryBits = 0x0100;
        none.maskBits = 0x0000;
        // An empty mask together with a negative group makes Box2D reject every contact, so the
        // cube falls through all bodies.
        none.groupIndex = -16;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetFilterData(none);
    }
    actionTimerOn = true;
    actionTimer = 3.0f;
    // This state has no branch in math_status(), so the drop happens once.
    status = CubeStatusGone;
}
