// The whole game driven from Java through the embedding natives, as an app's activity drives
// it: start-up, taps through the menus into level 1, its solution played as touches, a frame
// read into a Java array. Events, end state and frame must be those of `egg run` playing the
// same touches.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/ImageIO.h"
#include "support/EggRun.h"
#include "support/TempDir.h"

#ifdef EGG_HAVE_JNI
#include <jni.h>

#include "JvmForTests.h"
#include "platform/jni/cJniEntry.h"
#include "platform/jni/cJniGame.h"
#endif

namespace {

const char* const kContent = EGG_SOURCE_DIR "/content";
// Both players get this count, and kShotFrame must stay below it for the shot to be taken.
constexpr int kFrames = 3000;
constexpr int kShotFrame = 1200;

// Level 1 from a fresh start: the easy button of the season screen, the first level icon, then
// the level's solution (which counts from a level started at frame 121; here it starts 50
// frames later).
std::string levelOneFromTheMenus() {
    // Each solution line keeps its text and gets a later frame number: "200 tap 5 6" would become
    // "250 tap 5 6". If the file cannot be opened, only the two menu taps are returned, and the
    // LevelEnd_1 check then fails.
    std::ifstream in(EGG_SOURCE_DIR "/tests/solutions/w1_l01.input");
    std::ostringstream out;
    out << "130 tap 797 250\n170 tap 430 670\n";
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        long frame;
        if (line.empty() || line[0] == '#' || !(words >> frame)) continue;
        std::string rest;
        std::getline(words, rest);
        // rest still begins with the space that followed the number, so none is added here.
        out << frame + 50 << rest << "\n";
    }
    return out.str();
}

struct ActivityRun {
    explicit ActivityRun(const std::string& name) : dir(name) {}
    TempDir dir;
    std::string path(const char* f) const { return (dir.path() / f).string(); }
};

// `egg run` with the touches the activity played; its files beside the activity's.
void expectSameAsEggRun(const ActivityRun& java) {
    // The replay uses the touches the activity wrote down while playing, not the script it was
    // given.
    const std::string played = java.path("played.input");
    ASSERT_TRUE(std::filesystem::exists(played));
    // A second directory, because both runs use the same file names for their outputs.
    ActivityRun egg("egg_activity_run");
    // activityArgs passes no language, size, seed or clock, so the values here have to match those
    // the Java side uses by itself; a change on one side alone breaks the comparison.
    EggResult r = runEgg("run --content " + shellQuote(kContent) + " --save " + shellQuote(egg.path("save")) +
                         " --lang en --size 1334x750 --seed 1 --now 1700000000 --frames " + std::to_string(kFrames) +
                         " --input " + shellQuote(played) + " --events " + shellQuote(egg.path("events.jsonl")) +
                         " --state " + shellQuote(egg.path("state.json")) + " --shot " +
                         std::to_string(kShotFrame) + ":" + shellQuote(egg.path("shot.png")));
    ASSERT_EQ(r.status, 0) << r.output;

    const std::string events = readFile(java.path("events.jsonl"));
    // Equality alone would also hold if both runs stayed in the menus, so the level's start and
    // end are looked for first.
    EXPECT_NE(events.find("\"name\":\"LevelStart_1\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"name\":\"LevelEnd_1\""), std::string::npos) << "level 1 not won through Java";
    EXPECT_EQ(events, readFile(egg.path("events.jsonl")));
    EXPECT_EQ(readFile(java.path("state.json")), readFile(egg.path("state.json")));

    engine::Image a, b;
    ASSERT_TRUE(engine::ImageIO::load(java.path("shot.png"), a));
    ASSERT_TRUE(engine::ImageIO::load(egg.path("shot.png"), b));
    ASSERT_EQ(a.width, 1334);
    ASSERT_EQ(a.height, 750);
    ASSERT_EQ(b.width, a.width);
    ASSERT_EQ(b.height, a.height);
    size_t differing = 0;
    // Counts colour channels, not pixels. The size checks above keep the index within b as well.
    for (size_t i = 0; i < a.rgba.size(); ++i) differing += a.rgba[i] != b.rgba[i];
    EXPECT_EQ(differing, 0u) << "the frame read through Java differs from egg run's shot";
}

std::vector<std::string> activityArgs(const ActivityRun& run, bool assets) {
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before any activity opens it.
    std::ofstream(run.path("script.input")) << levelOneFromTheMenus();
    std::vector<std::string> args = {"--content", kContent, "--save", run.path("save"),
                                     "--script", run.path("script.input"), "--frames", std::to_string(kFrames),
                                     "--events", run.path("events.jsonl"), "--state", run.path("state.json"),
                                     "--shot", std::to_string(kShotFrame) + ":" + run.path("shot.png"),
                                     "--played", run.path("played.input")};
    if (assets) args.push_back("--assets");
    return args;
}

#ifdef EGG_HAVE_JNI

// TestActivity.run(args) in this process's JVM, the natives bound by the library's load.
int runActivityInProcess(const std::vector<std::string>& args) {
    JNIEnv* env = jvmEnvForTests();
    jclass activity = env->FindClass("org/eggcore/test/TestActivity");
    jclass string = env->FindClass("java/lang/String");
    // A failed lookup leaves a Java exception pending. It is printed and cleared so that later JNI
    // calls in this process can work.
    if (!activity || !string) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        return -1;
    }
    jobjectArray array = env->NewObjectArray(jsize(args.size()), string, nullptr);
    for (size_t i = 0; i < args.size(); ++i) {
        jstring s = env->NewStringUTF(args[i].c_str());
        env->SetObjectArrayElement(array, jsize(i), s);
        // The array keeps the string alive, so the local reference can go at once instead of
        // piling up, one per argument.
        env->DeleteLocalRef(s);
    }
    jmethodID run = env->GetStaticMethodID(activity, "run", "([Ljava/lang/String;)I");
    // A missing method gives a null id and a pending exception, so the call is skipped and the
    // check below reports the failure.
    jint status = run ? env->CallStaticIntMethod(activity, run, array) : -1;
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        // After a throw the returned int means nothing, so it is replaced by a failure status.
        status = -1;
    }
    env->DeleteLocalRef(array);
    env->DeleteLocalRef(string);
    env->DeleteLocalRef(activity);
    return status;
}

class Activity : public ::testing::Test {
protected:
    // The load hook is called directly, as no System.loadLibrary does it in this process; it must
    // answer with the JNI version it needs.
    void SetUp() override { ASSERT_EQ(cJniEntry::onLoad(jvmForTests()), JNI_VERSION_1_6); }
    void TearDown() override {
        // The game is a single shared instance, so it is shut down even when a test stopped
        // halfway, and before the natives are unloaded.
        cJniGame::instance().shutdown();
        cJniEntry::onUnload();
    }
};

TEST_F(Activity, PlaysLevelOneFromPackagedAssetsLikeEggRun) {
    ActivityRun java("egg_activity_java");
    ASSERT_EQ(runActivityInProcess(activityArgs(java, true)), 0);
    expectSameAsEggRun(java);
}

TEST_F(Activity, NativesRefuseBadCallsAndWorkOnlyWhileAGameRuns) {
    cJniGame& game = cJniGame::instance();
    TempDir save("egg_activity_bad");
    JNIEnv* env = jvmEnvForTests();
    // No game yet: nothing happens, nothing crashes.
    EXPECT_FALSE(game.step(1.f / 60.f));
    EXPECT_EQ(game.draw(), nullptr);
    game.touch(0, 1, 10.f, 10.f);
    game.back();
    EXPECT_EQ(game.state(), "null");
    struct Bad {
        std::string content;
        int width, height;
        const char* error;
    };
    // Each row spoils one argument and names a piece of the message that lastError() must then
    // contain.
    const Bad bad[] = {
        {kContent, 0, 750, "frame size"},
        {kContent, 1334, -1, "frame size"},
        {kContent, 100000, 750, "frame size"},
        {"", 1334, 750, "no content"},
        {save.str() + "/nowhere", 1334, 750, "no hd/ folder"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(game.create(env, b.content, nullptr, save.str(), "en", b.width, b.height, 1, 1700000000));
        EXPECT_NE(game.lastError().find(b.error), std::string::npos) << game.lastError();
        EXPECT_FALSE(game.running());
    }
    // The same instance must still start a game after five refusals.
    ASSERT_TRUE(game.create(env, kContent, nullptr, save.str(), "en", 800, 480, 1, 1700000000)) << game.lastError();
    // Time that is not a time does not move the game.
    EXPECT_TRUE(game.step(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(game.step(-1.f));
    // touch returns nothing, so the proof that bad input is harmless is that the ten steps below
    // still succeed.
    game.touch(7, 1, 10.f, 10.f);  // not an action
    game.touch(0, 1, std::numeric_limits<float>::infinity(), 10.f);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(game.step(1.f / 60.f));
    // Another thread is turned away and changes nothing.
    std::thread([&game] {
        // The thread is joined at once, so calls never overlap: what is tested is which thread
        // calls, not a race. Its shutdown() must leave the game running, as checked right after.
        EXPECT_FALSE(game.running());
        EXPECT_FALSE(game.step(1.f / 60.f));
        EXPECT_EQ(game.draw(), nullptr);
        EXPECT_EQ(game.state(), "null");
        game.touch(0, 1, 10.f, 10.f);
        game.shutdown();
    }).join();
    EXPECT_TRUE(game.running());
    const engine::Frame* frame = game.draw();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 800);
    EXPECT_EQ(frame->height, 480);
    game.resize(1334, 750);
    // The frame is fetched again after the resize rather than read through the earlier pointer.
    frame = game.draw();
    EXPECT_EQ(frame->width, 1334);
    game.resize(0, 0);  // ignored
    EXPECT_EQ(game.draw()->width, 1334);
    game.pause();
    game.resume();
    // 12 is the two steps with a bad time plus the ten of 1/60 s. The other thread's step, the
    // draws, the resizes and the pause add nothing.
    EXPECT_NE(game.state().find("\"frame\":12"), std::string::npos) << game.state();
    game.shutdown();
    EXPECT_FALSE(game.running());
    EXPECT_EQ(game.draw(), nullptr);
}

#endif

// The same activity in a JVM of its own that loads libeggcore.so with System.loadLibrary, as
// an app does (built with EGG_SHARED=ON).
TEST(SharedLibrary, LoadedBySystemLoadLibraryPlaysLevelOneLikeEggRun) {
#if defined(EGG_SHARED_LIBRARY_DIR) && defined(EGG_JAVA_COMMAND) && defined(EGG_JNI_CLASS_DIR)
    ActivityRun java("egg_activity_shared");
    // The library path is where System.loadLibrary looks for the library. Paths are quoted because
    // the whole line goes through a shell.
    std::string cmd = shellQuote(EGG_JAVA_COMMAND) + " -Xshare:off -Djava.awt.headless=true -Djava.library.path=" +
                      shellQuote(EGG_SHARED_LIBRARY_DIR) + " -cp " + shellQuote(EGG_JNI_CLASS_DIR) +
                      " org.eggcore.test.TestActivity";
    for (const std::string& a : activityArgs(java, false)) cmd += " " + shellQuote(a);
    // popen reads only standard output, so errors are merged into it and appear in the failure
    // message.
    cmd += " 2>&1";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    // The output has been read to its end by now, so the child cannot be stuck on a full pipe. The
    // result is a wait status: the exit code counts only if the process exited by itself, not by a
    // signal.
    const int st = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << output;
    expectSameAsEggRun(java);
#else
    // Reached when any one of the three build definitions is absent.
    GTEST_SKIP() << "libeggcore.so is not built (EGG_SHARED=OFF) or no JDK";
#endif
}

}  // namespace
