#pragma once
// The steps of the patrol the witch and the other patrolling bosses walk: left and right
// between walls while they attack, a drop to the ground, a dash along it and the rise back
// to their height, and the contacts that steer, land and crush. Each boss keeps its own
// status machine and fields and calls these; they reach the board only through the frame.
#include <box2d/box2d.h>

#include "entities/cGamePhisicObj.h"
#include "engine/Types.h"

class cIdol;

class cBossPatrol {
public:
    static constexpr float kSpeed = 700.f;
    static constexpr float kDropTime = 1.3f;
    static constexpr float kDash = 1.2f;
    static constexpr float kMotorCalm = 2.f;
    static constexpr float kMotorFast = 8.f;
    enum : int { FixLeft = 3, FixRight = 4, FixBottom = 5, FixBody = 55, FixDeadly = 33, FixFlame = 666 };

    // A new patrol time: (random mod 8) + 5 s.
    static float patrolTime();
    // Walks the way `direction` says (1 right) at `v`, or dashes at 1.2 v.
    static void walk(cIdol* boss, int direction, float v);
    static void dash(cIdol* boss, int direction, float v);
    // Rises at `v`; true once the body is above the height it was placed at.
    static bool rise(cIdol* boss, float v);
    // The main picture faces the skull.
    static void faceSkull(cIdol* boss);

    // The direction a side sensor sets when it meets a wall (1 right, 0 left), or -1.
    static int steer(const cGamePhisicObj* other, const cGamePhisicObj* mine);
    // The bottom sensor meets the ground.
    static bool lands(const cGamePhisicObj* other, const cGamePhisicObj* mine);
    // The skull touches the hittable body from below its centre of mass (it is crushed)...
    static bool skullUnder(const cGamePhisicObj* other, const cGamePhisicObj* mine, const cIdol* boss);
    // ...or from above (it stomps).
    static bool skullOnTop(const cGamePhisicObj* other, const cGamePhisicObj* mine, const cIdol* boss);
    // A flying bone reaches the hittable body.
    static bool boneOnBody(const cGamePhisicObj* other, const cGamePhisicObj* mine);

    // --- attacks ---
    static void rocket(cIdol* boss, engine::Vec2 from, int speed);
    static void fireball(cIdol* boss, engine::Vec2 from);
    static void throwSword(cIdol* boss, engine::Vec2 at, const char* name);
    // A walker, or now and then a golem, dropped at `at` and sent towards the skull.
    static void summon(cIdol* boss, engine::Vec2 at);
};
