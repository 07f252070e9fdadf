// The viewer screen end to end: a study is loaded through the manual flow
// (home → manual modal → folder dialog), then the viewer is used with the
// mouse and the keyboard as a person would.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

// --- driving the app ---------------------------------------------------------
// WebKitWebDriver under Xvfb starts the automation build of the executable.
const APP = process.env.ZEL_APP_AUTOMATION ?? path.join(REPO, "host/out/zel-pacs-offline-automation");
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const KEYS = { Home: "\uE011", End: "\uE010", ArrowUp: "\uE013", ArrowDown: "\uE015" };

async function openViewerApp() {
  const display = `:${150 + (process.pid % 50)}`;
  const port = 4600 + (process.pid % 300);
  const env = { ...process.env, DISPLAY: display, GDK_BACKEND: "x11", LIBGL_ALWAYS_SOFTWARE: "1" };
  const children = [];
  const spawnChild = (cmd, args) => {
    const child = spawn(cmd, args, { env, stdio: "ignore" });
    children.push(child);
    return child;
  };
  spawnChild("Xvfb", [display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"]);
  await sleep(500);
  spawnChild("WebKitWebDriver", [`--port=${port}`]);
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, url, body) => {
    const res = await fetch(base + url, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await res.json();
    if (json.value?.error) throw new Error(`${json.value.error}: ${json.value.message}`);
    return json.value;
  };
  let session;
  for (let i = 0; i < 50 && !session; i++) {
    try {
      session = await call("POST", "/session", {
        capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: APP, args: [] } } },
      });
    } catch (error) {
      if (i === 49) throw error;
      await sleep(200);
    }
  }
  const S = (p) => `/session/${session.sessionId}${p}`;
  const find = async (css) => (await call("POST", S("/element"), { using: "css selector", value: css }))[ELEMENT];
  const findText = async (text) =>
    (await call("POST", S("/element"), { using: "xpath", value: `//button[contains(., '${text}')]` }))[ELEMENT];
  const pointer = (actions) => ({ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions });
  const perform = async (actions) => {
    await call("POST", S("/actions"), { actions });
    await call("DELETE", S("/actions"));
  };
  const origin = (id) => ({ [ELEMENT]: id });
  const xdotool = (...args) => execFileSync("xdotool", args, { env });

  const app = {
    exec: (body) => call("POST", S("/execute/sync"), { script: body, args: [] }),
    navigate: (url) => call("POST", S("/url"), { url }),
    async click(css) {
      await call("POST", S(`/element/${await find(css)}/click`), {});
    },
    async loadStudy(folder) {
      await call("POST", S(`/element/${await findText("O carga tu estudio manualmente")}/click`), {});
      await sleep(300);
      await call("POST", S(`/element/${await findText("Carga los archivos desde tu computadora")}/click`), {});
      // The folder dialog is a GTK window: type the path into its location bar.
      await sleep(1500);
      xdotool("key", "ctrl+l");
      await sleep(300);
      xdotool("type", "--delay", "5", folder);
      await sleep(300);
      xdotool("key", "Return");
    },
    async wheel(css, deltaY) {
      const id = await find(css);
      await perform([
        { type: "wheel", id: "wheel", actions: [{ type: "scroll", x: 0, y: 0, deltaX: 0, deltaY, origin: origin(id) }] },
      ]);
    },
    async key(name) {
      const value = KEYS[name];
      await perform([{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value }, { type: "keyUp", value }] }]);
    },
    async drag(css, buttons, dx, dy) {
      const id = await find(css);
      const steps = 5;
      await perform([
        pointer([
          { type: "pointerMove", duration: 0, x: 0, y: 0, origin: origin(id) },
          ...buttons.map((button) => ({ type: "pointerDown", button })),
          ...Array.from({ length: steps }, () => ({
            type: "pointerMove",
            duration: 20,
            x: Math.round(dx / steps),
            y: Math.round(dy / steps),
            origin: "pointer",
          })),
          ...buttons.map((button) => ({ type: "pointerUp", button })),
        ]),
      ]);
    },
    async close() {
      try {
        await call("DELETE", S(""));
      } catch {
        // the app may already be gone
      }
      for (const child of children.reverse()) child.kill();
    },
  };
  return app;
}

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");

// Ten images of one series with shuffled instance numbers and an axial
// orientation, plus a one-image series of another size; a second study holds
// only a file whose transfer syntax has no decoder.
const MAKE_STUDY = String.raw`
import sys, os, numpy as np
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
def write(name, series_uid, series_number, instance, rows, cols, desc):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = "2.25.77%d%03d" % (series_number, instance)
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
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

function makeStudies() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "zel-viewer-e2e-"));
  const study = path.join(root, "Estudio_Viewer", "IMAGENES");
  execFileSync("/usr/bin/python3", ["-c", MAKE_STUDY, study]);
  const broken = path.join(root, "Estudio_Broken", "IMAGENES");
  fs.mkdirSync(broken, { recursive: true });
  fs.copyFileSync(path.join(CORPUS, "ts/gray8_mpeg2_nodecoder.dcm"), path.join(broken, "IM000001"));
  return { root, study, broken };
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
      };
    `);

  async function until(predicate, what, timeoutMs = 10000) {
    const end = Date.now() + timeoutMs;
    let last;
    while (Date.now() < end) {
      last = await state();
      if (predicate(last)) return last;
      await sleep(100);
    }
    assert.fail(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
  }

  const imgLine = (s) => s.bottomLeft.find((l) => l.startsWith("Img: "));
  const wlLine = (s) => s.bottomRight.find((l) => l.startsWith("W: "));
  const zoomOf = (s) => Number(/Zoom: (\d+)%/.exec(s.bottomRight[0] ?? "")?.[1]);

  it('opening "/viewer" with an empty store lands on "/"', async () => {
    await app.navigate("zel://localhost/viewer");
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
    for (let i = 0; i < 12; i++) await app.wheel(".stack-viewport__element", 120);
    const s = await until((s) => imgLine(s) === "Img: 10 10/10", "the last image");
    await app.wheel(".stack-viewport__element", 120);
    await sleep(300);
    assert.equal(imgLine(await state()), "Img: 10 10/10");
    await app.wheel(".stack-viewport__element", -120);
    await until((s) => imgLine(s) === "Img: 9 9/10", "one image back");
    assert.ok(s);
  });

  it("keyboard: Home and End go to the ends, Up and Down move one image", async () => {
    await app.key("Home");
    await until((s) => imgLine(s) === "Img: 1 1/10", "the first image");
    await app.key("ArrowDown");
    await until((s) => imgLine(s) === "Img: 2 2/10", "the second image");
    await app.key("End");
    await until((s) => imgLine(s) === "Img: 10 10/10", "the last image");
    await app.key("ArrowUp");
    await until((s) => imgLine(s) === "Img: 9 9/10", "one image up");
  });

  it("left drag changes the window, right drag down zooms in, middle drag pans, two buttons do nothing", async () => {
    const before = await state();
    await app.drag(".stack-viewport__element", [0], 40, 30);
    const afterWl = await until((s) => wlLine(s) !== wlLine(before), "a new window");
    assert.equal(zoomOf(afterWl), zoomOf(before));

    await app.drag(".stack-viewport__element", [2], 0, 60);
    const afterZoom = await until((s) => zoomOf(s) > zoomOf(before), "a larger zoom");
    assert.equal(wlLine(afterZoom), wlLine(afterWl));

    await app.drag(".stack-viewport__element", [1], 50, 20);
    const afterPan = await until(
      (s) => s.translation[0] !== afterZoom.translation[0] || s.translation[1] !== afterZoom.translation[1],
      "a pan",
    );
    assert.equal(zoomOf(afterPan), zoomOf(afterZoom));
    assert.equal(wlLine(afterPan), wlLine(afterZoom));

    await app.drag(".stack-viewport__element", [0, 2], 40, 60);
    await sleep(300);
    const afterBoth = await state();
    assert.equal(wlLine(afterBoth), wlLine(afterPan));
    assert.equal(zoomOf(afterBoth), zoomOf(afterPan));
    assert.deepEqual(afterBoth.translation, afterPan.translation);
  });

  it("clicking the active card changes nothing; another card switches the stack and fits it", async () => {
    const before = await state();
    await app.click(".text-card:nth-of-type(1)");
    await sleep(300);
    const same = await state();
    assert.equal(same.scale, before.scale);
    assert.deepEqual(same.translation, before.translation);
    assert.equal(imgLine(same), imgLine(before));

    await app.click(".text-card:nth-of-type(2)");
    const s = await until((s) => s.cards[1] === "true" && s.imageId !== before.imageId && s.fitted === true, "the one-image series");
    assert.deepEqual(s.translation, [0, 0]);
    assert.equal(s.slider, false);
    assert.equal(imgLine(s), undefined);
    assert.ok(s.bottomLeft.includes("32 x 32"));
  });

  it('a file that fails to decode shows "Error Loading Image" with its message', async () => {
    await app.click(".viewer__header button");
    await until((s) => s.path === "/", "the home screen");
    await app.loadStudy(studies.broken);
    const s = await until((s) => s.path === "/viewer" && s.panel !== null && s.panel.includes("Error"), "the error panel");
    assert.match(s.panel, /Error Loading Image\s+An error has occurred\.\s+No decoder for transfer syntax 1\.2\.840\.10008\.1\.2\.4\.100/);
  });
});
