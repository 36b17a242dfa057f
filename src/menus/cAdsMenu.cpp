/*
 * Runs a swiped gallery of pages by moving the whole layer sideways. loadFromXML() builds the
 * parts, resizerect() places the pages and makes the dots, and ShowMenu() resets the state and
 * turns touches on; they need to run in that order. The touch handlers record a drag in offset,
 * where the layer stands, and in swipe, the distance of the present gesture. update() applies the
 * offset and, once the finger is up, lets snap() finish the movement and change currentPage when a
 * neighbouring page is reached.
 */
#include "menus/cAdsMenu.h"

#include <cmath>

#include "widgets/SpriteUV.h"
#include "widgets/cButton.h"
#include "menus/cMenuFile.h"
#include "menus/cMenuLayers.h"
#include "widgets/cPicture.h"
#include "data/cXmlNode.h"
#include "engine/Director.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/Touch.h"

namespace {

constexpr float kPageY = 600.f;
constexpr float kPageX0 = 618.f;
constexpr float kDotY = 150.f;
constexpr float kDotSpacing = 22.f;
constexpr float kDotCentre = 167.f;
constexpr float kHighlightGlobalZ = 20.f;

}  // namespace

cAdsMenu* cAdsMenu::create() {
    cAdsMenu* m = new cAdsMenu();
    m->autorelease();
    return m;
}

cAdsMenu::cAdsMenu() = default;

// The listener's callbacks capture this, so it leaves the dispatcher before the object goes;
// release() gives back the retain() made in loadFromXML().
cAdsMenu::~cAdsMenu() {
    unscheduleUpdate();
    if (listener_) {
        engine::Director::getInstance().getTouchDispatcher().removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
    }
    detachOutsideParts();
}

void cAdsMenu::onExit() {
    detachOutsideParts();
    engine::Layer::onExit();
}

// The parts that live in other layers go with the screen.
void cAdsMenu::detachOutsideParts() {
    for (cPicture*& d : dots) cMenuLayers::drop(this, d);
    // onExit() and the destructor both come here; with the list cleared, the second pass has no
    // dots left to drop.
    dots.clear();
    cMenuLayers::drop(this, highlight);
    cMenuLayers::drop(this, homeButton);
    cMenuLayers::drop(this, installButton);
}

// The buttons and the dot template are created even when their elements are missing, so ShowMenu()
// and HideMenu() have objects to work on after a false return as well.
bool cAdsMenu::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    setLocalZOrder(25);

    homeButton = cButton::create();
    if (XmlNodePtr h = file.element("Home")) homeButton->loadXML(h.get());
    homeButton->showPicture();
    cMenuLayers::keep(this, cMenuLayers::topLayer(this), homeButton);

    dotTemplate = cPicture::create();
    if (XmlNodePtr c = file.element("Circle")) dotTemplate->loadXML(c.get(), false);
    dotTemplate->setVisible(false);
    addChild(dotTemplate);

    installButton = cButton::create();
    if (XmlNodePtr p = file.element("Play")) installButton->loadXML(p.get());
    installButton->setVisible(false);
    cMenuLayers::keep(this, cMenuLayers::popupLayer(this), installButton);

    if (XmlNodePtr list = file.element("MissionsPic")) {
        for (pugi::xml_node c = list->getXmlNode().first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            cXmlNode child(c);
            sAdsPage page;
            child.getAtribute(page.id, "Id");
            child.getAtribute(page.urlAndroid, "url_android");
            child.getAtribute(page.urlIos, "url_ios");
            page.picture = cPicture::create();
            page.picture->loadXML(&child, false);
            page.picture->setVisible(false);
            addChild(page.picture);
            pages.push_back(page);
        }
    }

    if (!listener_) {
        listener_ = engine::EventListenerTouchAllAtOnce::create();
        listener_->retain();
        listener_->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::EventTouch* e) {
            onTouchesBegan(t, e);
        };
        listener_->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::EventTouch* e) {
            onTouchesMoved(t, e);
        };
        listener_->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::EventTouch* e) {
            onTouchesEnded(t, e);
        };
        // A cancelled touch has to end the drag too, otherwise held would stay set and the page
        // would not snap.
        listener_->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::EventTouch* e) {
            onTouchesEnded(t, e);
        };
        listener_->setEnabled(false);
        engine::Director::getInstance().getTouchDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
    }

    scheduleUpdate();
    return file.main() != nullptr;
}

void cAdsMenu::resizerect() {
    // Set here and not on loading: until this has run, the swipe and highlight code takes the
    // gallery for empty.
    pageCount = static_cast<int>(pages.size());
    // Pages stand 650 apart: 618, 1268, 1918. Moving the layer by -650 brings the second page to
    // where the first one was.
    for (int i = 0; i < pageCount; ++i)
        pages[size_t(i)].picture->setPosition(float(i * kPageWidth) + kPageX0, kPageY);

    engine::Node* layer = cMenuLayers::popupLayer(getParent() ? getParent() : this);
    for (cPicture*& d : dots) cMenuLayers::drop(this, d);
    dots.clear();
    for (int j = 0; j < pageCount; ++j) {
        cPicture* dot = cPicture::create();
        dot->setPicture(dotTemplate);
        // The middle of the row stays at 156 whatever the page count: two dots stand at 145 and
        // 167, three at 134, 156 and 178.
        dot->setPosition(kDotCentre - 11.f * float(pageCount) + kDotSpacing * float(j), kDotY);
        dot->hideNowPicture();
        cMenuLayers::keep(this, layer, dot);
        dots.push_back(dot);
    }

    cMenuLayers::drop(this, highlight);
    // Without pages there is no dot to sit on, so there is no highlight either.
    if (dots.empty()) return;
    highlight = cPicture::create();
    highlight->setPicture(dotTemplate);
    highlight->setPictureFrame(1);
    highlight->hideNowPicture();
    highlight->setPosition(dots.front()->getPosition());
    highlight->setGlobalZOrder(kHighlightGlobalZ);
    if (highlight->sprite) highlight->sprite->setGlobalZOrder(kHighlightGlobalZ);
    cMenuLayers::keep(this, layer, highlight);
}

void cAdsMenu::enableTouches(bool on) {
    if (listener_) listener_->setEnabled(on);
}

void cAdsMenu::ShowMenu() {
    setVisible(true);
    for (cPicture* d : dots) d->showPicture();
    if (highlight) highlight->showPicture();
    homeButton->showPicture();
    for (sAdsPage& p : pages) p.picture->showPicture();
    // Clears what an interrupted swipe may have left before touches come on, so the gallery opens
    // at rest on its first page.
    currentPage = 0;
    setPosition(0.f, 0.f);
    moving = held = false;
    swipe = offset = 0.f;
    enableTouches(true);
    updateCurrentPage();
}

void cAdsMenu::HideMenu() {
    setVisible(false);
    homeButton->hidePicture();
    for (sAdsPage& p : pages) p.picture->hidePicture();
    installButton->hidePicture();
    for (cPicture* d : dots) d->setVisible(false);
    if (highlight) highlight->setVisible(false);
    // onTouchesEnded() ignores a hidden screen, so a finger still down at this moment has to be
    // let go here.
    held = false;
    enableTouches(false);
}

void cAdsMenu::updateCurrentPage() {
    if (pageCount < 1) {
        // Nothing to install.
        currentPage = 0;
        return;
    }
    // Once clamped, the index fits dots as well, since resizerect() makes one dot per page.
    if (currentPage > pageCount - 1) currentPage = pageCount - 1;
    if (currentPage < 0) currentPage = 0;
    if (highlight) {
        highlight->setPictureFrame(1);
        highlight->showPicture();
        highlight->setPosition(dots[size_t(currentPage)]->getPosition());
        highlight->setGlobalZOrder(kHighlightGlobalZ);
        if (highlight->sprite) highlight->sprite->setGlobalZOrder(kHighlightGlobalZ);
    }
    installButton->showPicture();
}

const sAdsPage* cAdsMenu::currentPageRecord() const {
    if (currentPage < 0 || currentPage >= static_cast<int>(pages.size())) return nullptr;
    return &pages[size_t(currentPage)];
}

// With a page width of 650, a distance of -130 gives -0.2; a negative result means a drag towards
// the next page.
float cAdsMenu::pageFraction(float distance) const {
    const float q = distance / float(pageWidth);
    return q - std::trunc(q);
}

void cAdsMenu::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::EventTouch*) {
    if (!isVisible() || touches.empty() || !touches.front()) return;
    lastTouchX = touches.front()->getLocation().x;
    held = true;
    // offset is left as it is, so touching a gallery that is still moving does not make it jump.
    swipe = 0.f;
}

void cAdsMenu::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::EventTouch*) {
    // An empty gallery has nothing to swipe.
    if (!isVisible() || touches.empty() || !touches.front() || pageCount < 1) return;
    const float x = touches.front()->getLocation().x;
    float d = x - lastTouchX;
    // Worked out as if the move were accepted. With the default width and threshold, a right drag
    // on the first page stays below 97.5, so snap() can only spring back from it and currentPage
    // does not drop below 0.
    const float f = pageFraction(swipe + d);
    // No swiping before the first page or past the last one.
    if (f > 0.f && std::fabs(f) >= snapThreshold && currentPage == 0) d = 0.f;
    if (f < 0.f && std::fabs(f) >= snapThreshold && currentPage == pageCount - 1) d = 0.f;
    // One swipe moves one page at most.
    if (std::fabs(swipe + d) >= float(pageWidth)) d = 0.f;
    swipe += d;
    offset += d;
    moving = true;
    // Follows the finger even when the move was refused, so turning back takes effect at once.
    lastTouchX = x;
}

void cAdsMenu::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::EventTouch*) {
    if (!isVisible() || touches.empty()) return;
    held = false;
}

void cAdsMenu::update(float dt) {
    engine::Layer::update(dt);
    if (!isVisible()) return;
    if (moving) setPosition(offset, 0.f);
    // While the finger is down the layer only follows it; a tap without movement leaves nothing to
    // snap.
    if (held || !moving) return;
    snap(dt);
    setPosition(offset, 0.f);
}

// swipe does not change here, so each frame takes the same branch until the target is reached.
// From page 0, a swipe of -130 (-0.2) heads for -650: 520 units at 1300 a second take 0.4 seconds.
// A swipe of -65 (-0.1) is within the threshold and returns to 0.
void cAdsMenu::snap(float dt) {
    const float f = pageFraction(swipe);
    const float w = float(pageWidth);
    const float base = -w * float(currentPage);
    const float step = snapSpeed * dt;
    if (std::fabs(f) <= snapThreshold) {
        // Spring back to the page the swipe started on.
        if (f >= 0.f) {
            offset -= step;
            // The last step may overshoot, so offset is put exactly on the resting place before
            // moving is cleared.
            if (offset <= base) {
                offset = base;
                moving = false;
            }
        } else {
            offset += step;
            if (offset >= base) {
                offset = base;
                moving = false;
            }
        }
    } else if (f > 0.f) {
        const float target = -w * float(currentPage - 1);
        offset += step;
        if (offset >= target) {
            offset = target;
            moving = false;
            currentPage -= 1;
            updateCurrentPage();
        }
    } else {
        const float target = -w * float(currentPage + 1);
        offset -= step;
        if (offset <= target) {
            offset = target;
            moving = false;
            currentPage += 1;
            updateCurrentPage();
        }
    }
}
