// The shipped executable under Xvfb: one window, its size and title, the start
// page from the embedded table, arguments ignored, exit status on close; and,
// through the automation build, the page side of the host channel.
import { after, before } from "node:test";
import { suite } from "./backends.mjs";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { BACKEND, REPO, hostPath, runExecutable, startApp } from "./harness.mjs";
import { waitFor } from "./helpers.mjs";

const { describe, it } = suite(import.meta.url);

// The interface's start page: on its own scheme on Linux, on the https form
// of its origin in WebView2.
const WINDOWS = BACKEND === "windows";
const UI_START = WINDOWS ? "https://zel.localhost/" : "zel://localhost/";

const T = fs.mkdtempSync(path.join(os.tmpdir(), "zel-window-"));
const HOME_ENV = { HOME: path.join(T, "home"), XDG_DATA_HOME: path.join(T, "data"), XDG_CACHE_HOME: path.join(T, "cache") };
fs.mkdirSync(HOME_ENV.HOME, { recursive: true });

after(() => fs.rmSync(T, { recursive: true, force: true }));

// The grey levels of a window's pixels: a blank window has one level only.
function distinctLevels(display, id) {
  const file = path.join(T, `shot-${id}.png`);
  execFileSync("import", ["-window", String(id), file], { env: { ...process.env, DISPLAY: display } });
  const out = execFileSync("convert", [file, "-colorspace", "gray", "-format", "%k", "info:"]).toString();
  return Number(out.trim());
}

/** The environment of the web process showing on `display`, once it runs. */
function webProcessEnvironment(display) {
  for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      // The process itself, not the sandbox launcher (bwrap) that carries its name in its arguments.
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0")[0].endsWith("/WebKitWebProcess")) continue;
      const pairs = fs.readFileSync(`/proc/${pid}/environ`, "utf8").split("\0").filter(Boolean);
      const env = new Map(pairs.map((p) => [p.slice(0, p.indexOf("=")), p.slice(p.indexOf("=") + 1)]));
      if (env.get("DISPLAY") === display) return env;
    } catch {
      // gone meanwhile
    }
  }
  return undefined;
}

async function openWindow(args) {
  const app = await runExecutable({ args, env: HOME_ENV });
  try {
    const main = await waitFor(() => app.windows().find((w) => w.title === "Zel Viewer"), "the window", 45000);
    // the start page needs a moment to draw
    await waitFor(() => distinctLevels(app.display, main.id) > 8, "the start page drawn", 45000);
    const titled = app.windows().filter((w) => w.title);
    return { app, main, titled };
  } catch (error) {
    // say whether the program had ended by itself, and what it wrote
    const ended = app.child.exitCode ?? app.child.signalCode;
    await app.stop();
    const { stderr } = await app.exited;
    throw new Error(
      `${error instanceof Error ? error.message : error}; the program ${ended === null ? "was still running" : `had ended (${ended})`}; stderr: ${stderr.slice(-2000) || "(empty)"}`,
    );
  }
}

describe("the shipped executable", () => {
  for (const args of [[], ["--inspect", "zel://localhost/viewer", "-h", "/etc/passwd"]]) {
    it(`opens one 800×600 window titled Zel Viewer showing the start page (arguments: ${args.length ? args.join(" ") : "none"})`, async () => {
      const { app, main, titled } = await openWindow(args);
      try {
        assert.deepEqual(
          titled.map((w) => w.title),
          ["Zel Viewer"],
        );
        assert.equal(main.width, 800);
        assert.equal(main.height, 600);
        // the web view's data lives under the identifier in the XDG folders
        assert.ok(fs.existsSync(path.join(HOME_ENV.XDG_DATA_HOME, "com.quorvik.viewer")));
        assert.ok(fs.existsSync(path.join(HOME_ENV.XDG_CACHE_HOME, "com.quorvik.viewer")));
      } finally {
        await app.stop();
      }
    });
  }

  it("exits with status 0 when its window is closed", async () => {
    const { app, main } = await openWindow([]);
    try {
      execFileSync(path.join(REPO, "host/out/tools/wm_close"), [main.id], { env: { ...process.env, DISPLAY: app.display } });
      const result = await Promise.race([app.exited, sleep(10000).then(() => "still running")]);
      assert.equal(result.code, 0, JSON.stringify(result));
    } finally {
      await app.stop();
    }
  });

  // This machine's only OpenGL is Mesa's llvmpipe (the harness asks for it
  // under Xvfb), where WebKit paints faster on the CPU.
  it("has WebKit paint on the CPU where the display's OpenGL is a software one, unless the environment chose", async () => {
    for (const [given, painting] of [
      [undefined, "1"],
      ["0", "0"],
    ]) {
      const app = await runExecutable({ env: { ...HOME_ENV, ...(given ? { WEBKIT_SKIA_ENABLE_CPU_RENDERING: given } : {}) } });
      try {
        const env = await waitFor(() => webProcessEnvironment(app.display), "the web process", 45000);
        assert.equal(env.get("WEBKIT_SKIA_ENABLE_CPU_RENDERING"), painting, `given ${given ?? "nothing"}`);
      } finally {
        await app.stop();
      }
    }
  });

  it("reports a start-up failure on standard error and exits with a failure status", async () => {
    const app = await runExecutable({ env: HOME_ENV, xvfb: { display: ":32000", stop: async () => {} } });
    const result = await Promise.race([app.exited, sleep(10000).then(() => "still running")]);
    assert.notEqual(result.code, 0);
    assert.match(result.stderr, /^error while running zel-pacs-offline: \S/m);
  });
});

describe("the page in the automation build", () => {
  let app;
  before(async () => {
    app = await startApp({ env: HOME_ENV });
  });
  after(async () => {
    await app?.stop();
  });

  it("is the start page of the asset table, with the policy last in its head", async () => {
    const page = await app.run(`return {
      url: location.href,
      title: document.title,
      lang: document.documentElement.lang,
      last: document.head.lastElementChild.outerHTML,
      route: await (await fetch("/viewer")).text(),
      served: await (await fetch("/")).text(),
      type: (await fetch("/viewer")).headers.get("content-type"),
    };`);
    assert.equal(page.url, UI_START);
    assert.equal(page.title, "ZEL - PACS (Offline)");
    assert.equal(page.lang, "es");
    assert.equal(
      page.last,
      `<meta http-equiv="Content-Security-Policy" content="default-src asset: blob: data: filesystem: ws: wss: http: https: zel: 'unsafe-eval' 'unsafe-inline' 'self' img-src: 'self'">`,
    );
    assert.equal(page.route, page.served);
    assert.equal(page.type, "text/html");
    const built = fs.readFileSync(path.join(REPO, "build/index.html"), "utf8");
    assert.equal(page.served.replace(/<meta http-equiv="Content-Security-Policy"[^>]*>/, ""), built);
  });

  it("serves scripts wrapped, each with its own accepted key", async () => {
    const got = await app.run(`
      const src = document.querySelector('script[src^="/static/js/"]').getAttribute("src");
      const a = await (await fetch(src + "?q=1#f")).text();
      const b = await (await fetch(src)).text();
      const key = (t) => /^const __ZEL_INVOKE_KEY__ = (\\d+);$/m.exec(t)?.[1];
      return { start: a.slice(0, 14), a: key(a), b: key(b) };`);
    assert.equal(got.start, "(function () {");
    assert.match(got.a, /^\d+$/);
    assert.match(got.b, /^\d+$/);
    assert.notEqual(got.a, got.b);
    // both keys are accepted by the host
    for (const key of [got.a, got.b]) {
      const answer = await app.run(`
        return await new Promise((resolve) => {
          window.__ok = (v) => resolve(["ok", v]);
          window.__err = (e) => resolve(["error", e]);
          window.__ZEL_IPC__(JSON.stringify({ module: "Nope", cmd: "x", args: {}, key: ${key}, callback: "__ok", error: "__err" }));
        });`);
      assert.deepEqual(answer, ["error", "unknown command: Nope.x"]);
    }
  });

  it("refuses a request whose key it never issued: no callback is called", async () => {
    const got = await app.run(`
      let called = false;
      window.__forged_ok = () => (called = true);
      window.__forged_err = () => (called = true);
      window.__ZEL_IPC__(JSON.stringify({ module: "Event", cmd: "emit", args: { event: "x", payload: 1 },
        key: 123, callback: "__forged_ok", error: "__forged_err" }));
      window.__ZEL_IPC__(JSON.stringify({ module: "Event", cmd: "emit", args: { event: "x", payload: 1 },
        callback: "__forged_ok", error: "__forged_err" }));
      // a request that is answered, sent after the forged ones, proves they were seen
      await window.__ZEL_INVOKE__("Event", "emit", { event: "after", payload: null });
      // and no answer to them may come later either: watch a while longer
      await new Promise((r) => setTimeout(r, 300));
      return called;`);
    assert.equal(got, false);
  });

  it("delivers events to the latest subscriber first and rejects unknown commands", async () => {
    const got = await app.run(`
      const seen = [];
      const off1 = window.__ZEL_EVENTS__.listen("ping", (e) => seen.push(["first", e.event, e.payload]));
      const off2 = window.__ZEL_EVENTS__.listen("ping", (e) => seen.push(["second", e.event, e.payload]));
      await window.__ZEL_INVOKE__("Event", "emit", { event: "ping", payload: { n: 1 } });
      off2();
      await window.__ZEL_INVOKE__("Event", "emit", { event: "ping", payload: "\\u2028" });
      off1();
      let error;
      try { await window.__ZEL_INVOKE__("Clipboard", "readText", {}); } catch (e) { error = e; }
      return { seen, error };`);
    assert.deepEqual(got.seen, [
      ["second", "ping", { n: 1 }],
      ["first", "ping", { n: 1 }],
      ["first", "ping", "\u2028"],
    ]);
    assert.equal(got.error, "unknown command: Clipboard.readText");
  });

  it("serves the start page's static files with their types, and the light favicon by default", async () => {
    const got = await app.run(`
      const out = {};
      for (const p of ["/favicon-dark.ico", "/manifest-dark.json", "/robots.txt", "/switchFavicon.js"]) {
        const r = await fetch(p);
        out[p] = [r.status, r.headers.get("content-type"), await r.text()];
      }
      out.links = [document.getElementById("favicon").getAttribute("href"), document.getElementById("manifest").getAttribute("href")];
      return out;`);
    assert.deepEqual(got["/favicon-dark.ico"].slice(0, 2), [200, "image/vnd.microsoft.icon"]);
    assert.deepEqual(got["/manifest-dark.json"].slice(0, 2), [200, "application/json"]);
    assert.equal(JSON.parse(got["/manifest-dark.json"][2]).icons[0].src, "favicon-dark.ico");
    assert.deepEqual(got["/robots.txt"].slice(0, 2), [200, "text/html"]);
    assert.match(got["/robots.txt"][2], /^#[^\r\n]*\r\nUser-agent: \*\r\nDisallow:\r\n$/);
    assert.deepEqual(got["/switchFavicon.js"].slice(0, 2), [200, "text/javascript"]);
    assert.deepEqual(got.links, ["/favicon-light.ico", "/manifest-light.json"]);
  });

  it("keeps the main frame on the UI scheme", async () => {
    // Refused by the host ("zel: navigation to … refused"), or by the engine
    // itself for local files.
    // Chromium refuses a page's top frame a data: URL itself.
    const refusals = () =>
      app
        .output()
        .match(/^zel: navigation to .* refused\r?$|Not allowed to load local resource: |Not allowed to navigate top frame to data URL/gm)
        ?.length ?? 0;
    const localFile = WINDOWS ? "https://asset.localhost/" + hostPath("/etc/hostname") : "asset://localhost/etc/hostname";
    for (const target of ["file:///etc/passwd", "data:text/html,<p>x</p>", localFile]) {
      const before = refusals();
      await app.execute(`window.__zelStay = true; location.href = arguments[0];`, [target]);
      await waitFor(() => refusals() > before, `the host to refuse ${target}`, 10000);
      assert.deepEqual(await app.execute(`return [location.href, window.__zelStay === true];`), [UI_START, true], target);
    }
  });
});

describe("in a dark colour scheme", () => {
  it("links the dark favicon and manifest", async () => {
    const app = await startApp({ env: { ...HOME_ENV, GTK_THEME: "Adwaita:dark" } });
    try {
      const got = await app.run(`return [matchMedia("(prefers-color-scheme: dark)").matches,
        document.getElementById("favicon").getAttribute("href"), document.getElementById("manifest").getAttribute("href")];`);
      assert.deepEqual(got, [true, "/favicon-dark.ico", "/manifest-dark.json"]);
    } finally {
      await app.stop();
    }
  });
});
