#pragma once
// Intrusive reference counting. `Ref` carries the count; `RefPtr<T>` holds one
// counted reference and releases it when it goes. Objects start with a count of
// 0 and are deleted when the last RefPtr lets go, so create them with the
// classes' `create(...)` functions (which return RefPtr) and keep RefPtr members
// for nodes a screen needs to find again. Do not let a node's own callbacks
// capture a RefPtr to that node (a cycle keeps it alive); capture `this` or a
// raw pointer instead.
//
// The rules the types enforce:
//   - A raw pointer becomes an owner only explicitly: `RefPtr<Node>(p)` or
//     `ref.reset(p)`.
//   - A RefPtr in a variable or member lends its raw pointer for a call; a
//     temporary RefPtr does not convert, so `Node* n = Sprite::create(...);`
//     (which would leave `n` dangling) does not compile.
//   - Functions that keep what they are given (addChild, runAction, pushScene,
//     ...) take a `RefArg<T>`: a raw pointer or any RefPtr, temporaries included,
//     since a temporary lives until the call returns and the callee takes its
//     own reference.
//   - Counted objects are retained and released on the game thread only (work
//     from other threads reaches them through Director::runOnMainThread); the
//     count is therefore a plain int, and an assertion checks the thread in test
//     builds.
#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/core/Assert.h"

namespace engine {

// True on the game's main thread (engine/core/MainThread.h).
bool isGameThread();

class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) : refCount_(0) {}
  Ref& operator=(const Ref&) { return *this; }
  virtual ~Ref() = default;

  // The thread check is made in test builds only: these run on every copy of a RefPtr.
  void retain() {
#if MG_ASSERTIONS_ABORT
    MG_ASSERT(isGameThread(), "a counted object is retained off the game thread");
#endif
    ++refCount_;
  }
  void release() {
#if MG_ASSERTIONS_ABORT
    MG_ASSERT(isGameThread(), "a counted object is released off the game thread");
#endif
    if (--refCount_ <= 0) delete this;
  }
  int getReferenceCount() const { return refCount_; }

 private:
  int refCount_ = 0;
};

template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  // Takes a counted reference to `p` (adopting a new object, or sharing one).
  explicit RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
  RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
  RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
  RefPtr(const RefPtr<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
  ~RefPtr() { if (p_) p_->release(); }

  RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
  RefPtr& operator=(RefPtr&& o) noexcept {
    if (this != &o) { T* old = p_; p_ = o.p_; o.p_ = nullptr; if (old) old->release(); }
    return *this;
  }
  template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
  RefPtr& operator=(const RefPtr<U>& o) { reset(o.get()); return *this; }
  RefPtr& operator=(std::nullptr_t) { reset(nullptr); return *this; }

  void reset(T* p = nullptr) {
    if (p) p->retain();
    T* old = p_;
    p_ = p;
    if (old) old->release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  operator T*() const& { return p_; }
  operator T*() const&& = delete;  // a temporary's pointer would dangle
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// A parameter that names a counted object for the length of a call: a raw
// pointer or a RefPtr (a temporary one too). The callee keeps a RefPtr of its
// own if it keeps the object. Use it for parameters only: held in a variable it
// would not keep a temporary's object alive.
template <class T>
class RefArg {
 public:
  RefArg(std::nullptr_t) {}
  RefArg(T* p) : p_(p) {}
  template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
  RefArg(const RefPtr<U>& p) : p_(p.get()) {}
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  operator T*() const { return p_; }

 private:
  T* p_ = nullptr;
};

template <class T, class... A>
RefPtr<T> makeRef(A&&... a) {
  return RefPtr<T>(new T(std::forward<A>(a)...));
}

}  // namespace engine
