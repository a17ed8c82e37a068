#pragma once
// Intrusive reference counting. `Ref` carries the count; `RefPtr<T>` holds one
// counted reference and releases it when it goes. Objects start with a count of
// 0 and are deleted when the last RefPtr lets go, so create them with the
// classes' `create(...)` functions (which return RefPtr) and keep RefPtr members
// for nodes a screen needs to find again. Raw pointers are fine for the duration
// of a call. Do not let a node's own callbacks capture a RefPtr to that node
// (a cycle keeps it alive); capture `this` or a raw pointer instead.
#include <cstddef>
#include <utility>

namespace engine {

class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) : refCount_(0) {}
  Ref& operator=(const Ref&) { return *this; }
  virtual ~Ref() = default;

  void retain() { ++refCount_; }
  void release() {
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
  RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
  RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
  RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class U>
  RefPtr(const RefPtr<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
  ~RefPtr() { if (p_) p_->release(); }

  RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
  RefPtr& operator=(RefPtr&& o) noexcept {
    if (this != &o) { T* old = p_; p_ = o.p_; o.p_ = nullptr; if (old) old->release(); }
    return *this;
  }
  template <class U>
  RefPtr& operator=(const RefPtr<U>& o) { reset(o.get()); return *this; }
  RefPtr& operator=(T* p) { reset(p); return *this; }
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
  operator T*() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

template <class T, class... A>
RefPtr<T> makeRef(A&&... a) {
  return RefPtr<T>(new T(std::forward<A>(a)...));
}

}  // namespace engine
