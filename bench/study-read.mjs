#!/usr/bin/env node
// Scanning and reading a study: the interface's folder scan and DICOM reader
// (header-only reading, and whole files for comparison) beside GDCM's
// gdcmscanner reading the same attributes of the same files, as a ratio.
//
// The reader runs here in Node over the Node implementation of the host
// services, whose file protocol answers exactly like the host's (ranges, the
// third-of-the-file rule). It also prints how many bytes crossed the file
// protocol, which is what costs time in the web view, and the peak memory of
// a quarter of the study beside the whole study (it should not grow).
//
// Usage: node bench/study-read.mjs [--slices N] [--runs R]
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { loadInterfaceModules } from "./lib-vite.mjs";
import { numberOption } from "./lib-options.mjs";
import { bigStudy } from "./lib-first-image.mjs";

const SLICES = numberOption("--slices", 1000);
const RUNS = numberOption("--runs", 3);

if (spawnSync("sh", ["-c", "command -v gdcmscanner"]).status !== 0) {
  console.error("gdcmscanner is missing: apt-get install libgdcm-tools");
  process.exit(1);
}

// --- the study ---------------------------------------------------------------
const study = bigStudy(SLICES);
const images = path.join(study, "IMAGENES");

// --- the interface's code, loaded through Vite -------------------------------
const {
  server,
  modules: [nodeHost, scan, reader, metadata],
} = await loadInterfaceModules("/packages/host/src/node/index.ts", "/src/utils/scan.ts", "/src/utils/reader.ts", "/src/utils/metadata.ts");

class CountingHost extends nodeHost.NodeHostServices {
  bytes = 0;
  requests = 0;
  // The reader reads through readBytes, the same path as the page's.
  async readBytes(path, offset, length) {
    const answer = await super.readBytes(path, offset, length);
    this.bytes += answer.bytes.length;
    this.requests++;
    return answer;
  }
}

const memoryNow = () => {
  const m = process.memoryUsage();
  return m.heapUsed + m.arrayBuffers;
};

/** One load as the interface does it: metadata, scan, read. Peak memory above the start. */
async function load({ headerOnly, limit }) {
  const counting = new CountingHost();
  global.gc?.();
  const base = memoryNow();
  let peak = 0;
  const sampler = setInterval(() => (peak = Math.max(peak, memoryNow() - base)), 2);
  const t0 = performance.now();
  const meta = await metadata.findMetaData(counting, images);
  let files = await scan.getSafeFiles(counting, study);
  if (limit) files = files.slice(0, limit);
  const records = await reader.getSafeDicomFiles(counting, files, meta, { headerOnly });
  const ms = performance.now() - t0;
  clearInterval(sampler);
  peak = Math.max(peak, memoryNow() - base);
  return { ms, peak, records: records.length, bytes: counting.bytes, requests: counting.requests };
}

async function best(options) {
  await load(options); // warm the page cache and the JIT
  let result;
  for (let i = 0; i < RUNS; i++) {
    const r = await load(options);
    if (!result || r.ms < result.ms) result = r;
  }
  return result;
}

function gdcmscanner() {
  const tags = ["0020,000e", "0008,103e", "0020,0011", "0020,0013", "0028,0008", "7fe0,0010"];
  const run = () => {
    const t0 = performance.now();
    const r = spawnSync("gdcmscanner", ["-d", study, "-r", ...tags.flatMap((t) => ["-t", t])], { stdio: "pipe", maxBuffer: 1 << 28 });
    if (r.status !== 0) throw new Error(`gdcmscanner failed: ${r.stderr}`);
    return performance.now() - t0;
  };
  run();
  return Math.min(...Array.from({ length: RUNS }, run));
}

const mb = (n) => (n / 1e6).toFixed(1);
const heads = await best({ headerOnly: true });
const whole = await best({ headerOnly: false });
const quarter = await best({ headerOnly: true, limit: Math.ceil(SLICES / 4) });
const native = gdcmscanner();
await server.close();

const studyBytes = fs.readdirSync(images).reduce((n, f) => n + fs.statSync(path.join(images, f)).size, 0);
console.log(`scan + read of a ${SLICES}-slice study (${mb(studyBytes)} MB), best of ${RUNS}; ratio = ours ÷ gdcmscanner`);
console.log(
  ["".padEnd(26), "ms".padStart(8), "ratio".padStart(7), "protocol MB".padStart(12), "requests".padStart(9), "peak MB".padStart(8)].join(" "),
);
const row = (label, r) =>
  console.log(
    [
      label.padEnd(26),
      r.ms.toFixed(0).padStart(8),
      (r.ms / native).toFixed(2).padStart(7),
      mb(r.bytes).padStart(12),
      String(r.requests).padStart(9),
      mb(r.peak).padStart(8),
    ].join(" "),
  );
row("ours, header-only", heads);
row("ours, whole files", whole);
console.log(["gdcmscanner".padEnd(26), native.toFixed(0).padStart(8), "1.00".padStart(7)].join(" "));
console.log(`images: ${heads.records} (whole files: ${whole.records})`);
console.log(
  `peak memory, ${Math.ceil(SLICES / 4)} slices vs ${SLICES}: ${mb(quarter.peak)} MB vs ${mb(heads.peak)} MB (ratio ${(heads.peak / quarter.peak).toFixed(2)}; bounded ≈ 1)`,
);
console.log(
  `at the measured 25-38 MB/s of the web view's scheme path, the protocol bytes alone would take ` +
    `${((heads.bytes / 38e6) * 1000).toFixed(0)}-${((heads.bytes / 25e6) * 1000).toFixed(0)} ms header-only, ` +
    `${((whole.bytes / 38e6) * 1000).toFixed(0)}-${((whole.bytes / 25e6) * 1000).toFixed(0)} ms with whole files`,
);
if (heads.records !== whole.records) {
  console.error("header-only and whole-file reading disagree");
  process.exit(1);
}
