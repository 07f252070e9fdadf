// What only the WebView2 back end has, through the stand-in runtime: request
// filters of every source kind, the window's moves told to the runtime,
// request methods the host answers itself, and a new web view after the
// runtime's browser process dies.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { hostPath, startApp, waitFor } from "./harness.mjs";

const T = fs.mkdtempSync(path.join(os.tmpdir(), "zel-windows-runtime-"));
const FILE = path.join(T, "IM1");
fs.writeFileSync(FILE, Buffer.alloc(500, 7));

let app;
before(async () => {
  app = await startApp();
});
after(async () => {
  await app?.stop();
  fs.rmSync(T, { recursive: true, force: true });
});

describe("the Windows web view", () => {
  it("filters the two schemes for requests of every source kind, workers' among them", () => {
    const filters = app.bridge.view().filters;
    const ALL = 0xffffffff;
    assert.deepEqual(filters.map((f) => [f.uri, f.kinds >>> 0, f.legacy]).sort(), [
      ["https://asset.localhost/*", ALL, false],
      ["https://zel.localhost/*", ALL, false],
    ]);
  });

  it("answers HEAD without a body and a CORS preflight itself", async () => {
    const url = `https://asset.localhost/${hostPath(FILE)}`;
    const answers = await app.run(
      `const url = args.url;
       const head = await fetch(url, { method: "HEAD" });
       const headBytes = (await head.arrayBuffer()).byteLength;
       // A header outside the safe list makes the engine ask first (OPTIONS).
       const asked = await fetch(url, { headers: { "X-Zel-Probe": "1", Range: "bytes=0-9" } });
       return [head.status, headBytes, head.headers.get("content-length"), asked.status, (await asked.arrayBuffer()).byteLength];`,
      { url },
    );
    assert.deepEqual(answers, [200, 0, "500", 206, 10]);
    const methods = app.bridge.requests.filter((r) => r.url.includes("IM1")).map((r) => `${r.method} ${r.status}`);
    assert.ok(methods.includes("HEAD 200"), methods.join(", "));
    assert.ok(methods.includes("OPTIONS 204"), methods.join(", "));
  });

  it("tells the runtime when the window moves", async () => {
    const before = app.bridge.view().parentMoved;
    app.xdotool("windowmove", String(app.windowId()), "40", "50");
    await waitFor(() => app.bridge.view().parentMoved > before, "NotifyParentWindowPositionChanged after a move", 10000, {
      state: () => app.bridge.view().parentMoved,
    });
  });

  // Last: the WebDriver session goes with the browser process, so the page is
  // watched from here on through the bridge (its console lines).
  it("makes the web view again after the browser process dies, with the restart notice", async () => {
    const dead = app.bridge.view().id;
    app.bridge.killBrowser();
    await waitFor(
      () => {
        const view = app.bridge.view();
        return view.id !== dead && !view.closed;
      },
      "a new web view",
      30000,
    );
    await waitFor(
      () => app.output().includes("CONSOLE WARN The viewer was restarted after its page process ended (crashed)"),
      "the restarted page's notice",
      30000,
    );
    assert.ok(app.output().includes("zel: the web view's browser process ended"));
  });
});
