/*
 * Carries the game's host calls to static Java methods. Each call runs find(), the Java method and
 * then finish(), with a Target holding the environment, class reference and method id between
 * them. Every find() that succeeds must be followed by finish(), which clears an exception and
 * releases the class.
 */
#include "host/jni/JniHost.h"

#include "engine/core/Log.h"
#include "host/jni/Utf16.h"

namespace host {

JNIEnv* EnvForThisThread(JavaVM* vm) {
  if (!vm) return nullptr;
  void* env = nullptr;
  const jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
  if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
  if (rc == JNI_EDETACHED) {
    JNIEnv* attached = nullptr;
    // The thread is not detached here, so later calls get their environment from GetEnv above.
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) == JNI_OK) {
      engine::logOnce("host.jni.attach", "host: attached the game thread to the Java VM");
      return attached;
    }
  }
  engine::logOnce("host.jni.env", "host: no Java environment on the game thread; host calls skipped");
  return nullptr;
}

jstring NewJavaString(JNIEnv* env, const std::string& text) {
  // NewString takes UTF-16 and a count of units, so an emoji counts as 2. NewStringUTF would
  // expect Java's modified UTF-8, which encodes such characters differently.
  const std::u16string u = Utf8ToUtf16(text);
  return env->NewString(reinterpret_cast<const jchar*>(u.data()), jsize(u.size()));
}

std::string FromJavaString(JNIEnv* env, jstring s) {
  if (!s) return "";
  const jsize n = env->GetStringLength(s);
  const jchar* chars = env->GetStringChars(s, nullptr);
  if (!chars) {
    // A failed GetStringChars leaves an exception pending, and most JNI functions must not be
    // called until it is cleared.
    env->ExceptionClear();
    return "";
  }
  std::string out = Utf16ToUtf8(reinterpret_cast<const char16_t*>(chars), size_t(n));
  env->ReleaseStringChars(s, chars);
  return out;
}

JniHost::JniHost(JavaVM* vm, std::string activityClass) : vm_(vm), class_(std::move(activityClass)) {}

// On success `t` owns a local class reference that finish() releases; on failure there is nothing
// left to release.
bool JniHost::find(Method m, Target& t) {
  const MethodInfo& info = methodInfo(m);
  t.env = EnvForThisThread(vm_);
  if (!t.env) return false;
  t.cls = t.env->FindClass(class_.c_str());
  if (!t.cls) {
    t.env->ExceptionClear();
    engine::logOnce("host.jni.class", "host: class %s not found; host calls skipped", class_.c_str());
    return false;
  }
  t.id = t.env->GetStaticMethodID(t.cls, info.name, info.descriptor);
  if (!t.id) {
    t.env->ExceptionClear();
    t.env->DeleteLocalRef(t.cls);
    t.cls = nullptr;
    // The method name is part of the log key, so each missing method gets its own single message.
    engine::logOnce(std::string("host.jni.missing.") + info.name, "host: %s.%s%s not found; skipped",
                    class_.c_str(), info.name, info.descriptor);
    return false;
  }
  return true;
}

bool JniHost::finish(Method m, Target& t) {
  const bool threw = t.env->ExceptionCheck();
  if (threw) {
    t.env->ExceptionClear();
    const MethodInfo& info = methodInfo(m);
    engine::logOnce(std::string("host.jni.threw.") + info.name, "host: %s.%s threw; its result is not used",
                    class_.c_str(), info.name);
  }
  // Released by hand because local references are otherwise freed only when a native method
  // returns to Java, and one native call may run many frames.
  t.env->DeleteLocalRef(t.cls);
  t.cls = nullptr;
  return !threw;
}

bool JniHost::callVoid(Method m) {
  Target t;
  if (!find(m, t)) return false;
  t.env->CallStaticVoidMethod(t.cls, t.id);
  return finish(m, t);
}

std::optional<bool> JniHost::callBool(Method m) {
  Target t;
  if (!find(m, t)) return std::nullopt;
  const jboolean r = t.env->CallStaticBooleanMethod(t.cls, t.id);
  // After an exception the returned value means nothing, so the answer is "missing" and not false.
  if (!finish(m, t)) return std::nullopt;
  return r == JNI_TRUE;
}

std::optional<bool> JniHost::isConnected() { return callBool(Method::isConnected); }

std::optional<std::string> JniHost::getUniqueID() {
  Target t;
  if (!find(Method::getUniqueID, t)) return std::nullopt;
  auto s = static_cast<jstring>(t.env->CallStaticObjectMethod(t.cls, t.id));
  std::string id;
  // Reading the string needs JNI calls that are not allowed with an exception pending, so that
  // case is left to finish(). A null string without an exception gives "", not nullopt.
  if (!t.env->ExceptionCheck()) id = FromJavaString(t.env, s);
  if (s) t.env->DeleteLocalRef(s);
  if (!finish(Method::getUniqueID, t)) return std::nullopt;
  return id;
}

bool JniHost::sharePhoto(const std::string& text) {
  Target t;
  if (!find(Method::sharePhoto, t)) return false;
  jstring arg = NewJavaString(t.env, text);
  if (arg) {
    t.env->CallStaticVoidMethod(t.cls, t.id, arg);
    t.env->DeleteLocalRef(arg);
  }
  // finish() stands first so that it runs even when no string could be made: it clears that
  // exception and frees the class. `arg` is only compared with null here, as its reference is
  // already released.
  return finish(Method::sharePhoto, t) && arg;
}

}  // namespace host
