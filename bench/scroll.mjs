#!/usr/bin/env node
// Wheel scrolling through a 1000-slice native 512² stack in the real viewer:
// images drawn per second with every image loaded for the first time
// (uncached), then back up through the same images (cached), beside a native
// baseline on the same files in the same run.
//
// Each step dispatches one wheel event on the viewport and waits until the
// next image has been drawn and a frame has gone by; the next event follows at
// once. The native baseline is DCMTK's dcm2pnm reading, windowing and writing
// an 8-bit image of the same files, one process per file.
//
// Usage: node bench/scroll.mjs [--slices N] [--native-sample K]
import { execFileSync, spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const args = process.argv.slice(2);
const opt = (name, dflt) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : dflt;
};
const SLICES = opt("--slices", 1000);
const NATIVE_SAMPLE = opt("--native-sample", 200);
const APP = process.env.ZEL_APP_AUTOMATION ?? path.join(REPO, "host/out/zel-pacs-offline-automation");

// --- the stack ----------------------------------------------------------------
// One series of native 16-bit signed CT-like slices, written with numpy.
const MAKE_STACK = String.raw`
import sys, os, numpy as np
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian
out, n = sys.argv[1], int(sys.argv[2])
os.makedirs(out, exist_ok=True)
rng = np.random.default_rng(11)
y, x = np.mgrid[0:512, 0:512]
r = np.hypot(x - 256, y - 256)
for k in range(n):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = "2.25.99%05d" % k
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.StudyInstanceUID = "2.25.990"
    ds.SeriesInstanceUID = "2.25.991"
    ds.SeriesNumber = 1
    ds.InstanceNumber = k + 1
    ds.SeriesDescription = "Scroll bench"
    ds.Modality = "CT"
    ds.PatientName = "Bench^Scroll"
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.ImagePositionPatient = [0, 0, k]
    ds.PixelSpacing = [0.7, 0.7]
    ds.SliceThickness = 1
    ds.Rows = 512
    ds.Columns = 512
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated = 16
    ds.BitsStored = 16
    ds.HighBit = 15
    ds.PixelRepresentation = 1
    ds.RescaleIntercept = -1024
    ds.RescaleSlope = 1
    ds.WindowCenter = 40
    ds.WindowWidth = 400
    img = np.where(r < 230, 1024 + 40 + 30 * np.sin((x + 3 * k) / 17.0), -1000)
    img = img + np.where(np.hypot(x - 200, y - 220 - k % 60) < 35 + k % 20, 300, 0)
    img = img + rng.normal(0, 10, img.shape)
    ds.PixelData = img.astype(np.int16).tobytes()
    ds.save_as(os.path.join(out, "IM%06d" % (k + 1)), write_like_original=False)
`;

function stack() {
  const folder = path.join(REPO, ".testdata/bench", `scroll-${SLICES}`, "Estudio_Scroll", "IMAGENES");
  if (!fs.existsSync(folder) || fs.readdirSync(folder).length !== SLICES) {
    fs.rmSync(folder, { recursive: true, force: true });
    console.log(`writing ${SLICES} slices to ${folder} ...`);
    execFileSync("/usr/bin/python3", ["-c", MAKE_STACK, folder, String(SLICES)], { stdio: "inherit" });
  }
  // Both sides start from a warm page cache.
  spawnSync("sh", ["-c", `cat "$1"/* > /dev/null`, "sh", folder]);
  return folder;
}

// --- native baseline ----------------------------------------------------------
function nativeImagesPerSecond(folder) {
  const files = fs.readdirSync(folder).sort().slice(0, NATIVE_SAMPLE);
  const out = fs.mkdtempSync(path.join(os.tmpdir(), "zel-scroll-native-"));
  const start = process.hrtime.bigint();
  for (const name of files) {
    execFileSync("dcm2pnm", ["+Wi", "1", "+opt", path.join(folder, name), path.join(out, "img.pgm")]);
  }
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  fs.rmSync(out, { recursive: true, force: true });
  return files.length / seconds;
}

// --- the viewer -----------------------------------------------------------------
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

async function openApp() {
  const display = `:${200 + (process.pid % 50)}`;
  const port = 4900 + (process.pid % 300);
  const env = { ...process.env, DISPLAY: display, GDK_BACKEND: "x11", LIBGL_ALWAYS_SOFTWARE: "1" };
  const children = [];
  children.push(spawn("Xvfb", [display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], { stdio: "ignore" }));
  await sleep(500);
  children.push(spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: "ignore" }));
  const call = async (method, url, body) => {
    const res = await fetch(`http://127.0.0.1:${port}${url}`, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await res.json();
    if (json.value?.error) throw new Error(`${json.value.error}: ${json.value.message}`);
    return json.value;
  };
  let session;
  for (let i = 0; !session; i++) {
    try {
      session = await call("POST", "/session", {
        capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: APP, args: [] } } },
      });
    } catch (error) {
      if (i >= 50) throw error;
      await sleep(200);
    }
  }
  const S = (p) => `/session/${session.sessionId}${p}`;
  const clickButton = async (text) => {
    const el = await call("POST", S("/element"), { using: "xpath", value: `//button[contains(., '${text}')]` });
    await call("POST", S(`/element/${el[ELEMENT]}/click`), {});
  };
  const xdotool = (...a) => execFileSync("xdotool", a, { env });
  return {
    exec: (script) => call("POST", S("/execute/sync"), { script, args: [] }),
    execAsync: (script, scriptArgs = []) => call("POST", S("/execute/async"), { script, args: scriptArgs }),
    timeouts: (ms) => call("POST", S("/timeouts"), { script: ms }),
    async loadStudy(folder) {
      await clickButton("O carga tu estudio manualmente");
      await sleep(300);
      await clickButton("Carga los archivos desde tu computadora");
      await sleep(1500);
      xdotool("key", "ctrl+l");
      await sleep(300);
      xdotool("type", "--delay", "5", folder);
      await sleep(300);
      xdotool("key", "Return");
    },
    async close() {
      try {
        await call("DELETE", S(""));
      } catch {
        // already gone
      }
      for (const child of children.reverse()) child.kill();
    },
  };
}

// Runs in the page: `steps` wheel events of sign `direction`. Each event is
// dispatched right after a frame; the step ends when the next image has been
// drawn, and the next event follows at the next frame, so at most one image
// is drawn per frame. Per step: the time from the event to the drawn image,
// and whether the image was drawn before the frame that followed the event.
const SCROLL_IN_PAGE = `
  const [steps, direction, done] = arguments;
  const element = document.querySelector(".stack-viewport__element");
  const drawMs = [];
  let inFrame = 0;
  let current = window.cornerstone.getEnabledElement(element).image.imageId;
  const t0 = performance.now();
  const step = (i) => {
    if (i === steps) return done({ ms: performance.now() - t0, drawMs, inFrame });
    const start = performance.now();
    let frameCame = false;
    requestAnimationFrame(() => { frameCame = true; });
    const onRendered = (evt) => {
      if (evt.detail.image.imageId === current) return;
      current = evt.detail.image.imageId;
      element.removeEventListener("imagerendered", onRendered);
      drawMs.push(performance.now() - start);
      if (!frameCame) inFrame += 1;
      requestAnimationFrame(() => step(i + 1));
    };
    element.addEventListener("imagerendered", onRendered);
    element.dispatchEvent(new WheelEvent("wheel", { deltaY: 100 * direction, bubbles: true, cancelable: true }));
  };
  requestAnimationFrame(() => step(0));
`;

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};

async function main() {
  const folder = stack();
  const native = nativeImagesPerSecond(folder);

  const app = await openApp();
  try {
    await sleep(1000);
    await app.loadStudy(folder);
    const deadline = Date.now() + 120000;
    while (!(await app.exec(`return !!document.querySelector(".stack-viewport__corner--bottom-left")`))) {
      if (Date.now() > deadline) throw new Error("the viewer did not show the stack");
      await sleep(200);
    }
    await app.timeouts(600000);
    const steps = SLICES - 1;
    const uncached = await app.execAsync(SCROLL_IN_PAGE, [steps, 1]);
    const cached = await app.execAsync(SCROLL_IN_PAGE, [steps, -1]);
    const rate = (run) => (steps / run.ms) * 1000;
    console.log(`stack: ${SLICES} native 512² slices`);
    console.log(`native dcm2pnm (one process per file, ${NATIVE_SAMPLE} files): ${native.toFixed(1)} images/s`);
    console.log(
      `uncached: ${rate(uncached).toFixed(1)} images/s (goal ≥ 30), ratio to native ${(rate(uncached) / native).toFixed(2)}; ` +
        `event to drawn image p50 ${percentile(uncached.drawMs, 50).toFixed(1)} ms, p95 ${percentile(uncached.drawMs, 95).toFixed(1)} ms`,
    );
    console.log(
      `cached: ${rate(cached).toFixed(1)} images/s, ratio to native ${(rate(cached) / native).toFixed(2)}; ` +
        `event to drawn image p50 ${percentile(cached.drawMs, 50).toFixed(1)} ms, p95 ${percentile(cached.drawMs, 95).toFixed(1)} ms, ` +
        `max ${Math.max(...cached.drawMs).toFixed(1)} ms; drawn before the next frame: ${cached.inFrame}/${steps} (goal: all)`,
    );
  } finally {
    await app.close();
  }
}

await main();
