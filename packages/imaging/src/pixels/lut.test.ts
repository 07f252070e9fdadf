import { readFileSync } from "node:fs";
import { join } from "node:path";
import { parseDicom } from "dicom-parser";
import { describe, expect, it } from "vitest";
import { corpusPath } from "../testing/corpus";
import { buildColorLut, buildGreyLut, greyValue, lookUp, type GreyParams } from "./lut";
import { storedToRgba } from "./toRgba";

const base: GreyParams = { slope: 1, intercept: 0, windowWidth: 400, windowCenter: 40, invert: false };

describe("greyscale pipeline", () => {
  it.each([
    // stored, params, expected = floor(((x*slope+intercept - c)/w + 0.5) * 255) clamped
    [40, {}, 127], // centre → 127.5
    [-160, {}, 0], // lower edge
    [240, {}, 255], // upper edge
    [239, {}, 254],
    [-1000, {}, 0],
    [5000, {}, 255],
    [1064, { intercept: -1024 }, 127],
    [100, { slope: 2, intercept: -160 }, 127],
    [40, { invert: true }, 127], // 255 - 127.5
    [-160, { invert: true }, 255],
    [240, { invert: true }, 0],
    [0, { windowWidth: 1, windowCenter: 0 }, 127],
    [1, { windowWidth: 1, windowCenter: 0 }, 255],
  ] as [number, Partial<GreyParams>, number][])("stored %d with %o → %d", (stored, change, expected) => {
    expect(greyValue(stored, { ...base, ...change })).toBe(expected);
  });

  it("uses a modality LUT in place of slope and intercept, clamping outside its range (C.11.1)", () => {
    const modalityLUT = { firstValueMapped: 10, numBitsPerEntry: 16, lut: [0, 100, 200, 300] };
    const p = { ...base, slope: 5, intercept: 7, windowCenter: 150, windowWidth: 300, modalityLUT };
    // 0 → 0, 11 → 100, 12 → 200, 99 → 300
    expect([0, 11, 12, 99].map((v) => greyValue(v, p))).toEqual([0, 85, 170, 255]);
  });

  it("uses a VOI LUT in place of the window, scaled from its entry depth to 8 bits (C.11.2.1.1)", () => {
    const voiLUT = { firstValueMapped: 0, numBitsPerEntry: 12, lut: [0, 4095, 2048] };
    const p = { ...base, voiLUT };
    expect([-5, 0, 1, 2, 9].map((v) => greyValue(v, p))).toEqual([0, 0, 255, 127, 127]);
    expect(greyValue(1, { ...p, invert: true })).toBe(0);
  });

  it("lookUp takes the first entry below the table and the last beyond it", () => {
    const t = { firstValueMapped: -2, numBitsPerEntry: 8, lut: [5, 6, 7] };
    expect([-10, -2, -1, 0, 1, 50].map((v) => lookUp(t, v))).toEqual([5, 5, 6, 7, 7, 7]);
  });

  it("the packed table and the per-pixel function agree", () => {
    const p = { ...base, slope: 0.684, intercept: 200, windowCenter: 1600, windowWidth: 2800, invert: true };
    const table = buildGreyLut(-50, 4000, p);
    const pixels = Int16Array.from([-50, 0, 1, 999, 2047, 4000]);
    const out = new Uint32Array(pixels.length);
    storedToRgba(pixels, table, -50, out);
    for (let i = 0; i < pixels.length; i++) {
      const g = greyValue(pixels[i], p);
      expect(out[i]).toBe((0xff000000 | (g << 16) | (g << 8) | g) >>> 0);
    }
  });

  it("a colour image at window 255/127 keeps its samples", () => {
    const lut = buildColorLut({ windowWidth: 255, windowCenter: 127, invert: false });
    expect(Array.from(lut)).toEqual(Array.from({ length: 256 }, (_, i) => i));
  });
});

// dcm2pnm renders PS3.3 LINEAR; the viewer draws LINEAR_EXACT with truncation.
// The corpus manifest records, per case, the histogram of (dcm2pnm − floor(LINEAR_EXACT));
// our values must give exactly that histogram.
describe("renders of the corpus", () => {
  const dir = corpusPath("render");
  const manifest = JSON.parse(readFileSync(join(dir, "manifest.json"), "utf8"));
  const cases: [string, any][] = manifest.cases.map((c: any) => [c.case, c]);
  it.each(cases)("%s", (_name, c) => {
    const ds = parseDicom(new Uint8Array(readFileSync(join(dir, c.dicom))));
    const element = ds.elements.x7fe00010;
    const signed = ds.uint16("x00280103") === 1;
    const bits = ds.uint16("x00280100");
    const n = c.rows * c.columns;
    const buf = ds.byteArray.buffer.slice(
      ds.byteArray.byteOffset + element.dataOffset,
      ds.byteArray.byteOffset + element.dataOffset + n * (bits! / 8),
    );
    const stored = bits === 8 ? new Uint8Array(buf) : signed ? new Int16Array(buf) : new Uint16Array(buf);
    const pgm = readFileSync(join(dir, c.output_pgm));
    const expected = pgm.subarray(pgm.length - n);
    const params: GreyParams = {
      slope: c.rescale_slope,
      intercept: c.rescale_intercept,
      windowCenter: c.window_center,
      windowWidth: c.window_width,
      invert: c.photometric_interpretation === "MONOCHROME1",
    };
    const histogram: Record<string, number> = {};
    for (let i = 0; i < n; i++) {
      const d = expected[i] - greyValue(stored[i], params);
      histogram[d] = (histogram[d] ?? 0) + 1;
    }
    // The manifest's floor(LINEAR_EXACT) model matches our pipeline pixel for pixel.
    expect(histogram).toEqual(c.agreement_with_formulas.linear_exact_floor.diff_histogram);
  });
});
