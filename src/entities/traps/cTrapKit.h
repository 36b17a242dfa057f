#pragma once
// Small services the switches and traps share: their named sounds, the level's analytics
// key and the fireball they shoot.
#include <box2d/box2d.h>

#include <string>

#include "engine/Types.h"

class cIdol;
class cGamePhisicObj;

class cTrapKit {
public:
    // Plays the entity's sound named `name` at its body position (pixels).
    static void playSound(cIdol* entity, const char* name, float seconds, bool everywhere,
                          bool loop = false);
    // Sends an analytics event "<prefix><level key>_<linkId>" with value "0".
    static void sendLevelEvent(const std::string& prefix, int linkId);
    // A fireball from `at` (pixels), flying left when the skull is left of `at`.
    static void shootFireball(engine::Vec2 at);
    // The angle of a revolute joint (radians); 0 for any other joint or none.
    static float revoluteAngle(b2Joint* joint);
    // Sets the motor speed of a revolute or prismatic joint and wakes its bodies.
    static void setMotorSpeed(b2Joint* joint, float speed);
    // The world centre of the entity's body in pixels ((0, 0) without a body).
    static engine::Vec2 centrePixels(cIdol* entity);

    static bool isSkull(const cGamePhisicObj* tag);
    static bool isFly(const cGamePhisicObj* tag);
    static bool isStatic(const cGamePhisicObj* tag);
};
