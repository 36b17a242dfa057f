/*
 * Builds and holds the parts of the running game: profile, ads, texts, music, menus and pop-ups
 * hang below one root layer, and a board joins them while a level is played. The constructor's
 * order matters, because later parts use the profile and the layers made before them. The board
 * and the screens reach the root through callbacks in shared host records, which look up the
 * current root when they run. Starting a level creates a fresh board; leaving one is a request
 * kept as a status, which a later update serves by clearing the board and showing the menus.
 */
#include "app/cGameRoot.h"

#include <limits>

#include "widgets/SpriteUV.h"
#include "menus/cAdsMenu.h"
#include "widgets/cButton.h"
#include "menus/cLevelCompleteMenu.h"
#include "menus/cLifeEndedMenu.h"
#include "menus/cSettingMenu.h"

#include "services/cAdsControl.h"
#include "board/cBoard.h"
#include "entities/cIdol.h"
#include "menus/cMenuLayers.h"
#include "data/cKivConvert.h"
#include "services/cKivVibrate.h"
#include "data/cLocalize.h"
#include "audio/cMusicControl.h"
#include "profile/cProfile.h"
#include "menus/cSeasonMenu.h"
#include "engine/Director.h"

cGameRoot::cGameRoot() : switches(nullptr) {
    // New physics objects number themselves from the root's counter.
    cIdol::uniqueIdSource = [] { return m_this->createUniqIdObject(); };

    // The profile first: everything else reads its settings and screen geometry.
    profile = cProfile::create();
    // Loaded before the parts below are made: they take the language, the extra width and the
    // extra height from it straight away.
    profile->ChkVersion("xml/datag.xml");
    profile->fistrun();
    profile->SendStatistic("screenview", "cd=MainMenu");  // the gate is still closed
    addChild(profile);

    adsControl = cAdsControl::create();
    addChild(adsControl);

    localizer = new cLocalize(profile->Lang);
    // addChild takes a reference of its own, so the one from `new` is left to the autorelease
    // pool.
    localizer->autorelease();
    localizer->loadXML();
    addChild(localizer);

    // Filled before the music control is made, which is handed the address of this member and not
    // a copy.
    switches = cProfileSwitches(profile);
    music = new cMusicControl(&switches);
    music->autorelease();
    addChild(music);

    // Layer above everything: the home buttons of the screens.
    topLayer = engine::Layer::create();
    // Shares global order 1 with the pop-up layer; the local orders, 101 here and 100 there, then
    // put this one on top.
    topLayer->setGlobalZOrder(1.0f);
    topLayer->setPosition(0.f, float(profile->extraHeight));
    addChild(topLayer, 101);
    // Published before the first screen is created, because the screens put their home buttons
    // into this layer.
    cMenuLayers::host().topLayer = topLayer;

    seasonMenu = cSeasonMenu::create();
    seasonMenu->loadFromXML("xml/menuseason.xml");
    addChild(seasonMenu);

    // Centres the 1334 x 750 design content on screens of another aspect ratio.
    popupLayer = engine::Layer::create();
    popupLayer->setGlobalZOrder(1.0f);
    // Half of the extra space goes on each side: an extra width of 100 moves the layer 50 to the
    // right.
    popupLayer->setPosition(float(profile->extraWidth / 2), float(profile->extraHeight / 2));
    addChild(popupLayer, 100);
    cMenuLayers::host().popupLayer = popupLayer;
    cMenuLayers::host().startGameLevel = [] {
        if (cGameRoot* root = m_this) root->StartGameLevel();
    };

    seasonMenu->create_levels_menu();
    // Stays hidden until the launch code has added the root to the scene and calls ShowMenu.
    seasonMenu->HideMenu();

    // Must come before createEndAndPopupScreens: it resets the whole host record and would wipe
    // the two callbacks which that method adds at its end.
    wireBoardHost();
    createEndAndPopupScreens();
    scheduleUpdate();
}

cGameRoot::~cGameRoot() {
    // The screens point at their home buttons in the top layer and take them away when they
    // go: everything else goes first, the top layer last.
    if (topLayer) {
        // This extra reference keeps the layer alive through removeAllChildren, which drops the
        // root's own; the release below gives it up.
        topLayer->retain();
        removeAllChildren();
        topLayer->release();
    }
    // The screens, the board and new physics objects stop asking this root.
    if (m_this == this) {
        // Done only by the current root. If another root has taken over m_this, these records
        // serve that one and must stay.
        cMenuLayers::host() = sMenuHost();
        sBoardHost& host = cBoard::host();
        // The HUD parent can be set to another layer from outside, so it is cleared only while it
        // still names this root.
        if (host.hudParent == this) host.hudParent = nullptr;
        host.leaveBoard = nullptr;
        cIdol::uniqueIdSource = nullptr;
    }
}

// What the board asks of the screens and services around it.
void cGameRoot::wireBoardHost() {
    sBoardHost& host = cBoard::host();
    host = sBoardHost();
    host.hudParent = this;
    // Only records the request. The board may call this from its own update, where deleting it
    // would pull the object from under the running code.
    host.leaveBoard = [](void*) {
        if (cGameRoot* root = m_this) root->setGameStatus(LeaveBoard);
    };
    host.showInterstitial = [](void*) {
        cAdsControl* ads = cAdsControl::m_this;
        // Without an ads control the board is told that no ad was shown.
        return ads ? ads->showInterstitialAds() : false;
    };
}

bool cGameRoot::loadXML() {
    scheduleUpdate();
    return true;
}

void cGameRoot::setGameStatus(eGameStatus status) {
    // Values outside the range Start to Menus are ignored and the old status stays.
    if (status < Start || status > Menus) return;
    gameStatus = status;
    if (status == LeaveBoard) leaveBoardFrame = engine::Director::getInstance().getCurrentFrame();
    // Menus takes effect at once, whereas LeaveBoard waits for update.
    if (status == Menus) showMenus();
}

void cGameRoot::update(float dt) {
    // Caps the step, so slow frames stretch time instead of jumping. At 60 frames a second 0.0167
    // becomes 0.01, and the 0.2 second start-up wait lasts about a third of a second.
    if (double(dt) > 0.01) dt = 0.01f;
    engine::Layer::update(dt);
    runStartupSequence(dt);
    // A request made by a click (handled before this frame's updates) or by the board's own
    // update is served at the start of the next frame, never in the frame that made it.
    if (gameStatus == LeaveBoard && engine::Director::getInstance().getTotalFrames() > leaveBoardFrame)
        returnToMenus();
}

// On a first run the tracking question comes first and the services start at least 0.2 counted
// seconds later; otherwise everything happens in one update. Both ways end at step 2, which
// matches no branch, so the sequence runs once.
void cGameRoot::runStartupSequence(float dt) {
    if (profile->firstRunSession) {
        startupTimer -= dt;
        if (startupTimer < 0.f && startupStep == 0) {
            startupTimer = 0.2f;
            startupStep = 1;
            cKivVibrate::ask_tracking();
        } else if (startupTimer < 0.f && startupStep == 1) {
            cKivVibrate::initFireBase();
            adsControl->runAdsControl();
            finishStartup("kivAppRun");
        }
    } else if (startupStep == 0 || startupStep == 1) {
        // Step 1 is accepted here too: if firstRunSession goes false between the two steps, the
        // start-up still completes.
        cKivVibrate::ask_tracking();
        cKivVibrate::initFireBase();
        adsControl->runAdsControl();
        finishStartup("kivReturn");
    }
}

void cGameRoot::finishStartup(const char* eventName) {
    // Switched on before the event is sent, so that the start-up event itself finds analytics
    // enabled.
    profile->analyticsEnabled = true;
    startupStep = 2;
    profile->SendStatistic(eventName, "0");
}

void cGameRoot::returnToMenus() {
    if (board) {
        board->clearContactList();
        board->clear_list_idol_for_delete();
        board->RemoveAllEntityFromLevel();
        board->clearGameLevelLines();
        board->clearGameLib();
        board->clearBackgroundLevel();
        // The root's reference is the board's last one.
        removeChild(board, true);
        // The click handlers test this pointer, so it must not outlive the board.
        board = nullptr;
    }
    // Ends the request: with the status left at LeaveBoard, update would come back here every
    // frame. It is assigned directly because setGameStatus would show the menus as well.
    gameStatus = Menus;
    showMenus();
}

void cGameRoot::showMenus() {
    // The season screen is shown first, then its box menu gives way to the level menu, so the
    // player lands on the list of levels.
    seasonMenu->ShowMenu();
    seasonMenu->HideBoxMenu();
    seasonMenu->ShowLevelMenu();
}

// Upper bounds are inclusive: 10 gives no event, 11 to 49 the first name, 50 already the second,
// and 10000 or more the last. StartGameLevel sends the name on every start in a range, not just on
// entering it.
const char* cGameRoot::countPlayEventName(int countPlay) {
    if (countPlay <= 10) return nullptr;
    if (countPlay <= 49) return "kivSmallFish";
    if (countPlay <= 99) return "kivMiddleFish";
    if (countPlay <= 999) return "kivBigFish";
    if (countPlay <= 9999) return "kivVeryBigFish";
    return "kivGygantFish";
}

void cGameRoot::StartGameLevel() {
    // Raised before the save and the events, so both see the new count; at the largest int it
    // stays put instead of overflowing.
    if (profile->CountPlay < std::numeric_limits<int>::max()) profile->CountPlay += 1;
    profile->saveProgress();
    profile->SendStatistic("kivStart", "0");
    if (const char* name = countPlayEventName(profile->CountPlay))
        profile->SendStatistic(name, cKivConvert::convert_int_to_txt_string(profile->CountPlay));
    profile->StartLevel();

    board = new cBoard();
    // The pool's reference keeps the board alive while it loads, until addChild below takes the
    // root's own.
    board->autorelease();
    board->loadXML();
    board->initScene();
    board->loadNewLevel();
    board->setVisible(true);
    addChild(board);
    board->setLevelStatus(BoardStatusPlay);
    board->StartGame();
    board->show_game_interface();
}

void cGameRoot::AdRewardsVideo() {
    // The reward may arrive after the root is gone, hence the check; it is worth four lives.
    if (cGameRoot* root = m_this) root->profile->pluslife(4);
}

// ---------------------------------------------------------------------------------------
// End-of-level and pop-up screens

namespace {

// A screen whose file lacks a button has none: nothing to register then.
void onClickUp(cPicture* button, PictureClickCallback handler) {
    if (button) button->setClickUpDownMoveCancell(handler, PictureClickUp);
}

}  // namespace

// For each screen loading comes before wiring, because the buttons come from its file and a
// handler can be attached only to a button that exists.
void cGameRoot::createEndAndPopupScreens() {
    // The season screen's settings and more-games buttons open the pop-ups.
    onClickUp(seasonMenu->settingButton, &cGameRoot::clickToSettingMenu);
    onClickUp(seasonMenu->moreButton, &cGameRoot::clickToMoreGames);

    levelCompleteMenu = cLevelCompleteMenu::create();
    levelCompleteMenu->loadFromXML("xml/levelcomplete.xml");
    onClickUp(levelCompleteMenu->nextButton, &cGameRoot::clickLevelMenuNextLevel);
    onClickUp(levelCompleteMenu->homeButton, &cGameRoot::clickExitFromeLevelCompleate);
    onClickUp(levelCompleteMenu->shareButton, &cGameRoot::clickToShareWin);
    levelCompleteMenu->HideMenu();
    // Above the board, which is added later at z-order 0 and whose scenery would otherwise
    // cover the screen; below the pop-up and top layers.
    addChild(levelCompleteMenu, kLevelCompleteZ);

    lifeEndedMenu = cLifeEndedMenu::create();
    lifeEndedMenu->loadFromXML("xml/lifeended.xml");
    onClickUp(lifeEndedMenu->restartButton, &cGameRoot::clickLevelMenuRestartLevel);
    onClickUp(lifeEndedMenu->gotoMenuButton, &cGameRoot::clickLevelMenuGotoMenu);
    onClickUp(lifeEndedMenu->watchButton, &cGameRoot::clickLevelMenuWatchAds);
    // Above the board and everything else.
    if (lifeEndedMenu->sprite) lifeEndedMenu->sprite->setGlobalZOrder(200000.f);
    // The buttons carry a global order of their own, above the panel's 200000, or the panel could
    // cover them.
    for (cButton* b : {lifeEndedMenu->restartButton, lifeEndedMenu->gotoMenuButton, lifeEndedMenu->watchButton})
        if (b && b->sprite) b->sprite->setGlobalZOrder(201000.f);
    lifeEndedMenu->HideMenu();
    popupLayer->addChild(lifeEndedMenu);

    settingMenu = cSettingMenu::create();
    settingMenu->loadFromXML("xml/settingmenu.xml");
    onClickUp(settingMenu->homeButton, &cGameRoot::clickToHomeSetting);
    // Order 5 puts it over the ads screen, which joins the same layer without an order.
    popupLayer->addChild(settingMenu, 5);

    adsMenu = cAdsMenu::create();
    adsMenu->loadFromXML("xml/adsmenu.xml");
    adsMenu->resizerect();
    adsMenu->HideMenu();
    onClickUp(adsMenu->homeButton, &cGameRoot::clickReturnFromeMoreGames);
    onClickUp(adsMenu->installButton, &cGameRoot::clickAdsMenuInstall);
    popupLayer->addChild(adsMenu);

    // Comes last because the callbacks use both end screens without testing them.
    wireEndScreens();
}

void cGameRoot::wireEndScreens() {
    sBoardHost& host = cBoard::host();
    host.showLevelComplete = [](void*) {
        if (cGameRoot* root = m_this) root->levelCompleteMenu->ShowMenu();
    };
    host.showLifeEnded = [](void*) {
        if (cGameRoot* root = m_this) root->lifeEndedMenu->ShowMenu();
    };
}

std::string cGameRoot::shareWinText() const {
    return "Hi, I passed level " + cKivConvert::convert_int_to_txt_string(profile->curLevel) + " in " +
           profile->levelTimeText + " try to catch up with me. ";
}

void cGameRoot::clickToSettingMenu(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cGameRoot* root = m_this;
    if (!root) return;
    // The pop-up takes the place of the box menu; clickToHomeSetting swaps them back.
    root->seasonMenu->HideBoxMenu();
    root->settingMenu->ShowMenu();
}

void cGameRoot::clickToMoreGames(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cGameRoot* root = m_this;
    if (!root) return;
    root->seasonMenu->HideBoxMenu();
    root->adsMenu->ShowMenu();
}

void cGameRoot::clickToHomeSetting(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cGameRoot* root = m_this;
    if (!root) return;
    root->seasonMenu->ShowBoxMenu();
    root->settingMenu->HideMenu();
}

void cGameRoot::clickReturnFromeMoreGames(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cGameRoot* root = m_this;
    if (!root) return;
    root->seasonMenu->ShowBoxMenu();
    root->adsMenu->HideMenu();
}

void cGameRoot::clickAdsMenuInstall(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cGameRoot* root = m_this;
    if (!root) return;
    // An empty gallery has no page whose store link could be opened.
    const sAdsPage* page = root->adsMenu->currentPageRecord();
    if (!page) return;
    // The page number serves as both the end of the event name and its value: page 2 sends
    // kivAds_game_2 with 2.
    const std::string i = cKivConvert::convert_int_to_txt_string(root->adsMenu->getCurrentPage());
    cKivVibrate::kiv_open_url(page->urlAndroid);
    root->profile->SendStatistic("kivAds_game_" + i, i);
}

void cGameRoot::clickLevelMenuNextLevel(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cGameRoot* root = m_this;
    if (!root) return;
    root->levelCompleteMenu->HideMenu();
    if (!root->board) return;
    // The same board goes on to the next level, so CountPlay is not raised here as it is in
    // StartGameLevel.
    root->board->NextLevel();
    // The win put the controls away; the next level is played with them.
    root->board->show_game_interface_jostik_up(true);
}

void cGameRoot::clickExitFromeLevelCompleate(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cGameRoot* root = m_this;
    if (!root) return;
    root->levelCompleteMenu->HideMenu();
    // The board stays up until a later update removes it, so it is set idle for the time between.
    if (root->board) root->board->setLevelStatus(BoardStatusIdle);
    root->setGameStatus(LeaveBoard);
}

void cGameRoot::clickToShareWin(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cGameRoot* root = m_this;
    if (!root) return;
    const std::string text = root->shareWinText();
    root->profile->SendStatistic("kivShareGame", cKivConvert::convert_int_to_txt_string(root->profile->LevelGold));
    cKivVibrate::kiv_share_it(text);
}

void cGameRoot::clickLevelMenuRestartLevel(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cGameRoot* root = m_this;
    if (!root) return;
    root->profile->saveProgress();
    cBoard* board = root->board;
    if (board) board->updateGoldLife();
    // The screen closes even when no board is up; only the steps after it need one.
    root->lifeEndedMenu->HideMenu();
    if (!board) return;
    // The life-ended screen put the controls away and switched them off.
    board->show_game_interface_jostik_up(true);
    board->game_interface_active(true);
    board->RestartLevel();
}

void cGameRoot::clickLevelMenuGotoMenu(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cGameRoot* root = m_this;
    if (!root) return;
    cLifeEndedMenu* menu = root->lifeEndedMenu;
    // The event is sent only if the screen was open for more than 3 seconds and both flags are
    // set.
    if (menu->openTime > 3.0f && menu->noVideo5Due && menu->noVideo10Due)
        root->profile->SendStatistic("kivAds_nov_exit", "1");
    menu->HideMenu();
    if (root->board) {
        // Resumes first and decides afterwards: with Life at 1 the method returns below and play
        // goes on, with Life at 0 the status is replaced by idle and the board is left.
        root->board->setLevelStatus(BoardStatusResume);
        root->board->game_interface_active(true);
        root->board->show_game_interface_jostik_up(true);
    }
    // With a life back (the wait ran out meanwhile) the level goes on.
    if (root->profile->Life >= 1) return;
    if (root->board) root->board->setLevelStatus(BoardStatusIdle);
    root->setGameStatus(LeaveBoard);
}

void cGameRoot::clickLevelMenuWatchAds(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cAdsControl* ads = cAdsControl::m_this;
    if (!ads) return;
    // Set before the ad is shown, so that its reward finds the callback in place.
    ads->setRewardCallback(&cGameRoot::AdRewardsVideo);
    ads->showRewardsDontStop();
}
