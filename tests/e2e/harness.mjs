// End-to-end harness for node:test: the real executable under Xvfb, and its
// automation build driven by WebKitWebDriver over plain HTTP.
//
// Exports
//   REPO, APP, APP_AUTOMATION         repository root and the two executables
//                                     (ZEL_APP / ZEL_APP_AUTOMATION override them)
//   WINDOW_CLASS                      the WM_CLASS of the program's windows (its identifier)
//   BACKEND                           "linux", or "windows" with ZEL_BACKEND=windows: then startApp
//                                     runs the Windows program under Wine (windows-app.mjs) and
//                                     app.backend, app.windowClass say which one runs
//   startXvfb({ width, height })      → { display, stop() } on a free display number
//   startLinuxApp(options)            startApp's Linux form whatever the back end
//   startApp({ env, xvfb })           the automation build through WebKitWebDriver:
//                                     env is added to the environment of the driver and
//                                     so of the app (HOME, XDG_* ...). Resolves when the
//                                     start page's scripts have run. Returns an app with:
//       display                       the X display (":N")
//       execute(body, args)           WebDriver "execute sync": body is a function body,
//                                     `arguments` holds args; resolves with its return value
//       executeAsync(body, args)      WebDriver "execute async": the last element of
//                                     `arguments` is the callback
//       run(body, args)               body runs as an async function with `args` in scope;
//                                     resolves with what it returns, rejects with what it throws
//       waitFor(body, { timeout, args })  polls run(body) until it returns something truthy
//       find(css) / findAll(css)      element references (one, or a list)
//       click(el) / text(el) / rect(el)   element actions and reads
//       actions(sources) / releaseActions()  WebDriver "perform actions" (W3C input sources:
//                                     keys, pointer moves and buttons, wheel) and their release
//       screenshot(file)              writes a PNG of the page; returns the file
//       windowRect()                  WebDriver window rect { x, y, width, height }
//       windowId()                    the X window id of the main window
//       xdotool(...args)              runs xdotool on the app's display, returns stdout (trimmed)
//       output()                      what the driver and the app wrote to stdout and stderr so far
//                                     (the last megabyte), the page's console lines among them
//                                     ("CONSOLE WARN ...")
//       stop()                        ends the session, the driver, the app and Xvfb
//   hostPath(linuxPath)               the path as the program under test names it
//   driveSession({ port, capabilities, ... })  the app object over a WebDriver already started
//   collectOutput(...children)        a reader of the last megabyte the children wrote
//   runExecutable({ args, env, xvfb, executable })  the shipped executable itself under
//                                     Xvfb (APP unless `executable` names another copy):
//       → { display, child, exited (promise of { code, signal, stderr }), windows(), stop() }
//       windows() lists its visible top-level windows as { id, title, width, height }
//   xwininfo(display, id)             { title, width, height, x, y } of one window
//   waitFor(predicate, what, timeoutMs, { interval, state })  polls until a condition holds;
//                                     fails naming what it waited for and the last state seen
//
// Every process is started in its own process group and killed with it on
// stop(), and again when node exits, so a failing test leaves nothing running.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";
import { winePath } from "../../host/tests/win/stand_in_runtime/wine_paths.mjs";

export const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const APP = process.env.ZEL_APP ?? path.join(REPO, "host/out/zel-pacs-offline");
export const APP_AUTOMATION = process.env.ZEL_APP_AUTOMATION ?? path.join(REPO, "host/out/zel-pacs-offline-automation");
export const WINDOW_CLASS = "com.quorvik.viewer";
// Which back end the tests drive: "linux" (WebKitGTK) or "windows" (the
// Windows executable under Wine, with the stand-in WebView2 runtime).
export const BACKEND = process.env.ZEL_BACKEND ?? "linux";
/** A Linux path as the program under test names it (on Windows, Wine's Z:\ form). */
export const hostPath = (/** @type {string} */ p) => (BACKEND === "windows" ? winePath(p) : p);

const groups = new Set();
process.on("exit", () => {
  for (const pid of groups) killGroup(pid, "SIGKILL");
});
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) {
  process.once(signal, () => {
    for (const pid of groups) killGroup(pid, "SIGKILL");
    process.exit(128 + (signal === "SIGINT" ? 2 : signal === "SIGTERM" ? 15 : 1));
  });
}

function killGroup(pid, signal = "SIGTERM") {
  try {
    process.kill(-pid, signal);
  } catch {
    // already gone
  }
}

export function startGroup(cmd, args, options = {}) {
  const child = spawn(cmd, args, { detached: true, stdio: "ignore", ...options });
  groups.add(child.pid);
  child.once("exit", () => groups.delete(child.pid));
  return child;
}

export async function stopGroup(child, timeout = 3000) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  const gone = new Promise((resolve) => child.once("exit", resolve));
  killGroup(child.pid, "SIGTERM");
  if (await Promise.race([gone.then(() => true), sleep(timeout).then(() => false)])) return;
  killGroup(child.pid, "SIGKILL");
  await gone;
}

/**
 * Polls until a condition holds and resolves with what satisfied it; every
 * wait of the end-to-end tests goes through here. Without `state`, `predicate`
 * is called on its own (sync or async) until it returns something truthy.
 * With `state`, each round reads `state()` and resolves with that state once
 * `predicate(state)` is truthy. On time-out it fails naming `what`, the last
 * value or state seen and the last error thrown (errors count as "not yet":
 * a page that is navigating or a process that is starting answers later).
 * @template T
 * @param {(state?: any) => T | Promise<T>} predicate
 * @param {string} what
 * @param {number} [timeoutMs]
 * @param {{ interval?: number, state?: () => any }} [options]
 */
export async function waitFor(predicate, what, timeoutMs = 20000, { interval = 100, state } = {}) {
  // The monotonic clock: the wall clock may be stepped (a virtual machine
  // paused and set right again), which would end a wait early or late.
  const end = performance.now() + timeoutMs;
  /** @type {any} */
  let last;
  /** @type {any} */
  let lastError;
  for (;;) {
    try {
      if (state) {
        last = await state();
        if (await predicate(last)) return last;
      } else {
        const value = await predicate();
        if (value) return value;
        last = value;
      }
      lastError = undefined;
    } catch (error) {
      lastError = error;
    }
    if (performance.now() >= end) {
      const seen = last === undefined || last === false ? "" : `; last seen ${describe(last)}`;
      const failed = lastError ? `; last error: ${lastError.message ?? lastError}` : "";
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}${seen}${failed}`);
    }
    await sleep(interval);
  }
}

function describe(value) {
  let text;
  try {
    text = JSON.stringify(value) ?? String(value);
  } catch {
    text = String(value);
  }
  return text.length > 2000 ? text.slice(0, 2000) + "…" : text;
}

/** @typedef {{ display: string, stop: () => Promise<void> }} Xvfb */

/** Starts Xvfb on a display number it picks itself (-displayfd). */
export async function startXvfb({ width = 1280, height = 1024 } = {}) {
  const child = startGroup("Xvfb", ["-displayfd", "3", "-screen", "0", `${width}x${height}x24`, "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "pipe", "pipe"],
  });
  let stderr = "";
  child.stderr.on("data", (d) => (stderr += d));
  const number = await new Promise((resolve, reject) => {
    let out = "";
    child.stdio[3].on("data", (d) => {
      out += d;
      if (out.includes("\n")) resolve(out.trim());
    });
    child.once("exit", (code) => reject(new Error(`Xvfb exited with ${code}: ${stderr}`)));
  });
  return { display: `:${number}`, child, stop: () => stopGroup(child) };
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = /** @type {import("node:net").AddressInfo} */ (server.address());
      server.close(() => resolve(port));
    });
  });
}

export function xwininfo(display, id) {
  const out = execFileSync("xwininfo", ["-id", String(id)], { env: { ...process.env, DISPLAY: display } }).toString();
  const num = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(out)?.[1]);
  return {
    title: /xwininfo: Window id: \S+ "(.*)"/.exec(out)?.[1] ?? "",
    width: num("Width"),
    height: num("Height"),
    x: num("Absolute upper-left X"),
    y: num("Absolute upper-left Y"),
  };
}

function xdotoolOn(display, args) {
  return execFileSync("xdotool", args.map(String), { env: { ...process.env, DISPLAY: display } })
    .toString()
    .trim();
}

export function visibleWindows(display, pid) {
  let ids = [];
  try {
    ids = xdotoolOn(display, ["search", "--all", "--onlyvisible", ...(pid ? ["--pid", pid] : []), "--name", ""]).split("\n");
  } catch {
    return []; // xdotool exits 1 when nothing matches
  }
  return ids.filter(Boolean).map((id) => ({ id, ...xwininfo(display, id) }));
}

const ENV_BASE = { GDK_BACKEND: "x11", LIBGL_ALWAYS_SOFTWARE: "1", NO_AT_BRIDGE: "1" };

/** The shipped executable under its own Xvfb. */
/** @param {{ args?: string[], env?: Record<string, string>, xvfb?: Xvfb, executable?: string }} [options] */
export async function runExecutable({ args = [], env = {}, xvfb, executable = APP } = {}) {
  const x = xvfb ?? (await startXvfb());
  const child = startGroup(executable, args, {
    env: { ...process.env, ...ENV_BASE, ...env, DISPLAY: x.display },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let stderr = "";
  child.stderr.on("data", (d) => (stderr += d));
  const exited = new Promise((resolve) => child.once("exit", (code, signal) => resolve({ code, signal, stderr })));
  return {
    display: x.display,
    child,
    exited,
    windows: () => visibleWindows(x.display, child.pid),
    xdotool: (...a) => xdotoolOn(x.display, a),
    async stop() {
      await stopGroup(child);
      if (!xvfb) await x.stop();
    },
  };
}

/** The automation build driven by WebKitWebDriver, or with ZEL_BACKEND=windows the
 * Windows executable under Wine with the stand-in runtime (windows-app.mjs). */
/** @param {{ env?: Record<string, string>, xvfb?: Xvfb, timeout?: number }} [options] */
export async function startApp(options = {}) {
  if (BACKEND === "windows") {
    const { startWindowsApp } = await import("./windows-app.mjs");
    return startWindowsApp(options);
  }
  return startLinuxApp(options);
}

/** The Linux automation build whatever the back end (a test comparing the two starts both). */
/** @param {{ env?: Record<string, string>, xvfb?: Xvfb, timeout?: number }} [options] */
export async function startLinuxApp(options = {}) {
  const { env = {}, xvfb, timeout = 60000 } = options;
  const x = xvfb ?? (await startXvfb());
  const port = await freePort();
  const driver = startGroup("WebKitWebDriver", [`--port=${port}`], {
    env: { ...process.env, ...ENV_BASE, ...env, DISPLAY: x.display },
    stdio: ["ignore", "pipe", "pipe"],
  });
  const output = collectOutput(driver);
  const app = await driveSession({
    port,
    capabilities: { "webkitgtk:browserOptions": { binary: APP_AUTOMATION, args: [] } },
    timeout,
    display: x.display,
    output,
    async stopProcesses() {
      await stopGroup(driver);
      if (!xvfb) await x.stop();
    },
  });
  app.backend = "linux";
  app.windowClass = WINDOW_CLASS;
  return app;
}

/** What a child writes to stdout and stderr (the page's console lines among
 * them), the last megabyte of it; returns a reader. */
export function collectOutput(...children) {
  let output = "";
  const collect = (chunk) => {
    output += chunk;
    if (output.length > 1 << 21) output = output.slice(-(1 << 20));
  };
  for (const child of children) {
    child.stdout?.setEncoding("utf8").on("data", collect);
    child.stderr?.setEncoding("utf8").on("data", collect);
  }
  const read = () => output;
  read.add = collect;
  return read;
}

/**
 * A WebDriver session on a driver listening on `port`, and the app object the
 * tests drive (see the list at the top). `stopProcesses` ends what the caller
 * started once the session is gone.
 * @param {{ port: number, capabilities: object, timeout: number, display: string,
 *           output: () => string, stopProcesses: () => Promise<void> }} options
 */
export async function driveSession({ port, capabilities, timeout, display, output, stopProcesses }) {
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, url, body) => {
    const res = await fetch(base + url, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await res.json();
    if (json.value && json.value.error) {
      const error = new Error(`${json.value.error}: ${json.value.message}`);
      Object.assign(error, { webdriver: json.value });
      throw error;
    }
    return json.value;
  };
  let session;
  const stop = async () => {
    if (session) await call("DELETE", `/session/${session}`).catch(() => {});
    session = undefined;
    await stopProcesses();
  };
  try {
    // The driver refuses connections until it listens: each refusal is a "not yet".
    const created = await waitFor(
      () => call("POST", "/session", { capabilities: { alwaysMatch: { ...capabilities, timeouts: { script: timeout } } } }),
      "a WebDriver session",
      timeout,
      { interval: 200 },
    );
    session = created.sessionId;
  } catch (error) {
    await stop();
    throw error;
  }
  const S = (p) => `/session/${session}${p}`;
  /** @type {(body: string, args?: any) => Promise<any>} */
  const execute = (body, args = []) => call("POST", S("/execute/sync"), { script: body, args });
  /** @type {(body: string, args?: any) => Promise<any>} */
  const executeAsync = (body, args = []) => call("POST", S("/execute/async"), { script: body, args });
  /** @type {(body: string, args?: any) => Promise<any>} */
  const run = async (body, args = []) => {
    const result = await executeAsync(
      `const done = arguments[arguments.length - 1];
       const args = Array.prototype.slice.call(arguments, 0, -1)[0];
       (async () => { ${body}\n })().then(
         (value) => done({ ok: true, value: value === undefined ? null : value }),
         (error) => done({ ok: false, error: String(error && error.message !== undefined ? error.message : error) }));`,
      [args],
    );
    // WebDriver answers null when something (a script dialog, a navigation)
    // interrupted the script before it called back.
    if (!result) throw new Error("the script was interrupted before it finished");
    if (!result.ok) throw new Error(result.error);
    return result.value;
  };
  // An element reference is an object with one W3C key; keep just its id.
  const ref = (el) => (typeof el === "string" ? el : Object.values(el)[0]);
  let xid;
  const app = {
    display,
    execute,
    executeAsync,
    run,
    /** @type {(body: string, options?: { timeout?: number, args?: any }) => Promise<any>} */
    waitFor: (body, { timeout: t = 20000, args = [] } = {}) => waitFor(() => run(body, args), body, t),
    find: async (css) => ref(await call("POST", S("/element"), { using: "css selector", value: css })),
    findAll: async (css) => (await call("POST", S("/elements"), { using: "css selector", value: css })).map(ref),
    click: (el) => call("POST", S(`/element/${ref(el)}/click`), {}),
    text: (el) => call("GET", S(`/element/${ref(el)}/text`)),
    rect: (el) => call("GET", S(`/element/${ref(el)}/rect`)),
    /** @type {(sources: any[]) => Promise<any>} */
    actions: (sources) => call("POST", S("/actions"), { actions: sources }),
    releaseActions: () => call("DELETE", S("/actions")),
    async screenshot(file) {
      const png = await call("GET", S("/screenshot"));
      fs.mkdirSync(path.dirname(file), { recursive: true });
      fs.writeFileSync(file, Buffer.from(png, "base64"));
      // Kept with the run's output as well (run.mjs names the folder).
      if (process.env.ZEL_E2E_OUTPUT) {
        const kept = path.join(process.env.ZEL_E2E_OUTPUT, "screenshots");
        fs.mkdirSync(kept, { recursive: true });
        fs.copyFileSync(file, path.join(kept, path.basename(file)));
      }
      return file;
    },
    windowRect: () => call("GET", S("/window/rect")),
    windowId() {
      if (!xid) {
        const windows = visibleWindows(display).filter((w) => w.title === "Zel Viewer");
        if (!windows.length) throw new Error("no window titled Zel Viewer");
        xid = windows[0].id;
      }
      return xid;
    },
    xdotool: (...a) => xdotoolOn(display, a),
    output,
    stop,
    close: stop,
    /** @type {string} */ backend: "",
    /** @type {string} */ windowClass: "",
  };
  try {
    // Ready: the start page's scripts have run and the window is on the screen
    // (input through xdotool needs it mapped).
    await app.waitFor(`return document.readyState === "complete" && typeof window.__ZEL_INVOKE__ === "function";`, {
      timeout,
    });
    await waitFor(() => app.windowId(), "the window titled Zel Viewer on the screen", timeout);
  } catch (error) {
    await stop();
    throw error;
  }
  return app;
}
