#!/usr/bin/env node
// Video decoding: the imaging kit's WebAssembly decoder (the code the video
// worker runs, here in Node through Vite) beside native ffmpeg on the same
// H.264 stream, a 1080p video of --minutes (10 by default) in MP4 with a key
// frame every two seconds, made by ffmpeg into a scratch folder and wrapped
// in DICOM in 4 MiB fragments.
//
// Printed: the decode rate of each (frames per CPU second, one thread, every
// frame turned into 8-bit RGB) and their ratio; the time our decoder takes to
// open the file and give its first frame; and a jump into the last minute
// (a seek to the key frame before it, then decoding on). Times are CPU time
// for the rates (the machine is shared) and wall-clock for the first frame and
// the jump, which is what a user waits.
//
// The video is kept in .testdata/bench-video for the next run (--clean removes it).
//
// With the automation build present (unless --no-app), the viewer itself on
// the same file: time to the first frame after selecting its card, to the
// last frame after End, cine from its start at its frame rate (and over its
// last three seconds, warm), the CPU each frame of it costs the web process's
// threads, and the web process's peak memory beside its idle size.
//
// Usage: node bench/video.mjs [--minutes M] [--frames N] [--no-app] [--clean]
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import { open } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { flagOption, numberOption } from "./lib-options.mjs";
import { memoryOf, webProcess } from "./lib-first-image.mjs";
import { REPO, startApp, waitFor } from "../tests/e2e/harness.mjs";
import { loadStudyManually } from "../tests/e2e/helpers.mjs";
import { loadInterfaceModules } from "./lib-vite.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const MINUTES = numberOption("--minutes", 10);
const FRAMES = numberOption("--frames", 250);
const FPS = 25;
const GOP = 50; // a key frame every two seconds, as recorders commonly write
const work = path.join(repo, ".testdata", "bench-video");
fs.mkdirSync(work, { recursive: true });

for (const tool of ["ffmpeg", "/usr/bin/time"]) {
  if (spawnSync("sh", ["-c", `command -v ${tool}`]).status !== 0) {
    console.error(`${tool} is missing: apt-get install ffmpeg time`);
    process.exit(1);
  }
}

// --- the video ---------------------------------------------------------------
const stream = path.join(work, `h264-1080p-${MINUTES}min.mp4`);
const dicom = path.join(work, `h264-1080p-${MINUTES}min-mp4.dcm`);
if (!fs.existsSync(dicom)) {
  console.log(`making a ${MINUTES}-minute 1080p H.264 video (once; kept in ${work}) ...`);
  if (!fs.existsSync(stream))
    execFileSync("ffmpeg", [
      ...["-hide_banner", "-loglevel", "error", "-nostdin", "-y"],
      ...["-f", "lavfi", "-i", `testsrc2=size=1920x1080:rate=${FPS}`, "-t", String(MINUTES * 60)],
      ...["-c:v", "libx264", "-preset", "ultrafast", "-profile:v", "high", "-pix_fmt", "yuv420p", "-b:v", "4M"],
      ...["-x264-params", `keyint=${GOP}:min-keyint=${GOP}:scenecut=0`, "-f", "mp4", stream + ".part"],
    ]);
  if (!fs.existsSync(stream)) fs.renameSync(stream + ".part", stream);
  const wrap = String.raw`
import sys
from pydicom._uid_dict import UID_dictionary
from pydicom.dataset import Dataset, FileMetaDataset
stream_path, out, frames, fps = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
syntax = "1.2.840.10008.1.2.4.102.1"
UID_dictionary.setdefault(syntax, (syntax, "Transfer Syntax", "", ""))
meta = FileMetaDataset()
meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.77.1.1.1"
meta.MediaStorageSOPInstanceUID = "2.25.1000"
meta.TransferSyntaxUID = syntax
ds = Dataset()
ds.file_meta = meta
ds.is_little_endian, ds.is_implicit_VR = True, False
ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
ds.StudyInstanceUID, ds.SeriesInstanceUID = "2.25.1001", "2.25.1002"
ds.PatientName, ds.PatientID, ds.Modality = "BENCH^VIDEO", "BENCH", "ES"
ds.SeriesNumber, ds.InstanceNumber, ds.SeriesDescription = 2, 1, "Video 1080p"
ds.SamplesPerPixel, ds.PhotometricInterpretation, ds.PlanarConfiguration = 3, "YBR_PARTIAL_420", 0
ds.Rows, ds.Columns = 1080, 1920
ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
ds.NumberOfFrames, ds.FrameTime, ds.CineRate = frames, 1000 / fps, fps
ds.FrameIncrementPointer = 0x00181063
ds.save_as(out + ".head", write_like_original=False)
# The attributes as pydicom wrote them, then Pixel Data by hand: undefined
# length, the empty offset table, the stream in fragments of 4 MiB.
head = open(out + ".head", "rb").read()
with open(out, "wb") as f, open(stream_path, "rb") as s:
    f.write(head + b"\xe0\x7f\x10\x00OB\x00\x00\xff\xff\xff\xff")
    f.write(b"\xfe\xff\x00\xe0\x00\x00\x00\x00")
    while True:
        piece = s.read(4 << 20)
        if not piece:
            break
        if len(piece) % 2:
            piece += b"\x00"
        f.write(b"\xfe\xff\x00\xe0" + len(piece).to_bytes(4, "little") + piece)
    f.write(b"\xfe\xff\xdd\xe0\x00\x00\x00\x00")
import os
os.remove(out + ".head")
`;
  execFileSync("/usr/bin/python3", ["-c", wrap, stream, dicom, String(MINUTES * 60 * FPS), String(FPS)]);
}
const frameCount = MINUTES * 60 * FPS;

// --- native ffmpeg -------------------------------------------------------------
/** CPU seconds (user + system) native ffmpeg spends decoding `frames` frames to RGB on one thread. */
function nativeSeconds(frames) {
  const run = spawnSync("/usr/bin/time", [
    ...["-f", "%U %S", "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-threads", "1", "-i", stream],
    ...[
      "-frames:v",
      String(frames),
      "-pix_fmt",
      "rgb24",
      "-sws_flags",
      "bilinear+accurate_rnd+full_chroma_int",
      "-f",
      "rawvideo",
      "-y",
      "/dev/null",
    ],
  ]);
  const [user, system] = run.stderr.toString().trim().split("\n").pop().split(" ").map(Number);
  return user + system;
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
// Start-up and the first frames left out: the difference of two runs.
const native = median([0, 1, 2].map(() => nativeSeconds(FRAMES + 25) - nativeSeconds(25)));

// --- ours -----------------------------------------------------------------------
const { server, modules } = await loadInterfaceModules("/packages/imaging/src/video/index.ts");
const [{ VideoFrames, configureVideoWasm }] = modules;
configureVideoWasm({ bytes: fs.readFileSync(path.join(repo, "packages/imaging/video-decoder/out/zelvideo.wasm")) });
const dicomParser = (await import("dicom-parser")).default;
const headBytes = fs.readFileSync(dicom).subarray(0, 64 * 1024);
const header = dicomParser.parseDicom(new Uint8Array(headBytes), { untilTag: "x7fe00010" });
const layout = { url: dicom, pixelDataOffset: header.elements.x7fe00010.dataOffset, fileSize: fs.statSync(dicom).size };
const handle = await open(dicom, "r");
const read = async (_url, start, length) => {
  const out = Buffer.alloc(length);
  const { bytesRead } = await handle.read(out, 0, length, start);
  return new Uint8Array(out.buffer, out.byteOffset, bytesRead);
};

let frames = new VideoFrames(read);
let started = performance.now();
await frames.frame(layout, 0);
const firstFrameMs = performance.now() - started;
// Thirty seconds before the end, on the frame before a key frame: the most a jump decodes.
const jumpTo = frameCount - 30 * FPS + GOP - 1;
started = performance.now();
await frames.frame(layout, jumpTo);
const jumpMs = performance.now() - started;
await frames.closeAll();

const oursRuns = [];
for (let run = 0; run < 3; run++) {
  frames = new VideoFrames(read);
  for (let i = 0; i < 25; i++) await frames.frame(layout, i);
  const cpu = process.cpuUsage();
  for (let i = 25; i < 25 + FRAMES; i++) await frames.frame(layout, i);
  const used = process.cpuUsage(cpu);
  oursRuns.push((used.user + used.system) / 1e6);
  await frames.closeAll();
}
const ours = median(oursRuns);
await handle.close();
await server.close();

const rate = (seconds) => (FRAMES / seconds).toFixed(1);
console.log(`${MINUTES}-minute 1080p H.264 (${frameCount} frames, a key frame every ${GOP}), ${FRAMES} frames decoded to RGB, one thread:`);
console.log(`  native ffmpeg: ${rate(native)} frames per CPU second`);
console.log(`  our decoder (WebAssembly, Node): ${rate(ours)} frames per CPU second`);
console.log(`  ratio (our time / native time): ${(ours / native).toFixed(2)}`);
console.log(`  open and first frame: ${firstFrameMs.toFixed(0)} ms; jump to frame ${jumpTo} (the last minute): ${jumpMs.toFixed(0)} ms`);
// --- CPU time of the web process's threads -------------------------------------------
const TICK_MS = 1000 / Number(execFileSync("getconf", ["CLK_TCK"]).toString().trim());

/** CPU ms each thread of `pid` has used, by thread id, with its name. */
function threadCpu(pid) {
  const threads = new Map();
  for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      threads.set(tid, {
        name: stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")")),
        ms: (Number(fields[11]) + Number(fields[12])) * TICK_MS,
      });
    } catch {
      // ended meanwhile
    }
  }
  return threads;
}

/** CPU ms used between two readings: the main thread, the workers (WebCore: Worker) and the whole process. */
function cpuBetween(pid, before, after) {
  const used = { main: 0, workers: 0, all: 0 };
  for (const [tid, { name, ms }] of after) {
    const spent = ms - (before.get(tid)?.ms ?? 0);
    used.all += spent;
    if (tid === String(pid)) used.main += spent;
    else if (name.startsWith("WebCore: Worker")) used.workers += spent;
  }
  return used;
}

// --- the viewer -------------------------------------------------------------------
// The automation build on this machine's display: a study of the long video
// beside a short one (series 1, shown first); then, timed in the page, the
// long video's card clicked to its first frame drawn, End to its last frame
// drawn, and Space playing from its start for six seconds.
const APP = process.env.ZEL_APP_AUTOMATION ?? path.join(repo, "host/out/zel-pacs-offline-automation");
if (!flagOption("--no-app") && fs.existsSync(APP)) {
  // A folder of the kind the viewer's tests use (the folder dialog is typed into);
  // the long file is a hard link, not a copy, where the file system allows.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "zel-bench-video-"));
  const study = path.join(root, "Estudio_Video", "IMAGENES");
  fs.mkdirSync(study, { recursive: true });
  try {
    fs.linkSync(dicom, path.join(study, "VIDEO002"));
  } catch {
    fs.copyFileSync(dicom, path.join(study, "VIDEO002"));
  }
  const corpus = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");
  fs.copyFileSync(path.join(corpus, "video/h264_es.dcm"), path.join(study, "VIDEO001"));
  const home = path.join(root, "home");
  fs.mkdirSync(home);
  const app = await startApp({ env: { HOME: home, XDG_CONFIG_HOME: path.join(home, ".config") } });
  try {
    const web = webProcess(app.display);
    const idle = web ? memoryOf(web) : undefined;
    await loadStudyManually(app, study);
    await app.waitFor(`return document.querySelectorAll(".text-card").length === 2 && !!window.cornerstone;`, { timeout: 120000 });
    await app.waitFor(
      `const e = document.querySelector(".stack-viewport__element"); return !!e && !!window.cornerstone.getEnabledElement(e).image;`,
      {
        timeout: 60000,
      },
    );
    // Draw times of each new image, in the page's clock.
    await app.execute(`
      const element = document.querySelector(".stack-viewport__element");
      const draws = (window.__zelDraws = []);
      element.addEventListener("imagerendered", (evt) => {
        const id = evt.detail.image.imageId;
        if (draws.length === 0 || draws[draws.length - 1][0] !== id) draws.push([id, performance.now()]);
      });`);
    const drawnAfter = async (start, suffix, what) => {
      const found = (d) => d.find(([id, t]) => t >= start && id.endsWith(suffix));
      await waitFor((d) => found(d), what, 120000, { state: () => app.execute(`return window.__zelDraws;`), interval: 50 });
      return found(await app.execute(`return window.__zelDraws;`));
    };
    const now = () => app.execute(`return performance.now();`);
    const pressKey = (key) =>
      app.actions([
        {
          type: "key",
          id: "keyboard",
          actions: [
            { type: "keyDown", value: key },
            { type: "keyUp", value: key },
          ],
        },
      ]);

    const clicked = await app.execute(`const t = performance.now(); document.querySelectorAll(".text-card")[1].click(); return t;`);
    const [, firstAt] = await drawnAfter(clicked, "VIDEO002&frame=0", "the long video's first frame");
    const endPressed = await now();
    await pressKey("\uE010"); // End
    const [, lastAt] = await drawnAfter(endPressed, `VIDEO002&frame=${frameCount - 1}`, "the long video's last frame");
    const homePressed = await now();
    await pressKey("\uE011"); // Home
    await drawnAfter(homePressed, "VIDEO002&frame=0", "the first frame again");
    const cpuBefore = web ? threadCpu(web) : undefined;
    const playFrom = await now();
    await pressKey(" ");
    await new Promise((r) => setTimeout(r, 6000));
    await pressKey(" ");
    const cpu = web && cpuBefore ? cpuBetween(web, cpuBefore, threadCpu(web)) : undefined;
    const played = (await app.execute(`return window.__zelDraws;`)).filter(([id, t]) => t >= playFrom && id.includes("VIDEO002"));
    const span = played.length > 1 ? played[played.length - 1][1] - played[1][1] : NaN;
    const perFrame = span / (played.length - 2);
    const peak = web ? memoryOf(web) : undefined;
    const mb = (kb) => (kb / 1024).toFixed(0);
    console.log(`the viewer (${path.basename(APP)}), the long video's card:`);
    console.log(`  card clicked to first frame drawn: ${(firstAt - clicked).toFixed(0)} ms (asked: within 1000)`);
    console.log(`  End to the last frame drawn: ${(lastAt - endPressed).toFixed(0)} ms (asked: within 2000)`);
    console.log(
      `  Space: ${played.length} frames drawn in 6 s, ${perFrame.toFixed(1)} ms per frame after the first (Frame Time ${(1000 / FPS).toFixed(0)} ms; ` +
        `${((1000 / perFrame / FPS) * 100).toFixed(0)} % of the asked rate)`,
    );
    // The second half alone: the loop once the decoder and the page are warm and the frames' buffers come round again.
    const half = played.filter(([, t]) => t >= playFrom + 3000);
    if (half.length > 2)
      console.log(`  its last three seconds: ${((half[half.length - 1][1] - half[0][1]) / (half.length - 1)).toFixed(1)} ms per frame`);
    if (cpu && played.length > 0) {
      const per = (ms) => (ms / played.length).toFixed(1);
      console.log(
        `  CPU per frame played: ${per(cpu.main)} ms the page's main thread, ${per(cpu.workers)} ms its workers (the video decoder's), ` +
          `${per(cpu.all)} ms the whole web process (with compositing)`,
      );
    }
    if (idle && peak)
      console.log(`  web process: idle ${mb(idle.rssKb)} MB, peak ${mb(peak.hwmKb)} MB (${mb(peak.hwmKb - idle.rssKb)} MB above idle)`);
  } finally {
    await app.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
}

if (flagOption("--clean")) fs.rmSync(work, { recursive: true, force: true });
