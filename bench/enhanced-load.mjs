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
// Each pass starts from fresh blob: URLs, so neither the file cache nor the
// image cache helps; best of R passes after a warm-up pass.
//
// Usage: node bench/enhanced-load.mjs [--small N] [--large M] [--size S] [--runs R]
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
const work = path.join(repo, ".testdata", "bench-enhanced");

function fixture(frames) {
  const dir = path.join(work, `${frames}x${SIZE}`);
  const file = path.join(dir, "enhanced.dcm");
  const classicDir = path.join(dir, "classic");
  if (!fs.existsSync(file) || !fs.existsSync(path.join(classicDir, `IM${String(frames).padStart(6, "0")}`))) {
    fs.rmSync(dir, { recursive: true, force: true });
    fs.mkdirSync(dir, { recursive: true });
    writeEnhancedCt(file, { frames, rows: SIZE, columns: SIZE, classicDir });
  }
  const classic = fs.readdirSync(classicDir).sort().map((name) => fs.readFileSync(path.join(classicDir, name)));
  return { enhanced: fs.readFileSync(file), classic };
}

// Puts the files into the page once, as byte arrays kept on the window.
const UPLOAD = `
  const decode = (b64) => Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
  window.__enhancedBench = window.__enhancedBench ?? {};
  window.__enhancedBench[args.key] = { enhanced: decode(args.enhanced), classic: args.classic.map(decode) };
  return true;
`;

const PASS = `
  const cs = window.cornerstone;
  const files = window.__enhancedBench[args.key];
  const MODULES = ["patientModule", "generalStudyModule", "generalSeriesModule", "generalImageModule",
    "imagePlaneModule", "imagePixelModule", "cineModule"];
  const blobUrl = (bytes) => URL.createObjectURL(new Blob([bytes]));
  const ids = () => {
    if (args.kind === "classic") return files.classic.map((bytes) => "wadouri:" + blobUrl(bytes));
    const url = blobUrl(files.enhanced);
    return files.classic.map((_, k) => "wadouri:" + url + "&frame=" + k);
  };
  const pass = async () => {
    const list = ids();
    const t = performance.now();
    for (const id of list) {
      await cs.loadAndCacheImage(id);
      for (const m of MODULES) cs.metaData.get(m, id);
    }
    return performance.now() - t;
  };
  await pass();
  let best = Infinity;
  for (let i = 0; i < args.runs; i++) best = Math.min(best, await pass());
  return best / files.classic.length;
`;

const app = await startApp({ timeout: 300000 });
try {
  console.log(`loading every frame with its overlay metadata, ${SIZE}² 16-bit frames, best of ${RUNS} (ms per frame)`);
  console.log(["frames".padEnd(8), "file MB", "header KB", "enhanced", "classic", "ratio"].join("  "));
  const perFrame = {};
  for (const frames of [SMALL, LARGE]) {
    const { enhanced, classic } = fixture(frames);
    const key = String(frames);
    await app.run(UPLOAD, {
      key,
      enhanced: enhanced.toString("base64"),
      classic: classic.map((b) => b.toString("base64")),
    });
    const ms = {};
    for (const kind of ["enhanced", "classic"]) ms[kind] = await app.run(PASS, { key, kind, runs: RUNS });
    perFrame[frames] = ms.enhanced;
    const headerKb = (enhanced.length - frames * SIZE * SIZE * 2) / 1024;
    console.log(
      [
        String(frames).padEnd(8),
        (enhanced.length / 1048576).toFixed(1).padStart(7),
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
