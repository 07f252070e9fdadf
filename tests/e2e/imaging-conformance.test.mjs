// Decoding conformance inside the real executable: every file of the corpus's
// transfer-syntax matrix is loaded through window.cornerstone.loadAndCacheImage
// (loader, file cache, decode workers, the web view's own JPEG decoder, colour
// conversion) and compared in the page with its reference pixels; the
// real-world samples load or fail with one of the loader's messages, never hang.
//
// The bytes reach the page as blob: URLs ("wadouri:blob:zel://..."), so these
// checks are about decoding alone; the asset protocol has its own tests.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { startApp, REPO } from "./harness.mjs";

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata", "corpus");
const TS = path.join(CORPUS, "ts");
const manifest = JSON.parse(fs.readFileSync(path.join(TS, "manifest.json"), "utf8"));
const realIndex = JSON.parse(fs.readFileSync(path.join(CORPUS, "real-index.json"), "utf8"));

const b64 = (file) => fs.readFileSync(file).toString("base64");
// In the page: a blob: URL holding the bytes given in base64.
const BLOB_URL = `(data) => URL.createObjectURL(new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))]))`;

// Loads every frame of one file and compares it with the reference, in the page.
// Colour wider than 8 bits is compared as the page shows it, by the top 8 bits.
// Returns { frames, maxDiff, lengths } or { error }.
const COMPARE = `
  const [file, reference, entry] = args;
  const fileUrl = (${BLOB_URL})(file);
  const refBytes = Uint8Array.from(atob(reference), (c) => c.charCodeAt(0));
  const colour = entry.samples_per_pixel !== 1;
  const bytesPerSample = entry.bits_allocated / 8;
  // The image record holds colour as 8-bit RGBA: wider stored values show by their top 8 bits.
  const colourShift = colour ? Math.max(0, (entry.bits_stored ?? entry.bits_allocated) - 8) : 0;
  const frameSamples = entry.rows * entry.columns * entry.samples_per_pixel;
  const view = (b) => {
    const signed = !colour && entry.pixel_representation === 1;
    const buf = b.slice().buffer;
    if (bytesPerSample === 1) return signed ? new Int8Array(buf) : new Uint8Array(buf);
    if (bytesPerSample === 2) return signed ? new Int16Array(buf) : new Uint16Array(buf);
    return signed ? new Int32Array(buf) : new Uint32Array(buf);
  };
  const ref = view(refBytes);
  let maxDiff = 0;
  const lengths = [];
  try {
    for (let f = 0; f < entry.number_of_frames; f++) {
      const id = "wadouri:" + fileUrl + (entry.number_of_frames > 1 ? "&frame=" + f : "");
      const image = await Promise.race([
        window.cornerstone.loadAndCacheImage(id),
        new Promise((_, reject) => setTimeout(() => reject(new Error("timeout")), 30000)),
      ]);
      const px = image.getPixelData();
      lengths.push(px.length);
      const base = f * frameSamples;
      if (colour) {
        for (let i = 0, o = 0; o < frameSamples; i += 4, o += 3) {
          for (let k = 0; k < 3; k++) maxDiff = Math.max(maxDiff, Math.abs(px[i + k] - (ref[base + o + k] >> colourShift)));
          if (px[i + 3] !== 255) maxDiff = Infinity;
        }
      } else {
        for (let i = 0; i < frameSamples; i++) maxDiff = Math.max(maxDiff, Math.abs(px[i] - ref[base + i]));
      }
    }
  } catch (e) {
    return { error: String(e && e.message !== undefined ? e.message : e) };
  }
  return { frames: lengths.length, lengths, maxDiff: maxDiff === Infinity ? "alpha" : maxDiff };
`;

const LOAD = `
  try {
    const image = await Promise.race([
      window.cornerstone.loadAndCacheImage("wadouri:" + (${BLOB_URL})(args[0])),
      new Promise((_, reject) => setTimeout(() => reject(new Error("timeout")), 30000)),
    ]);
    return { ok: true, rows: image.rows, columns: image.columns, length: image.getPixelData().length };
  } catch (e) {
    return { error: String(e && e.message !== undefined ? e.message : e) };
  }
`;

let app;
before(async () => {
  app = await startApp({});
});
after(async () => {
  await app?.stop();
});

describe("transfer-syntax matrix in the web view", () => {
  // Colour of more than 8 bits per sample is drawn from 8-bit RGBA: COMPARE
  // checks it by the top 8 bits of its reference (conformance.test.ts checks
  // every bit of the decoded samples in Node).
  for (const entry of manifest.files) {
    const file = path.join(TS, entry.file);
    if (entry.compare === "no_decoder") {
      it(`${entry.file} fails with "No decoder for transfer syntax"`, async () => {
        const got = await app.run(LOAD, [b64(file)]);
        assert.deepEqual(got, { error: "No decoder for transfer syntax " + entry.transfer_syntax_uid });
      });
    } else {
      it(`${entry.file} decodes to its reference`, async () => {
        const got = await app.run(COMPARE, [b64(file), b64(path.join(TS, entry.reference)), entry]);
        assert.equal(got.error, undefined, got.error);
        assert.equal(got.frames, entry.number_of_frames);
        const perFrame = entry.rows * entry.columns * (entry.samples_per_pixel === 1 ? 1 : 4);
        assert.deepEqual(got.lengths, new Array(entry.number_of_frames).fill(perFrame));
        const limit = entry.compare === "exact" ? 0 : entry.tolerance_max_abs;
        assert.ok(got.maxDiff <= limit, `max difference ${got.maxDiff} > ${limit}`);
      });
    }
  }
});

describe("real-world samples in the web view", () => {
  const KNOWN = [
    "The file does not contain image data.",
    "frame exceeds size of pixelData",
    "unsupported pixel format",
    "unsupported pixel format for RLE",
  ];
  const PREFIXES = ["No decoder for transfer syntax ", "No color space conversion for photometric interpretation "];
  for (const f of realIndex.files.filter((x) => x.has_pixel_data)) {
    it(`${f.file} displays or fails with a known message`, async () => {
      const got = await app.run(LOAD, [b64(path.join(CORPUS, "real", f.file))]);
      if (got.ok) {
        assert.ok(got.length >= got.rows * got.columns, JSON.stringify(got));
        return;
      }
      assert.notEqual(got.error, "timeout");
      // Files the parser rejects fail with its message (the reader drops them before the viewer).
      const known = KNOWN.includes(got.error) || PREFIXES.some((p) => got.error.startsWith(p)) || /dicomParser/.test(got.error);
      assert.ok(known, `unexpected failure: ${got.error}`);
    });
  }
});
