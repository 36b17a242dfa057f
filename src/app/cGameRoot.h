#pragma once
// The root of the game: owns every manager and screen, runs the start-up sequence of the
// platform services, keeps the game status, starts levels and tears the board down when a
// level is left.
#include "app/cProfileSwitches.h"
#include <cstdint>
#include <string>

#include "core/cSingleton.h"
#include "data/cXml.h"
#include "widgets/ePictureClickStatus.h"
#include "app/eGameStatus.h"
#include "engine/Layer.h"

namespace engine {
class Touch;
class EventTouch;
}  // namespace engine

class cLevelCompleteMenu;
class cLifeEndedMenu;
class cSettingMenu;
class cAdsMenu;
class cAdsControl;
class cProfile;
class cBoard;
class cMusicControl;
class cLocalize;
class cSeasonMenu;

class cGameRoot : public engine::Layer, public cSingleton<cGameRoot> {
public:
    cGameRoot();
    ~cGameRoot() override;

    // Schedules the per-frame update and enables touches; returns true.
    bool loadXML();
    void update(float dt) override;
    void onTouchesEnded(engine::Touch* touch, engine::EventTouch* event) {}

    eGameStatus getGameStatus() const { return gameStatus; }
    void setGameStatus(eGameStatus status);
    void setGameStatus(int status) { setGameStatus(static_cast<eGameStatus>(status)); }

    void StartGameLevel();
    int createUniqIdObject() { return ++uniqIdCounter; }
    static void AdRewardsVideo();
    // The event that follows "kivStart" for a play count (null up to 10).
    static const char* countPlayEventName(int countPlay);

    // --- end-of-level and pop-up screens ---
    cLevelCompleteMenu* getLevelCompleteMenu() const { return levelCompleteMenu; }
    cLifeEndedMenu* getLifeEndedMenu() const { return lifeEndedMenu; }
    cSettingMenu* getSettingMenu() const { return settingMenu; }
    cAdsMenu* getAdsMenu() const { return adsMenu; }
    // The text handed to the share sheet after a won level.
    std::string shareWinText() const;
    // Button handlers (registered for the finger going up).
    static void clickToSettingMenu(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*);
    static void clickToMoreGames(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*);
    static void clickToHomeSetting(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*);
    static void clickReturnFromeMoreGames(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*);
    static void clickAdsMenuInstall(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*);
    static void clickLevelMenuNextLevel(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*);
    static void clickExitFromeLevelCompleate(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*);
    static void clickToShareWin(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*);
    static void clickLevelMenuRestartLevel(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*);
    static void clickLevelMenuGotoMenu(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*);
    static void clickLevelMenuWatchAds(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*);

    int getStartupStep() const { return startupStep; }
    float getStartupTimer() const { return startupTimer; }
    cProfile* getProfile() const { return profile; }
    cAdsControl* getAdsControl() const { return adsControl; }
    cBoard* getBoard() const { return board; }
    cMusicControl* getMusic() const { return music; }
    engine::Layer* getPopupLayer() const { return popupLayer; }
    engine::Layer* getTopLayer() const { return topLayer; }
    cSeasonMenu* getSeasonMenu() const { return seasonMenu; }

private:
    void runStartupSequence(float dt);
    void finishStartup(const char* eventName);
    void returnToMenus();
    // The season menu with the level menu of the current world.
    void showMenus();
    void wireBoardHost();

    // The level-complete screen's local z-order in the root: above the board (0), below the
    // pop-up layer (100).
    static constexpr int kLevelCompleteZ = 50;

    int uniqIdCounter = 0;
    // The frame in which LeaveBoard was asked for: the board is torn down in a later one.
    uint64_t leaveBoardFrame = 0;
    cAdsControl* adsControl = nullptr;
    engine::Layer* popupLayer = nullptr;
    engine::Layer* topLayer = nullptr;
    float startupTimer = 1.0f;
    int startupStep = 0;
    eGameStatus gameStatus = Start;
    cSeasonMenu* seasonMenu = nullptr;
    cProfile* profile = nullptr;
    cXml document;
    cBoard* board = nullptr;
    cMusicControl* music = nullptr;
    cLocalize* localizer = nullptr;
    cProfileSwitches switches;

    // The end-of-level and pop-up screens, and what the board asks of them.
    void createEndAndPopupScreens();
    void wireEndScreens();
    cLevelCompleteMenu* levelCompleteMenu = nullptr;
    cLifeEndedMenu* lifeEndedMenu = nullptr;
    cSettingMenu* settingMenu = nullptr;
    cAdsMenu* adsMenu = nullptr;
};
