#include "cAppDelegate.h"

#include <cstdio>

#include "cBoard.h"
#include "cEntity.h"
#include "cGameRoot.h"
#include "cMenuFocus.h"
#include "engine/Layer.h"
#include "cMusicControl.h"
#include "cPicture.h"
#include "cProfile.h"
#include "SpriteUV.h"
#include "cSeasonMenu.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/BMFont.h"
#include "engine/TextureCache.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"

void cAppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();
    const engine::Size frame = director.getFrameSize();
    std::vector<std::string> searchPaths{"hd"};
    if (frame.height < 480.f) searchPaths.push_back("hd");
    engine::FileUtils::getInstance().setSearchPaths(searchPaths);
    // The menus and levels draw from this folder: decode it in the background from now on.
    engine::TextureCache::getInstance().prefetchFolder("textures");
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

namespace {

// Keys act as fingers on the head-up pictures; their touch ids are above any finger's.
constexpr int kJoystickTouch = 20;
constexpr int kJumpTouch = 21;
constexpr int kActionTouch = 22;
constexpr int kChangeTouch = 23;
constexpr int kZoomTouch = 24;
constexpr int kPauseTouch = 25;
// How far left or right of its centre a key holds the joystick.
constexpr float kJoystickReach = 120.f;

struct sKeyTouches {
    bool left = false, right = false;  // joystick keys held
    bool joystickDown = false;
    float joystickDir = 0.f;           // -1, 0 or +1 while down
    bool up = false, space = false;    // jump keys held
    cPicture* actionPressed = nullptr; // the action button the x key went down on
    cBoard* board = nullptr;           // the board the keys above act on
};

sKeyTouches& keyTouches() {
    static sKeyTouches state;
    return state;
}

// Centre of a head-up picture in design space.
bool centreOf(cPicture* pic, engine::Vec2& out) {
    if (!pic || !pic->sprite) return false;
    engine::Node* parent = pic->sprite->getParent();
    out = parent ? parent->convertToWorldSpace(pic->sprite->getPosition()) : pic->sprite->getPosition();
    return true;
}

engine::TouchDispatcher& touches() { return engine::Director::getInstance().getTouchDispatcher(); }

// A picture a key may press: shown and listening. A key never presses what is not there: a
// hidden button's centre may lie on another screen's button.
bool takesKeys(cPicture* pic) { return pic && pic->sprite && !pic->isTouchBlocked(); }

void pressPicture(cPicture* pic, int id, bool down) {
    engine::Vec2 at;
    if (!centreOf(pic, at)) return;
    if (down) {
        if (takesKeys(pic)) touches().touchDown(id, at);
    } else if (takesKeys(pic)) {
        touches().touchUp(id, at);
    } else {
        // The picture went away while the key was held (a win, a death): the finger is
        // taken back, not lifted onto whatever lies there now.
        touches().touchCancel(id, at);
    }
}

void updateJoystick(cBoard* board, sKeyTouches& k) {
    const float dir = k.left == k.right ? 0.f : (k.right ? 1.f : -1.f);
    engine::Vec2 centre;
    if (!centreOf(board ? board->picJostik : nullptr, centre)) return;
    if (dir == 0.f) {
        // Let go on the centre, where the joystick hears the release; a joystick put away
        // meanwhile has its finger taken back instead.
        if (k.joystickDown) {
            if (takesKeys(board->picJostik))
                touches().touchUp(kJoystickTouch, centre);
            else
                touches().touchCancel(kJoystickTouch, centre);
        }
        k.joystickDown = false;
        k.joystickDir = 0.f;
        return;
    }
    if (!k.joystickDown && !takesKeys(board->picJostik)) return;
    const engine::Vec2 at(centre.x + dir * kJoystickReach, centre.y);
    if (!k.joystickDown)
        touches().touchDown(kJoystickTouch, at);
    else if (k.joystickDir != dir)
        touches().touchMove(kJoystickTouch, at);
    k.joystickDown = true;
    k.joystickDir = dir;
}

// Whether a key belongs to the head-up display: its picture takes keys now, or the key holds
// one of its pictures down and is being let go.
bool hudTakes(cBoard* board, const std::string& name, bool down, const sKeyTouches& k) {
    if (name == "left" || name == "right") return k.joystickDown || takesKeys(board->picJostik);
    if (name == "up" || name == "space") return (!down && (k.up || k.space)) || takesKeys(board->picJump);
    if (name == "x") return (!down && k.actionPressed) || takesKeys(board->actionButton());
    if (name == "c") return takesKeys(board->picChange);
    if (name == "z") return takesKeys(board->picMenuButtonRotate);
    if (name == "esc") return takesKeys(board->picMenuButton);
    return false;
}

// The menus' focus lives in the root's top layer, above every screen.
cMenuFocus* menuFocus(cGameRoot* root) {
    engine::Layer* top = root ? root->getTopLayer() : nullptr;
    if (!top) return nullptr;
    for (engine::Node* n : top->getChildren())
        if (cMenuFocus* f = dynamic_cast<cMenuFocus*>(n)) return f;
    cMenuFocus* f = cMenuFocus::create();
    top->addChild(f);
    return f;
}

void boardKey(cBoard* board, sKeyTouches& k, const std::string& name, bool down) {
    if (name == "left" || name == "right") {
        (name == "left" ? k.left : k.right) = down;
        updateJoystick(board, k);
    } else if (name == "up" || name == "space") {
        // Either key holds the button; a repeated key-down changes nothing.
        const bool before = k.up || k.space;
        (name == "up" ? k.up : k.space) = down;
        if (before != (k.up || k.space)) pressPicture(board->picJump, kJumpTouch, down);
    } else if (name == "x") {
        // The button that is shown when the key goes down hears its release too.
        if (down) k.actionPressed = board->actionButton();
        pressPicture(k.actionPressed, kActionTouch, down);
        if (!down) k.actionPressed = nullptr;
    } else if (name == "c") {
        pressPicture(board->picChange, kChangeTouch, down);
    } else if (name == "z") {
        pressPicture(board->picMenuButtonRotate, kZoomTouch, down);
    } else if (name == "esc") {
        pressPicture(board->picMenuButton, kPauseTouch, down);
    }
}

}  // namespace

// Keys in a level act on the head-up display; everywhere else (and on what the display does
// not show, such as the pause menu's buttons) they move through the menus.
void cAppDelegate::onKey(const std::string& name, bool down) {
    cBoard* board = cSingleton<cBoard>::m_this;
    sKeyTouches& k = keyTouches();
    // Keys held across boards belong to the old one: the new board starts with none.
    if (k.board != board) {
        k = sKeyTouches();
        k.board = board;
    }
    if (board && hudTakes(board, name, down, k)) {
        boardKey(board, k, name, down);
        return;
    }
    if (cMenuFocus* focus = menuFocus(root())) focus->onKey(name, down);
}

cGameRoot* cAppDelegate::root() { return cSingleton<cGameRoot>::m_this; }

std::string cAppDelegate::playingLevel() {
    cGameRoot* r = root();
    if (!r || !r->getBoard() || !r->getProfile()) return "";
    return std::to_string(r->getProfile()->curWorld) + ":" + std::to_string(r->getProfile()->curLevel);
}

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
             ",\"form\":" + std::to_string(p.player->kindType) + "}";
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
