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

#include "cSingleton.h"
#include "eBoardStatus.h"
#include "eTypeObjectInLine.h"
#include "engine/Layer.h"
#include "engine/Types.h"
#include "sLevelLine.h"
#include "sObjectInLine.h"
#include "sPhisicsContact.h"
#include "sPlayers.h"

class cEntity;
class cIdol;
class cPicture;
class cProgressBar;
class cMusic;
class cGamePhisicObj;
class cXmlNode;

// What the board asks of the screens around it, filled by the game root. A null entry is
// not called (a query then answers false); hudParent and leaveBoard default to the game root
// (its node, its LeaveBoard status).
struct sBoardHost {
    engine::Node* hudParent = nullptr;                 // parent of the head-up pictures
    void (*showLevelComplete)(void* board) = nullptr;  // after a win
    void (*showLifeEnded)(void* board) = nullptr;      // after the last life
    void (*leaveBoard)(void* board) = nullptr;         // tear the board down next frame
    bool (*showInterstitial)(void* board) = nullptr;   // true when an ad is shown
};

class cBoard : public engine::Layer, public b2ContactListener, public cSingleton<cBoard> {
public:
    // Pixels per metre and the conversions between the two.
    static constexpr float kPixelsPerMeter = 32.f;
    static constexpr float kMeterPerPixel = 0.03125f;
    static constexpr float kRadToNodeDeg = -57.29578f;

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
    cEntity* addLineObjectToGame(sObjectInLine object, bool withAngle, float angle);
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
    bool chk_show_ads();
    void EggDead(int player);
    void setLevelMusic(const std::string& name);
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
    void AddEntityForDeleteFromLevel(cIdol* entity);
    void ClearIdolPhisicList();
    void clear_list_idol_for_delete();
    void RemoveAllEntityFromLevel();
    cEntity* FindLevelObject(int linkId);
    // Fire / withdraw a link: runAction(param) / cancellAction() on every level entity
    // with that link id, in list order.
    void button_run(int linkId, int param);
    void button_cancell(int linkId);

    // --- accessors used by entities and tests ---
    b2World* getWorld() const { return world; }
    engine::Layer* getObjectLayer() const { return objectLayer; }
    engine::Layer* getWorldLayer() const { return worldLayer; }
    engine::Layer* getParallaxLayer() const { return parallaxLayer; }
    const engine::Rect& getViewRect() const { return viewRect; }
    const std::vector<cEntity*>& getLevelEntities() const { return levelEntities; }
    sPlayers& getPlayers() { return players; }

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
    void setMenuButtonActive(bool on);
    void setGameInterfaceActive(bool on);
    void hideBossBar();

    void updatePlay(float dt);
    void updateWin(float dt);
    void updateDeath(float dt);
    void updateAfterDeath(float dt);

    static sBoardHost host_;
};
