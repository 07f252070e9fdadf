#pragma once
// COM plumbing for the WebView2 back end: an owning interface pointer and
// callback objects made from lambdas (the SDK's event and completion
// handlers each have one Invoke method).
#include <objbase.h>

#include <atomic>
#include <functional>
#include <utility>

namespace zel::win {

// Owns one reference.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes over a reference the caller already holds.
  static ComPtr adopt(T* p) {
    ComPtr c;
    c.p_ = p;
    return c;
  }
  // Adds a reference of its own.
  static ComPtr share(T* p) {
    if (p) p->AddRef();
    return adopt(p);
  }
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out-parameters: releases what is held and hands out the slot.
  T** put() {
    reset();
    return &p_;
  }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  // The same object behind another interface, or empty.
  template <class U>
  ComPtr<U> as(REFIID iid) const {
    ComPtr<U> out;
    if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(out.put()));
    return out;
  }

 private:
  T* p_ = nullptr;
};

// IUnknown of a COM object made with new and owned by its references: the
// count starts at 1 for the creator, the last Release deletes it, and
// QueryInterface answers IUnknown and whatever `answers` accepts.
template <class I>
class ComObject : public I {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || answers(riid)) {
      *out = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;
  virtual bool answers(REFIID riid) const = 0;

 private:
  std::atomic<ULONG> refs_{1};
};

template <class I, class Sig>
class Callback;

// One handler object: Invoke forwards to the function it was made with.
template <class I, class... A>
class Callback<I, HRESULT(A...)> final : public ComObject<I> {
 public:
  Callback(const IID& iid, std::function<HRESULT(A...)> fn) : iid_(iid), fn_(std::move(fn)) {}

  HRESULT STDMETHODCALLTYPE Invoke(A... args) override { return fn_(args...); }

 private:
  bool answers(REFIID riid) const override { return IsEqualIID(riid, iid_); }

  IID iid_;
  std::function<HRESULT(A...)> fn_;
};

template <class M>
struct InvokeOf;
template <class C, class... A>
struct InvokeOf<HRESULT (STDMETHODCALLTYPE C::*)(A...)> {
  using type = HRESULT(A...);
};

// makeCallback<ICoreWebView2...Handler>(IID_ICoreWebView2...Handler, lambda)
template <class I, class F>
ComPtr<I> makeCallback(const IID& iid, F fn) {
  using Sig = typename InvokeOf<decltype(&I::Invoke)>::type;
  return ComPtr<I>::adopt(new Callback<I, Sig>(iid, std::move(fn)));
}

}  // namespace zel::win
