#pragma once
// The event arguments the stand-in raises, each built from one bridge event,
// and what it tells the bridge once the host's handlers (and their deferrals)
// are done.
#include "bridge_link.h"
#include "objects.h"

namespace standin {

// A response made by ICoreWebView2Environment::CreateWebResourceResponse.
Ref<ICoreWebView2WebResourceResponse> makeResponse(IStream* content, int status, const std::wstring& reason,
                                                   const std::wstring& headers);

void raiseResourceRequested(ICoreWebView2* sender, Handlers<ICoreWebView2WebResourceRequestedEventHandler>& handlers,
                            const json& event);
void raiseWebMessage(ICoreWebView2* sender, Handlers<ICoreWebView2WebMessageReceivedEventHandler>& handlers,
                     const json& event);
void raiseNavigationStarting(ICoreWebView2* sender, Handlers<ICoreWebView2NavigationStartingEventHandler>& handlers,
                             const json& event);
void raiseScriptDialog(ICoreWebView2* sender, Handlers<ICoreWebView2ScriptDialogOpeningEventHandler>& handlers,
                       const json& event);
void raiseNewWindow(ICoreWebView2* sender, Handlers<ICoreWebView2NewWindowRequestedEventHandler>& handlers,
                    const json& event);
void raiseProcessFailed(ICoreWebView2* sender, Handlers<ICoreWebView2ProcessFailedEventHandler>& handlers,
                        COREWEBVIEW2_PROCESS_FAILED_KIND kind, int exitCode);
Ref<ICoreWebView2BrowserProcessExitedEventArgs> makeBrowserExitedArgs(COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND kind,
                                                                      UINT32 pid);

}  // namespace standin
