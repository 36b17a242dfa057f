#pragma once
// The game embedded in an app: the natives of the activity's side (cJniClasses::kGameNatives),
// which create the game, feed it frames, touches, keys, pause and resume, draw it into the
// caller's buffer and shut it down. One game at a time (the engine is process-wide). The game
// belongs to the thread that created it: calls from any other thread are ignored (and read
// false), since nothing of the engine may be touched from two threads.
//
// Java side (all static):
//   boolean create(String content, Object assets, String save, String lang,
//                  int width, int height, int seed, long now)
//       content: a folder holding hd/, or, with an asset reader `assets` (see cJniClasses),
//       the name of the packaged content's root; save: the writable folder; now: the wall
//       clock at start for a repeatable run (then advancing with frame time), or -1 for the
//       real clock. False (see lastError) when the game cannot start.
//   String lastError()
//   void resize(int width, int height)
//   boolean step(float dt)               one frame; false once the game asked to end
//   boolean drawPixels(int[] argb)       the frame as ARGB ints, rows top to bottom
//                                        (Bitmap.setPixels); false when the array is short
//   boolean drawBuffer(java.nio.ByteBuffer rgba)  the same as RGBA bytes into a direct buffer
//   void touch(int action, int id, float x, float y)  view pixels, origin top-left; action as
//                                        MotionEvent: 0 down, 1 up, 2 move, 3 cancel
//   void key(String name, boolean down)  a keyboard or gamepad key (left right up down space
//                                        x c z esc enter)
//   void back()                          the back key: the pause button while playing
//   void pause() / void resume()         the activity leaves / comes back to the screen
//   String state()                       the game's state as one JSON object
//   void shutdown()
#include <jni.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/HeadlessAudioEngine.h"
#include "engine/Renderer.h"

class cJniAssetReader;

class cJniGame {
public:
    // The largest frame side accepted (pixels).
    static constexpr int kMaxFrameSide = 16384;

    static cJniGame& instance();
    // Binds the natives above to `className`; true when all were bound. No exception is left.
    static bool registerNatives(JNIEnv* env, const char* className);

    bool create(JNIEnv* env, const std::string& content, jobject assets, const std::string& save,
                const std::string& lang, int width, int height, uint32_t seed, int64_t now);
    void shutdown();
    // A game runs, and the caller is its thread.
    bool running() const { return running_.load() && std::this_thread::get_id() == owner_.load(); }
    void resize(int width, int height);
    bool step(float dt);
    // Renders the current frame; null when no game runs.
    const engine::Frame* draw();
    void touch(int action, int id, float x, float y);
    void key(const std::string& name, bool down);
    void back();
    void pause();
    void resume();
    std::string state() const;
    const std::string& lastError() const { return error_; }
    long frames() const { return frames_; }

private:
    cJniGame() = default;

    // Atomic: other threads read them (and are turned away).
    std::atomic<bool> running_{false};
    std::atomic<std::thread::id> owner_{};
    long frames_ = 0;
    std::string error_;
    HeadlessAudioEngine audio_;
    std::unique_ptr<cJniAssetReader> assets_;
    engine::Frame frame_;
};
