#pragma once
// Small services the enemies and their bullets share: named sounds at the picture, the
// skull's place, unit conversion, the contact entries and the fall of a dying enemy.
#include <box2d/box2d.h>

#include <vector>

#include "core/Units.h"
#include "engine/Types.h"

class cIdol;
class cGamePhisicObj;

class cEnemyKit {
public:
    // Enemies never step more than this in one frame (seconds).
    static constexpr float kMaxStep = 0.03f;

    // Plays the entity's sound named `name` once at its picture (pixels).
    static void playSound(cIdol* entity, const char* name, float seconds, bool everywhere);
    static engine::Vec2 pixels(const b2Vec2& metres);
    // The body's position and centre of mass in pixels ((0, 0) without a body).
    static engine::Vec2 bodyPos(const cIdol* entity);
    static engine::Vec2 centrePos(const cIdol* entity);
    static engine::Vec2 picturePos(const cIdol* entity);

    // The contact entry of fixture `id`, or null when the kind keeps none for that id.
    static int* entry(std::vector<int>& entries, int id);

    // True when the tag belongs to the skull in its normal form.
    static bool isSkull(const cGamePhisicObj* tag);
    // Things whose weight kills an enemy by landing on its head.
    static bool isStomper(const cGamePhisicObj* tag);
    // Kills the skull the tag belongs to.
    static void killSkull(const cGamePhisicObj* skull);

    // Lets a dying enemy fall through everything, spinning the way it faces.
    static void fallThrough(b2Body* body, bool facingRight);
    // Sets the horizontal velocity, keeping the vertical one, and wakes the body.
    static void setVelocityX(b2Body* body, float vx);
};
