// The loader's exported functions and the environment they create.
#include <map>

#include "event_args.h"
#include "runtime.h"

namespace standin {
namespace {

std::map<long long, Environment*> environments;
std::map<long long, std::pair<long long, WebView*>> views;  // view → (environment, object)

}  // namespace

Environment::Environment(long long id, std::string version)
    : Object(kChain_ICoreWebView2Environment5), id_(id), version_(std::move(version)) {
  environments[id_] = this;
}

Environment::~Environment() { environments.erase(id_); }

HRESULT Environment::CreateCoreWebView2Controller(HWND parent,
                                                  ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  if (!handler) return E_INVALIDARG;
  RECT client{};
  ::GetClientRect(parent, &client);
  Ref<Environment> self(this);
  Ref<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> done(handler);
  BridgeLink::instance().call({{"op", "createController"},
                               {"env", id_},
                               {"width", client.right - client.left},
                               {"height", client.bottom - client.top}},
                              [self, done, parent](const json& reply) {
                                if (!reply.contains("view")) {
                                  done->Invoke(E_FAIL, nullptr);
                                  return;
                                }
                                Ref<ICoreWebView2Controller> controller =
                                    makeController(self->id(), reply["view"].get<long long>(), parent);
                                done->Invoke(S_OK, controller.get());
                              });
  return S_OK;
}

HRESULT Environment::CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                               ICoreWebView2WebResourceResponse** response) {
  if (!response) return E_POINTER;
  *response = makeResponse(content, status, reason ? reason : L"", headers ? headers : L"").detach();
  return S_OK;
}

HRESULT Environment::get_BrowserVersionString(LPWSTR* version) {
  *version = coString(version_);
  return S_OK;
}

HRESULT Environment::add_BrowserProcessExited(ICoreWebView2BrowserProcessExitedEventHandler* handler,
                                              EventRegistrationToken* token) {
  return exited_.add(handler, token);
}

HRESULT Environment::remove_BrowserProcessExited(EventRegistrationToken token) { return exited_.remove(token); }

// When the browser process ends, every web view of the environment gets
// ProcessFailed with BROWSER_PROCESS_EXITED and is closed; BrowserProcessExited
// follows once the processes are gone (ICoreWebView2Environment5::
// add_BrowserProcessExited; COREWEBVIEW2_PROCESS_FAILED_KIND: "the app has to
// recreate the WebView").
// https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2environment5
void Environment::browserExited(const json& event) {
  Ref<Environment> self(this);
  for (WebView* view : viewsOf(id_)) browserGone(view);
  const auto kind = event.value("failed", true) ? COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND_FAILED
                                                : COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND_NORMAL;
  Ref<ICoreWebView2BrowserProcessExitedEventArgs> args = makeBrowserExitedArgs(kind, event.value("pid", 0U));
  exited_.raise(static_cast<ICoreWebView2Environment*>(this), args.get());
}

void registerView(long long environment, long long id, WebView* view) { views[id] = {environment, view}; }

void unregisterView(long long id) { views.erase(id); }

std::vector<WebView*> viewsOf(long long environment) {
  std::vector<WebView*> out;
  for (const auto& entry : views)
    if (entry.second.first == environment) out.push_back(entry.second.second);
  return out;
}

void routeEvent(const json& event) {
  const std::string type = event.value("event", "");
  if (type == "browserExited") {
    const auto it = environments.find(event.value("env", 0LL));
    if (it != environments.end()) it->second->browserExited(event);
    return;
  }
  if (!event.contains("view")) return;
  const auto it = views.find(event["view"].get<long long>());
  if (it != views.end()) dispatchToView(it->second.second, event);
}

}  // namespace standin

using standin::BridgeLink;

// The loader's own entry points (WebView2Loader.dll). Without a bridge there
// is no runtime: the version query fails as the real loader's does when no
// runtime is installed.
// https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/webview2-idl#getavailablecorewebview2browserversionstring
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(PCWSTR browserExecutableFolder, LPWSTR* versionInfo) {
  if (!versionInfo) return E_POINTER;
  *versionInfo = nullptr;
  if (browserExecutableFolder) BridgeLink::instance().fault("unimplemented", "browserExecutableFolder");
  const char* address = std::getenv("ZEL_STANDIN_BRIDGE");
  if (!address || !*address) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  *versionInfo = standin::coString("0.0.0.0 stand-in");
  return S_OK;
}

// The environment is created asynchronously: the completion handler runs on
// this (the UI) thread from its message loop, never inside this call
// (CreateCoreWebView2EnvironmentWithOptions: "the handler is invoked ... on
// the thread that called this function").
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    CreateCoreWebView2EnvironmentWithOptions(PCWSTR browserExecutableFolder, PCWSTR userDataFolder,
                                             ICoreWebView2EnvironmentOptions* options,
                                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  if (!handler) return E_POINTER;
  if (browserExecutableFolder) BridgeLink::instance().fault("unimplemented", "browserExecutableFolder");
  if (options) BridgeLink::instance().fault("unimplemented", "ICoreWebView2EnvironmentOptions");
  // The DLL stays loaded to the end: its reader thread outlives FreeLibrary.
  HMODULE self = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&CreateCoreWebView2EnvironmentWithOptions), &self);
  BridgeLink& link = BridgeLink::instance();
  if (!link.connect()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  link.onEvent(&standin::routeEvent);
  standin::Ref<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> done(handler);
  link.call({{"op", "createEnvironment"}, {"userDataFolder", userDataFolder ? standin::narrow(userDataFolder) : ""}},
            [done](const standin::json& reply) {
              if (!reply.contains("env")) {
                done->Invoke(E_FAIL, nullptr);
                return;
              }
              standin::Ref<standin::Environment> env = standin::make<standin::Environment>(
                  reply["env"].get<long long>(), reply.value("version", std::string("stand-in")));
              done->Invoke(S_OK, env.get());
            });
  return S_OK;
}
