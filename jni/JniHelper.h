#pragma once

#include <jni.h>

#include <functional>
#include <string>

// The native side's way into the JVM. `setJavaVM` is called once from JNI_OnLoad, which also
// remembers the class loader of the app's classes, so classes are found from threads the JVM
// did not start too. Every call attaches the current thread when it is not attached yet
// (detached again when the thread ends) and clears a Java exception it raised, logging it.
// Callable from any thread.
class JniHelper {
public:
    static void setJavaVM(JavaVM* vm, JNIEnv* env, jclass appClass);
    static JavaVM* getJavaVM();
    // The current thread's environment, or null when there is no JVM.
    static JNIEnv* getEnv();

    // Each answers false when the class or method cannot be found or the call threw.
    static bool callStaticVoidStringMethod(const char* className, const char* method,
                                           const std::string& argument);
    static bool callStaticBooleanMethod(const char* className, const char* method, bool& result);
    // Calls an argument-less boolean method on the object that `getterMethod` (a static,
    // argument-less method of `className` answering an object) hands out.
    static bool callBooleanMethodOfStaticObject(const char* className, const char* getterMethod,
                                                const char* getterSignature, const char* method,
                                                bool& result);

    // Modified UTF-8 is not UTF-8; these convert through the string's UTF-16 text.
    static std::string toUtf8(JNIEnv* env, jstring text);
    static jstring newString(JNIEnv* env, const std::string& utf8);

private:
    using StaticCall = std::function<bool(JNIEnv* env, jclass cls, jmethodID method)>;

    // Finds the class and its static method and answers what `call` answers (whether the call
    // went through); false, logged, when either is missing.
    static bool callStaticMethod(const char* className, const char* method, const char* signature,
                                 const char* shownArguments, const StaticCall& call);
    // An argument-less boolean method of the object; `className` names where it came from.
    static bool callBooleanMethod(JNIEnv* env, jobject object, const char* className,
                                  const char* method, bool& result);
    // A local reference to the class, or null (logged).
    static jclass findClass(JNIEnv* env, const char* className);
    static bool clearException(JNIEnv* env, const char* what);
};
