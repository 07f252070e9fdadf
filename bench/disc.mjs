#!/usr/bin/env node
// A study from a disc: the 1000-slice study laid out as a study disc is (a
// DICOMDIR at the root, the files under DICOM/), with and without its
// DICOMDIR, read through a simulated drive (bench/disc-sim: one head, a seek
// for every read that does not go on from the last, a transfer rate, a cost
// per directory listing). For each: the time from the chosen folder (the
// disc's root) to the first image, to every series card, and until the
// first series has been stepped through end to end with the Down key, each
// beside gdcmscanner reading the same headers through the same drive.
//
// Every run is a fresh mount: the simulator keeps nothing in the kernel's
// caches (direct I/O), so each run starts from a cold disc, whatever the
// page cache holds of the files underneath. The drive's counters of each
// run (reads, seeks, listings, bytes) tell where its time went.
//
// With --drive-reads, the drive alone instead of the viewer: each file's first
// 8 KiB (the reader's first header read) one file at a time in the disc's
// order (its listing; for these names also the order of the sorted paths),
// the same in reverse, eight files at a time (as a pool of readers issues
// them), and whole files one at a time in the disc's order. What order and
// concurrency cost on this drive.
//
// Usage: node bench/disc.mjs [--slices N] [--profiles cd,dvd,usb] [--runs R] [--no-scroll]
//                            [--drive-reads] [--trace-dir DIR]   (one trace of the drive's requests per run)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { startApp } from "../tests/e2e/harness.mjs";
import { chooseFolder, clickButton, FROM_COMPUTER, MANUAL_UPLOAD } from "../tests/e2e/helpers.mjs";
import { buildDiscSimulator, discStudy, mountDisc } from "./lib-disc.mjs";
import { LOAD_MARKS_IN_PAGE, desktop, gdcmscanner, ratio } from "./lib-first-image.mjs";
import { flagOption, listOption, numberOption } from "./lib-options.mjs";

const SLICES = numberOption("--slices", 1000);
const RUN_PROFILES = listOption("--profiles", ["cd"]);
const RUNS = numberOption("--runs", 1);
const SCROLL = !flagOption("--no-scroll");
const TRACE_DIR = listOption("--trace-dir", [])[0];
const DRIVE_READS = flagOption("--drive-reads");
const HEAD_BYTES = 8 * 1024;
const SERIES = Math.min(3, SLICES); // make-big-study's series
const TIMEOUT_MS = 900000;

const PROFILES = buildDiscSimulator();
for (const p of RUN_PROFILES) if (!PROFILES[p]) throw new Error(`unknown profile ${p}: one of ${Object.keys(PROFILES)}`);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const s = (ms) => (ms === undefined ? "n/a" : `${(ms / 1000).toFixed(1)} s`);
const drive = (d) => `${d.reads} reads, ${d.seeks} seeks, ${d.listings} listings, ${(d.bytes / 1e6).toFixed(0)} MB, busy ${s(d.busyMs)}`;
let traceCount = 0;
const traceFile = (what) => (TRACE_DIR ? path.join(TRACE_DIR, `${++traceCount}-${what}.trace`) : undefined);

/**
 * One load of the disc's root in the viewer: the marks relative to the chosen folder, and the drive's counters.
 * @returns {Promise<Record<string, any>>}
 */
async function viewerRun(source, profile, what) {
  const disc = await mountDisc(source, profile, { trace: traceFile(what) });
  const desk = desktop();
  /** @type {Record<string, number | undefined>} */
  let marks = {};
  let app;
  try {
    app = await startApp({ env: desk.env });
    await clickButton(app, MANUAL_UPLOAD);
    await app.run(LOAD_MARKS_IN_PAGE, [SERIES, SCROLL]);
    await clickButton(app, FROM_COMPUTER);
    const chosenAt = await chooseFolder(app, disc.root, { typingDelay: 5, inlineCompletion: true });
    const done = SCROLL
      ? "return window.__marks.scrolled || window.__marks.scrollError;"
      : "return window.__marks.cards && window.__marks.firstImage;";
    await app.waitFor(done, { timeout: TIMEOUT_MS });
    const page = await app.run("return window.__marks;");
    if (page.scrollError) throw new Error(`stepping through the first series: ${page.scrollError}`);
    marks = Object.fromEntries(["spinner", "viewer", "firstImage", "cards", "scrolled"].map((k) => [k, page[k] && page[k] - chosenAt]));
    marks.steps = page.scrollSteps;
  } finally {
    await app?.stop();
    fs.rmSync(desk.root, { recursive: true, force: true });
  }
  return { ...marks, drive: await disc.stop() };
}

/** gdcmscanner over the disc's root through a fresh mount. */
async function scannerRun(source, profile) {
  const disc = await mountDisc(source, profile, { trace: traceFile("gdcmscanner") });
  try {
    return { ms: gdcmscanner(disc.root, { headersOnly: true }).ms, drive: await disc.stop() };
  } catch (error) {
    await disc.stop();
    throw error;
  }
}

/** Reads `length` bytes (all, when undefined) of each of `files`, `concurrency` files at a time. */
async function readFiles(files, { length, concurrency = 1 }) {
  let next = 0;
  const worker = async () => {
    while (next < files.length) {
      const file = files[next++];
      const handle = await fs.promises.open(file, "r");
      try {
        const size = length ?? (await handle.stat()).size;
        const buffer = Buffer.alloc(size);
        for (let at = 0; at < size;) {
          const { bytesRead } = await handle.read(buffer, at, size - at, at);
          if (bytesRead === 0) break;
          at += bytesRead;
        }
      } finally {
        await handle.close();
      }
    }
  };
  await Promise.all(Array.from({ length: concurrency }, worker));
}

/** One pass of reads over a fresh mount of the disc without its DICOMDIR: ms and the drive's counters. */
async function drivePass(source, profile, what, order, options) {
  const disc = await mountDisc(source, profile, { trace: traceFile(what) });
  try {
    const folder = path.join(disc.root, "DICOM");
    const listed = fs.readdirSync(folder); // the disc's order
    const files = order(listed).map((f) => path.join(folder, f));
    const t0 = performance.now();
    await readFiles(files, options);
    return { ms: performance.now() - t0, drive: await disc.stop() };
  } catch (error) {
    await disc.stop();
    throw error;
  }
}

async function driveReads(source, profile) {
  const sorted = (names) => [...names].sort((a, b) => (a.toLowerCase() < b.toLowerCase() ? -1 : a.toLowerCase() > b.toLowerCase() ? 1 : 0));
  const passes = [
    { label: "headers, the disc's order, one at a time", order: (n) => n, options: { length: HEAD_BYTES } },
    { label: "headers, sorted paths, one at a time", order: sorted, options: { length: HEAD_BYTES } },
    { label: "headers, reverse order, one at a time", order: (n) => [...n].reverse(), options: { length: HEAD_BYTES } },
    { label: "headers, the disc's order, 8 at a time", order: (n) => n, options: { length: HEAD_BYTES, concurrency: 8 } },
    { label: "whole files, the disc's order, one at a time", order: (n) => n, options: {} },
  ];
  for (const { label, order, options } of passes) {
    const pass = await drivePass(source, profile, label.replace(/[^a-z0-9]+/gi, "-"), order, options);
    console.log(`  drive alone, ${label}: ${s(pass.ms)}   (${drive(pass.drive)})`);
  }
}

console.log(`load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`);
const disc = discStudy(SLICES);
const firstSeriesBytes = disc.sizes.slice(0, Math.ceil(SLICES / SERIES)).reduce((a, b) => a + b, 0);
const studyBytes = disc.sizes.reduce((a, b) => a + b, 0);

for (const name of RUN_PROFILES) {
  const profile = PROFILES[name];
  console.log(
    `== ${profile.label} (${profile.seekMs} ms a seek, ${profile.bytesPerMs / 1000} MB/s), ${SLICES} slices of ` +
      `${(studyBytes / 1e6).toFixed(0)} MB, ${RUNS} run(s) each, medians`,
  );
  const scans = [];
  for (let i = 0; i < RUNS; i++) scans.push(await scannerRun(disc.withoutDicomdir, name));
  const scanMs = median(scans.map((r) => r.ms));
  console.log(`  gdcmscanner, every header through the drive: ${s(scanMs)}   (${drive(scans[0].drive)})`);
  if (DRIVE_READS) {
    await driveReads(disc.withoutDicomdir, name);
    continue;
  }
  // Reading the first series' bytes once, in order, is the least any viewer needs to scroll it.
  const floorMs = profile.seekMs + firstSeriesBytes / profile.bytesPerMs;
  for (const [label, source] of [
    ["with DICOMDIR", disc.withDicomdir],
    ["without DICOMDIR", disc.withoutDicomdir],
  ]) {
    const runs = [];
    for (let i = 0; i < RUNS; i++) {
      const run = await viewerRun(source, name, label.replace(/ /g, "-"));
      console.log(
        `  run, ${label}: spinner ${s(run.spinner)}, viewer ${s(run.viewer)}, first image ${s(run.firstImage)}, ` +
          `cards ${s(run.cards)}, first series end to end ${s(run.scrolled)} (${run.steps ?? "no"} steps); drive: ${drive(run.drive)}`,
      );
      runs.push(run);
    }
    const m = (k) => median(runs.map((r) => r[k] ?? NaN));
    console.log(
      `  ${label.padEnd(17)} first image ${s(m("firstImage")).padStart(8)} (${ratio(m("firstImage"), scanMs)}× gdcmscanner)   ` +
        `every card ${s(m("cards")).padStart(8)} (${ratio(m("cards"), scanMs)}×)` +
        (SCROLL
          ? `   first series end to end ${s(m("scrolled")).padStart(8)} (${ratio(m("scrolled"), scanMs)}×; ` +
            `the drive's floor for its ${(firstSeriesBytes / 1e6).toFixed(0)} MB: ${s(floorMs)})`
          : ""),
    );
  }
}
