// window.chrome.webview as WebView2 gives it to every document, over the
// stand-in bridge's binding. Added before any other document script.
// https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/javascript/webview
(function () {
  const post = globalThis["__BINDING__"];
  if (typeof post !== "function") return;
  try {
    delete globalThis["__BINDING__"];
  } catch {
    // a binding that cannot be removed stays beside the shim
  }

  // The position of each dropped File in its drop, so the bridge can give
  // back the path it dropped (the page's File objects have none).
  const dropped = new WeakMap();
  window.addEventListener(
    "drop",
    function (event) {
      const files = event.dataTransfer && event.dataTransfer.files;
      if (!files) return;
      for (let i = 0; i < files.length; i += 1) dropped.set(files[i], i);
    },
    true,
  );

  const listeners = new Map();
  function toJson(message) {
    // "The message is converted to JSON" (postMessage); a value JSON cannot
    // represent throws as structured serialisation would.
    const json = JSON.stringify(message);
    if (json === undefined) throw new TypeError("the message cannot be serialised");
    return json;
  }

  const webview = {
    postMessage(message) {
      post(JSON.stringify({ json: toJson(message) }));
    },
    // Only File objects (and null or undefined) can be passed.
    // https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/javascript/webview#postmessagewithadditionalobjects
    postMessageWithAdditionalObjects(message, additionalObjects) {
      if (additionalObjects == null || typeof additionalObjects.length !== "number") {
        throw new TypeError("additionalObjects must be array-like");
      }
      const files = [];
      for (let i = 0; i < additionalObjects.length; i += 1) {
        const item = additionalObjects[i];
        if (item === null || item === undefined) {
          files.push(null);
        } else if (item instanceof File) {
          const index = dropped.get(item);
          files.push({ index: index === undefined ? null : index, name: item.name });
        } else {
          throw new TypeError("additionalObjects may hold only File objects, null or undefined");
        }
      }
      post(JSON.stringify({ json: toJson(message), files: files }));
    },
    addEventListener(type, listener) {
      if (!listeners.has(type)) listeners.set(type, new Set());
      listeners.get(type).add(listener);
    },
    removeEventListener(type, listener) {
      if (listeners.has(type)) listeners.get(type).delete(listener);
    },
  };
  // PostWebMessageAsJson / AsString: a "message" event whose data is the value.
  Object.defineProperty(window, Symbol.for("zel.standin.deliver"), {
    value: function (json) {
      const event = new MessageEvent("message", { data: JSON.parse(json) });
      for (const listener of listeners.get("message") || []) listener.call(webview, event);
    },
  });
  window.chrome = window.chrome || {};
  Object.defineProperty(window.chrome, "webview", { value: webview, enumerable: true });
})();
