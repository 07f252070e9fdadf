// The frame in the real executable: the version label at the top right, Spanish
// texts whatever the system's language, the two routes and any other path, and
// the Inter font drawn from the interface's own files with no network at all.
import { before, after } from "node:test";
import { suite } from "./backends.mjs";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startApp } from "./harness.mjs";
import { waitFor } from "./helpers.mjs";
import { decodePng } from "./png.mjs";

const { describe, it } = suite(import.meta.url);

const THIS_FILE = fileURLToPath(import.meta.url);
const OUT_DIR = path.join(os.tmpdir(), "zel-e2e-frame");
const HOME_TITLE_ES = "Visualiza las imagenes de tu estudio con nuestro visor PACS";
const HOME_TITLE_EN = "Visualize the images of your study with our PACS viewer";

/** The grey levels of a rectangle of the picture, row by row. */
function region(png, { x, y, width, height }) {
  const values = [];
  for (let j = Math.round(y); j < Math.round(y + height); j++) {
    for (let i = Math.round(x); i < Math.round(x + width); i++) values.push(png.grey(i, j));
  }
  return values;
}

const brightPixels = (values) => values.filter((v) => v > 128).length;
const differingPixels = (a, b) => a.filter((v, i) => Math.abs(v - b[i]) > 32).length;

// --- Inter with no network ----------------------------------------------------
// Run as `node frame.test.mjs --inter-probe <png>` inside a network namespace
// that has only a loopback device (the driver talks to the app over it): the
// app starts, the same text is drawn in the frame's font stack and in the
// fallback alone, and the page's screenshot is written to <png>. What it saw
// is printed as one JSON line; the test below judges it.

const PROBE_TEXT = "Visualiza las imagenes Rag 0123";
const PROBE_LINES = [
  { id: "frame-a", top: 100, font: "" }, // inherits the frame's "Inter", sans-serif
  { id: "fallback", top: 200, font: "sans-serif" },
  { id: "frame-b", top: 300, font: "" },
];

async function interProbe(pngFile) {
  const app = await startApp();
  try {
    const faces = await app.run(`
      await document.fonts.ready;
      await document.fonts.load('400 32px "Inter"', "Visualiza");
      return [...document.fonts]
        .filter((f) => f.family.replace(/["']/g, "") === "Inter" && f.status === "loaded")
        .map((f) => String(f.weight));
    `);
    const rects = await app.run(
      `
      const layer = document.createElement("div");
      layer.style.cssText = "position:fixed;inset:0;z-index:1000;background:#0f1012";
      const rects = {};
      for (const line of args.lines) {
        const el = document.createElement("div");
        el.textContent = args.text;
        el.style.cssText =
          "position:absolute;left:20px;top:" + line.top + "px;height:60px;width:900px;" +
          "font-size:32px;line-height:60px;white-space:nowrap;color:#fff;font-weight:400" +
          (line.font ? ";font-family:" + line.font : "");
        layer.appendChild(el);
        rects[line.id] = el;
      }
      document.body.appendChild(layer);
      await document.fonts.ready;
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      return Object.fromEntries(Object.entries(rects).map(([k, el]) => {
        const r = el.getBoundingClientRect();
        return [k, { x: r.x, y: r.y, width: r.width, height: r.height, family: getComputedStyle(el).fontFamily }];
      }));
    `,
      { lines: PROBE_LINES, text: PROBE_TEXT },
    );
    const resources = await app.execute(`return [location.href].concat(performance.getEntriesByType("resource").map((e) => e.name));`);
    await app.screenshot(pngFile);
    process.stdout.write(JSON.stringify({ faces, rects, resources }) + "\n");
  } finally {
    await app.stop();
  }
}

if (process.argv[2] === "--inter-probe") {
  await interProbe(process.argv[3]);
  process.exit(0);
}

function runProbeOffline(pngFile) {
  const probe = [THIS_FILE, "--inter-probe", pngFile];
  const isolated = spawnSync("unshare", ["-n", "sh", "-c", 'ip link set lo up && exec "$0" "$@"', process.execPath, ...probe], {
    encoding: "utf8",
    timeout: 180000,
  });
  if (isolated.status !== 0) {
    throw new Error(`the probe failed in a network namespace (status ${isolated.status}):\n${isolated.stderr}`);
  }
  return JSON.parse(isolated.stdout.trim().split("\n").pop());
}

// --- the tests ------------------------------------------------------------------

describe("frame in the real executable", () => {
  let app;
  const origin = () => app.execute("return location.origin;");
  const visit = async (pathname) => {
    const base = await origin();
    // The mark goes with the old document, so the wait ends only on the new one.
    await app.execute("window.__frameTestOldPage = true; location.href = arguments[0];", [base + pathname]);
    await app.waitFor(`return !window.__frameTestOldPage && document.readyState === "complete" && !!document.querySelector("#root *");`);
  };
  const versionLabel = `
    const el = [...document.querySelectorAll("#root *")].find((e) => e.children.length === 0 && e.textContent === "v1.0.14");
    if (!el) return null;
    const r = el.getBoundingClientRect();
    const s = getComputedStyle(el);
    return { top: r.top, right: innerWidth - r.right, x: r.x, y: r.y, width: r.width, height: r.height,
             color: s.color, fontSize: s.fontSize, lineHeight: s.lineHeight, innerWidth };
  `;

  before(async () => {
    // An English system: the web view's language follows these.
    app = await startApp({ env: { LANG: "en_US.UTF-8", LANGUAGE: "en_US:en", LC_ALL: "en_US.UTF-8" } });
    await app.waitFor(`return document.body.innerText.includes(${JSON.stringify(HOME_TITLE_ES)});`);
  });
  after(() => app?.stop());

  it("draws the version label v1.0.14 at the top right", async () => {
    const label = await app.run(versionLabel);
    assert.ok(label, "no element shows v1.0.14");
    assert.equal(label.top, 4);
    assert.ok(Math.abs(label.right - 4) < 0.5, `right gap ${label.right}`);
    assert.equal(label.color, "rgb(255, 255, 255)");
    assert.equal(label.fontSize, "10px");
    assert.equal(label.lineHeight, "12.5px");

    // The first paint after start-up may still be on its way on a busy machine:
    // wait for the fonts and two frames, then for a screenshot that shows the label.
    await app.run(`await document.fonts.ready; await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));`);
    const shot = async () => {
      const png = decodePng(fs.readFileSync(await app.screenshot(path.join(OUT_DIR, "version-label.png"))));
      return { width: png.width, lightPixels: brightPixels(region(png, label)) };
    };
    const seen = await waitFor((s) => s.lightPixels >= 10, "ten light pixels or more where the version label is", 5000, {
      state: shot,
      interval: 250,
    });
    assert.ok(seen.width >= label.innerWidth, "screenshot narrower than the page");
  });

  it("shows Spanish texts on an English system", async () => {
    const seen = await app.execute(
      "return { language: navigator.language, text: document.body.innerText, lang: document.documentElement.lang };",
    );
    assert.match(seen.language, /^en/i, "the web view did not take the English system language");
    assert.ok(seen.text.includes(HOME_TITLE_ES), "Spanish home title missing");
    assert.ok(seen.text.includes("Abre tu estudio en el visor web"));
    assert.ok(!seen.text.includes(HOME_TITLE_EN), "English text shown");
  });

  it("keeps the frame at /viewer, which without a study returns to the home screen", async () => {
    await visit("/viewer");
    assert.ok(await app.run(versionLabel), "no version label after opening /viewer");
    await app.waitFor(`return location.pathname === "/" && document.body.innerText.includes(${JSON.stringify(HOME_TITLE_ES)});`);
    assert.ok(await app.run(versionLabel));
  });

  it("shows only the frame at a path that is no route", async () => {
    await visit("/ninguna/ruta");
    const frame = await app.execute(`
      const frame = document.querySelector("#root > *");
      return { path: location.pathname, children: [...frame.children].map((c) => c.textContent), text: document.body.innerText.trim() };
    `);
    assert.equal(frame.path, "/ninguna/ruta");
    assert.deepEqual(frame.children, ["v1.0.14"]);
    assert.equal(frame.text, "v1.0.14");
    assert.ok(await app.run(versionLabel));
  });
});

describe("Inter font without a network", () => {
  it("draws the interface's texts in Inter loaded from the bundle", () => {
    const pngFile = path.join(OUT_DIR, "inter-offline.png");
    fs.mkdirSync(OUT_DIR, { recursive: true });
    fs.rmSync(pngFile, { force: true });
    const probe = runProbeOffline(pngFile);

    for (const weight of ["400"]) assert.ok(probe.faces.includes(weight), `Inter ${weight} not loaded: ${probe.faces}`);
    const remote = probe.resources.filter((url) => !/^(zel|asset|blob|data):/.test(url));
    assert.deepEqual(remote, [], "the page requested something outside the application");
    assert.match(probe.rects["frame-a"].family, /^"?Inter"?, sans-serif$/);

    const png = decodePng(fs.readFileSync(pngFile));
    const a = region(png, probe.rects["frame-a"]);
    const b = region(png, probe.rects["frame-b"]);
    const fallback = region(png, probe.rects.fallback);
    assert.ok(brightPixels(a) > 500, "the probe text was not drawn");
    // The same text in the same font draws the same pixels; in the fallback it does not.
    assert.equal(differingPixels(a, b), 0, "identical lines drew differently");
    const diff = differingPixels(a, fallback);
    assert.ok(diff > 500, `the frame's font looks like the fallback (${diff} pixels differ)`);
  });
});
