// Folders a file manager would call odd, loaded by hand in the real
// executable, each beside one good image: a name that is not valid UTF-8, a
// folder link that loops back (a/b -> ..), a name holding a newline. The good
// image always shows; an odd entry is either read as itself or left out with a
// console line. Then the page's process is killed while the viewer is open:
// the host brings the home screen back with the restart notice.
import { after, before } from "node:test";
import { suite } from "./backends.mjs";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { REPO, startApp } from "./harness.mjs";
import { MANUAL_UPLOAD, clickButton, dropOnWindow, waitFor, webProcessesOf } from "./helpers.mjs";

const { describe, it } = suite(import.meta.url);

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");
const IMAGES = path.join(CORPUS, "study/Estudio_Demo/IMAGENES");
const T = fs.mkdtempSync(path.join(os.tmpdir(), "zel-hostile-"));

// Series 1 of the demo study: IM000004 is instance 1, IM000005 instance 2.
function folderWith(name, extra) {
  const dir = path.join(T, name);
  fs.mkdirSync(dir, { recursive: true });
  fs.copyFileSync(path.join(IMAGES, "IM000004"), path.join(dir, "IM000004"));
  extra(dir);
  return dir;
}

let app;
const folders = {};

before(async () => {
  folders.nonUtf8 = folderWith("nombre-latin1", (dir) => {
    // "IM\xE9" as Latin-1 would write it: not valid UTF-8.
    fs.copyFileSync(path.join(IMAGES, "IM000005"), Buffer.concat([Buffer.from(dir + "/IM"), Buffer.from([0xe9])]));
  });
  folders.loop = folderWith("bucle", (dir) => {
    fs.mkdirSync(path.join(dir, "a"));
    fs.symlinkSync("..", path.join(dir, "a/b"));
  });
  folders.newline = folderWith("salto", (dir) => {
    fs.copyFileSync(path.join(IMAGES, "IM000005"), path.join(dir, "IM\n000005"));
  });
  const home = path.join(T, "home");
  fs.mkdirSync(home);
  app = await startApp({ env: { HOME: home, XDG_CONFIG_HOME: path.join(home, ".config"), XDG_CACHE_HOME: path.join(home, ".cache") } });
});

after(async () => {
  await app?.stop();
  fs.rmSync(T, { recursive: true, force: true });
});

/** From a fresh home screen, with the page's warnings and errors recorded, drops `folder` on the open modal. */
async function load(folder) {
  await app.run(`window.location.assign("/");`);
  await app.waitFor(`return document.readyState === "complete" && !!document.querySelector(".home");`);
  await app.run(`window.__lines = [];
                 for (const level of ["warn", "error"]) {
                   const original = console[level].bind(console);
                   console[level] = (...a) => { window.__lines.push(a.map(String).join(" ")); original(...a); };
                 }`);
  await clickButton(app, MANUAL_UPLOAD);
  await app.waitFor(`return !!document.querySelector(".study-uploader");`);
  await dropOnWindow(app, [folder]);
}

/** The viewer's cards once an image is drawn (greys on the canvas, not a flat panel). */
async function shownSeries() {
  await app.waitFor(`return window.location.pathname === "/viewer" && document.querySelectorAll(".text-card").length > 0;`, {
    timeout: 30000,
  });
  await app.waitFor(
    `const canvas = document.querySelector(".stack-viewport__element canvas");
     if (!canvas || !canvas.width) return false;
     const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
     const seen = new Set();
     for (let i = 0; i < data.length; i += 4 * 97) seen.add(data[i]);
     return seen.size > 8;`,
    { timeout: 30000 },
  );
  return app.run(`return [...document.querySelectorAll(".text-card")].map((c) => {
    const values = [...c.querySelectorAll(".text-card__value")].map((v) => v.textContent.trim());
    return { seriesNumber: values[0], images: values[2] };
  });`);
}

const lines = () => app.run(`return window.__lines;`);

describe("a folder beside one good image", () => {
  it("leaves out a name that is not valid UTF-8 with one console line naming its folder", async () => {
    await load(folders.nonUtf8);
    assert.deepEqual(await shownSeries(), [{ seriesNumber: "1", images: "1" }]);
    const notices = (await lines()).filter((l) => l.includes("not valid UTF-8"));
    assert.deepEqual(notices, [`Left out of the listing of ${folders.nonUtf8}: 1 entry whose name is not valid UTF-8`]);
  });

  it("enters a folder that a link loops back to only once, so the image is listed once", async () => {
    await load(folders.loop);
    assert.deepEqual(await shownSeries(), [{ seriesNumber: "1", images: "1" }]);
  });

  it("reads a file whose name holds a newline as itself", async () => {
    await load(folders.newline);
    // IM000004 and the newline-named copy of IM000005, both read.
    assert.deepEqual(await shownSeries(), [{ seriesNumber: "1", images: "2" }]);
    assert.deepEqual(
      (await lines()).filter((l) => /Error parsing|not valid/.test(l)),
      [],
    );
  });
});

/** Whether the X screen shows a pixel within `tolerance` of the colour (ImageMagick's import of the
 * root window); on Windows, where the page is not in an X window, the page as the runtime shows it. */
async function screenHasColour(colour, tolerance = 16) {
  const [r, g, b] = colour;
  const rgb =
    app.backend === "windows"
      ? execFileSync("convert", ["png:-", "-depth", "8", "rgb:-"], { input: await app.bridge.screenshot(), maxBuffer: 1 << 26 })
      : execFileSync("import", ["-display", app.display, "-window", "root", "-depth", "8", "rgb:-"], { maxBuffer: 1 << 26 });
  for (let i = 0; i + 2 < rgb.length; i += 3) {
    if (Math.abs(rgb[i] - r) <= tolerance && Math.abs(rgb[i + 1] - g) <= tolerance && Math.abs(rgb[i + 2] - b) <= tolerance) {
      return true;
    }
  }
  return false;
}

// The border of a warning toast; nothing else on the viewer or the home screen has it.
const WARNING_BORDER = [234, 179, 8];

describe("when the page's process dies", () => {
  // WebDriver drops its session with the page, so from here on the app is
  // watched from outside: its console output and the X screen.
  it("brings back the home screen with the restart notice within seconds", async () => {
    await load(folders.loop);
    await shownSeries();
    assert.equal(await screenHasColour(WARNING_BORDER), false, "no warning on screen before");
    const windows = app.backend === "windows";
    const victims = windows ? [] : webProcessesOf(app);
    assert.ok(windows || victims.length > 0, "the app's web process was found");
    const killedAt = performance.now();
    // Under the stand-in runtime Chromium ends the page's renderer, which the
    // program hears of as ProcessFailed.
    if (windows) await app.bridge.crashRenderer();
    for (const pid of victims) process.kill(pid, "SIGKILL");
    await waitFor(
      () => app.output().includes("CONSOLE WARN The viewer was restarted after its page process ended (crashed)"),
      "the restarted page's notice",
      15000,
    );
    await waitFor(() => screenHasColour(WARNING_BORDER), "the notice on screen", 5000);
    assert.ok(performance.now() - killedAt < 20000);
    if (windows) return;
    // A new page process serves the restarted page.
    const now = webProcessesOf(app);
    assert.ok(now.length > 0 && now.every((pid) => !victims.includes(pid)));
  });
});
