#!/usr/bin/env node
// Loading every frame of an enhanced multi-frame CT file beside a classic
// stack of the same pixels (one file per frame), in the real web view: each
// frame's image through window.cornerstone.loadAndCacheImage and the metadata
// modules the overlay reads, one frame after the other as a scroll would.
//
// The enhanced file's header grows with its frames (one functional groups item
// each). Reading it once per file keeps the time per frame flat as the frames
// grow; reading it once per frame would make the time per frame grow with the
// number of frames. Two sizes show which: the last column is the enhanced
// time per frame at the larger size over that at the smaller one (about 1
// when it grows with the file's size; about large ÷ small if the header were
// read per frame).
//
// The files are fetched through the app's own file protocol, as the viewer
// fetches them. Each pass reads its own hard-linked copies of the files, so
// neither the file cache nor the image cache helps; best of R passes after a
// warm-up pass.
//
// Usage: node bench/enhanced-load.mjs [--small N] [--large M] [--size S] [--runs R] [--frame-header BYTES]
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startApp } from "../tests/e2e/harness.mjs";
import { writeEnhancedCt } from "../tests/e2e/enhanced-fixtures.mjs";
import { numberOption } from "./lib-options.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const SMALL = numberOption("--small", 100);
const LARGE = numberOption("--large", 500);
const SIZE = numberOption("--size", 64);
const RUNS = numberOption("--runs", 3);
// Per-frame header bytes beyond the functional groups, as real files carry.
const COMMENT_BYTES = numberOption("--frame-header", 1024);
const work = path.join(repo, ".testdata", "bench-enhanced");

/** The files of one size, and for each pass a folder of hard links to them. */
function fixture(frames, passes) {
  const dir = path.join(work, `${frames}x${SIZE}h${COMMENT_BYTES}`);
  const file = path.join(dir, "enhanced.dcm");
  const classicDir = path.join(dir, "classic");
  if (!fs.existsSync(file) || !fs.existsSync(path.join(classicDir, `IM${String(frames).padStart(6, "0")}`))) {
    fs.rmSync(dir, { recursive: true, force: true });
    fs.mkdirSync(dir, { recursive: true });
    writeEnhancedCt(file, { frames, rows: SIZE, columns: SIZE, classicDir, commentBytes: COMMENT_BYTES });
  }
  const names = fs.readdirSync(classicDir).sort();
  const copies = [];
  for (let p = 0; p < passes; p++) {
    const passDir = path.join(dir, `pass-${p}`);
    fs.rmSync(passDir, { recursive: true, force: true });
    fs.mkdirSync(path.join(passDir, "classic"), { recursive: true });
    fs.linkSync(file, path.join(passDir, "enhanced.dcm"));
    for (const name of names) fs.linkSync(path.join(classicDir, name), path.join(passDir, "classic", name));
    copies.push({ enhanced: path.join(passDir, "enhanced.dcm"), classic: names.map((n) => path.join(passDir, "classic", n)) });
  }
  return { bytes: fs.statSync(file).size, copies };
}

// The page's own local file URLs (the paths here need no escaping).
const PASS = `
  const cs = window.cornerstone;
  const MODULES = ["patientModule", "generalStudyModule", "generalSeriesModule", "generalImageModule",
    "imagePlaneModule", "imagePixelModule", "cineModule"];
  const fileUrl = (p) => "asset://localhost" + p;
  const ids = args.kind === "classic"
    ? args.files.classic.map((p) => "wadouri:" + fileUrl(p))
    : args.files.classic.map((_, k) => "wadouri:" + fileUrl(args.files.enhanced) + "&frame=" + k);
  const t = performance.now();
  for (const id of ids) {
    await cs.loadAndCacheImage(id);
    for (const m of MODULES) cs.metaData.get(m, id);
  }
  return (performance.now() - t) / ids.length;
`;

const app = await startApp({ timeout: 300000 });
try {
  console.log(`loading every frame with its overlay metadata, ${SIZE}² 16-bit frames, best of ${RUNS} (ms per frame)`);
  console.log(["frames".padEnd(8), "file MB", "header KB", "enhanced", "classic", "ratio"].join("  "));
  const perFrame = {};
  for (const frames of [SMALL, LARGE]) {
    const { bytes, copies } = fixture(frames, RUNS + 1);
    const ms = {};
    for (const kind of ["enhanced", "classic"]) {
      const times = [];
      for (const files of copies) times.push(await app.run(PASS, { kind, files }));
      ms[kind] = Math.min(...times.slice(1)); // the first pass warms up
    }
    perFrame[frames] = ms.enhanced;
    const headerKb = (bytes - frames * SIZE * SIZE * 2) / 1024; // the whole file but its pixels
    console.log(
      [
        String(frames).padEnd(8),
        (bytes / 1048576).toFixed(1).padStart(7),
        headerKb.toFixed(0).padStart(9),
        ms.enhanced.toFixed(3).padStart(8),
        ms.classic.toFixed(3).padStart(7),
        (ms.enhanced / ms.classic).toFixed(2).padStart(5),
      ].join("  "),
    );
  }
  const growth = perFrame[LARGE] / perFrame[SMALL];
  console.log(
    `enhanced time per frame, ${LARGE} frames over ${SMALL}: ${growth.toFixed(2)} ` +
      `(1 = grows with the file's size; ${(LARGE / SMALL).toFixed(0)} = grows with frames × header)`,
  );
} finally {
  await app.stop();
}
