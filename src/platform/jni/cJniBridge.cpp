/*
 * Turns a call given as text into a static JNI call. call() checks the signature and names, gets
 * the thread's environment, resolves class and method through two caches, converts the arguments
 * to Java strings and invokes the method. The caches are shared between threads under one mutex,
 * which is not held while JNI runs. In the other direction, registerNatives() binds Java's ad
 * callbacks to functions that post to cAdsCallbacks. Since the JVM allows few calls with an
 * exception pending, the helpers clear one right after the step that may raise it.
 */
#include "platform/jni/cJniBridge.h"

#include <cstdint>

#include "services/cAdsCallbacks.h"

namespace {

const char kStringParam[] = "Ljava/lang/String;";
// Without the terminating NUL that sizeof counts: 18 characters.
const size_t kStringParamLength = sizeof kStringParam - 1;

// Detaches, when the thread ends, a thread that this bridge attached.
struct ThreadAttachment {
    // Set only after env() has attached the thread itself, so threads that Java attached are not
    // detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// Names handed to the JVM are plain printable ASCII: no NUL that would cut them short, no
// bytes the JVM would read as broken modified UTF-8.
bool isPlainName(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

// Deletes a local reference when it goes out of scope.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    // The source gives up its reference, so that a move inside a vector does not delete it twice.
    LocalRef(LocalRef&& o) noexcept : env_(o.env_), ref_(o.ref_) { o.ref_ = nullptr; }
    jobject get() const { return ref_; }

private:
    JNIEnv* env_;
    jobject ref_;
};

// True (and the exception cleared) when the last JNI call left an exception pending.
bool clearedException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Code points from 0x10000 up need a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper
// bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
void appendUtf16(std::u16string& out, uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// UTF-8 to UTF-16. Each maximal ill-formed part (a stray continuation byte, a lead byte
// without its continuations, an overlong form, a surrogate, a value past U+10FFFF) becomes
// one U+FFFD.
std::u16string utf8ToUtf16(const std::string& in) {
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    std::u16string out;
    // Enough for any input: no branch below writes more units than the bytes it consumes.
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int length;
        uint32_t cp;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards only values past
        // U+10FFFF, so they fall to the last branch together with stray continuation bytes.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;  // no overlong forms
            if (c == 0xED) hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;  // no overlong forms
            if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 1; k < length; ++k, ++j) {
            const unsigned char b = j < n ? s[j] : 0;
            const bool inRange = j < n && (k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF));
            // In E2 82 41 the third byte fails: one U+FFFD stands for the first two, and 41 is
            // then read afresh as 'A'. Input that ends inside a sequence fails here as well.
            if (!inRange) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (ok)
            appendUtf16(out, cp);
        else
            out.push_back(0xFFFD);
        i = j;  // resume at the byte that broke the sequence (or after a whole one)
    }
    return out;
}

// Six bits go into each continuation byte: 0x20AC becomes E2 82 AC. Surrogates must be replaced by
// the caller, since they would be encoded like other values here.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The native side of the ads bridge's callbacks: hand the call over to the game's thread.
void JNICALL nativeBannerLoadedCompleate(JNIEnv*, jobject) {
    cAdsCallbacks::post(cAdsCallbacks::kBannerLoadedCompleate);
}
void JNICALL nativeBannerLoadedFails(JNIEnv*, jobject) {
    cAdsCallbacks::post(cAdsCallbacks::kBannerLoadedFails);
}
void JNICALL nativeClickOnBanner(JNIEnv*, jobject) { cAdsCallbacks::post(cAdsCallbacks::kClickOnBanner); }
void JNICALL nativeGiveRewards(JNIEnv*, jobject) { cAdsCallbacks::post(cAdsCallbacks::kGiveRewards); }

}  // namespace

cJniBridge::cJniBridge(JavaVM* vm) : vm_(vm) {}

cJniBridge::~cJniBridge() {
    // Global references can only be deleted through an environment, so this may attach the
    // destroying thread. Method ids need no release.
    JNIEnv* e = vm_ ? env() : nullptr;
    if (!e) return;
    for (auto& entry : classes_)
        if (entry.second) e->DeleteGlobalRef(entry.second);
}

JNIEnv* cJniBridge::env() {
    if (!vm_) return nullptr;
    void* e = nullptr;
    const jint status = vm_->GetEnv(&e, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(e);
    // Being detached is the one state that attaching can mend; an unsupported JNI version, for
    // instance, is a plain failure.
    if (status != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
    JavaVMAttachArgs attach;
    attach.version = JNI_VERSION_1_6;
    attach.name = const_cast<char*>(kAttachedThreadName);
    attach.group = nullptr;
    // A daemon thread does not hold up the JVM's shutdown.
    if (vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&attached), &attach) != JNI_OK) return nullptr;
    // Arms the detach at thread end. Later calls on this thread find it attached and return early.
    t_attachment.vm = vm_;
    return attached;
}

// Walks the parameters in steps of one whole String descriptor. With two of them and return type
// V, `i` goes 1, 19, 37 and stops at ')'; the length 39 equals 37 + 2, so the count is 2. Any
// other parameter type, a missing ')' or trailing text gives -1.
int cJniBridge::stringParamCount(const std::string& signature, char ret) {
    if (signature.size() < 3 || signature[0] != '(') return -1;
    size_t i = 1;
    int count = 0;
    while (i < signature.size() && signature[i] != ')') {
        if (signature.compare(i, kStringParamLength, kStringParam) != 0) return -1;
        i += kStringParamLength;
        ++count;
    }
    // ')' then exactly the return type.
    if (i + 2 != signature.size() || signature[i] != ')' || signature[i + 1] != ret) return -1;
    return count;
}

jstring cJniBridge::newString(JNIEnv* env, const std::string& utf8) {
    // A Java string's length is a jsize; UTF-16 never has more units than UTF-8 has bytes.
    if (utf8.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    const std::u16string text = utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 unit");
    // NewString takes UTF-16 with a length, so embedded NULs and characters beyond U+FFFF survive;
    // NewStringUTF would expect modified UTF-8.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
    if (clearedException(env)) {
        if (s) env->DeleteLocalRef(s);
        return nullptr;
    }
    return s;
}

std::string cJniBridge::toUtf8(JNIEnv* env, jstring s) {
    std::string out;
    if (!s) return out;
    const jsize n = env->GetStringLength(s);
    std::u16string units(static_cast<size_t>(n), u'\0');
    if (n > 0) env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(&units[0]));
    if (clearedException(env)) return out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        // A high unit counts as half of a pair only if a low one follows: D83D DE00 gives 0x10000
        // + 0xF400 + 0x200 = 0x1F600, and the extra step skips the low unit. A high unit at the
        // end of the string is a lone one.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;  // a lone surrogate
        }
        appendUtf8(out, u);
    }
    return out;
}

// The returned reference belongs to classes_ and must not be deleted by callers. A miss is cached
// as null and returned without another lookup until preloadClass() drops it. The key is the name
// as given, so dotted and slashed spellings have separate entries.
jclass cJniBridge::findClass(JNIEnv* env, const std::string& className) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = classes_.find(className);
        if (it != classes_.end()) return it->second;
    }
    std::string internal = className;
    for (char& c : internal)
        if (c == '.') c = '/';
    jclass global = nullptr;
    // Runs outside the lock because loading a class can execute Java code, which might call back
    // into this bridge, and the mutex is not recursive.
    jclass local = env->FindClass(internal.c_str());
    // The exception test comes first: NewGlobalRef may not be called while one is pending.
    if (!clearedException(env) && local) global = static_cast<jclass>(env->NewGlobalRef(local));
    if (local) env->DeleteLocalRef(local);
    clearedException(env);

    std::lock_guard<std::mutex> lock(mutex_);
    // emplace leaves an existing entry alone, so a reference another thread is already using is
    // not replaced.
    auto inserted = classes_.emplace(className, global);
    if (!inserted.second) {
        // Another thread got there first, or an earlier lookup missed: keep one reference.
        if (!inserted.first->second) {
            inserted.first->second = global;
        } else if (global) {
            env->DeleteGlobalRef(global);
        }
    }
    return inserted.first->second;
}

jmethodID cJniBridge::findMethod(JNIEnv* env, jclass cls, const std::string& className, const std::string& method,
                                 const std::string& signature) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto c = methods_.find(className);
        if (c != methods_.end()) {
            auto m = c->second.find(method);
            if (m != c->second.end()) {
                auto s = m->second.find(signature);
                if (s != m->second.end()) return s->second;
            }
        }
    }
    // May run the class's static initialiser, hence again no lock. The id stays valid because
    // classes_ keeps the class from being unloaded.
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (clearedException(env)) id = nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    // Two threads that both missed the cache store the same id, so the overwrite changes nothing.
    // A failed lookup is kept as null and not repeated.
    methods_[className][method][signature] = id;
    return id;
}

bool cJniBridge::preloadClass(const std::string& className) {
    if (!isPlainName(className)) return false;
    JNIEnv* e = env();
    if (!e || e->ExceptionCheck()) return false;
    {
        // A class missed earlier (looked up from a thread that could not see it) is looked up again.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = classes_.find(className);
        // Only a null entry is erased; a found class stays, as other threads may hold its
        // reference.
        if (it != classes_.end() && !it->second) classes_.erase(it);
    }
    return findClass(e, className) != nullptr;
}

// The cheap checks on text come before anything touches the JVM. `result` is written only when the
// method returned normally, so on false the caller's value stands.
bool cJniBridge::call(const std::string& className, const std::string& method, const std::string& signature,
                      const std::vector<std::string>& args, eReturn kind, bool* result) {
    // The return letter has to agree with the Call function used below, as JNI does not check that
    // itself.
    const int params = stringParamCount(signature, kind == eReturn::Void ? 'V' : 'Z');
    if (params < 0 || static_cast<size_t>(params) != args.size()) return false;
    if (!isPlainName(className) || !isPlainName(method)) return false;
    JNIEnv* e = env();
    // An exception pending on entry belongs to the caller; calling on top of it is not allowed.
    if (!e || e->ExceptionCheck()) return false;

    jclass cls = findClass(e, className);
    if (!cls) return false;
    jmethodID id = findMethod(e, cls, className, method, signature);
    if (!id) return false;

    // Frees the strings on every way out, including a failed conversion halfway through. A native
    // thread that stays attached never returns to Java, so its local references would otherwise
    // pile up.
    std::vector<LocalRef> refs;
    refs.reserve(args.size());
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        jstring s = newString(e, args[i]);
        if (!s) return false;
        refs.emplace_back(e, s);
        values[i].l = s;
    }
    const jvalue* argv = values.empty() ? nullptr : values.data();
    if (kind == eReturn::Void) {
        e->CallStaticVoidMethodA(cls, id, argv);
        return !clearedException(e);
    }
    const jboolean answer = e->CallStaticBooleanMethodA(cls, id, argv);
    // After a throw the returned value means nothing, so it is dropped.
    if (clearedException(e)) return false;
    *result = answer == JNI_TRUE;
    return true;
}

bool cJniBridge::callStaticVoid(const std::string& className, const std::string& method,
                                const std::string& signature, const std::vector<std::string>& args) {
    return call(className, method, signature, args, eReturn::Void, nullptr);
}

bool cJniBridge::callStaticBool(const std::string& className, const std::string& method,
                                const std::string& signature, const std::vector<std::string>& args,
                                bool& result) {
    return call(className, method, signature, args, eReturn::Bool, &result);
}

bool cJniBridge::registerNatives(JNIEnv* env, const std::string& className) {
    if (!env || env->ExceptionCheck() || !isPlainName(className)) return false;
    std::string internal = className;
    for (char& c : internal)
        if (c == '.') c = '/';
    // Looked up directly, since a static function has no cache to use; the class must be visible
    // from the calling thread.
    jclass cls = env->FindClass(internal.c_str());
    if (clearedException(env) || !cls) {
        if (cls) env->DeleteLocalRef(cls);
        return false;
    }
    struct Native {
        const char* name;
        void* fn;
    };
    static const Native natives[] = {
        {"BannerLoadedCompleate", reinterpret_cast<void*>(&nativeBannerLoadedCompleate)},
        {"BannerLoadedFails", reinterpret_cast<void*>(&nativeBannerLoadedFails)},
        {"ClickOnBanner", reinterpret_cast<void*>(&nativeClickOnBanner)},
        {"giveRewards", reinterpret_cast<void*>(&nativeGiveRewards)},
    };
    bool all = true;
    for (const Native& n : natives) {
        JNINativeMethod m;
        m.name = const_cast<char*>(n.name);
        m.signature = const_cast<char*>("()V");
        m.fnPtr = n.fn;
        // One at a time, so that a missing callback does not keep the others unbound.
        if (env->RegisterNatives(cls, &m, 1) != JNI_OK || clearedException(env)) {
            // When RegisterNatives returns an error, the condition skips its own exception check,
            // so a NoSuchMethodError is cleared here before the next round.
            clearedException(env);
            all = false;
        }
    }
    env->DeleteLocalRef(cls);
    return all;
}
