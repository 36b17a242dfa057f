/*
 * Switches a picture between four rectangles of its texture as touches arrive. Loading goes
 * through cPicture first, because the sprite must exist before a rectangle can be shown, and then
 * installs the touch listener. From then on the handlers change the shown rectangle and `status`
 * together and run the callbacks that cPicture stores. The began, moved and ended handlers look at
 * the first touch of an event only.
 */
#include "widgets/cButton.h"

#include "widgets/SpriteUV.h"
#include "audio/cMusic.h"
#include "data/cXmlNode.h"
#include "engine/EventTouch.h"
#include "engine/Touch.h"

cButton* cButton::create() {
    cButton* b = new cButton();
    b->autorelease();
    return b;
}

// Makes a press or release that ran a callback stop the event from travelling on.
cButton::cButton() { swallowTouches = true; }

cButton::~cButton() = default;

bool cButton::loadXML(cXmlNode* element) {
    // Passing false creates the sprite at once, which show() needs below. The rectangles are
    // attributes of `element` itself, not of its "Picture" child.
    if (!cPicture::loadXML(element, false)) return false;
    element->getAtribute(normalRect, "NormalRect");
    element->getAtribute(hightRect, "HightRect");
    element->getAtribute(selectedRect, "SelectedRect");
    element->getAtribute(disableRect, "DisableRect");
    show(normalRect);
    status = ButtonNormal;
    setTouchEnabled(true);
    return true;
}

void cButton::show(const engine::Rect& r) {
    if (sprite) sprite->setTextureRect(r);
}

void cButton::setStatus(int s) {
    switch (s) {
        case ButtonHighlighted: show(hightRect); break;
        case ButtonSelected: show(selectedRect); break;
        case ButtonDisabled: show(disableRect); break;
        default:
            show(normalRect);
            // Stores ButtonNormal rather than casting `s`, so `status` cannot hold a value outside
            // the enum: setStatus(7) ends here.
            status = ButtonNormal;
            return;
    }
    status = static_cast<eButtonStatus>(s);
}

void cButton::setButton(cButton* source) {
    if (!source || source == this) return;
    normalRect = source->normalRect;
    hightRect = source->hightRect;
    selectedRect = source->selectedRect;
    disableRect = source->disableRect;
    setPicture(source);
}

bool cButton::ignoresTouches() const { return !sprite || isTouchBlocked() || status == ButtonDisabled; }

bool cButton::firstTouchInside(const cButton* b, const std::vector<engine::Touch*>& touches) {
    return !touches.empty() && touches.front() && b->getTouchBox().containsPoint(touches.front()->getLocation());
}

void cButton::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) {
    if (ignoresTouches() || !firstTouchInside(this, touches)) return;
    retain();  // a callback may remove the button
    // The look and status change before the callback, so a callback that calls
    // setStatus(ButtonDisabled) has the last word.
    show(selectedRect);
    status = ButtonSelected;
    if (callbacks[PictureClickDown]) {
        callbacks[PictureClickDown](PictureClickDown, this, touches.front(), event);
        if (swallowTouches && event) event->stopPropagation();
    }
    if (music) music->Play();
    release();
}

void cButton::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) {
    if (ignoresTouches() || touches.empty()) return;
    retain();
    // Lifting the finger restores the normal look wherever it happens; the click is reported only
    // when the finger is still inside the box.
    show(normalRect);
    status = ButtonNormal;
    if (firstTouchInside(this, touches) && callbacks[PictureClickUp]) {
        callbacks[PictureClickUp](PictureClickUp, this, touches.front(), event);
        if (swallowTouches && event) event->stopPropagation();
    }
    release();
}

void cButton::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) {
    if (ignoresTouches() || touches.empty()) return;
    retain();
    if (firstTouchInside(this, touches)) {
        // A pressed button keeps its pressed look while the finger moves over it, and also when
        // the finger slides out, since the branch below resets a highlight only.
        if (status == ButtonNormal || status == ButtonHighlighted) {
            show(hightRect);
            status = ButtonHighlighted;
        }
        if (callbacks[PictureClickMove]) callbacks[PictureClickMove](PictureClickMove, this, touches.front(), event);
    } else if (status == ButtonHighlighted) {
        show(normalRect);
        status = ButtonNormal;
    }
    release();
}

// Tests only the sprite and not ignoresTouches(), so a button hidden during the press is reset
// too, while a disabled one keeps its look. The base call then clears `pressed` and reports the
// cancel.
void cButton::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) {
    // A cancelled press must not leave the button looking pressed or highlighted.
    if (sprite && (status == ButtonSelected || status == ButtonHighlighted)) {
        show(normalRect);
        status = ButtonNormal;
    }
    cPicture::onTouchesCancelled(touches, event);
}
