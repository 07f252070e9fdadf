#!/usr/bin/env node
// The web process's memory over a long scroll in the real viewer: a study of
// 3000 native 512² slices in three series (make-big-study) is loaded through
// the manual flow, then every series is scrolled end to end with the wheel,
// twice. Printed beside the same process's resident memory on the home screen
// before the load (the idle page), in the same run: its peak (VmHWM), the
// peak above the idle page against the budget, and its resident memory after
// each pass (once the caches are full it stops growing). The web process must
// be the same one at the end: a crash would have replaced it.
//
// With --big, a 6000-slice study is measured the same way afterwards, and the
// two peaks are compared: a bounded viewer peaks within 10 % of the smaller
// study.
//
// Usage: node bench/scroll-memory.mjs [--slices N] [--passes P] [--big] [--study DIR] [--big-study DIR]
//   --study DIR, --big-study DIR   use existing study folders (make-big-study's
//                                  Estudio_Big) instead of writing them under .testdata
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { startApp } from "../tests/e2e/harness.mjs";
import { loadStudyManually } from "../tests/e2e/helpers.mjs";
import { bigStudy, memoryOf, ratio, warm, webProcess } from "./lib-first-image.mjs";
import { flagOption, numberOption } from "./lib-options.mjs";

const SLICES = numberOption("--slices", 3000);
const BIG = flagOption("--big");
const folderOption = (name) => {
  const i = process.argv.indexOf(name);
  return i >= 0 ? process.argv[i + 1] : undefined;
};
const STUDY = folderOption("--study");
const BIG_STUDY = folderOption("--big-study");
/**
 * What the web process may hold above an idle page, whatever the study: the
 * image cache's 1 GiB, the file cache and the file records, and what the
 * engine and the garbage awaiting collection take beside them.
 */
const BUDGET_KB = 1.75 * 1024 * 1024;
const PASSES = numberOption("--passes", 2);

const mb = (kb) => `${(kb / 1024).toFixed(0)} MB`;

// Runs in the page: `steps` wheel events of sign `direction`, each waiting
// until the next image has been drawn (or has failed, which ends the run).
const SCROLL_IN_PAGE = `
  const [steps, direction, done] = arguments;
  const element = document.querySelector(".stack-viewport__element");
  let current = window.cornerstone.getEnabledElement(element).image?.imageId;
  let drawn = 0;
  const step = (i) => {
    if (i === steps) return done({ drawn });
    const timer = setTimeout(() => { element.removeEventListener("imagerendered", onRendered); done({ drawn, stuck: true }); }, 30000);
    const onRendered = (evt) => {
      if (evt.detail.image.imageId === current) return;
      current = evt.detail.image.imageId;
      clearTimeout(timer);
      element.removeEventListener("imagerendered", onRendered);
      drawn += 1;
      requestAnimationFrame(() => step(i + 1));
    };
    element.addEventListener("imagerendered", onRendered);
    element.dispatchEvent(new WheelEvent("wheel", { deltaY: 100 * direction, bubbles: true, cancelable: true }));
  };
  requestAnimationFrame(() => step(0));
`;

/** Selects series card `index` and waits until its first image is drawn; resolves with its length. */
async function showSeries(app, index) {
  await app.run(`document.querySelectorAll("button.text-card")[${index}].click();`);
  return app.waitFor(
    `const slider = document.querySelector(".stack-viewport__slider");
     const ee = window.cornerstone.getEnabledElement(document.querySelector(".stack-viewport__element"));
     const cards = document.querySelectorAll("button.text-card");
     return cards[${index}].getAttribute("aria-pressed") === "true" && !!ee.image && slider && slider.value === "0" ? Number(slider.max) + 1 : 0;`,
    { timeout: 60000 },
  );
}

async function measure(study) {
  const slices = fs.readdirSync(path.join(study, "IMAGENES")).length;
  warm(study);
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "zel-bench-memory-"));
  const app = await startApp({ env: { HOME: home } });
  try {
    const web = webProcess(app.display);
    if (!web) throw new Error("no web process found for the app");
    await sleep(1500);
    const idle = memoryOf(web);

    const started = Date.now();
    await loadStudyManually(app, study, { typingDelay: 5 });
    await app.waitFor(`return location.pathname === "/viewer" && !!window.cornerstone.getEnabledElements()[0]?.image;`, {
      timeout: 900000,
    });
    const loadedIn = Date.now() - started;
    const afterLoad = memoryOf(web);
    const series = await app.run(`return document.querySelectorAll("button.text-card").length;`);

    let sampledKb = 0;
    const sampler = setInterval(() => {
      try {
        sampledKb = Math.max(sampledKb, memoryOf(web).rssKb);
      } catch {
        // the process is gone: reported below
      }
    }, 250);
    const passes = [];
    try {
      for (let pass = 0; pass < PASSES; pass++) {
        const t0 = Date.now();
        let drawn = 0;
        for (let s = 0; s < series; s++) {
          const length = await showSeries(app, s);
          for (let done = 1; done < length; done += 100) {
            const part = await app.executeAsync(SCROLL_IN_PAGE, [Math.min(100, length - done), 1]);
            drawn += part.drawn;
            if (part.stuck) throw new Error(`scrolling stopped in series ${s + 1} after ${done + part.drawn} images`);
          }
          drawn += 1;
        }
        passes.push({ drawn, seconds: (Date.now() - t0) / 1000, rssKb: memoryOf(web).rssKb });
      }
    } finally {
      clearInterval(sampler);
    }
    const end = memoryOf(web);
    const same = webProcess(app.display) === web;
    return { slices, series, loadedIn, idle, afterLoad, passes, peakKb: end.hwmKb, sampledKb, same };
  } catch (e) {
    // What the app and its page said last: the reason a scroll stopped.
    console.error(app.output().slice(-4000));
    throw e;
  } finally {
    await app.stop();
    fs.rmSync(home, { recursive: true, force: true });
  }
}

function report(m) {
  const above = m.peakKb - m.idle.rssKb;
  console.log(`${m.slices} slices in ${m.series} series, loaded in ${(m.loadedIn / 1000).toFixed(1)} s`);
  console.log(`  idle page: ${mb(m.idle.rssKb)} resident; after the load: ${mb(m.afterLoad.rssKb)}`);
  m.passes.forEach((p, i) =>
    console.log(
      `  pass ${i + 1}: ${p.drawn} images drawn in ${p.seconds.toFixed(0)} s (${(p.drawn / p.seconds).toFixed(1)} images/s), ` +
        `resident at the end ${mb(p.rssKb)}`,
    ),
  );
  console.log(
    `  web process peak ${mb(m.peakKb)} = idle page + ${mb(above)}   ratio to idle ${ratio(m.peakKb, m.idle.rssKb)}   ` +
      `budget idle + ${mb(BUDGET_KB)}: ${above <= BUDGET_KB ? "kept" : "EXCEEDED"}`,
  );
  const growth = m.passes.length > 1 ? m.passes[m.passes.length - 1].rssKb - m.passes[0].rssKb : 0;
  console.log(`  second pass vs first, resident at the end: ${growth >= 0 ? "+" : ""}${mb(growth)}`);
  console.log(`  web process ${m.same ? "alive throughout" : "REPLACED (it crashed)"}`);
}

const first = await measure(STUDY ?? bigStudy(SLICES));
report(first);
if (BIG) {
  const big = await measure(BIG_STUDY ?? bigStudy(SLICES * 2));
  report(big);
  const a = first.peakKb - first.idle.rssKb;
  const b = big.peakKb - big.idle.rssKb;
  console.log(
    `peak above the idle page, ${big.slices} vs ${first.slices} slices: ${mb(b)} vs ${mb(a)}   ratio ${ratio(b, a)} ` +
      `(goal ≤ 1.10: ${b <= 1.1 * a ? "met" : "missed"})`,
  );
}
