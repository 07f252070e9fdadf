#!/usr/bin/env node
// Bytes of whole files into the real web view: through the host's fast byte
// path (__ZEL_READ_BYTES__, from the page and from a worker asking the page
// through a port), through the asset protocol, and `cat` reading the same
// files, in the same run.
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

// The same through the fast byte path; from a worker, each read is asked for
// over a MessagePort and the page answers with a copy it transfers (a buffer
// the fast path makes cannot be transferred as it is).
const PAGE_READ = `
  const [paths, inFlight, fromWorker] = args;
  let next = 0, bytes = 0;
  let read = (p) => window.__ZEL_READ_BYTES__(p).then((r) => r.buffer);
  let worker;
  if (fromWorker) {
    const channel = new MessageChannel();
    channel.port1.onmessage = async (e) => {
      const copy = (await window.__ZEL_READ_BYTES__(e.data.path)).buffer.slice(0);
      channel.port1.postMessage({ id: e.data.id, buffer: copy }, [copy]);
    };
    const source = \`let port, seq = 0; const waiting = new Map();
      onmessage = async (e) => {
        if (e.data.port) { port = e.data.port; port.onmessage = (m) => { waiting.get(m.data.id)(m.data.buffer); waiting.delete(m.data.id); }; return; }
        const { paths, inFlight } = e.data; let next = 0, bytes = 0;
        const read = (path) => new Promise((resolve) => { const id = seq++; waiting.set(id, resolve); port.postMessage({ id, path }); });
        const t0 = performance.now();
        await Promise.all(Array.from({ length: inFlight }, async () => { while (next < paths.length) bytes += (await read(paths[next++])).byteLength; }));
        postMessage({ ms: performance.now() - t0, bytes });
      };\`;
    worker = new Worker(URL.createObjectURL(new Blob([source])));
    worker.postMessage({ port: channel.port2 }, [channel.port2]);
    const done = new Promise((resolve) => (worker.onmessage = (e) => resolve(e.data)));
    worker.postMessage({ paths, inFlight });
    const { ms, bytes: n } = await done;
    worker.terminate();
    return { seconds: ms / 1000, bytes: n };
  }
  const t0 = performance.now();
  async function one() {
    while (next < paths.length) bytes += (await read(paths[next++])).byteLength;
  }
  await Promise.all(Array.from({ length: inFlight }, one));
  return { seconds: (performance.now() - t0) / 1000, bytes };`;

const mb = (bytes, seconds) => bytes / 1e6 / seconds;

let app;
try {
  const sets = [makeSet("slices", SMALL, SMALL_BYTES), makeSet("large", LARGE, LARGE_BYTES)];
  app = await startApp();
  console.log(`whole files into the page (best of ${RUNS}) vs cat`);
  const best = async (script, set, extra) => {
    await app.run(script, [set.files.slice(0, 4), ...extra]); // warm the web process
    let seconds = Infinity;
    for (let r = 0; r < RUNS; r++) {
      const run = await app.run(script, [set.files, ...extra]);
      if (run.bytes !== set.bytes) throw new Error(`page received ${run.bytes} of ${set.bytes} bytes`);
      seconds = Math.min(seconds, run.seconds);
    }
    return seconds;
  };
  for (const set of sets) {
    catSeconds(set.files); // warm the page cache
    const native = mb(set.bytes, catSeconds(set.files));
    const perFile = (seconds) => `${((seconds / set.files.length) * 1000).toFixed(2).padStart(7)} ms/file`;
    for (const inFlight of [1, 8]) {
      const label = `${set.name}: ${set.files.length} × ${(set.bytes / set.files.length / 1024).toFixed(0)} KiB, ${inFlight} in flight`;
      const asset = await best(PAGE_FETCH, set, [inFlight]);
      const fast = await best(PAGE_READ, set, [inFlight, false]);
      const worker = await best(PAGE_READ, set, [inFlight, true]);
      console.log(`${label}   cat ${native.toFixed(1)} MB/s`);
      for (const { name, seconds } of [
        { name: "asset protocol", seconds: asset },
        { name: "fast path, page", seconds: fast },
        { name: "fast path, worker", seconds: worker },
      ]) {
        const page = mb(set.bytes, seconds);
        console.log(
          `  ${name.padEnd(18)} ${page.toFixed(1).padStart(8)} MB/s ${perFile(seconds)}   ratio to cat ${(page / native).toFixed(3)}   ` +
            `speed-up over the asset protocol ${(asset / seconds).toFixed(2)}×`,
        );
      }
    }
  }
} finally {
  await app?.stop();
  fs.rmSync(work, { recursive: true, force: true });
}
