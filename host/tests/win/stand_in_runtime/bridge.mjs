// The Linux side of the stand-in WebView2 runtime: the DLL inside Wine
// connects here over loopback TCP (one JSON object per line each way), and
// this bridge plays its environments and web views on Debian's Chromium,
// driven over the DevTools protocol (chrome-remote-interface).
//
//   startBridge({ log }) → bridge
//     address               "127.0.0.1:<port>", for ZEL_STANDIN_BRIDGE
//     faults                what the stand-in could not model or saw broken
//                           ({ kind, detail }); a test run fails when non-empty
//     notes                 modelled behaviour worth reporting (not failures)
//     requests              the requests the host answered: { method, url, status }
//     view()                the newest web view's state: { id, visible, bounds,
//                           parentMoved, filters, externalDrop, settings, closed }
//     waitForView(timeout)  resolves with the state once a page exists
//     debuggerAddress()     "127.0.0.1:<port>" of the newest Chromium (for chromedriver)
//     drop(linuxPaths, { x, y, cancelFirst })  drags the files from outside onto the page
//                           (first over it and away again with cancelFirst)
//     input.key(domKey), input.mouse({ type, x, y, button, buttons, deltaY })  input to the page
//     screenshot()          a PNG of the page, taken through the DevTools protocol
//     crashRenderer()       ends the page's renderer process
//     killBrowser()         ends the newest Chromium's browser process
//     stop()                closes every Chromium and the listener
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import CDP from "chrome-remote-interface";
import { winePath } from "./wine_paths.mjs";

export { winePath };

const CHROMIUM = process.env.ZEL_CHROMIUM ?? "/usr/lib/chromium/chromium";
const BINDING = "__zelStandInPost";
const SHIM = fs.readFileSync(new URL("./webview_shim.js", import.meta.url), "utf8").replaceAll("__BINDING__", BINDING);

// Chromium's resource types → COREWEBVIEW2_WEB_RESOURCE_CONTEXT.
const CONTEXTS = {
  Document: 1,
  Stylesheet: 2,
  Image: 3,
  Media: 4,
  Font: 5,
  Script: 6,
  XHR: 7,
  Fetch: 8,
  TextTrack: 9,
  EventSource: 10,
  WebSocket: 11,
  Manifest: 12,
  SignedExchange: 13,
  Ping: 14,
  CSPViolationReport: 15,
};
const SOURCE_KIND_DOCUMENT = 1;

// WebView2 filter URIs are wildcards: "*" any run of characters, "?" one
// (AddWebResourceRequestedFilter).
// https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2#addwebresourcerequestedfilter
function wildcard(pattern) {
  const re = pattern.replace(/[.+^${}()|[\]\\]/g, "\\$&").replace(/\*/g, ".*").replace(/\?/g, ".");
  return new RegExp(`^${re}$`, "i");
}


async function launchChromium(log) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zel-standin-chromium-"));
  const args = [
    "--headless",
    ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
    "--remote-debugging-port=0",
    `--user-data-dir=${profile}`,
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "about:blank",
  ];
  const child = spawn(CHROMIUM, args, { stdio: ["ignore", "ignore", "pipe"], detached: true });
  let stderr = "";
  const port = await new Promise((resolve, reject) => {
    child.stderr.setEncoding("utf8").on("data", (d) => {
      stderr += d;
      const m = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(stderr);
      if (m) resolve(Number(m[1]));
    });
    child.once("exit", (code) => reject(new Error(`chromium exited (${code}) before listening: ${stderr.slice(-2000)}`)));
  });
  child.stderr.on("data", (d) => log(`chromium: ${d}`));
  return { child, port, profile };
}

/** @param {{ log?: (line: string) => void }} [options] */
export async function startBridge({ log = () => {} } = {}) {
  const faults = [];
  const notes = [];
  const requests = [];
  const environments = new Map(); // id → { chromium, browser, expectedExit }
  const views = new Map(); // id → view
  let nextId = 1;
  let newest;
  let socket;
  let lastDrop = { paths: [] };

  const fault = (kind, detail) => {
    faults.push({ kind, detail });
    log(`stand-in fault: ${kind}: ${detail}`);
  };
  const send = (message) => socket?.write(JSON.stringify(message) + "\n");
  const pendingDecisions = new Map(); // navigation id → resolve(cancel)
  const pendingDialogs = new Map();
  const pendingWindows = new Map();

  async function createEnvironment() {
    const id = nextId++;
    const chromium = await launchChromium(log);
    const browser = await CDP({ port: chromium.port });
    const env = { id, chromium, browser, expectedExit: false };
    environments.set(id, env);
    chromium.child.once("exit", (code, signal) => {
      // The browser process ended: ProcessFailed (BROWSER_PROCESS_EXITED) on
      // each web view, then BrowserProcessExited on the environment.
      for (const v of views.values()) if (v.env === id) v.closed = true;
      send({ event: "browserExited", env: id, failed: !env.expectedExit, pid: chromium.child.pid, code, signal });
    });
    await browser.Target.setDiscoverTargets({ discover: true });
    browser.Target.targetCreated(({ targetInfo }) => onTargetCreated(env, targetInfo));
    return { env: id, version: (await browser.Browser.getVersion()).product };
  }

  async function createController(envId, width, height) {
    const env = environments.get(envId);
    const targets = await CDP.List({ port: env.chromium.port });
    const page = targets.find((t) => t.type === "page");
    const client = await CDP({ port: env.chromium.port, target: page.id });
    const id = nextId++;
    const view = {
      id,
      env: envId,
      targetId: page.id,
      client,
      visible: true,
      bounds: { width, height },
      parentMoved: 0,
      filters: [],
      externalDrop: true,
      settings: { webMessages: true, defaultDialogs: true },
      closed: false,
      frames: new Map(), // frame id → url
      contexts: new Map(), // execution context id → frame id
      mainFrame: undefined,
      order: Promise.resolve(),
    };
    views.set(id, view);
    newest = view;
    const { Page, Runtime, Fetch, Inspector, Emulation } = client;
    await Page.enable();
    const tree = await Page.getFrameTree();
    view.mainFrame = tree.frameTree.frame.id;
    Runtime.executionContextCreated(({ context }) => {
      if (context.auxData?.isDefault) view.contexts.set(context.id, context.auxData.frameId);
    });
    Page.frameNavigated(({ frame }) => {
      view.frames.set(frame.id, frame.url);
      if (!frame.parentId) send({ event: "source", view: id, uri: frame.url });
    });
    Page.navigatedWithinDocument(({ frameId, url }) => {
      view.frames.set(frameId, url);
      if (frameId === view.mainFrame) send({ event: "source", view: id, uri: url });
    });
    // The page's console, one line each, as WebKit writes it to the program's output.
    const levels = { warning: "WARN", error: "ERROR", log: "LOG", info: "INFO", debug: "DEBUG" };
    Runtime.consoleAPICalled(({ type, args }) =>
      log(`CONSOLE ${levels[type] ?? type.toUpperCase()} ${args.map((a) => a.value ?? a.description ?? "").join(" ")}`),
    );
    client.Log.entryAdded(({ entry }) => log(`CONSOLE ${levels[entry.level] ?? entry.level.toUpperCase()} ${entry.text}`));
    await client.Log.enable();
    await Runtime.enable();
    await Runtime.addBinding({ name: BINDING });
    Runtime.bindingCalled((e) => e.name === BINDING && onBinding(view, e));
    await Page.addScriptToEvaluateOnNewDocument({ source: SHIM });
    Page.javascriptDialogOpening((e) => onDialog(view, e));
    await Inspector.enable();
    // A crashed renderer: ProcessFailed with RENDER_PROCESS_EXITED; the view
    // stays usable and a navigation starts a new renderer.
    // https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2processfailedeventargs
    Inspector.targetCrashed(() => send({ event: "processFailed", view: id }));
    Fetch.requestPaused((e) => onRequest(view, e).catch((error) => fault("request", `${e.request.url}: ${error.message}`)));
    await enableFetch(view);
    await Emulation.setDeviceMetricsOverride({ width: Math.max(width, 1), height: Math.max(height, 1), deviceScaleFactor: 1, mobile: false });
    return { view: id };
  }

  // Every document request pauses (NavigationStarting may cancel it), and so
  // does every request a filter names.
  function enableFetch(view) {
    /** @type {{ urlPattern: string, resourceType?: string, requestStage: string }[]} */
    const patterns = [{ urlPattern: "*", resourceType: "Document", requestStage: "Request" }];
    for (const f of view.filters) patterns.push({ urlPattern: f.uri, requestStage: "Request" });
    return view.client.Fetch.enable({ patterns });
  }

  function filterFor(view, url, resourceType) {
    const context = CONTEXTS[resourceType] ?? 16;
    return view.filters.find(
      (f) => (f.context === 0 || f.context === context) && (f.kinds & SOURCE_KIND_DOCUMENT) !== 0 && wildcard(f.uri).test(url),
    );
  }

  async function onRequest(view, e) {
    const { Fetch } = view.client;
    const { requestId, request, resourceType, frameId } = e;
    if (resourceType === "Document" && !e.responseStatusCode) {
      // NavigationStarting; a cancelled navigation's document request fails
      // (put_Cancel: "the navigation is cancelled").
      // https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2navigationstartingeventargs
      const cancel = await new Promise((resolve) => {
        pendingDecisions.set(requestId, resolve);
        send({
          event: "navigationStarting",
          view: view.id,
          navigation: requestId,
          uri: request.url,
          mainFrame: frameId === view.mainFrame,
          userInitiated: !view.hostNavigations?.delete(request.url),
          redirected: false,
        });
      });
      if (cancel) {
        await Fetch.failRequest({ requestId, errorReason: "Aborted" });
        return;
      }
    }
    const filter = filterFor(view, request.url, resourceType);
    if (!filter) {
      await Fetch.continueRequest({ requestId });
      return;
    }
    view.paused ??= new Map();
    view.paused.set(requestId, { method: request.method, url: request.url });
    send({
      event: "request",
      view: view.id,
      request: requestId,
      uri: request.url,
      method: request.method,
      headers: Object.entries(request.headers),
      context: CONTEXTS[resourceType] ?? 16,
      sourceKind: SOURCE_KIND_DOCUMENT,
    });
  }

  async function answer(message) {
    const view = [...views.values()].find((v) => v.paused?.has(message.request));
    if (!view) return;
    const req = view.paused.get(message.request);
    view.paused.delete(message.request);
    const { Fetch } = view.client;
    if (message.op === "continueRequest") {
      requests.push({ ...req, status: "network" });
      await Fetch.continueRequest({ requestId: message.request });
      return;
    }
    if (message.op === "failRequest") {
      requests.push({ ...req, status: "failed" });
      fault("response", `${req.url}: the response body could not be read (${message.reason})`);
      await Fetch.failRequest({ requestId: message.request, errorReason: "Failed" });
      return;
    }
    if (message.agileStream === false) notes.push(`response body of ${req.url} was not an agile stream`);
    requests.push({ ...req, status: message.status });
    if (requests.length > 5000) requests.splice(0, requests.length - 5000);
    await Fetch.fulfillRequest({
      requestId: message.request,
      responseCode: message.status,
      responseHeaders: message.headers.map(([name, value]) => ({ name, value })),
      body: message.body,
      ...(message.reason ? { responsePhrase: message.reason } : {}),
    });
  }

  // chrome.webview.postMessage / postMessageWithAdditionalObjects, through the
  // binding. Only the top document's messages reach WebMessageReceived (a
  // child frame's go to its CoreWebView2Frame, which the stand-in does not
  // model). Dropped File objects are mapped back to the paths the test dropped.
  // https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/javascript/webview#postmessagewithadditionalobjects
  function onBinding(view, e) {
    const frameId = view.contexts.get(e.executionContextId);
    if (frameId !== view.mainFrame) {
      notes.push("a child frame posted a web message; CoreWebView2Frame is not modelled");
      return;
    }
    const { json, files } = JSON.parse(e.payload);
    let mapped;
    if (files) {
      const used = new Set();
      mapped = files.map((f) => {
        if (!f) return null;
        let i = Number.isInteger(f.index) && lastDrop.paths[f.index] && path.basename(lastDrop.paths[f.index]) === f.name ? f.index : -1;
        if (i < 0) i = lastDrop.paths.findIndex((p, k) => !used.has(k) && path.basename(p) === f.name);
        if (i < 0) {
          fault("rule", `a File (${f.name}) that no drop of this test delivered was passed to postMessageWithAdditionalObjects`);
          return null;
        }
        used.add(i);
        return winePath(lastDrop.paths[i]);
      });
    }
    send({ event: "message", view: view.id, source: view.frames.get(frameId) ?? "", json, files: mapped });
  }

  // With default dialogs off the host answers ScriptDialogOpening; with them
  // on the runtime would show its own, which the stand-in cannot.
  // https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2settings#put_aredefaultscriptdialogsenabled
  function onDialog(view, e) {
    const kinds = { alert: 0, confirm: 1, prompt: 2, beforeunload: 3 };
    if (view.settings.defaultDialogs) {
      fault("unimplemented", `the runtime's own ${e.type} dialog (AreDefaultScriptDialogsEnabled is TRUE)`);
      view.client.Page.handleJavaScriptDialog({ accept: false }).catch(() => {});
      return;
    }
    const dialog = nextId++;
    pendingDialogs.set(dialog, view);
    send({ event: "dialog", view: view.id, dialog, kind: kinds[e.type], message: e.message, uri: e.url, defaultText: e.defaultPrompt ?? "" });
  }

  // A page opening a window: NewWindowRequested; a window the host handles
  // without providing one is never shown.
  // https://learn.microsoft.com/en-us/microsoft-edge/webview2/reference/win32/icorewebview2newwindowrequestedeventargs#put_handled
  function onTargetCreated(env, info) {
    const opener = [...views.values()].find((v) => v.env === env.id && v.targetId === info.openerId);
    if (!opener || info.type !== "page") return;
    pendingWindows.set(info.targetId, env);
    send({ event: "newWindow", view: opener.id, target: info.targetId, uri: info.url, userInitiated: true });
  }

  // COREWEBVIEW2_PERMISSION_KIND and _STATE → Browser.setPermission.
  async function setPermission({ view: id, kind, origin, state }) {
    const names = { 3: "geolocation", 4: "notifications" };
    const settings = ["prompt", "granted", "denied"];
    if (!names[kind] || !settings[state]) {
      fault("unimplemented", `SetPermissionState for permission kind ${kind}, state ${state}`);
      return { error: "not modelled" };
    }
    const view = views.get(id);
    await environments.get(view.env).browser.Browser.setPermission({ permission: { name: names[kind] }, setting: settings[state], origin });
    return {};
  }

  async function onMessage(message) {
    const view = views.get(message.view);
    const reply = (body) => send({ reply: message.id, ...body });
    switch (message.op) {
      case "createEnvironment":
        return reply(await createEnvironment());
      case "createController":
        return reply(await createController(message.env, message.width, message.height));
      case "fault":
        return fault(message.kind, message.detail);
      case "permission":
        return reply(await setPermission(message));
      case "fulfil":
      case "continueRequest":
      case "failRequest":
        return answer(message);
      case "navigationDecision":
        pendingDecisions.get(message.navigation)?.(message.cancel);
        pendingDecisions.delete(message.navigation);
        return;
      case "dialogDone": {
        const v = pendingDialogs.get(message.dialog);
        pendingDialogs.delete(message.dialog);
        return v?.client.Page.handleJavaScriptDialog({ accept: message.accept, promptText: message.text });
      }
      case "newWindowDone": {
        const env = pendingWindows.get(message.target);
        pendingWindows.delete(message.target);
        if (!message.handled) notes.push("a new window was left to the runtime; the stand-in closed it");
        return env?.browser.Target.closeTarget({ targetId: message.target }).catch(() => {});
      }
    }
    if (!view) return reply?.({ error: "no such web view" });
    // The rest keep their order per view: scripts and filters added before a
    // navigation apply to it.
    view.order = view.order.then(() => viewOp(view, message, reply)).catch((error) => {
      log(`stand-in bridge: ${message.op}: ${error.message}`);
      if (message.id) reply({ error: error.message });
    });
  }

  async function viewOp(view, message, reply) {
    const { Page, Runtime, Emulation } = view.client;
    switch (message.op) {
      case "addScript":
        return reply({ script: (await Page.addScriptToEvaluateOnNewDocument({ source: message.source })).identifier });
      case "removeScript":
        return Page.removeScriptToEvaluateOnNewDocument({ identifier: message.script });
      case "executeScript": {
        const r = await Runtime.evaluate({ expression: message.script, returnByValue: true });
        if (r.exceptionDetails) return reply({ json: "null" });
        return reply({ json: JSON.stringify(r.result.value ?? null) });
      }
      case "navigate":
        (view.hostNavigations ??= new Set()).add(message.uri);
        Page.navigate({ url: message.uri }).catch((error) => log(`navigate: ${error.message}`));
        return;
      case "reload":
        Page.reload({}).catch(() => {});
        return;
      case "stop":
        return Page.stopLoading();
      case "filters":
        view.filters = message.filters;
        return enableFetch(view);
      case "settings":
        view.settings = message;
        return;
      case "postToPage":
        return Runtime.evaluate({ expression: `window[Symbol.for("zel.standin.deliver")]?.(${JSON.stringify(message.json)})` });
      case "bounds":
        view.bounds = { width: message.width, height: message.height };
        if (message.width > 0 && message.height > 0) {
          await Emulation.setDeviceMetricsOverride({ width: message.width, height: message.height, deviceScaleFactor: 1, mobile: false });
        }
        return;
      case "visible":
        view.visible = message.visible;
        return;
      case "parentMoved":
        view.parentMoved += 1;
        return;
      case "focus":
        return;
      case "background": {
        const [r, g, b, a] = message.rgba;
        return Emulation.setDefaultBackgroundColorOverride({ color: { r, g, b, a: a / 255 } });
      }
      case "externalDrop":
        view.externalDrop = message.allow;
        return;
      case "close":
        view.closed = true;
        return;
      default:
        fault("unimplemented", `bridge operation ${message.op}`);
    }
  }

  const server = net.createServer((s) => {
    if (socket) {
      fault("rule", "a second process connected to the stand-in runtime's bridge");
      s.destroy();
      return;
    }
    socket = s;
    let buffer = "";
    s.setEncoding("utf8").on("data", (chunk) => {
      buffer += chunk;
      for (let end; (end = buffer.indexOf("\n")) >= 0; ) {
        const line = buffer.slice(0, end);
        buffer = buffer.slice(end + 1);
        let message;
        try {
          message = JSON.parse(line);
        } catch {
          fault("rule", `unreadable line from the stand-in runtime: ${line.slice(0, 200)}`);
          continue;
        }
        onMessage(message).catch((error) => {
          log(`stand-in bridge: ${message.op}: ${error.stack}`);
          if (message.id) send({ reply: message.id, error: error.message });
        });
      }
    });
    s.on("error", () => {});
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(undefined)));
  const address = `127.0.0.1:${/** @type {net.AddressInfo} */ (server.address()).port}`;

  const state = (v) =>
    v && {
      id: v.id,
      visible: v.visible,
      bounds: v.bounds,
      parentMoved: v.parentMoved,
      filters: v.filters,
      externalDrop: v.externalDrop,
      settings: v.settings,
      closed: v.closed,
    };

  return {
    address,
    faults,
    notes,
    requests,
    view: () => state(newest),
    async waitForView(timeout = 60000) {
      const end = performance.now() + timeout;
      while (!newest || newest.closed) {
        if (performance.now() > end) throw new Error("the program never created a web view");
        await new Promise((r) => setTimeout(r, 50));
      }
      return state(newest);
    },
    debuggerAddress() {
      const env = newest && environments.get(newest.env);
      return env && `127.0.0.1:${env.chromium.port}`;
    },
    // Input.dispatchDragEvent delivers the files to the page as File objects
    // without paths, as a drag from the desktop would.
    /** @param {string[]} paths @param {{ x?: number, y?: number, cancelFirst?: boolean }} [options] */
    async drop(paths, { x, y, cancelFirst = false } = {}) {
      const view = newest;
      if (!view.externalDrop) {
        notes.push("a drop was refused: AllowExternalDrop is FALSE");
        return false;
      }
      lastDrop = { paths: paths.map((p) => path.resolve(p)) };
      const at = { x: x ?? Math.floor(view.bounds.width / 2), y: y ?? Math.floor(view.bounds.height / 2) };
      const data = { items: [], files: lastDrop.paths, dragOperationsMask: 1 };
      // A drag given up goes over the page and out of it again (Chromium fires
      // dragleave for the move out, not for dragCancel itself).
      const away = { x: view.bounds.width + 5000, y: view.bounds.height + 5000 };
      /** @type {[string, { x: number, y: number }][]} */
      const steps = [
        ...(cancelFirst ? /** @type {[string, { x: number, y: number }][]} */ ([["dragEnter", at], ["dragOver", at], ["dragOver", away], ["dragCancel", away]]) : []),
        ["dragEnter", at],
        ["dragOver", at],
        ["drop", at],
      ];
      for (const [type, point] of steps) {
        await view.client.Input.dispatchDragEvent({ type, ...point, data });
      }
      return true;
    },
    // Input to the page as the runtime's window would pass it on: the Wine
    // window holds no page, so X input cannot reach it.
    input: {
      /** @param {string} key a DOM key name: "Home", "ArrowUp", "a" ... */
      async key(key) {
        const codes = { Home: 36, End: 35, ArrowUp: 38, ArrowDown: 40, ArrowLeft: 37, ArrowRight: 39, Escape: 27, Enter: 13, PageUp: 33, PageDown: 34 };
        const code = codes[key] ?? key.toUpperCase().charCodeAt(0);
        const text = key.length === 1 ? key : undefined;
        const common = { key, code: key.length === 1 ? `Key${key.toUpperCase()}` : key, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code };
        await newest.client.Input.dispatchKeyEvent({ type: text ? "keyDown" : "rawKeyDown", ...common, ...(text ? { text } : {}) });
        await newest.client.Input.dispatchKeyEvent({ type: "keyUp", ...common });
      },
      /** @param {{ type: string, x: number, y: number, button?: string, buttons?: number, deltaY?: number }} event */
      async mouse(event) {
        await newest.client.Input.dispatchMouseEvent({ button: "none", buttons: 0, clickCount: 0, deltaX: 0, deltaY: 0, ...event });
      },
    },
    /** What the page shows, as a PNG (the Wine window holds no page to capture). */
    async screenshot() {
      return Buffer.from((await newest.client.Page.captureScreenshot({ format: "png" })).data, "base64");
    },
    async crashRenderer() {
      await newest.client.Page.crash().catch(() => {});
    },
    killBrowser() {
      const env = environments.get(newest.env);
      env.chromium.child.kill("SIGKILL");
    },
    async stop() {
      for (const env of environments.values()) {
        env.expectedExit = true;
        await env.browser.close().catch(() => {});
        try {
          process.kill(-env.chromium.child.pid, "SIGKILL");
        } catch {
          // already gone
        }
        fs.rmSync(env.chromium.profile, { recursive: true, force: true });
      }
      for (const v of views.values()) await v.client.close().catch(() => {});
      socket?.destroy();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
