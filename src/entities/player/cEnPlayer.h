#pragma once
// The egg the player steers: rolls with the joystick, jumps (with a grace time after leaving
// the ground, one air jump and a short input buffer), and changes into a flying machine or a
// ghost. Other objects drive it through a small status machine (captive, climbing out of a
// chest, fading).
#include <vector>

#include "entities/cEntity.h"
#include "entities/sPhisicsContact.h"

class cEnPlayerFly;
class cEnPlayerGhost;
class cEntityBoard;
struct sPlayers;

// The egg's form, kept in kindType.
enum eEnPlayer : int {
    PlayerNormal = 0,
    PlayerFly = 1,
    PlayerGhost = 2,
};

enum eEnPlayerStatus : int {
    PlayerStatusNormal = 0,
    PlayerStatusHelp = 1,     // captive, calling for help
    PlayerStatusUnchest = 2,  // climbing out of a chest
    PlayerStatusIdle = 3,
    PlayerStatusUgas = 4,     // fading
    PlayerStatusUgasI = 5,    // fading, mirrored (stored as 4)
};

class cEnPlayer : public cEntity {
public:
    // How long a flight lasts, and the jump windows.
    static constexpr float kFlyTime = 5.0f;
    static constexpr float kJumpWindow = 0.5f;
    static constexpr float kJumpBuffer = 0.1f;
    static constexpr float kJumpSoundPause = 0.4f;

    cEnPlayer();
    ~cEnPlayer() override;

    void updateZsortPicture(int z) override;
    void math_move(float& dt) override;
    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
    void runAction(int param) override { cIdol::runAction(param); }
    void cancellAction() override { cIdol::cancellAction(); }
    void pre_work() override;
    void fall_detect() override;
    virtual void math_status(float& dt);

    void egg_move_jostik(engine::Vec2 direction);
    void egg_jump_jostik();
    void jump();
    void jump_up();
    void setTypePlayer(eEnPlayer form);
    void setEnemyStatus(eEnPlayerStatus s);
    void dead();
    void play_sound_dead();
    void fire();

    engine::Vec2 getCurrentPlayerPos() const;
    engine::Vec2 getPlayerPosForEnemy() const;

    void createPlayerFly();
    void removeFly();
    void crashFly(b2Vec2 point);
    void removeGhost();
    void HidePlayer();
    void ShowPlayer(b2Vec2 position);
    bool find_and_remove(const sPhisicsContact& contact);

    // Plays one of the egg's named sounds at the egg picture's position.
    void playSound(const char* name, float seconds, bool everywhere);

    cEnPlayerGhost* ghost = nullptr;
    cEnPlayerFly* fly = nullptr;
    float bufferedJumpTime = 0.f;
    bool bufferedJump = false;
    bool retryJump = false;
    bool facingRight = true;
    float flyTimeLeft = 0.f;
    int idxSkullNormal = 0;
    int idxSkullNormalI = 0;
    float helpTimer = 0.f;
    float lastJumpSoundTime = 0.f;
    std::vector<sPhisicsContact> groundContacts;
    bool captive = false;
    eEnPlayerStatus status = PlayerStatusNormal;

private:
    sPlayers* record() const;
    void returnToNormal();
    void forcedJumpImpulse();
    void selectClipStep(const char* step, float speed, bool restart);
    void uprightFace();
    void resetAngle();
    void writeFilter(int category, int mask, int group);

    int shownFacingRight = -1;  // facing of the clip step on show; -1 none yet
};

// The level clock and the play check every form uses.
namespace cEnPlayerBoard {
cEntityBoard* board();
bool playing();
float levelTime();
// The hold factor of the joystick: 1 when released, else min(2 * hold, 1) with the hold
// time raised to 0.01 first.
float holdFactor();
}  // namespace cEnPlayerBoard
