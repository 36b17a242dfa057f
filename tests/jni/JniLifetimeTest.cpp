// The library's load and unload, callbacks and Java errors while other threads are busy: what
// the Java side of an app may do at any moment. Run under ThreadSanitizer too (test_jni_tsan).
#include <gtest/gtest.h>

#ifdef EGG_HAVE_JNI

#include <jni.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "JvmForTests.h"
#include "services/cAdsCallbacks.h"
#include "platform/jni/cJniAssetReader.h"
#include "platform/jni/cJniBridge.h"
#include "platform/jni/cJniEntry.h"
#include "core/cPlatformBridge.h"

namespace {

// Runs the library's JNI side against a real JVM. A test loads it with cJniEntry::onLoad, then
// calls out to Java through cPlatformBridge, or has Java post callbacks that wait in cAdsCallbacks
// until dispatchPending hands them to the installed object. Counting is that object and tallies
// what reaches it, rewards apart from the rest. The queue and the installed object outlive a
// single test, so the fixture resets them around each one. The counters are plain ints, so
// callbacks must arrive on the dispatching thread, and a test reads them once that thread is
// joined.
class Counting : public cAdsCallbacks {
public:
    void BannerLoadedCompleate() override { ++seen; }
    void BannerLoadedFails() override { ++seen; }
    void ClickOnBanner() override { ++seen; }
    void giveRewards() override { ++rewards; }
    int seen = 0, rewards = 0;
};

// A JNIEnv belongs to one thread and this one is the main thread's, so worker threads must go
// through the bridge instead.
JNIEnv* env() { return jvmEnvForTests(); }

// A static Java method of the test's classes, (String)Z or (String,int,int)I.
bool fire(const char* name) {
    jclass c = env()->FindClass("KivAds");
    jmethodID m = c ? env()->GetStaticMethodID(c, "fire", "(Ljava/lang/String;)Z") : nullptr;
    jstring s = env()->NewStringUTF(name);
    // With no class or no method the call is skipped and the result reads as false.
    const jboolean r = m ? env()->CallStaticBooleanMethod(c, m, s) : JNI_FALSE;
    // An exception left pending would disturb the next JNI call and fail the check in TearDown.
    if (env()->ExceptionCheck()) env()->ExceptionClear();
    // The main thread does not return to Java between calls, so the JVM would not free these local
    // references by itself.
    env()->DeleteLocalRef(s);
    if (c) env()->DeleteLocalRef(c);
    return r == JNI_TRUE;
}

// Hands Java a thread count and a number of calls per thread, and returns the total Java reports.
// -1 means the class or method was not found, which no expected total equals.
int fireFromThreads(const char* name, int threads, int each) {
    jclass c = env()->FindClass("KivAds");
    jmethodID m = c ? env()->GetStaticMethodID(c, "fireFromThreads", "(Ljava/lang/String;II)I") : nullptr;
    jstring s = env()->NewStringUTF(name);
    const jint r = m ? env()->CallStaticIntMethod(c, m, s, threads, each) : -1;
    if (env()->ExceptionCheck()) {
        // The trace is printed before the clear, since afterwards there is no throwable left to
        // describe.
        env()->ExceptionDescribe();
        env()->ExceptionClear();
    }
    env()->DeleteLocalRef(s);
    if (c) env()->DeleteLocalRef(c);
    return r;
}

class JniLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(jvmForTests(), nullptr);
        cAdsCallbacks::clearPending();
        // Drops what earlier tests made the JVM print, so that TearDown judges this test's output
        // alone.
        takeJvmOutputForTests();
    }
    void TearDown() override {
        cJniEntry::onUnload();
        // The Counting objects are locals of the test body and are already destroyed here, so no
        // pointer to one may stay installed for the next test.
        cAdsCallbacks::install(nullptr);
        cAdsCallbacks::clearPending();
        EXPECT_FALSE(env()->ExceptionCheck());
        // The JVM reports JNI misuse as text and not as a test failure, so its output is searched
        // for it.
        const std::string jvm = takeJvmOutputForTests();
        EXPECT_EQ(jvm.find("WARNING"), std::string::npos) << jvm;
        EXPECT_EQ(jvm.find("FATAL"), std::string::npos) << jvm;
    }
};

TEST_F(JniLifetime, UnloadAndLoadWhileOtherThreadsCallThroughTheBridge) {
    ASSERT_EQ(cJniEntry::onLoad(jvmForTests()), JNI_VERSION_1_6);
    std::atomic<bool> stop{false};
    std::atomic<long> calls{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            // Each call stays inside Java for a moment, so unloads land in the middle of calls.
            while (!stop.load()) {
                // The results are ignored in this loop: a call may fall in the gap between unload
                // and load, where false is a proper answer. What is tested is that neither a crash
                // nor a race comes of it.
                cPlatformBridge::get()->callStaticVoid("BridgeProbe", "slow", "(Ljava/lang/String;)V",
                                                       {i % 2 ? "1" : "0"});
                bool r = false;
                cPlatformBridge::get()->callStaticBool("KivGDPR", "GDRPEnable", "()Z", {}, r);
                calls.fetch_add(1);
            }
        });
    for (int round = 0; round < 60; ++round) {
        // The pauses give the workers time to enter Java with the library loaded, and then to call
        // while it is unloaded: 60 rounds of at least 3 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        cJniEntry::onUnload();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(cJniEntry::onLoad(jvmForTests()), JNI_VERSION_1_6);
    }
    stop.store(true);
    for (auto& t : threads) t.join();
    // Without this the test could pass with no worker ever having completed a call.
    EXPECT_GT(calls.load(), 0);
    // Still a working bridge after all that.
    bool answer = true;
    EXPECT_TRUE(cPlatformBridge::get()->callStaticBool("KivGDPR", "GDRPEnable", "()Z", {}, answer));
}

TEST_F(JniLifetime, UnloadedLibraryAnswersFalseToThreadsStillHoldingTheBridge) {
    ASSERT_EQ(cJniEntry::onLoad(jvmForTests()), JNI_VERSION_1_6);
    // The pointer is taken while loaded and used after the unload, so the bridge object must
    // outlive onUnload and refuse calls.
    cPlatformBridge* held = cPlatformBridge::get();
    cJniEntry::onUnload();
    bool r = true;
    EXPECT_FALSE(held->callStaticBool("KivGDPR", "GDRPEnable", "()Z", {}, r));
    EXPECT_FALSE(held->callStaticVoid("KivFireBase", "send_event", "(Ljava/lang/String;Ljava/lang/String;)V", {"a", "b"}));
}

TEST_F(JniLifetime, CallbacksQueuedBeforeAnUnloadAreNotDeliveredAfterTheNextLoad) {
    ASSERT_EQ(cJniEntry::onLoad(jvmForTests()), JNI_VERSION_1_6);
    Counting oldGame;
    cAdsCallbacks::install(&oldGame);
    EXPECT_TRUE(fire("giveRewards"));
    EXPECT_TRUE(fire("ClickOnBanner"));
    cJniEntry::onUnload();
    ASSERT_EQ(cJniEntry::onLoad(jvmForTests()), JNI_VERSION_1_6);
    Counting newGame;
    cAdsCallbacks::install(&newGame);
    // Both queued callbacks must have been discarded by the unload or the load; otherwise the new
    // game would be paid a reward earned in the old one.
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 0);
    EXPECT_EQ(newGame.rewards + newGame.seen, 0);
    EXPECT_EQ(oldGame.rewards + oldGame.seen, 0);
    // The new game's own callbacks arrive.
    EXPECT_TRUE(fire("giveRewards"));
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 1);
    EXPECT_EQ(newGame.rewards, 1);
}

TEST_F(JniLifetime, CallbacksAfterTheGameHasGoneAreDropped) {
    ASSERT_EQ(cJniEntry::onLoad(jvmForTests()), JNI_VERSION_1_6);
    {
        Counting game;
        cAdsCallbacks::install(&game);
    }  // the game ends; the Java side still calls back
    EXPECT_TRUE(fire("giveRewards"));
    // The return value counts callbacks taken off the queue, not those delivered, so it is 1 with
    // nobody to receive it.
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 1);  // taken and dropped
    Counting next;
    cAdsCallbacks::install(&next);
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 0);
    EXPECT_EQ(next.rewards, 0);
}

TEST_F(JniLifetime, ManyJavaThreadsCallingBackWhileTheGameDispatches) {
    ASSERT_EQ(cJniEntry::onLoad(jvmForTests()), JNI_VERSION_1_6);
    Counting game;
    cAdsCallbacks::install(&game);
    std::atomic<bool> stop{false};
    std::atomic<int> taken{0};
    // The game's thread dispatches while Java's threads post.
    std::thread gameThread([&] {
        while (!stop.load()) taken.fetch_add(cAdsCallbacks::dispatchPending());
    });
    const int fired = fireFromThreads("giveRewards", 6, 300);
    stop.store(true);
    gameThread.join();
    // Callbacks posted after the game thread's last pass are still queued, so one more dispatch is
    // needed before the totals are compared. 6 threads with 300 calls make 1800, which also needs
    // the backlog to stay within kMaxPending.
    taken.fetch_add(cAdsCallbacks::dispatchPending());
    EXPECT_EQ(fired, 1800);
    EXPECT_EQ(taken.load(), 1800);
    EXPECT_EQ(game.rewards, 1800);
}

TEST_F(JniLifetime, AFloodOfCallbacksIsBounded) {
    ASSERT_EQ(cJniEntry::onLoad(jvmForTests()), JNI_VERSION_1_6);
    Counting game;
    cAdsCallbacks::install(&game);
    // Nothing dispatches meanwhile, so 4 threads with kMaxPending / 2 calls post twice what the
    // queue holds. The surplus is dropped without Java being told.
    const int fired = fireFromThreads("ClickOnBanner", 4, cAdsCallbacks::kMaxPending / 2);
    EXPECT_EQ(fired, 2 * cAdsCallbacks::kMaxPending);  // every call returned normally
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), cAdsCallbacks::kMaxPending);
    EXPECT_EQ(game.seen, cAdsCallbacks::kMaxPending);
}

TEST_F(JniLifetime, JavaErrorsReadAsFalseAndLeaveNothingPending) {
    ASSERT_EQ(cJniEntry::onLoad(jvmForTests()), JNI_VERSION_1_6);
    std::vector<std::thread> threads;
    std::atomic<int> falses{0}, answered{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 50; ++k) {
                bool r = true;
                if (!cPlatformBridge::get()->callStaticVoid("BridgeProbe", "error", "(Ljava/lang/String;)V", {"boom"}))
                    falses.fetch_add(1);
                if (!cPlatformBridge::get()->callStaticBool("BridgeProbe", "errorBool", "()Z", {}, r)) falses.fetch_add(1);
                // The thread's next call goes through as if nothing had happened.
                bool consent = true;
                if (cPlatformBridge::get()->callStaticBool("KivGDPR", "GDRPEnable", "()Z", {}, consent))
                    answered.fetch_add(1);
            }
        });
    for (auto& t : threads) t.join();
    // Each of the 4 threads makes 50 rounds with two failing calls, 400 in all, and one good call
    // per round, 200 in all.
    EXPECT_EQ(falses.load(), 4 * 50 * 2);
    EXPECT_EQ(answered.load(), 4 * 50);
    EXPECT_FALSE(env()->ExceptionCheck());
}

TEST_F(JniLifetime, AssetReaderThatThrowsReadsAsMissing) {
    jclass c = env()->FindClass("ThrowingAssets");
    ASSERT_NE(c, nullptr);
    jmethodID ctor = env()->GetMethodID(c, "<init>", "()V");
    jobject reader = env()->NewObject(c, ctor);
    ASSERT_NE(reader, nullptr);
    std::unique_ptr<cJniAssetReader> assets(cJniAssetReader::create(env(), reader));
    ASSERT_NE(assets, nullptr);
    // The buffer starts filled, so finding it empty shows that a failed read clears it and does
    // not leave old bytes behind.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(assets->read("hd/xml/board.xml", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(assets->isFile("hd/xml/board.xml"));
    EXPECT_FALSE(env()->ExceptionCheck());
    // An object without the two methods is no reader.
    jstring notAReader = env()->NewStringUTF("x");
    // The failed method lookup raises a Java exception, which create must clear before it returns
    // null.
    EXPECT_EQ(cJniAssetReader::create(env(), notAReader), nullptr);
    EXPECT_FALSE(env()->ExceptionCheck());
    env()->DeleteLocalRef(notAReader);
    env()->DeleteLocalRef(reader);
    env()->DeleteLocalRef(c);
}

}  // namespace

#endif
