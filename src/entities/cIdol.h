#pragma once
// The base entity: a layer node that owns one Box2D body with its fixtures, a picture that
// follows the body, extra pictures, named animation pictures, joint children, ropes, an
// optional movement controller and named sounds. Positions on the node side are pixels;
// Box2D works in metres at 32 pixels per metre.
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "entities/cGamePhisicObj.h"
#include "engine/Layer.h"
#include "engine/Types.h"
#include "entities/sIdolFixtureData.h"
#include "entities/sPhisicsContact.h"
#include "entities/sSoundEffect.h"

class cPicture;
class cAnimateClip;
class cIdolMove;
class VRope;

struct sAnimateLibEntry {
    cPicture* picture = nullptr;
    std::string name;
};

class cIdol : public engine::Layer {
public:
    cIdol();
    ~cIdol() override;

    // --- per-frame and contact interface driven by the board ---
    virtual void updatePos(engine::Vec2 pixelPos, float angleDeg);
    virtual bool updatePicturePos(const engine::Rect& visible);
    virtual void updateZsortPicture(int z);
    virtual void directPos(engine::Vec2 pixelPos, float angle);
    virtual engine::Vec2 GetDirectPos();
    virtual void math_move(float& dt);
    virtual void always_math_move(float& dt) {}
    virtual void stop_phisics_speed(bool offScreen) {}
    virtual void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact);
    virtual void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {}
    virtual void runAction(int param) {}
    virtual void cancellAction() {}
    virtual void pre_work();
    virtual void fall_detect() {}
    virtual void touch_detect() {}

    // --- lookups ---
    // The body whose entity has `idBody == id`: this entity first, then the children depth first.
    b2Body* findBodyByID(int id);
    cPicture* getAnimate(const std::string& name);
    void showAnimate(const std::string& name, int flagA, int flagB);
    static sSoundEffect findSndIdByName(const std::vector<sSoundEffect>& list, const std::string& name);

    void showPicture();
    void hidePicture();

    // --- tear-down ---
    // Destroys this entity's joints, then the bodies of the whole tree; afterwards no tag of
    // the tree names a body or an owner, so contacts still queued are not dispatched.
    void destroy_all_body(b2World* world);
    void destroy_all_joints(b2World* world);
    // Joins `child`'s body to `parentBody` with the child's joint settings.
    void create_joint_obj(b2World* world, b2Body* parentBody, cIdol* child);

    b2Body* getBody() const { return bodyTag.body; }
    cIdolMove* getMove() const { return move; }
    void setMove(cIdolMove* m) { move = m; }

    // Fields, in the order the entity model lists them.
    bool deleteQueued = false;
    bool frozen = false;
    int gameType = GameObjCommon;
    int linkId = 0;
    engine::Vec2 kindParam;
    cPicture* picture = nullptr;
    std::vector<cPicture*> pictureList;
    float fallMaxSpeed2 = 0.f;
    bool fallReported = true;
    float fallRearmTime = 0.3f;
    float fallRearmTimer = 0.3f;
    bool fallDetectEnabled = false;
    float touchCooldown = 0.1f;
    float touchCooldownTimer = 0.f;
    float touchSpeed2 = 30.0f;
    bool touchDetectEnabled = false;
    cGamePhisicObj bodyTag;
    cGamePhisicObj sensorTag;
    std::vector<std::unique_ptr<cGamePhisicObj>> extraTags;
    int typeFixture = 0;
    int typeMove = 0;
    int typeBody = 0;
    int jointType = 0;
    int idBody = 0;
    int connectIdBody = 0;
    bool collideConnected = false, enableLimit = false, enableMotor = false;
    b2Vec2 axis{0.f, 0.f};
    b2Vec2 localAnchorA{0.f, 0.f}, localAnchorB{0.f, 0.f};
    float lowerAngle = 0.f, upperAngle = 0.f;
    float maxMotorTorque = 0.f, motorSpeed = 0.f, referenceAngle = 0.f, dampingRatio = 0.f,
          frequencyHz = 0.f, length = 0.f;
    float density = 0.f, friction = 0.f, restitution = 0.f, linearDamping = 0.f,
          angleDamping = 0.f, gravityScale = 0.f;
    bool fixRotation = false;
    // Point lists and extra fixtures are shared between a library entity and its copies.
    std::shared_ptr<const std::vector<b2Vec2>> bodyVertices;
    int bodyVertexCount = 0;
    std::shared_ptr<const std::vector<b2Vec2>> sensorVertices;
    int sensorVertexCount = 0;
    std::shared_ptr<const std::vector<sIdolFixtureData>> fixtures;
    float radius = 0.f;
    int categoryBits = 0, maskBits = 0;
    int filterGroup = 0;
    float angle = 0.f;
    int typeEntinity = 0;
    bool drawRope = false;
    bool actionTimerOn = false;
    float actionTimer = 0.f;
    cIdolMove* move = nullptr;
    engine::Vec2 pos;
    std::vector<cIdol*> children;
    std::vector<b2Joint*> joints;
    cAnimateClip* animateClip = nullptr;
    std::vector<sAnimateLibEntry> animateLib;
    std::vector<VRope*> ropes;
    int uniqueId = 0;
    // Where new physics objects take their unique number (the game root installs its
    // counter); null: a counter of the entities' own.
    static int (*uniqueIdSource)();
    std::vector<sSoundEffect> sounds;
    int kindType = 0;
    int kindCounter = 0;

protected:
    // The controller made by the description loader belongs to this entity; a controller
    // assigned from a level record (setMove) belongs to that record.
    std::unique_ptr<cIdolMove> ownMove;
    // The landing detection of math_move, for kinds that run it without the rest.
    void fallDetectStep(float dt);
};
