#pragma once
// The running level as the entities see it: the one way from an entity (trap, loot, enemy,
// boss, the player's forms) to the board. The board implements it; entities include this
// header, never the board's, so the board may depend on the entities and not the reverse.
#include <box2d/box2d.h>

#include <string>

#include "core/Units.h"
#include "core/cSingleton.h"
#include "engine/Types.h"
#include "entities/eTypeObjectInLine.h"
#include "entities/sObjectInLine.h"
#include "entities/player/sPlayers.h"

class cEntity;
class cIdol;
class cEnPlayer;
struct sSoundEffect;
enum eEnPlayerStatus : int;
namespace engine {
class Layer;
}

class cEntityBoard : public cSingleton<cEntityBoard> {
public:
    // The running board, or null (entities built outside a level).
    static cEntityBoard* current() { return m_this; }
    // Where enemies aim (getLastPlayerPos); (0, 0) without a board.
    static engine::Vec2 aimPoint();
    // Where the skull is now (pixels): its body centre while it lives, else its last known
    // place; (0, 0) without a board.
    static engine::Vec2 skullCentre();

    // Plays the entity's sound named `name` at `at` (pixels); nothing when the entity has no
    // sound of that name in the level library. Returns the handle, or -1.
    int playNamedSound(engine::Vec2 at, const cIdol* entity, const std::string& name, float seconds,
                       bool everywhere, bool loop = false);
    // The same once at the entity's picture ((0, 0) without one), on the running board.
    static void playAtPicture(const cIdol* entity, const char* name, float seconds, bool everywhere);

    // --- the level ---
    virtual b2World* getWorld() const = 0;
    virtual engine::Layer* getObjectLayer() const = 0;
    virtual bool isPlaying() const = 0;              // the level is being played
    virtual float levelTime() const = 0;             // seconds in the current status
    virtual engine::Vec2 worldSize() const = 0;      // the line file's "WorldSize", pixels
    virtual bool isPitStopReached() const = 0;
    virtual void winLevel() = 0;
    virtual void setLevelMusic(const std::string& name) = 0;
    virtual void quake(float amount) = 0;
    // Looks at `target` for `seconds`; the world stands still meanwhile.
    virtual void gotoCameraTmpZoom(const engine::Vec2& target, float seconds) = 0;

    // --- entities of the level ---
    virtual void AddEntityForDeleteFromLevel(cIdol* entity) = 0;
    virtual cEntity* FindLevelObject(int linkId) = 0;
    virtual cEntity* addLineObjectToGame(sObjectInLine object, bool withAngle, float angle) = 0;
    virtual cEntity* create_object_in_world(engine::Vec2 position, const std::string& name,
                                            eTypeObjectInLine type, int kind, bool withAngle,
                                            float angle) = 0;
    virtual cEntity* create_cube(engine::Vec2 position, int linkId) = 0;
    virtual void create_bullet(engine::Vec2 position, const std::string& name, int kind, int speed,
                               bool spin, bool left) = 0;
    virtual void create_bullet_dir(engine::Vec2 position, const std::string& name, int kind,
                                   int speed, b2Vec2 direction) = 0;
    // Fire / withdraw a link on every level entity with that link id, in list order.
    virtual void button_run(int linkId, int param) = 0;
    virtual void button_cancell(int linkId) = 0;
    virtual void pitstop_run(int linkId) = 0;
    virtual void door_open(int id) = 0;
    virtual void door_close(int id) = 0;
    virtual bool door_is_open(int id) const = 0;

    // --- effects and sounds ---
    // A handle, or -1 when the effect has no library sound. The sound starts next frame.
    virtual int playSoundEffect(engine::Vec2 position, const sSoundEffect& effect, bool loop,
                                float seconds, bool heardEverywhere) = 0;
    virtual void createParticle(engine::Vec2 position) = 0;  // a landing puff
    virtual void showExpl(engine::Vec2 position) = 0;
    virtual void convertFlyToBroken(cIdol* fly) = 0;

    // --- loot ---
    virtual void AddGoldFromLevel(cIdol* source) = 0;
    virtual void AddBoneFromLevel() = 0;
    virtual void AddWingsFromLevel() = 0;

    // --- the player ---
    virtual sPlayers& getPlayers() = 0;
    // The current player while it is alive, else null.
    virtual cEnPlayer* currentPlayer() const = 0;
    virtual void EggDead(int player) = 0;
    virtual void setPlayerStatus(eEnPlayerStatus status) = 0;
    virtual void setPlayerJump() = 0;
    virtual void teleport_player(int index, engine::Vec2 position) = 0;
    virtual void showEgg(bool show) = 0;
    // Where enemies aim: the live player's aim point, else the last known position.
    virtual engine::Vec2 getLastPlayerPos() = 0;
    // The last known player position, as the player last wrote it.
    virtual engine::Vec2 lastPlayerPosition() const = 0;
    virtual void setLastPlayerPosition(engine::Vec2 position) = 0;
    // The movement joystick: held or not, and for how long (seconds).
    virtual bool isJoystickHeld() const = 0;
    virtual float joystickHoldSeconds() const = 0;
    virtual void setJoystickHoldSeconds(float seconds) = 0;

    // --- the boss bar ---
    virtual void BossStart() = 0;
    virtual void BossEnd() = 0;
    virtual void BossSetMaxLife(int n) = 0;
    virtual void BossUpdateLife(int v) = 0;
    // A boss's own music: the level sound library entry `soundLibIndex` becomes the level
    // music, looping, until BossEnd gives the level's back. Nothing happens without the entry.
    virtual void setBossMusic(int soundLibIndex) = 0;

protected:
    cEntityBoard() = default;
    virtual ~cEntityBoard() = default;
};
