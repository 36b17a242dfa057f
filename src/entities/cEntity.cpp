/*
 * Reads entity descriptions from XML, copies them into further entities and builds their Box2D
 * bodies, fixtures and joints. loadFromXML fills one entity with its tree of joint children;
 * loadFromEntity repeats that tree in another, with pictures and children of its own but the same
 * shared vertex and fixture lists. create_phisic_obj then turns the settings into bodies, so one
 * of the two loaders has to run before it. pos stays in pixels and is scaled to metres where Box2D
 * needs it, while vertices and anchors are scaled on reading.
 */
#include "entities/cEntity.h"

#include <memory>

#include "widgets/cAnimateClip.h"
#include "entities/cEntityKinds.h"
#include "entities/movement/cGravityMove.h"
#include "entities/cIdolFilter.h"
#include "entities/movement/cPathMove.h"
#include "widgets/SpriteUV.h"
#include "widgets/cPicture.h"
#include "entities/movement/cRandomeMove.h"
#include "data/cXmlNode.h"

using namespace cIdolFilter;

namespace {

using ElemPtr = std::unique_ptr<cXmlNode>;

// Every child element of `parent`'s child `name`, in document order; names are not checked.
template <class F>
void forEachChildOf(cXmlNode* parent, const char* name, F f) {
    if (!parent) return;
    // pugixml gives an empty node for a missing child, so an absent section simply means no calls.
    // Comments and text between the elements are passed over below.
    for (pugi::xml_node c : parent->getXmlNode().child(name).children()) {
        if (c.type() != pugi::node_element) continue;
        cXmlNode node(c);
        f(node);
    }
}

// Each child element adds a point whether or not its Pos could be read, so one bad entry does not
// shift the groups of four that createShapeFixtures makes from the list.
std::shared_ptr<const std::vector<b2Vec2>> readPoints(cXmlNode* element, const char* name, float scale) {
    auto pts = std::make_shared<std::vector<b2Vec2>>();
    forEachChildOf(element, name, [&](cXmlNode& n) {
        engine::Vec2 v;
        n.getAtribute(v, "Pos");
        pts->emplace_back(v.x * scale * units::kMeterPerPixel, v.y * scale * units::kMeterPerPixel);
    });
    return pts;
}

// Joint children nest to a few levels in real descriptions; a deeper tree is cut off so that
// a broken file cannot exhaust the stack of the recursive loader and of every tree walk.
constexpr int kMaxJointDepth = 32;
// Shared by all nested loadFromXML calls, which is how a child knows how deep it is.
int jointDepth = 0;

// Counts by scope, so that the depth is also restored on the early return for a tree that is too
// deep.
struct DepthGuard {
    DepthGuard() { ++jointDepth; }
    ~DepthGuard() { --jointDepth; }
};

}  // namespace

cEntity::cEntity() = default;
cEntity::~cEntity() = default;

cEntity* cEntity::createJointChild(int typeEntinity) {
    // Type 0 asks for a plain entity, and a type the factory does not make ends up there too, so
    // callers need no null check.
    if (typeEntinity != 0)
        if (cEntity* e = cEntityKinds::createChild(static_cast<eTypeObjectInLine>(typeEntinity))) return e;
    cEntity* e = new cEntity();
    e->autorelease();
    return e;
}

// Attaches to the innermost node there is: the main picture's sprite, else the picture, else the
// entity itself. The main picture therefore has to be set before anything is added through here.
void cEntity::addToMainSprite(engine::Node* node) {
    if (picture && picture->sprite) picture->sprite->addChild(node);
    else if (picture) picture->addChild(node);
    else addChild(node);
}

// A missing picture or EntitySetting makes the result false, but the rest is still loaded, so
// false does not mean an empty entity. What the joint children return is not passed on.
bool cEntity::loadFromXML(cXmlNode* element, bool deferred) {
    if (!element) return false;
    fixtures.reset();
    bool complete = true;

    ElemPtr pic(element->getElem("Entity_pic"));
    if (pic) {
        picture = cPicture::create();
        picture->loadXML(pic.get(), deferred);
        addChild(picture);
    } else {
        complete = false;
    }

    forEachChildOf(element, "Picture_List", [&](cXmlNode& n) {
        cPicture* p = cPicture::create();
        p->loadXML(&n, deferred);
        addToMainSprite(p);
        pictureList.push_back(p);
    });

    forEachChildOf(element, "AnimateLib", [&](cXmlNode& n) {
        sAnimateLibEntry entry;
        n.getAtribute(entry.name, "Name");
        entry.picture = cPicture::create();
        // Library pictures are loaded deferred whatever the caller asked for.
        entry.picture->loadXML(&n, true);
        addChild(entry.picture);
        animateLib.push_back(entry);
    });

    ElemPtr clip(element->getElem("Animate_clip"));
    if (clip) {
        animateClip = cAnimateClip::create();
        animateClip->loadFromXML(clip.get());
        addChild(animateClip);
    }

    auto extra = std::make_shared<std::vector<sIdolFixtureData>>();
    forEachChildOf(element, "Fixtures", [&](cXmlNode& n) {
        sIdolFixtureData d;
        d.loadXML(&n);
        extra->push_back(std::move(d));
    });
    if (!extra->empty()) fixtures = extra;

    // readEntitySetting may replace this scale and also sets typeMove and pos, so it has to run
    // before the move controller and the two point lists are made.
    float indexScale = 1.0f;
    ElemPtr setting(element->getElem("EntitySetting"));
    if (setting) readEntitySetting(setting.get(), indexScale);
    else complete = false;

    ElemPtr moveElement(element->getElem("Move"));
    createMoveController(moveElement.get());

    bodyVertices = readPoints(element, "EntityIndex", indexScale);
    bodyVertexCount = int(bodyVertices->size());
    sensorVertices = readPoints(element, "IdolIndexSensor", indexScale);
    sensorVertexCount = int(sensorVertices->size());

    ElemPtr jointSetting(element->getElem("JointSetting"));
    if (jointSetting) readJointSetting(jointSetting.get());

    DepthGuard depth;
    // The outermost load counts as 1, so the 33rd nested level stops here: its own picture,
    // settings and points are loaded, but its children are not.
    if (jointDepth > kMaxJointDepth) return false;
    forEachChildOf(element, "Joints", [&](cXmlNode& n) {
        // The child is created with this entity's type, before its own settings are read. Copies
        // made by newJointChild go by the type stored in the library child instead.
        cEntity* child = createJointChild(typeEntinity);
        child->loadFromXML(&n, false);
        addChild(child);
        children.push_back(child);
    });
    return complete;
}

void cEntity::readEntitySetting(cXmlNode* s, float& indexScale) {
    s->getAtribute(typeMove, "TypeMove");
    s->getAtribute(pos, "Pos");
    s->getAtribute(angle, "Angle");
    s->getAtribute(typeBody, "TypeBody");
    s->getAtribute(jointType, "JointType");
    s->getAtribute(idBody, "IdBody");
    s->getAtribute(drawRope, "DrawRope");
    // Zeroed first, as are filterGroup and typeFixture below, so that no earlier value survives
    // when the attribute is absent.
    typeEntinity = 0;
    s->getAtribute(typeEntinity, "TypeEntinity");
    s->getAtribute(density, "Density");
    s->getAtribute(friction, "Friction");
    s->getAtribute(restitution, "Restitution");
    s->getAtribute(linearDamping, "LinearDamping");
    s->getAtribute(angleDamping, "AngleDamping");
    s->getAtribute(gravityScale, "GravityScale");
    s->getAtribute(fixRotation, "FixRotation");
    filterGroup = 0;
    s->getAtribute(filterGroup, "FilterIndexGroup");
    // CategoryBits and MaskBits hold indices in the XML, not bit masks; cIdolFilter turns them
    // into the bits that Box2D compares.
    int categoryIndex = 0, maskIndex = 0;
    s->getAtribute(categoryIndex, "CategoryBits");
    s->getAtribute(maskIndex, "MaskBits");
    categoryBits = categoryFromIndex(categoryIndex);
    maskBits = maskFromIndex(maskIndex);
    s->getAtribute(radius, "Radius");
    s->getAtribute(indexScale, "IndexScale");
    typeFixture = 0;
    s->getAtribute(typeFixture, "TypeFixture");
}

void cEntity::readJointSetting(cXmlNode* s) {
    // v is reused for three attributes. Each result is tested so that a missing LocalAnchorB does
    // not take over the value of LocalAnchorA.
    engine::Vec2 v;
    if (s->getAtribute(v, "LocalAnchorA")) localAnchorA.Set(v.x * units::kMeterPerPixel, v.y * units::kMeterPerPixel);
    if (s->getAtribute(v, "LocalAnchorB")) localAnchorB.Set(v.x * units::kMeterPerPixel, v.y * units::kMeterPerPixel);
    // A direction, not a distance, so it is not scaled to metres.
    if (s->getAtribute(v, "Axis")) axis.Set(v.x, v.y);
    s->getAtribute(connectIdBody, "ConnectIdBody");
    s->getAtribute(collideConnected, "CollideConnected");
    s->getAtribute(enableLimit, "EnableLimit");
    s->getAtribute(enableMotor, "EnableMotor");
    s->getAtribute(lowerAngle, "LowerAngle");
    s->getAtribute(upperAngle, "UpperAngle");
    s->getAtribute(maxMotorTorque, "MaxMotorTorque");
    s->getAtribute(motorSpeed, "MotorSpeed");
    s->getAtribute(referenceAngle, "ReferenceAngle");
    s->getAtribute(dampingRatio, "DampingRatio");
    s->getAtribute(frequencyHz, "FrequencyHz");
    s->getAtribute(length, "Length");
}

void cEntity::createMoveController(cXmlNode* moveElement) {
    switch (typeMove) {
    case 0: ownMove = std::make_unique<cGravityMove>(); break;
    case 1: ownMove = std::make_unique<cRandomeMove>(); break;
    case 2: ownMove = std::make_unique<cPathMove>(); break;
    default: ownMove.reset(); break;
    }
    // ownMove owns the controller and move only points at it, so the two have to change together.
    // Any type other than 0, 1 or 2 leaves the entity without a controller.
    move = ownMove.get();
    if (!move) return;
    move->updatePos(b2Vec2(pos.x * units::kMeterPerPixel, pos.y * units::kMeterPerPixel), 0.f);
    move->loadXML(moveElement);
}

void cEntity::create_phisic_obj(b2World* world) {
    // An entity that already has a body is left as it is, so a second call does not double its
    // fixtures or joints.
    if (!world || getBody()) return;

    b2BodyDef def;
    // A body type outside static / kinematic / dynamic is built static.
    def.type = (typeBody == 1) ? b2_kinematicBody : (typeBody == 2) ? b2_dynamicBody : b2_staticBody;
    def.position = finite(b2Vec2(pos.x * units::kMeterPerPixel, pos.y * units::kMeterPerPixel));
    def.angle = finite(angle * kDegToRad);
    bodyTag.type = gameType;
    bodyTag.owner = this;
    // Box2D keeps the address of bodyTag, a member of this entity, so the entity must stay in
    // place for as long as contacts can reach the body.
    def.userData.pointer = bodyTag.asUserData();
    b2Body* body = world->CreateBody(&def);
    // Box2D creates no body while the world is locked, as it is during a step or a contact
    // callback.
    if (!body) {
        bodyTag.owner = nullptr;
        return;
    }
    bodyTag.body = body;
    sensorTag.body = body;
    bodyTag.isSensor = false;
    sensorTag.isSensor = false;

    createShapeFixtures();
    createSensorFixture();

    body->SetGravityScale(finite(gravityScale));
    body->SetLinearDamping(finiteNonNegative(linearDamping));
    body->SetAngularDamping(finiteNonNegative(angleDamping));
    body->SetFixedRotation(fixRotation);
    body->SetSleepingAllowed(true);

    createExtraFixtures();
    createJointChildren(world);
}

void cEntity::createShapeFixtures() {
    b2Body* body = getBody();
    b2FixtureDef def;
    def.density = finiteNonNegative(density);
    def.friction = finiteNonNegative(friction);
    def.restitution = finiteNonNegative(restitution);
    def.filter.categoryBits = uint16(categoryBits);
    def.filter.maskBits = uint16(maskBits);
    def.filter.groupIndex = int16(filterGroup);
    def.isSensor = false;
    def.userData.pointer = bodyTag.asUserData();

    // 0 builds quads and 1 a circle; with any other type the body gets no fixture here.
    if (typeFixture == 0) {
        if (!bodyVertices) return;
        const std::vector<b2Vec2>& v = *bodyVertices;
        // One quad per group of four points; an incomplete group at the end is left out.
        for (size_t i = 0; i + 4 <= v.size(); i += 4) {
            // With 10 points i takes 0 and 4, and the last two points are unused. A group that
            // fails the check is skipped alone; those after it are still built.
            if (!isValidPolygon(&v[i], 4)) continue;
            b2PolygonShape quad;
            quad.Set(&v[i], 4);
            def.shape = &quad;
            body->CreateFixture(&def);
        }
    } else if (typeFixture == 1) {
        // Written as negated comparisons so that NaN is refused too: NaN >= 0 is false, which
        // makes the first test true.
        if (!(radius >= 0.f) || !(radius * units::kMeterPerPixel <= kMaxShapeMetres)) return;
        b2CircleShape circle;
        circle.m_radius = radius * units::kMeterPerPixel;
        def.shape = &circle;
        body->CreateFixture(&def);
    }
}

void cEntity::createSensorFixture() {
    if (!sensorVertices || sensorVertices->empty()) return;
    const std::vector<b2Vec2>& v = *sensorVertices;
    sensorTag.type = GameObjStatic;
    sensorTag.owner = this;
    sensorTag.isSensor = true;
    // The whole list forms a single polygon here, unlike the groups of four in the body, so one
    // bad shape means no sensor at all.
    if (!isValidPolygon(v.data(), int(v.size()))) return;
    b2PolygonShape poly;
    poly.Set(v.data(), int(v.size()));
    b2FixtureDef def;
    def.shape = &poly;
    def.density = finiteNonNegative(density);
    def.friction = finiteNonNegative(friction);
    def.restitution = finiteNonNegative(restitution);
    def.filter.categoryBits = uint16(categoryBits);
    def.filter.maskBits = uint16(maskBits);
    // Group 0 leaves the decision to the category and mask bits; the entity's filterGroup applies
    // to its solid shapes only.
    def.filter.groupIndex = 0;
    def.isSensor = true;
    def.userData.pointer = sensorTag.asUserData();
    getBody()->CreateFixture(&def);
}

void cEntity::createExtraFixtures() {
    if (!fixtures) return;
    for (const sIdolFixtureData& d : *fixtures) {
        // Each tag is allocated separately, so its address stays the same when extraTags grows and
        // moves its pointers.
        auto tag = std::make_unique<cGamePhisicObj>();
        tag->type = gameType;
        tag->id = 0;
        tag->body = getBody();
        tag->owner = this;
        d.createFixtures(getBody(), tag.get());
        extraTags.push_back(std::move(tag));
    }
}

void cEntity::createJointChildren(b2World* world) {
    // The bodies of all children are built before any joint, because ConnectIdBody is looked up
    // among bodies that must already exist.
    for (cIdol* c : children) {
        // Rope children are placed relative to the parent; the others are moved below so
        // that their anchors meet.
        c->pos = (c->jointType == 10) ? pos + c->pos : engine::Vec2();
        if (cEntity* e = dynamic_cast<cEntity*>(c)) e->create_phisic_obj(world);
    }
    for (cIdol* c : children) {
        b2Body* target = findBodyByID(c->connectIdBody);
        b2Body* childBody = c->getBody();
        // A child without a body or without a target is left unjoined, and the others still get
        // their joints.
        if (!target || !childBody) continue;
        if (c->jointType != 10) {
            // With both bodies at angle 0, a target at (4, 3), anchor A (1, 0) and anchor B (0, 2)
            // put the child at (5, 1), and both anchors then lie at (5, 3).
            const b2Vec2 p = target->GetPosition() + finite(c->localAnchorA) - finite(c->localAnchorB);
            childBody->SetTransform(p, childBody->GetAngle());
        }
        create_joint_obj(world, target, c);
    }
}

void cEntity::math_move(float& dt) {
    cIdol::math_move(dt);
    if (actionTimerOn) {
        actionTimer -= dt;
        // The flag drops only below zero, so a timer at exactly 0 still counts as running for one
        // more step.
        if (actionTimer < 0.f) actionTimerOn = false;
    }
}

void cEntity::stop_phisics_speed(bool offScreen) {
    if (!offScreen) {
        frozen = false;
        return;
    }
    // Only the first off-screen call stops the body; later ones return here until an on-screen
    // call clears the flag. Coming back does not restore the old speed.
    if (frozen) return;
    frozen = true;
    if (b2Body* body = getBody()) {
        if (body->GetType() != b2_staticBody) {
            // Zeroed directly so that the body is not woken up: it may go to sleep.
            body->SetLinearVelocity(b2Vec2(0.f, 0.f));
            body->SetAngularVelocity(0.f);
        }
    }
    for (cIdol* c : children) c->stop_phisics_speed(true);
}

void cEntity::copySettings(const cEntity* lib) {
    typeFixture = lib->typeFixture;
    typeMove = lib->typeMove;
    typeBody = lib->typeBody;
    jointType = lib->jointType;
    idBody = lib->idBody;
    connectIdBody = lib->connectIdBody;
    collideConnected = lib->collideConnected;
    enableLimit = lib->enableLimit;
    enableMotor = lib->enableMotor;
    axis = lib->axis;
    localAnchorA = lib->localAnchorA;
    localAnchorB = lib->localAnchorB;
    lowerAngle = lib->lowerAngle;
    upperAngle = lib->upperAngle;
    maxMotorTorque = lib->maxMotorTorque;
    motorSpeed = lib->motorSpeed;
    referenceAngle = lib->referenceAngle;
    dampingRatio = lib->dampingRatio;
    frequencyHz = lib->frequencyHz;
    length = lib->length;
    density = lib->density;
    friction = lib->friction;
    restitution = lib->restitution;
    linearDamping = lib->linearDamping;
    angleDamping = lib->angleDamping;
    gravityScale = lib->gravityScale;
    fixRotation = lib->fixRotation;
    // The vertex lists and the extra fixtures are shared with the library entity, not duplicated,
    // so a copy costs little however many points there are.
    bodyVertices = lib->bodyVertices;
    bodyVertexCount = lib->bodyVertexCount;
    sensorVertices = lib->sensorVertices;
    sensorVertexCount = lib->sensorVertexCount;
    fixtures = lib->fixtures;
    radius = lib->radius;
    categoryBits = lib->categoryBits;
    maskBits = lib->maskBits;
    filterGroup = lib->filterGroup;
    angle = lib->angle;
    typeEntinity = lib->typeEntinity;
    drawRope = lib->drawRope;
    // Overwrites the position as well, so a placed entity has to get its own pos after
    // loadFromEntity, not before.
    pos = lib->pos;
}

int cEntity::loadFromEntity(cEntity* lib) {
    // The result is 1 here too, so it does not tell the caller whether anything was copied.
    if (!lib || lib == this) return 1;

    if (lib->picture) {
        picture = cPicture::create();
        picture->setPicture(lib->picture);
        picture->showPicture();
        addChild(picture);
    }
    for (cPicture* src : lib->pictureList) {
        cPicture* p = cPicture::create();
        p->pos = src->pos;
        p->setPicture(src);
        p->showPicture();
        addToMainSprite(p);
        pictureList.push_back(p);
    }
    for (const sAnimateLibEntry& src : lib->animateLib) {
        sAnimateLibEntry entry;
        entry.name = src.name;
        if (src.picture) {
            entry.picture = cPicture::create();
            entry.picture->pos = src.picture->pos;
            entry.picture->setPicture(src.picture);
            // Library pictures start hidden, unlike the main and the listed ones, which are shown
            // at once.
            entry.picture->hideNowPicture();
            addChild(entry.picture);
        }
        animateLib.push_back(entry);
    }
    if (lib->animateClip) {
        animateClip = cAnimateClip::create();
        animateClip->copyFrom(lib->animateClip);
        addToMainSprite(animateClip);
    }

    copySettings(lib);
    // Repeats the whole tree, since each child calls loadFromEntity for its own library child in
    // turn.
    createJointsFromEntity(lib);
    sounds = lib->sounds;
    return 1;
}

// The hook through which a subclass decides what its joint children are; the bosses override it.
// By default the library child's type decides, and null gives a plain entity.
cEntity* cEntity::newJointChild(const cEntity* libChild) {
    return createJointChild(libChild ? libChild->typeEntinity : 0);
}

void cEntity::createJointsFromEntity(cEntity* lib) {
    if (!lib) return;
    // Old children are detached first, so that loading again replaces the set and does not add to
    // it.
    for (cIdol* c : children) c->removeFromParent();
    children.clear();
    children.reserve(lib->children.size());
    for (cIdol* src : lib->children) {
        cEntity* libChild = dynamic_cast<cEntity*>(src);
        cEntity* child = newJointChild(libChild);
        addChild(child);
        children.push_back(child);
        // A library child that is not a cEntity still gets an empty plain one, so both lists keep
        // the same length and order.
        if (libChild) child->loadFromEntity(libChild);
    }
}

// Appends one more child and keeps those already there. Call it before create_phisic_obj, which
// returns at once when the body exists and would then build nothing for the new child.
void cEntity::addJointObjFromEntity(cEntity* lib) {
    if (!lib) return;
    cEntity* child = createJointChild(lib->typeEntinity);
    addChild(child);
    children.push_back(child);
    child->loadFromEntity(lib);
}
