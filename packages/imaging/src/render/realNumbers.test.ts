// @vitest-environment jsdom
// The corpus's edge/ images, loaded and turned into RGBA as drawImage does:
// real-number values draw their structure with the default window, and a
// segmented palette draws its colours.
import fs from "node:fs";
import path from "node:path";
import * as dicomParser from "dicom-parser";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { core } from "../core";
import { corpusDir } from "../decode/testSupport";
import { attachFileLoader } from "../loader";
import { defaultViewport } from "../core/viewport";
import { colorToRgba, storedToRgba, storedToRgbaDirect } from "../pixels/toRgba";
import { FakeXhr } from "../testing/fakeXhr";
import type { Image } from "../types";
import { getDrawTable } from "./lutCache";

interface Band {
  columns: [number, number];
  value: number;
  rgb?: [number, number, number];
}
const edge = path.join(corpusDir(), "edge");
const manifest: { files: { file: string; bands?: Band[] }[] } = JSON.parse(fs.readFileSync(path.join(edge, "manifest.json"), "utf8"));
const bandsOf = (file: string) => manifest.files.find((f) => f.file === file)!.bands!;

beforeAll(() => {
  attachFileLoader(core, dicomParser);
  vi.stubGlobal("XMLHttpRequest", FakeXhr);
  const files = new Map(
    manifest.files.map((f) => [`asset://localhost${edge}/${f.file}`, new Uint8Array(fs.readFileSync(path.join(edge, f.file)))]),
  );
  FakeXhr.serve(files);
});
afterAll(() => vi.unstubAllGlobals());

/** The RGBA drawImage puts on the canvas for the image with its default viewport. */
function drawn(image: Image): Uint8ClampedArray {
  const out = new Uint8ClampedArray(image.rows * image.columns * 4);
  const table = getDrawTable(image, defaultViewport(image.columns, image.rows, image));
  const pixels = image.getPixelData();
  if (table.kind === "color") colorToRgba(pixels, table.table, out);
  else if (table.kind === "grey") storedToRgba(pixels, table.table, table.min, new Uint32Array(out.buffer));
  else storedToRgbaDirect(pixels, table.grey, new Uint32Array(out.buffer));
  return out;
}

const load = (file: string) => core.loadAndCacheImage(`wadouri:asset://localhost${edge}/${file}`);
/** The drawn RGB in the middle of a band. */
const rgbAt = (image: Image, rgba: Uint8ClampedArray, band: Band) => {
  const i = (Math.floor(image.rows / 2) * image.columns + Math.floor((band.columns[0] + band.columns[1]) / 2)) * 4;
  return [rgba[i], rgba[i + 1], rgba[i + 2]];
};

describe("images in real numbers", () => {
  it.each([
    ["pet_tiny_slope.dcm", 5.9e-8 * 32000],
    ["float_map.dcm", 0.004],
  ])("draws the bands of %s in rising greys, black to white, with the window of its full range", async (file, range) => {
    const image = await load(file);
    expect(image.windowWidth).toBeCloseTo(range, 9);
    expect(image.windowCenter).toBeCloseTo(range / 2, 9);
    const rgba = drawn(image);
    const greys = bandsOf(file).map((band) => rgbAt(image, rgba, band)[0]);
    expect(greys[0]).toBe(0);
    expect(greys[greys.length - 1]).toBeGreaterThanOrEqual(254);
    for (let i = 1; i < greys.length; i++) expect(greys[i]).toBeGreaterThan(greys[i - 1] + 40);
  });

  it("draws a segmented palette's colours (as pydicom expands its tables)", async () => {
    const image = await load("palette_segmented.dcm");
    const rgba = drawn(image);
    for (const band of bandsOf("palette_segmented.dcm")) {
      const got = rgbAt(image, rgba, band);
      got.forEach((c, k) => expect(Math.abs(c - band.rgb![k])).toBeLessThanOrEqual(1));
    }
  });
});
