#!/usr/bin/env node
// From choosing a study folder in the manual loading modal to the first image
// drawn in the viewer, in the real executable under Xvfb, beside gdcmscanner
// reading the same attributes of the same files; and the web process's peak
// memory during the load, for a small and a large study (it should not grow
// with the study's size).
//
// The clock starts when Return confirms the folder in the dialog and stops at
// the viewport's first "imagerendered" event (both read from the same system
// clock). Memory is the web content process's VmHWM, minus what it held on
// the home screen before the load. The large study is also loaded through
// the local file protocol alone (ZEL_NO_WEB_EXTENSION=1, the path before the
// host's fast byte path), in the same run, for the ratio between the two.
//
// The large study's first image is also timed in the Windows program under
// Wine with the stand-in WebView2 runtime, beside the Linux program's.
//
// And once more with WebKit painting through OpenGL (WEBKIT_SKIA_ENABLE_CPU_RENDERING=0):
// this machine's only OpenGL is Mesa's software renderer, where the host has
// WebKit paint on the CPU instead; through that OpenGL the web process waits
// a few hundred milliseconds for the frame in flight when the loading modal
// (its soft shadow) goes.
//
// Usage: node bench/first-image.mjs [--slices N] [--small M] [--runs R]
import fs from "node:fs";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { startApp } from "../tests/e2e/harness.mjs";
import { chooseFolder, clickButton, FROM_COMPUTER, MANUAL_UPLOAD } from "../tests/e2e/helpers.mjs";
import { bigStudy, desktop, gdcmscanner, memoryOf, ratio, warm, webProcess } from "./lib-first-image.mjs";
import { numberOption } from "./lib-options.mjs";

const SLICES = numberOption("--slices", 1000);
const SMALL = numberOption("--small", 250);
const RUNS = numberOption("--runs", 3);
const GOAL_MS = 1500;

// The page's own marks of the load's steps (the dialog's answer, files listed,
// heads read, session stored, viewport opened), as Date.now() values like the
// bench's clock.
const PAGE_MARKS = `return performance.getEntriesByType("mark").map((m) => [m.name, Math.round(performance.timeOrigin + m.startTime)]);`;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mb = (kb) => `${(kb / 1024).toFixed(0)} MB`;

/** One load of `folder`: milliseconds to the first drawn image and the web process's memory. */
async function firstImage(folder, env = {}) {
  const desk = desktop();
  const app = await startApp({ env: { ...desk.env, ...env } });
  try {
    const web = webProcess(app.display);
    if (!web) throw new Error("no web process found for the app");
    await clickButton(app, MANUAL_UPLOAD);
    await sleep(500);
    const idle = memoryOf(web);
    await app.run(`window.__firstImageAt = 0; window.__marks = {};
      document.addEventListener("imagerendered", () => { if (!window.__firstImageAt) window.__firstImageAt = Date.now(); }, true);
      new MutationObserver(() => {
        if (!window.__marks.spinner && document.querySelector('[role="dialog"] .ui-spinner')) window.__marks.spinner = Date.now();
        if (!window.__marks.viewer && location.pathname === "/viewer") window.__marks.viewer = Date.now();
      }).observe(document.body, { childList: true, subtree: true });`);
    await clickButton(app, FROM_COMPUTER);
    const chosenAt = await chooseFolder(app, folder, { typingDelay: 5 });
    const drawnAt = await app.waitFor(`return window.__firstImageAt;`, { timeout: 120000 });
    // Where the time goes: the dialog closing, the listing, the heads, the
    // session, the route and the viewport, the viewer's first image.
    const marks = await app.run(`return window.__marks;`);
    const steps = await app.run(PAGE_MARKS);
    const rel = (t) => (t ? `+${t - chosenAt} ms` : "n/a");
    console.log(
      `  run: spinner ${rel(marks.spinner)}, ${steps.map(([name, t]) => `${name} ${rel(t)}`).join(", ")}, ` +
        `viewer ${rel(marks.viewer)}, first image ${rel(drawnAt)}`,
    );
    await sleep(1000); // what the load still holds right after the first image
    const after = memoryOf(web);
    return { ms: drawnAt - chosenAt, idleKb: idle.rssKb, peakKb: after.hwmKb, growthKb: after.hwmKb - idle.rssKb };
  } finally {
    await app.stop();
    fs.rmSync(desk.root, { recursive: true, force: true });
  }
}

/**
 * The same load in the Windows program under Wine and Xvfb with the stand-in
 * WebView2 runtime over Chromium (tests/e2e/windows-app.mjs): milliseconds
 * from Return in Wine's folder dialog to the first drawn image. Wine and the
 * bridge add their own cost, so the ratio to the Linux program is for
 * information only.
 */
async function firstImageOnWindows(folder) {
  const { startWindowsApp } = await import("../tests/e2e/windows-app.mjs");
  const desk = desktop();
  const app = await startWindowsApp({ env: desk.env });
  try {
    await clickButton(app, MANUAL_UPLOAD);
    await app.run(`window.__firstImageAt = 0;
      document.addEventListener("imagerendered", () => { if (!window.__firstImageAt) window.__firstImageAt = Date.now(); }, true);`);
    await clickButton(app, FROM_COMPUTER);
    const chosenAt = await chooseFolder(app, folder, { typingDelay: 5 });
    const drawnAt = await app.waitFor(`return window.__firstImageAt;`, { timeout: 300000 });
    return drawnAt - chosenAt;
  } finally {
    await app.stop();
    fs.rmSync(desk.root, { recursive: true, force: true });
  }
}

async function measure(slices, { withProtocol = false } = {}) {
  const study = bigStudy(slices);
  const images = path.join(study, "IMAGENES");
  warm(study);
  const native = [];
  const viewer = [];
  const protocol = [];
  const glPainted = [];
  for (let i = 0; i < RUNS; i++) {
    native.push(gdcmscanner(images));
    viewer.push(await firstImage(study));
    if (withProtocol) protocol.push(await firstImage(study, { ZEL_NO_WEB_EXTENSION: "1" }));
    if (withProtocol) glPainted.push(await firstImage(study, { WEBKIT_SKIA_ENABLE_CPU_RENDERING: "0" }));
  }
  return {
    protocolMs: withProtocol ? median(protocol.map((v) => v.ms)) : undefined,
    glPaintedMs: withProtocol ? median(glPainted.map((v) => v.ms)) : undefined,
    slices,
    nativeMs: median(native.map((n) => n.ms)),
    nativeKb: median(native.map((n) => n.peakKb)),
    ms: median(viewer.map((v) => v.ms)),
    peakKb: median(viewer.map((v) => v.peakKb)),
    growthKb: median(viewer.map((v) => v.growthKb)),
  };
}

const small = await measure(SMALL);
const big = await measure(SLICES, { withProtocol: true });
const windowsRuns = [];
for (let i = 0; i < RUNS; i++) windowsRuns.push(await firstImageOnWindows(bigStudy(SLICES)));
const windowsMs = median(windowsRuns);

for (const m of [small, big]) {
  console.log(
    `first image, ${m.slices} slices: ${m.ms} ms   gdcmscanner: ${m.nativeMs.toFixed(0)} ms   ratio ${ratio(m.ms, m.nativeMs)}` +
      (m.slices === SLICES ? `   (goal < ${GOAL_MS} ms: ${m.ms < GOAL_MS ? "met" : "missed"})` : ""),
  );
  console.log(
    `  web process peak ${mb(m.peakKb)}, of which the load ${mb(m.growthKb)}   gdcmscanner peak ${mb(m.nativeKb)}   ratio ${ratio(m.growthKb, m.nativeKb)}`,
  );
}
console.log(
  `first image, ${SLICES} slices, through the file protocol alone: ${big.protocolMs} ms   ` +
    `speed-up of the fast byte path ${ratio(big.protocolMs, big.ms)}× (goal ≥ 1.5×)`,
);
console.log(
  `first image, ${SLICES} slices, WebKit painting through the software OpenGL: ${big.glPaintedMs} ms   ` +
    `ratio to gdcmscanner ${ratio(big.glPaintedMs, big.nativeMs)} (on the CPU, the host's choice here: ${ratio(big.ms, big.nativeMs)})`,
);
console.log(
  `first image, ${SLICES} slices, Windows program under Wine with the stand-in runtime: ${windowsMs} ms   ` +
    `Linux program: ${big.ms} ms   ratio ${ratio(windowsMs, big.ms)} (for information: Wine and the bridge add cost)`,
);
console.log(
  `memory of the load, ${SLICES} vs ${SMALL} slices: ${mb(big.growthKb)} vs ${mb(small.growthKb)}   ratio ${ratio(big.growthKb, small.growthKb)} (1.00 = does not grow)`,
);
