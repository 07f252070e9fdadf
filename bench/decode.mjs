#!/usr/bin/env node
// Decode time per transfer syntax: our decoders (the functions the decode
// workers run, here in-process, codecs already initialised) beside the native
// command-line decoders on the same files, as ratios.
//
// Times are CPU time (user + system), not wall-clock: the machines this runs
// on are shared, and a decode that waits for a core would otherwise count the
// other processes' work as its own. The sum, not user time alone: the kernel
// measures a process's run time exactly but splits it into user and system
// time by sampling, which for short runs is noise. The decoders are
// single-threaded except GDCM's OpenJPEG, which spreads a frame over threads:
// its CPU time is the work of all of them.
//
// The native tools decode a whole file per process. To leave out process
// start-up, header parsing and file output, each file exists with 1 and with
// K frames, and the native time per frame is (T(K) − T(1)) / (K − 1), each T
// the median of several runs. Our time per frame is the median pass over the
// K frames after a warm-up pass.
//
// With the automation build of the executable present (or --webview), a third
// column gives the CPU time per frame the web view's process spends (page and
// decode workers together) loading each frame one after the other through
// window.cornerstone.loadAndCacheImage (decode worker, copies in and out,
// colour conversion, image record) once the file is in the loader's cache,
// after a warm-up pass that starts the worker and its codec.
//
// Usage: node bench/decode.mjs [--frames K] [--runs R] [--webview | --no-webview] [--only NAME-PART]
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { PYDICOM_PRELUDE } from "../tests/e2e/pydicom-prelude.mjs";
import { flagOption, numberOption } from "./lib-options.mjs";
import { loadInterfaceModules } from "./lib-vite.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const K = numberOption("--frames", 32);
const RUNS = numberOption("--runs", 3);
const APP_AUTOMATION = process.env.ZEL_APP_AUTOMATION ?? path.join(repo, "host/out/zel-pacs-offline-automation");
const ONLY = process.argv.includes("--only") ? process.argv[process.argv.indexOf("--only") + 1] : undefined;
const WEBVIEW = !flagOption("--no-webview") && (flagOption("--webview") || fs.existsSync(APP_AUTOMATION));
const work = path.join(repo, ".testdata", "bench-decode");
fs.mkdirSync(work, { recursive: true });

const have = (tool) => spawnSync("sh", ["-c", `command -v ${tool}`]).status === 0;
for (const tool of [
  "dcmcjpeg",
  "dcmcrle",
  "dcmcjpls",
  "gdcmconv",
  "dcmdjpeg",
  "dcmdrle",
  "dcmdjpls",
  "ojph_compress",
  "ojph_expand",
  "cjxl",
  "djxl",
]) {
  if (!have(tool)) {
    console.error(`${tool} is missing: apt-get install dcmtk libgdcm-tools openjph-tools libjxl-tools`);
    process.exit(1);
  }
}

// --- test files -------------------------------------------------------------
// A synthetic CT-like 512² series, unsigned 12 bits stored in 16 (what every
// encoder here accepts), written as native files of 1 and K frames.
const makeNative =
  PYDICOM_PRELUDE +
  `
out, frames = sys.argv[1], int(sys.argv[2])
rng = np.random.default_rng(7)
y, x = np.mgrid[0:512, 0:512]
stack = []
for k in range(frames):
    r = np.hypot(x - 256, y - 256)
    img = np.where(r < 220, 1000 + 40 * np.sin(x / (9 + k)) + 30 * np.cos(y / 13), 24)
    img = img + np.where(np.hypot(x - 200 - 3 * k, y - 230) < 40, 900, 0)
    img = img + rng.normal(0, 12, img.shape)
    stack.append(np.clip(img, 0, 4095).astype(np.uint16))
ds = new_dataset("1.2.840.10008.5.1.4.1.1.7", "2.25.%d" % (1000 + frames))
ds.StudyInstanceUID = "2.25.1"
ds.SeriesInstanceUID = "2.25.2"
ds.Modality = "OT"
ds.PatientName = "Bench^Decode"
ds.Rows = 512
ds.Columns = 512
ds.SamplesPerPixel = 1
ds.PhotometricInterpretation = "MONOCHROME2"
ds.BitsAllocated = 16
ds.BitsStored = 12
ds.HighBit = 11
ds.PixelRepresentation = 0
ds.NumberOfFrames = frames
ds.PixelData = np.stack(stack).tobytes()
ds.save_as(out, write_like_original=False)
`;

// HTJ2K and JPEG XL: no DICOM tool writes them, so each frame is coded by the
// codec's own tool and wrapped with pydicom; frame 0's codestream is kept for
// the native decoder, which reads one codestream per process.
const makeFrameCoded =
  PYDICOM_PRELUDE +
  String.raw`
import shutil, subprocess
native, out, codec, first, repo, uid = sys.argv[1:7]
sys.path.insert(0, os.path.join(repo, "tests/data/builder"))
from dicom_bits import with_transfer_syntax
from pydicom import dcmread
from pydicom.encaps import encapsulate
ds = dcmread(native)
rows, cols, frames = int(ds.Rows), int(ds.Columns), int(ds.NumberOfFrames)
pixels = np.frombuffer(ds.PixelData, dtype="<u2").reshape(frames, rows, cols)
work = out + ".work"
os.makedirs(work, exist_ok=True)
streams = []
for k, frame in enumerate(pixels):
    if codec.startswith("htj2k"):
        raw, coded = os.path.join(work, "%d.yuv" % k), os.path.join(work, "%d.j2c" % k)
        frame.astype("<u2").tofile(raw)
        quality = ["-reversible", "true"] if codec == "htj2k" else ["-qstep", "0.005"]
        subprocess.run(["ojph_compress", "-i", raw, "-o", coded, *quality, "-dims", "{%d,%d}" % (cols, rows),
                        "-num_comps", "1", "-signed", "false", "-bit_depth", "12", "-downsamp", "{1,1}"],
                       check=True, stdout=subprocess.DEVNULL)
    else:
        pgm, coded = os.path.join(work, "%d.pgm" % k), os.path.join(work, "%d.jxl" % k)
        with open(pgm, "wb") as f:
            f.write(b"P5\n%d %d\n65535\n" % (cols, rows) + frame.astype(">u2").tobytes())
        quality = ["-d", "0"] if codec == "jxl" else ["-d", "1"]
        subprocess.run(["cjxl", pgm, coded, *quality, "-e", "3"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    streams.append(open(coded, "rb").read())
open(first, "wb").write(streams[0])
if codec.startswith("htj2k"):
    # All frames stacked into one tall image: ojph_expand's time for K frames in one process.
    raw = os.path.join(work, "stacked.yuv")
    pixels.astype("<u2").tofile(raw)
    quality = ["-reversible", "true"] if codec == "htj2k" else ["-qstep", "0.005"]
    subprocess.run(["ojph_compress", "-i", raw, "-o", first + ".stacked.j2c", *quality, "-dims", "{%d,%d}" % (cols, rows * frames),
                    "-num_comps", "1", "-signed", "false", "-bit_depth", "12", "-downsamp", "{1,1}"],
                   check=True, stdout=subprocess.DEVNULL)
ds.file_meta.TransferSyntaxUID = "1.2.840.10008.1.2.4.90"
ds.PixelData = encapsulate(streams, has_bot=True)
ds["PixelData"].VR = "OB"
ds["PixelData"].is_undefined_length = True
ds.save_as(out + ".tmp", write_like_original=False)
open(out, "wb").write(with_transfer_syntax(open(out + ".tmp", "rb").read(), uid))
os.remove(out + ".tmp")
shutil.rmtree(work)
`;

const encodings = [
  { uid: "1.2.840.10008.1.2.5", name: "RLE Lossless", encode: ["dcmcrle"], native: ["dcmdrle"] },
  { uid: "1.2.840.10008.1.2.4.50", name: "JPEG Baseline (8-bit)", encode: ["dcmcjpeg", "+eb"], native: ["dcmdjpeg"] },
  { uid: "1.2.840.10008.1.2.4.51", name: "JPEG Extended (12-bit, own decoder)", encode: ["dcmcjpeg", "+ee"], native: ["dcmdjpeg"] },
  { uid: "1.2.840.10008.1.2.4.57", name: "JPEG Lossless P14", encode: ["dcmcjpeg", "+el"], native: ["dcmdjpeg"] },
  { uid: "1.2.840.10008.1.2.4.70", name: "JPEG Lossless SV1", encode: ["dcmcjpeg", "+e1"], native: ["dcmdjpeg"] },
  { uid: "1.2.840.10008.1.2.4.80", name: "JPEG-LS Lossless", encode: ["dcmcjpls", "+el"], native: ["dcmdjpls"] },
  { uid: "1.2.840.10008.1.2.4.81", name: "JPEG-LS Near-Lossless", encode: ["dcmcjpls", "+en"], native: ["dcmdjpls"] },
  { uid: "1.2.840.10008.1.2.4.90", name: "JPEG 2000 Lossless", encode: ["gdcmconv", "--j2k"], native: ["gdcmconv", "--raw"] },
  {
    uid: "1.2.840.10008.1.2.4.91",
    name: "JPEG 2000 Lossy",
    encode: ["gdcmconv", "--j2k", "--lossy", "--irreversible", "-q", "40"],
    native: ["gdcmconv", "--raw"],
  },
  { uid: "1.2.840.10008.1.2.2", name: "Explicit VR Big Endian", encode: ["dcmconv", "+tb"], native: ["gdcmconv", "--raw"] },
  { uid: "1.2.840.10008.1.2.4.201", name: "HTJ2K Lossless", frameCodec: "htj2k", native: ["ojph_expand"] },
  { uid: "1.2.840.10008.1.2.4.203", name: "HTJ2K Lossy", frameCodec: "htj2k-lossy", native: ["ojph_expand"] },
  { uid: "1.2.840.10008.1.2.4.110", name: "JPEG XL Lossless", frameCodec: "jxl", native: ["djxl"] },
  { uid: "1.2.840.10008.1.2.4.112", name: "JPEG XL Lossy", frameCodec: "jxl-lossy", native: ["djxl"] },
];

function file(frames, tag) {
  return path.join(work, `f${frames}_${tag}.dcm`);
}

/** Frame 0's codestream of a file of an encoding coded frame by frame. */
function codestream(frames, e) {
  return path.join(work, `f${frames}_${e.uid}.${e.frameCodec.startsWith("jxl") ? "jxl" : "j2c"}`);
}

function prepare() {
  for (const frames of [1, K]) {
    const native = file(frames, "native");
    if (!fs.existsSync(native)) execFileSync("/usr/bin/python3", ["-c", makeNative, native, String(frames)]);
    for (const e of encodings) {
      const out = file(frames, e.uid);
      if (fs.existsSync(out)) continue;
      if (e.frameCodec) {
        const script = [makeFrameCoded, native, out, e.frameCodec, codestream(frames, e), repo, e.uid];
        execFileSync("/usr/bin/python3", ["-c", ...script], { stdio: "pipe" });
        continue;
      }
      const [tool, ...opts] = e.encode;
      execFileSync(tool, [...opts, native, out], { stdio: "pipe" });
    }
  }
}

// --- timing -----------------------------------------------------------------
function median(values) {
  const v = [...values].sort((x, y) => x - y);
  const m = v.length >> 1;
  return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

/** CPU time (ms) a native tool spends on one file: bash's `times` reports its children's. */
function nativeCpu(tool, opts, input, toDevNull = true) {
  // Written to /dev/null: the file's output is not the decoder's work.
  const args = [...opts, ...(input === undefined ? [] : [input]), ...(toDevNull ? ["/dev/null"] : [])];
  const r = spawnSync("bash", ["-c", '"$@" >/dev/null 2>&1 || exit 99; times', "bash", tool, ...args], {
    encoding: "utf8",
  });
  if (r.status !== 0) throw new Error(`${tool} failed on ${input ?? args.join(" ")}`);
  // The second line is the children's user and system time, e.g. "0m0.160s 0m0.080s".
  const children = r.stdout.trim().split("\n").at(-1);
  const ms = [...children.matchAll(/(\d+)m([\d.]+)s/g)].map(([, m, sec]) => (Number(m) * 60 + Number(sec)) * 1000);
  if (ms.length !== 2) throw new Error(`unexpected output of times: ${children}`);
  return ms[0] + ms[1];
}

/**
 * The codec tools decode one codestream per process. djxl repeats a decode
 * itself (--num_reps K); for ojph_expand the K frames are stacked into one
 * tall image. Either gives (T(K) − T(1)) / (K − 1) as for the DICOM tools.
 */
function codestreamPerFrame(e) {
  const runs = Math.max(RUNS, 5);
  const frame = codestream(K, e);
  const expanded = path.join(work, "expanded.yuv");
  const djxl = e.native[0] === "djxl";
  const time = (input, reps) =>
    djxl
      ? nativeCpu("djxl", ["--num_reps", String(reps)], input, false)
      : nativeCpu("ojph_expand", ["-i", input, "-o", expanded], undefined, false);
  const t1 = [];
  const tk = [];
  for (let i = 0; i < runs; i++) {
    t1.push(time(frame, 1));
    tk.push(djxl ? time(frame, K) : time(frame + ".stacked.j2c", 1));
  }
  const [m1, mk] = [median(t1), median(tk)];
  return mk - m1 > 0.1 * mk ? (mk - m1) / (K - 1) : undefined;
}

function nativePerFrame(e) {
  if (e.frameCodec) return codestreamPerFrame(e);
  const [tool, ...opts] = e.native;
  // Process start-up varies more than a frame's decode: take more runs.
  const runs = Math.max(RUNS, 5);
  const t1 = [];
  const tk = [];
  for (let i = 0; i < runs; i++) {
    t1.push(nativeCpu(tool, opts, file(1, e.uid)));
    tk.push(nativeCpu(tool, opts, file(K, e.uid)));
  }
  const [m1, mk] = [median(t1), median(tk)];
  // When the K-frame run is not clearly longer, the difference is noise, not decoding.
  return mk - m1 > 0.1 * mk ? (mk - m1) / (K - 1) : undefined;
}

async function loadDecoders() {
  const { server, modules } = await loadInterfaceModules(
    "/packages/imaging/src/decode/decoders.ts",
    "/packages/imaging/src/decode/frames.ts",
    "/packages/imaging/src/testing/nodeCodecs.ts",
  );
  const [decoders, frames, nodeCodecs] = modules;
  nodeCodecs.configureCodecsForNode();
  return { server, decoders, frames };
}

async function oursPerFrame(mod, dicomParser, e) {
  const bytes = new Uint8Array(fs.readFileSync(file(K, e.uid)));
  const dataSet = dicomParser.parseDicom(bytes);
  const info = mod.frames.getFrameInfo(dataSet);
  const frames = [];
  for (let f = 0; f < K; f++) frames.push(mod.frames.getFrameBytes(dataSet, f));
  const pass = async () => {
    const start = process.cpuUsage();
    // Each task gets its own copy, as a worker does.
    for (const fb of frames) await mod.decoders.decodeFrameSync(e.uid, fb.slice(), info);
    const used = process.cpuUsage(start);
    return (used.user + used.system) / 1000;
  };
  await pass(); // codec start-up and JIT warm-up, paid once per worker
  const times = [];
  for (let i = 0; i < RUNS; i++) times.push(await pass());
  return median(times) / K;
}

// Frames loaded one at a time through the page's imaging core; each pass uses
// a fresh blob: URL so nothing comes from the image cache. The page makes the
// pass ready, and the bench reads the web process's CPU time before and after
// running it.
const WEBVIEW_FILE = `window.__benchBytes = Uint8Array.from(atob(args[0]), (c) => c.charCodeAt(0));`;
const WEBVIEW_PASS = `
  const frames = args[0];
  const url = URL.createObjectURL(new Blob([window.__benchBytes]));
  // Frame 0 brings the file into the loader's cache (fetch and parse, not decoding): untimed.
  await window.cornerstone.loadAndCacheImage("wadouri:" + url + "&frame=0");
  window.__benchPass = async () => {
    for (let f = 1; f < frames; f++) await window.cornerstone.loadAndCacheImage("wadouri:" + url + "&frame=" + f);
  };
`;
const WEBVIEW_RUN = `await window.__benchPass();`;

const TICK_MS = 1000 / Number(execFileSync("getconf", ["CLK_TCK"]).toString().trim());

/** Processes below this one whose command name starts with `prefix`. */
function descendants(prefix) {
  const parent = new Map();
  const name = new Map();
  for (const pid of fs.readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const close = stat.lastIndexOf(")");
      name.set(pid, stat.slice(stat.indexOf("(") + 1, close));
      parent.set(pid, stat.slice(close + 2).split(" ")[1]);
    } catch {
      /* gone */
    }
  }
  const mine = String(process.pid);
  const below = (pid) => {
    for (let p = parent.get(pid); p && p !== "0"; p = parent.get(p)) if (p === mine) return true;
    return false;
  };
  return [...name].filter(([pid, n]) => n.startsWith(prefix) && below(pid)).map(([pid]) => pid);
}

/** CPU time of a process and all its threads, in ms. */
function processCpu(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  return (Number(fields[11]) + Number(fields[12])) * TICK_MS;
}

async function webviewTimer() {
  if (!WEBVIEW) return undefined;
  const { startApp } = await import(path.join(repo, "tests/e2e/harness.mjs"));
  const app = await startApp({ timeout: 300000 });
  await app.run("return true");
  const web = descendants("WebKitWebProces");
  if (web.length !== 1) {
    await app.stop();
    throw new Error(`expected one web process below this bench, found ${web.length}`);
  }
  const pass = async () => {
    await app.run(WEBVIEW_PASS, [K]);
    const before = processCpu(web[0]);
    await app.run(WEBVIEW_RUN);
    return (processCpu(web[0]) - before) / (K - 1);
  };
  return {
    async perFrame(e) {
      await app.run(WEBVIEW_FILE, [fs.readFileSync(file(K, e.uid)).toString("base64")]);
      await pass(); // starts the worker and its codec
      const times = [];
      for (let i = 0; i < RUNS; i++) times.push(await pass());
      return median(times);
    },
    stop: () => app.stop(),
  };
}

prepare();
const mod = await loadDecoders();
const dicomParser = (await import(path.join(repo, "node_modules/dicom-parser/dist/dicomParser.min.js"))).default;
const webview = await webviewTimer();
console.log(`CPU time per 512² 12-bit frame, ${K} frames, median of ${RUNS} (ratio = ours ÷ native; goal ≤ 2, in the web view ≤ 2.5)`);
console.log(`"noise": the native tool's ${K}-frame run was not clearly longer than its 1-frame run; rerun on a quieter machine`);
console.log(
  ["transfer syntax".padEnd(38), "ours ms", "native ms", "ratio", ...(webview ? ["web view ms", "ratio"] : []), "native tool"].join("  "),
);
let worst = 0;
let worstWebview = 0;
try {
  for (const e of encodings.filter((x) => !ONLY || x.name.includes(ONLY))) {
    const ours = await oursPerFrame(mod, dicomParser, e);
    const native = nativePerFrame(e);
    const fmt = (v, width) => (v === undefined ? "noise" : v.toFixed(2)).padStart(width);
    const ratio = native ? ours / native : undefined;
    if (ratio !== undefined) worst = Math.max(worst, ratio);
    const cols = [e.name.padEnd(38), fmt(ours, 7), fmt(native, 9), fmt(ratio, 5)];
    if (webview) {
      const inPage = await webview.perFrame(e);
      const r = native ? inPage / native : undefined;
      if (r !== undefined) worstWebview = Math.max(worstWebview, r);
      cols.push(fmt(inPage, 11), fmt(r, 5));
    }
    console.log([...cols, e.native.join(" ")].join("  "));
  }
} finally {
  await webview?.stop();
  await mod.server.close();
}
console.log(`worst ratio ${worst.toFixed(2)}` + (webview ? `, in the web view ${worstWebview.toFixed(2)}` : ""));
