/*
 * Turns contacts and lever angles into calls on the board, mostly for the link in linkId. For
 * plates, beginContact() counts bodies in kindCounter and presses, and endContact() counts them
 * down and releases at zero. Levers use no contacts: math_move() reads their joint angle and acts
 * when leverState changes. In the other direction, runAction() and cancellAction() let a link open
 * the exit, start the pit stop or swing a lever back.
 */
#include "entities/traps/cEnButton.h"

#include "entities/cEntityBoard.h"
#include "entities/traps/cEnCube.h"
#include "entities/movement/cIdolMove.h"
#include "widgets/cPicture.h"
#include "entities/traps/cTrapKit.h"
#include "engine/ParticleSystem.h"

cEnButton::cEnButton() = default;

bool cEnButton::isPlate() const {
    // The range test relies on kinds 0 to 4 staying consecutive in the enum.
    return (kindType >= KindLatching && kindType <= KindCubePlate) || kindType == KindLift ||
           kindType == KindPitStop || kindType == KindFireballPlate;
}

bool cEnButton::isLever() const {
    return kindType == KindLever || kindType == KindLever4 || kindType == KindCubeLever;
}

void cEnButton::setFrame(int frame) {
    if (picture) picture->setPictureFrame(frame);
}

bool cEnButton::pressesPlate(const cGamePhisicObj* other) const {
    switch (kindType) {
        case KindLift:
        case KindPitStop:
            return cTrapKit::isSkull(other);
        case KindFireballPlate:
            return !cTrapKit::isStatic(other);
        default:  // plates 0 to 4: the fly is too light, and fixed scenery never presses
            return !cTrapKit::isFly(other) && !cTrapKit::isStatic(other);
    }
}

void cEnButton::pre_work() {
    cEntity::pre_work();
    active = false;
    releaseTimer = 0.f;
    leverState = 0;
    if (kindType == KindLift && move) {
        // Forwards, then back: the lift starts on its way home to its first point.
        move->setTypeDirectionMove(MoveDirForward);
        move->setTypeDirectionMove(MoveDirBackward);
    }
    if (kindType == KindLever) {
        // Starting as already on the positive side keeps stepLever() from playing the sound and
        // cancelling the link when the lever first swings there.
        leverState = 1;
        swingBack();
    }
}

void cEnButton::swingBack() {
    if (children.empty() || !children[0]->getBody()) return;
    b2Body* body = children[0]->getBody();
    if (body->GetType() == b2_dynamicBody) body->ApplyAngularImpulse(kLeverImpulse, true);
}

void cEnButton::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    // A negative counter switches contact handling off, here and in endContact().
    if (kindCounter < 0) return;
    const bool ownSensor = cTrapKit::isStatic(mine);
    if (kindType == KindExit) {
        // The exit reacts only after runAction() has made it active. Raising kindCounter from 0 to
        // 1 lets the level be won once, however many skull contacts follow.
        if (active && ownSensor && cTrapKit::isSkull(other) && kindCounter == 0) {
            kindCounter = 1;
            if (cEntityBoard* b = cEntityBoard::current()) b->winLevel();
        }
        return;
    }
    if (!isPlate() || !ownSensor || !pressesPlate(other)) return;
    ++kindCounter;
    pressPlate();
}

void cEnButton::pressPlate() {
    cEntityBoard* b = cEntityBoard::current();
    switch (kindType) {
        case KindLatching:
        case KindHold:
            // Both kinds run the link for each arriving body, not just the first; they differ in
            // releasePlate().
            setFrame(1);
            if (b) b->button_run(linkId, 0);
            break;
        case KindTimed:
            // A body stepping on while the plate counts down starts the delay again, so
            // that the plate always releases the full delay after the last body left.
            releaseTimer = kindParam.x;
            if (active) break;
            setFrame(1);
            active = true;
            if (b) b->button_run(linkId, 0);
            break;
        case KindCancel:
            setFrame(1);
            if (b) b->button_cancell(linkId);
            break;
        case KindCubePlate:
            setFrame(1);
            // Only the first body on the plate brings a cube; the plate must empty before it gives
            // another.
            if (kindCounter == 1) dispenseCube();
            break;
        case KindLift:
            if (kindCounter == 1 && move) move->setTypeDirectionMove(MoveDirForward);
            break;
        case KindPitStop:
            setFrame(1);
            // Skull contacts are never counted down for this kind, so each new one runs the pit
            // stop again.
            if (b) b->pitstop_run(linkId);
            break;
        case KindFireballPlate:
            setFrame(1);
            if (kindCounter == 1) cTrapKit::shootFireball(kindParam);
            break;
        default:
            break;
    }
}

void cEnButton::dispenseCube() {
    cEntityBoard* b = cEntityBoard::current();
    if (!b) return;
    cEntity* made = b->create_cube(kindParam, linkId);
    cEnCube* cube = dynamic_cast<cEnCube*>(made);
    if (!cube) return;
    // linkId doubles as the cube's life in seconds: a link of 20 gives a cube that lasts 20 s
    // before it blinks.
    cube->setCubeTimeLife(linkId);
    if (kindType == KindCubeLever) cTrapKit::playSound(cube, "cast", 1.5f, true);
}

void cEnButton::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::endContact(other, mine, contact);
    if (kindCounter < 0) return;
    if (!isPlate() || kindType == KindPitStop) return;
    if (!cTrapKit::isStatic(mine) || !pressesPlate(other)) return;
    --kindCounter;
    // With two bodies on the plate the counter goes from 2 to 1 when one leaves and nothing
    // happens; the second brings it to 0 and releases the plate.
    if (kindCounter > 0) return;
    releasePlate();
}

void cEnButton::releasePlate() {
    switch (kindType) {
        case KindLatching:
        case KindCancel:
        case KindCubePlate:
        case KindFireballPlate:
            // Only the picture goes back; the link these kinds fired is not withdrawn.
            setFrame(0);
            break;
        case KindHold:
            setFrame(0);
            if (cEntityBoard* b = cEntityBoard::current()) b->button_cancell(linkId);
            break;
        case KindLift:
            if (move) move->setTypeDirectionMove(MoveDirBackward);
            break;
        default:  // the timed plate lets its timer do the release
            break;
    }
}

void cEnButton::math_move(float& dt) {
    // Levers leave here, so the base class step does not run for them.
    if (isLever()) {
        stepLever();
        return;
    }
    // The delay runs only while the plate is empty: with kindParam.x at 3, the link is withdrawn
    // just over 3 s after the last body left.
    if (kindType == KindTimed && active && kindCounter < 1) {
        releaseTimer -= dt;
        if (releaseTimer < 0.f) {
            setFrame(0);
            active = false;
            if (cEntityBoard* b = cEntityBoard::current()) b->button_cancell(linkId);
        }
    }
    cEntity::math_move(dt);
}

void cEnButton::stepLever() {
    if (joints.empty() || joints[0]->GetType() != e_revoluteJoint) return;
    const float a = cTrapKit::revoluteAngle(joints[0]);
    if (kindType == KindLever4) {
        stepLever4(a);
        return;
    }
    cEntityBoard* b = cEntityBoard::current();
    // leverState remembers the side last reported, so each crossing acts once. An angle of exactly
    // 0 belongs to neither side and changes nothing.
    if (a < 0.f && leverState != -1) {
        leverState = -1;
        setFrame(1);
        if (kindType == KindLever) {
            if (b) b->button_run(linkId, 0);
            cTrapKit::sendLevelEvent("kivLever_lev_", linkId);
            cTrapKit::playSound(this, "lever", 1.5f, true);
        } else {
            dispenseCube();
        }
    }
    // Returning to the positive side withdraws the link for the cube lever too, though only the
    // plain lever makes a sound.
    if (a > 0.f && leverState != 1) {
        leverState = 1;
        setFrame(0);
        if (kindType == KindLever) cTrapKit::playSound(this, "lever", 1.5f, true);
        if (b) b->button_cancell(linkId);
    }
}

void cEnButton::stepLever4(float a) {
    cEntityBoard* b = cEntityBoard::current();
    auto enter = [&](int state) {
        leverState = state;
        setFrame(state);
        if (b) b->button_run(linkId, 0);
    };
    // Sectors run from positive to negative angles: 1.0 gives state 0, 0.5 gives 1, -0.5 gives 2
    // and -1.0 gives 3. An angle exactly on a border keeps the old state. Each change runs the
    // same link with parameter 0, so the call itself does not tell the sector.
    if (a > kLeverSector && leverState != 0) enter(0);
    if (a > 0.f && a < kLeverSector && leverState != 1) enter(1);
    if (a > -kLeverSector && a < 0.f && leverState != 2) enter(2);
    if (a < -kLeverSector && leverState != 3) enter(3);
}

void cEnButton::runAction(int param) {
    cEntity::runAction(param);
    if (kindType == KindExit) {
        // A repeated run must not restart the effect or move the camera again.
        if (active) return;
        active = true;
        if (picture) {
            picture->setPlayAnimation(true);
            if (!picture->particles.empty() && picture->particles[0].system) {
                engine::ParticleSystem* fx = picture->particles[0].system;
                fx->setVisible(true);
                fx->start();
            }
        }
        if (cEntityBoard* b = cEntityBoard::current()) b->gotoCameraTmpZoom(cTrapKit::centrePixels(this), 2.0f);
    } else if (kindType == KindPitStop) {
        setFrame(1);
        if (picture) picture->timeline.startPlay();
        cTrapKit::playSound(this, "pit", 1.5f, true);
    }
}

void cEnButton::cancellAction() {
    cEntity::cancellAction();
    // The impulse only starts the swing; stepLever() changes state and withdraws the link once the
    // angle is above zero.
    if (kindType == KindLever) swingBack();
}
