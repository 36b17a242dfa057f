#include "cAppDelegate.h"

#include "cGameRoot.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"

void cAppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();
    const engine::Size frame = director.getFrameSize();
    std::vector<std::string> searchPaths{"hd"};
    if (frame.height < 480.f) searchPaths.push_back("hd");
    engine::FileUtils::getInstance().setSearchPaths(searchPaths);
    director.setContentScaleFactor(750.f / 750.f);
    director.setDesignResolutionSize(1334.f, 750.f, engine::ResolutionPolicy::FixedHeight);
    director.setAnimationInterval(1.0 / 60.0);

    engine::Scene* scene = engine::Scene::create();
    cGameRoot* root = new cGameRoot();
    root->autorelease();
    root->loadXML();
    scene->addChild(root);
    director.runWithScene(scene);
}

void cAppDelegate::applicationDidEnterBackground() { engine::Director::getInstance().stopAnimation(); }

void cAppDelegate::applicationWillEnterForeground() { engine::Director::getInstance().startAnimation(); }

void cAppDelegate::onKey(const std::string& name, bool down) {}

cGameRoot* cAppDelegate::root() { return cSingleton<cGameRoot>::m_this; }

bool cAppDelegate::startupFinished() { return root() && root()->getStartupStep() >= 2; }

void cAppDelegate::startLevel(int world, int level) {}

std::string cAppDelegate::stateJson(long frame) {
    cGameRoot* r = root();
    std::string s = "{\"frame\":" + std::to_string(frame);
    s += ",\"gameStatus\":" + std::to_string(r ? int(r->getGameStatus()) : 0);
    s += "}";
    return s;
}

void cAppDelegate::shutdown() { engine::Director::getInstance().reset(); }
