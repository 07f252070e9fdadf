// Reading a study from the keyboard in the real executable: the loop (Space)
// on a ten-frame ultrasound and a multi-frame CT at their frame times, the CT
// window presets, invert, rotations and flips against the same image turned
// in the test, the ruler's lengths in each calibration, and the key guide in
// both languages. Keys and drags are WebDriver actions.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { REPO, startApp } from "./harness.mjs";
import { loadStudyManually, namesFile, steadyFor, waitFor } from "./helpers.mjs";
import { PYDICOM_PRELUDE } from "./pydicom-prelude.mjs";

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");

// 137 × 137 images: at the viewer's opening size (a 592 × 548 canvas) they
// are drawn at scale 4 exactly, so page pixels and image pixels line up.
const SIZE = 137;
const US_FRAMES = 10;
const US_FRAME_TIME = 75.76; // 13.20 FPS
const CT_FRAMES = 4; // the corpus's multi-frame CT, Frame Time 100 ms
const CT_FRAME_TIME = 100;

const MAKE_STUDY =
  PYDICOM_PRELUDE +
  String.raw`
from pydicom.dataset import Dataset
from pydicom.sequence import Sequence
import pydicom
out, size, us_frames, us_frame_time = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
os.makedirs(out, exist_ok=True)
rng = np.random.default_rng(23)

def base(sop_class, number, modality, desc):
    ds = new_dataset(sop_class, "2.25.2323%d" % number)
    ds.StudyInstanceUID = "2.25.2323"
    ds.SeriesInstanceUID = "2.25.2323%d0" % number
    ds.SeriesNumber = number
    ds.InstanceNumber = 1
    ds.SeriesDescription = desc
    ds.Modality = modality
    ds.PatientName = "Keys^Reading"
    ds.PatientID = "KEYS1"
    ds.Rows = size
    ds.Columns = size
    return ds

def grey(ds, pixels):
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.PixelData = pixels.astype("<u2").tobytes()

# 8 × 8 blocks of random values: no symmetry a rotation or a flip could keep.
blocks = rng.integers(0, 4096, size=((size + 7) // 8, (size + 7) // 8))
picture = np.kron(blocks, np.ones((8, 8), dtype=np.int64))[:size, :size]

ct = base("1.2.840.10008.5.1.4.1.1.2", 1, "CT", "Presets")
ct.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
ct.ImagePositionPatient = [0, 0, 0]
ct.PixelSpacing = [0.5, 0.5]
ct.RescaleIntercept, ct.RescaleSlope, ct.RescaleType = -1024, 1, "HU"
ct.WindowCenter, ct.WindowWidth = 1024, 4096
grey(ct, picture)
ct.save_as(os.path.join(out, "CT000001"), write_like_original=False)

dx = base("1.2.840.10008.5.1.4.1.1.1.1", 2, "DX", "Detector")
dx.ImagerPixelSpacing = [0.2, 0.2]
dx.WindowCenter, dx.WindowWidth = 2048, 4096
grey(dx, picture)
dx.save_as(os.path.join(out, "DX000001"), write_like_original=False)

ot = base("1.2.840.10008.5.1.4.1.1.7", 3, "OT", "Plain")
ot.WindowCenter, ot.WindowWidth = 2048, 4096
grey(ot, picture)
ot.save_as(os.path.join(out, "OT000001"), write_like_original=False)

us = base("1.2.840.10008.5.1.4.1.1.3.1", 4, "US", "Loop")
us.SamplesPerPixel, us.PhotometricInterpretation, us.PlanarConfiguration = 3, "RGB", 0
us.BitsAllocated, us.BitsStored, us.HighBit, us.PixelRepresentation = 8, 8, 7, 0
us.NumberOfFrames = us_frames
us.FrameIncrementPointer = pydicom.tag.Tag(0x0018, 0x1063)
us.FrameTime = us_frame_time
region = Dataset()
region.RegionSpatialFormat, region.RegionDataType, region.RegionFlags = 1, 1, 0
region.RegionLocationMinX0, region.RegionLocationMinY0 = 0, 0
region.RegionLocationMaxX1, region.RegionLocationMaxY1 = size - 1, size - 1
region.PhysicalUnitsXDirection, region.PhysicalUnitsYDirection = 3, 3
region.PhysicalDeltaX, region.PhysicalDeltaY = 0.01, 0.01
us.SequenceOfUltrasoundRegions = Sequence([region])
frames = np.zeros((us_frames, size, size, 3), dtype=np.uint8)
for k in range(us_frames):
    frames[k, :, (k * size) // us_frames:((k + 1) * size) // us_frames, :] = 200
us.PixelData = frames.tobytes()
us.save_as(os.path.join(out, "US000001"), write_like_original=False)
`;

function makeStudy() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "zel-keys-e2e-"));
  try {
    const study = path.join(root, "Estudio_Keys", "IMAGENES");
    execFileSync("/usr/bin/python3", ["-c", MAKE_STUDY, study, String(SIZE), String(US_FRAMES), String(US_FRAME_TIME)]);
    // Series 9 of the corpus: four frames compressed as lossless JPEG.
    fs.copyFileSync(path.join(CORPUS, "ts/mf16_jpeg_lossless_sv1.dcm"), path.join(study, "MF000001"));
    return { root, study };
  } catch (error) {
    fs.rmSync(root, { recursive: true, force: true });
    throw error;
  }
}

// Series cards in series-number order, with their description and file.
const SERIES = {
  ct: { card: 1, description: "Presets", file: "CT000001" },
  detector: { card: 2, description: "Detector", file: "DX000001" },
  plain: { card: 3, description: "Plain", file: "OT000001" },
  us: { card: 4, description: "Loop", file: "US000001" },
  multiFrame: { card: 5, description: "CT_small", file: "MF000001" },
};

describe("reading keys", () => {
  let app;
  let made;
  let home;

  before(async () => {
    made = makeStudy();
    home = path.join(made.root, "home");
    fs.mkdirSync(home);
    app = await startApp({ env: { HOME: home, XDG_CONFIG_HOME: path.join(home, ".config") } });
    await loadStudyManually(app, made.study);
    await app.waitFor(`return document.querySelectorAll(".text-card").length === 5;`, { timeout: 30000 });
  });

  after(async () => {
    await app?.stop();
    if (made) fs.rmSync(made.root, { recursive: true, force: true });
  });

  const state = () =>
    app.execute(`
      const element = document.querySelector(".stack-viewport__element");
      const corner = (p) => [...(document.querySelector(".stack-viewport__corner--" + p)?.children ?? [])].map((l) => l.textContent);
      const ee = element && window.cornerstone.isEnabled(element) ? window.cornerstone.getEnabledElement(element) : undefined;
      return {
        path: location.pathname,
        imageId: ee?.image?.imageId ?? null,
        description: document.querySelector(".text-card[aria-pressed='true']")?.textContent ?? null,
        bottomRight: corner("bottom-right"),
        top: document.querySelector(".stack-viewport__marker--top")?.textContent ?? null,
        left: document.querySelector(".stack-viewport__marker--left")?.textContent ?? null,
        labels: [...document.querySelectorAll(".stack-viewport__ruler-label")].map((l) => l.textContent),
        status: document.querySelector(".stack-viewport__status")?.textContent ?? null,
        guide: document.querySelector(".stack-viewport__guide")?.innerText ?? null,
        view: ee?.viewport ? { rotation: ee.viewport.rotation, hflip: ee.viewport.hflip, vflip: ee.viewport.vflip, invert: ee.viewport.invert } : null,
      };
    `);
  const until = (predicate, what, timeoutMs = 15000) => waitFor(predicate, what, timeoutMs, { state });
  const wl = (s) => s.bottomRight.find((l) => l.startsWith("W: "));

  // WebDriver key actions: each key pressed and released, Shift held around "R" for Shift+R.
  const SHIFT = "\uE008";
  const ESCAPE = "\uE00C";
  const F1 = "\uE031";
  const press = (...keys) =>
    app.actions([
      {
        type: "key",
        id: "keyboard",
        actions: keys.flatMap((key) =>
          key === "Shift+R"
            ? [
                { type: "keyDown", value: SHIFT },
                { type: "keyDown", value: "R" },
                { type: "keyUp", value: "R" },
                { type: "keyUp", value: SHIFT },
              ]
            : [
                { type: "keyDown", value: key },
                { type: "keyUp", value: key },
              ],
        ),
      },
    ]);

  /** @param {{ card: number, description: string, file: string }} series */
  async function openSeries({ card, description, file }) {
    await app.click(await app.find(`.text-card:nth-of-type(${card})`));
    return until(
      (s) => s.description?.startsWith(description) && namesFile(s.imageId, file) && wl(s),
      `the series "${description}" on its first image`,
    );
  }

  // The viewport canvas's red channel, row by row.
  const canvasGrey = async () => {
    const { width, height, data } = await app.execute(`
      const canvas = document.querySelector(".stack-viewport__element canvas");
      const rgba = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      const red = new Uint8Array(rgba.length / 4);
      for (let i = 0; i < red.length; i++) red[i] = rgba[i * 4];
      let s = "";
      for (let i = 0; i < red.length; i += 4096) s += String.fromCharCode.apply(null, red.subarray(i, i + 4096));
      return { width: canvas.width, height: canvas.height, data: btoa(s) };
    `);
    return { width, height, grey: Buffer.from(data, "base64") };
  };

  // Page point of an image pixel position, for the pointer actions.
  const pagePoint = (x, y) =>
    app.execute(
      `const element = document.querySelector(".stack-viewport__element");
       const p = window.cornerstone.pixelToCanvas(element, arguments[0], arguments[1]);
       const box = element.getBoundingClientRect();
       return [box.left + p.x, box.top + p.y];`,
      [x, y],
    );

  const dragImage = async (fromX, fromY, toX, toY) => {
    const [a, b] = [await pagePoint(fromX, fromY), await pagePoint(toX, toY)];
    assert.ok([...a, ...b].every(Number.isInteger), `the image is drawn at a whole scale (${a} → ${b})`);
    await app.actions([
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", x: a[0], y: a[1], origin: "viewport", duration: 0 },
          { type: "pointerDown", button: 0 },
          { type: "pointerMove", x: Math.round((a[0] + b[0]) / 2), y: Math.round((a[1] + b[1]) / 2), origin: "viewport", duration: 50 },
          { type: "pointerMove", x: b[0], y: b[1], origin: "viewport", duration: 50 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ]);
  };

  // Installs a recorder of the images drawn on the viewport, with the page's
  // time of each draw (performance.now()), keeping one entry per new image.
  const recordDraws = () =>
    app.execute(`
      const element = document.querySelector(".stack-viewport__element");
      window.__zelDraws?.stop();
      const draws = [];
      const onRendered = (evt) => {
        const id = evt.detail.image.imageId;
        if (draws.length === 0 || draws[draws.length - 1][0] !== id) draws.push([id, performance.now()]);
      };
      element.addEventListener("imagerendered", onRendered);
      window.__zelDraws = { draws, stop: () => element.removeEventListener("imagerendered", onRendered) };
    `);
  const draws = () => app.execute(`return window.__zelDraws.draws;`);

  // Plays the stack from its first image: one loop to warm up, then at least
  // three measured, as many as make 2.4 s (so that a pause of the page of up
  // to a third of a second, on a busy machine, keeps the rate within 15 %),
  // then pauses. The rate is the page's own: the draw times of
  // the images that start the second loop and the one after the last.
  async function playLoops(frames, frameTime) {
    const first = await state();
    const frameOf = (id) => Number(/&frame=(\d+)$/.exec(id)?.[1] ?? 0);
    assert.equal(frameOf(first.imageId), 0);
    const measuredLoops = Math.max(3, Math.ceil(2400 / (frames * frameTime)));
    const loops = 1 + measuredLoops;
    await recordDraws();
    await press(" ");
    const recorded = await waitFor((d) => d.length >= loops * frames + 1, `${loops} loops of ${frames} frames`, 60000, {
      state: draws,
      interval: 100,
    });
    await press(" ");
    await until((s) => s.status?.includes("En pausa"), "the loop paused");
    // Paused: no image is drawn any more.
    await steadyFor(async () => (await draws()).length, 600, "the number of images drawn after the pause");
    const order = recorded.slice(0, loops * frames + 1).map(([id]) => frameOf(id));
    assert.deepEqual(
      order,
      Array.from({ length: loops * frames + 1 }, (_, i) => (i + 1) % frames),
      "every frame in order, looping",
    );
    const t = recorded.map(([, time]) => time);
    const measured = (t[frames * loops] - t[frames]) / (frames * (loops - 1));
    assert.ok(Math.abs(measured - frameTime) <= 0.15 * frameTime, `measured ${measured.toFixed(2)} ms per frame against ${frameTime} ms`);
  }

  it("Space plays the ten-frame ultrasound at its frame time, every frame in order, and pauses", async () => {
    await openSeries(SERIES.us);
    await playLoops(US_FRAMES, US_FRAME_TIME);
  });

  it("Space plays the multi-frame CT at its frame time, every frame in order, and pauses", async () => {
    await openSeries(SERIES.multiFrame);
    await playLoops(CT_FRAMES, CT_FRAME_TIME);
  });

  it("1 to 6 give the CT presets in the overlay, 0 the image's own window", async () => {
    await openSeries(SERIES.ct);
    const expected = {
      1: "W: 80 L: 40",
      2: "W: 400 L: 40",
      3: "W: 1500 L: -600",
      4: "W: 1800 L: 400",
      5: "W: 150 L: 30",
      6: "W: 200 L: 75",
      0: "W: 4096 L: 1024",
    };
    for (const key of ["1", "2", "3", "4", "5", "6", "0"]) {
      await press(key);
      await until((s) => wl(s) === expected[key], `key ${key}: ${expected[key]}`);
    }
  });

  it("I, R, Shift+R, H and V change the drawn pixels as the same image transformed, and the markers follow", async () => {
    await openSeries(SERIES.ct);
    await press(ESCAPE);
    const base = await until((s) => s.top === "A" && s.left === "R" && s.view?.rotation === 0 && !s.view.invert, "the view as stored");
    assert.ok(base);
    const original = await canvasGrey();
    const { width: w, height: h } = original;
    const at = (img, x, y) => img.grey[y * w + x];
    // The image is drawn as a square of SIZE × 4 pixels at the canvas centre.
    const half = (SIZE * 4) / 2;
    const inside = (x, y) => Math.abs(x + 0.5 - w / 2) < half - 3 && Math.abs(y + 0.5 - h / 2) < half - 3;
    const [cx, cy] = [w / 2, h / 2];
    const same = (/** @type {number} */ v) => v;
    // The key, where the drawn pixel (x, y) comes from in the stored view, the markers and the view after it.
    /** @type {Array<{ key: string, source: (x: number, y: number) => number[], top: string, left: string, view: Record<string, unknown>, value?: (v: number) => number }>} */
    const cases = [
      { key: "i", source: (x, y) => [x, y], top: "A", left: "R", view: { invert: true }, value: (v) => 255 - v },
      { key: "r", source: (x, y) => [y + cx - cy, cx + cy - 1 - x], top: "R", left: "P", view: { rotation: 90 } },
      { key: "Shift+R", source: (x, y) => [cx + cy - 1 - y, x - (cx - cy)], top: "L", left: "A", view: { rotation: 270 } },
      { key: "h", source: (x, y) => [w - 1 - x, y], top: "A", left: "L", view: { hflip: true } },
      { key: "v", source: (x, y) => [x, h - 1 - y], top: "P", left: "R", view: { vflip: true } },
    ];
    for (const { key, source, top, left, view, value = same } of cases) {
      await press(key);
      await until(
        (s) => s.top === top && s.left === left && Object.entries(view).every(([k, v]) => s.view?.[k] === v),
        `${key}: markers ${top}/${left}`,
      );
      const drawn = await canvasGrey();
      let compared = 0;
      let worst = 0;
      for (let y = 0; y < h; y += 3) {
        for (let x = 0; x < w; x += 3) {
          const [sx, sy] = source(x, y);
          if (!inside(x, y) || !inside(sx, sy)) continue;
          worst = Math.max(worst, Math.abs(at(drawn, x, y) - value(at(original, sx, sy))));
          compared += 1;
        }
      }
      assert.ok(compared > 10000, `${key}: compared ${compared} pixels`);
      assert.ok(worst <= 3, `${key}: drawn pixels differ from the image transformed by up to ${worst} grey levels`);
      await press(ESCAPE);
      await until(
        (s) => s.top === "A" && s.left === "R" && s.view?.rotation === 0 && !s.view.hflip && !s.view.vflip && !s.view.invert,
        `${key} reset`,
      );
    }
  });

  it("the ruler reads 50.0 mm across 100 pixels of 0.5 mm, says (detector) with Imager Pixel Spacing only, px with neither, and the region's scale in an ultrasound", async () => {
    const cases = [
      { series: SERIES.ct, label: "50.0 mm" },
      { series: SERIES.detector, label: "20.0 mm (detector)" },
      { series: SERIES.plain, label: "100.0 px" },
      { series: SERIES.us, label: "10.0 mm" },
    ];
    for (const { series, label } of cases) {
      const { description } = series;
      await openSeries(series);
      await press("m");
      await until((s) => s.status?.includes("Medición"), "measuring mode");
      const before = wl(await state());
      await dragImage(10, 68, 110, 68);
      const s = await until((s) => s.labels.length === 1, `${description}: one ruler line`);
      assert.equal(s.labels[0], label, description);
      // The drag measured; it did not change the window.
      assert.equal(wl(s), before);
      // The line stays with its image when the view turns.
      await press("r");
      await until(
        (s) => s.view?.rotation === 90 && s.labels.length === 1 && s.labels[0] === label,
        `${description}: the line after a rotation`,
      );
      await press(ESCAPE);
      await until((s) => s.status === null && s.labels.length === 1, `${description}: measuring mode left, the line kept`);
    }
  });

  it("? and F1 show the key guide in Spanish and English; Escape and ? close it", async () => {
    await press("?");
    let s = await until((s) => s.guide !== null, "the key guide");
    assert.match(s.guide, /Teclas/);
    assert.match(s.guide, /Espacio\s+reproducir o pausar la serie en bucle/);
    assert.match(s.guide, /1 – 6\s+ventanas de TC/);
    await press(ESCAPE);
    await until((s) => s.guide === null, "the guide closed by Escape");
    await app.execute(`return window.i18next.changeLanguage("en").then(() => true);`);
    try {
      await press(F1);
      s = await until((s) => s.guide !== null && s.guide.includes("Keys"), "the key guide in English");
      assert.match(s.guide, /Space\s+play or pause the series as a loop/);
      assert.match(s.guide, /Esc\s+close this guide; else leave measuring; else reset the view/);
      await press("?");
      await until((s) => s.guide === null, "the guide closed by ?");
    } finally {
      await app.execute(`return window.i18next.changeLanguage("es").then(() => true);`);
    }
  });
});
