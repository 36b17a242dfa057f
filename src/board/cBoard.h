#pragma once
// The play screen: owns the Box2D world, the entities of the running level, the head-up
// pictures, the level files' libraries, and runs the level frame by frame.
//
// Node tree: the board (global z 10) holds parallaxLayer (local z 0) and worldLayer
// (local z 1), which holds objectLayer (every entity, tile and effect). The head-up
// pictures hang on the host node (the game root) so the camera does not move them.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "core/cSingleton.h"
#include "core/Units.h"
#include "entities/cEntityBoard.h"
#include "board/eBoardStatus.h"
#include "entities/eTypeObjectInLine.h"
#include "engine/Layer.h"
#include "engine/Types.h"
#include "board/sLevelLine.h"
#include "entities/sObjectInLine.h"
#include "entities/sPhisicsContact.h"
#include "entities/player/sPlayers.h"
#include "board/sExplosionParts.h"
#include "board/sParticleKiv.h"
#include "board/sSoundVolumeEffect.h"

class cEntity;
class cIdol;
class cPicture;
class cProgressBar;
class cMusic;
class cGamePhisicObj;
class cXmlNode;
struct sSoundEffect;
// player and controls
class cEnPlayer;
enum eEnPlayerStatus : int;
enum ePictureClickStatus : int;
namespace engine {
class Touch;
class EventTouch;
}  // namespace engine

// What the board asks of the screens around it, filled by the game root (its node holds the
// head-up pictures; leaving sets its LeaveBoard status). A null entry is not called (a query
// then answers false); without a hudParent the board holds the pictures itself.
struct sBoardHost {
    engine::Node* hudParent = nullptr;                 // parent of the head-up pictures
    void (*showLevelComplete)(void* board) = nullptr;  // after a win
    void (*showLifeEnded)(void* board) = nullptr;      // after the last life
    void (*leaveBoard)(void* board) = nullptr;         // tear the board down next frame
    bool (*showInterstitial)(void* board) = nullptr;   // true when an ad is shown
};

class cBoard : public engine::Layer, public b2ContactListener, public cSingleton<cBoard>,
               public cEntityBoard {
public:
    // Pixels per metre and the conversions between the two.
    static constexpr float kPixelsPerMeter = units::kPixelsPerMeter;
    static constexpr float kMeterPerPixel = units::kMeterPerPixel;
    static constexpr float kRadToNodeDeg = units::kRadToNodeDeg;

    // The board's own instance pointer (cEntityBoard keeps the same board as its current()).
    using cSingleton<cBoard>::m_this;

    cBoard();
    ~cBoard() override;

    // --- construction ---
    bool loadXML();   // "xml/board.xml": layers, head-up pictures, libraries, explosion pool
    void initScene(); // the Box2D world with gravity (0, -20)
    static sBoardHost& host() { return host_; }

    // --- level files ---
    void loadNewLevel();
    bool loadStartFromXML(const std::string& path);  // library file
    bool loadLineFromXML(const std::string& path);   // line file
    void AddLineObjToLevel();
    cEntity* addLineObjectToGame(sObjectInLine object, bool withAngle, float angle) override;
    // A new entity (autoreleased) of the class for `type`, with link id -1; null for the
    // types that have no class here (the caller then builds a plain cEntity).
    static cEntity* createEntinityByType(eTypeObjectInLine type);
    // A new entity (autoreleased) for a level record with its game type, link id, kind type
    // and kind param; null for a type without a class.
    static cEntity* createLineEntity(const sObjectInLine& object);
    void CreateBackgroundLevel();
    void clearGameLevelLines();
    void clearGameLib();
    void clearBackgroundLevel();
    // Index of the first level sound named `name`; 0 when none matches, -1 when the library
    // is empty.
    int findSoundLibIndex(const std::string& name) const;
    cMusic* getSoundLib(int index) const;

    // --- frame loop and status ---
    void update(float dt) override;
    void setLevelStatus(eBoardStatus status);
    eBoardStatus getLevelStatus() const { return levelStatus; }
    void StartGame();
    void RestartLevel();
    void NextLevel();
    // Reads the level's files again and starts it anew, at the pit stop reached when
    // `atPitStop` and there is one (cBoard_reload.cpp).
    void reloadLevel(bool atPitStop);
    bool chk_show_ads();
    void EggDead(int player) override;
    void setLevelMusic(const std::string& name) override;
    // Analytics: the level key followed by "_" + the pit stop number, or "_s" before any.
    std::string levelDeathKey() const;
    // The fixed-step physics of one frame; returns the number of steps run.
    int stepPhysics(float dt);
    void updateEntinityPos(float dt);

    // --- contacts ---
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void mathContactList();
    void mathContactListBeginContact(cGamePhisicObj* A, cGamePhisicObj* B, sPhisicsContact c);
    void mathContactListEndContact(cGamePhisicObj* A, cGamePhisicObj* B, sPhisicsContact c);
    void clearContactList();

    // --- entities ---
    void AddEntityForDeleteFromLevel(cIdol* entity) override;
    void ClearIdolPhisicList();
    void clear_list_idol_for_delete();
    void RemoveAllEntityFromLevel();
    cEntity* FindLevelObject(int linkId) override;
    // Fire / withdraw a link: runAction(param) / cancellAction() on every level entity
    // with that link id, in list order.
    void button_run(int linkId, int param) override;
    void button_cancell(int linkId) override;

    // --- accessors used by entities and tests ---
    b2World* getWorld() const override { return world; }
    engine::Layer* getObjectLayer() const override { return objectLayer; }
    engine::Layer* getWorldLayer() const { return worldLayer; }
    engine::Layer* getParallaxLayer() const { return parallaxLayer; }
    const engine::Rect& getViewRect() const { return viewRect; }
    const std::vector<cEntity*>& getLevelEntities() const { return levelEntities; }
    sPlayers& getPlayers() override { return players; }

    // --- the rest of what the entities ask of the level (cEntityBoard) ---
    bool isPlaying() const override { return levelStatus == BoardStatusPlay; }
    float levelTime() const override { return statusTime; }
    engine::Vec2 worldSize() const override { return levelLine.worldSize; }
    bool isPitStopReached() const override { return pitStopReached; }
    void winLevel() override { setLevelStatus(BoardStatusWin); }
    engine::Vec2 lastPlayerPosition() const override { return lastPlayerPos; }
    void setLastPlayerPosition(engine::Vec2 position) override { lastPlayerPos = position; }
    bool isJoystickHeld() const override { return joystickHeld; }
    float joystickHoldSeconds() const override { return joystickHoldTime; }
    void setJoystickHoldSeconds(float seconds) override { joystickHoldTime = seconds; }

    // --- board members (the other board features read and write them) ---
    b2World* world = nullptr;
    engine::Layer* parallaxLayer = nullptr;
    engine::Layer* worldLayer = nullptr;
    engine::Layer* objectLayer = nullptr;
    int halfWidth = 0;   // visible width / 2
    int halfHeight = 0;  // visible height / 2

    eBoardStatus levelStatus = BoardStatusNone;
    eBoardStatus previousStatus = BoardStatusNone;
    float statusTime = 0.f;
    float physicsAccumulator = 0.f;
    float physicsStep = 1.f / 60.f;
    bool cameraShow = false;
    engine::Vec2 cameraShowTarget;
    float cameraShowEndTime = 0.f;

    std::vector<sPhisicsContact> beginContacts;
    std::vector<sPhisicsContact> endContacts;
    std::vector<cIdol*> idolsToDelete;
    std::vector<cIdol*> nodesToDetach;
    std::vector<cEntity*> levelEntities;

    // configuration libraries (xml/board.xml)
    std::vector<sSoundLib> musicLib;
    std::vector<sParallaxBackground> parallaxLib;
    std::vector<cPicture*> explosionPool;
    int explosionCursor = 0;
    cPicture* cloudPictures[2] = {nullptr, nullptr};
    std::vector<cEntity*> eggLib;
    std::vector<std::vector<cEntity*>> eggPartsLib;

    // head-up pictures
    cPicture* picMenuButton = nullptr;
    cPicture* picMenuButtonRotate = nullptr;
    cPicture* picMenuAdd = nullptr;
    cPicture* picButtonLR = nullptr;
    cPicture* picButtonSound = nullptr;
    cPicture* picButtonMusic = nullptr;
    cPicture* picButtonExit = nullptr;
    cPicture* picLife = nullptr;
    cPicture* picStarToLife = nullptr;
    cPicture* picBone = nullptr;
    cPicture* picWings = nullptr;
    cPicture* picJostik = nullptr;
    cPicture* picJump = nullptr;
    cPicture* picFire = nullptr;
    cPicture* picGhost = nullptr;
    cPicture* picChange = nullptr;
    cPicture* picFly = nullptr;
    cProgressBar* bossBar = nullptr;

    // the loaded level
    sLevelLine levelLine;
    int winType = 0;
    std::vector<sEntityLib> entityLib;
    std::vector<sBackgroundLib> backgroundLib;
    std::vector<sBckLineList> backgroundLine;
    std::vector<cPicture*> backgroundTiles;
    std::vector<sSoundLib> levelSoundLib;
    sObjectInLine cubeTemplate;
    std::vector<sPlayerRespawn> playerRespawns;
    std::vector<sBonusRespawn> bonusRespawns;
    cMusic* levelMusic = nullptr;
    std::string levelMusicName;

    // player, camera, counters
    sPlayers players;
    float speedSampleTimer = 0.f;
    engine::Vec2 speedSampleLastPos;
    engine::Vec2 playerSpeed;  // pixels per second, whole numbers
    bool joystickHeld = false;
    float joystickHoldTime = 0.f;
    int zoomMode = 0;
    float zoomScales[2] = {1.f, 1.f};
    engine::Rect viewRect;
    bool bossBarActive = false;
    float bossBarOffset = 0.f;
    bool pitStopReached = false;
    int pitStopNumber = 0;
    bool touchEnabled = false;

    // ===== camera, backgrounds, effects, counters, pit stops, factories, boss bar =====
    // (cBoard_camera.cpp, cBoard_effects.cpp, cBoard_counters.cpp)

    // --- camera and parallax ---
    // Follows the player (or the shown target) once per playing frame.
    void updateBacgroundMove(float dt);
    // Looks at `target` for `seconds`; the world stands still meanwhile.
    void gotoCameraTmpZoom(const engine::Vec2& target, float seconds) override;
    void quake(float amount) override;
    // Installs the parallax set named `name` (the first set when none matches).
    void setParallaxBackground(const std::string& name);
    // Horizontal scrolling of the parallax behind the level-complete screen.
    void AutoBacgroundMove(float dt);
    // The camera's view factor of the current zoom mode (1.0, 1.3 or 1.5).
    float viewFactor() const { return zoomScales[1]; }

    // --- particles, broken pieces, explosions ---
    void createParticle(engine::Vec2 position) override;  // a landing puff
    void updateParticle(float dt);
    void removeAllParticles();
    void addEggParts();
    void updateEggPartsPos(float dt);
    void removeEggParts();
    void convertFlyToBroken(cIdol* fly) override;
    void updateExplosionPartsPos(float dt);
    void showExpl(engine::Vec2 position) override;

    // --- positional sounds ---
    // A handle, or -1 when the effect has no library sound. The sound starts next frame.
    int playSoundEffect(engine::Vec2 position, const sSoundEffect& effect, bool loop, float seconds,
                        bool heardEverywhere) override;
    void updateSndEffect(float dt);
    void clearAllSndEffect();
    // Hearing range of positional sounds: twice the larger side of the visible screen.
    float hearingRange() const;

    // --- counters, pit stops, doors ---
    void updateGoldLife();
    void AddGoldFromLevel(cIdol* source) override;
    void AddBoneFromLevel() override;
    void AddWingsFromLevel() override;
    void pitstop_run(int linkId) override;
    void door_open(int id) override;
    void door_close(int id) override;
    bool door_is_open(int id) const override;
    // Bones and wings of the level as they are now, written back at every player creation.
    void takeStockSnapshot();
    // What a new player brings back (the player creation calls it): after a pit stop the
    // doors open before it open again; without one the open doors are forgotten. Either way
    // the bones and wings snapshot is written back into the profile.
    void restoreAtRespawn();
    // Analytics level suffix: the level in world 1, otherwise "world_level".
    std::string levelSuffix() const;

    // --- factories ---
    void create_bullet(engine::Vec2 position, const std::string& name, int kind, int speed, bool spin,
                       bool left) override;
    void create_bullet_dir(engine::Vec2 position, const std::string& name, int kind, int speed,
                           b2Vec2 direction) override;
    void create_player_fire(engine::Vec2 position, const std::string& name, int kind, int speed,
                            bool spin, bool left);
    cEntity* create_object_in_world(engine::Vec2 position, const std::string& name,
                                    eTypeObjectInLine type, int kind, bool withAngle, float angle) override;
    cEntity* create_cube(engine::Vec2 position, int linkId) override;

    // --- boss bar ---
    void BossStart() override;
    void BossEnd() override;
    void BossSetMaxLife(int n) override;
    void BossUpdateLife(int v) override;
    void setBossMusic(int soundLibIndex) override;

    // --- members of the above ---
    engine::Vec2 lastPlayerPos;  // the player position enemies aim at; the player writes it
    int actionSet = 0;           // 0 fire, 1 ghost, 2 fly: the action button shown
    float quakeStrength = 0.f;
    std::vector<sParallaxLayer> activeParallax;
    std::vector<sParticleKiv*> particleList;  // owned
    std::vector<cEntity*> eggParts;           // retained by objectLayer
    std::vector<sExplosionParts> explosionParts;
    std::vector<sSoundVolumeEffect> activeSounds;
    int soundHandleCounter = 0;
    engine::Vec2 pitStopRespawnPos;
    int bonesSnapshot = 0;
    int wingsSnapshot = 0;
    std::vector<int> openDoors;
    // ===== end of camera, effects and counters =====

    // ===== player and controls (cBoard_player.cpp, cBoard_controls.cpp) =====

    // --- the player ---
    // A player entity at `position` (pixels) from the library template "player" (else the
    // first template); an empty record when the library is empty.
    struct sPlayer_data {
        cEnPlayer* player = nullptr;
        int entityId = 0;
        engine::Vec2 position;
    };
    sPlayer_data create_player(engine::Vec2 position);
    void addEgg();
    void updateCurrentPlayerPos(float dt);
    void teleport_player(int index, engine::Vec2 position) override;
    engine::Vec2 getLastPlayerPos() override;
    void showEgg(bool show) override;
    void setPlayerStatus(eEnPlayerStatus status) override;
    void setPlayerJump() override;
    // The current player while it is alive, else null.
    cEnPlayer* currentPlayer() const override;

    // --- controls (picture handlers) ---
    static void clickButton_jostick(ePictureClickStatus s, void* sender, engine::Touch* touch, engine::EventTouch* e);
    static void clickButton_jostick_cancell(ePictureClickStatus s, void* sender, engine::Touch* touch, engine::EventTouch* e);
    static void clickButton_up(ePictureClickStatus s, void* sender, engine::Touch* touch, engine::EventTouch* e);
    static void clickButton_fire(ePictureClickStatus s, void* sender, engine::Touch* touch, engine::EventTouch* e);
    static void clickButton_ghost(ePictureClickStatus s, void* sender, engine::Touch* touch, engine::EventTouch* e);
    static void clickButton_change(ePictureClickStatus s, void* sender, engine::Touch* touch, engine::EventTouch* e);
    static void clickButton_fly(ePictureClickStatus s, void* sender, engine::Touch* touch, engine::EventTouch* e);
    static void clickAddMenu(ePictureClickStatus s, void* sender, engine::Touch* touch, engine::EventTouch* e);
    static void clickChangeRotate(ePictureClickStatus s, void* sender, engine::Touch* touch, engine::EventTouch* e);
    static void clickButton_left_right(ePictureClickStatus s, void* sender, engine::Touch* touch, engine::EventTouch* e);
    static void clickAddMenuSound(ePictureClickStatus s, void* sender, engine::Touch* touch, engine::EventTouch* e);
    static void clickAddMenuMusic(ePictureClickStatus s, void* sender, engine::Touch* touch, engine::EventTouch* e);
    static void clickAddMenuExit(ePictureClickStatus s, void* sender, engine::Touch* touch, engine::EventTouch* e);
    // Connects the handlers above to the head-up pictures (once, after loadXML).
    void connectControls();

    void show_game_interface();
    void show_game_interface_jostik_up(bool show);
    void game_interface_active(bool active);
    void game_interface_change_position(bool right);
    void ChangeGlobalZoom(bool far);
    void showAddMenu();
    // Closes the add-on menu and restores the status it paused.
    void closeAddMenu();
    // The action button of the current action set ("Fire", "Ghost" or "Fly").
    cPicture* actionButton() const;
    // The world scale, view factor, parallax scale and zoom-button frame of a zoom mode.
    struct sZoomMode {
        float world, view, parallax;
        int frame;
    };
    static const sZoomMode& zoomModeOf(int mode);

    // --- members of the above ---
    // zoomScales holds the current mode's world scale [0] and view factor [1].
    engine::Vec2 joystickVector;  // touch point minus the joystick's centre, head-up units
    // ===== end of player and controls =====

    // Where the head-up pictures hang: the host's node, or the board itself without a host.
    engine::Node* hudParent();
    // Every head-up picture created on the host node (the add-on menu's buttons hang on it).
    std::vector<cPicture*> headUpPictures() const;

private:
    cPicture* loadPicture(cXmlNode* board, const char* name, bool deferred);
    void createBossBar(cXmlNode* board);
    void removeBossBar();
    void readMusicLib(cXmlNode* board);
    void readParallaxLib(cXmlNode* board);
    void createHeadUpPictures(cXmlNode* board);
    void createExplosionPool(cXmlNode* board);
    void readEntityLists(cXmlNode* board);
    void removeHeadUpPictures();
    void readLineObject(cXmlNode* element, const char* moveName, sObjectInLine& record);
    void readLibTemplate(cXmlNode* element);
    void destroyLevelEntities();
    void detachPendingNodes();
    void playerDies();
    b2Body* playerBody() const;
    void samplePlayerSpeed(float dt);
    void hideHeadUpPictures();
    void freshWorld();
    void setMenuButtonActive(bool on);
    void hideBossBar();

    void updatePlay(float dt);
    void updateWin(float dt);
    void updateDeath(float dt);
    void updateAfterDeath(float dt);

    static sBoardHost host_;
};
