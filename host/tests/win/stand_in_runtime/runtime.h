#pragma once
// The stand-in's environment, controller and web view: each call the host
// makes is either answered from state kept here or forwarded to the bridge,
// which plays it on a Chromium page over the DevTools protocol.
#include <string>
#include <vector>

#include "bridge_link.h"
#include "objects.h"

namespace standin {

class WebView;

class Environment final : public Object<Stub_ICoreWebView2Environment5> {
 public:
  Environment(long long id, std::string version);
  ~Environment() override;
  long long id() const { return id_; }

  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                                      ICoreWebView2WebResourceResponse** response) override;
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* version) override;
  HRESULT STDMETHODCALLTYPE add_BrowserProcessExited(ICoreWebView2BrowserProcessExitedEventHandler* handler,
                                                     EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_BrowserProcessExited(EventRegistrationToken token) override;

  // The bridge saw Chromium's browser process end.
  void browserExited(const json& event);

 private:
  long long id_;
  std::string version_;
  Handlers<ICoreWebView2BrowserProcessExitedEventHandler> exited_;
};

// Routes one bridge event to the environment or web view it names.
void routeEvent(const json& event);
void registerView(long long environment, long long id, WebView* view);
void unregisterView(long long id);
std::vector<WebView*> viewsOf(long long environment);

// webview.cpp
Ref<ICoreWebView2Controller> makeController(long long environment, long long view, HWND parent);
void dispatchToView(WebView* view, const json& event);
void browserGone(WebView* view);

}  // namespace standin
