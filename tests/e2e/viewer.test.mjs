// The viewer screen end to end: a study is loaded through the manual flow
// (home → manual modal → folder dialog), then the viewer is used with the
// mouse and the keyboard as a person would.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { REPO, startApp } from "./harness.mjs";
import { loadStudyManually, steadyFor, waitFor } from "./helpers.mjs";
import { PYDICOM_PRELUDE } from "./pydicom-prelude.mjs";

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");

// --- driving the app ----------------------------------------------------------
// Every input is a real X event (xdotool) on the automation build's window.
const X_BUTTON = { left: "1", middle: "2", right: "3" };

async function openViewerApp() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "zel-viewer-home-"));
  let app;
  try {
    app = await startApp({ env: { HOME: home, XDG_CONFIG_HOME: path.join(home, ".config") } });
  } catch (error) {
    fs.rmSync(home, { recursive: true, force: true });
    throw error;
  }
  const geometry = () =>
    Object.fromEntries(
      app
        .xdotool("getwindowgeometry", "--shell", app.windowId())
        .split("\n")
        .map((l) => l.split("=")),
    );
  // Screen point of an element's centre, plus an offset.
  const screenPoint = async (css, dx = 0, dy = 0) => {
    const rect = await app.rect(await app.find(css));
    const g = geometry();
    return [Math.round(Number(g.X) + rect.x + rect.width / 2 + dx), Math.round(Number(g.Y) + rect.y + rect.height / 2 + dy)];
  };
  // Page point of an element's centre (the Windows build's page is not in an X window).
  const pagePoint = async (css) => {
    const rect = await app.rect(await app.find(css));
    return [Math.round(rect.x + rect.width / 2), Math.round(rect.y + rect.height / 2)];
  };
  // How many events of a type the page has received (counted from the first
  // call on), so that an input can be waited for until the page has it: the web
  // view merges wheel turns that queue up, and a release ends a drag.
  const received = (type) =>
    app.execute(
      `const counts = (window.__zelInputCounts ??= {});
       if (!(arguments[0] in counts)) {
         counts[arguments[0]] = 0;
         window.addEventListener(arguments[0], () => counts[arguments[0]]++, { capture: true, passive: true });
       }
       return counts[arguments[0]];`,
      [type],
    );
  const untilReceived = async (type, before) => {
    await waitFor(async () => (await received(type)) > before, `the page to receive a ${type} event`, 10000, { interval: 20 });
    // what the handlers changed is drawn in the next frames
    await app.run(`await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));`);
  };
  return {
    exec: (body) => app.execute(body),
    async navigate(pathname) {
      await app.execute(`window.__zelLeaving = true; window.location.assign(arguments[0]);`, [pathname]);
      await app.waitFor(`return !window.__zelLeaving && document.readyState === "complete";`);
    },
    loadStudy: (folder) => loadStudyManually(app, folder),
    async wheel(css, direction) {
      const before = await received("wheel");
      if (app.backend === "windows") {
        const [x, y] = await pagePoint(css);
        await app.bridge.input.mouse({ type: "mouseWheel", x, y, deltaY: direction > 0 ? 120 : -120 });
        await untilReceived("wheel", before);
        return;
      }
      const [x, y] = await screenPoint(css);
      app.xdotool("mousemove", String(x), String(y));
      app.xdotool("click", direction > 0 ? "5" : "4");
      await untilReceived("wheel", before);
    },
    key(name) {
      if (app.backend === "windows") return app.bridge.input.key(name);
      app.xdotool("windowfocus", "--sync", app.windowId());
      app.xdotool("key", { ArrowUp: "Up", ArrowDown: "Down" }[name] ?? name);
    },
    async drag(css, buttons, dx, dy) {
      const before = await received("pointerup");
      if (app.backend === "windows") {
        const [x, y] = await pagePoint(css);
        const bit = { left: 1, right: 2, middle: 4 };
        let held = 0;
        for (const b of buttons) {
          held |= bit[b];
          await app.bridge.input.mouse({ type: "mousePressed", x, y, button: b, buttons: held, clickCount: 1 });
        }
        const steps = 5;
        for (let i = 1; i <= steps; i++) {
          const at = { x: x + Math.round((dx * i) / steps), y: y + Math.round((dy * i) / steps) };
          await app.bridge.input.mouse({ type: "mouseMoved", ...at, button: buttons[0], buttons: held });
        }
        for (const b of [...buttons].reverse()) {
          held &= ~bit[b];
          await app.bridge.input.mouse({ type: "mouseReleased", x: x + dx, y: y + dy, button: b, buttons: held, clickCount: 1 });
        }
        await untilReceived("pointerup", before);
        return;
      }
      const [x, y] = await screenPoint(css);
      app.xdotool("mousemove", String(x), String(y));
      for (const b of buttons) app.xdotool("mousedown", X_BUTTON[b]);
      const steps = 5;
      for (let i = 1; i <= steps; i++) {
        app.xdotool("mousemove", String(x + Math.round((dx * i) / steps)), String(y + Math.round((dy * i) / steps)));
        await sleep(20); // pacing: each step is a motion of its own, as a hand makes it
      }
      for (const b of [...buttons].reverse()) app.xdotool("mouseup", X_BUTTON[b]);
      await untilReceived("pointerup", before);
    },
    async click(css) {
      await app.click(await app.find(css));
    },
    resizeWindow(width, height) {
      app.xdotool("windowsize", "--sync", app.windowId(), String(width), String(height));
    },
    async close() {
      await app.stop();
      fs.rmSync(home, { recursive: true, force: true });
    },
  };
}

// Ten images of one series with shuffled instance numbers and an axial
// orientation, plus a one-image series of another size; a second study holds
// only a file whose transfer syntax has no decoder.
const MAKE_STUDY =
  PYDICOM_PRELUDE +
  String.raw`
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
def write(name, series_uid, series_number, instance, rows, cols, desc):
    ds = new_dataset("1.2.840.10008.5.1.4.1.1.2", "2.25.77%d%03d" % (series_number, instance))
    ds.StudyInstanceUID = "2.25.770"
    ds.SeriesInstanceUID = series_uid
    ds.SeriesNumber = series_number
    ds.InstanceNumber = instance
    ds.SeriesDescription = desc
    ds.StudyDescription = "E2E STUDY"
    ds.StudyDate = "19990405"
    ds.StudyTime = "101500"
    ds.Modality = "CT"
    ds.PatientName = "Doe^Jane"
    ds.PatientID = "E2E1"
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.ImagePositionPatient = [0, 0, instance * 5]
    ds.PixelSpacing = [0.5, 0.5]
    ds.SliceThickness = 5
    ds.SliceLocation = instance * 5
    ds.Rows = rows
    ds.Columns = cols
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated = 16
    ds.BitsStored = 12
    ds.HighBit = 11
    ds.PixelRepresentation = 0
    ds.RescaleIntercept = 0
    ds.RescaleSlope = 1
    ds.WindowCenter = 1024
    ds.WindowWidth = 2048
    y, x = np.mgrid[0:rows, 0:cols]
    ds.PixelData = ((x * 4095 // (cols - 1) + instance * 10) % 4096).astype(np.uint16).tobytes()
    ds.save_as(os.path.join(out, name), write_like_original=False)
for i, inst in enumerate([5, 1, 9, 3, 7, 2, 10, 4, 8, 6]):
    write("IM%06d" % (i + 1), "2.25.7701", 1, inst, 96, 64, "Axial")
write("IM000011", "2.25.7702", 2, 1, 32, 32, "Single")
`;

// Uniform images, every pixel the same: a 5 x 10 MONOCHROME1 secondary
// capture of zeros (series 1) and a MONOCHROME2 image of 300s whose stored
// window is 300/0 (series 2).
const MAKE_UNIFORM =
  PYDICOM_PRELUDE +
  String.raw`
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
def write(name, number, photometric, value, window):
    ds = new_dataset("1.2.840.10008.5.1.4.1.1.7", "2.25.78%d" % number)
    ds.SeriesInstanceUID = "2.25.780%d" % number
    ds.SeriesNumber = number
    ds.InstanceNumber = 1
    ds.PatientName = "Uniform^Una"
    ds.Rows = 10
    ds.Columns = 5
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = photometric
    ds.BitsAllocated = 16
    ds.BitsStored = 16
    ds.HighBit = 15
    ds.PixelRepresentation = 0
    if window:
        ds.WindowCenter, ds.WindowWidth = window
    ds.PixelData = np.full((10, 5), value, np.uint16).tobytes()
    ds.save_as(os.path.join(out, name), write_like_original=False)
write("IM000001", 1, "MONOCHROME1", 0, None)
write("IM000002", 2, "MONOCHROME2", 300, (300, 0))
`;

function makeStudies() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "zel-viewer-e2e-"));
  try {
    const study = path.join(root, "Estudio_Viewer", "IMAGENES");
    execFileSync("/usr/bin/python3", ["-c", MAKE_STUDY, study]);
    const broken = path.join(root, "Estudio_Broken", "IMAGENES");
    fs.mkdirSync(broken, { recursive: true });
    fs.copyFileSync(path.join(CORPUS, "ts/gray8_jpeg_retired_nodecoder.dcm"), path.join(broken, "IM000001"));
    const uniform = path.join(root, "Estudio_Uniform", "IMAGENES");
    execFileSync("/usr/bin/python3", ["-c", MAKE_UNIFORM, uniform]);
    return { root, study, broken, uniform };
  } catch (error) {
    fs.rmSync(root, { recursive: true, force: true });
    throw error;
  }
}

describe("viewer screen", () => {
  let app;
  let studies;

  before(async () => {
    studies = makeStudies();
    app = await openViewerApp();
  });

  after(async () => {
    await app?.close();
    if (studies) fs.rmSync(studies.root, { recursive: true, force: true });
  });

  // Reads the page's state of the viewport in one round trip.
  const state = () =>
    app.exec(`
      const element = document.querySelector(".stack-viewport__element");
      const outer = document.querySelector(".stack-viewport");
      const corner = (p) => [...(document.querySelector(".stack-viewport__corner--" + p)?.children ?? [])].map((l) => l.textContent);
      const vp = element && window.cornerstone.isEnabled(element) ? window.cornerstone.getViewport(element) : undefined;
      const ee = element && window.cornerstone.isEnabled(element) ? window.cornerstone.getEnabledElement(element) : undefined;
      const box = outer?.getBoundingClientRect();
      return {
        path: location.pathname,
        box: box ? [box.width, box.height] : null,
        bottomLeft: corner("bottom-left"),
        bottomRight: corner("bottom-right"),
        top: document.querySelector(".stack-viewport__marker--top")?.textContent ?? null,
        left: document.querySelector(".stack-viewport__marker--left")?.textContent ?? null,
        slider: !!document.querySelector(".stack-viewport__slider"),
        panel: document.querySelector(".stack-viewport__panel")?.innerText ?? null,
        translation: vp ? [vp.translation.x, vp.translation.y] : null,
        scale: vp?.scale ?? null,
        fitted: ee?.fitted ?? null,
        imageId: ee?.image?.imageId ?? null,
        cards: [...document.querySelectorAll(".text-card")].map((c) => c.getAttribute("aria-pressed")),
        canvas: element?.querySelector("canvas") ? [element.querySelector("canvas").width, element.querySelector("canvas").height] : null,
      };
    `);

  const until = (predicate, what, timeoutMs = 10000) => waitFor(predicate, what, timeoutMs, { state });

  const imgLine = (s) => s.bottomLeft.find((l) => l.startsWith("Img: "));
  const wlLine = (s) => s.bottomRight.find((l) => l.startsWith("W: "));
  const zoomOf = (s) => Number(/Zoom: (\d+)%/.exec(s.bottomRight[0] ?? "")?.[1]);

  it('opening "/viewer" with an empty store lands on "/"', async () => {
    await app.navigate("/viewer");
    await until((s) => s.path === "/", 'the route "/"');
  });

  it("shows the first image of a ten-image stack at 592 × 548 with its orientation", async () => {
    await app.loadStudy(studies.study);
    const s = await until((s) => s.path === "/viewer" && imgLine(s) !== undefined, "the first image");
    assert.equal(imgLine(s), "Img: 1 1/10");
    assert.deepEqual(s.box, [592, 548]);
    assert.equal(s.top, "A");
    assert.equal(s.left, "R");
    assert.equal(s.slider, true);
    assert.deepEqual(s.cards, ["true", "false"]);
  });

  it("wheels to 10/10 and never wraps", async () => {
    for (let i = 0; i < 12; i++) await app.wheel(".stack-viewport__element", 1);
    await until((s) => imgLine(s) === "Img: 10 10/10", "the last image");
    await app.wheel(".stack-viewport__element", 1);
    assert.equal(imgLine(await state()), "Img: 10 10/10");
    // Had the turn past the end wrapped to the first image, one turn back
    // could not land on the ninth.
    await app.wheel(".stack-viewport__element", -1);
    await until((s) => imgLine(s) === "Img: 9 9/10", "one image back");
  });

  it("keyboard: Home and End go to the ends, Up and Down move one image", async () => {
    app.key("Home");
    await until((s) => imgLine(s) === "Img: 1 1/10", "the first image");
    app.key("ArrowDown");
    await until((s) => imgLine(s) === "Img: 2 2/10", "the second image");
    app.key("End");
    await until((s) => imgLine(s) === "Img: 10 10/10", "the last image");
    app.key("ArrowUp");
    await until((s) => imgLine(s) === "Img: 9 9/10", "one image up");
  });

  it("left drag changes the window, right drag down zooms in, middle drag pans, two buttons do nothing", async () => {
    const before = await state();
    await app.drag(".stack-viewport__element", ["left"], 40, 30);
    const afterWl = await until((s) => wlLine(s) !== wlLine(before), "a new window");
    assert.equal(zoomOf(afterWl), zoomOf(before));

    await app.drag(".stack-viewport__element", ["right"], 0, 60);
    const afterZoom = await until((s) => zoomOf(s) > zoomOf(before), "a larger zoom");
    assert.equal(wlLine(afterZoom), wlLine(afterWl));

    await app.drag(".stack-viewport__element", ["middle"], 50, 20);
    const afterPan = await until(
      (s) => s.translation[0] !== afterZoom.translation[0] || s.translation[1] !== afterZoom.translation[1],
      "a pan",
    );
    assert.equal(zoomOf(afterPan), zoomOf(afterZoom));
    assert.equal(wlLine(afterPan), wlLine(afterZoom));

    await app.drag(".stack-viewport__element", ["left", "right"], 40, 60);
    const afterBoth = await state();
    assert.equal(wlLine(afterBoth), wlLine(afterPan));
    assert.equal(zoomOf(afterBoth), zoomOf(afterPan));
    assert.deepEqual(afterBoth.translation, afterPan.translation);
  });

  it("clicking the active card changes nothing; another card switches the stack and fits it", async () => {
    const before = await state();
    const view = async () => {
      const s = await state();
      return { scale: s.scale, translation: s.translation, img: imgLine(s), imageId: s.imageId };
    };
    const unchanged = await view();
    await app.click(".text-card:nth-of-type(1)");
    // Nothing to wait for: the view must stay as it was, a reload included.
    assert.deepEqual(await steadyFor(view, 500, "the view after clicking the active card"), unchanged);

    await app.click(".text-card:nth-of-type(2)");
    const s = await until(
      (s) => s.cards[1] === "true" && s.imageId !== before.imageId && s.bottomLeft.includes("32 x 32"),
      "the one-image series",
    );
    assert.equal(s.fitted, true);
    assert.deepEqual(s.translation, [0, 0]);
    assert.equal(s.slider, false);
    assert.equal(imgLine(s), undefined);
  });

  it("resizing the window resizes the viewport box at once and the drawing follows", async () => {
    app.resizeWindow(1000, 700);
    const s = await until((s) => s.box[0] === 792 && s.box[1] === 648, "the larger box");
    await until((s) => s.canvas[0] === 792 && s.canvas[1] === 648 && s.fitted === true, "the canvas to follow", 5000);
    app.resizeWindow(800, 600);
    await until((s) => s.box[0] === 592 && s.box[1] === 548 && s.canvas[0] === 592, "the first size again");
    assert.ok(s);
  });

  it('a file that fails to decode shows "Error Loading Image" with its message', async () => {
    await app.click(".viewer__header button");
    await until((s) => s.path === "/", "the home screen");
    await app.loadStudy(studies.broken);
    const s = await until((s) => s.path === "/viewer" && s.panel !== null && s.panel.includes("Error"), "the error panel");
    assert.match(s.panel, /Error Loading Image\s+An error has occurred\.\s+No decoder for transfer syntax 1\.2\.840\.10008\.1\.2\.4\.52/);
  });

  // The grey at the centre of the drawn image, read from the viewport's canvas.
  const centreGrey = () =>
    app.exec(`
      const canvas = document.querySelector(".stack-viewport__element canvas");
      if (!canvas || canvas.width === 0) return null;
      const [r, g, b] = canvas.getContext("2d").getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
      return r === g && g === b ? r : [r, g, b];
    `);

  it("a uniform image shows its one grey and its overlay: white for MONOCHROME1 zeros, a stored width of 0 as 1", async () => {
    await app.click(".viewer__header button");
    await until((s) => s.path === "/", "the home screen");
    await app.loadStudy(studies.uniform);
    const first = await until((s) => s.path === "/viewer" && s.bottomLeft.includes("5 x 10"), "the MONOCHROME1 image's overlay");
    assert.equal(wlLine(first), "W: 1 L: 1");
    await waitFor((grey) => grey === 255, "the MONOCHROME1 image drawn white", 10000, { state: centreGrey });

    await app.click(".text-card:nth-of-type(2)");
    const second = await until((s) => s.cards[1] === "true" && wlLine(s) === "W: 1 L: 300", "the MONOCHROME2 image's overlay");
    assert.ok(second.bottomLeft.includes("5 x 10"));
    // (300 − 300)/1 + 0.5 of the grey range: the middle grey.
    await waitFor((grey) => grey === 127, "the MONOCHROME2 image drawn mid-grey", 10000, { state: centreGrey });
  });
});
