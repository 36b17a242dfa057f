/*
 * Runs the embedded game behind a table of static native methods. The native functions convert
 * Java strings, arrays and buffers and pass the call on to one cJniGame, which drives the engine's
 * director, touch dispatcher and app delegate. create() has to succeed first; the calls that then
 * reach the engine ask running(), so before create, after shutdown or on another thread they do
 * nothing. Rendering goes into one reused frame, which the two draw natives copy out to the
 * caller.
 */
#include "platform/jni/cJniGame.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>

#include "services/cAdsCallbacks.h"
#include "app/cAppDelegate.h"
#include "platform/jni/cJniAssetReader.h"
#include "platform/jni/cJniBridge.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/TouchDispatcher.h"

namespace {

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string text(JNIEnv* env, jstring s) { return cJniBridge::toUtf8(env, s); }

// ---- the natives -------------------------------------------------------------------------

jboolean JNICALL nativeCreate(JNIEnv* env, jclass, jstring content, jobject assets, jstring save, jstring lang,
                              jint width, jint height, jint seed, jlong now) {
    // Java has no unsigned int, so the seed keeps its bits: -1 arrives as 4294967295.
    return cJniGame::instance().create(env, text(env, content), assets, text(env, save), text(env, lang), width,
                                       height, static_cast<uint32_t>(seed), now)
               ? JNI_TRUE
               : JNI_FALSE;
}

// Does not ask running(), so the reason can be read after a create that failed.
jstring JNICALL nativeLastError(JNIEnv* env, jclass) {
    return cJniBridge::newString(env, cJniGame::instance().lastError());
}

void JNICALL nativeResize(JNIEnv*, jclass, jint width, jint height) { cJniGame::instance().resize(width, height); }

jboolean JNICALL nativeStep(JNIEnv*, jclass, jfloat dt) { return cJniGame::instance().step(dt) ? JNI_TRUE : JNI_FALSE; }

jboolean JNICALL nativeDrawPixels(JNIEnv* env, jclass, jintArray argb) {
    if (!argb) return JNI_FALSE;
    const engine::Frame* frame = cJniGame::instance().draw();
    if (!frame) return JNI_FALSE;
    const size_t count = size_t(frame->width) * size_t(frame->height);
    // The size is known only after drawing; an array that is too short is left untouched.
    if (size_t(env->GetArrayLength(argb)) < count) return JNI_FALSE;
    // One row at a time through a small buffer: no copy of the whole frame on the heap.
    static std::vector<jint> row;
    row.resize(size_t(frame->width));
    const uint8_t* p = frame->rgba.data();
    for (int y = 0; y < frame->height; ++y) {
        // RGBA bytes are packed by value, whatever the byte order of the machine: 11 22 33 FF
        // (hex) becomes 0xFF112233.
        for (int x = 0; x < frame->width; ++x, p += 4)
            row[size_t(x)] = jint((uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
        env->SetIntArrayRegion(argb, jsize(y) * frame->width, frame->width, row.data());
    }
    // The check does not clear an exception, so one raised by the copy still reaches the Java
    // caller.
    return env->ExceptionCheck() ? JNI_FALSE : JNI_TRUE;
}

jboolean JNICALL nativeDrawBuffer(JNIEnv* env, jclass, jobject buffer) {
    if (!buffer) return JNI_FALSE;
    // For a buffer that is not direct, JNI gives a null address or a capacity of -1.
    void* address = env->GetDirectBufferAddress(buffer);
    const jlong capacity = env->GetDirectBufferCapacity(buffer);
    if (!address || capacity < 0) return JNI_FALSE;
    const engine::Frame* frame = cJniGame::instance().draw();
    if (!frame || size_t(capacity) < frame->rgba.size()) return JNI_FALSE;
    // Copies to the buffer's start; its Java position and limit are neither read nor moved.
    std::memcpy(address, frame->rgba.data(), frame->rgba.size());
    return JNI_TRUE;
}

void JNICALL nativeTouch(JNIEnv*, jclass, jint action, jint id, jfloat x, jfloat y) {
    cJniGame::instance().touch(action, id, x, y);
}

void JNICALL nativeKey(JNIEnv* env, jclass, jstring name, jboolean down) {
    cJniGame::instance().key(text(env, name), down == JNI_TRUE);
}

void JNICALL nativeBack(JNIEnv*, jclass) { cJniGame::instance().back(); }
void JNICALL nativePause(JNIEnv*, jclass) { cJniGame::instance().pause(); }
void JNICALL nativeResume(JNIEnv*, jclass) { cJniGame::instance().resume(); }

jstring JNICALL nativeState(JNIEnv* env, jclass) { return cJniBridge::newString(env, cJniGame::instance().state()); }

void JNICALL nativeShutdown(JNIEnv*, jclass) { cJniGame::instance().shutdown(); }

}  // namespace

cJniGame& cJniGame::instance() {
    static cJniGame game;
    return game;
}

// Works on the class named by a slash-separated path. A failed lookup raises a Java exception,
// which is cleared here so that the caller can go on with other JNI calls.
bool cJniGame::registerNatives(JNIEnv* env, const char* className) {
    if (!env || env->ExceptionCheck() || !className) return false;
    jclass cls = env->FindClass(className);
    if (env->ExceptionCheck() || !cls) {
        env->ExceptionClear();
        if (cls) env->DeleteLocalRef(cls);
        return false;
    }
    // Names and signatures must match the Java declarations exactly, or RegisterNatives fails.
    // (IIFF)V, for one, is two ints and two floats returning void, in the order nativeTouch takes
    // them after its env and class.
    static const JNINativeMethod natives[] = {
        {const_cast<char*>("create"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/Object;Ljava/lang/String;Ljava/lang/String;IIIJ)Z"),
         reinterpret_cast<void*>(&nativeCreate)},
        {const_cast<char*>("lastError"), const_cast<char*>("()Ljava/lang/String;"),
         reinterpret_cast<void*>(&nativeLastError)},
        {const_cast<char*>("resize"), const_cast<char*>("(II)V"), reinterpret_cast<void*>(&nativeResize)},
        {const_cast<char*>("step"), const_cast<char*>("(F)Z"), reinterpret_cast<void*>(&nativeStep)},
        {const_cast<char*>("drawPixels"), const_cast<char*>("([I)Z"), reinterpret_cast<void*>(&nativeDrawPixels)},
        {const_cast<char*>("drawBuffer"), const_cast<char*>("(Ljava/nio/ByteBuffer;)Z"),
         reinterpret_cast<void*>(&nativeDrawBuffer)},
        {const_cast<char*>("touch"), const_cast<char*>("(IIFF)V"), reinterpret_cast<void*>(&nativeTouch)},
        {const_cast<char*>("key"), const_cast<char*>("(Ljava/lang/String;Z)V"), reinterpret_cast<void*>(&nativeKey)},
        {const_cast<char*>("back"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeBack)},
        {const_cast<char*>("pause"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativePause)},
        {const_cast<char*>("resume"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeResume)},
        {const_cast<char*>("state"), const_cast<char*>("()Ljava/lang/String;"), reinterpret_cast<void*>(&nativeState)},
        {const_cast<char*>("shutdown"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeShutdown)},
    };
    const bool ok = env->RegisterNatives(cls, natives, sizeof natives / sizeof natives[0]) == JNI_OK &&
                    !env->ExceptionCheck();
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return ok;
}

// Checks the arguments, points the engine's services at them, then launches the app delegate. A
// game already running on this thread is shut down before the checks, so a create that fails
// leaves no game running.
bool cJniGame::create(JNIEnv* env, const std::string& content, jobject assets, const std::string& save,
                      const std::string& lang, int width, int height, uint32_t seed, int64_t now) {
    // The flag is set but running() says no: the owner is another thread, and its game must not be
    // touched.
    if (running_ && !running()) {
        error_ = "the game runs on another thread";
        return false;
    }
    if (running_) shutdown();
    error_.clear();
    // The limit itself is allowed: a side of 16384 passes, 16385 does not.
    if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) {
        error_ = "frame size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return false;
    }
    if (content.empty()) {
        error_ = "no content root given";
        return false;
    }
    std::unique_ptr<cJniAssetReader> reader;
    if (assets) {
        reader.reset(cJniAssetReader::create(env, assets));
        if (!reader) {
            error_ = "the asset reader has no byte[] read(String) or boolean isFile(String)";
            return false;
        }
        // With a reader there is no folder to stat, so one known file stands as proof that the
        // content can be reached.
        if (!reader->isFile("hd/xml/datag.xml")) {
            error_ = "the packaged content has no hd/xml/datag.xml";
            return false;
        }
    } else if (!isDirectory(content + "/hd")) {
        error_ = "content root '" + content + "' does not exist or has no hd/ folder";
        return false;
    }
    if (save.empty()) {
        error_ = "no save folder given";
        return false;
    }

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setContentRoot(content);
    // FileUtils gets a raw pointer while the unique_ptr keeps ownership. Without `assets` it is
    // null, which also replaces any reader set earlier.
    files.setContentReader(reader.get());
    files.setWritablePath(save);
    if (!isDirectory(save)) {
        // The reader is freed on return, so FileUtils must let go of it first.
        files.setContentReader(nullptr);
        error_ = "cannot create save folder " + save;
        return false;
    }
    // Moving the unique_ptr does not move the reader, so the pointer given to FileUtils stays
    // valid.
    assets_ = std::move(reader);
    engine::Application::getInstance().setLanguageCode(lang.empty() ? "en" : lang);
    // Zero is a valid simulated start; just negative values choose the real clock.
    if (now >= 0)
        engine::Clock::useSimulated(now);
    else
        engine::Clock::useRealClock();
    engine::Random::seed(seed);
    engine::AudioEngine::install(&audio_);
    cAdsCallbacks::clearPending();

    engine::Director& director = engine::Director::getInstance();
    // The delegate launches on a freshly reset director that already has its frame size.
    director.reset();
    director.setFrameSize(float(width), float(height));
    cAppDelegate::applicationDidFinishLaunching();
    frames_ = 0;
    // The owner is stored before the flag. The other way round, a thread that owned an earlier
    // game could for a moment pass running(). Until the flag is set, calls made during the launch
    // are ignored.
    owner_ = std::this_thread::get_id();
    running_ = true;
    return true;
}

void cJniGame::shutdown() {
    if (!running()) return;
    // Cleared first, so a call coming back in during the teardown is ignored and a second shutdown
    // does nothing.
    running_ = false;
    cAppDelegate::shutdown();
    engine::Director::getInstance().reset();
    // The audio engine stays installed until the delegate and the director are done.
    engine::AudioEngine::install(nullptr);
    cAdsCallbacks::clearPending();
    // FileUtils drops its pointer before the reader is freed.
    engine::FileUtils::getInstance().setContentReader(nullptr);
    assets_.reset();
}

void cJniGame::resize(int width, int height) {
    // A size out of range is ignored and the previous one stays.
    if (!running() || width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) return;
    engine::Director::getInstance().setFrameSize(float(width), float(height));
}

bool cJniGame::step(float dt) {
    if (!running()) return false;
    // NaN fails every comparison, so the negated test catches it along with negatives. The frame
    // still runs and is counted, with a dt of 0.
    if (!(dt >= 0.f) || !std::isfinite(dt)) dt = 0.f;  // NaN, infinite or negative: no time passes
    engine::Director& director = engine::Director::getInstance();
    director.mainLoop(dt);
    ++frames_;
    // The end is reported after the frame has run; the game stays alive until shutdown() is
    // called.
    return !director.isEndRequested();
}

// The result points at frame_, so the next draw overwrites it.
const engine::Frame* cJniGame::draw() {
    if (!running()) return nullptr;
    engine::Director::getInstance().renderFrame(frame_);
    return &frame_;
}

void cJniGame::touch(int action, int id, float x, float y) {
    // A NaN or infinite position would go straight into the coordinate conversion, so the event is
    // dropped.
    if (!running() || !std::isfinite(x) || !std::isfinite(y)) return;
    engine::Director& director = engine::Director::getInstance();
    // View pixels become engine points here, and the dispatcher receives just those.
    const engine::Vec2 at = director.convertToGL(engine::Vec2(x, y));
    engine::TouchDispatcher& touches = director.getTouchDispatcher();
    switch (action) {
        case 0: touches.touchDown(id, at); break;
        case 1: touches.touchUp(id, at); break;
        case 2: touches.touchMove(id, at); break;
        case 3: touches.touchCancel(id, at); break;
        default: break;  // not a touch action
    }
}

void cJniGame::key(const std::string& name, bool down) {
    if (running()) cAppDelegate::onKey(name, down);
}

void cJniGame::back() {
    if (!running()) return;
    // Down and up go together, so the key is not left held.
    cAppDelegate::onKey("esc", true);
    cAppDelegate::onKey("esc", false);
}

void cJniGame::pause() {
    if (running()) cAppDelegate::applicationDidEnterBackground();
}

void cJniGame::resume() {
    if (running()) cAppDelegate::applicationWillEnterForeground();
}

// "null" is itself valid JSON, so the caller can parse the answer without a game too.
std::string cJniGame::state() const { return running() ? cAppDelegate::stateJson(frames_) : "null"; }
