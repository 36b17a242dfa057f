#include "cAppDelegate.h"

#include <cstdio>

#include "cBoard.h"
#include "cEntity.h"
#include "cGameRoot.h"
#include "cMusicControl.h"
#include "cProfile.h"
#include "cSeasonMenu.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/BMFont.h"
#include "engine/TextureCache.h"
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
    cProfile::setDeviceLanguage(engine::Application::getInstance().getCurrentLanguageCode());

    engine::Scene* scene = engine::Scene::create();
    cGameRoot* root = new cGameRoot();
    root->autorelease();
    root->loadXML();
    scene->addChild(root);
    root->getSeasonMenu()->ShowMenu();
    director.runWithScene(scene);
}

void cAppDelegate::applicationDidEnterBackground() { engine::Director::getInstance().stopAnimation(); }

void cAppDelegate::applicationWillEnterForeground() { engine::Director::getInstance().startAnimation(); }

void cAppDelegate::onKey(const std::string& name, bool down) {}

cGameRoot* cAppDelegate::root() { return cSingleton<cGameRoot>::m_this; }

bool cAppDelegate::startupFinished() { return root() && root()->getStartupStep() >= 2; }

void cAppDelegate::startLevel(int world, int level) {
    cGameRoot* r = root();
    if (!r) return;
    r->getProfile()->curWorld = world;
    r->getProfile()->curLevel = level;
    // As a click on a level icon does: the menus leave the screen (and stop taking touches).
    if (cSeasonMenu* menu = r->getSeasonMenu()) menu->HideMenu();
    r->StartGameLevel();
}

namespace {

std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
    return s == "-0.0" ? "0.0" : s;
}

std::string flag(bool b) { return b ? "true" : "false"; }

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

std::string profileJson(const cProfile* p) {
    if (!p) return "null";
    std::string s = "{";
    s += "\"Life\":" + std::to_string(p->Life);
    s += ",\"LevelGold\":" + std::to_string(p->LevelGold);
    s += ",\"Bones\":" + std::to_string(p->Bones);
    s += ",\"Wings\":" + std::to_string(p->Wings);
    s += ",\"CountPlay\":" + std::to_string(p->CountPlay);
    s += ",\"curWorld\":" + std::to_string(p->curWorld);
    s += ",\"curLevel\":" + std::to_string(p->curLevel);
    s += ",\"levelBones\":" + std::to_string(p->levelBones);
    s += ",\"levelWings\":" + std::to_string(p->levelWings);
    s += ",\"levelDeaths\":" + std::to_string(p->levelDeaths);
    s += ",\"firstRunSession\":" + flag(p->firstRunSession);
    s += ",\"analyticsEnabled\":" + flag(p->analyticsEnabled);
    return s + "}";
}

std::string boardJson(cBoard* b) {
    if (!b) return "null";
    std::string s = "{";
    s += "\"status\":" + std::to_string(int(b->getLevelStatus()));
    s += ",\"statusTime\":" + num(b->statusTime);
    s += ",\"entities\":" + std::to_string(b->getLevelEntities().size());
    s += ",\"bossActive\":" + flag(b->bossBarActive);
    s += ",\"zoomMode\":" + std::to_string(b->zoomMode);
    s += ",\"pitStop\":" + std::to_string(b->pitStopReached ? b->pitStopNumber : -1);
    const sPlayers& p = b->getPlayers();
    s += ",\"player\":";
    if (!p.player) {
        s += "null";
    } else {
        engine::Vec2 at = p.position;
        if (b2Body* body = p.player->getBody()) {
            const b2Vec2 m = body->GetPosition();
            at = engine::Vec2(m.x * cBoard::kPixelsPerMeter, m.y * cBoard::kPixelsPerMeter);
        }
        s += "{\"alive\":" + flag(p.alive) + ",\"x\":" + num(at.x) + ",\"y\":" + num(at.y) +
             ",\"form\":" + std::to_string(p.index) + "}";
    }
    return s + "}";
}

std::string musicJson(const cMusicControl* music) {
    std::string s = "[";
    if (music) {
        engine::AudioEngine* audio = engine::AudioEngine::get();
        bool first = true;
        for (const sMusicPlay& t : music->getTracks()) {
            if (t.status == MusicFinished || audio->state(t.audioId) == engine::AudioState::Stopped) continue;
            s += first ? "" : ",";
            first = false;
            s += "{\"file\":" + quote(audio->getFile(t.audioId)) + ",\"volume\":" + num(audio->getVolume(t.audioId)) + "}";
        }
    }
    return s + "]";
}

}  // namespace

std::string cAppDelegate::stateJson(long frame) {
    cGameRoot* r = root();
    std::string s = "{\"frame\":" + std::to_string(frame);
    s += ",\"gameStatus\":" + std::to_string(r ? int(r->getGameStatus()) : 0);
    s += ",\"profile\":" + profileJson(r ? r->getProfile() : nullptr);
    s += ",\"board\":" + boardJson(r ? r->getBoard() : nullptr);
    s += ",\"music\":" + musicJson(r ? r->getMusic() : nullptr);
    return s + "}";
}

void cAppDelegate::shutdown() {
    engine::Director::getInstance().reset();
    // Nothing of the scene uses the caches any more.
    engine::TextureCache::getInstance().removeAll();
    engine::BMFont::clearCache();
}
