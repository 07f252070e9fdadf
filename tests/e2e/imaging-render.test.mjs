// The imaging kit inside the real web view: drawn grey values against the
// window formula on the corpus's reference pixels, the colour, MONOCHROME1,
// no-window and non-square-pixel rules, one request per file for frame ids,
// and failed answers (206, 404) that a later request retries.
//
// Images are shown on a div made for the test through window.cornerstone, at
// scale 1 with pixel replication, so the canvas holds exactly the drawn values.
// The drawing checks hand the file's bytes to the page as a blob: URL, so they
// test drawing alone; the fetching checks go through the asset protocol.
import { after, before } from "node:test";
import { suite } from "./backends.mjs";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { BACKEND, hostPath, startApp } from "./harness.mjs";

const { describe, it } = suite(import.meta.url);

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");
// The files the fetching checks read, each with the end of its local file URL
// written out by hand: a space, "%", "#", "&" and "=" escaped, non-ASCII text
// left to the web engine (which sends it as UTF-8).
const URL_ENDS = new Map([
  ["fast mf16 100%.dcm", "fast%20mf16%20100%25.dcm"],
  ["fast-later#1.dcm", "fast-later%231.dcm"],
  ["Tomograf\u00eda mf16.dcm", "Tomograf\u00eda%20mf16.dcm"],
  ["later.dcm", "later.dcm"],
  ["partial a&b=c.dcm", "partial%20a%26b%3Dc.dcm"],
]);
// The local file URL of one of them: "asset://localhost/..." on Linux, the
// https form with the drive-letter path on Windows. The temporary folder's
// path needs no escape (checked), so every escape is in the ends above.
function assetUrl(file) {
  const folder = hostPath(path.dirname(file));
  assert.match(folder, BACKEND === "windows" ? /^[A-Z]:(\\[\w.-]+)+$/ : /^(\/[\w.-]+)+$/, "a folder path with nothing to escape");
  const end = URL_ENDS.get(path.basename(file));
  assert.ok(end, `a written URL for ${path.basename(file)}`);
  return BACKEND === "windows" ? `https://asset.localhost/${folder}\\${end}` : `asset://localhost${folder}/${end}`;
}
// The loader's first request of a file it has no header for: its first MiB.
const FIRST_READ = `bytes=0-${1024 * 1024 - 1}`;
const idOf = (p, frame) => "wadouri:" + assetUrl(p) + (frame === undefined ? "" : `&frame=${frame}`);

// Runs in the page: shows an image on a fresh element and reads the canvas back.
const SHOW = `
const [imageId, width, height, viewport, done] = arguments;
const el = document.createElement("div");
el.style.cssText = "position:fixed;left:0;top:0;z-index:2147483647;width:" + width + "px;height:" + height + "px";
document.body.appendChild(el);
const cs = window.cornerstone;
cs.enable(el);
cs.loadAndCacheImage(imageId).then((image) => {
  cs.displayImage(el, image, viewport || undefined);
  const c = el.querySelector("canvas");
  const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
  let s = "";
  for (let i = 0; i < d.length; i += 4096) s += String.fromCharCode.apply(null, d.subarray(i, i + 4096));
  const { windowCenter, windowWidth, invert, color, minPixelValue, maxPixelValue, slope, intercept } = image;
  done({ ok: true, rgba: btoa(s), width: c.width, height: c.height, viewport: cs.getViewport(el),
         image: { windowCenter, windowWidth, invert, color, minPixelValue, maxPixelValue, slope, intercept } });
}, (e) => done({ ok: false, status: e && e.status, message: String((e && e.message) || e) }))
  .finally(() => { cs.disable(el); el.remove(); });
`;

// Counts requests per URL with the byte range each asks for (null for the
// whole file), and can make the next whole-file request for a URL ask for a
// byte range instead.
const INSTRUMENT = `
if (!window.__xhrLog) {
  window.__xhrLog = [];
  window.__xhrRanges = [];
  window.__rangeOnce = new Set();
  const open = XMLHttpRequest.prototype.open;
  const send = XMLHttpRequest.prototype.send;
  const setRequestHeader = XMLHttpRequest.prototype.setRequestHeader;
  XMLHttpRequest.prototype.open = function (method, url) {
    this.__url = String(url);
    this.__range = null;
    window.__xhrLog.push(this.__url);
    return open.apply(this, arguments);
  };
  XMLHttpRequest.prototype.setRequestHeader = function (name, value) {
    if (String(name).toLowerCase() === "range") this.__range = String(value);
    return setRequestHeader.apply(this, arguments);
  };
  XMLHttpRequest.prototype.send = function () {
    if (this.__range === null && window.__rangeOnce.delete(this.__url)) this.setRequestHeader("Range", "bytes=0-99");
    window.__xhrRanges.push([this.__url, this.__range]);
    return send.apply(this, arguments);
  };
}
`;

const LOAD = `
const [ids, done] = arguments;
Promise.allSettled(ids.map((id) => window.cornerstone.loadAndCacheImage(id))).then((results) =>
  done(results.map((r) => r.status === "fulfilled"
    ? { ok: true, pixels: Array.from(r.value.getPixelData()) }
    : { ok: false, status: r.reason && r.reason.status })));
`;

const BLOB = `
const [base64] = arguments;
const bin = atob(base64);
const bytes = new Uint8Array(bin.length);
for (let i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
return "wadouri:" + URL.createObjectURL(new Blob([bytes], { type: "application/dicom" }));
`;
/** An image id for the file's bytes, served from the page itself. */
const blobId = (file) => app.execute(BLOB, [fs.readFileSync(file).toString("base64")]);

const readInt16 = (file) => {
  const b = fs.readFileSync(file);
  return new Int16Array(b.buffer, b.byteOffset, b.length / 2);
};
const greysOf = (shown) => {
  const rgba = Buffer.from(shown.rgba, "base64");
  const g = new Array(rgba.length / 4);
  for (let i = 0; i < g.length; i++) g[i] = rgba[i * 4];
  return g;
};
/** The drawing rule: floor of ((x·slope + intercept − c)/w + 0.5)·255, inverted for MONOCHROME1, clamped. */
const drawn = (x, { slope, intercept, c, w, invert }) => {
  let v = ((x * slope + intercept - c) / w + 0.5) * 255;
  if (invert) v = 255 - v;
  v = Math.floor(v);
  return v < 0 ? 0 : v > 255 ? 255 : v;
};
const atScaleOne = { scale: 1, pixelReplication: true };

let app;
let tmp;
before(async () => {
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), "zel-imaging-"));
  app = await startApp();
  await app.waitFor("return !!window.cornerstone");
  await app.execute(INSTRUMENT);
});
after(async () => {
  await app?.close();
  if (tmp) fs.rmSync(tmp, { recursive: true, force: true });
});

function copyWith(source, name, changes) {
  const target = path.join(tmp, name);
  fs.copyFileSync(source, target);
  for (const change of changes) execFileSync("dcmodify", ["-nb", ...change, target]);
  return target;
}

describe("drawing", () => {
  const gray16 = readInt16(path.join(CORPUS, "ts/gray16_explicit_le.pixels.raw"));

  for (const [name, file, c, w, invert] of /** @type {[string, string, number, number, boolean][]} */ ([
    ["the file's first window", "render/ct_file_window.dcm", 40, 400, false],
    ["MONOCHROME1 inverted", "render/ct_monochrome1_file_window.dcm", 40, 400, true],
  ])) {
    it(`draws the window formula on the reference pixels: ${name}`, async () => {
      const shown = await app.executeAsync(SHOW, [await blobId(path.join(CORPUS, file)), 128, 128, atScaleOne]);
      assert.ok(shown.ok, shown.message);
      assert.deepEqual([shown.image.windowCenter, shown.image.windowWidth, shown.image.invert], [c, w, invert]);
      const expected = Array.from(gray16, (x) => drawn(x, { slope: 1, intercept: -1024, c, w, invert }));
      assert.deepEqual(greysOf(shown), expected);
    });
  }

  it("windows a file without window values over its full rescaled range", async () => {
    const shown = await app.executeAsync(SHOW, [await blobId(path.join(CORPUS, "ts/gray16_explicit_le.dcm")), 128, 128, atScaleOne]);
    assert.ok(shown.ok, shown.message);
    let min = Infinity;
    let max = -Infinity;
    for (const v of gray16) {
      min = Math.min(min, v);
      max = Math.max(max, v);
    }
    const low = min - 1024;
    const high = max - 1024;
    assert.deepEqual([shown.image.windowWidth, shown.image.windowCenter], [high - low, (high + low) / 2]);
    const p = { slope: 1, intercept: -1024, c: (high + low) / 2, w: high - low, invert: false };
    assert.deepEqual(
      greysOf(shown),
      Array.from(gray16, (x) => drawn(x, p)),
    );
    // The extremes reach both ends of the grey scale.
    assert.equal(Math.min(...greysOf(shown)), 0);
    assert.equal(Math.max(...greysOf(shown)), 255);
  });

  it("shows a colour image at window 255/127 whatever the file says, samples unchanged", async () => {
    const file = copyWith(path.join(CORPUS, "ts/rgb8_explicit_le.dcm"), "rgb_window.dcm", [
      ["-i", "(0028,1050)=40"],
      ["-i", "(0028,1051)=400"],
    ]);
    const shown = await app.executeAsync(SHOW, [await blobId(file), 100, 100, atScaleOne]);
    assert.ok(shown.ok, shown.message);
    assert.deepEqual([shown.image.windowWidth, shown.image.windowCenter, shown.image.color], [255, 127, true]);
    const reference = fs.readFileSync(path.join(CORPUS, "ts/rgb8_explicit_le.pixels.raw"));
    const rgba = Buffer.from(shown.rgba, "base64");
    const rgb = Buffer.alloc(reference.length);
    for (let i = 0, j = 0; i < rgba.length; i += 4) {
      rgb[j++] = rgba[i];
      rgb[j++] = rgba[i + 1];
      rgb[j++] = rgba[i + 2];
    }
    assert.ok(rgb.equals(reference));
  });

  // The same image coded losslessly draws the same canvas as its native form.
  for (const [file, native, size] of /** @type {[string, string, number][]} */ ([
    ["ts/gray16_htj2k_lossless.dcm", "ts/gray16_explicit_le.dcm", 128],
    ["ts/rgb8_htj2k_lossless.dcm", "ts/rgb8_explicit_le.dcm", 100],
    ["ts/gray16_jxl_lossless.dcm", "ts/gray16_explicit_le.dcm", 128],
    ["ts/rgb8_jxl_lossless.dcm", "ts/rgb8_explicit_le.dcm", 100],
  ])) {
    it(`draws ${path.basename(file)} as ${path.basename(native)}`, async () => {
      const coded = await app.executeAsync(SHOW, [await blobId(path.join(CORPUS, file)), size, size, atScaleOne]);
      const plain = await app.executeAsync(SHOW, [await blobId(path.join(CORPUS, native)), size, size, atScaleOne]);
      assert.ok(coded.ok && plain.ok, coded.message ?? plain.message);
      assert.deepEqual(coded.image, plain.image);
      const drawnCoded = Buffer.from(coded.rgba, "base64");
      // A whole canvas with a picture on it, not two blank ones.
      assert.equal(drawnCoded.length, size * size * 4);
      assert.ok(new Set(drawnCoded).size > 4);
      assert.ok(drawnCoded.equals(Buffer.from(plain.rgba, "base64")), "the drawn pixels differ");
    });
  }

  it("fits non-square pixels at their true aspect", async () => {
    // Rows 1 mm apart, columns 0.5 mm: the 128² image is twice as tall as wide.
    const file = copyWith(path.join(CORPUS, "ts/gray16_explicit_le.dcm"), "nonsquare.dcm", [["-m", "(0028,0030)=1.0\\0.5"]]);
    // A window far below every value draws the whole image white.
    const shown = await app.executeAsync(SHOW, [
      await blobId(file),
      300,
      300,
      { pixelReplication: true, voi: { windowCenter: -1e6, windowWidth: 1 } },
    ]);
    assert.ok(shown.ok, shown.message);
    assert.equal(shown.viewport.scale, 300 / 128 / 2);
    const g = greysOf(shown);
    let x0 = 300,
      x1 = -1,
      y0 = 300,
      y1 = -1;
    for (let y = 0; y < 300; y++) {
      for (let x = 0; x < 300; x++) {
        if (g[y * 300 + x] !== 255) continue;
        x0 = Math.min(x0, x);
        x1 = Math.max(x1, x);
        y0 = Math.min(y0, y);
        y1 = Math.max(y1, y);
      }
    }
    assert.deepEqual([x0, x1 + 1, y0, y1 + 1], [75, 225, 0, 300]);
  });
});

describe("reading through the host's fast byte path", () => {
  it("reads a file for two ids that differ only in the frame with no request of the protocol", async () => {
    const file = path.join(tmp, "fast mf16 100%.dcm");
    fs.copyFileSync(path.join(CORPUS, "ts/mf16_explicit_le.dcm"), file);
    assert.equal(await app.execute("return typeof window.__ZEL_READ_BYTES__"), "function");
    const [first, fourth] = await app.executeAsync(LOAD, [[idOf(file), idOf(file, 3)]]);
    assert.ok(first.ok && fourth.ok);
    const log = await app.execute("return window.__xhrLog");
    assert.equal(log.filter((u) => u === assetUrl(file)).length, 0);
    const reference = readInt16(path.join(CORPUS, "ts/mf16_explicit_le.pixels.raw"));
    const frame = 128 * 128;
    assert.deepEqual(first.pixels, Array.from(reference.subarray(0, frame)));
    assert.deepEqual(fourth.pixels, Array.from(reference.subarray(3 * frame, 4 * frame)));
  });

  it("fails with the host's error for a missing file and loads it when asked again once it exists", async () => {
    const file = path.join(tmp, "fast-later#1.dcm");
    const failure = await app.executeAsync(
      `const [id, done] = arguments;
       window.cornerstone.loadAndCacheImage(id).then(() => done("loaded"), (e) => done(String(e && e.message)));`,
      [idOf(file)],
    );
    assert.equal(failure, "no such file");
    fs.copyFileSync(path.join(CORPUS, "ts/gray16_explicit_le.dcm"), file);
    const [found] = await app.executeAsync(LOAD, [[idOf(file)]]);
    assert.ok(found.ok);
    assert.deepEqual(found.pixels, Array.from(readInt16(path.join(CORPUS, "ts/gray16_explicit_le.pixels.raw"))));
  });
});

// Without the fast byte path the loader falls back to requests of the local file protocol.
describe("fetching through the local file protocol", () => {
  let app;
  before(async () => {
    app = await startApp({ env: { ZEL_NO_WEB_EXTENSION: "1" } });
    await app.waitFor("return !!window.cornerstone");
    await app.execute(INSTRUMENT);
  });
  after(async () => {
    await app?.close();
  });

  it("reads a file once for two ids that differ only in the frame, header and frames in its first read", async () => {
    // The file is smaller than the loader's first read (1 MiB): one request brings all of it.
    const file = path.join(tmp, "Tomograf\u00eda mf16.dcm");
    fs.copyFileSync(path.join(CORPUS, "ts/mf16_explicit_le.dcm"), file);
    const [first, fourth] = await app.executeAsync(LOAD, [[idOf(file), idOf(file, 3)]]);
    assert.ok(first.ok && fourth.ok);
    const ranges = (await app.execute("return window.__xhrRanges")).filter(([u]) => u === assetUrl(file)).map(([, r]) => r);
    const frame = 128 * 128;
    assert.deepEqual(ranges, [FIRST_READ]);
    const reference = readInt16(path.join(CORPUS, "ts/mf16_explicit_le.pixels.raw"));
    assert.deepEqual(first.pixels, Array.from(reference.subarray(0, frame)));
    assert.deepEqual(fourth.pixels, Array.from(reference.subarray(3 * frame, 4 * frame)));
  });

  it("fails on 404 and loads the file when asked again once it exists", async () => {
    const file = path.join(tmp, "later.dcm");
    const [missing] = await app.executeAsync(LOAD, [[idOf(file)]]);
    assert.deepEqual(missing, { ok: false, status: 404 });
    fs.copyFileSync(path.join(CORPUS, "ts/gray16_explicit_le.dcm"), file);
    const [found] = await app.executeAsync(LOAD, [[idOf(file)]]);
    assert.ok(found.ok);
    assert.deepEqual(found.pixels, Array.from(readInt16(path.join(CORPUS, "ts/gray16_explicit_le.pixels.raw"))));
  });

  it("fails on a 206 partial answer to a whole-file request and a later request tries again", async () => {
    // Encapsulated pixel data is read whole, after the header: a file larger
    // than the first read (trailing padding after its pixel data) needs that second request.
    const file = path.join(tmp, "partial a&b=c.dcm");
    const padding = Buffer.alloc(12 + 1200 * 1024);
    padding.writeUInt16LE(0xfffc, 0);
    padding.writeUInt16LE(0xfffc, 2);
    padding.write("OB", 4, "latin1");
    padding.writeUInt32LE(1200 * 1024, 8);
    fs.writeFileSync(file, Buffer.concat([fs.readFileSync(path.join(CORPUS, "ts/mf16_rle.dcm")), padding]));
    await app.execute("window.__rangeOnce.add(arguments[0])", [assetUrl(file)]);
    const [partial] = await app.executeAsync(LOAD, [[idOf(file)]]);
    assert.deepEqual(partial, { ok: false, status: 206 });
    const [whole] = await app.executeAsync(LOAD, [[idOf(file)]]);
    assert.ok(whole.ok);
    const ranges = (await app.execute("return window.__xhrRanges")).filter(([u]) => u === assetUrl(file)).map(([, r]) => r);
    // Each load: the first MiB (the protocol answers it in parts), then the whole file.
    const head = (r) => r !== null && r.endsWith(`-${1024 * 1024 - 1}`);
    assert.equal(ranges[0], FIRST_READ);
    assert.deepEqual(
      ranges.filter((r) => !head(r)),
      ["bytes=0-99", null],
    );
    const secondLoad = ranges.indexOf("bytes=0-99") + 1;
    assert.equal(ranges[secondLoad], FIRST_READ);
    assert.ok(ranges.slice(secondLoad, -1).every(head));
  });
});
