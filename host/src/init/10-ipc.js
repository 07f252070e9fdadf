// The page's way to the host. window.__ZEL_IPC__(text) posts one JSON request
// over the web view's message channel; window.__ZEL_INVOKE__(module, cmd, args)
// adds the key this script was given and two one-shot callbacks, and returns a
// promise that the host settles by calling one of them.
(function () {
  if (window.__ZEL_IPC__) return;
  const key = __ZEL_KEY_PLACEHOLDER_5f1c9e__;
  // WebKitGTK's script message handler, or WebView2's message channel.
  const channel =
    (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.zel) ||
    (window.chrome && window.chrome.webview);

  function ipc(message) {
    if (!channel) throw new Error("host channel unavailable");
    channel.postMessage(typeof message === "string" ? message : JSON.stringify(message));
  }

  let sequence = 0;
  function callbackName() {
    sequence += 1;
    return "_zel_cb_" + sequence + "_" + Math.floor(Math.random() * 0x7fffffff).toString(36);
  }

  function invoke(module, cmd, args) {
    return new Promise(function (resolve, reject) {
      const callback = callbackName();
      const error = callbackName();
      function cleanup() {
        delete window[callback];
        delete window[error];
      }
      window[callback] = function (value) {
        cleanup();
        resolve(value);
      };
      window[error] = function (reason) {
        cleanup();
        reject(reason);
      };
      try {
        ipc({ module: module, cmd: cmd, args: args || {}, key: key, callback: callback, error: error });
      } catch (e) {
        cleanup();
        reject(String(e));
      }
    });
  }

  Object.defineProperty(window, "__ZEL_IPC__", { value: ipc });
  Object.defineProperty(window, "__ZEL_INVOKE__", { value: invoke });
})();
