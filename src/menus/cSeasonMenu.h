#pragma once
// The game's main screen: title, the easy and hard courses, settings, more games and, once
// the player has played a little, the rate-us question. Choosing a course shows that course's
// level menu (world 1 easy, world 2 hard); an open level icon starts its level through the
// game root.
#include <string>
#include <vector>

#include "audio/cMusic.h"
#include "widgets/cPicture.h"
#include "engine/Types.h"

class cButton;
class cLevelMenu;

class cSeasonMenu : public cPicture {
public:
    // Drags longer than this (design units, summed per move step) are not clicks.
    static constexpr float kDragLimit = 5.1f;
    // World records of the profile given a level menu (the game has two).
    static constexpr int kMaxWorlds = 64;

    static cSeasonMenu* create();  // autoreleased
    cSeasonMenu();
    ~cSeasonMenu() override;
    // The season menu that exists (there is one per run), or null.
    static cSeasonMenu* instance();

    // Builds the screen from its file; false when the file or its "main" element is missing
    // (the screen then has no buttons).
    bool loadFromXML(const std::string& path);
    // One level menu per "world_<w>" of the progress tree, w = 1, 2, ... up to the first gap.
    void create_levels_menu();

    void ShowMenu();
    void HideMenu();
    void ShowBoxMenu();
    void HideBoxMenu();
    void ShowLevelMenu();
    void HideLevelMenu();

    static void ClickStart(ePictureClickStatus status, void* sender, engine::Touch* touch, engine::EventTouch* event);
    static void ClickStartHard(ePictureClickStatus status, void* sender, engine::Touch* touch, engine::EventTouch* event);
    static void ClickLater(ePictureClickStatus status, void* sender, engine::Touch* touch, engine::EventTouch* event);
    static void ClickRate(ePictureClickStatus status, void* sender, engine::Touch* touch, engine::EventTouch* event);
    static void ClickBack(ePictureClickStatus status, void* sender, engine::Touch* touch, engine::EventTouch* event);
    static void ClickStartLevel(ePictureClickStatus status, void* sender, engine::Touch* touch, engine::EventTouch* event);

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) override;
    void update(float dt) override;
    // Leaving the scene ends a pending delayed title, which holds a reference to this menu.
    void onExit() override;

    // The level menu of world `world` (1-based), or null.
    cLevelMenu* getLevelMenu(int world) const;
    const std::vector<cLevelMenu*>& getLevelMenus() const { return levelMenus; }

    cButton* easyButton = nullptr;
    cButton* hardButton = nullptr;
    cButton* settingButton = nullptr;
    cButton* moreButton = nullptr;
    cPicture* title = nullptr;
    cButton* homeButton = nullptr;
    cPicture* rateDialog = nullptr;
    cButton* rateButton = nullptr;
    cButton* laterButton = nullptr;
    cMusic menuMusic;
    std::vector<cLevelMenu*> levelMenus;
    int viewState = 0;
    bool ratePostponed = false;
    float dragDistance = 0.f;
    engine::Vec2 lastTouch;

private:
    // Handles a main button: the rate question first when it is due, else the course.
    void startCourse(bool hard);
    bool rateQuestionDue() const;
    void showRateDialog();
    void closeRateDialog();
    void setMainButtonsActive(bool on);
    // The level menu of the profile's current world, or null.
    cLevelMenu* currentLevelMenu() const;

    cPicture* hardWarning = nullptr;
    std::vector<cButton*> seasonButtons;  // loaded, hidden, never shown
};
