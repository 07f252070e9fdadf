#!/usr/bin/env node
// The loop (Space) in the real viewer at 512²: for each transfer syntax, the
// rate at which a 90-frame file plays beside the rate its Frame Time asks
// for (16.67 ms, the 60 images/s the loop can show at most). The first loop
// decodes every frame on the way (the player waits for a frame that is not
// ready rather than skipping it, so a slow decoder shows as a lower rate);
// the second shows them from the image cache. Beside each, the native
// baseline on the same file in the same run: DCMTK's (or, for JPEG 2000,
// GDCM's) decoder writing the whole file uncompressed, in frames per second.
//
// Rates are measured in the page, from the draw times of the images
// (performance.now() at each image-rendered event). Where the page keeps up,
// its rate is the asked one and the ratio to the native decoder only says how
// much room is left; where it falls behind, the ratio compares the decoders.
//
// Last, the web process's peak memory (VmHWM) beside its idle size.
//
// Usage: node bench/cine.mjs [--frames N] [--only name,name]
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { REPO, startApp, waitFor } from "../tests/e2e/harness.mjs";
import { loadStudyManually } from "../tests/e2e/helpers.mjs";
import { PYDICOM_PRELUDE } from "../tests/e2e/pydicom-prelude.mjs";
import { numberOption } from "./lib-options.mjs";
import { memoryOf, ratio, webProcess } from "./lib-first-image.mjs";

const FRAMES = numberOption("--frames", 90);
const FRAME_TIME_MS = 1000 / 60;
const ONLY = (() => {
  const i = process.argv.indexOf("--only");
  return i >= 0 ? new Set(process.argv[i + 1].split(",")) : undefined;
})();

// Each syntax: the source it is coded from (12- or 8-bit native), its encoder
// and the native decoder of the baseline (both called as tool IN OUT).
/** @type {Array<{ name: string, description: string, source: string, encoder: string[], decoder: string[] }>} */
const ALL_SYNTAXES = [
  { name: "explicit_le", description: "Explicit VR Little Endian", source: "gray12", encoder: ["dcmconv", "+te"], decoder: ["dcmconv", "+te"] },
  { name: "implicit_le", description: "Implicit VR Little Endian", source: "gray12", encoder: ["dcmconv", "+ti"], decoder: ["dcmconv", "+te"] },
  { name: "explicit_be", description: "Explicit VR Big Endian", source: "gray12", encoder: ["dcmconv", "+tb"], decoder: ["dcmconv", "+te"] },
  { name: "rle", description: "RLE Lossless", source: "gray12", encoder: ["dcmcrle"], decoder: ["dcmdrle"] },
  { name: "jpeg_baseline", description: "JPEG Baseline (8-bit)", source: "gray8", encoder: ["dcmcjpeg", "+eb"], decoder: ["dcmdjpeg"] },
  { name: "jpeg_extended", description: "JPEG Extended (12-bit)", source: "gray12", encoder: ["dcmcjpeg", "+ee"], decoder: ["dcmdjpeg"] },
  {
    name: "jpeg_lossless_p14",
    description: "JPEG Lossless, Process 14",
    source: "gray12",
    encoder: ["dcmcjpeg", "+el", "+sv", "6"],
    decoder: ["dcmdjpeg"],
  },
  { name: "jpeg_lossless_sv1", description: "JPEG Lossless, SV1", source: "gray12", encoder: ["dcmcjpeg", "+e1"], decoder: ["dcmdjpeg"] },
  { name: "jpegls_lossless", description: "JPEG-LS Lossless", source: "gray12", encoder: ["dcmcjpls", "+el"], decoder: ["dcmdjpls"] },
  {
    name: "jpegls_near_lossless",
    description: "JPEG-LS Near-Lossless",
    source: "gray12",
    encoder: ["dcmcjpls", "+en", "+md", "2"],
    decoder: ["dcmdjpls"],
  },
  { name: "j2k_lossless", description: "JPEG 2000 Lossless", source: "gray12", encoder: ["gdcmconv", "--j2k"], decoder: ["gdcmconv", "--raw"] },
  {
    name: "j2k_lossy",
    description: "JPEG 2000",
    source: "gray12",
    encoder: ["gdcmconv", "--j2k", "--lossy", "--irreversible", "-r", "10"],
    decoder: ["gdcmconv", "--raw"],
  },
];
const SYNTAXES = ALL_SYNTAXES.filter(({ name }) => !ONLY || ONLY.has(name));

// A moving phantom: frame k is the same disc pattern shifted, with noise, so
// every frame codes alike and none is a copy of another.
const MAKE_SOURCES =
  PYDICOM_PRELUDE +
  String.raw`
import pydicom
out, frames, frame_time = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rng = np.random.default_rng(60)
y, x = np.mgrid[0:512, 0:512]
def write(name, bits):
    ds = new_dataset("1.2.840.10008.5.1.4.1.1.7.3", "2.25.6060%d" % bits)
    ds.StudyInstanceUID = "2.25.6060"
    ds.SeriesInstanceUID = "2.25.60601%d" % bits
    ds.SeriesNumber, ds.InstanceNumber = 1, 1
    ds.Modality = "OT"
    ds.PatientName = "Bench^Cine"
    ds.Rows = ds.Columns = 512
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.BitsAllocated = 16 if bits > 8 else 8
    ds.BitsStored, ds.HighBit, ds.PixelRepresentation = bits, bits - 1, 0
    ds.NumberOfFrames = frames
    ds.FrameIncrementPointer = pydicom.tag.Tag(0x0018, 0x1063)
    ds.FrameTime = frame_time
    top = (1 << bits) - 1
    stack = []
    for k in range(frames):
        r = np.hypot(x - 256 - 80 * np.cos(k / 9.0), y - 256 - 80 * np.sin(k / 9.0))
        img = np.where(r < 120, top * 0.7, top * 0.2) + top * 0.1 * np.sin((x + 4 * k) / 23.0) + rng.normal(0, top * 0.01, (512, 512))
        stack.append(np.clip(img, 0, top))
    ds.WindowCenter, ds.WindowWidth = top // 2, top
    ds.PixelData = np.stack(stack).astype("<u2" if bits > 8 else "u1").tobytes()
    ds.save_as(os.path.join(out, name + ".dcm"), write_like_original=False)
write("gray12", 12)
write("gray8", 8)
`;

const WORK = path.join(REPO, ".testdata/bench", `cine-${FRAMES}`);

/** One file per syntax in a study folder of its own series, written once. */
function fixtures() {
  const sources = path.join(WORK, "sources");
  const study = path.join(WORK, "Estudio_Cine", "IMAGENES");
  const stamp = path.join(WORK, "made");
  const names = SYNTAXES.map(({ name }) => name).join(",");
  if (!fs.existsSync(stamp) || fs.readFileSync(stamp, "utf8") !== names) {
    fs.rmSync(WORK, { recursive: true, force: true });
    fs.mkdirSync(sources, { recursive: true });
    fs.mkdirSync(study, { recursive: true });
    console.log(`writing ${FRAMES}-frame 512² sources and their ${SYNTAXES.length} encodings into ${WORK} ...`);
    execFileSync("/usr/bin/python3", ["-c", MAKE_SOURCES, sources, String(FRAMES), FRAME_TIME_MS.toFixed(2)], { stdio: "inherit" });
    SYNTAXES.forEach(({ name, source, encoder }, i) => {
      const out = path.join(study, name);
      execFileSync(encoder[0], [...encoder.slice(1), path.join(sources, source + ".dcm"), out], { stdio: "inherit" });
      // One series per file, in the order of the table.
      execFileSync("dcmodify", ["-nb", "-i", `(0020,000E)=2.25.606099${i}`, "-i", `(0020,0011)=${i + 1}`, "-i", `(0008,103E)=${name}`, out]);
    });
    fs.writeFileSync(stamp, names);
  }
  spawnSync("sh", ["-c", `cat "$1"/* > /dev/null`, "sh", study]);
  return study;
}

/** The native decoder on the whole file: frames per second. */
function nativeRate(decoder, file) {
  const out = path.join(os.tmpdir(), `zel-cine-native-${process.pid}.dcm`);
  try {
    const start = performance.now();
    execFileSync(decoder[0], [...decoder.slice(1), file, out]);
    return FRAMES / ((performance.now() - start) / 1000);
  } finally {
    fs.rmSync(out, { force: true });
  }
}

// Runs in the page: records each new image drawn on the viewport with its time.
const RECORD = `
  const element = document.querySelector(".stack-viewport__element");
  window.__zelCine?.stop();
  const draws = [];
  const onRendered = (evt) => {
    const id = evt.detail.image.imageId;
    if (draws.length === 0 || draws[draws.length - 1][0] !== id) draws.push([id, performance.now()]);
  };
  element.addEventListener("imagerendered", onRendered);
  window.__zelCine = { draws, stop: () => element.removeEventListener("imagerendered", onRendered) };
`;

const space = (app) =>
  app.actions([
    {
      type: "key",
      id: "keyboard",
      actions: [
        { type: "keyDown", value: " " },
        { type: "keyUp", value: " " },
      ],
    },
  ]);

/** Plays the series of card `card` for two loops: the rate of each, in images per second. */
async function playTwoLoops(app, card, name) {
  await app.click(await app.find(`.text-card:nth-of-type(${card})`));
  await app.waitFor(
    `const ee = window.cornerstone.getEnabledElement(document.querySelector(".stack-viewport__element"));
     return !!ee.image && ee.image.imageId.includes("/${name}") && /&frame=0$/.test(ee.image.imageId);`,
    { timeout: 120000 },
  );
  await app.execute(RECORD);
  await space(app);
  const draws = await waitFor((d) => d.length >= 2 * FRAMES + 1, `two loops of ${name}`, 600000, {
    state: () => app.execute(`return window.__zelCine.draws;`),
    interval: 250,
  });
  await space(app);
  const frameOf = (id) => Number(/&frame=(\d+)$/.exec(id)?.[1]);
  const inOrder = draws.slice(0, 2 * FRAMES + 1).every(([id], i) => frameOf(id) === (i + 1) % FRAMES);
  const t = draws.map(([, time]) => time);
  // The first loop starts when Space is pressed, one interval before its first image.
  const first = (FRAMES - 1) / ((t[FRAMES - 1] - t[0]) / 1000);
  const second = FRAMES / ((t[2 * FRAMES] - t[FRAMES]) / 1000);
  return { first, second, inOrder };
}

async function main() {
  const study = fixtures();
  console.log(
    `cine at 512², ${FRAMES} frames per file, Frame Time ${FRAME_TIME_MS.toFixed(2)} ms (${(1000 / FRAME_TIME_MS).toFixed(1)} images/s asked); ` +
      `load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`,
  );
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "zel-cine-home-"));
  const app = await startApp({ env: { HOME: home } });
  try {
    const web = webProcess(app.display);
    if (!web) throw new Error("no web process found for the app");
    const idle = memoryOf(web);
    await loadStudyManually(app, study);
    await app.waitFor(`return document.querySelectorAll(".text-card").length === ${SYNTAXES.length};`, { timeout: 300000 });
    for (const [i, { name, description, decoder }] of SYNTAXES.entries()) {
      const native = nativeRate(decoder, path.join(study, name));
      const run = await playTwoLoops(app, i + 1, name);
      const asked = 1000 / FRAME_TIME_MS;
      const keepsUp = run.first >= 0.95 * asked ? "keeps up" : "falls behind: frames wait for their decode";
      console.log(
        `${description.padEnd(28)} first loop (decoding) ${run.first.toFixed(1).padStart(5)} images/s (${keepsUp}), ` +
          `second (cached) ${run.second.toFixed(1).padStart(5)} images/s, asked ${asked.toFixed(1)}; ` +
          `native ${decoder[0]} ${native.toFixed(0)} frames/s (first loop / native ${ratio(run.first, native)})` +
          (run.inOrder ? "" : "; FRAMES OUT OF ORDER"),
      );
    }
    // Every file's frames end up in the image cache (within its 1 GiB), the
    // read-ahead within its own 256 MiB of them.
    const after = memoryOf(web);
    const mb = (kb) => (kb / 1024).toFixed(0);
    console.log(
      `web process: idle ${mb(idle.rssKb)} MB before the study, peak ${mb(after.hwmKb)} MB after playing every file ` +
        `(${mb(after.hwmKb - idle.rssKb)} MB above idle; decoded frames of all files: ` +
        `${((SYNTAXES.length * FRAMES * 512 * 512 * 2) / 1024 ** 2).toFixed(0)} MB at most)`,
    );
  } finally {
    await app.stop();
    fs.rmSync(home, { recursive: true, force: true });
  }
}

await main();
