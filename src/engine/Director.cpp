/*
 * Drives one running scene through its frames: mainLoop advances time, scheduler and audio and
 * then drains the autorelease pool, while renderFrame draws separately. Frame size and design size
 * together give a view scale, which touch conversion and the render transform share.
 */
#include "engine/Director.h"

#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/Clock.h"
#include "engine/Scene.h"

namespace engine {

Director& Director::getInstance() {
    static Director director;
    return director;
}

void Director::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    setDesignResolutionSize(designSize_.width, designSize_.height, ResolutionPolicy::FixedHeight);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = Size(width, height);
    if (frameSize_.width <= 0.f || frameSize_.height <= 0.f || height <= 0.f) {
        visibleSize_ = designSize_;
        viewScale_ = 1.f;
        return;
    }
    // A 1920x1080 frame with a design height of 750 gives 1.44, and with FixedHeight a visible
    // width of about 1333.
    viewScale_ = frameSize_.height / height;
    if (policy == ResolutionPolicy::FixedHeight)
        visibleSize_ = Size(frameSize_.width / viewScale_, height);
    else
        visibleSize_ = designSize_;
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    return Vec2(viewPoint.x / viewScale_, (frameSize_.height - viewPoint.y) / viewScale_);
}

AffineTransform Director::designToFrameTransform() const {
    // Design y goes up, frame rows go down.
    AffineTransform t;
    t.a = viewScale_;
    t.d = -viewScale_;
    t.ty = frameSize_.height;
    return t;
}

void Director::runWithScene(Scene* scene) {
    if (scene == scene_) return;
    // Retained before the old scene exits and is released, so the new one survives if that
    // teardown drops its other references.
    if (scene) scene->retain();
    if (scene_) {
        if (scene_->isRunning()) scene_->onExit();
        scene_->release();
    }
    scene_ = scene;
    if (scene_) scene_->onEnter();
}

void Director::mainLoop(float dt) {
    ++frames_;
    inFrame_ = true;
    dt_ = dt;
    if (animating_) {
        // The clock moves first, so callbacks run by the scheduler already read this frame's time.
        if (Clock::isSimulated()) Clock::advance(dt);
        scheduler_.update(dt);
        AudioEngine::get()->advance(dt);
    }
    // Drained even while animation is stopped, as the frame count also goes on.
    AutoreleasePool::current().clear();
    inFrame_ = false;
}

void Director::renderFrame(Frame& frame) {
    frame.resize(int(frameSize_.width + 0.5f), int(frameSize_.height + 0.5f));
    if (!backend_) {
        renderer_.renderScene(scene_, frame, designToFrameTransform());
        return;
    }
    renderer_.renderScene(scene_, *backend_, frame.width, frame.height, designToFrameTransform(),
                          Color4B(0, 0, 0, 255), &frame);
}

void Director::reset() {
    // The scene exits first, so whatever its onExit autoreleases is freed by the pool clear below.
    runWithScene(nullptr);
    touches_.removeAll();
    AutoreleasePool::current().clear();
    animating_ = true;
    endRequested_ = false;
    frames_ = 0;
    inFrame_ = false;
    backend_ = nullptr;
}

}  // namespace engine
