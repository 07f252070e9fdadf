#!/usr/bin/env node
// Throughput of whole-file fetches through the asset protocol into the real
// web view, beside `cat` reading the same files, in the same run.
//
// Two sets of files: many slice-sized ones (as a study is read) and a few
// large ones (streamed by the host). Both sides read from a warm page cache:
// every file is read once before the clock runs. Each figure is the best of
// several runs; the page side is measured sequentially and with several
// fetches in flight, as the reader issues them.
//
// Usage: node bench/asset-throughput.mjs [--small N] [--large N] [--runs R]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { startApp } from "../tests/e2e/harness.mjs";
import { numberOption } from "./lib-options.mjs";

const SMALL = numberOption("--small", 200);
const LARGE = numberOption("--large", 4);
const RUNS = numberOption("--runs", 3);
const SMALL_BYTES = 512 * 1024 + 1234;
const LARGE_BYTES = 32 * 1024 * 1024;

const work = fs.mkdtempSync(path.join(os.tmpdir(), "zel-bench-asset-"));

function makeSet(name, count, size) {
  const dir = path.join(work, name);
  fs.mkdirSync(dir);
  const buf = Buffer.alloc(size);
  const files = [];
  for (let i = 0; i < count; i++) {
    for (let j = 0; j < size; j += 4096) buf.writeUInt32LE((i * 2654435761 + j) >>> 0, j);
    const file = path.join(dir, `IM${String(i + 1).padStart(6, "0")}`);
    fs.writeFileSync(file, buf);
    files.push(file);
  }
  return { name, files, bytes: count * size };
}

function catSeconds(files) {
  let best = Infinity;
  for (let r = 0; r < RUNS; r++) {
    const t0 = process.hrtime.bigint();
    execFileSync("sh", ["-c", 'cat "$@" > /dev/null', "sh", ...files]);
    best = Math.min(best, Number(process.hrtime.bigint() - t0) / 1e9);
  }
  return best;
}

// Fetches every file whole, `inFlight` at a time; returns seconds and bytes.
const PAGE_FETCH = `
  const [paths, inFlight] = args;
  const url = (p) => "asset://localhost" + p.replace(/[%#?]/g, (c) => "%" + c.charCodeAt(0).toString(16).toUpperCase());
  let next = 0, bytes = 0;
  const t0 = performance.now();
  async function worker() {
    while (next < paths.length) {
      const r = await fetch(url(paths[next++]));
      if (r.status !== 200) throw new Error("status " + r.status);
      const n = (await r.arrayBuffer()).byteLength;
      bytes += n;
    }
  }
  await Promise.all(Array.from({ length: inFlight }, worker));
  return { seconds: (performance.now() - t0) / 1000, bytes };`;

const mb = (bytes, seconds) => bytes / 1e6 / seconds;

let app;
try {
  const sets = [makeSet("slices", SMALL, SMALL_BYTES), makeSet("large", LARGE, LARGE_BYTES)];
  app = await startApp();
  console.log(`asset protocol throughput (best of ${RUNS}), whole files into the page vs cat`);
  for (const set of sets) {
    catSeconds(set.files); // warm the page cache
    const native = mb(set.bytes, catSeconds(set.files));
    for (const inFlight of [1, 8]) {
      await app.run(PAGE_FETCH, [set.files.slice(0, 4), inFlight]); // warm the web process
      let best = Infinity;
      for (let r = 0; r < RUNS; r++) {
        const { seconds, bytes } = await app.run(PAGE_FETCH, [set.files, inFlight]);
        if (bytes !== set.bytes) throw new Error(`page received ${bytes} of ${set.bytes} bytes`);
        best = Math.min(best, seconds);
      }
      const page = mb(set.bytes, best);
      const label = `${set.name}: ${set.files.length} × ${(set.bytes / set.files.length / 1024).toFixed(0)} KiB, ${inFlight} in flight`;
      console.log(
        `${label.padEnd(48)} page ${page.toFixed(1).padStart(8)} MB/s   cat ${native.toFixed(1).padStart(8)} MB/s   ratio ${(page / native).toFixed(3)}`,
      );
    }
  }
} finally {
  await app?.stop();
  fs.rmSync(work, { recursive: true, force: true });
}
