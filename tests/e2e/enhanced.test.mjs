// Enhanced multi-frame files in the real executable: each frame shows the
// values its functional groups give (location, thickness, window, rescale,
// orientation), not the file's top level and not its neighbour's.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { startApp } from "./harness.mjs";
import { loadStudyManually, waitFor } from "./helpers.mjs";
import { CT_SHARED, ctLocation, ctStoredValue, MR_FRAMES, writeEnhancedCt, writeEnhancedMr } from "./enhanced-fixtures.mjs";

const CT_FRAMES = 4;
// Pixels read back in the page, as [row, column].
const PROBES = [
  [0, 0],
  [5, 7],
  [63, 63],
];

describe("enhanced multi-frame files in the viewer", () => {
  let app;
  let root;
  let home;

  before(async () => {
    root = fs.mkdtempSync(path.join(os.tmpdir(), "zel-enhanced-e2e-"));
    const study = path.join(root, "Estudio_Enhanced", "IMAGENES");
    fs.mkdirSync(study, { recursive: true });
    writeEnhancedCt(path.join(study, "CT000001"), { frames: CT_FRAMES });
    writeEnhancedMr(path.join(study, "MR000001"));
    home = path.join(root, "home");
    fs.mkdirSync(home);
    app = await startApp({ env: { HOME: home, XDG_CONFIG_HOME: path.join(home, ".config") } });
    await loadStudyManually(app, study);
  });

  after(async () => {
    await app?.stop();
    if (root) fs.rmSync(root, { recursive: true, force: true });
  });

  const state = () =>
    app.execute(`
      const element = document.querySelector(".stack-viewport__element");
      const corner = (p) => [...(document.querySelector(".stack-viewport__corner--" + p)?.children ?? [])].map((l) => l.textContent);
      const ee = element && window.cornerstone.isEnabled(element) ? window.cornerstone.getEnabledElement(element) : undefined;
      return {
        path: location.pathname,
        imageId: ee?.image?.imageId ?? null,
        bottomLeft: corner("bottom-left"),
        bottomRight: corner("bottom-right"),
        top: document.querySelector(".stack-viewport__marker--top")?.textContent ?? null,
        left: document.querySelector(".stack-viewport__marker--left")?.textContent ?? null,
      };
    `);

  const until = (predicate, what, timeoutMs = 15000) => waitFor(predicate, what, timeoutMs, { state });

  // Every key is followed by a wait for what it shows.
  function key(name) {
    // The Windows build's page is not in an X window: the key goes to the page.
    if (app.backend === "windows") return app.bridge.input.key({ Up: "ArrowUp", Down: "ArrowDown" }[name] ?? name);
    app.xdotool("windowfocus", "--sync", app.windowId());
    app.xdotool("key", name);
  }

  const imgLine = (s) => s.bottomLeft.find((l) => l.startsWith("Img: "));
  const locLine = (s) => s.bottomLeft.find((l) => l.startsWith("Loc: "));
  const wlLine = (s) => s.bottomRight.find((l) => l.startsWith("W: "));
  const frameOf = (s) => Number(/&frame=(\d+)$/.exec(s.imageId ?? "")?.[1]);

  // Every frame of the displayed file loaded in the page: its record's window
  // and rescale, and the rescaled values at the probes.
  const framesInPage = (count) =>
    app.run(
      `
      const { count, probes } = args;
      const element = document.querySelector(".stack-viewport__element");
      const base = window.cornerstone.getEnabledElement(element).image.imageId.replace(/&frame=\\d+$/, "");
      const out = [];
      for (let k = 0; k < count; k++) {
        const image = await window.cornerstone.loadAndCacheImage(base + "&frame=" + k);
        const pixels = image.getPixelData();
        out.push({
          window: [image.windowCenter, image.windowWidth],
          rescale: [image.slope, image.intercept],
          spacing: [image.rowPixelSpacing, image.columnPixelSpacing],
          values: probes.map(([y, x]) => pixels[y * image.columns + x] * image.slope + image.intercept),
        });
      }
      return out;
    `,
      { count, probes: PROBES },
    );

  // The overlay, the markers and the displayed image id are drawn in separate
  // steps: each check waits until the screen shows what it expects for that
  // frame, and fails with the last state it saw.
  const view = (s) => ({ frame: frameOf(s), loc: locLine(s), wl: wlLine(s), top: s.top, left: s.left });
  const showing = (file, expected, what, timeoutMs) =>
    until(
      (s) => s.imageId?.includes(file) && JSON.stringify(view(s)) === JSON.stringify(expected),
      `${what}: ${JSON.stringify(expected)}`,
      timeoutMs,
    );

  it("opens the enhanced CT with the shared window, the first frame's location and axial markers", async () => {
    const wl = `W: ${CT_SHARED.width} L: ${CT_SHARED.center}`;
    const s = await showing(
      "CT000001",
      { frame: 0, loc: `Loc: ${ctLocation(0).toFixed(2)} mm Thick: 2.50 mm`, wl, top: "A", left: "R" },
      "the first frame",
      60000,
    );
    assert.equal(imgLine(s), "Img: 1 1/4");
  });

  it("scrolling shows each frame's own location with the axial markers", async () => {
    const wl = `W: ${CT_SHARED.width} L: ${CT_SHARED.center}`;
    for (let k = 1; k < CT_FRAMES; k++) {
      key("Down");
      const loc = `Loc: ${ctLocation(k).toFixed(2)} mm Thick: 2.50 mm`;
      await showing("CT000001", { frame: k, loc, wl, top: "A", left: "R" }, `frame ${k}`);
    }
  });

  it("gives every frame the shared rescale and window, and its own pixels after rescale", async () => {
    const frames = await framesInPage(CT_FRAMES);
    frames.forEach((f, k) => {
      assert.deepEqual(f.rescale, [CT_SHARED.slope, CT_SHARED.intercept], `frame ${k}`);
      assert.deepEqual(f.window, [CT_SHARED.center, CT_SHARED.width], `frame ${k}`);
      assert.deepEqual(f.spacing, [0.5, 0.5], `frame ${k}`);
      assert.deepEqual(
        f.values,
        PROBES.map(([y, x]) => ctStoredValue(k, y, x) * CT_SHARED.slope + CT_SHARED.intercept),
        `frame ${k}`,
      );
    });
  });

  it("the MR with per-frame windows and planes: each frame has its own window, location and markers", async () => {
    await app.click(await app.find(".text-card:nth-of-type(2)"));
    // axial, coronal, sagittal: the markers, the location along each plane's normal, and
    // each frame's own window while the user has not set one.
    const wl = (k) => `W: ${MR_FRAMES[k].width} L: ${MR_FRAMES[k].center}`;
    const expected = [
      { frame: 0, loc: "Loc: 5.00 mm Thick: 4.00 mm", wl: wl(0), top: "A", left: "R" },
      { frame: 1, loc: "Loc: -8.00 mm Thick: 4.00 mm", wl: wl(1), top: "H", left: "R" },
      { frame: 2, loc: "Loc: -12.00 mm Thick: 4.00 mm", wl: wl(2), top: "H", left: "A" },
    ];
    for (let k = 0; k < expected.length; k++) {
      if (k > 0) key("Down");
      await showing("MR000001", expected[k], `MR frame ${k}`);
    }

    // Each frame's image opens with its own window.
    const frames = await framesInPage(MR_FRAMES.length);
    assert.deepEqual(
      frames.map((f) => f.window),
      MR_FRAMES.map((f) => [f.center, f.width]),
    );
  });
});
