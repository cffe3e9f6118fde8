/*
 * Lets C++ code on any thread call Java methods and pass strings both ways. `setJavaVM` must come
 * first: it keeps the VM and, when given a class of the app, that class's loader. Each static call
 * then runs through `callStaticMethod`, which gets the thread's environment, finds the class and
 * method and hands them to a small lambda that makes the call. Java exceptions are cleared on the
 * way and turned into a false return, so none is left pending for the next JNI call.
 */
#include "JniHelper.h"

#include <pthread.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

namespace {

JavaVM* javaVM = nullptr;
// A global reference, set together with `loadClassMethod`; while it is null, `findClass` uses the
// plain JNI lookup.
jobject classLoader = nullptr;
jmethodID loadClassMethod = nullptr;
pthread_key_t detachKey;
pthread_once_t detachKeyOnce = PTHREAD_ONCE_INIT;

// Threads we attached are detached when they end, so the JVM can shut down cleanly.
void detachThread(void*) {
    if (javaVM != nullptr) {
        javaVM->DetachCurrentThread();
    }
}

void makeDetachKey() {
    // pthreads runs `detachThread` at a thread's end only if that thread stored a non-null value
    // under the key.
    pthread_key_create(&detachKey, detachThread);
}

void appendUtf16(std::vector<jchar>& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<jchar>(c));
    } else {
        // Beyond 16 bits a character takes two units. U+1F600 leaves 0xF600, whose upper bits 0x3D
        // give 0xD83D and whose low ten bits 0x200 give 0xDE00.
        c -= 0x10000;
        out.push_back(static_cast<jchar>(0xD800 | (c >> 10)));
        out.push_back(static_cast<jchar>(0xDC00 | (c & 0x3FF)));
    }
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm, JNIEnv* env, jclass appClass) {
    javaVM = vm;
    // The VM is kept even without an environment or class, so `getEnv` works in that case too.
    if (env == nullptr || appClass == nullptr) {
        return;
    }
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getClassLoader =
        env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = env->CallObjectMethod(appClass, getClassLoader);
    env->DeleteLocalRef(classClass);
    if (clearException(env, "getClassLoader") || loader == nullptr) {
        return;
    }
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    // The local reference ends with this native call and belongs to this thread alone; the global
    // one can be used later and from other threads.
    classLoader = env->NewGlobalRef(loader);
    loadClassMethod =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(loaderClass);
}

JavaVM* JniHelper::getJavaVM() {
    return javaVM;
}

JNIEnv* JniHelper::getEnv() {
    if (javaVM == nullptr) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint state = javaVM->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // Java's own threads and those attached earlier leave here. They never reach the key below, so
    // a thread that Java started is not detached by this code.
    if (state == JNI_OK) {
        return env;
    }
    if (state != JNI_EDETACHED ||
        javaVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        engine::logError("JniHelper: cannot attach the current thread to the JVM");
        return nullptr;
    }
    pthread_once(&detachKeyOnce, makeDetachKey);
    // The value itself is not read; being non-null, it makes the detach run when this thread ends.
    pthread_setspecific(detachKey, env);
    return env;
}

bool JniHelper::clearException(JNIEnv* env, const char* what) {
    // Most JNI functions must not be called while an exception is pending, so callers run this
    // right after a Java call and before they use its result.
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionDescribe();
    env->ExceptionClear();
    engine::logError("JniHelper: Java exception in %s", what);
    return true;
}

jclass JniHelper::findClass(JNIEnv* env, const char* className) {
    jclass found = nullptr;
    // On a thread attached from native code, `FindClass` sees only the system's classes, not the
    // app's. The kept loader finds both.
    if (classLoader != nullptr) {
        std::string dotted(className);
        // `loadClass` wants dots where JNI names have slashes: "java/lang/String" becomes
        // "java.lang.String".
        for (char& c : dotted) {
            if (c == '/') {
                c = '.';
            }
        }
        jstring name = env->NewStringUTF(dotted.c_str());
        found = static_cast<jclass>(env->CallObjectMethod(classLoader, loadClassMethod, name));
        env->DeleteLocalRef(name);
    } else {
        found = env->FindClass(className);
    }
    // Both lookups throw when the class is missing. The exception is cleared here, and the result
    // is set to null since it means nothing after a throw.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        found = nullptr;
    }
    if (found == nullptr) {
        engine::logError("JniHelper: class %s not found", className);
    }
    return found;
}

// Answers false when the environment, class or method cannot be had; otherwise the answer is that
// of `call`. `shownArguments` serves the log line only, while `signature` picks the overload.
bool JniHelper::callStaticMethod(const char* className, const char* method, const char* signature,
                                 const char* shownArguments, const StaticCall& call) {
    JNIEnv* env = getEnv();
    jclass cls = env != nullptr ? findClass(env, className) : nullptr;
    if (cls == nullptr) {
        return false;
    }
    bool done = false;
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (id == nullptr) {
        // A failed lookup leaves a `NoSuchMethodError` pending, which must go before the next JNI
        // call.
        env->ExceptionClear();
        engine::logError("JniHelper: method %s.%s%s not found", className, method, shownArguments);
    } else {
        done = call(env, cls, id);
    }
    // An attached native thread has no return to Java that would free its local references, so
    // they are deleted by hand here and in the other calls.
    env->DeleteLocalRef(cls);
    return done;
}

bool JniHelper::callStaticVoidStringMethod(const char* className, const char* method,
                                           const std::string& argument) {
    return callStaticMethod(className, method, "(Ljava/lang/String;)V", "(String)",
                            [&](JNIEnv* env, jclass cls, jmethodID id) {
                                // Goes through UTF-16, because `NewStringUTF` expects Java's
                                // modified UTF-8, which writes characters beyond U+FFFF
                                // differently.
                                jstring text = newString(env, argument);
                                env->CallStaticVoidMethod(cls, id, text);
                                env->DeleteLocalRef(text);
                                return !clearException(env, method);
                            });
}

bool JniHelper::callStaticBooleanMethod(const char* className, const char* method, bool& result) {
    return callStaticMethod(className, method, "()Z", "()",
                            [&](JNIEnv* env, jclass cls, jmethodID id) {
                                jboolean answer = env->CallStaticBooleanMethod(cls, id);
                                bool done = !clearException(env, method);
                                // After an exception `answer` means nothing, so `result` becomes
                                // false. If the method was never found this lambda does not run,
                                // and `result` keeps the caller's value.
                                result = done && answer == JNI_TRUE;
                                return done;
                            });
}

bool JniHelper::callBooleanMethodOfStaticObject(const char* className, const char* getterMethod,
                                                const char* getterSignature, const char* method,
                                                bool& result) {
    // Two calls in one: the static getter yields the object, then `method` is called on it. A
    // getter that throws or answers null makes the whole call false and leaves `result` as it was.
    return callStaticMethod(className, getterMethod, getterSignature, "",
                            [&](JNIEnv* env, jclass cls, jmethodID getter) {
                                jobject object = env->CallStaticObjectMethod(cls, getter);
                                if (clearException(env, getterMethod) || object == nullptr) {
                                    return false;
                                }
                                bool done =
                                    callBooleanMethod(env, object, className, method, result);
                                env->DeleteLocalRef(object);
                                return done;
                            });
}

bool JniHelper::callBooleanMethod(JNIEnv* env, jobject object, const char* className,
                                  const char* method, bool& result) {
    bool done = false;
    // The method is looked up on the object's actual class; `className` only names it in the log.
    jclass objectClass = env->GetObjectClass(object);
    jmethodID id = env->GetMethodID(objectClass, method, "()Z");
    if (id == nullptr) {
        env->ExceptionClear();
        engine::logError("JniHelper: method %s() of the %s object not found", method, className);
    } else {
        jboolean answer = env->CallBooleanMethod(object, id);
        done = !clearException(env, method);
        result = done && answer == JNI_TRUE;
    }
    env->DeleteLocalRef(objectClass);
    return done;
}

std::string JniHelper::toUtf8(JNIEnv* env, jstring text) {
    std::string out;
    if (text == nullptr) {
        return out;
    }
    jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (units == nullptr) {
        return out;
    }
    for (jsize i = 0; i < length; ++i) {
        char32_t c = units[i];
        // A high surrogate followed by a low one is a single character: 0xD83D and 0xDE00 give
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The length test comes before the read of the
        // next unit, and the extra `++i` skips the low half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        out += engine::utf8::encode(c);
    }
    // Every successful `GetStringChars` needs this release, which is why the only return in
    // between is the one for null.
    env->ReleaseStringChars(text, units);
    return out;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> units;
    // The byte count is room enough for valid UTF-8: one to three bytes make one unit, and four
    // bytes make two.
    units.reserve(utf8.size());
    for (char32_t c : engine::utf8::decode(utf8)) {
        appendUtf16(units, c);
    }
    // The length is passed along, so a zero character inside the text does not cut it short.
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}
