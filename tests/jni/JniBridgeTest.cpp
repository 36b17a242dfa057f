// The JNI bridge against a real JVM: the Java classes under java/ stand in for the app's Java
// side, log every static call (CallLog) and answer what the test scripts.
#include <gtest/gtest.h>

#ifdef EGG_HAVE_JNI

#include <jni.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/HeadlessAudioEngine.h"
#include "services/cAdsCallbacks.h"
#include "services/cAdsControl.h"
#include "app/cAppDelegate.h"
#include "app/cGameRoot.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "support/TempDir.h"
#include "JvmForTests.h"
#include "support/Frames.h"
#include "platform/jni/cJniBridge.h"
#include "platform/jni/cJniBridgeHolder.h"
#include "platform/jni/cJniEntry.h"
#include "services/cKivVibrate.h"
#include "core/cPlatformBridge.h"
#include "profile/cProfile.h"

// The JVM keeps what it allocates until the process ends; the leak checker is told so, and
// still watches everything else.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjava.so\n"; }
// Under ThreadSanitizer (test_jni_tsan): the JVM synchronises its own memory with atomics and
// barriers of its own that the sanitizer does not see, so accesses made by the JVM's code are
// not reported; every access by our code is, whichever thread (Java's or ours) makes it.
extern "C" const char* __tsan_default_suppressions() {
    // The called_from_lib rules silence intercepted calls made from the named library. race_top
    // looks at the topmost stack frame alone, so a race whose top frames lie in our code is still
    // reported.
    return "called_from_lib:libjvm.so\ncalled_from_lib:libjimage.so\ncalled_from_lib:libjava.so\n"
           "called_from_lib:libzip.so\ncalled_from_lib:libnio.so\ncalled_from_lib:libnet.so\n"
           "called_from_lib:libawt.so\ncalled_from_lib:libawt_headless.so\ncalled_from_lib:libmlib_image.so\n"
           "called_from_lib:libjsvml.so\ncalled_from_lib:libverify.so\ncalled_from_lib:libextnet.so\n"
           "race_top:/lib/jvm/\n";
}

namespace {

// Null until JvmEnvironment::SetUp has created the JVM, which happens before the first test.
JavaVM* g_vm = nullptr;
// A JNIEnv is valid on its own thread alone, so the helpers below that use it must not be called
// from the threads a test starts.
JNIEnv* g_env = nullptr;  // the test's own (main) thread

// What the JVM prints (its JNI checks among it), kept so that a test can fail on a warning.
std::mutex g_jvmOutputMutex;
// Guarded by g_jvmOutputMutex, since the JVM may print from threads of its own.
std::string g_jvmOutput;

// Given to the JVM as its "vfprintf" option, so its messages pass through here. They are stored
// for the checks and still written to the stream they were meant for.
jint JNICALL keepJvmOutput(FILE* stream, const char* format, va_list args) {
    char buf[2048];
    va_list copy;
    // vsnprintf uses up the list it is given, so it works on a copy and the caller's list stays
    // unread.
    va_copy(copy, args);
    const int n = std::vsnprintf(buf, sizeof buf, format, copy);
    va_end(copy);
    {
        // The lock covers the append alone; the write to the stream happens outside it.
        std::lock_guard<std::mutex> lock(g_jvmOutputMutex);
        g_jvmOutput += buf;
    }
    std::fputs(buf, stream);
    return n;
}

// Swapping under the lock hands each piece of output out once. The fixture uses this twice: SetUp
// throws away what came before the test, and TearDown judges what the test itself caused.
std::string takeJvmOutput() {
    std::lock_guard<std::mutex> lock(g_jvmOutputMutex);
    std::string out;
    out.swap(g_jvmOutput);
    return out;
}

// One JVM for the whole process: a JVM cannot be started twice in one process.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The option below points into this string, so it must stay alive until the JVM has been
        // created.
        std::string classPath = std::string("-Djava.class.path=") + EGG_JNI_CLASS_DIR;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},          // leave the process's signals alone
            {const_cast<char*>("-Xcheck:jni"), nullptr},   // the JVM checks every JNI use
            // The class-data archive wants a fixed address, which the sanitizer's shadow may hold.
            {const_cast<char*>("-Xshare:off"), nullptr},
            // Small and single-threaded collection: System.gc() is a full, synchronous one.
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-XX:-UsePerfData"), nullptr},  // no files under /tmp
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&keepJvmOutput)},
        };
        JavaVMInitArgs args;
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // An option the JVM does not know makes the start fail, so a check such as -Xcheck:jni
        // cannot be lost silently.
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        // The creating thread becomes the JVM's main thread and is attached from then on. That is
        // why env can serve the tests, which run on this same thread.
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, &env, &args), JNI_OK);
        g_env = static_cast<JNIEnv*>(env);
    }
};

::testing::Environment* const g_jvmEnvironment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace

// These accessors have external linkage, unlike the variables they read, so other test sources can
// share the one JVM.
JavaVM* jvmForTests() { return g_vm; }
JNIEnv* jvmEnvForTests() { return g_env; }
// Takes the text away: what a caller gets here is no longer seen by the fixture's check in
// TearDown.
std::string takeJvmOutputForTests() { return takeJvmOutput(); }

namespace {

// One logged Java call. Equality covers class, method and arguments in order, so whole logs can be
// compared as vectors.
struct Call {
    std::string className, method;
    std::vector<std::string> args;
    bool operator==(const Call& o) const {
        return className == o.className && method == o.method && args == o.args;
    }
};

// Lets a failed comparison print calls readably. Two arguments a and b come out as
// Class.method("a", "b"), because the comma is written from the second argument on.
std::ostream& operator<<(std::ostream& os, const Call& c) {
    os << c.className << "." << c.method << "(";
    for (size_t i = 0; i < c.args.size(); ++i) os << (i ? ", \"" : "\"") << c.args[i] << "\"";
    return os << ")";
}

// Raw JNI helpers of the test, independent of the bridge under test.
jclass findClass(const char* name) {
    // Takes the name with slashes and returns a local reference that the caller deletes. A missing
    // class leaves an exception pending, which is cleared here so that null is the only sign of
    // it.
    jclass c = g_env->FindClass(name);
    if (!c) g_env->ExceptionClear();
    return c;
}

// Everything the Java side logged since the last call, in order.
std::vector<Call> takeCalls() {
    std::vector<Call> out;
    jclass log = findClass("org/eggcore/test/CallLog");
    if (!log) {
        ADD_FAILURE() << "CallLog missing";
        return out;
    }
    // The log comes back as a byte array, not a String, because JNI's modified UTF-8 writes NUL
    // and four-byte characters differently and the comparisons need the exact bytes.
    jmethodID take = g_env->GetStaticMethodID(log, "take", "()[B");
    auto bytes = static_cast<jbyteArray>(g_env->CallStaticObjectMethod(log, take));
    g_env->DeleteLocalRef(log);
    if (g_env->ExceptionCheck() || !bytes) {
        g_env->ExceptionClear();
        ADD_FAILURE() << "CallLog.take failed";
        return out;
    }
    const jsize n = g_env->GetArrayLength(bytes);
    std::string text(static_cast<size_t>(n), '\0');
    if (n) g_env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(&text[0]));
    g_env->DeleteLocalRef(bytes);

    std::vector<std::string> fields;
    std::string field;
    // A field counts once its closing 0x1f is read, and a record ends at 0x1e. The bytes KivAds
    // 0x1f ShowBannerAd 0x1f 0x1e give class KivAds, method ShowBannerAd and no arguments.
    for (char ch : text) {
        if (ch == '\x1f') {
            fields.push_back(field);
            field.clear();
        } else if (ch == '\x1e') {
            Call c;
            c.className = fields.size() > 0 ? fields[0] : "";
            c.method = fields.size() > 1 ? fields[1] : "";
            // An empty argument still has its own 0x1f and becomes an empty string, so a call with
            // "" differs from a call without arguments.
            if (fields.size() > 2) c.args.assign(fields.begin() + 2, fields.end());
            out.push_back(c);
            fields.clear();
        } else {
            field += ch;
        }
    }
    return out;
}

// Returns void because ASSERT_NE and FAIL leave by a plain return. A failure here marks the test
// as failed but does not stop the test that called it.
void setStaticBool(const char* cls, const char* field, bool value) {
    jclass c = findClass(cls);
    ASSERT_NE(c, nullptr) << cls;
    jfieldID f = g_env->GetStaticFieldID(c, field, "Z");
    if (!f) {
        // A failed field lookup leaves a NoSuchFieldError pending, which would disturb the JNI
        // calls that follow.
        g_env->ExceptionClear();
        g_env->DeleteLocalRef(c);
        FAIL() << "no field " << field;
    }
    g_env->SetStaticBooleanField(c, f, value ? JNI_TRUE : JNI_FALSE);
    g_env->DeleteLocalRef(c);
}

// Calls a static "(Ljava/lang/String;)Z" or "()Z" helper of the Java side.
bool callJavaHelper(const char* cls, const char* method, const char* arg) {
    // A missing class returns false without a failure of its own, so callers wrap the result in an
    // expectation.
    jclass c = findClass(cls);
    if (!c) return false;
    jboolean r = JNI_FALSE;
    if (arg) {
        jmethodID m = g_env->GetStaticMethodID(c, method, "(Ljava/lang/String;)Z");
        jstring s = g_env->NewStringUTF(arg);  // the test's own names are ASCII
        // The call is skipped if the lookup or the string creation threw; r then stays false and
        // the check below reports the exception.
        if (!g_env->ExceptionCheck()) r = g_env->CallStaticBooleanMethod(c, m, s);
        if (s) g_env->DeleteLocalRef(s);
    } else {
        jmethodID m = g_env->GetStaticMethodID(c, method, "()Z");
        if (!g_env->ExceptionCheck()) r = g_env->CallStaticBooleanMethod(c, m);
    }
    if (g_env->ExceptionCheck()) {
        // Prints the Java stack trace, which must happen before the exception is cleared.
        g_env->ExceptionDescribe();
        g_env->ExceptionClear();
        ADD_FAILURE() << cls << "." << method << " threw";
    }
    g_env->DeleteLocalRef(c);
    return r == JNI_TRUE;
}

const char* const kActivity = "org/eggcore/app/EggActivity";
const char* const kStr1 = "(Ljava/lang/String;)V";

// Gives every test its own bridge, an empty call log and known Java answers, and checks afterwards
// that neither an exception nor a JNI warning was left behind. Tests call the bridge directly or
// through the game's services, then compare what takeCalls() returns.
class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_vm, nullptr);
        // A fresh bridge, so lookups remembered in one test cannot help or spoil the next.
        bridge.reset(new cJniBridge(g_vm));
        // Makes the bridge reachable for cKivVibrate and the other services, which have no
        // reference to it themselves.
        cPlatformBridge::install(bridge.get());
        takeCalls();
        takeJvmOutput();
        // Static Java fields live as long as the JVM, which all tests share, so an answer set by
        // an earlier test would still be in force.
        for (const char* f : {"interstitialShown", "interstitialReady", "rewardedShown", "rewardedReady",
                              "rewardedInterstitialShown", "rewardedInterstitialReady", "rewardWhileShowing"})
            setStaticBool("KivAds", f, false);
        setStaticBool("KivGDPR", "enabled", false);
    }
    void TearDown() override {
        // Uninstalled before it is destroyed, because the installed bridge is a plain pointer that
        // would otherwise dangle.
        cPlatformBridge::install(nullptr);
        bridge.reset();
        EXPECT_FALSE(g_env->ExceptionCheck()) << "a Java exception was left pending";
        // Cleared after it is reported, so one failing test does not make the following ones fail
        // too.
        if (g_env->ExceptionCheck()) g_env->ExceptionClear();
        // The JVM's JNI checks found nothing to complain about.
        const std::string jvm = takeJvmOutput();
        EXPECT_EQ(jvm.find("WARNING"), std::string::npos) << jvm;
        EXPECT_EQ(jvm.find("FATAL"), std::string::npos) << jvm;
    }
    std::unique_ptr<cJniBridge> bridge;
};

// ---------------------------------------------------------------------------------------
// The device services, called through the game's own operations.

TEST_F(JniBridgeTest, DeviceServicesReachTheirJavaMethods) {
    struct Case {
        const char* what;
        std::function<void()> run;
        Call expected;
    };
    const Case cases[] = {
        {"store page", [] { cKivVibrate::kiv_open_url("market://details?id=org.eggcore.game"); },
         {kActivity, "OpenAppStore", {"market://details?id=org.eggcore.game"}}},
        {"share", [] { cKivVibrate::kiv_share_it("I have 120 gold in Egg & Bones!"); },
         {kActivity, "ShareIt", {"I have 120 gold in Egg & Bones!"}}},
        {"rate", [] { cKivVibrate::kiv_rate_it(); }, {kActivity, "RateIt", {}}},
        {"ads start-up", [] { cKivVibrate::InitAds(); }, {kActivity, "InitializeAds", {}}},
        {"consent question", [] { cKivVibrate::GDRPShowAsk(); }, {"KivGDPR", "ShowAskGDRP", {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        // Compared with a list of exactly one call, so an extra or repeated call fails as well as
        // a wrong one.
        EXPECT_EQ(takeCalls(), std::vector<Call>{c.expected});
        EXPECT_FALSE(g_env->ExceptionCheck());
    }
}

TEST_F(JniBridgeTest, ConsentAnswerComesFromJava) {
    // The answer changes back and forth, so a value remembered from the first call would be
    // caught. The log shows that Java is asked each time.
    for (bool answer : {true, false, true}) {
        setStaticBool("KivGDPR", "enabled", answer);
        EXPECT_EQ(cKivVibrate::GDRPEnable(), answer);
        EXPECT_EQ(takeCalls(), (std::vector<Call>{{"KivGDPR", "GDRPEnable", {}}}));
    }
}

TEST_F(JniBridgeTest, ConsentReadsFalseWhenTheBridgeIsMissing) {
    // Java would answer true, so the false below can come only from the missing bridge.
    setStaticBool("KivGDPR", "enabled", true);
    cPlatformBridge::install(nullptr);
    EXPECT_FALSE(cKivVibrate::GDRPEnable());
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(JniBridgeTest, AnalyticsPassTheGateOnlyWhenItIsOpen) {
    cProfile* profile = new cProfile();
    const std::pair<const char*, const char*> events[] = {
        {"screenview", "cd=MainMenu"}, {"kivAds_game_2", "2"}, {"LevelStart_2_5", "1"}, {"kivMinusLife_lev_3_s", "0"}};

    // A new profile starts with the gate closed; the first half of the test relies on it.
    ASSERT_FALSE(profile->analyticsEnabled);
    for (const auto& e : events) profile->SendStatistic(e.first, e.second);
    EXPECT_TRUE(takeCalls().empty()) << "an event passed the closed gate";

    profile->analyticsEnabled = true;
    std::vector<Call> expected;
    for (const auto& e : events) {
        profile->SendStatistic(e.first, e.second);
        expected.push_back({"KivFireBase", "send_event", {e.first, e.second}});
    }
    // The log is read once after the loop, so the order of the events is checked along with their
    // contents.
    EXPECT_EQ(takeCalls(), expected);
    // The profile is reference-counted and is given up through release(), not delete.
    profile->release();
}

// The ads bridge's static methods by name and signature, with the answers of the Java side.
TEST_F(JniBridgeTest, AdsBridgeMethodsAndTheirAnswers) {
    for (const char* m : {"ShowBannerAd", "hideBannerAd", "LoadBannerAd", "preLoadInterstitialAd", "loadRewardedAd",
                          "preLoadRewardedInterstitialAd"}) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(bridge->callStaticVoid("KivAds", m, "()V", {}));
        EXPECT_EQ(takeCalls(), (std::vector<Call>{{"KivAds", m, {}}}));
    }
    struct BoolCase {
        const char* method;
        const char* answerField;
    };
    const BoolCase bools[] = {
        {"showInterstitial", "interstitialShown"},
        {"readyInterstitialAd", "interstitialReady"},
        {"showRewardedAd", "rewardedShown"},
        {"readyRewardedAd", "rewardedReady"},
        {"showRewardedInterstitialAd", "rewardedInterstitialShown"},
        {"readyRewardedInterstitialAd", "rewardedInterstitialReady"},
    };
    for (const BoolCase& c : bools) {
        for (bool answer : {true, false}) {
            SCOPED_TRACE(std::string(c.method) + (answer ? " true" : " false"));
            setStaticBool("KivAds", c.answerField, answer);
            // Starts as the opposite of the expected answer, so a result that was not written
            // fails the comparison.
            bool result = !answer;
            // Two separate facts: the return value says that the call took place, and result holds
            // what Java answered. An answer of false still returns true here.
            EXPECT_TRUE(bridge->callStaticBool("KivAds", c.method, "()Z", {}, result));
            EXPECT_EQ(result, answer);
            EXPECT_EQ(takeCalls(), (std::vector<Call>{{"KivAds", c.method, {}}}));
        }
    }
}

// ---------------------------------------------------------------------------------------
// Lookups that fail: false, nothing called, no exception left behind.

TEST_F(JniBridgeTest, MissingOrRefusedMethodsReadFalse) {
    // boolCall chooses between callStaticBool and callStaticVoid. Class and method are
    // std::string, not char pointers, so that they can carry a NUL.
    struct Case {
        const char* what;
        std::string cls, method;
        const char* signature;
        std::vector<std::string> args;
        bool boolCall;
    };
    // The names with a NUL pass their length, 8 and 13, because a plain literal would end at the
    // NUL and name a class or method that exists. The non-ASCII class name looks like KivAds but
    // has a Cyrillic letter in it.
    const Case cases[] = {
        {"missing class", "KivMissing", "ShowBannerAd", "()V", {}, false},
        {"missing class in a package", "org/eggcore/app/NoActivity", "RateIt", "()V", {}, false},
        {"missing method", "KivAds", "showVideo", "()V", {}, false},
        {"missing bool method", "KivAds", "readyVideo", "()Z", {}, true},
        {"void method called for a bool", "KivAds", "ShowBannerAd", "()Z", {}, true},
        {"bool method called as void", "KivGDPR", "GDRPEnable", "()V", {}, false},
        {"store page without its text", kActivity, "OpenAppStore", "()V", {}, false},
        {"rate with a text", kActivity, "RateIt", kStr1, {"x"}, false},
        {"event without a value", "KivFireBase", "send_event", kStr1, {"kivStart"}, false},
        {"method that is not static", "BridgeProbe", "member", "()V", {}, false},
        {"class that fails to initialise", "BrokenInit", "run", "()V", {}, false},
        {"case matters", "kivads", "ShowBannerAd", "()V", {}, false},
        {"empty class name", "", "RateIt", "()V", {}, false},
        {"empty method name", "KivAds", "", "()V", {}, false},
        {"NUL in the class name", std::string("KivAds\0X", 8), "ShowBannerAd", "()V", {}, false},
        {"non-ASCII class name", "KivАds", "ShowBannerAd", "()V", {}, false},
        {"space in the method name", "KivAds", "Show BannerAd", "()V", {}, false},
        {"NUL in the method name", "KivAds", std::string("ShowBannerAd\0", 13), "()V", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.boolCall) {
            // Starts true, so a failed call that wrote false, which could pass for an answer, is
            // noticed.
            bool result = true;
            EXPECT_FALSE(bridge->callStaticBool(c.cls, c.method, c.signature, c.args, result));
            EXPECT_TRUE(result) << "the result was touched";
        } else {
            EXPECT_FALSE(bridge->callStaticVoid(c.cls, c.method, c.signature, c.args));
        }
        EXPECT_FALSE(g_env->ExceptionCheck());
        EXPECT_TRUE(takeCalls().empty());
    }
    // The same bridge still finds what exists (a failed lookup is not a broken bridge).
    EXPECT_TRUE(bridge->callStaticVoid("KivGDPR", "ShowAskGDRP", "()V", {}));
    // SetUp left the consent answer at false, so the value has to change from true to false to
    // pass.
    bool consent = true;
    EXPECT_TRUE(bridge->callStaticBool("KivGDPR", "GDRPEnable", "()Z", {}, consent));
    EXPECT_FALSE(consent);
    EXPECT_EQ(takeCalls().size(), 2u);
}

TEST_F(JniBridgeTest, NoMissingMethodIsLookedUpAsAnother) {
    // A miss is remembered per signature: the right signature of the same name is still found.
    EXPECT_FALSE(bridge->callStaticVoid("KivGDPR", "GDRPEnable", "()V", {}));
    bool consent = false;
    setStaticBool("KivGDPR", "enabled", true);
    EXPECT_TRUE(bridge->callStaticBool("KivGDPR", "GDRPEnable", "()Z", {}, consent));
    EXPECT_TRUE(consent);
    // And a miss stays a miss when asked again.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(bridge->callStaticVoid("KivMissing", "RateIt", "()V", {}));
    // One entry in total: none of the failed attempts reached Java.
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{"KivGDPR", "GDRPEnable", {}}}));
}

// The bridge passes its arguments as Strings, so a signature with other parameter types or another
// count must be refused before the call; otherwise the JVM would read arguments that are not there
// or have another type.
TEST_F(JniBridgeTest, SignatureMustMatchTheStringArguments) {
    struct Case {
        const char* what;
        const char* signature;
        size_t args;
    };
    // The counts alone do not decide. "(I)V" with one text has matching numbers and is still
    // refused, because the parameter is not a String.
    const Case cases[] = {
        {"too few", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", 2},
        {"too many", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", 4},
        {"none for three", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", 0},
        {"int parameter", "(I)V", 1},
        {"object parameter", "(Ljava/lang/Object;)V", 1},
        {"string array", "([Ljava/lang/String;)V", 1},
        {"unterminated", "(Ljava/lang/String;", 1},
        {"no return type", "(Ljava/lang/String;)", 1},
        {"two return types", "()VV", 0},
        {"cut class name", "(Ljava/lang/Strin)V", 1},
        {"no parentheses", "V", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every signature is tried on two methods, so a refusal does not hang on one method's real
        // parameters.
        EXPECT_FALSE(bridge->callStaticVoid("BridgeProbe", "three", c.signature, std::vector<std::string>(c.args, "a")));
        EXPECT_FALSE(bridge->callStaticVoid("BridgeProbe", "number", c.signature, std::vector<std::string>(c.args, "1")));
        EXPECT_TRUE(takeCalls().empty());
        EXPECT_FALSE(g_env->ExceptionCheck());
    }
    bool result = true;
    // An int return is neither void nor boolean and is refused even though the arguments fit.
    EXPECT_FALSE(bridge->callStaticBool("BridgeProbe", "count", "()I", {}, result));
    EXPECT_TRUE(result);
    // The same method is called with its proper signature, which shows that the refusals above
    // came from the signatures and not from a missing method.
    EXPECT_TRUE(bridge->callStaticVoid("BridgeProbe", "three", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                       {"a", "b", "c"}));
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{"BridgeProbe", "three", {"a", "b", "c"}}}));
}

// The second parameter is the return type the caller wants. The result is the number of String
// parameters, or -1 when the signature has another return type or a parameter that is not exactly
// a String, so 0 is a valid count and not an error. No JVM call is involved.
TEST(JniSignature, CountsStringParameters) {
    EXPECT_EQ(cJniBridge::stringParamCount("()V", 'V'), 0);
    EXPECT_EQ(cJniBridge::stringParamCount("()Z", 'Z'), 0);
    EXPECT_EQ(cJniBridge::stringParamCount("(Ljava/lang/String;)V", 'V'), 1);
    EXPECT_EQ(cJniBridge::stringParamCount("(Ljava/lang/String;Ljava/lang/String;)V", 'V'), 2);
    EXPECT_EQ(cJniBridge::stringParamCount("()Z", 'V'), -1);
    EXPECT_EQ(cJniBridge::stringParamCount("(Ljava/lang/String;)Z", 'V'), -1);
    EXPECT_EQ(cJniBridge::stringParamCount("(Ljava/lang/StringX)V", 'V'), -1);
}

// ---------------------------------------------------------------------------------------
// Throwing Java methods.

TEST_F(JniBridgeTest, ThrowingMethodReadsFalseAndLeavesNoException) {
    // The Java method does run and is logged before it throws, so false here does not mean that
    // nothing happened on the Java side.
    EXPECT_FALSE(bridge->callStaticVoid("BridgeProbe", "fail", kStr1, {"boom"}));
    EXPECT_FALSE(g_env->ExceptionCheck());
    bool result = true;
    EXPECT_FALSE(bridge->callStaticBool("BridgeProbe", "failBool", "()Z", {}, result));
    EXPECT_TRUE(result) << "a thrown call must not look like an answer";
    EXPECT_FALSE(g_env->ExceptionCheck());
    // Both ran, and the bridge goes on working.
    cKivVibrate::kiv_rate_it();
    EXPECT_EQ(takeCalls(), (std::vector<Call>{
                               {"BridgeProbe", "fail", {"boom"}}, {"BridgeProbe", "failBool", {}}, {kActivity, "RateIt", {}}}));
}

TEST_F(JniBridgeTest, PendingExceptionOfTheCallerIsLeftAlone) {
    jclass c = findClass("java/lang/IllegalStateException");
    ASSERT_NE(c, nullptr);
    // Leaves an exception pending on this thread, as Java code further up the stack might. Few JNI
    // functions may be used in that state, so the bridge has to refuse the call, and it must not
    // clear an exception that isn't its own.
    g_env->ThrowNew(c, "the caller's");
    g_env->DeleteLocalRef(c);
    EXPECT_FALSE(bridge->callStaticVoid(kActivity, "RateIt", "()V", {}));
    // Still pending after the refused call; it is cleared here so that TearDown does not report
    // it.
    ASSERT_TRUE(g_env->ExceptionCheck());
    g_env->ExceptionClear();
    EXPECT_TRUE(takeCalls().empty());
}

// ---------------------------------------------------------------------------------------
// Text arguments.

TEST_F(JniBridgeTest, TextArrivesIntact) {
    // The NUL and the four-byte characters are the cases where standard UTF-8 and JNI's modified
    // UTF-8 differ. The last text puts such a character behind 5000 others.
    const std::string texts[] = {
        "",
        "plain ASCII ~!@#$%^&*()",
        "Привет, яйцо!",
        "日本語のテキスト",
        "🥚💀🦴 four-byte forms",
        "mixed: é ü ß € 𝄞 ✓",
        std::string("a\0b", 3),
        "\xc3\xa9t\xc3\xa9 \xe2\x82\xac",
        std::string(5000, 'x') + "🥚",
    };
    for (const std::string& t : texts) {
        // The label may cut a character in half; the comparison below uses the whole text.
        SCOPED_TRACE(t.substr(0, 40));
        cKivVibrate::kiv_share_it(t);
        EXPECT_EQ(takeCalls(), (std::vector<Call>{{kActivity, "ShareIt", {t}}}));
    }
}

TEST_F(JniBridgeTest, FourByteFormsBecomeOneCodePoint) {
    // Two UTF-16 units but one code point: a surrogate pair, not two broken halves.
    EXPECT_TRUE(bridge->callStaticVoid("BridgeProbe", "measure", kStr1, {"🥚"}));
    // The Java side logs UTF-16 units, a slash and code points. The four characters take 1 + 1 + 1
    // + 2 units, which gives 5/4.
    EXPECT_TRUE(bridge->callStaticVoid("BridgeProbe", "measure", kStr1, {"aé€🥚"}));
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{"BridgeProbe", "measure", {"2/1"}}, {"BridgeProbe", "measure", {"5/4"}}}));
}

TEST_F(JniBridgeTest, BrokenUtf8BecomesReplacementCharacters) {
    // U+FFFD, the replacement character, in UTF-8.
    const std::string fffd = "\xef\xbf\xbd";
    struct Case {
        const char* what;
        std::string in, out;
    };
    // A sequence that is valid so far but breaks off gives one replacement: f0 9f a5 before z
    // becomes a single one. Where the second byte can't follow the first, each byte is replaced by
    // itself: 80 may not follow e0, so e0 80 af gives three, and f4 90 80 80 gives four. c0 cannot
    // start a character at all, so c0 af gives two.
    const Case cases[] = {
        {"stray byte", "a\xff" "b", "a" + fffd + "b"},
        {"stray continuation", "\x80", fffd},
        {"cut two-byte form", "a\xc3", "a" + fffd},
        {"cut four-byte form", "\xf0\x9f\xa5" "z", fffd + "z"},
        {"overlong slash", "\xc0\xaf", fffd + fffd},
        {"overlong three-byte", "\xe0\x80\xaf", fffd + fffd + fffd},
        {"surrogate half", "\xed\xa0\x80", fffd + fffd + fffd},
        {"past U+10FFFF", "\xf4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"lead byte then ASCII", "\xe2\x82" "A", fffd + "A"},
        {"modified UTF-8 NUL", "\xc0\x80", fffd + fffd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(bridge->callStaticVoid("KivFireBase", "send_event", "(Ljava/lang/String;Ljava/lang/String;)V",
                                           {c.in, "ok"}));
        EXPECT_EQ(takeCalls(), (std::vector<Call>{{"KivFireBase", "send_event", {c.out, "ok"}}}));
    }
}

// Tests the two conversions without a bridge object: newString() turns UTF-8 into a Java string
// and toUtf8() must give back the same bytes.
TEST(JniText, JavaStringsComeBackAsUtf8) {
    ASSERT_NE(g_env, nullptr);
    for (const std::string t : {"", "abc", "Привет 🥚", "\xe2\x82\xac"}) {
        jstring s = cJniBridge::newString(g_env, t);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(cJniBridge::toUtf8(g_env, s), t);
        g_env->DeleteLocalRef(s);
    }
    const jchar lone[] = {'a', 0xD83E, 'b'};  // a high surrogate without its partner
    jstring s = g_env->NewString(lone, 3);
    // The lone half becomes one U+FFFD, three bytes in UTF-8, and the letters on both sides are
    // kept.
    EXPECT_EQ(cJniBridge::toUtf8(g_env, s), "a\xef\xbf\xbd" "b");
    g_env->DeleteLocalRef(s);
}

TEST_F(JniBridgeTest, ArgumentStringsAreReleasedAfterTheCall) {
    // The Java side keeps only a weak reference to the text: once the call is back, nothing but
    // a local reference the bridge forgot could keep the string alive through a collection.
    for (const char* method : {"hold", "holdAndFail"}) {
        SCOPED_TRACE(method);
        // The return value is not checked, since the second method is meant to throw. The count at
        // the end of the test shows that both ran.
        bridge->callStaticVoid("BridgeProbe", method, kStr1, {std::string(method) + " a text of its own"});
        EXPECT_TRUE(callJavaHelper("BridgeProbe", "heldTextCollected", nullptr));
    }
    EXPECT_EQ(takeCalls().size(), 2u);
}

// ---------------------------------------------------------------------------------------
// Threads.

TEST_F(JniBridgeTest, ThreadsNotAttachedToTheJvmCanCall) {
    // These threads go through the service alone; the test's own g_env must not be used on them.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([i] {
            for (int k = 0; k < 25; ++k) cKivVibrate::kiv_open_url("t" + std::to_string(i));
        });
    for (auto& t : threads) t.join();
    const std::vector<Call> calls = takeCalls();
    // Four threads with 25 calls each.
    EXPECT_EQ(calls.size(), 100u);
    int perThread[4] = {};
    for (const Call& c : calls) {
        ASSERT_EQ(c.method, "OpenAppStore");
        ASSERT_EQ(c.args.size(), 1u);
        // The texts are "t0" to "t3", so the second character is the number of the thread. The
        // order between threads is open, which is why calls are counted and not compared as a
        // list.
        ++perThread[c.args[0][1] - '0'];
    }
    for (int n : perThread) EXPECT_EQ(n, 25);
}

TEST_F(JniBridgeTest, AttachedThreadsAreDaemonsAndDetachWhenTheyEnd) {
    // The thread is joined at once, so its detaching at thread end is over before the Java side is
    // asked whether a thread of that name still exists.
    std::thread([&] {
        EXPECT_TRUE(bridge->callStaticVoid("BridgeProbe", "whoAmI", "()V", {}));
        EXPECT_TRUE(bridge->callStaticVoid("BridgeProbe", "whoAmI", "()V", {}));  // attached once
    }).join();
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{"BridgeProbe", "whoAmI", {cJniBridge::kAttachedThreadName, "daemon"}},
                                              {"BridgeProbe", "whoAmI", {cJniBridge::kAttachedThreadName, "daemon"}}}));
    EXPECT_TRUE(callJavaHelper("BridgeProbe", "noThreadNamed", cJniBridge::kAttachedThreadName));
    // The test's own thread was attached already and stays as it was.
    EXPECT_TRUE(bridge->callStaticVoid("BridgeProbe", "whoAmI", "()V", {}));
    // The main thread keeps its own name and stays a user thread: the bridge must neither rename
    // nor detach a thread that it did not attach itself.
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{"BridgeProbe", "whoAmI", {"main", "user"}}}));
}

// FindClass on a natively created thread has no Java caller to take a class loader from and uses
// the system one, which on Android does not know the app's classes. Classes looked up beforehand
// on a suitable thread avoid this.
TEST_F(JniBridgeTest, PreloadedClassesAreFoundFromOtherThreads) {
    EXPECT_TRUE(bridge->preloadClass("KivAds"));
    // The name with dots is accepted too; kActivity names the same class with slashes.
    EXPECT_TRUE(bridge->preloadClass("org.eggcore.app.EggActivity"));
    EXPECT_FALSE(bridge->preloadClass("KivMissing"));
    EXPECT_FALSE(g_env->ExceptionCheck());
    bool ok = false;
    std::thread([&] { ok = bridge->callStaticVoid("KivAds", "LoadBannerAd", "()V", {}); }).join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{"KivAds", "LoadBannerAd", {}}}));
}

// ---------------------------------------------------------------------------------------
// The ads bridge's native callbacks.

class RecordingAdsTarget : public cAdsCallbacks {
public:
    void BannerLoadedCompleate() override { seen.push_back("BannerLoadedCompleate"); }
    void BannerLoadedFails() override { seen.push_back("BannerLoadedFails"); }
    void ClickOnBanner() override { seen.push_back("ClickOnBanner"); }
    void giveRewards() override { seen.push_back("giveRewards"); }
    std::vector<std::string> seen;
};

// Adds a recording target to the bridge fixture. It is set up after the base and removed before
// it, so no callback can reach a target while the bridge is being taken down.
class JniCallbacksTest : public JniBridgeTest {
protected:
    void SetUp() override {
        JniBridgeTest::SetUp();
        cAdsCallbacks::clearPending();
        cAdsCallbacks::install(&target);
    }
    void TearDown() override {
        cAdsCallbacks::install(nullptr);
        cAdsCallbacks::clearPending();
        JniBridgeTest::TearDown();
    }
    RecordingAdsTarget target;
};

TEST_F(JniCallbacksTest, CallbacksFromJavaReachTheTargetOnTheGameThread) {
    // Asserted, since calling a native method that has no binding throws an UnsatisfiedLinkError
    // in Java.
    ASSERT_TRUE(cJniBridge::registerNatives(g_env, "KivAds"));
    const std::vector<std::string> order = {"BannerLoadedCompleate", "giveRewards", "BannerLoadedFails", "ClickOnBanner",
                                            "giveRewards"};
    for (const std::string& name : order) EXPECT_TRUE(callJavaHelper("KivAds", "fire", name.c_str())) << name;
    // Handed over, not run inside the Java call.
    EXPECT_TRUE(target.seen.empty());
    // The callbacks were only queued during the Java calls; the target's methods run here, on the
    // thread that dispatches.
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 5);
    EXPECT_EQ(target.seen, order);
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 0);
    EXPECT_EQ(target.seen.size(), 5u);
}

TEST_F(JniCallbacksTest, CallbacksFromAJavaThread) {
    ASSERT_TRUE(cJniBridge::registerNatives(g_env, "KivAds"));
    // The order expected below relies on the helper returning after its thread has made the
    // callback.
    EXPECT_TRUE(callJavaHelper("KivAds", "fireOnThread", "BannerLoadedCompleate"));
    EXPECT_TRUE(callJavaHelper("KivAds", "fireOnThread", "giveRewards"));
    cAdsCallbacks::dispatchPending();
    EXPECT_EQ(target.seen, (std::vector<std::string>{"BannerLoadedCompleate", "giveRewards"}));
}

TEST_F(JniCallbacksTest, CallbackFromInsideABridgeCall) {
    ASSERT_TRUE(cJniBridge::registerNatives(g_env, "KivAds"));
    // Makes Java call giveRewards while showRewardedAd is still running, so native code is entered
    // again from inside a bridge call. This must neither block nor deliver the reward before the
    // outer call has returned.
    setStaticBool("KivAds", "rewardWhileShowing", true);
    setStaticBool("KivAds", "rewardedShown", true);
    bool shown = false;
    EXPECT_TRUE(bridge->callStaticBool("KivAds", "showRewardedAd", "()Z", {}, shown));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(target.seen.empty());
    cAdsCallbacks::dispatchPending();
    EXPECT_EQ(target.seen, std::vector<std::string>{"giveRewards"});
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{"KivAds", "showRewardedAd", {}}}));
}

TEST_F(JniCallbacksTest, RegisteringTwiceKeepsOneBinding) {
    EXPECT_TRUE(cJniBridge::registerNatives(g_env, "KivAds"));
    EXPECT_TRUE(cJniBridge::registerNatives(g_env, "KivAds"));
    EXPECT_TRUE(callJavaHelper("KivAds", "fire", "ClickOnBanner"));
    cAdsCallbacks::dispatchPending();
    // One entry for one click: a second registration must not make the callback arrive twice.
    EXPECT_EQ(target.seen, std::vector<std::string>{"ClickOnBanner"});
}

TEST_F(JniCallbacksTest, MissingCallbacksAreReportedAndTheRestBound) {
    // A class without the callbacks, a null environment and an empty class name all give false and
    // leave no exception pending.
    EXPECT_FALSE(cJniBridge::registerNatives(g_env, "KivNoAds"));
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_FALSE(cJniBridge::registerNatives(nullptr, "KivAds"));
    EXPECT_FALSE(cJniBridge::registerNatives(g_env, ""));
    // Only BannerLoadedCompleate is native there (an instance method); giveRewards is Java.
    EXPECT_FALSE(cJniBridge::registerNatives(g_env, "PartialAds"));
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_TRUE(callJavaHelper("PartialAds", "fireBanner", nullptr));
    cAdsCallbacks::dispatchPending();
    EXPECT_EQ(target.seen, std::vector<std::string>{"BannerLoadedCompleate"});
}

TEST_F(JniCallbacksTest, CallbacksWithoutATargetAreDropped) {
    ASSERT_TRUE(cJniBridge::registerNatives(g_env, "KivAds"));
    cAdsCallbacks::install(nullptr);
    EXPECT_TRUE(callJavaHelper("KivAds", "fire", "giveRewards"));
    // The entry is taken and counted although nobody receives it, so it is gone before a target is
    // installed again.
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 1);
    cAdsCallbacks::install(&target);
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 0);
    EXPECT_TRUE(target.seen.empty());
}

// ---------------------------------------------------------------------------------------
// The whole game root on the Java side: start-up, consent, ads and the reward.

class JniGameTest : public JniBridgeTest {
protected:
    void SetUp() override {
        JniBridgeTest::SetUp();
        ASSERT_TRUE(cJniBridge::registerNatives(g_env, "KivAds"));
        engine::FileUtils::getInstance().setContentRoot(EGG_SOURCE_DIR "/content");
        engine::FileUtils::getInstance().setWritablePath(save.str());
        // Game time then moves with the frames that a test steps and not with the wall clock, so
        // the timings below can be repeated.
        engine::Clock::useSimulated(1700000000);
        engine::AudioEngine::install(&audio);
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setFrameSize(1334, 750);
    }
    void TearDown() override {
        // First of all, while the bridge and the audio engine that the game may still use are
        // installed. The base fixture removes the bridge last.
        cAppDelegate::shutdown();
        engine::AudioEngine::install(nullptr);
        cAdsCallbacks::clearPending();
        JniBridgeTest::TearDown();
    }
    void frames(int n) {
        stepFrames(n);
    }
    // Asks whether a call is somewhere in the log, whatever its place or neighbours, because a
    // running game logs more than a test wants to list.
    static bool has(const std::vector<Call>& calls, const Call& c) {
        return std::find(calls.begin(), calls.end(), c) != calls.end();
    }
    // As members, the directory and the audio engine are destroyed after TearDown, so both still
    // exist while the game shuts down.
    TempDir save{"egg_jni_game"};
    HeadlessAudioEngine audio;
};

TEST_F(JniGameTest, StartUpConsentAdsAndRewardThroughJava) {
    // Set before the launch, so the first time the game polls for consent it already reads yes.
    setStaticBool("KivGDPR", "enabled", true);
    cAppDelegate::applicationDidFinishLaunching();
    cGameRoot* root = cAppDelegate::root();
    ASSERT_NE(root, nullptr);
    // 130 frames are about 2.2 seconds, short of the first consent poll at 3 seconds.
    frames(130);  // the first run's start-up: consent question, then the first event
    std::vector<Call> calls = takeCalls();
    EXPECT_TRUE(has(calls, {"KivGDPR", "ShowAskGDRP", {}}));
    EXPECT_TRUE(has(calls, {"KivFireBase", "send_event", {"kivAppRun", "0"}}));
    EXPECT_FALSE(has(calls, {"KivFireBase", "send_event", {"screenview", "cd=MainMenu"}}));
    // Consent is polled every 3 s of frame time (1/60 s frames, not clamped for the ads).
    frames(200);
    calls = takeCalls();
    EXPECT_TRUE(has(calls, {"KivGDPR", "GDRPEnable", {}}));
    EXPECT_TRUE(has(calls, {kActivity, "InitializeAds", {}}));
    ASSERT_NE(root->getAdsControl()->getProvider(), nullptr);
    // The provider came after 3 s; one second later the preloads were asked for.
    EXPECT_TRUE(has(calls, {"KivAds", "preLoadInterstitialAd", {}}));
    EXPECT_TRUE(has(calls, {"KivAds", "loadRewardedAd", {}}));

    // The banner loads on the Java side: it is shown in the next frame.
    EXPECT_TRUE(callJavaHelper("KivAds", "fireOnThread", "BannerLoadedCompleate"));
    frames(1);
    calls = takeCalls();
    EXPECT_TRUE(has(calls, {"KivAds", "ShowBannerAd", {}}));
    EXPECT_TRUE(has(calls, {"KivFireBase", "send_event", {"kivadsShowBanner", "ok"}}));

    // A rewarded video watched from the life-ended screen gives four lives.
    setStaticBool("KivAds", "rewardedShown", true);
    // Set before the video is shown, so that the reward finds its receiver.
    root->getAdsControl()->setRewardCallback(&cGameRoot::AdRewardsVideo);
    root->getAdsControl()->showRewardsDontStop();
    const int lives = root->getProfile()->Life;
    EXPECT_TRUE(callJavaHelper("KivAds", "fire", "giveRewards"));
    EXPECT_EQ(root->getProfile()->Life, lives);  // delivered on the game's thread
    // One frame dispatches the queued callback, and the four lives arrive with it.
    frames(1);
    EXPECT_EQ(root->getProfile()->Life, lives + 4);
    calls = takeCalls();
    EXPECT_TRUE(has(calls, {"KivAds", "showRewardedAd", {}}));
    EXPECT_TRUE(has(calls, {"KivFireBase", "send_event", {"kivadsShowVideoRewards", "ok"}}));
    EXPECT_TRUE(has(calls, {"KivFireBase", "send_event", {"kivadsGiveRewards", "ok"}}));
}

TEST_F(JniGameTest, WithoutConsentNoAdIsEverAskedFor) {
    setStaticBool("KivGDPR", "enabled", false);
    cAppDelegate::applicationDidFinishLaunching();
    // About 11.7 seconds, well past the 3 second poll, so a later poll that ignored the answer
    // would show up as well.
    frames(700);
    const std::vector<Call> calls = takeCalls();
    EXPECT_TRUE(has(calls, {"KivGDPR", "GDRPEnable", {}}));
    // The check is by class name, so any call to KivAds fails the test, preloads included.
    for (const Call& c : calls) EXPECT_NE(c.className, "KivAds") << c;
    EXPECT_FALSE(has(calls, {kActivity, "InitializeAds", {}}));
    // Without consent the readiness reads -1, a value of its own apart from a yes or no.
    EXPECT_EQ(cAppDelegate::root()->getAdsControl()->isVideoAdsReady(), -1);
}

TEST_F(JniBridgeTest, LibraryLoadInstallsTheBridgeAndBindsTheCallbacks) {
    // The bridge from SetUp is taken out first, so whatever is installed afterwards came from
    // onLoad.
    cPlatformBridge::install(nullptr);
    ASSERT_EQ(cJniEntry::onLoad(g_vm), JNI_VERSION_1_6);
    ASSERT_NE(cJniEntry::bridge(), nullptr);
    EXPECT_EQ(cPlatformBridge::get(), cJniEntry::platformBridge());
    cKivVibrate::kiv_rate_it();
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{kActivity, "RateIt", {}}}));
    cAdsCallbacks::clearPending();
    EXPECT_TRUE(callJavaHelper("KivAds", "fire", "ClickOnBanner"));
    // onLoad bound the callbacks itself, with no registerNatives call in this test. No target is
    // installed, so the entry is taken and dropped.
    EXPECT_EQ(cAdsCallbacks::dispatchPending(), 1);
    // Unloading removes the bridge object, but the services keep a bridge that can be called
    // without a check for null.
    cJniEntry::onUnload();
    EXPECT_EQ(cJniEntry::bridge(), nullptr);
    EXPECT_NE(cPlatformBridge::get(), nullptr);  // the empty bridge again
    // Without a JVM the load is refused with JNI_ERR instead of a version number.
    EXPECT_EQ(cJniEntry::onLoad(nullptr), JNI_ERR);
}

}  // namespace

#else

// Takes the place of the whole suite where EGG_HAVE_JNI is not defined, so the report shows a
// skipped test and the missing coverage can be seen.
TEST(JniBridge, NeedsAJdk) { GTEST_SKIP() << "built without a JDK"; }

#endif
