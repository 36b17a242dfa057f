/*
 * Turns a value into a fraction of max and shows it by cutting the textures of two bar pictures to
 * that share of the background's width. loadXML builds the pictures and starts the per-frame
 * update; after that setVal only moves target, and update carries tmpValue and upValue towards it.
 * setInitVal skips the movement. direction has to match the sign of the change, because it sets
 * both the step and the side on which a bar has arrived.
 */
#include "widgets/cProgressBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "widgets/SpriteUV.h"
#include "widgets/cPicture.h"
#include "widgets/cText.h"
#include "data/cXmlNode.h"

cProgressBar* cProgressBar::create() {
    cProgressBar* b = new cProgressBar();
    b->autorelease();
    return b;
}

cProgressBar::cProgressBar() = default;

cProgressBar::~cProgressBar() = default;  // the pictures are children

// The picture is made even when the element has no such child, so after loadXML dwn, up and tmp
// are set, though their sprites may be null. addChild takes over ownership before the local
// reference is released.
cPicture* cProgressBar::loadPart(cXmlNode* element, const char* name) {
    cPicture* p = new cPicture();
    cXmlNode* child = element->getElem(name);
    if (child) {
        p->loadXML(child, false);
        child->release();
    }
    p->hidePicture();
    p->setVisible(false);
    addChild(p);
    p->release();
    return p;
}

bool cProgressBar::loadXML(cXmlNode* element, bool /*deferred*/) {
    if (!element) return false;
    element->getAtribute(animate, "Animate");
    element->getAtribute(speed, "Speed");
    element->getAtribute(speedTmp, "SpeedTmp");
    element->getAtribute(showPercent, "ShowPercent");
    element->getAtribute(max, "Max");
    if (dwn) removeChild(dwn);
    if (up) removeChild(up);
    if (tmp) removeChild(tmp);
    dwn = loadPart(element, "dwn");
    up = loadPart(element, "up");
    tmp = loadPart(element, "tmp");
    if (dwn->sprite) barRect = dwn->sprite->getTextureRect();
    scheduleUpdate();
    return true;
}

void cProgressBar::writePercent(float fraction) {
    if (!showPercent || !dwn || !dwn->text) return;
    // Truncates rather than rounds: 0.756 shows as 75%. The test below also compares the label's
    // text, so words set from outside are replaced.
    const int percent = static_cast<int>(fraction * 100.f);
    // Runs every frame while the bar moves: the label is only rebuilt when the figure changes.
    if (percent == writtenPercent_ && dwn->text->getText() == lastText_) return;
    writtenPercent_ = percent;
    lastText_ = std::to_string(percent) + "%";
    dwn->text->setText(lastText_);
}

// With max 200, 50 gives 0.25 and 300 gives 1. The negated comparison also turns NaN into 0.
void cProgressBar::setVal(float v) {
    // A zero or negative "Max" or value would give an infinite or negative bar width.
    target = max > 0.f ? std::min(max, v) / max : 0.f;
    if (!(target >= 0.f)) target = 0.f;
    writePercent(target);
}

void cProgressBar::cutBar(cPicture* bar, float fraction) {
    if (!bar || !bar->sprite || !dwn || !dwn->sprite) return;
    // Measured afresh from the uncut background, so cuts never add up: a width of 200 at 0.25
    // gives 50, however often it runs.
    barRect = dwn->sprite->getTextureRect();
    engine::Rect r = barRect;
    r.size.width = barRect.size.width * fraction;
    bar->sprite->setTextureRect(r);
}

void cProgressBar::setInitVal(float v) {
    setVal(v);
    tmpValue = upValue = target;
    cutBar(tmp, tmpValue);
    cutBar(up, upValue);
}

float cProgressBar::moveTowardsTarget(float value, float barSpeed, float dt) const {
    value += barSpeed * static_cast<float>(direction) * dt;
    // Clamps a step that passed the target. With a direction that contradicts the change, this
    // test is true at once and the bar jumps to the target.
    if ((direction < 1 && value < target) || (direction >= 1 && value > target)) value = target;
    return value;
}

void cProgressBar::update(float dt) {
    if (!isVisible() || !animate) return;
    tmpValue = moveTowardsTarget(tmpValue, speedTmp, dt);
    writePercent(tmpValue);
    cutBar(tmp, tmpValue);
    upValue = moveTowardsTarget(upValue, speed, dt);
    cutBar(up, upValue);
}

void cProgressBar::showPicture() {
    setVisible(true);
    for (cPicture* p : {dwn, up, tmp})
        if (p) p->showPicture();
    animate = true;
}

void cProgressBar::hidePicture() {
    setVisible(false);
    for (cPicture* p : {dwn, up, tmp})
        if (p) p->hidePicture();
}

void cProgressBar::SetAllStartPos(const engine::Vec2& begin, const engine::Vec2& end) {
    if (!dwn) return;
    for (cPicture* p : {dwn, up, tmp}) {
        p->showBeginPos = begin;
        p->showEndPos = end;
    }
    const float dx = end.x - begin.x, dy = end.y - begin.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The small addend avoids dividing by a zero show length. From (0,0) to (30,40) the length is
    // 50 and the direction (0.6, 0.8).
    dwn->posSpeed = length / (dwn->showLengthPos + 0.001f);
    dwn->posDir = length > 0.f ? engine::Vec2(dx / length, dy / length) : engine::Vec2();
    for (cPicture* p : {up, tmp}) {
        p->posSpeed = dwn->posSpeed;
        p->posDir = dwn->posDir;
    }
}

void cProgressBar::SetStartZorder(int z) {
    for (cPicture* p : {dwn, tmp, up}) {
        if (!p) continue;
        // Uses the old zSort, so it must come before the next line or z would count twice.
        // Repeated calls add up.
        if (p->sprite) p->sprite->setGlobalZOrder(static_cast<float>(z + p->zSort));
        p->zSort = z + p->zSort;
    }
}
