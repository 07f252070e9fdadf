#!/usr/bin/env node
// Scrolling through a 1000-slice native 512² stack in the real viewer, with
// the wheel and with the Down key: images drawn per second with every image
// loaded for the first time (uncached), then, for the wheel, back up through
// the same images (cached). Each is run twice in the same run: with the
// host's fast byte path and with the local file protocol alone (the path
// before it, ZEL_NO_WEB_EXTENSION=1), beside a native baseline on the same
// files.
//
// The same stack is also scrolled compressed as lossless JPEG (process 14,
// selection value 1, written by DCMTK's dcmcjpeg), the most common
// compression on study discs, with the fast byte path.
//
// Beside the rates, the CPU time each image costs the page's process (its
// main thread, and all its threads with the decode workers), so that a run on
// a busy machine still tells what an idle one would reach.
//
// Each step dispatches one event and waits until the next image has been
// drawn and a frame has gone by; the next event follows at once. Every drawn
// image is checked against the stack position the step asks for. The native
// baseline is DCMTK's dcmj2pnm (dcm2pnm with the JPEG decoders) reading,
// windowing and writing an 8-bit image of the same files, one process per file.
//
// Usage: node bench/scroll.mjs [--slices N] [--native-sample K] [--no-lossless | --lossless-only] [--no-file-protocol]
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { REPO, startApp } from "../tests/e2e/harness.mjs";
import { webProcess } from "./lib-first-image.mjs";
import { loadStudyManually } from "../tests/e2e/helpers.mjs";
import { PYDICOM_PRELUDE } from "../tests/e2e/pydicom-prelude.mjs";
import { flagOption, numberOption } from "./lib-options.mjs";

const SLICES = numberOption("--slices", 1000);
const NATIVE_SAMPLE = numberOption("--native-sample", 200);
const LOSSLESS = !flagOption("--no-lossless");
const NATIVE = !flagOption("--lossless-only");
const FILE_PROTOCOL = !flagOption("--no-file-protocol");

// --- the stack ----------------------------------------------------------------
// One series of native 16-bit signed CT-like slices, written with numpy.
const MAKE_STACK =
  PYDICOM_PRELUDE +
  String.raw`
out, n = sys.argv[1], int(sys.argv[2])
os.makedirs(out, exist_ok=True)
rng = np.random.default_rng(11)
y, x = np.mgrid[0:512, 0:512]
r = np.hypot(x - 256, y - 256)
for k in range(n):
    ds = new_dataset("1.2.840.10008.5.1.4.1.1.2", "2.25.99%05d" % k)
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

const stackFolder = (name) => path.join(REPO, ".testdata/bench", name, "Estudio_Scroll", "IMAGENES");

function stack() {
  const folder = stackFolder(`scroll-${SLICES}`);
  if (!fs.existsSync(folder) || fs.readdirSync(folder).length !== SLICES) {
    fs.rmSync(folder, { recursive: true, force: true });
    console.log(`writing ${SLICES} slices to ${folder} ...`);
    execFileSync("/usr/bin/python3", ["-c", MAKE_STACK, folder, String(SLICES)], { stdio: "inherit" });
  }
  // Both sides start from a warm page cache.
  spawnSync("sh", ["-c", `cat "$1"/* > /dev/null`, "sh", folder]);
  return folder;
}

/** The native stack compressed as lossless JPEG, selection value 1 (dcmcjpeg +e1). */
function losslessStack(nativeFolder) {
  const folder = stackFolder(`scroll-${SLICES}-jpeg-lossless-sv1`);
  if (!fs.existsSync(folder) || fs.readdirSync(folder).length !== SLICES) {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.mkdirSync(folder, { recursive: true });
    console.log(`compressing ${SLICES} slices into ${folder} ...`);
    execFileSync("sh", ["-c", 'for f in "$1"/*; do dcmcjpeg +e1 "$f" "$2/${f##*/}" || exit 1; done', "sh", nativeFolder, folder], {
      stdio: "inherit",
    });
  }
  spawnSync("sh", ["-c", `cat "$1"/* > /dev/null`, "sh", folder]);
  return folder;
}

// --- native baseline ----------------------------------------------------------
/** dcmj2pnm on the first files of the folder: images per second, and CPU ms per image (user + system). */
function nativeBaseline(folder) {
  const files = fs.readdirSync(folder).sort().slice(0, NATIVE_SAMPLE);
  const out = fs.mkdtempSync(path.join(os.tmpdir(), "zel-scroll-native-"));
  try {
    const script = 'out="$1"; shift; for f in "$@"; do dcmj2pnm +Wi 1 +op "$f" "$out/img.pgm" || exit 1; done';
    const run = spawnSync("/usr/bin/time", ["-f", "%e %U %S", "sh", "-c", script, "sh", out, ...files.map((f) => path.join(folder, f))], {
      encoding: "utf8",
    });
    if (run.status !== 0) throw new Error(`dcmj2pnm failed: ${run.stderr}`);
    const [seconds, user, system] = run.stderr.trim().split("\n").pop().split(" ").map(Number);
    return { rate: files.length / seconds, cpuMs: ((user + system) * 1000) / files.length };
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
  }
}

// --- CPU time of the page's process -------------------------------------------------
const TICK_MS = 1000 / Number(execFileSync("getconf", ["CLK_TCK"]).toString().trim());

/** utime + stime of a /proc stat line, in ms (the fields after the command's closing parenthesis). */
function statCpuMs(text) {
  const fields = text.slice(text.lastIndexOf(")") + 2).split(" ");
  return (Number(fields[11]) + Number(fields[12])) * TICK_MS;
}

/** CPU ms the process has used: all its threads, and its main thread alone. */
function cpuOf(pid) {
  return {
    all: statCpuMs(fs.readFileSync(`/proc/${pid}/stat`, "utf8")),
    main: statCpuMs(fs.readFileSync(`/proc/${pid}/task/${pid}/stat`, "utf8")),
  };
}

// --- the viewer -----------------------------------------------------------------
// The automation build through the end-to-end harness; the stack is loaded
// through the manual flow and the folder dialog.
async function openApp(env = {}) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "zel-scroll-home-"));
  const app = await startApp({ env: { HOME: home, ...env } });
  return {
    display: app.display,
    exec: (body) => app.execute(body),
    execAsync: (body, args) => app.executeAsync(body, args),
    loadStudy: (folder) => loadStudyManually(app, folder),
    async close() {
      await app.stop();
      fs.rmSync(home, { recursive: true, force: true });
    },
  };
}

// Runs in the page: `steps` events of sign `direction` (wheel or arrow key).
// Each event is dispatched right after a frame; the step ends when the next
// image has been drawn, and the next event follows at the next frame, so at
// most one image is drawn per frame. Per step: the time from the event to the
// drawn image, whether it was drawn before the frame that followed the event,
// and whether it is the image of the position the step asked for.
const SCROLL_IN_PAGE = `
  const [steps, direction, how, done] = arguments;
  const element = document.querySelector(".stack-viewport__element");
  const stack = window.cornerstoneTools.getStack(element);
  const drawMs = [];
  let inFrame = 0;
  let wrong = 0;
  let current = window.cornerstone.getEnabledElement(element).image.imageId;
  let position = stack.imageIds.indexOf(current);
  const t0 = performance.now();
  const step = (i) => {
    if (i === steps) return done({ ms: performance.now() - t0, drawMs, inFrame, wrong });
    const start = performance.now();
    let frameCame = false;
    requestAnimationFrame(() => { frameCame = true; });
    const wanted = stack.imageIds[position + direction];
    const onRendered = (evt) => {
      if (evt.detail.image.imageId === current) return;
      current = evt.detail.image.imageId;
      element.removeEventListener("imagerendered", onRendered);
      drawMs.push(performance.now() - start);
      if (!frameCame) inFrame += 1;
      if (current !== wanted) wrong += 1;
      position = stack.imageIds.indexOf(current);
      requestAnimationFrame(() => step(i + 1));
    };
    element.addEventListener("imagerendered", onRendered);
    if (how === "wheel") {
      element.dispatchEvent(new WheelEvent("wheel", { deltaY: 100 * direction, bubbles: true, cancelable: true }));
    } else {
      window.dispatchEvent(new KeyboardEvent("keydown", { key: direction > 0 ? "ArrowDown" : "ArrowUp", bubbles: true, cancelable: true }));
    }
  };
  requestAnimationFrame(() => step(0));
`;

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};

const rate = (steps, run) => (steps / run.ms) * 1000;
const waits = (run) => `event to drawn image p50 ${percentile(run.drawMs, 50).toFixed(1)} ms, p95 ${percentile(run.drawMs, 95).toFixed(1)} ms`;

/** One app: the stack loaded, scrolled down uncached with `how`, and (for the wheel) back up cached. */
async function scrollRun(folder, env, how) {
  const app = await openApp(env);
  try {
    await app.loadStudy(folder);
    const deadline = performance.now() + 300000;
    while (!(await app.exec(`return !!document.querySelector(".stack-viewport__corner--bottom-left")`))) {
      if (performance.now() > deadline) throw new Error("the viewer did not show the stack");
      await sleep(200);
    }
    const steps = SLICES - 1;
    const web = webProcess(app.display);
    if (!web) throw new Error("no web process found for the app");
    // In chunks, so that no single script call runs into the driver's timeout.
    const scrollAll = async (direction) => {
      const total = { ms: 0, drawMs: [], inFrame: 0, wrong: 0, cpu: { all: 0, main: 0 } };
      const before = cpuOf(web);
      for (let done = 0; done < steps; done += 100) {
        const part = await app.execAsync(SCROLL_IN_PAGE, [Math.min(100, steps - done), direction, how]);
        total.ms += part.ms;
        total.drawMs.push(...part.drawMs);
        total.inFrame += part.inFrame;
        total.wrong += part.wrong;
      }
      const after = cpuOf(web);
      total.cpu = { all: (after.all - before.all) / steps, main: (after.main - before.main) / steps };
      return total;
    };
    const uncached = await scrollAll(1);
    const cached = how === "wheel" ? await scrollAll(-1) : undefined;
    return { steps, uncached, cached };
  } finally {
    await app.close();
  }
}

const cpu = (run, native) =>
  `CPU per image: page's main thread ${run.cpu.main.toFixed(1)} ms, all its threads ${run.cpu.all.toFixed(1)} ms ` +
  `(${(run.cpu.all / native.cpuMs).toFixed(2)}× dcmj2pnm's ${native.cpuMs.toFixed(1)} ms)`;

function report(label, how, steps, run, native) {
  console.log(
    `${label}, ${how}, uncached: ${rate(steps, run.uncached).toFixed(1)} images/s (goal ≥ 30), ratio to native ` +
      `${(rate(steps, run.uncached) / native.rate).toFixed(2)}; ${waits(run.uncached)}; wrong images ${run.uncached.wrong}/${steps} (goal: 0); ` +
      cpu(run.uncached, native),
  );
  if (!run.cached) return;
  console.log(
    `${label}, ${how}, cached: ${rate(steps, run.cached).toFixed(1)} images/s, ratio to native ${(rate(steps, run.cached) / native.rate).toFixed(2)}; ` +
      `${waits(run.cached)}, max ${Math.max(...run.cached.drawMs).toFixed(1)} ms; drawn before the next frame: ` +
      `${run.cached.inFrame}/${steps} (goal: all); wrong images ${run.cached.wrong}/${steps}; ${cpu(run.cached, native)}`,
  );
}

const loadAverage = () => os.loadavg()[0].toFixed(1);

async function main() {
  const folder = stack();
  const stacks = NATIVE ? [{ name: "native", folder, withFileProtocol: FILE_PROTOCOL }] : [];
  if (LOSSLESS) stacks.push({ name: "lossless JPEG SV1", folder: losslessStack(folder), withFileProtocol: false });
  console.log(`stack: ${SLICES} 512² slices; load average ${loadAverage()} on ${os.cpus().length} cores`);
  for (const { name, folder: stackDir, withFileProtocol } of stacks) {
    const native = nativeBaseline(stackDir);
    console.log(
      `${name}: native dcmj2pnm (one process per file, ${NATIVE_SAMPLE} files, load ${loadAverage()}): ` +
        `${native.rate.toFixed(1)} images/s, CPU ${native.cpuMs.toFixed(1)} ms per image`,
    );
    for (const how of ["wheel", "key"]) {
      const fast = await scrollRun(stackDir, {}, how);
      report(`${name}, fast byte path (load ${loadAverage()})`, how, fast.steps, fast, native);
      if (!withFileProtocol) continue;
      const old = await scrollRun(stackDir, { ZEL_NO_WEB_EXTENSION: "1" }, how);
      report(`${name}, file protocol (load ${loadAverage()})`, how, old.steps, old, native);
      console.log(
        `${name}, ${how}, uncached: fast byte path / file protocol ${(rate(fast.steps, fast.uncached) / rate(old.steps, old.uncached)).toFixed(2)}×`,
      );
    }
  }
}

await main();
