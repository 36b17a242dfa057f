#include "cGameRoot.h"

#include "engine/Director.h"

cGameRoot::cGameRoot() {
    // Top layer (home buttons of the screens) and the centred pop-up layer.
    topLayer = engine::Layer::create();
    topLayer->setGlobalZOrder(1.0f);
    topLayer->setPosition(0.f, 0.f);
    addChild(topLayer, 101);
    popupLayer = engine::Layer::create();
    popupLayer->setGlobalZOrder(1.0f);
    addChild(popupLayer, 100);
    scheduleUpdate();
}

cGameRoot::~cGameRoot() = default;

bool cGameRoot::loadXML() {
    scheduleUpdate();
    return true;
}

void cGameRoot::setGameStatus(eGameStatus status) {
    if (status < Start || status > Menus) return;
    gameStatus = status;
}

void cGameRoot::update(float dt) {
    if (double(dt) > 0.01) dt = 0.01f;
    engine::Layer::update(dt);
    runStartupSequence(dt);
    if (gameStatus == LeaveBoard) returnToMenus();
}

void cGameRoot::runStartupSequence(float dt) {
    if (startupStep >= 2) return;
    finishStartup("kivReturn");
}

void cGameRoot::finishStartup(const char* eventName) { startupStep = 2; }

void cGameRoot::returnToMenus() { gameStatus = Menus; }

void cGameRoot::StartGameLevel() {}

void cGameRoot::AdRewardsVideo() {}

void cGameRoot::sendCountPlayEvents(int countPlay) {}
