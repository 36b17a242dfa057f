#include "app/cMenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/cBoard.h"
#include "app/cGameRoot.h"
#include "menus/cLifeEndedMenu.h"
#include "widgets/cPicture.h"
#include "widgets/cButton.h"
#include "profile/cProfile.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"

namespace {

// The touch id of a key press on a menu button; above any finger's and the head-up keys'.
constexpr int kMenuKeyTouch = 26;
// The ring is drawn above everything, this much larger than the button.
constexpr float kRingGlobalZ = 3000000.f;
constexpr float kRingMargin = 18.f;

engine::Vec2 centre(const engine::Rect& r) { return engine::Vec2(r.getMidX(), r.getMidY()); }

bool clickable(const cPicture* p) {
    return p->sprite && !p->isTouchBlocked() &&
           (p->callbacks[PictureClickUp] || p->callbacks[PictureClickDown]);
}

void collect(engine::Node* node, const engine::Rect& screen, std::vector<cPicture*>& out) {
    if (!node || !node->isVisible()) return;
    if (cPicture* p = dynamic_cast<cPicture*>(node)) {
        const engine::Rect box = p->getTouchBox();
        if (clickable(p) && box.size.width > 0.f && box.getMaxX() > screen.getMinX() &&
            box.getMinX() < screen.getMaxX() && box.getMaxY() > screen.getMinY() && box.getMinY() < screen.getMaxY())
            out.push_back(p);
    }
    for (engine::Node* child : node->getChildren()) collect(child, screen, out);
}

engine::Rect screenRect() {
    const cProfile* profile = cProfile::m_this;
    const float w = profile && profile->visibleWidth > 0 ? float(profile->visibleWidth) : 1334.f;
    const float h = profile && profile->visibleHeight > 0 ? float(profile->visibleHeight) : 750.f;
    return engine::Rect(0.f, 0.f, w, h);
}

bool visibleButton(cPicture* b) { return b && b->isVisible() && clickable(b); }

}  // namespace

cMenuFocus* cMenuFocus::create() {
    cMenuFocus* f = new cMenuFocus();
    f->autorelease();
    return f;
}

cMenuFocus::cMenuFocus() {
    ring_ = engine::Sprite::create("textures/ui_focus.png");
    if (ring_) {
        ring_->setGlobalZOrder(kRingGlobalZ);
        ring_->setVisible(false);
        addChild(ring_);
    }
    scheduleUpdate();
}

std::vector<cPicture*> cMenuFocus::reachable(engine::Node* scene) {
    std::vector<cPicture*> out;
    collect(scene, screenRect(), out);
    return out;
}

cPicture* cMenuFocus::next(const std::vector<cPicture*>& buttons, cPicture* from, const std::string& dir) {
    if (buttons.empty()) return nullptr;
    if (!from || std::find(buttons.begin(), buttons.end(), from) == buttons.end()) {
        // The first key: the button nearest the middle of the screen; of two as near, the one
        // that lies the way the key points.
        const engine::Vec2 mid = centre(screenRect());
        const float sx = dir == "right" ? 1.f : dir == "left" ? -1.f : 0.f;
        const float sy = dir == "up" ? 1.f : dir == "down" ? -1.f : 0.f;
        cPicture* best = nullptr;
        float bestD = std::numeric_limits<float>::max();
        for (cPicture* b : buttons) {
            const engine::Vec2 c = centre(b->getTouchBox());
            const float d = std::hypot(c.x - mid.x, c.y - mid.y) - 0.01f * ((c.x - mid.x) * sx + (c.y - mid.y) * sy);
            if (d < bestD) bestD = d, best = b;
        }
        return best;
    }
    const engine::Vec2 at = centre(from->getTouchBox());
    const float sx = dir == "right" ? 1.f : dir == "left" ? -1.f : 0.f;
    const float sy = dir == "up" ? 1.f : dir == "down" ? -1.f : 0.f;
    cPicture* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (cPicture* b : buttons) {
        if (b == from) continue;
        const engine::Vec2 c = centre(b->getTouchBox());
        const float along = (c.x - at.x) * sx + (c.y - at.y) * sy;
        const float across = std::fabs((c.x - at.x) * sy) + std::fabs((c.y - at.y) * sx);
        // Only what lies that way, within a cone of twice its distance; the nearest in line first.
        if (along <= 1.f || across > 2.f * along) continue;
        const float score = along + 2.f * across;
        if (score < bestScore) bestScore = score, best = b;
    }
    return best ? best : from;
}

void cMenuFocus::press(cPicture* button) {
    const engine::Vec2 at = centre(button->getTouchBox());
    engine::TouchDispatcher& touches = engine::Director::getInstance().getTouchDispatcher();
    // Released in the same place, as a quick tap; the button sees its own down and up.
    touches.touchDown(kMenuKeyTouch, at);
    touches.touchUp(kMenuKeyTouch, at);
}

// The screen's way back: the home button of the screen in front (they live in the top layer),
// the life-ended screen's menu button; on the title screen, the end of the game.
bool cMenuFocus::goBack() {
    cGameRoot* root = cGameRoot::m_this;
    if (!root) return false;
    if (cLifeEndedMenu* le = root->getLifeEndedMenu(); le && le->isVisible() && visibleButton(le->gotoMenuButton)) {
        press(le->gotoMenuButton);
        return true;
    }
    if (engine::Layer* top = root->getTopLayer())
        for (engine::Node* n : top->getChildren())
            if (cPicture* p = dynamic_cast<cPicture*>(n); p && visibleButton(p)) {
                press(p);
                return true;
            }
    if (!root->getBoard()) {
        engine::Director::getInstance().end();
        return true;
    }
    return false;
}

bool cMenuFocus::onKey(const std::string& name, bool down) {
    const bool arrow = name == "left" || name == "right" || name == "up" || name == "down";
    const bool enter = name == "enter" || name == "space";
    if (!arrow && !enter && name != "esc") return false;
    if (!down) return true;  // keys act as they go down
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    const std::vector<cPicture*> buttons = reachable(scene);
    if (name == "esc") {
        setFocus(nullptr);
        placeRing();
        return goBack();
    }
    const bool known = focused_ && std::find(buttons.begin(), buttons.end(), focused_) != buttons.end();
    if (arrow || !known) {
        setFocus(next(buttons, known ? focused_ : nullptr, name));
        placeRing();
        return focused_ != nullptr;
    }
    press(focused_);
    return true;
}

// Every frame while a button has the focus: it keeps it while it is still in the running
// scene, shown, listening and on screen (walked up its parents: nothing is searched or
// allocated), and the ring follows it as it moves.
void cMenuFocus::update(float) {
    if (!focused_) return;
    if (!stillReachable(focused_)) setFocus(nullptr);
    placeRing();
}

bool cMenuFocus::stillReachable(cPicture* p) {
    if (!clickable(p)) return false;
    const engine::Node* scene = engine::Director::getInstance().getRunningScene();
    const engine::Node* n = p;
    for (; n && n != scene; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!n) return false;  // no longer in the scene
    const engine::Rect box = p->getTouchBox();
    const engine::Rect screen = screenRect();
    return box.size.width > 0.f && box.getMaxX() > screen.getMinX() && box.getMinX() < screen.getMaxX() &&
           box.getMaxY() > screen.getMinY() && box.getMinY() < screen.getMaxY();
}

// The focused button is held, so that a screen rebuilding its buttons (the level menu does,
// each time it is shown) never leaves a dangling one here.
void cMenuFocus::setFocus(cPicture* p) {
    if (p == focused_) return;
    if (p) p->retain();
    if (focused_) focused_->release();
    focused_ = p;
}

cMenuFocus::~cMenuFocus() { setFocus(nullptr); }

void cMenuFocus::placeRing() {
    if (!ring_) return;
    if (!focused_) {
        ring_->setVisible(false);
        return;
    }
    const engine::Rect box = focused_->getTouchBox();
    const engine::Size tex = ring_->getContentSize();
    ring_->setPosition(convertToNodeSpace(centre(box)));
    ring_->setScale((box.size.width + kRingMargin) / std::max(tex.width, 1.f),
                    (box.size.height + kRingMargin) / std::max(tex.height, 1.f));
    ring_->setVisible(true);
}
