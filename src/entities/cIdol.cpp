/*
 * Ties a tree of entities to Box2D, where bodies live in metres while sprites are placed in
 * pixels. math_move feeds the mover's speeds into the body, recurses into the children and runs
 * the fall and touch detectors, and updatePicturePos carries the body's position and angle back to
 * the sprite. create_joint_obj links a child's body to a parent body and records the joint, and
 * perhaps a rope, in this entity's lists. destroy_all_body uses those lists to take the tree
 * apart, and has to run before the entity is destroyed.
 */
#include "entities/cIdol.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "entities/rope/VRope.h"
#include "entities/cIdolFilter.h"
#include "entities/movement/cIdolMove.h"
#include "widgets/SpriteUV.h"
#include "widgets/cPicture.h"

using namespace cIdolFilter;

namespace {

// Every physics object gets a number that is unique over the whole run, from the source the
// game root installs; without one (tools, tests) from a counter of its own.
int takeUniqueId() {
    // The source is checked on each call, so numbers come from it as soon as it is installed; the
    // local counter starts at 1.
    if (cIdol::uniqueIdSource) return cIdol::uniqueIdSource();
    static int counter = 0;
    return ++counter;
}

}  // namespace

int (*cIdol::uniqueIdSource)() = nullptr;

cIdol::cIdol() {
    uniqueId = takeUniqueId();
    sensorTag.type = GameObjStatic;
}

// The bodies must be gone by now (destroy_all_body): their fixtures point at this
// entity's tags.
cIdol::~cIdol() = default;

// Moves only the sprite and the mover; the body stays where it is, so a caller that wants to move
// the body uses directPos.
void cIdol::updatePos(engine::Vec2 pixelPos, float angleDeg) {
    if (picture && picture->sprite) {
        if (typeFixture == 0) picture->sprite->setAnchorPoint(engine::Vec2(0.f, 0.f));
        picture->sprite->setPosition(pixelPos);
        picture->sprite->setRotation(angleDeg);
    }
    if (move) move->updatePos(b2Vec2(pixelPos.x, pixelPos.y), angleDeg);
}

// Teleports the body and then reads its position back, so the sprite is placed from what Box2D
// stored. Without a body the sprite does not move either.
void cIdol::directPos(engine::Vec2 pixelPos, float a) {
    b2Body* body = getBody();
    if (!body) return;
    body->SetTransform(finite(b2Vec2(pixelPos.x * units::kMeterPerPixel, pixelPos.y * units::kMeterPerPixel)), finite(a));
    const b2Vec2& p = body->GetPosition();
    updatePos(engine::Vec2(p.x * units::kPixelsPerMeter, p.y * units::kPixelsPerMeter), body->GetAngle());
}

engine::Vec2 cIdol::GetDirectPos() {
    b2Body* body = getBody();
    if (!body) return engine::Vec2();
    const b2Vec2& p = body->GetPosition();
    return engine::Vec2(p.x * units::kPixelsPerMeter, p.y * units::kPixelsPerMeter);
}

// Returns whether the body's origin lies in the visible rectangle; the picture's size and the
// children do not affect the result. An entity without a body returns before its children are
// reached.
bool cIdol::updatePicturePos(const engine::Rect& visible) {
    b2Body* body = getBody();
    if (!body) return false;
    const b2Vec2& p = body->GetPosition();
    const engine::Vec2 position(p.x * units::kPixelsPerMeter, p.y * units::kPixelsPerMeter);
    const bool on = visible.containsPoint(position);
    if (picture && picture->sprite) {
        engine::Sprite* sprite = picture->sprite;
        if (typeFixture == 0) sprite->setAnchorPoint(engine::Vec2(0.f, 0.f));
        else if (typeFixture == 1) sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        sprite->setPosition(position);
        picture->pos = position;
        const float rotation = body->GetAngle() * units::kRadToNodeDeg;
        picture->rotate = rotation;
        sprite->setRotation(rotation);
        sprite->setVisible(on);
    }
    if (!ropes.empty()) ropes.front()->updateSprites();
    for (cIdol* c : children) c->updatePicturePos(visible);
    return on;
}

// The offset is added to the stored zSort, not to the current order, so repeated calls do not add
// up: zSort 3 with z 10 gives 13 each time. An entity without a picture still passes z on to its
// children.
void cIdol::updateZsortPicture(int z) {
    if (!picture) {
        for (cIdol* c : children) c->updateZsortPicture(z);
        return;
    }
    const int b = picture->zSort;
    if (picture->sprite) picture->sprite->setLocalZOrder(b + z);
    picture->setLocalZOrder(b + z);
    setLocalZOrder(b + z);
    for (cIdol* c : children) c->updateZsortPicture(z);
    for (cPicture* nested : picture->pictures) {
        if (!nested) continue;
        const int bn = nested->zSort;
        nested->setGlobalZOrder(float(bn + z));
        nested->setLocalZOrder(bn + z);
    }
}

void cIdol::math_move(float& dt) {
    if (!ropes.empty()) ropes.front()->updateWithPreIntegratedGravity(dt, 0.f, 0.f);

    b2Body* body = getBody();
    if (move && body) {
        const b2Vec2& p = body->GetPosition();
        // The mover gets the body's simulated position before it works out the next speeds, so it
        // steers from where collisions left the body. The angle handed over is the mover's own.
        move->updatePos(p, move->get_Angle());
        move->updateMove(dt);
        const bool movable = body->GetType() != b2_staticBody;
        if (typeMove != 0) {
            const b2Vec2 v = move->get_LinearVelocity();
            // An invalid velocity is dropped and the body keeps its previous one. Static bodies
            // are left alone, and a zero speed does not wake a sleeping body.
            if (movable && v.IsValid()) {
                if (v.x != 0.f || v.y != 0.f) body->SetAwake(true);
                body->SetLinearVelocity(v);
            }
        }
        if (move->get_rotate_mode()) {
            const float w = move->get_AngularVelocity();
            if (movable && std::isfinite(w)) {
                if (w != 0.f) body->SetAwake(true);
                body->SetAngularVelocity(w);
            }
        }
    }

    // Children share this dt by reference, so a change made by one of them also reaches the
    // detectors below.
    for (cIdol* c : children) c->math_move(dt);

    if (fallDetectEnabled && body) fallDetectStep(dt);
    // The timer keeps falling below zero, which is the state in which beginContact accepts a
    // touch.
    if (touchDetectEnabled) touchCooldownTimer -= dt;
}

// fallMaxSpeed2 holds the squared speed of the fall so far. With vertical speeds -3, -5, -1 it
// becomes 9, then 25; at the third step 25 > 1, so a landing is reported.
void cIdol::fallDetectStep(float dt) {
    const float vy = getBody()->GetLinearVelocity().y;
    const float q = vy * vy;
    if (fallMaxSpeed2 > q) {
        // The fall is slowing down: that is a landing, reported once.
        if (!fallReported) {
            // fall_detect runs while fallMaxSpeed2 still holds the peak of the fall; it is cleared
            // only afterwards.
            fall_detect();
            fallMaxSpeed2 = 0.f;
            fallReported = true;
        }
    } else if (!fallReported) {
        // Rising stores 0, and 0 is never greater than a square, so slowing down towards the top
        // of a jump is not taken for a landing.
        fallMaxSpeed2 = vy > 0.f ? 0.f : q;
        fallRearmTimer = fallRearmTime;
        return;
    }
    if (!fallReported) return;
    // Detection re-arms only after 0.3 s of uninterrupted vertical speed above 1 m/s, so a
    // body bouncing softly on the ground never reports again.
    if (q > 1.0f && fallMaxSpeed2 < q) {
        fallRearmTimer -= dt;
        if (fallRearmTimer < 0.f) {
            // fallMaxSpeed2 is still 0 from the landing, so the next step starts measuring a new
            // fall from its own speed.
            fallReported = false;
            fallRearmTimer = fallRearmTime;
        }
    } else {
        fallRearmTimer = fallRearmTime;
    }
}

void cIdol::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    if (!touchDetectEnabled || touchCooldownTimer >= 0.f) return;
    if (!other || !other->body) return;
    // Only the other body's speed counts, not this entity's. Both sides are squared: a touchSpeed2
    // of 4 needs more than 2 m/s.
    if (other->body->GetLinearVelocity().LengthSquared() > touchSpeed2) {
        touch_detect();
        touchCooldownTimer = touchCooldown;
    }
}

void cIdol::pre_work() {
    actionTimerOn = false;
    actionTimer = 60.0f;
}

// Searches depth first, and the first match wins. An entity with the right id but no body does not
// end the search.
b2Body* cIdol::findBodyByID(int id) {
    if (idBody == id && getBody()) return getBody();
    for (cIdol* c : children)
        if (b2Body* b = c->findBodyByID(id)) return b;
    return nullptr;
}

cPicture* cIdol::getAnimate(const std::string& name) {
    for (const sAnimateLibEntry& e : animateLib)
        if (e.name == name) return e.picture;
    return nullptr;
}

void cIdol::showAnimate(const std::string& name, int flagA, int flagB) {
    cPicture* source = getAnimate(name);
    if (!source || !picture) return;
    // The anchor is saved before setPicture and restored after it, so the new animation turns
    // about the same point. An unknown name leaves the current picture showing.
    const engine::Vec2 anchor = picture->sprite ? picture->sprite->getAnchorPoint() : engine::Vec2();
    picture->setPicture(source);
    picture->setFlipX(flagA != 0);
    picture->setFlipY(flagB != 0);
    if (picture->sprite) picture->sprite->setAnchorPoint(anchor);
    picture->showPicture();
}

sSoundEffect cIdol::findSndIdByName(const std::vector<sSoundEffect>& list, const std::string& name) {
    for (const sSoundEffect& s : list)
        if (s.name == name) return s;
    // A missing name is reported through libIndex -1 in an otherwise default effect, so callers
    // always get a value and must test the index.
    sSoundEffect none;
    none.libIndex = -1;
    return none;
}

void cIdol::showPicture() {
    if (picture) picture->showPicture();
    for (cIdol* c : children) c->showPicture();
}

void cIdol::hidePicture() {
    if (picture) picture->hidePicture();
    for (cIdol* c : children) c->hidePicture();
}

void cIdol::destroy_all_joints(b2World* world) {
    // Each rope was built on a joint pointer, so it must let go before the joint is destroyed.
    // Without a world the joint list is only emptied.
    for (VRope* r : ropes) r->detachJoint();
    if (world)
        for (b2Joint* j : joints) world->DestroyJoint(j);
    joints.clear();
}

void cIdol::destroy_all_body(b2World* world) {
    // Joints go first: destroying a body would take its joints with it and leave dangling
    // pointers in the joint lists of this tree.
    destroy_all_joints(world);
    // A joint to a child is in the parent's list, so working from the parent down removes it
    // before either body goes.
    for (cIdol* c : children) c->destroy_all_body(world);
    if (world && bodyTag.body) world->DestroyBody(bodyTag.body);
    // Box2D can report ended contacts from inside DestroyBody, so the tags keep their owner until
    // the call returns and are cleared only then.
    bodyTag.body = nullptr;
    bodyTag.owner = nullptr;
    sensorTag.body = nullptr;
    sensorTag.owner = nullptr;
    for (auto& t : extraTags) {
        t->body = nullptr;
        t->owner = nullptr;
    }
}

// All settings come from the child, but the joint is stored in this entity, which is therefore the
// one that destroys it.
void cIdol::create_joint_obj(b2World* world, b2Body* parentBody, cIdol* child) {
    if (!world || !parentBody || !child) return;
    b2Body* childBody = child->getBody();
    // A body cannot be jointed to itself.
    if (!childBody || childBody == parentBody) return;

    // The joint settings as Box2D accepts them.
    const b2Vec2 anchorA = finite(child->localAnchorA);
    const b2Vec2 anchorB = finite(child->localAnchorB);
    // A zero axis leaves a joint without a direction to slide along.
    const b2Vec2 slideAxis = finite(child->axis).LengthSquared() > 0.f ? finite(child->axis) : b2Vec2(1.f, 0.f);
    // Limits given in the wrong order are swapped: 30 and -10 become -10 and 30. They are still in
    // the file's units here, because each joint type reads them differently.
    float lower = finite(child->lowerAngle), upper = finite(child->upperAngle);
    if (lower > upper) std::swap(lower, upper);
    const float speed = finite(child->motorSpeed);
    const float torque = finiteNonNegative(child->maxMotorTorque);
    const float refAngle = finite(child->referenceAngle) * kDegToRad;
    const float springHz = finiteNonNegative(child->frequencyHz);
    const float springDamping = finiteNonNegative(child->dampingRatio);
    const float jointLength = finiteNonNegative(child->length);

    b2Joint* joint = nullptr;
    switch (child->jointType) {
    case 1: {
        b2RevoluteJointDef d;
        d.bodyA = parentBody;
        d.bodyB = childBody;
        d.collideConnected = child->collideConnected;
        d.localAnchorA = anchorA;
        d.localAnchorB = anchorB;
        // The reference angle is the bodies' current difference, whatever the file says.
        d.referenceAngle = childBody->GetAngle() - parentBody->GetAngle();
        d.enableLimit = child->enableLimit;
        // Since the current pose counts as zero, limits of -45 and 45 degrees allow that much
        // swing either way from the pose at creation.
        d.lowerAngle = lower * kDegToRad;
        d.upperAngle = upper * kDegToRad;
        d.enableMotor = child->enableMotor;
        d.motorSpeed = speed;
        d.maxMotorTorque = torque;
        joint = world->CreateJoint(&d);
        break;
    }
    case 2: {
        b2PrismaticJointDef d;
        d.bodyA = parentBody;
        d.bodyB = childBody;
        d.collideConnected = child->collideConnected;
        d.localAnchorA = anchorA;
        d.localAnchorB = anchorB;
        d.localAxisA = slideAxis;
        d.referenceAngle = refAngle;
        d.enableLimit = child->enableLimit;
        // For a sliding joint the same two fields are distances in metres, so they are not
        // converted to radians; likewise the torque setting becomes a force limit.
        d.lowerTranslation = lower;
        d.upperTranslation = upper;
        d.enableMotor = child->enableMotor;
        d.maxMotorForce = torque;
        d.motorSpeed = speed;
        joint = world->CreateJoint(&d);
        break;
    }
    case 3: {
        b2DistanceJointDef d;
        d.bodyA = parentBody;
        d.bodyB = childBody;
        d.collideConnected = child->collideConnected;
        d.localAnchorA = anchorA;
        d.localAnchorB = anchorB;
        d.length = jointLength;
        // A frequency of 0 selects the rigid form; any other value makes a spring.
        if (springHz == 0.f) {
            // Rigid: the length is held exactly.
            d.minLength = d.maxLength = jointLength;
            d.stiffness = 0.f;
            d.damping = 0.f;
        } else {
            // A spring around the length, without hard limits.
            d.minLength = 0.f;
            d.maxLength = FLT_MAX;
            // The stiffness is worked out from the masses of both bodies, so their fixtures must
            // be in place before the joint is created.
            b2LinearStiffness(d.stiffness, d.damping, springHz, springDamping, parentBody,
                              childBody);
        }
        joint = world->CreateJoint(&d);
        break;
    }
    case 7: {
        b2WheelJointDef d;
        d.bodyA = parentBody;
        d.bodyB = childBody;
        d.collideConnected = child->collideConnected;
        d.localAnchorA = anchorA;
        d.localAnchorB = anchorB;
        d.localAxisA = slideAxis;
        d.enableMotor = child->enableMotor;
        d.maxMotorTorque = torque;
        d.motorSpeed = speed;
        // A frequency of 0 gives zero stiffness and damping here, which leaves the wheel without a
        // spring instead of making it rigid as in case 3.
        b2LinearStiffness(d.stiffness, d.damping, springHz, springDamping, parentBody,
                          childBody);
        joint = world->CreateJoint(&d);
        break;
    }
    case 8: {
        b2WeldJointDef d;
        d.bodyA = parentBody;
        d.bodyB = childBody;
        d.collideConnected = child->collideConnected;
        d.localAnchorA = anchorA;
        d.localAnchorB = anchorB;
        d.referenceAngle = refAngle;
        // Uses the bodies' rotational inertia; a frequency of 0 gives zero stiffness, which Box2D
        // treats as a rigid weld.
        b2AngularStiffness(d.stiffness, d.damping, springHz, springDamping, parentBody,
                           childBody);
        joint = world->CreateJoint(&d);
        break;
    }
    case 10: {
        // A rope: slack up to its length, never longer, no push and no spring.
        b2DistanceJointDef d;
        d.bodyA = parentBody;
        d.bodyB = childBody;
        d.collideConnected = child->collideConnected;
        d.localAnchorA = anchorA;
        d.localAnchorB = anchorB;
        d.length = jointLength;
        d.minLength = 0.f;
        d.maxLength = jointLength;
        d.stiffness = 0.f;
        d.damping = 0.f;
        joint = world->CreateJoint(&d);
        break;
    }
    case 11: {
        b2MotorJointDef d;
        d.bodyA = parentBody;
        d.bodyB = childBody;
        d.collideConnected = child->collideConnected;
        // A motor joint has no anchors: a zero offset pulls the child's origin onto the parent's,
        // within the force and torque limits below.
        d.linearOffset.SetZero();
        d.angularOffset = refAngle;
        d.maxForce = b2Max(speed, 0.f);
        d.maxTorque = torque;
        d.correctionFactor = 0.3f;
        joint = world->CreateJoint(&d);
        break;
    }
    default:
        // An unlisted joint type creates nothing, and the two bodies stay unconnected.
        return;
    }
    if (!joint) return;
    joints.push_back(joint);

    if (child->jointType == 10 && child->drawRope) {
        // The cast holds because case 10 creates a distance joint. The rope hangs under the
        // picture if there is one, else under the entity itself.
        VRope* rope = VRope::create(static_cast<b2DistanceJoint*>(joint), child->getAnimate("rope"));
        if (picture) picture->addChild(rope);
        else addChild(rope);
        ropes.push_back(rope);
    }
}
