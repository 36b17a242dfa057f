#pragma once
// The physics tag: the user data of every Box2D body and fixture. It names the kind of
// object (eGameObjType), the fixture id and the entity that receives the contacts.
#include <box2d/box2d.h>

class cIdol;

enum eGameObjType {
    GameObjWall = 0,
    GameObjBridge = 2,
    GameObjStatic = 3,
    GameObjCommon = 4,
    GameObjButton = 5,
    GameObjPlayer = 6,
    GameObjSpikes = 7,
    GameObjSaw = 8,
    GameObjCube = 9,
    GameObjPress = 10,
    GameObjEnemy = 11,
    GameObjGravity = 13,
    GameObjLut = 14,
    GameObjCrash = 15,
    GameObjBullet = 16,
    GameObjPlayerGhost = 20,
    GameObjPlayerFly = 21,
};

class cGamePhisicObj {
public:
    cGamePhisicObj() = default;
    virtual ~cGamePhisicObj() = default;

    virtual void updatePos(b2Vec2 pos) {}
    virtual void animate(float& dt) {}

    cGamePhisicObj* getUserData() { return this; }

    // The value Box2D keeps in its user-data slots.
    uintptr_t asUserData() { return reinterpret_cast<uintptr_t>(this); }
    static cGamePhisicObj* fromUserData(uintptr_t p) { return reinterpret_cast<cGamePhisicObj*>(p); }
    static cGamePhisicObj* of(b2Fixture* f) { return f ? fromUserData(f->GetUserData().pointer) : nullptr; }
    static cGamePhisicObj* of(b2Body* b) { return b ? fromUserData(b->GetUserData().pointer) : nullptr; }

    int type = GameObjCommon;
    int id = 0;
    b2Vec2 connectPoint{0.f, 0.f};
    bool isSensor = false;
    b2Body* body = nullptr;   // not owned
    cIdol* owner = nullptr;   // not owned; null once the owner's bodies are destroyed
};
