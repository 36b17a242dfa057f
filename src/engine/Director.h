#pragma once
// Runs the scene: design resolution, visible size, frame interval, the frame loop with its
// scheduler and autorelease pool, background / foreground, and touch conversion.
#include <cstdint>

#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"
#include "engine/Types.h"

namespace engine {
class Scene;

enum class ResolutionPolicy { FixedHeight, ShowAll };

class Director {
public:
    static Director& getInstance();

    // The device's frame size in pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    // Fixed height: the design height stays, the visible design width follows the aspect ratio.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    Size getVisibleSize() const { return visibleSize_; }
    Size getWinSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    // Frame pixels per design unit.
    float getViewScale() const { return viewScale_; }
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    // A point in view pixels (origin top-left) into design space (origin bottom-left).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    // Design to frame pixels (for the renderer).
    AffineTransform designToFrameTransform() const;

    // The director keeps one reference to the running scene.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene) { runWithScene(scene); }
    Scene* getRunningScene() const { return scene_; }

    // One frame: scheduled updates with dt, then the autorelease pool drains.
    // While the frame loop is stopped (background) nothing is updated.
    void mainLoop(float dt);
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    uint64_t getTotalFrames() const { return frames_; }
    // The number of the frame that is running or, between frames (input is dispatched there),
    // of the one about to run: what getTotalFrames() reads during that frame's updates.
    uint64_t getCurrentFrame() const { return inFrame_ ? frames_ : frames_ + 1; }
    float getDeltaTime() const { return dt_; }

    // Renders the running scene into a frame of the device size (with the backend, which
    // then reads its picture back into `frame`).
    void renderFrame(Frame& frame);
    // The backend that draws the frames; null: the software renderer. The caller keeps it
    // alive while it is set.
    void setBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* getBackend() const { return backend_; }

    Scheduler& getScheduler() { return scheduler_; }
    TouchDispatcher& getTouchDispatcher() { return touches_; }
    Renderer& getRenderer() { return renderer_; }

    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // Drops the scene and everything the director holds (between runs and tests).
    void reset();

private:
    Size frameSize_{1334.f, 750.f};
    bool inFrame_ = false;
    Size designSize_{1334.f, 750.f};
    Size visibleSize_{1334.f, 750.f};
    float viewScale_ = 1.f;
    float contentScale_ = 1.f;
    double interval_ = 1.0 / 60.0;
    Scene* scene_ = nullptr;
    bool animating_ = true;
    bool endRequested_ = false;
    uint64_t frames_ = 0;
    float dt_ = 0.f;
    Scheduler scheduler_;
    TouchDispatcher touches_;
    Renderer renderer_;
    RenderBackend* backend_ = nullptr;
};

}  // namespace engine
