// Links that open in a new window and point at the web go to the desktop's
// browser instead of the web view.
(function () {
  window.addEventListener("click", function (event) {
    if (event.defaultPrevented || !(event.target instanceof Element)) return;
    const link = event.target.closest("a");
    if (!link || link.target !== "_blank") return;
    const href = link.href;
    if (typeof href !== "string" || !href.startsWith("http")) return;
    event.preventDefault();
    window.__ZEL_INVOKE__("Shell", "open", { path: href }).catch(function (e) {
      console.error(e);
    });
  });
})();
