#!/usr/bin/env node
// Time to draw a cached 512² frame in the real web view, beside DCMTK's
// dcm2pnm rendering the same frames (modality + window to 8-bit grey).
//
// In the page: two decoded 512² CT frames sit in the image cache; each draw
// shows the other one (lookup table applied to every pixel, the full-size
// image put into its canvas, then drawn fitted into a 512×512 viewport), and a
// one-pixel read-back makes the engine finish the drawing before the clock
// stops. A second figure pans one image (no lookup pass, only the scaled draw).
//
// Native: dcm2pnm on a file of 1 frame and of K frames; its time per frame is
// (T(K) − T(1)) / (K − 1), each T the best of several runs, which leaves out
// process start-up and file parsing.
//
// Usage: node bench/draw.mjs [--frames K] [--draws N] [--runs R]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { startApp } from "../tests/e2e/harness.mjs";
import { PYDICOM_PRELUDE } from "../tests/e2e/pydicom-prelude.mjs";
import { numberOption } from "./lib-options.mjs";

const K = numberOption("--frames", 16);
const DRAWS = numberOption("--draws", 200);
const RUNS = numberOption("--runs", 3);

const work = fs.mkdtempSync(path.join(os.tmpdir(), "zel-bench-draw-"));
const makeFile =
  PYDICOM_PRELUDE +
  `
out, frames = sys.argv[1], int(sys.argv[2])
rng = np.random.default_rng(3)
y, x = np.mgrid[0:512, 0:512]
stack = []
for k in range(frames):
    r = np.hypot(x - 256, y - 256)
    img = np.where(r < 230, 40 + 60 * np.sin(x / (11 + k)) + 900 * (r < 60 + k), -1000)
    stack.append((img + rng.normal(0, 15, img.shape)).astype(np.int16))
ds = new_dataset("1.2.840.10008.5.1.4.1.1.2", generate_uid())
ds.Modality = "CT"
ds.Rows = ds.Columns = 512
ds.SamplesPerPixel = 1
ds.PhotometricInterpretation = "MONOCHROME2"
ds.BitsAllocated = ds.BitsStored = 16
ds.HighBit = 15
ds.PixelRepresentation = 1
ds.RescaleSlope = 1
ds.RescaleIntercept = 0
ds.WindowCenter = 40
ds.WindowWidth = 400
if frames > 1:
    ds.NumberOfFrames = frames
ds.PixelData = np.stack(stack).tobytes()
ds.save_as(out, write_like_original=False)
`;
const one = path.join(work, "one.dcm");
const many = path.join(work, "many.dcm");
execFileSync("/usr/bin/python3", ["-c", makeFile, one, "1"]);
execFileSync("/usr/bin/python3", ["-c", makeFile, many, String(K)]);

function best(fn) {
  let t = Infinity;
  for (let i = 0; i < RUNS; i++) {
    const s = process.hrtime.bigint();
    fn();
    t = Math.min(t, Number(process.hrtime.bigint() - s) / 1e6);
  }
  return t;
}
const out = path.join(work, "out");
fs.mkdirSync(out);
const t1 = best(() => execFileSync("dcm2pnm", ["+Fa", "+Ww", "40", "400", one, path.join(out, "a.pgm")]));
const tK = best(() => execFileSync("dcm2pnm", ["+Fa", "+Ww", "40", "400", many, path.join(out, "b.pgm")]));
const nativeMs = (tK - t1) / (K - 1);

const PAGE = `
const [base64, draws, done] = arguments;
const bin = atob(base64);
const bytes = new Uint8Array(bin.length);
for (let i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
const url = URL.createObjectURL(new Blob([bytes]));
const cs = window.cornerstone;
const el = document.createElement("div");
el.style.cssText = "position:fixed;left:0;top:0;width:512px;height:512px;z-index:2147483647";
document.body.appendChild(el);
cs.enable(el);
const ctx = () => el.querySelector("canvas").getContext("2d");
Promise.all([cs.loadAndCacheImage("wadouri:" + url), cs.loadAndCacheImage("wadouri:" + url + "&frame=1")]).then(([a, b]) => {
  // Warm-up: both tables built, both images rendered once.
  for (let i = 0; i < 10; i++) { cs.displayImage(el, i % 2 ? a : b); ctx().getImageData(0, 0, 1, 1); }
  let t = performance.now();
  for (let i = 0; i < draws; i++) { cs.displayImage(el, i % 2 ? b : a); ctx().getImageData(0, 0, 1, 1); }
  const swap = (performance.now() - t) / draws;
  t = performance.now();
  for (let i = 0; i < draws; i++) { cs.setViewport(el, { translation: { x: i % 7, y: 0 } }); ctx().getImageData(0, 0, 1, 1); }
  const pan = (performance.now() - t) / draws;
  cs.disable(el);
  done({ swap, pan });
}, (e) => done({ error: String((e && e.message) || e) }));
`;

const app = await startApp();
try {
  await app.waitFor("return !!window.cornerstone");
  const r = await app.executeAsync(PAGE, [fs.readFileSync(many).toString("base64"), DRAWS]);
  if (r.error) throw new Error(r.error);
  const fmt = (ms) => ms.toFixed(3).padStart(8) + " ms";
  console.log(`draw a cached 512² frame (${DRAWS} draws, native: dcm2pnm over ${K} frames, best of ${RUNS})`);
  console.log(
    `  ours, other image each draw : ${fmt(r.swap)}   ratio to native ${(r.swap / nativeMs).toFixed(2)}   goal < 5 ms: ${r.swap < 5 ? "met" : "NOT met"}`,
  );
  console.log(`  ours, same image panned     : ${fmt(r.pan)}   ratio to native ${(r.pan / nativeMs).toFixed(2)}`);
  console.log(`  native dcm2pnm per frame    : ${fmt(nativeMs)}`);
} finally {
  await app.close();
  fs.rmSync(work, { recursive: true, force: true });
}
