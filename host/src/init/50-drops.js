// Files dragged onto the page, where the web view hands dropped files to the
// host only beside a message (WebView2's postMessageWithAdditionalObjects):
// the drag is taken before the page's own handlers, so the page sees only the
// host's file-drop events, as on every system; the host reads the files'
// paths. Elsewhere the host takes file drags itself and this script does
// nothing.
(function () {
  const webview = window.chrome && window.chrome.webview;
  if (!webview || typeof webview.postMessageWithAdditionalObjects !== "function") return;

  function carriesFiles(event) {
    const transfer = event.dataTransfer;
    return !!transfer && Array.prototype.indexOf.call(transfer.types || [], "Files") >= 0;
  }
  function notice(kind) {
    webview.postMessage(JSON.stringify({ zelDrop: kind }));
  }
  // The effect shown to the source: a copy (nothing is moved or linked), unless
  // the source allows only another.
  function effectFor(allowed) {
    if (!allowed || allowed === "all" || allowed === "uninitialized" || allowed.indexOf("copy") >= 0) return "copy";
    if (allowed.toLowerCase().indexOf("move") >= 0) return "move";
    if (allowed.indexOf("link") >= 0) return "link";
    return "none";
  }
  // dragenter and dragleave come in pairs for every element crossed; the
  // drag is over the page while more have entered than left.
  let depth = 0;

  window.addEventListener(
    "dragenter",
    function (event) {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      if (depth++ === 0) notice("hover");
    },
    true,
  );
  window.addEventListener(
    "dragover",
    function (event) {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      event.dataTransfer.dropEffect = effectFor(event.dataTransfer.effectAllowed);
    },
    true,
  );
  window.addEventListener(
    "dragleave",
    function (event) {
      // Only drags that entered with files are counted; a leave may not
      // show its types (a cancelled drag's last leave), so it is not asked.
      if (depth === 0) return;
      event.stopImmediatePropagation();
      if (--depth === 0) notice("cancelled");
    },
    true,
  );
  window.addEventListener(
    "drop",
    function (event) {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      depth = 0;
      webview.postMessageWithAdditionalObjects(JSON.stringify({ zelDrop: "drop" }), event.dataTransfer.files);
    },
    true,
  );
})();
