#pragma once
// What every boss shares: the start of the fight, the hurt step, the defeat, throwing and
// summoning, flight targets, eyes, the stuck check, transparency, the speed and the sounds.
// Each boss keeps its own fields and status machine and calls these steps; this is also the
// one place where a boss reaches the board (through cEntityBoard), the skull and the bullets.
#include <box2d/box2d.h>

#include "core/Units.h"
#include "engine/Types.h"
#include "entities/cGamePhisicObj.h"
#include "entities/sPhisicsContact.h"

class cEntityBoard;
class cEntity;
class cEnBullet;
class cIdol;

// The stuck check's memory: the direction last seen, where the picture was then and how long
// the boss has kept that direction. Each boss holds its own.
struct sBossStuck {
    int direction = -1;
    engine::Vec2 sample;
    float time = 0.f;
};

class cBossFrame {
public:
    static constexpr float kMaxStep = 0.03f;        // a boss never steps more than this (s)
    static constexpr float kStartDistance = 900.f;  // pixels between the skull and the boss
    static constexpr float kDefeatTime = 2.f;       // falling out before removal (s)
    static constexpr float kStuckTime = 1.f;
    static constexpr float kStuckDistance = 20.f;   // pixels
    static constexpr float kTargetReach = 20.f;     // pixels: a flight target is reached
    static constexpr int kExitLink = 666;

    // The frame time a boss steps with.
    static float clampStep(float dt) { return dt < kMaxStep ? dt : kMaxStep; }
    // The speed of this frame: k × dt, 20 % more on the last life.
    static float speed(float k, float dt, int life) { return life < 2 ? k * dt * 1.2f : k * dt; }

    // One frame of a boss: the clamped step, the stuck check and the status step of a placed
    // boss of variant 0 (never of a joint child), and the base step before or after them.
    template <class B>
    static void step(B* boss, float dt, bool baseFirst) {
        float s = clampStep(dt);
        if (baseFirst) boss->cEntity::math_move(s);
        if (boss->variant == 0 && boss->prepared) {
            boss->chkTup(s);
            boss->math_status(s);
        }
        if (!baseFirst) boss->cEntity::math_move(s);
    }
    // A joint child of a boss: of its kind, with its variant, never prepared.
    template <class B>
    static B* jointChild(B* child, int variant) {
        child->variant = variant;
        return child;
    }

    // --- where things are (pixels) ---
    static engine::Vec2 skullPos();
    static engine::Vec2 bodyPos(const cIdol* boss);
    static engine::Vec2 centrePos(const cIdol* boss);
    static engine::Vec2 picturePos(const cIdol* boss);
    static engine::Vec2 pixels(const b2Vec2& metres);
    // The unit vector from `from` towards the skull ((0, 0) when they meet).
    static b2Vec2 towardsSkull(engine::Vec2 from);
    static b2Vec2 unit(engine::Vec2 d);
    static bool hasPlayer();

    // --- the fight ---
    // The skull has come closer than the start distance to the boss's centre of mass.
    static bool skullNear(const cIdol* boss);
    // The boss bar for `life`, the skull's fright and the boss's own music.
    static void startFight(cIdol* boss, int life);
    // A bone in flight, or null.
    static cEnBullet* flyingBone(const cGamePhisicObj* other);
    // A blow: life - 1, the bar and an explosion at the hitter's picture; a flying bone that
    // hit is stopped so that it drops and can be collected again.
    static void hit(cIdol* boss, int& life, cGamePhisicObj* hitter);
    // The hurt step: the blow, "hit", an explosion at the hitter's picture and the hit
    // picture (mirrored like the main picture when asked). A flying bone that hit is stopped
    // so that it drops and can be collected again.
    static void hurt(cIdol* boss, int& life, cGamePhisicObj* hitter, bool mirrorHitPicture);
    // A bone that reached a boss that cannot be hurt: stopped, with its failing sound.
    static void fizzle(cEnBullet* bone);
    // The defeat: the skull relaxes, the bar ends (unless the boss keeps it), the body falls
    // through everything for the defeat time.
    static void defeat(cIdol* boss, float& timer, bool facingRight, bool endBar);
    // Counts the fall down; true once the boss has been queued for removal.
    static bool defeatStep(cIdol* boss, float& timer, float dt);
    static void openExit();

    // --- the skull ---
    static bool isSkull(const cGamePhisicObj* tag);
    // The skull's y (pixels) against the boss's centre of mass.
    static bool skullAbove(const cGamePhisicObj* skull, const cIdol* boss);
    static void killSkull(const cGamePhisicObj* skull);
    static void bounceSkull();
    static void relaxSkull();

    // --- contacts ---
    // A wall that steers or lands a boss: a common entity, whose fixture is not 2 or 33.
    static bool isWall(const cGamePhisicObj* other);
    static bool isWallOrEnemy(const cGamePhisicObj* other);

    // --- attacks ---
    static void shoot(engine::Vec2 from, const char* name, int kind, int speed, b2Vec2 direction);
    static void shootAtSkull(engine::Vec2 from, const char* name, int kind, int speed);
    // Adds a level object of `type` at `at` (pixels); null when the library lacks it.
    static cEntity* addObject(engine::Vec2 at, const char* name, int type, int variant);
    // Throws an object: added, prepared again, released and, when dynamic, sent towards the
    // skull with a spin.
    static cEntity* throwObject(const cIdol* boss, engine::Vec2 at, const char* name, int type, int variant);
    // Drops an object: added, prepared again and released where it is.
    static cEntity* dropObject(engine::Vec2 at, const char* name, int type, int variant);
    // The throw's velocity towards the skull from the boss (metres per second).
    static b2Vec2 throwVelocity(const cIdol* boss);
    static void sendFlying(cEntity* object, b2Vec2 velocity, bool spin);

    // --- motion ---
    // A random offset for a flight target from the kind params: 0 a raw random number, -1
    // nothing, N random mod N; one random sign for both axes.
    static engine::Vec2 randomOffset(engine::Vec2 kindParam);
    static void setVelocity(b2Body* body, b2Vec2 v);
    // The body origin is within reach of the flight target (pixels): a new one is due.
    static bool reached(const cIdol* boss, engine::Vec2 target);
    // Flies at `v` from the body origin towards `target` (pixels), noting the way it goes
    // (1 right).
    static void flyTowards(cIdol* boss, engine::Vec2 target, float v, int& direction);
    static void setVelocityX(b2Body* body, float vx);
    static void setGravity(b2Body* body, bool on);
    // Stops the body's turning and its horizontal motion.
    static void stopRolling(b2Body* body);
    // Transparent: nothing collides with it; opaque: it collides again. Both stop its
    // horizontal motion.
    static void setTransparent(b2Body* body, bool transparent);
    // Drives the first joint's motor when the boss has exactly two joints.
    static void setMotor(cIdol* boss, float motorSpeed);
    // The stuck check of the patrol: true when the picture moved less than the stuck
    // distance in a second of the same direction (and on every frame after, until it moves).
    static bool stuck(const cIdol* boss, sBossStuck& memory, int direction, float dt);

    // --- pictures and sounds ---
    // Places the named sub-pictures of the main picture at their recorded places plus
    // `radius` × (sin, cos) of the angle towards the skull (`radiusY` for the vertical).
    static void lookAtSkull(cIdol* boss, int first, int count, float radius, float radiusY);
    static void playSound(cIdol* boss, const char* name, float seconds, bool everywhere, bool loop = false);
    // Restarts the clip on a step, all pictures hidden, speed 1 and no offset.
    static void playClip(cIdol* boss, const char* step);
    static bool clipStopped(const cIdol* boss);
    static void setFrame(cIdol* boss, int frame);
    static void mirror(cIdol* boss, bool flip);
    static void quake();

private:
    static cEntityBoard* board();
};
