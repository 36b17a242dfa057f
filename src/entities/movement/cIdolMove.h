#pragma once
// Base of the movement controllers. Every frame the entity tells its controller where the
// body is (metres) and the controller answers with the velocities to give the body.
#include <box2d/box2d.h>

class cXmlNode;

enum eIdolMoveDirectionType {
    MoveDirLoop = 0,      // cycle through the points
    MoveDirForward = 1,   // run to the last point and stop
    MoveDirBackward = 2,  // run to the first point and stop
    MoveDirStop = 3,      // stopped at an end
};

class cIdolMove {
public:
    cIdolMove() = default;
    virtual ~cIdolMove() = default;

    virtual void updatePos(b2Vec2 /*pos*/, float /*angle*/) {}
    virtual void updateMove(float dt) {}
    virtual void detectCollisenWall() {}
    virtual bool get_rotate_mode() { return false; }
    virtual float get_AngularVelocity() { return 0.f; }
    virtual b2Vec2 get_LinearVelocity() { return b2Vec2(0.f, 0.f); }
    virtual b2Vec2 get_ImpulsVelocity() { return b2Vec2(0.f, 0.f); }
    virtual float get_Angle() { return 0.f; }
    virtual bool get_change_position() { return false; }
    virtual b2Vec2 get_position() { return b2Vec2(0.f, 0.f); }
    virtual int loadXML(cXmlNode* element) { return 0; }
    virtual b2Vec2 get_log_tst() { return b2Vec2(0.f, 0.f); }
    virtual void correct_pos(b2Vec2 offset) {}
    virtual void freeze(bool on) {}
    virtual void setTypeDirectionMove(eIdolMoveDirectionType type) {}
    virtual void gotoStartPoint() {}
    virtual void gotoEndPoint() {}

    // Unit vector from `from` towards `to`; (0, 0) when they coincide.
    static b2Vec2 unitTowards(const b2Vec2& from, const b2Vec2& to);

protected:
    // The settings and answers every controller keeps for itself.
    float timer = 0.f;
    bool rotateMode = false;
    float rotateSpeed = 0.f;
    b2Vec2 linearVelocity{0.f, 0.f};
    b2Vec2 impulsVelocity{0.f, 0.f};
    float angularVelocity = 0.f;
    bool positionChangeMode = false;
    b2Vec2 position{0.f, 0.f};
    float angle = 0.f;
};
