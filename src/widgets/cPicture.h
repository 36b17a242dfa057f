#pragma once
// The widget every screen, button, entity and effect is built from: a layer owning one
// SpriteUV, loaded from a "Picture" element, with show / hide transitions, frame animation,
// texture scrolling, a keyframe timeline, particle systems, nested pictures, an optional text,
// a click sound and touch callbacks. Deferred pictures hold settings only and serve as
// templates for setPicture / setPictureFromPreload.
#include <string>
#include <vector>

#include "widgets/cTimeLine.h"
#include "widgets/ePictureClickStatus.h"
#include "engine/Layer.h"
#include "engine/Types.h"
#include "widgets/sParticle.h"

class cXmlNode;
class cText;
class cMusic;
class SpriteUV;

namespace engine {
class EventListenerTouchAllAtOnce;
class Touch;
class EventTouch;
}  // namespace engine

enum eShowState {
    ShowStateShowing = 0,
    ShowStateJelly = 1,
    ShowStateShown = 2,
    ShowStateHiding = 3,
    ShowStateHidden = 4,
    ShowStateWaiting = 5,
};

class cPicture : public engine::Layer {
public:
    // The caller owns the one reference of `new cPicture`; create() hands it to the pool.
    static cPicture* create();
    cPicture();
    ~cPicture() override;

    // Reads the child "Picture" of `parent`; false (nothing changed) when there is none.
    // With `deferred` only the settings are read: no sprite, no particle systems.
    virtual bool loadXML(cXmlNode* parent, bool deferred);
    // Touch events are ignored while not active.
    virtual void activate_action(bool on);
    // Installs the touch listener once (the argument is ignored).
    virtual void setTouchEnabled(bool enabled);

    // --- show / hide machine ---
    void showPicture();
    void hidePicture();
    void hideNowPicture();
    void showPictureAfterAnotherPicture(cPicture* other, float delay);
    // Recomputes the derived show speeds from the show settings.
    void computeShowSpeeds();

    // --- touches ---
    // Installs the listener and stores `callback` for `status` (0..3; others store nothing).
    void setClickUpDownMoveCancell(PictureClickCallback callback, ePictureClickStatus status);
    void setClickAnyWhere(bool on) { clickAnyWhere = on; }
    // World-space box of the sprite merged with its visible descendants.
    engine::Rect getTouchBox() const;
    // True while touches are ignored: picture or parent invisible, or inactive.
    bool isTouchBlocked() const;
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::EventTouch* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::EventTouch* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::EventTouch* event);
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::EventTouch* event);

    // --- frames, flips ---
    void setPlayAnimation(bool play);
    bool isPlayAnimation() const { return playAnimation; }
    void setPictureFrame(int frame);
    void setFlipX(bool flip);
    void setFlipY(bool flip);

    // --- templates ---
    void setPicture(cPicture* source);
    void setPictureFromPreload(cPicture* source);
    void load_from_preload();
    void SetParticles(const std::vector<sParticle>& list);
    void SetTimeLine(const cTimeLine& other);

    void update(float dt) override;
    // A picture that leaves the scene gives up waiting for another (and its hold on it).
    void onExit() override;
    // One step of the show / hide machine (and of a playing timeline).
    void processShowHide(float dt);

    // --- fields (owners set touchRect, repeatWhilePressed, swallowTouches, cull* directly) ---
    engine::Rect touchRect;
    bool touchEnabled = false;
    SpriteUV* sprite = nullptr;
    cText* text = nullptr;
    bool blend = false;
    int blendSrc = 1, blendDst = 1;
    std::vector<sParticle> particles;
    engine::Vec2 pos;
    engine::Vec2 scale{1.f, 1.f};
    int zSort = 0;
    float rotate = 0.f;
    engine::Vec2 anchor{0.5f, 0.5f};
    float alpha = 0.f;
    engine::Rect rect;
    bool flipX = false, flipY = false;
    bool animateUV = false;
    engine::Vec2 directUV;
    float speedUV = 0.f;
    double uvTime = 0.0;
    engine::Vec2 uvOffset;
    bool playAnimation = false;
    int animationCount = 0;
    float animationLength = 0.f;
    bool animationLoop = false;
    engine::Vec2 columnsRows;
    float frameTime = 0.f;
    bool reverse = false;
    bool fixedFrameOn = false;
    int fixedFrame = 0;
    bool repeatWhilePressed = false;
    bool pressed = false;
    int pressedTouchId = -1;  // the touch that set pressed; only its end clears it
    PictureClickCallback callbacks[4] = {nullptr, nullptr, nullptr, nullptr};
    bool clickAnyWhere = false;
    bool swallowTouches = false;
    int showState = ShowStateShown;
    float transitionTime = 0.f;
    float jellyTime = 0.f;
    float maxTimePostShow = 0.25f;
    bool postShow = false;
    cPicture* waitFor = nullptr;  // retained while waiting
    float waitDelay = 0.f;
    float jellySpeed = 20.f;
    float jellyRadius = 0.2f;

    // show and hide settings
    bool changeShowPos = false, changeShowScale = false, changeShowRotate = false,
         changeShowTransporent = false, changeShowScale2 = false;
    float showLengthPos = 0.f, showLengthScale = 0.f, showLengthRotate = 0.f,
          showLengthTransporent = 0.f, showLengthScale2 = 0.f;
    engine::Vec2 showBeginPos;
    engine::Vec2 showBeginScale{1.f, 1.f};
    float showBeginRotate = 0.f;
    float showBeginTransporent = 1.f;
    engine::Vec2 showBeginScale2{1.f, 1.f};
    engine::Vec2 showEndPos;
    engine::Vec2 showEndScale;
    float showEndRotate = 0.f;
    float showEndTransporent = 1.f;
    engine::Vec2 showEndScale2;
    bool changeHidePos = false, changeHideScale = false, changeHideRotate = false,
         changeHideTransporent = false;
    float hideEndTransporent = 1.f;
    // Read and copied, not used by hiding (which replays the show steps backwards).
    engine::Vec2 hideEndPos;
    engine::Vec2 hideEndScale;
    float hideEndRotate = 0.f;
    float hideLengthPos = 0.f, hideLengthScale = 0.f, hideLengthRotate = 0.f,
          hideLengthTransporent = 0.f;
    // derived at load
    engine::Vec2 posDir;
    float posSpeed = 0.f;
    engine::Vec2 scaleSpeed;
    engine::Vec2 scale2Speed;
    float rotateSpeed = 0.f;
    float alphaSpeed = 1.f;

    std::vector<cPicture*> pictures;
    cMusic* music = nullptr;  // owned
    bool inactive = false;
    cTimeLine timeline;
    bool cullEnabled = false;
    const engine::Rect* cullRect = nullptr;  // not owned
    bool deferred = false;
    std::string textureFile;  // "Texture"

    // Copies every setting of the field table (sPictureField) from `source`.
    void copySettingsFrom(const cPicture* source);

private:
    void createSprite(bool withAnchor);
    void applyFlips();
    void applyAlpha(float value);
    void applyTextOpacity(uint8_t opacity);
    void setTextVisible(bool visible);
    void startSteps();
    bool stepShowing(float t);
    bool stepHiding(float t);
    void animateTexture(float dt);
    void animateFrames(float dt);
    void copyFromStep3(cPicture* source, bool fromPreload);
    void clearWait();
    void removeNestedPictures();
    void copyMusicFrom(const cPicture* source);
    bool hits(const engine::Vec2& p, bool withTouchRect) const;
    void fire(int status, engine::Touch* touch, engine::EventTouch* event);

    engine::EventListenerTouchAllAtOnce* listener_ = nullptr;
    // Steps of the current show or hide that are still running.
    bool posActive_ = false, scaleActive_ = false, rotateActive_ = false, alphaActive_ = false,
         scale2Active_ = false;
};
