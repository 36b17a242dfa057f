#include "cGameRoot.h"

#include "cAdsControl.h"
#include "cBoard.h"
#include "cKivConvert.h"
#include "cKivVibrate.h"
#include "cLocalize.h"
#include "cMusicControl.h"
#include "cProfile.h"
#include "cSeasonMenu.h"
#include "engine/Director.h"

cGameRoot::cGameRoot() : switches(nullptr) {
    // The profile first: everything else reads its settings and screen geometry.
    profile = cProfile::create();
    profile->ChkVersion("xml/datag.xml");
    profile->fistrun();
    profile->SendStatistic("screenview", "cd=MainMenu");  // the gate is still closed
    addChild(profile);

    adsControl = cAdsControl::create();
    addChild(adsControl);

    localizer = new cLocalize(profile->Lang);
    localizer->autorelease();
    localizer->loadXML();
    addChild(localizer);

    switches = cProfileSwitches(profile);
    music = new cMusicControl(&switches);
    music->autorelease();
    addChild(music);

    // Layer above everything: the home buttons of the screens.
    topLayer = engine::Layer::create();
    topLayer->setGlobalZOrder(1.0f);
    topLayer->setPosition(0.f, float(profile->extraHeight));
    addChild(topLayer, 101);

    seasonMenu = cSeasonMenu::create();
    seasonMenu->loadFromXML("xml/menuseason.xml");
    addChild(seasonMenu);

    // Centres the 1334 x 750 design content on screens of another aspect ratio.
    popupLayer = engine::Layer::create();
    popupLayer->setGlobalZOrder(1.0f);
    popupLayer->setPosition(float(profile->extraWidth / 2), float(profile->extraHeight / 2));
    addChild(popupLayer, 100);

    seasonMenu->create_levels_menu();
    seasonMenu->HideMenu();

    wireBoardHost();
    scheduleUpdate();
}

cGameRoot::~cGameRoot() = default;

// What the board asks of the screens and services around it.
void cGameRoot::wireBoardHost() {
    sBoardHost& host = cBoard::host();
    host = sBoardHost();
    host.showInterstitial = [](void*) {
        cAdsControl* ads = cAdsControl::m_this;
        return ads ? ads->showInterstitialAds() : false;
    };
}

bool cGameRoot::loadXML() {
    scheduleUpdate();
    return true;
}

void cGameRoot::setGameStatus(eGameStatus status) {
    if (status < Start || status > Menus) return;
    gameStatus = status;
    if (status == Menus) showMenus();
}

void cGameRoot::update(float dt) {
    if (double(dt) > 0.01) dt = 0.01f;
    engine::Layer::update(dt);
    runStartupSequence(dt);
    if (gameStatus == LeaveBoard) returnToMenus();
}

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
        cKivVibrate::ask_tracking();
        cKivVibrate::initFireBase();
        adsControl->runAdsControl();
        finishStartup("kivReturn");
    }
}

void cGameRoot::finishStartup(const char* eventName) {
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
        board = nullptr;
    }
    gameStatus = Menus;
    showMenus();
}

void cGameRoot::showMenus() {
    seasonMenu->ShowMenu();
    seasonMenu->HideBoxMenu();
    seasonMenu->ShowLevelMenu();
}

const char* cGameRoot::countPlayEventName(int countPlay) {
    if (countPlay <= 10) return nullptr;
    if (countPlay <= 49) return "kivSmallFish";
    if (countPlay <= 99) return "kivMiddleFish";
    if (countPlay <= 999) return "kivBigFish";
    if (countPlay <= 9999) return "kivVeryBigFish";
    return "kivGygantFish";
}

void cGameRoot::StartGameLevel() {
    profile->CountPlay += 1;
    profile->saveProgress();
    profile->SendStatistic("kivStart", "0");
    if (const char* name = countPlayEventName(profile->CountPlay))
        profile->SendStatistic(name, cKivConvert::convert_int_to_txt_string(profile->CountPlay));
    profile->StartLevel();

    board = new cBoard();
    board->autorelease();
    board->loadXML();
    board->initScene();
    board->loadNewLevel();
    board->setVisible(true);
    addChild(board);
    board->setLevelStatus(BoardStatusPlay);
    board->StartGame();
}

void cGameRoot::AdRewardsVideo() {
    if (cGameRoot* root = m_this) root->profile->pluslife(4);
}
