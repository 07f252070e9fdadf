// Files as real sources write them, inside the real web view: a deflated data
// set draws the pixels of the same image in Explicit VR Little Endian, and a
// study with it and a corrupt one shows the first and drops the second;
// images in real numbers (a PET slope of 5.9e-8, float values up to 0.004)
// draw their structure with the default window; a segmented palette draws its
// colours; frames deflated one by one (16-bit, 1-bit segmentation) draw as
// their native twins.
//
// Each image is shown on a div made for the test at scale 1 with pixel
// replication, so the canvas holds exactly the drawn values; the files are
// read through the host (the fast byte path) as the viewer reads them.
import { after, before } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { suite } from "./backends.mjs";
import { BACKEND, REPO, hostPath, startApp } from "./harness.mjs";
import { loadStudyManually } from "./helpers.mjs";

const { describe, it } = suite(import.meta.url);

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");
const EDGE = path.join(CORPUS, "edge");
const edgeManifest = JSON.parse(fs.readFileSync(path.join(EDGE, "manifest.json"), "utf8"));
const entryOf = (file) => edgeManifest.files.find((f) => f.file === file);

const escaped = (p) => p.replace(/[%#?]/g, (c) => "%" + c.charCodeAt(0).toString(16).toUpperCase());
const assetUrl = (p) => (BACKEND === "windows" ? "https://asset.localhost/" + escaped(hostPath(p)) : "asset://localhost" + escaped(p));
const idOf = (p, frame) => "wadouri:" + assetUrl(p) + (frame === undefined ? "" : `&frame=${frame}`);

// Runs in the page: shows an image on a fresh element of its size and reads the canvas back.
const SHOW = `
const [imageId, done] = arguments;
const cs = window.cornerstone;
cs.loadAndCacheImage(imageId).then((image) => {
  const el = document.createElement("div");
  el.style.cssText = "position:fixed;left:0;top:0;z-index:2147483647;width:" + image.columns + "px;height:" + image.rows + "px";
  document.body.appendChild(el);
  try {
    cs.enable(el);
    cs.displayImage(el, image, { scale: 1, pixelReplication: true });
    const c = el.querySelector("canvas");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 4096) s += String.fromCharCode.apply(null, d.subarray(i, i + 4096));
    done({ ok: true, rgba: btoa(s), width: c.width, height: c.height,
           image: { windowCenter: image.windowCenter, windowWidth: image.windowWidth, rows: image.rows, columns: image.columns } });
  } finally {
    cs.disable(el);
    el.remove();
  }
}, (e) => done({ ok: false, message: String((e && e.message) || e) }));
`;

let app;
let tmp;
before(async () => {
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), "zel-real-files-"));
  app = await startApp();
  await app.waitFor("return !!window.cornerstone");
});
after(async () => {
  await app?.close();
  if (tmp) fs.rmSync(tmp, { recursive: true, force: true });
});

async function show(file, frame) {
  const shown = await app.executeAsync(SHOW, [idOf(file, frame)]);
  assert.ok(shown.ok, `${path.basename(file)}: ${shown.message}`);
  assert.deepEqual([shown.width, shown.height], [shown.image.columns, shown.image.rows]);
  return { ...shown, rgba: Buffer.from(shown.rgba, "base64") };
}
/** The drawn RGB in the middle of a band of columns. */
const rgbAt = (shown, band) => {
  const i = (Math.floor(shown.height / 2) * shown.width + Math.floor((band.columns[0] + band.columns[1]) / 2)) * 4;
  return [shown.rgba[i], shown.rgba[i + 1], shown.rgba[i + 2]];
};

describe("Deflated Explicit VR Little Endian", () => {
  for (const [name, frame] of [
    ["gray16", undefined],
    ["mf16", 2],
    ["rgb8", undefined],
  ]) {
    it(`draws ${name}_deflated_le.dcm${frame === undefined ? "" : ` frame ${frame}`} as the same image in Explicit VR Little Endian`, async () => {
      const deflated = await show(path.join(CORPUS, "ts", `${name}_deflated_le.dcm`), frame);
      const explicit = await show(path.join(CORPUS, "ts", `${name}_explicit_le.dcm`), frame);
      assert.deepEqual(deflated.image, explicit.image);
      assert.ok(deflated.rgba.equals(explicit.rgba), "the drawn pixels differ");
      assert.ok(new Set(deflated.rgba).size > 2, "an image with structure");
    });
  }

  it("shows a study's deflated file and drops one that does not inflate", async () => {
    const folder = path.join(tmp, "deflated-study");
    fs.mkdirSync(folder);
    fs.copyFileSync(path.join(CORPUS, "ts/gray16_deflated_le.dcm"), path.join(folder, "IM1"));
    // The same file meta, then bytes that are no deflate stream.
    const good = fs.readFileSync(path.join(CORPUS, "ts/gray16_deflated_le.dcm"));
    const metaEnd = 132 + 12 + good.readUInt32LE(140);
    fs.writeFileSync(path.join(folder, "IM2"), Buffer.concat([good.subarray(0, metaEnd), Buffer.alloc(4096, 0xff)]));
    await app.run(
      `window.__consoleErrors = [];
       const error = console.error;
       console.error = (...parts) => { window.__consoleErrors.push(parts.join(" ")); error(...parts); };`,
    );
    await loadStudyManually(app, folder);
    const shown = await app.waitFor(
      `if (location.pathname !== "/viewer") return false;
       const element = document.querySelector(".stack-viewport__element");
       const image = element && window.cornerstone.getEnabledElement(element)?.image;
       if (!image) return false;
       await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
       const canvas = element.querySelector("canvas");
       const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
       return { imageId: image.imageId, greys: new Set(data.filter((_, i) => i % 4 === 0)).size, errors: window.__consoleErrors };`,
      { timeout: 60000 },
    );
    assert.match(shown.imageId, /IM1$/);
    assert.ok(shown.greys > 2, "the image is drawn");
    assert.deepEqual(shown.errors, ["Error parsing byte stream: The deflated data set cannot be inflated: invalid block type File name: IM2"]);
  });
});

describe("images in real numbers", () => {
  for (const file of ["pet_tiny_slope.dcm", "float_map.dcm"]) {
    it(`draws the bands of ${file} in rising greys from black to white`, async () => {
      const shown = await show(path.join(EDGE, file));
      const greys = entryOf(file).bands.map((band) => rgbAt(shown, band)[0]);
      assert.equal(greys[0], 0, `greys ${greys}`);
      assert.ok(greys[greys.length - 1] >= 254, `greys ${greys}`);
      for (let i = 1; i < greys.length; i++) assert.ok(greys[i] > greys[i - 1] + 40, `greys ${greys}`);
    });
  }
});

describe("segmented palette tables", () => {
  it("draws palette_segmented.dcm in the colours its expanded tables give", async () => {
    const shown = await show(path.join(EDGE, "palette_segmented.dcm"));
    for (const band of entryOf("palette_segmented.dcm").bands) {
      const got = rgbAt(shown, band);
      assert.ok(
        got.every((c, k) => Math.abs(c - band.rgb[k]) <= 1),
        `value ${band.value}: drawn ${got}, expected ${band.rgb}`,
      );
    }
  });
});

describe("Deflated Image Frame Compression", () => {
  for (const entry of edgeManifest.files.filter((f) => f.same_as)) {
    it(`draws every frame of ${entry.file} as its native twin`, async () => {
      for (let frame = 0; frame < entry.frames; frame++) {
        const deflated = await show(path.join(EDGE, entry.file), frame);
        const native = await show(path.join(EDGE, entry.same_as), frame);
        assert.ok(deflated.rgba.equals(native.rgba), `frame ${frame} differs`);
        if (entry.pixels) {
          // A segmentation's 1 bits draw white, its 0 bits black.
          const greys = Array.from({ length: deflated.width * deflated.height }, (_, i) => deflated.rgba[i * 4]);
          assert.deepEqual(
            greys,
            entry.pixels[frame].map((b) => (b ? 255 : 0)),
          );
        }
      }
    });
  }
});
