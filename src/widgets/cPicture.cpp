/*
 * Shows one sprite with optional text, nested pictures, particles and sound, and runs its show and
 * hide transitions. Loading fills the settings and derives the speeds from them; showPicture and
 * hidePicture restart the transition clock, which update advances through processShowHide once per
 * frame while the sprite is visible. A playing timeline writes to the same sprite, just before the
 * transition steps. One touch listener feeds the handlers, which end in `callbacks`. A picture can
 * also serve as a template whose settings, nested pictures and particles are rebuilt in another
 * picture, straight away or from a deferred load that has no sprite yet.
 */
#include "widgets/cPicture.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "widgets/SpriteUV.h"
#include "data/cXmlNode.h"
#include "engine/Director.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/EventTouch.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "audio/cMusic.h"
#include "widgets/cText.h"
#include "widgets/sPictureField.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Reads the table's fields of one place from `node`; an absent attribute keeps its value.
void readFields(cPicture* picture, cXmlNode* node, sPictureField::eWhere where) {
    // The table stores pointers to members in a variant, and std::visit picks the getAtribute
    // overload that fits the field's type. copySettingsFrom walks the same table, so a field added
    // there is copied between pictures too.
    for (const sPictureField* f = sPictureField::begin(); f != sPictureField::end(); ++f)
        if (f->where == where)
            std::visit([picture, node, f](auto member) { node->getAtribute(picture->*member, f->name); }, f->member);
}

// Duration padding that keeps a zero-length step's speed finite.
constexpr float kLengthPad = 0.001f;

uint8_t toOpacity(float value) {
    float o = value * 255.f;
    // Written as a negated test so that NaN gives 0 as well; converting NaN to int would be
    // undefined. Values in between are truncated: 0.5 gives 127.5 and then 127.
    if (!(o > 0.f)) return 0;
    if (o >= 255.f) return 255;
    return uint8_t(int(o));
}

// Maps a name to its OpenGL value. A name that is not listed keeps the current factor instead of
// failing.
int blendFactor(const std::string& name, int current) {
    if (name == "GL_ONE") return 1;
    if (name == "GL_ZERO") return 0;
    if (name == "GL_DST_COLOR") return 0x306;
    if (name == "GL_DST_ALPHA") return 0x304;
    if (name == "GL_ONE_MINUS_SRC_ALPHA") return 0x303;
    return current;
}

Rect unite(const Rect& a, const Rect& b) {
    float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Transforms the four corners and takes their extremes, so the result is the upright box around a
// rotated node: a 100 by 50 sprite turned by 90 degrees gives a box 50 wide and 100 high.
Rect worldBox(const engine::Node* n) {
    const engine::Size& s = n->getContentSize();
    engine::AffineTransform t = n->getNodeToWorldTransform();
    Vec2 c[4] = {t.apply(Vec2(0, 0)), t.apply(Vec2(s.width, 0)), t.apply(Vec2(0, s.height)),
                 t.apply(Vec2(s.width, s.height))};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Merges the boxes of the visible descendants that draw something of their own size.
// Layers (pictures, texts) span the whole screen, so only their children count.
void mergeDescendants(const engine::Node* n, Rect& box) {
    for (const engine::Node* c : n->getChildren()) {
        // An invisible node hides its whole subtree, so its children are not visited either.
        if (!c->isVisible()) continue;
        const engine::Size& s = c->getContentSize();
        if (!dynamic_cast<const engine::Layer*>(c) && s.width > 0.f && s.height > 0.f)
            box = unite(box, worldBox(c));
        mergeDescendants(c, box);
    }
}

// Keeps the sign, so scrolling backwards works the same way: -1.25 gives -0.25.
double fractionalPart(double v) { return v - std::trunc(v); }

}  // namespace

cPicture* cPicture::create() {
    cPicture* p = new cPicture();
    p->autorelease();
    return p;
}

// Updates are scheduled from construction and do not depend on visibility, because a waiting
// picture is hidden and still has to count down in update.
cPicture::cPicture() {
    timeline.owner = this;
    scheduleUpdate();
}

// The listener's lambdas capture `this`, so it must leave the dispatcher before the object is
// gone. The release matches the retain in setTouchEnabled.
cPicture::~cPicture() {
    unscheduleUpdate();
    if (listener_) {
        engine::Director::getInstance().getTouchDispatcher().removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
    }
    clearWait();
    delete music;
    music = nullptr;
}

// ---------------------------------------------------------------------------------------
// Loading

bool cPicture::loadXML(cXmlNode* parent, bool deferredLoad) {
    if (!parent) return false;
    cXmlNode* x = parent->getElem("Picture");
    if (!x) return false;
    // A deferred picture keeps its settings and particle entries but creates no sprite and no
    // particle systems. Its nested pictures are loaded in the same mode.
    deferred = deferredLoad;

    if (cXmlNode* m = x->getElem("Music")) {
        if (!music) music = new cMusic();
        music->loadXML(m);
        m->release();
    }

    x->getAtribute(textureFile, "Texture");
    x->getAtribute(scale, "Scale");
    x->getAtribute(pos, "Pos");
    x->getAtribute(zSort, "ZSort");
    x->getAtribute(rect, "Rect");
    x->getAtribute(rotate, "Rotate");
    x->getAtribute(anchor, "Anchor");
    // Read after "Rect" into the same member, so "RRect" wins when both are present.
    x->getAtribute(rect, "RRect");
    Vec2 rpos;
    // "RPos" replaces "Pos" and is divided by the content scale factor: with a factor of 2, (200,
    // 100) becomes (100, 50). A factor of 0 leaves it undivided.
    if (x->getAtribute(rpos, "RPos")) {
        float f = engine::Director::getInstance().getContentScaleFactor();
        pos = f != 0.f ? rpos / f : rpos;
    }
    readFields(this, x, sPictureField::InPicture);
    // The animation fields are read only when a frame count is given; otherwise they keep their
    // values.
    if (x->getAtribute(animationCount, "Animation_count")) readFields(this, x, sPictureField::InAnimation);
    if (cXmlNode* ps = x->getElem("PostShow")) {
        readFields(this, ps, sPictureField::InPostShow);
        ps->release();
    }
    if (cXmlNode* uv = x->getElem("AnimateUV")) {
        readFields(this, uv, sPictureField::InAnimateUV);
        uv->release();
    }

    // Works on the fields read above, so it has to stay behind the last readFields call.
    computeShowSpeeds();

    // Comes before the text, nested pictures and particles because they are attached to the
    // sprite. Without one, text and nested pictures hang on the picture itself.
    if (!deferred) createSprite(true);

    x->getAtribute(blend, "Blend");
    if (blend) {
        std::string f;
        if (x->getAtribute(f, "BlendSrc")) blendSrc = blendFactor(f, blendSrc);
        f.clear();
        if (x->getAtribute(f, "BlendDst")) blendDst = blendFactor(f, blendDst);
        // Without a sprite the factors are only remembered; showPicture sets them once there is
        // one.
        if (sprite) sprite->setBlendFunc(engine::BlendFunc{uint32_t(blendSrc), uint32_t(blendDst)});
    }

    timeline.loadFromXml(x);
    timeline.owner = this;

    if (cXmlNode* t = x->getElem("Text")) {
        if (!text) {
            text = new cText();
            if (sprite)
                sprite->addChild(text);
            else
                addChild(text);
            // The parent holds the text from here on, so the creating reference is dropped and
            // `text` is a plain pointer to a child.
            text->release();
        }
        text->loadXML(t);
        t->release();
    }

    if (cXmlNode* list = x->getElem("Pictures")) {
        for (pugi::xml_node c = list->getXmlNode().first_child(); c; c = c.next_sibling()) {
            // Skips comments and text nodes between the elements.
            if (c.type() != pugi::node_element) continue;
            // Every element of the list is a wrapper in which loadXML looks for a "Picture" child.
            // The result is not checked, so a wrapper without one still adds an empty picture, and
            // positions in `pictures` follow the order of the elements.
            cXmlNode holder(c);
            cPicture* p = new cPicture();
            p->loadXML(&holder, deferred);
            // Nested pictures start hidden; the parent's showPicture shows them.
            p->setVisible(false);
            if (sprite)
                sprite->addChild(p);
            else
                addChild(p);
            pictures.push_back(p);
            p->release();
        }
        list->release();
    }

    if (cXmlNode* list = x->getElem("Particles")) {
        for (pugi::xml_node c = list->getXmlNode().first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            cXmlNode e(c);
            sParticle entry;
            e.getAtribute(entry.name, "Name");
            e.getAtribute(entry.file, "File");
            e.getAtribute(entry.zSort, "ZSort");
            e.getAtribute(entry.pos, "Pos");
            e.getAtribute(entry.angle, "Angle");
            if (!deferred && sprite) {
                engine::ParticleSystem* ps = engine::ParticleSystem::create(entry.file);
                if (ps) {
                    ps->setVisible(false);
                    ps->setPosition(entry.pos);
                    // `entry.system` is a plain pointer, so the system must not remove itself when
                    // it finishes.
                    ps->setAutoRemoveOnFinish(false);
                    sprite->addChild(ps);
                    entry.system = ps;
                }
            }
            // The entry is kept even without a system, since SetParticles can create one from its
            // file name later.
            particles.push_back(entry);
        }
        list->release();
    }

    x->release();
    return true;
}

// Turns the show ranges into rates per second that both stepShowing and stepHiding use. Moving
// from (0, 0) to (300, 400) in 2 seconds gives the direction (0.6, 0.8) and a speed of 500 /
// 2.001, about 249.9. Scale and alpha rates carry their sign. Changing a range or a length later
// has no effect on the speeds until this runs again.
void cPicture::computeShowSpeeds() {
    if (changeShowPos) {
        Vec2 d = showEndPos - showBeginPos;
        posSpeed = d.length() / (showLengthPos + kLengthPad);
        posDir = d.getNormalized();
    }
    if (changeShowScale) {
        float l = showLengthScale + kLengthPad;
        scaleSpeed = Vec2((showEndScale.x - showBeginScale.x) / l, (showEndScale.y - showBeginScale.y) / l);
    }
    if (changeShowScale2) {
        float l = showLengthScale2 + kLengthPad;
        scale2Speed = Vec2((showEndScale2.x - showBeginScale2.x) / l, (showEndScale2.y - showBeginScale2.y) / l);
    }
    if (changeShowRotate) rotateSpeed = std::fabs(showBeginRotate - showEndRotate) / (showLengthRotate + kLengthPad);
    if (changeShowTransporent)
        alphaSpeed = (showEndTransporent - showBeginTransporent) / (showLengthTransporent + kLengthPad);
}

// Creates and places the sprite from the settings (loading and preloading).
void cPicture::createSprite(bool withAnchor) {
    // Without a texture the sprite is a hidden, unplaced holder to which children can still be
    // attached.
    if (textureFile.empty()) {
        sprite = SpriteUV::CreateUV();
        sprite->setVisible(false);
        addChild(sprite);
        return;
    }
    sprite = SpriteUV::createWithFile(textureFile);
    if (animateUV) sprite->setupTexParameters();
    sprite->setPosition(pos);
    sprite->setTextureRect(rect);
    setLocalZOrder(zSort);
    sprite->setLocalZOrder(zSort);
    sprite->setRotation(rotate);
    sprite->setScaleX(scale.x);
    sprite->setScaleY(scale.y);
    // Only direct loading passes true. When setPictureFromPreload creates the sprite,
    // copyFromStep3 sets the anchor afterwards.
    if (withAnchor) sprite->setAnchorPoint(anchor);
    addChild(sprite, zSort);
}

// ---------------------------------------------------------------------------------------
// Show / hide machine

void cPicture::onExit() {
    // A wait holds a reference to the other picture, so it ends when the picture leaves the scene.
    // Two pictures waiting for each other would otherwise keep each other alive.
    if (showState == ShowStateWaiting) showState = ShowStateHidden;
    clearWait();
    engine::Layer::onExit();
}

void cPicture::clearWait() {
    if (waitFor) waitFor->release();
    waitFor = nullptr;
}

// Arms all five steps, configured or not; stepShowing and stepHiding also test the matching change
// flag, so an unconfigured step does not keep a transition running.
void cPicture::startSteps() {
    posActive_ = scaleActive_ = rotateActive_ = alphaActive_ = scale2Active_ = true;
}

void cPicture::applyFlips() {
    if (!sprite) return;
    sprite->setFlippedX(flipX);
    sprite->setFlippedY(flipY);
    // Saved after both flips, so the stored coordinates are those of the flipped sprite.
    sprite->saveBaseTexCoords();
}

void cPicture::applyTextOpacity(uint8_t opacity) {
    if (text) text->setLabelsOpacity(opacity);
}

void cPicture::setTextVisible(bool visible) {
    if (text) text->setVisible(visible);
}

void cPicture::applyAlpha(float value) {
    if (!sprite) return;
    uint8_t o = toOpacity(value);
    sprite->setOpacityModifyRGB(true);
    sprite->setOpacity(o);
    applyTextOpacity(o);
}

// Cancels a pending wait and restarts the transition from time 0, also when the picture is already
// shown. The timeline starts before the first processShowHide call, so the starting values are on
// the sprite before the next frame. With no show step configured, that call already ends in the
// shown or jelly state.
void cPicture::showPicture() {
    clearWait();
    showState = ShowStateShowing;
    transitionTime = 0.f;
    setVisible(true);
    if (timeline.autoPlay) timeline.startPlay();
    if (sprite) {
        sprite->setVisible(true);
        applyFlips();
        if (blend) sprite->setBlendFunc(engine::BlendFunc{uint32_t(blendSrc), uint32_t(blendDst)});
    }
    startSteps();
    processShowHide(0.f);
    setTextVisible(true);
    for (cPicture* p : pictures) p->showPicture();
}

// The picture stays visible while its hide steps run, and processShowHide hides it after the last
// one. With no hide step configured this happens within this call. Nested pictures run their own
// hide steps at the same time.
void cPicture::hidePicture() {
    clearWait();
    showState = ShowStateHiding;
    transitionTime = 0.f;
    startSteps();
    processShowHide(0.f);
    for (cPicture* p : pictures) p->hidePicture();
}

void cPicture::hideNowPicture() {
    clearWait();
    // With the state already hidden, the processShowHide call below applies a playing timeline at
    // most and runs no hide steps.
    showState = ShowStateHidden;
    transitionTime = 0.f;
    processShowHide(0.f);
    setVisible(false);
    if (sprite) sprite->setVisible(false);
    for (cPicture* p : pictures) p->hideNowPicture();
}

void cPicture::showPictureAfterAnotherPicture(cPicture* other, float delay) {
    // Retained before clearWait, because `other` may be the picture already waited for and
    // clearWait could drop its last reference. With a null `other` the countdown in update does
    // not run, so the picture stays hidden until it is shown some other way.
    if (other) other->retain();
    clearWait();
    waitFor = other;
    waitDelay = delay;
    showState = ShowStateWaiting;
    transitionTime = 0.f;
    setVisible(false);
    if (sprite) sprite->setVisible(false);
    setTextVisible(false);
}

// Applies the timeline first, then the jelly effect, then the show or hide steps, so when several
// of them set the same sprite property the later one wins. Callers pass 0 to apply starting values
// without moving the clocks.
void cPicture::processShowHide(float dt) {
    if (timeline.isPlaying()) {
        timeline.math(dt);
        if (sprite) {
            // Position and rotation from the timeline are offsets to the picture's own values,
            // while its scale and alpha replace what the sprite had. `pos`, `rotate` and `scale`
            // themselves are not changed.
            sprite->setPosition(pos + timeline.curPos + timeline.basePos);
            sprite->setRotation(rotate + timeline.curRotate);
            sprite->setScale(timeline.curScale.x, timeline.curScale.y);
            applyAlpha(timeline.curAlpha);
        }
        timeline.chkFinish();
        // When the timeline has just ended, the rotation returns to the picture's own; position,
        // scale and opacity stay where the timeline left them.
        if (!timeline.isPlaying() && sprite) sprite->setRotation(rotate);
    }

    if (showState == ShowStateJelly && sprite) {
        jellyTime += dt;
        float a = jellyTime * jellySpeed;
        // Sine and cosine put the two axes a quarter period apart, so the picture wobbles instead
        // of pulsing. With a scale of 1 and a radius of 0.1 it goes from (1, 1.1) to (1.1, 1) in
        // that quarter. After maxTimePostShow the exact scale is restored.
        sprite->setScaleX(scale.x + jellyRadius * std::sin(a));
        sprite->setScaleY(scale.y + jellyRadius * std::cos(a));
        if (jellyTime > maxTimePostShow) {
            showState = ShowStateShown;
            sprite->setScale(scale.x, scale.y);
        }
    }

    // Settled states return here, so transitionTime advances only while showing, hiding or
    // waiting; showPicture resets it when a wait ends.
    if (showState == ShowStateJelly || showState == ShowStateShown || showState == ShowStateHidden) return;
    transitionTime += dt;
    const float t = transitionTime;

    if (showState == ShowStateShowing) {
        if (!stepShowing(t)) {
            jellyTime = 0.f;
            showState = postShow ? ShowStateJelly : ShowStateShown;
        }
    } else if (showState == ShowStateHiding) {
        if (!stepHiding(t)) {
            showState = ShowStateHidden;
            setVisible(false);
            if (sprite) sprite->setVisible(false);
            setTextVisible(false);
        }
    }
}

// Runs the show steps at time t; returns true while any of them is still running.
bool cPicture::stepShowing(float t) {
    if (changeShowPos && posActive_) {
        // Values are computed from t rather than added up per frame, so rounding does not
        // accumulate. The end value is set explicitly because the padded length makes the speed
        // slightly too low: 100 units in 0.5 seconds would reach only about 99.8.
        if (t >= showLengthPos) {
            pos = showEndPos;
            posActive_ = false;
        } else {
            pos = showBeginPos + posDir * (posSpeed * t);
        }
        if (sprite) sprite->setPosition(pos);
    }
    if (changeShowScale && scaleActive_) {
        if (t >= showLengthScale) {
            scale = showEndScale;
            // When a second scale stage follows, this step stays active so that the show does not
            // count as finished between the two; the second stage clears both flags.
            if (!changeShowScale2) scaleActive_ = false;
        } else {
            scale = showBeginScale + scaleSpeed * t;
        }
        if (sprite) sprite->setScale(scale.x, scale.y);
    }
    if (changeShowRotate && rotateActive_) {
        if (t >= showLengthRotate) {
            rotate = showEndRotate;
            rotateActive_ = false;
        } else {
            // The speed is a magnitude; turn towards the end angle.
            float dir = showEndRotate >= showBeginRotate ? 1.f : -1.f;
            rotate = showBeginRotate + dir * rotateSpeed * t;
        }
        if (sprite) sprite->setRotation(rotate);
    }
    if (changeShowTransporent && alphaActive_) {
        if (t >= showLengthTransporent) {
            alpha = showEndTransporent;
            alphaActive_ = false;
        } else {
            alpha = showBeginTransporent + alphaSpeed * t;
        }
        applyAlpha(alpha);
    }
    // Both scale lengths count from the start of the show: with 0.2 and 0.5 the second stage runs
    // from 0.2 to 0.5 seconds. It comes after the first stage in the code, so its scale is the one
    // that remains.
    if (changeShowScale2 && scale2Active_ && t >= showLengthScale) {
        if (t >= showLengthScale2) {
            scale = showEndScale2;
            scale2Active_ = false;
            scaleActive_ = false;
        } else {
            scale = showBeginScale2 + scale2Speed * t;
        }
        if (sprite) sprite->setScale(scale.x, scale.y);
    }
    return (changeShowPos && posActive_) || (changeShowScale && scaleActive_) ||
           (changeShowRotate && rotateActive_) || (changeShowTransporent && alphaActive_) ||
           (changeShowScale2 && scale2Active_);
}

// Replays the show steps backwards at time t; returns true while any is still running.
bool cPicture::stepHiding(float t) {
    // Uses the lengths and speeds of the show steps with start and end exchanged. Moving from x =
    // 0 to x = 100 in 1 second, the hide stands near x = 75 at t = 0.25. computeShowSpeeds fills a
    // speed only if the matching changeShow flag is set, so a gradual hide step depends on its
    // show twin.
    if (changeHidePos && posActive_) {
        if (t >= showLengthPos) {
            pos = showBeginPos;
            posActive_ = false;
        } else {
            pos = showEndPos - posDir * (posSpeed * t);
        }
        if (sprite) sprite->setPosition(pos);
    }
    if (changeHideScale && scaleActive_) {
        if (t >= showLengthScale) {
            scale = showBeginScale;
            scaleActive_ = false;
        } else {
            scale = showEndScale - scaleSpeed * t;
        }
        if (sprite) sprite->setScale(scale.x, scale.y);
    }
    if (changeHideRotate && rotateActive_) {
        if (t >= showLengthRotate) {
            rotate = showBeginRotate;
            rotateActive_ = false;
        } else {
            float dir = showEndRotate >= showBeginRotate ? 1.f : -1.f;
            rotate = showEndRotate - dir * rotateSpeed * t;
        }
        if (sprite) sprite->setRotation(rotate);
    }
    if (changeHideTransporent && alphaActive_) {
        if (t >= showLengthTransporent) {
            // The final alpha is a setting of its own and need not equal the alpha at which the
            // show began.
            alpha = hideEndTransporent;
            alphaActive_ = false;
        } else {
            alpha = showEndTransporent - alphaSpeed * t;
        }
        applyAlpha(alpha);
    }
    return (changeHidePos && posActive_) || (changeHideScale && scaleActive_) ||
           (changeHideRotate && rotateActive_) || (changeHideTransporent && alphaActive_);
}

// ---------------------------------------------------------------------------------------
// Per-frame update

void cPicture::update(float dt) {
    // Repeats the press in every frame while it is held. The callbacks get a null touch and a null
    // event here and must cope with that.
    if (isVisible() && repeatWhilePressed && pressed) {
        retain();  // a callback may remove this picture
        fire(PictureClickDown, nullptr, nullptr);
        fire(PictureClickMove, nullptr, nullptr);
        // A count of 1 means that only the reference taken above is left, so the release destroys
        // the picture and nothing of it may be used afterwards.
        bool alone = getReferenceCount() == 1;
        release();
        if (alone) return;
    }
    if (showState == ShowStateWaiting && waitFor &&
        (waitFor->showState == ShowStateJelly || waitFor->showState == ShowStateShown)) {
        // The delay runs only while the other picture is shown or in its jelly phase. If that
        // picture hides meanwhile, the countdown pauses and later goes on from the same value.
        waitDelay -= dt;
        if (waitDelay < 0.f) showPicture();
    }
    // Limits what follows to 0.05 seconds per frame, so after a long stall the animations continue
    // slowly instead of jumping: a step of 0.5 seconds takes at least 10 frames. The wait above
    // uses the full time.
    dt = std::min(dt, 0.05f);
    Layer::update(dt);
    if (!sprite) return;
    if (cullEnabled && cullRect) sprite->setVisible(cullRect->containsPoint(sprite->getPosition()));
    // An invisible sprite, culled or hidden otherwise, freezes its timeline, transition and frame
    // animation until it is visible again.
    if (!sprite->isVisible()) return;
    processShowHide(dt);
    if (animateUV) animateTexture(dt);
    animateFrames(dt);
}

// Adds up the scroll distance in double and passes on only its fractional part, so the float
// offset stays small and precise over a long run. With speedUV 0.064, directUV.x 1 and a right
// edge at 256, one second gives 64 / 256 = 0.25, and five seconds give 1.25 and so 0.25 again. An
// edge at 0 gives no offset instead of a division by zero.
void cPicture::animateTexture(float dt) {
    uvTime += double(dt) * double(speedUV) * 1000.0;
    double right = rect.getMaxX(), top = rect.getMaxY();
    double u = right != 0.0 ? uvTime * directUV.x / right : 0.0;
    double v = top != 0.0 ? uvTime * directUV.y / top : 0.0;
    uvOffset = Vec2(float(fractionalPart(u)), float(fractionalPart(v)));
    sprite->setTextureOffsetConst(uvOffset);
}

// A running animation has priority over a fixed frame; with neither, the texture rectangle is left
// alone. Frames are numbered row by row: with 8 frames in 4 columns and a length of 1 second, a
// frame time of 0.7 gives 5.6, so frame 5, which is column 1 of row 1. In reverse it becomes frame
// 2, column 2 of row 0.
void cPicture::animateFrames(float dt) {
    int i = 0, n = 1;
    if (playAnimation) {
        frameTime += dt;
        if (frameTime > animationLength) {
            if (animationLoop)
                frameTime = 0.f;
            else
                playAnimation = false;
        }
        // A frame time that lands on a frame boundary within float rounding shows the new frame.
        float f = animationLength > 0.f ? frameTime / animationLength * float(animationCount) + 1e-4f
                                        : float(animationCount);
        // The time may have passed the end just now. The limits here and below then pick the last
        // frame, which a one-shot animation leaves on the sprite when it stops.
        f = std::max(0.f, std::min(f, float(animationCount)));
        i = int(f);
        if (animationCount >= 1) i = std::min(i, animationCount - 1);
        if (reverse) i = animationCount - 1 - i;
        i = std::max(i, 0);
        n = int(columnsRows.x);
        if (n <= 0) n = 1;
    } else if (fixedFrameOn) {
        i = fixedFrame;
        if (animationCount >= 1) i = std::min(i, animationCount - 1);
        i = std::max(i, 0);
        n = int(columnsRows.x);
    } else {
        return;
    }
    int col = n > 0 ? i % n : i;
    int row = n > 0 ? i / n : 0;
    // Frames are laid out from the texture's origin; only the size of `rect` is used, not its
    // position.
    sprite->setTextureRect(Rect(rect.size.width * float(col), rect.size.height * float(row), rect.size.width,
                                rect.size.height));
    // The new frame is the base of the scrolling offset; keep the texture moving.
    if (animateUV) sprite->setTextureOffsetConst(uvOffset);
}

// Starting rewinds to the first moment; stopping keeps the frame time.
void cPicture::setPlayAnimation(bool play) {
    playAnimation = play;
    if (play) frameTime = 0.f;
}

// Takes effect in the next animateFrames call, and only while no animation is playing.
void cPicture::setPictureFrame(int frame) {
    fixedFrameOn = true;
    fixedFrame = frame;
}

void cPicture::setFlipX(bool flip) {
    flipX = flip;
    if (!sprite) return;
    sprite->setFlippedX(flip);
    sprite->saveBaseTexCoords();
}

void cPicture::setFlipY(bool flip) {
    flipY = flip;
    if (!sprite) return;
    sprite->setFlippedY(flip);
    sprite->saveBaseTexCoords();
}

// ---------------------------------------------------------------------------------------
// Touches

void cPicture::activate_action(bool on) { inactive = !on; }

// Any call installs the listener once, whatever the argument. To make the picture ignore presses,
// moves and releases, use activate_action(false). The lambdas call virtual handlers, so a subclass
// such as cButton receives the touches through the same listener.
void cPicture::setTouchEnabled(bool) {
    touchEnabled = true;
    if (listener_) return;
    listener_ = engine::EventListenerTouchAllAtOnce::create();
    listener_->retain();
    listener_->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::EventTouch* e) {
        onTouchesBegan(t, e);
    };
    listener_->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::EventTouch* e) {
        onTouchesEnded(t, e);
    };
    listener_->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::EventTouch* e) {
        onTouchesMoved(t, e);
    };
    listener_->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::EventTouch* e) {
        onTouchesCancelled(t, e);
    };
    engine::Director::getInstance().getTouchDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void cPicture::setClickUpDownMoveCancell(PictureClickCallback callback, ePictureClickStatus status) {
    setTouchEnabled(true);
    int s = int(status);
    // `callbacks` is indexed by the status, so values outside 0 to 3 are dropped; the listener is
    // installed all the same.
    if (s < 0 || s > 3) return;
    callbacks[s] = callback;
}

// Covers the sprite and its visible descendants, so a label or nested picture that sticks out
// beyond the sprite can be touched as well. Without a sprite the box is empty.
Rect cPicture::getTouchBox() const {
    if (!sprite) return Rect();
    Rect box = worldBox(sprite);
    mergeDescendants(sprite, box);
    return box;
}

bool cPicture::isTouchBlocked() const {
    return !isVisible() || inactive || (getParent() && !getParent()->isVisible());
}

// `touchRect` is compared with the touch location directly and is not transformed with the
// picture. Presses and moves may use it, but onTouchesEnded passes false, so a release counts only
// inside the box itself.
bool cPicture::hits(const Vec2& p, bool withTouchRect) const {
    if (getTouchBox().containsPoint(p)) return true;
    return withTouchRect && clickAnyWhere && touchRect.containsPoint(p);
}

void cPicture::fire(int status, engine::Touch* touch, engine::EventTouch* event) {
    if (callbacks[status]) callbacks[status](ePictureClickStatus(status), this, touch, event);
}

void cPicture::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) {
    if (!sprite) return;
    retain();
    for (engine::Touch* touch : touches) {
        // Tested again for every touch, because the callback for the previous one may have hidden
        // or deactivated the picture.
        if (isTouchBlocked() || !sprite) break;
        if (!hits(touch->getLocation(), true)) continue;
        if (callbacks[PictureClickDown]) {
            fire(PictureClickDown, touch, event);
            if (swallowTouches && event) event->stopPropagation();
            // A press is recorded only when there is a down callback, which is what
            // repeatWhilePressed in update repeats. The touch id lets the matching release or
            // cancel end it.
            pressed = true;
            pressedTouchId = touch->getID();
        }
        if (music) music->Play();
    }
    release();
}

void cPicture::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) {
    if (!sprite) return;
    retain();
    for (engine::Touch* touch : touches) {
        // The finger that holds the picture releases it even when the picture stopped
        // listening meanwhile (hidden, inactive); another finger lifted elsewhere does not.
        if (touch->getID() == pressedTouchId) pressed = false;
        if (isTouchBlocked() || !sprite) break;
        if (!hits(touch->getLocation(), false) || !callbacks[PictureClickUp]) continue;
        fire(PictureClickUp, touch, event);
        if (swallowTouches && event) event->stopPropagation();
    }
    release();
}

void cPicture::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) {
    if (!sprite) return;
    retain();
    for (engine::Touch* touch : touches) {
        if (isTouchBlocked() || !sprite) break;
        if (!hits(touch->getLocation(), true) || !callbacks[PictureClickMove]) continue;
        fire(PictureClickMove, touch, event);
        if (swallowTouches && event) event->stopPropagation();
    }
    release();
}

// Does not test isTouchBlocked(), so a picture hidden during the press still learns of the cancel
// and stops repeating. With clickAnyWhere the location does not matter, and a reported cancel
// stops the event even without swallowTouches.
void cPicture::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) {
    if (!sprite) return;
    retain();
    for (engine::Touch* touch : touches) {
        if (!sprite) break;
        if (touch->getID() == pressedTouchId) pressed = false;
        if (!(clickAnyWhere || getTouchBox().containsPoint(touch->getLocation())) || !callbacks[PictureClickCancel])
            continue;
        fire(PictureClickCancel, touch, event);
        if (event) event->stopPropagation();
    }
    release();
}

// ---------------------------------------------------------------------------------------
// Templates

void cPicture::copyMusicFrom(const cPicture* source) {
    // A picture that already has a sound keeps it.
    if (!music && source->music) {
        music = new cMusic(*source->music);
        music->channel = -1;  // the copy has not started anything yet
    }
}

// Turns a deferred picture and its nested ones into loaded ones. The flag is cleared first, so a
// second call does nothing.
void cPicture::load_from_preload() {
    if (!deferred) return;
    deferred = false;
    if (!sprite) createSprite(false);
    for (cPicture* p : pictures) p->load_from_preload();
}

void cPicture::removeNestedPictures() {
    std::vector<cPicture*> old;
    // Emptied before the removal, which may destroy the pictures, so `pictures` does not hold
    // pointers to destroyed ones meanwhile.
    old.swap(pictures);
    for (cPicture* p : old) p->removeFromParent();
}

void cPicture::copySettingsFrom(const cPicture* s) {
    for (const sPictureField* f = sPictureField::begin(); f != sPictureField::end(); ++f)
        std::visit([this, s](auto member) { this->*member = s->*member; }, f->member);
}

// The common part of setPicture (from its third step) and setPictureFromPreload.
void cPicture::copyFromStep3(cPicture* source, bool fromPreload) {
    // Both callers have created a sprite by now, and the code below uses it without a test. The
    // timeline is taken over first and optimised last, at the end of SetParticles, when the nested
    // pictures and particles are in place.
    SetTimeLine(source->timeline);
    blend = source->blend;
    if (blend) {
        blendSrc = source->blendSrc;
        blendDst = source->blendDst;
        sprite->setBlendFunc(engine::BlendFunc{uint32_t(blendSrc), uint32_t(blendDst)});
    }

    // Removes what an earlier applyAlpha call left on a sprite that is being reused.
    sprite->setOpacity(255);
    sprite->setOpacityModifyRGB(false);
    scale = source->scale;
    rotate = source->rotate;
    anchor = source->anchor;
    sprite->setRotation(rotate);
    sprite->setAnchorPoint(anchor);
    rect = source->rect;
    if (!fromPreload) {
        textureFile = source->textureFile;
        // Shares the texture the source has already loaded instead of reading the file again. On
        // the preload path the caller has loaded it from the file.
        if (source->sprite && source->sprite->getTexture()) sprite->setTexture(source->sprite->getTexture());
    }
    sprite->setTextureRect(rect);

    copySettingsFrom(source);

    sprite->setScale(scale.x);
    sprite->setPosition(pos);
    zSort = source->zSort;
    setLocalZOrder(zSort);
    sprite->setLocalZOrder(zSort);

    // Text that the picture already has is kept with its content; only a missing one is created.
    if (source->text && !text) {
        text = new cText();
        text->createFromCText(source->text);
        sprite->addChild(text);
        text->release();
    }

    if (!fromPreload) {
        // The old nested pictures go first, so repeated copying does not pile them up. setPicture
        // below recurses and copies the whole tree.
        removeNestedPictures();
        for (cPicture* sp : source->pictures) {
            cPicture* p = new cPicture();
            p->pos = sp->pos;
            p->setPicture(sp);
            pictures.push_back(p);
            sprite->addChild(p);
            p->release();
        }
    } else {
        for (cPicture* sp : source->pictures) {
            cPicture* p = new cPicture();
            p->setPictureFromPreload(sp);
            pictures.push_back(p);
            sprite->addChild(p);
            p->release();
        }
    }

    SetParticles(source->particles);
    frameTime = 0.f;
}

void cPicture::setPicture(cPicture* source) {
    if (!source || source == this) return;
    if (!sprite) {
        sprite = SpriteUV::CreateUV();
        sprite->setVisible(false);
        addChild(sprite);
    }
    copyMusicFrom(source);
    if (source->deferred) {
        // Loading gives the source a texture that can be shared. It changes the source, which is
        // then hidden at once because it serves only as a template here.
        source->load_from_preload();
        source->hideNowPicture();
    }
    copyFromStep3(source, false);
}

void cPicture::setPictureFromPreload(cPicture* source) {
    // Accepts only a source that is still deferred. Unlike setPicture, it leaves the source
    // untouched and without a sprite, and loads the texture for this picture alone.
    if (!source || source == this || !source->deferred) return;
    copyMusicFrom(source);
    textureFile = source->textureFile;
    animateUV = source->animateUV;
    pos = source->pos;
    rect = source->rect;
    zSort = source->zSort;
    rotate = source->rotate;
    scale = source->scale;
    if (!sprite) {
        createSprite(false);
    } else if (!textureFile.empty()) {
        // If the file cannot be loaded, the sprite is reset to an empty one and the rest of the
        // copy goes on.
        if (!sprite->initWithFile(textureFile)) sprite->init();
        if (animateUV) sprite->setupTexParameters();
    }
    if (!textureFile.empty()) {
        sprite->setPosition(pos);
        sprite->setTextureRect(rect);
        setLocalZOrder(zSort);
        sprite->setLocalZOrder(zSort);
        sprite->setRotation(rotate);
        sprite->setScaleX(scale.x);
        sprite->setScaleY(scale.y);
    }
    copyFromStep3(source, true);
}

void cPicture::SetParticles(const std::vector<sParticle>& list) {
    const std::vector<sParticle> entries = list;  // the list may be our own
    for (sParticle& p : particles)
        if (p.system) p.system->removeFromParent();
    particles.clear();
    for (const sParticle& e : entries) {
        sParticle copy = e;
        // The copied pointer belongs to the source's sprite, so it is cleared. It stays null if
        // there is no sprite or no system can be created, but the entry is kept.
        copy.system = nullptr;
        if (sprite) {
            engine::ParticleSystem* ps = engine::ParticleSystem::create(e.file);
            if (ps) {
                ps->setVisible(false);
                ps->setGlobalZOrder(float(e.zSort));
                ps->setPosition(e.pos);
                ps->setAngle(e.angle);
                ps->setPositionType(engine::ParticleSystem::PositionType::Relative);
                ps->setAutoRemoveOnFinish(false);
                sprite->addChild(ps);
                copy.system = ps;
            }
        }
        particles.push_back(copy);
    }
    timeline.Optimize();
}

void cPicture::SetTimeLine(const cTimeLine& other) {
    // Compared before the assignment overwrites the owner. A timeline taken from another picture
    // is marked as not optimised, since its earlier optimisation was done for that owner.
    bool sameOwner = other.owner == this;
    timeline = other;
    timeline.owner = this;
    if (!sameOwner) timeline.optimized = false;
}
