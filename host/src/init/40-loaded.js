// Tells the host that the page has loaded, with its URL.
(function () {
  function notify() {
    window.__ZEL_IPC__({ module: "__page", cmd: "loaded", args: { url: window.location.href } });
  }
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", notify, { once: true });
  } else {
    notify();
  }
})();
