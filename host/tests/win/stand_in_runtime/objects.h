#pragma once
// COM plumbing of the stand-in runtime: an owning pointer, IUnknown over a
// generated stub (QueryInterface answers the interface and every base it
// extends), and the list of handlers behind each add_/remove_ event pair.
#include <windows.h>

#include <atomic>
#include <map>
#include <utility>

#include "stubs.h"

namespace standin {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : p_(p) {  // NOLINT(google-explicit-constructor): adds a reference
    if (p_) p_->AddRef();
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() {
    if (p_) p_->Release();
  }
  static Ref adopt(T* p) {
    Ref r;
    r.p_ = p;
    return r;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Hands out a reference for an out-parameter.
  T* detach() { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

// Made with new; the creator holds the first reference.
template <class Stub>
class Object : public Stub {
 public:
  explicit Object(const GUID* const* chain) : chain_(chain) {}
  virtual ~Object() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    bool ours = IsEqualIID(riid, IID_IUnknown);
    for (const GUID* const* g = chain_; !ours && *g; ++g) ours = IsEqualIID(riid, **g);
    if (!ours) return E_NOINTERFACE;
    *out = static_cast<Stub*>(this);
    this->AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  const GUID* const* chain_;
  std::atomic<ULONG> refs_{1};
};

template <class T, class... A>
Ref<T> make(A&&... args) {
  return Ref<T>::adopt(new T(std::forward<A>(args)...));
}

// Handlers of one event, in the order they were added (WebView2 raises an
// event's handlers in registration order).
template <class Handler>
class Handlers {
 public:
  HRESULT add(Handler* handler, EventRegistrationToken* token) {
    if (!handler) return E_INVALIDARG;
    const long long id = next_++;
    list_[id] = Ref<Handler>(handler);
    if (token) token->value = id;
    return S_OK;
  }
  HRESULT remove(EventRegistrationToken token) {
    list_.erase(token.value);
    return S_OK;
  }
  template <class... A>
  void raise(A... args) {
    const auto copy = list_;
    for (const auto& entry : copy) entry.second->Invoke(args...);
  }
  bool empty() const { return list_.empty(); }

 private:
  std::map<long long, Ref<Handler>> list_;
  long long next_ = 1;
};

}  // namespace standin
