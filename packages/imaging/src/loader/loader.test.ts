// @vitest-environment jsdom
import * as dicomParser from "dicom-parser";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { core } from "../core";
import { EVENTS, events } from "../events";
import { concat, DEFLATED, fileMeta, imageFile, type ElementEntry, writeDicom } from "../testing/dicomWriter";
import { parseWith } from "../parse";
import { enhancedFile } from "../testing/enhancedFile";
import { FakeXhr, flush } from "../testing/fakeXhr";
import { attachFileLoader } from ".";
import { FIRST_READ_BYTES, fileCache, getLoadedDataSet, rememberFileHeader, rememberWholeFile } from "./fileCache";
import { buildGreyLut } from "../pixels/lut";

let n = 0;
const uniqueUrl = () => `asset://localhost/tmp/file${++n}.dcm`;

function collect(type: string) {
  const seen: any[] = [];
  const listener = (e: Event) => seen.push((e as CustomEvent).detail);
  events.addEventListener(type, listener);
  return { seen, stop: () => events.removeEventListener(type, listener) };
}

beforeAll(() => attachFileLoader(core, dicomParser));
beforeEach(() => {
  FakeXhr.requests = [];
  FakeXhr.server = undefined;
  vi.stubGlobal("XMLHttpRequest", FakeXhr);
});
afterEach(() => vi.unstubAllGlobals());

const fourFrames = imageFile({
  rows: 2,
  columns: 2,
  frames: 4,
  signed: true,
  pixels: [0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, -30, 31, 32, 33],
});

describe("fetching", () => {
  it("fetches a multi-frame file once for two frame ids and reads each frame", async () => {
    const url = uniqueUrl();
    const first = core.loadAndCacheImage(`wadouri:${url}`);
    const fourth = core.loadAndCacheImage(`wadouri:${url}&frame=3`);
    await flush();
    expect(FakeXhr.requests.map((r) => [r.method, r.url, r.responseType])).toEqual([["GET", url, "arraybuffer"]]);
    FakeXhr.requests[0].respond(200, fourFrames);
    const [a, d] = await Promise.all([first, fourth]);
    expect(Array.from(a.getPixelData())).toEqual([0, 1, 2, 3]);
    expect(Array.from(d.getPixelData())).toEqual([-30, 31, 32, 33]);
    expect(d.imageId).toBe(`wadouri:${url}&frame=3`);
    // A third frame later comes from the file cache, and a repeated id from the image cache.
    const second = await core.loadAndCacheImage(`wadouri:${url}&frame=1`);
    expect(Array.from(second.getPixelData())).toEqual([10, 11, 12, 13]);
    expect(await core.loadAndCacheImage(`wadouri:${url}&frame=3`)).toBe(d);
    expect(FakeXhr.requests).toHaveLength(1);
  });

  it.each([
    ["206", (r: FakeXhr) => r.respond(206, fourFrames)],
    ["404", (r: FakeXhr) => r.respond(404, new Uint8Array(0))],
    ["a network error", (r: FakeXhr) => r.networkError()],
  ])("fails on %s, raises image-load-failed, and a later request tries again", async (_what, answer) => {
    const url = uniqueUrl();
    const id = `wadouri:${url}&frame=2`;
    const failed = collect(EVENTS.IMAGE_LOAD_FAILED);
    const attempt = core.loadAndCacheImage(id);
    await flush();
    const request = FakeXhr.requests[0];
    answer(request);
    await expect(attempt).rejects.toBe(request);
    expect(failed.seen).toEqual([{ imageId: id, error: request }]);
    failed.stop();

    const loaded = collect(EVENTS.IMAGE_LOADED);
    const retry = core.loadAndCacheImage(id);
    await flush();
    expect(FakeXhr.for(url)).toHaveLength(2);
    FakeXhr.requests[1].respond(200, fourFrames);
    const image = await retry;
    expect(Array.from(image.getPixelData())).toEqual([20, 21, 22, 23]);
    expect(loaded.seen).toEqual([{ image }]);
    loaded.stop();
  });

  it("reports progress, with percentComplete only when the size is known", async () => {
    const url = uniqueUrl();
    const progress = collect(EVENTS.IMAGE_LOAD_PROGRESS);
    const load = core.loadAndCacheImage(`wadouri:${url}`);
    await flush();
    const r = FakeXhr.requests[0];
    r.progress(100, 0, false);
    r.progress(1, 3, true);
    r.respond(200, fourFrames);
    await load;
    progress.stop();
    const id = `wadouri:${url}`;
    expect(progress.seen).toEqual([
      { url, imageId: id, loaded: 100, total: 0 },
      { url, imageId: id, loaded: 1, total: 3, percentComplete: 33 },
      { url, imageId: id, loaded: fourFrames.length, total: fourFrames.length, percentComplete: 100 },
    ]);
  });

  it.each([
    ["bytes that are not DICOM", new Uint8Array(300), /DICM prefix not found/],
    ["an empty answer", new Uint8Array(0), /./],
  ])("fails with the parser's message for %s", async (_what, bytes, message) => {
    const load = core.loadAndCacheImage(`wadouri:${uniqueUrl()}`);
    await flush();
    FakeXhr.requests[0].respond(200, bytes);
    await expect(load).rejects.toThrow(message);
  });

  it("fails with the image-data message when the file has no pixel data", async () => {
    const { writeDicom } = await import("../testing/dicomWriter");
    const sr = writeDicom([["00080016", "UI", "1.2.840.10008.5.1.4.1.1.88.11"]]);
    const load = core.loadAndCacheImage(`wadouri:${uniqueUrl()}`);
    await flush();
    FakeXhr.requests[0].respond(200, sr);
    await expect(load).rejects.toThrow("The file does not contain image data.");
  });

  it("fails on a frame past the end of the pixel data", async () => {
    const load = core.loadAndCacheImage(`wadouri:${uniqueUrl()}&frame=4`);
    await flush();
    FakeXhr.requests[0].respond(200, fourFrames);
    await expect(load).rejects.toThrow("frame exceeds size of pixelData");
  });
});

describe("fetching through the host's fast byte path", () => {
  const g = globalThis as { __ZEL_READ_BYTES__?: unknown };
  afterEach(() => delete g.__ZEL_READ_BYTES__);

  /** A stand-in for the page's fast path over `bytes`, recording each read. */
  function serve(bytes: Uint8Array, asked: [string, number, number | undefined][], fail?: () => string | undefined) {
    g.__ZEL_READ_BYTES__ = async (path: string, offset = 0, length?: number) => {
      asked.push([path, offset, length]);
      const error = fail?.();
      if (error) throw new Error(error);
      const end = length === undefined ? bytes.length : Math.min(bytes.length, offset + length);
      return { buffer: bytes.slice(offset, end).buffer, size: bytes.length };
    };
  }

  it("reads the path the id's file URL names, once per file, with no XHR", async () => {
    const asked: [string, number, number | undefined][] = [];
    serve(fourFrames, asked);
    const url = `asset://localhost/tmp/a%231/b%3Fc%2541/f${++n}`;
    const progress = collect(EVENTS.IMAGE_LOAD_PROGRESS);
    const [a, d] = await Promise.all([core.loadAndCacheImage(`wadouri:${url}`), core.loadAndCacheImage(`wadouri:${url}&frame=3`)]);
    progress.stop();
    expect(Array.from(a.getPixelData())).toEqual([0, 1, 2, 3]);
    expect(Array.from(d.getPixelData())).toEqual([-30, 31, 32, 33]);
    expect(asked.length).toBeGreaterThan(0);
    expect(new Set(asked.map(([path]) => path))).toEqual(new Set([`/tmp/a#1/b?c%41/f${n}`]));
    expect(FakeXhr.requests).toEqual([]);
    expect(progress.seen).toHaveLength(asked.length);
    expect(progress.seen.every((p) => p.url === url && p.percentComplete === 100)).toBe(true);
  });

  it("fails with the host's error, raises image-load-failed, and a later request tries again", async () => {
    let error: string | undefined = "no such file";
    serve(fourFrames, [], () => error);
    const id = `wadouri:${uniqueUrl()}&frame=1`;
    const failed = collect(EVENTS.IMAGE_LOAD_FAILED);
    await expect(core.loadAndCacheImage(id)).rejects.toThrow("no such file");
    failed.stop();
    expect(failed.seen).toHaveLength(1);
    error = undefined;
    expect(Array.from((await core.loadAndCacheImage(id)).getPixelData())).toEqual([10, 11, 12, 13]);
  });
});

async function loadBytes(bytes: Uint8Array, suffix = "") {
  const load = core.loadAndCacheImage(`wadouri:${uniqueUrl()}${suffix}`);
  await flush();
  FakeXhr.requests[FakeXhr.requests.length - 1].respond(200, bytes);
  return load;
}

describe("image record", () => {
  const grey = (extra: any[], pixels = [-100, 0, 50, 400], signed = true) => imageFile({ rows: 2, columns: 2, signed, pixels, extra });

  it.each([
    [
      "the file's first window values",
      grey([
        ["00281050", "DS", "40\\-600"],
        ["00281051", "DS", "400\\1500"],
      ]),
      40,
      400,
    ],
    // no window: full range of (min, max) × slope + intercept = (-100, 400) × 2 − 1024
    [
      "the full rescaled range without a window",
      grey([
        ["00281053", "DS", "2"],
        ["00281052", "DS", "-1024"],
      ]),
      -724,
      1000,
    ],
    ["the full range when only a centre is given", grey([["00281050", "DS", "7"]]), 150, 500],
    // A range far below 1 stays as it is: a window of width 1 would draw it black.
    [
      "the full rescaled range of a tiny slope, in real numbers",
      grey([["00281053", "DS", "5.9E-08"]], [0, 1000, 2000, 3000], false),
      (3000 * 5.9e-8) / 2,
      3000 * 5.9e-8,
    ],
    [
      "255/127 for colour whatever the file says",
      imageFile({
        rows: 1,
        columns: 2,
        samplesPerPixel: 3,
        photometric: "RGB",
        bitsAllocated: 8,
        pixels: [1, 2, 3, 4, 5, 6],
        extra: [
          ["00281050", "DS", "40"],
          ["00281051", "DS", "400"],
        ],
      }),
      127,
      255,
    ],
    // A uniform image's range is empty: a window of width 1 starting at its value.
    ["a width of 1 from the value of a uniform image", grey([], [7, 7, 7, 7]), 7.5, 1],
    [
      "a width of 1 from the rescaled value of a uniform image",
      grey(
        [
          ["00281053", "DS", "2"],
          ["00281052", "DS", "-1024"],
        ],
        [12, 12, 12, 12],
      ),
      -999.5,
      1,
    ],
    [
      "a stored width below 1 as 1, around the stored centre",
      grey([
        ["00281050", "DS", "40"],
        ["00281051", "DS", "0"],
      ]),
      40,
      1,
    ],
  ])("takes %s", async (_what, bytes, center, width) => {
    const image = await loadBytes(bytes);
    expect([image.windowCenter, image.windowWidth]).toEqual([center, width]);
  });

  it.each([
    ["MONOCHROME1", 255],
    ["MONOCHROME2", 0],
  ])("draws a uniform %s image of zeros in one grey (%i)", async (photometric, expected) => {
    const bytes = imageFile({ rows: 10, columns: 5, pixels: new Array(50).fill(0), photometric });
    const image = await loadBytes(bytes);
    const lut = buildGreyLut(image.minPixelValue, image.maxPixelValue, { ...image, invert: image.invert });
    expect(Array.from(lut, (word) => word & 0xff)).toEqual([expected]);
  });

  it("fills every field from the file and the decoded pixels", async () => {
    const image = await loadBytes(
      grey([
        ["00280030", "DS", "0.5\\0.25"],
        ["00281053", "DS", "2"],
        ["00281052", "DS", "-1024"],
        ["00280004", "CS", "MONOCHROME1"],
      ]),
    );
    expect(image).toMatchObject({
      rows: 2,
      columns: 2,
      height: 2,
      width: 2,
      rowPixelSpacing: 0.5,
      columnPixelSpacing: 0.25,
      slope: 2,
      intercept: -1024,
      color: false,
      invert: true,
      minPixelValue: -100,
      maxPixelValue: 400,
      sizeInBytes: 8,
      photometricInterpretation: "MONOCHROME1",
      modalityLUT: undefined,
      voiLUT: undefined,
    });
    expect(image.getPixelData()).toBeInstanceOf(Int16Array);
  });

  it("gives colour images as RGBA with computed extremes", async () => {
    const image = await loadBytes(
      imageFile({ rows: 1, columns: 2, samplesPerPixel: 3, photometric: "RGB", bitsAllocated: 8, pixels: [1, 2, 3, 4, 5, 250] }),
    );
    expect(image.color).toBe(true);
    expect(Array.from(image.getPixelData())).toEqual([1, 2, 3, 255, 4, 5, 250, 255]);
    expect([image.minPixelValue, image.maxPixelValue, image.sizeInBytes]).toEqual([1, 250, 8]);
  });

  const lutItem = (descriptor: number[], data: number[]) => [
    ["00283002", "US", descriptor],
    ["00283006", "OW", new Uint8Array(new Uint16Array(data).buffer)],
  ];

  it.each([
    ["1.2.840.10008.5.1.4.1.1.2", true],
    ["1.2.840.10008.5.1.4.1.1.12.1", false],
    ["1.2.840.10008.5.1.4.1.1.12.2.1", false],
  ])("SOP class %s uses the modality LUT: %s", async (sopClass, used) => {
    const image = await loadBytes(
      grey(
        [
          ["00080016", "UI", sopClass],
          ["00283000", "SQ", [lutItem([4, 0, 16], [10, 20, 30, 40])]],
          ["00283010", "SQ", [lutItem([0, 5, 12], [1, 2])]],
        ],
        [0, 1, 2, 3],
        false,
      ),
    );
    if (used) expect(image.modalityLUT).toMatchObject({ firstValueMapped: 0, numBitsPerEntry: 16, lut: [10, 20, 30, 40] });
    else expect(image.modalityLUT).toBeUndefined();
    // A descriptor of 0 entries means 65536, more than the two words given: the table is ignored.
    expect(image.voiLUT).toBeUndefined();
  });

  it("reads a VOI LUT's first item, signed first value for signed pixels", async () => {
    const image = await loadBytes(grey([["00283010", "SQ", [lutItem([3, 0xff9c, 12], [0, 2048, 4095]), lutItem([1, 0, 8], [9])]]]));
    expect(image.voiLUT).toMatchObject({ firstValueMapped: -100, numBitsPerEntry: 12, lut: [0, 2048, 4095] });
  });
});

describe("metadata", () => {
  it("answers modules from the loaded file, nothing for an unknown file", async () => {
    const bytes = imageFile({
      rows: 1,
      columns: 1,
      pixels: [0],
      extra: [
        ["00100010", "PN", "Doe^John^^Dr"],
        ["00200011", "IS", "4"],
        ["00200013", "IS", "x"],
        ["00200037", "DS", "1\\0\\0\\0\\1\\0"],
        ["00201041", "DS", "-12.5"],
        ["00181063", "DS", "30"],
        ["00282110", "CS", "01"],
        ["00282112", "DS", "10"],
        ["00080020", "DA", "19990405"],
      ],
    });
    const url = uniqueUrl();
    const load = core.loadAndCacheImage(`wadouri:${url}&frame=0`);
    await flush();
    FakeXhr.requests[0].respond(200, bytes);
    await load;
    const id = `wadouri:${url}`;
    expect(core.metaData.get("patientModule", id)).toMatchObject({ patientName: "Doe^John^^Dr" });
    expect(core.metaData.get("generalSeriesModule", id).seriesNumber).toBe(4);
    expect(core.metaData.get("generalImageModule", id)).toMatchObject({
      instanceNumber: NaN,
      lossyImageCompression: "01",
      lossyImageCompressionRatio: 10,
      lossyImageCompressionMethod: undefined,
    });
    expect(core.metaData.get("imagePlaneModule", id)).toMatchObject({
      rowCosines: [1, 0, 0],
      columnCosines: [0, 1, 0],
      sliceLocation: -12.5,
      sliceThickness: undefined,
      rows: 1,
      columns: 1,
    });
    expect(core.metaData.get("cineModule", id)).toEqual({ frameTime: 30 });
    expect(core.metaData.get("ultrasoundRegionModule", id)).toEqual({ regions: [] });
    expect(core.metaData.get("generalStudyModule", id).studyDate).toBe("19990405");
    expect(core.metaData.get("patientModule", `wadouri:${uniqueUrl()}`)).toBeUndefined();
  });
});

describe("calibration and cine attributes", () => {
  it("reads Imager Pixel Spacing, the cine rates and each ultrasound region with its physical deltas", async () => {
    const region = (x0: number, x1: number, delta: number): ElementEntry[] => [
      ["00186012", "US", 1],
      ["00186018", "UL", x0],
      ["0018601a", "UL", 10],
      ["0018601c", "UL", x1],
      ["0018601e", "UL", 90],
      ["00186024", "US", 3],
      ["00186026", "US", 3],
      ["0018602c", "FD", delta],
      ["0018602e", "FD", delta * 2],
    ];
    const bytes = imageFile({
      rows: 1,
      columns: 1,
      pixels: [0],
      extra: [
        ["00181164", "DS", "0.2\\0.25"],
        ["00181065", "DS", "0\\40\\60"],
        ["00082144", "IS", "25"],
        ["00180040", "IS", "30"],
        ["00186011", "SQ", [region(0, 49, 0.01), region(50, 99, 0.02), [["00186012", "US", 1]]]],
      ],
    });
    const url = uniqueUrl();
    const load = core.loadAndCacheImage(`wadouri:${url}`);
    await flush();
    FakeXhr.requests[0].respond(200, bytes);
    await load;
    const id = `wadouri:${url}`;
    expect(core.metaData.get("imagePlaneModule", id)).toMatchObject({ imagerPixelSpacing: [0.2, 0.25], pixelSpacing: undefined });
    expect(core.metaData.get("cineModule", id)).toEqual({
      frameTime: undefined,
      frameTimeVector: [0, 40, 60],
      recommendedDisplayFrameRate: 25,
      cineRate: 30,
    });
    // The item without its bounds is left out.
    expect(core.metaData.get("ultrasoundRegionModule", id).regions).toEqual([
      { x0: 0, y0: 10, x1: 49, y1: 90, spatialFormat: 1, unitsX: 3, unitsY: 3, deltaX: 0.01, deltaY: 0.02 },
      { x0: 50, y0: 10, x1: 99, y1: 90, spatialFormat: 1, unitsX: 3, unitsY: 3, deltaX: 0.02, deltaY: 0.04 },
    ]);
  });
});

describe("enhanced multi-frame files", () => {
  // Four 2×2 frames whose stored values differ per frame; the rescale and the
  // window are shared except where a frame gives its own.
  const frames = [0, 1, 2, 3].map((k) => [k * 100, k * 100 + 1, k * 100 + 2, k * 100 + 3]);
  const enhanced = enhancedFile({
    rows: 2,
    columns: 2,
    frames,
    shared: { spacing: [0.5, 0.75], thickness: 2.5, orientation: [1, 0, 0, 0, 1, 0], slope: 2, intercept: -1024, center: [40], width: [400] },
    perFrame: [
      { position: [0, 0, -10] },
      { position: [0, 0, -7.5] },
      { position: [0, 0, -5], center: [300], width: [1500], spacing: [0.25, 0.25] },
      { position: [-2.5, 0, 0], orientation: [0, 1, 0, 0, 0, -1], intercept: 0, slope: 1 },
    ],
    // Top-level values an enhanced file should not carry: the groups win over them.
    extra: [
      ["00281050", "DS", "1"],
      ["00281051", "DS", "2"],
      ["00201041", "DS", "99"],
    ],
  });

  async function loadAll() {
    const url = uniqueUrl();
    const loads = frames.map((_, k) => core.loadAndCacheImage(`wadouri:${url}&frame=${k}`));
    await flush();
    FakeXhr.requests[FakeXhr.requests.length - 1].respond(200, enhanced);
    return { url, images: await Promise.all(loads) };
  }

  it("gives each frame's image record its own pixels, rescale, window and spacing", async () => {
    const { images } = await loadAll();
    expect(images.map((i) => Array.from(i.getPixelData()))).toEqual(frames);
    expect(images.map((i) => [i.slope, i.intercept, i.windowCenter, i.windowWidth, i.rowPixelSpacing, i.columnPixelSpacing])).toEqual([
      [2, -1024, 40, 400, 0.5, 0.75],
      [2, -1024, 40, 400, 0.5, 0.75],
      [2, -1024, 300, 1500, 0.25, 0.25],
      [1, 0, 40, 400, 0.5, 0.75],
    ]);
    // Frame 2's own window: every frame of the file may open with its own.
    expect(images.map((i) => i.windowsPerFrame)).toEqual([true, true, true, true]);
    // Rescaled values as the fixture means them: stored × 2 − 1024 for frame 1.
    const modality = (i: (typeof images)[number], at: number) => i.getPixelData()[at] * i.slope + i.intercept;
    expect(modality(images[1], 3)).toBe(103 * 2 - 1024);
  });

  it("answers each frame's metadata, also once the file's bytes are gone", async () => {
    const { url } = await loadAll();
    const plane = (k: number) => core.metaData.get("imagePlaneModule", `wadouri:${url}&frame=${k}`);
    const check = () => {
      expect([0, 1, 2, 3].map((k) => plane(k).sliceLocation)).toEqual([-10, -7.5, -5, 2.5]);
      expect(plane(3)).toMatchObject({ rowCosines: [0, 1, 0], columnCosines: [0, 0, -1], imagePositionPatient: [-2.5, 0, 0] });
      expect(plane(2)).toMatchObject({ pixelSpacing: [0.25, 0.25], sliceThickness: 2.5, rows: 2 });
      expect(core.metaData.get("voiLutModule", `wadouri:${url}&frame=2`)).toMatchObject({ windowCenter: [300], windowWidth: [1500] });
      expect(core.metaData.get("modalityLutModule", `wadouri:${url}&frame=0`)).toMatchObject({ rescaleSlope: 2, rescaleIntercept: -1024 });
      expect(core.metaData.get("imagePixelModule", `wadouri:${url}&frame=0`).numberOfFrames).toBe(4);
    };
    check();
    fileCache.remove(url);
    check();
    expect(FakeXhr.requests).toHaveLength(1);
  });
});

describe("reading only what is needed", () => {
  // Two 512² 16-bit frames: more than the first read, so the header comes first and each frame on its own.
  const frameLength = 512 * 512 * 2;
  const bigFile = imageFile({
    rows: 512,
    columns: 512,
    frames: 2,
    pixels: Array.from({ length: 512 * 512 * 2 }, (_, i) => (i * 7) % 4096),
    extra: [["00100010", "PN", "Span^Test"]],
  });
  const pixelStart = bigFile.length - 2 * frameLength;
  const firstRead = FIRST_READ_BYTES - 1;
  // A range longer than a third of the file is answered with its first 400000 bytes, the rest is asked again.
  const cut = 400000;
  const inPieces = (start: number, end: number) => {
    const out = [[start, end]];
    for (let at = start + cut; at <= end; at += cut) out.push([at, end]);
    return out;
  };

  it("reads a native frame's bytes alone after the header, in as many requests as the protocol needs", async () => {
    const url = uniqueUrl();
    FakeXhr.serve(new Map([[url, bigFile]]), cut);
    const image = await core.loadAndCacheImage(`wadouri:${url}&frame=1`);
    const first = 512 * 512;
    expect(Array.from(image.getPixelData()).slice(0, 3)).toEqual([0, 1, 2].map((k) => ((first + k) * 7) % 4096));
    // The head, then the frame alone; never the whole file.
    const start = pixelStart + frameLength;
    const end = start + frameLength - 1;
    expect(FakeXhr.for(url).map((r) => r.range)).toEqual([...inPieces(0, firstRead), ...inPieces(start, end)]);
    expect(core.metaData.get("patientModule", `wadouri:${url}`)).toMatchObject({ patientName: "Span^Test" });
    // Another frame finds the header in the cache.
    FakeXhr.requests = [];
    await core.loadAndCacheImage(`wadouri:${url}&frame=0`);
    expect(FakeXhr.for(url).map((r) => r.range)).toEqual(inPieces(pixelStart, pixelStart + frameLength - 1));
  });

  it("reads a file smaller than the first read once, header and pixels together", async () => {
    const url = uniqueUrl();
    FakeXhr.serve(new Map([[url, fourFrames]]));
    const image = await core.loadAndCacheImage(`wadouri:${url}&frame=2`);
    expect(Array.from(image.getPixelData())).toEqual([20, 21, 22, 23]);
    expect(FakeXhr.for(url).map((r) => r.range)).toEqual([[0, firstRead]]);
  });

  it("starts from a header another reader parsed: the first read is the frame's", async () => {
    const url = uniqueUrl();
    FakeXhr.serve(new Map([[url, bigFile]]), cut);
    // As the study reader hands it over: parsed from the file's first bytes, up to its pixel data.
    rememberFileHeader(url, dicomParser.parseDicom(bigFile.slice(0, pixelStart + 16), { untilTag: "x7fe00010" }), bigFile.length);
    const image = await core.loadAndCacheImage(`wadouri:${url}&frame=1`);
    expect(Array.from(image.getPixelData()).slice(0, 2)).toEqual([0, 1].map((k) => ((512 * 512 + k) * 7) % 4096));
    expect(FakeXhr.for(url).map((r) => r.range)).toEqual(inPieces(pixelStart + frameLength, pixelStart + 2 * frameLength - 1));
    expect(core.metaData.get("patientModule", `wadouri:${url}`)).toMatchObject({ patientName: "Span^Test" });
  });

  it("starts from a whole file another reader read: its frames need no read, and a single frame's bytes then go", async () => {
    const url = uniqueUrl();
    FakeXhr.serve(new Map([[url, bigFile]]), cut);
    rememberWholeFile(url, dicomParser.parseDicom(bigFile));
    expect(fileCache.holdsBytes(url)).toBe(true);
    const image = await core.loadAndCacheImage(`wadouri:${url}&frame=1`);
    expect(Array.from(image.getPixelData()).slice(0, 2)).toEqual([0, 1].map((k) => ((512 * 512 + k) * 7) % 4096));
    expect(FakeXhr.for(url)).toEqual([]);

    const single = uniqueUrl();
    const one = imageFile({ rows: 1, columns: 2, bitsAllocated: 16, pixels: [5, 6] });
    FakeXhr.serve(new Map([[single, one]]));
    rememberWholeFile(single, dicomParser.parseDicom(one));
    expect(Array.from((await core.loadAndCacheImage(`wadouri:${single}`)).getPixelData())).toEqual([5, 6]);
    expect(FakeXhr.for(single)).toEqual([]);
    expect(fileCache.holdsBytes(single)).toBe(false);
  });

  it("ignores a header it cannot use, and one of a file it holds already", async () => {
    const url = uniqueUrl();
    FakeXhr.serve(new Map([[url, fourFrames]]));
    rememberFileHeader(url, dicomParser.parseDicom(writeDicom([["00100010", "PN", "No^Pixels"]])), 10);
    // A header without pixel data describes no frame: the loader reads the file itself.
    expect(fileCache.header(url)?.string("x00100010")).toBe("No^Pixels");
    fileCache.remove(url);
    await core.loadAndCacheImage(`wadouri:${url}`);
    const held = fileCache.header(url);
    rememberFileHeader(url, dicomParser.parseDicom(bigFile), bigFile.length);
    expect(fileCache.header(url)).toBe(held);
  });

  // Files of any size: `head`, then zeros up to `total` bytes, answered by range only.
  const serveHead = (url: string, head: Uint8Array, total: number) => {
    FakeXhr.server = (request) => {
      const range = request.range;
      if (request.url !== url || !range) return request.respond(500, new Uint8Array(0));
      const last = Math.min(range[1], total - 1);
      const body = new Uint8Array(last - range[0] + 1);
      body.set(head.subarray(range[0], Math.min(head.length, last + 1)));
      request.responseHeaders["content-range"] = `bytes ${range[0]}-${last}/${total}`;
      request.respond(206, body);
    };
  };
  // The header of a 65535 × 65535 8-bit image whose Pixel Data declares `pixelLength` bytes.
  const oversizedHead = (pixelLength: number) => {
    const file = imageFile({
      rows: 1,
      columns: 1,
      bitsAllocated: 8,
      pixels: [0],
      extra: [
        ["00280010", "US", 65535],
        ["00280011", "US", 65535],
      ],
    });
    const head = file.slice(0, file.length - 2); // up to the end of Pixel Data's own header
    new DataView(head.buffer).setUint32(head.length - 4, pixelLength, true);
    return head;
  };

  it.each([
    ["2 GiB of zeros", new Uint8Array(0), 2 * 1024 ** 3, /DICM prefix not found/],
    [
      "a 65535 × 65535 image with all its pixel data",
      oversizedHead(65535 * 65535),
      65535 * 65535,
      /Image too large to display: 65535 × 65535 pixels/,
    ],
    ["a 65535 × 65535 image with too little pixel data", oversizedHead(1000), 1000, /Image too large to display: 65535 × 65535 pixels/],
  ])("fails at once on %s, after reading its head alone", async (_what, head, pixelLength, message) => {
    const url = uniqueUrl();
    serveHead(url, head, head.length + pixelLength);
    await expect(core.loadAndCacheImage(`wadouri:${url}`)).rejects.toThrow(message);
    expect(FakeXhr.for(url).map((r) => r.range)).toEqual([[0, FIRST_READ_BYTES - 1]]);
  });
});

describe("deflated data sets", () => {
  // Three 512² frames of values that hardly deflate: the file stays larger than the first read.
  let seed = 1;
  const noise = Array.from({ length: 512 * 512 * 3 }, () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) >>> 16);
  const plain = imageFile({ rows: 512, columns: 512, frames: 3, pixels: noise, extra: [["00100010", "PN", "Deflated^Test"]] });
  // The same elements, written again with their data set deflated.
  const deflated = writeDicom(
    Object.values(dicomParser.parseDicom(plain).elements)
      .filter((e) => !e.tag.startsWith("x0002"))
      .map((e): ElementEntry => [e.tag, e.vr!, plain.slice(e.dataOffset, e.dataOffset + e.length)]),
    DEFLATED,
  );
  const third = noise.slice(2 * 512 * 512, 3 * 512 * 512);

  it("reads a deflated file larger than the first read whole, and gives the pixels of the file undeflated", async () => {
    expect(deflated.length).toBeGreaterThan(FIRST_READ_BYTES);
    const url = uniqueUrl();
    FakeXhr.serve(new Map([[url, deflated]]), FIRST_READ_BYTES);
    const image = await core.loadAndCacheImage(`wadouri:${url}&frame=2`);
    expect(Array.from(image.getPixelData())).toEqual(third);
    // The head cannot be inflated: the whole file follows it, and is kept for the other frames.
    expect(FakeXhr.for(url).map((r) => r.range)).toEqual([[0, FIRST_READ_BYTES - 1], undefined]);
    FakeXhr.requests = [];
    const first = await core.loadAndCacheImage(`wadouri:${url}&frame=0`);
    expect(Array.from(first.getPixelData()).slice(0, 4)).toEqual(noise.slice(0, 4));
    expect(FakeXhr.for(url)).toEqual([]);
    expect(core.metaData.get("patientModule", `wadouri:${url}`)).toMatchObject({ patientName: "Deflated^Test" });
  });

  it("reads the whole file for a frame of a deflated file whose header the study reader parsed", async () => {
    const url = uniqueUrl();
    FakeXhr.serve(new Map([[url, deflated]]));
    // Its offsets are in the inflated data set: no span of the file holds the frame.
    rememberFileHeader(url, parseWith(dicomParser, deflated), deflated.length);
    const image = await core.loadAndCacheImage(`wadouri:${url}&frame=2`);
    expect(Array.from(image.getPixelData())).toEqual(third);
    expect(FakeXhr.for(url).map((r) => r.range)).toEqual([undefined]);
  });

  it("fails with the inflater's text on a data set that does not inflate", async () => {
    const url = uniqueUrl();
    FakeXhr.serve(new Map([[url, concat([fileMeta(DEFLATED), new Uint8Array(64).fill(0xff)])]]));
    await expect(core.loadAndCacheImage(`wadouri:${url}`)).rejects.toThrow("The deflated data set cannot be inflated: invalid block type");
  });
});

describe("file cache budget", () => {
  it("drops a single-frame file's bytes once decoded, keeps its metadata, and reads it again when asked", async () => {
    const bytes = imageFile({ rows: 2, columns: 2, pixels: [1, 2, 3, 4], extra: [["00200013", "IS", "7"]] });
    const url = uniqueUrl();
    FakeXhr.serve(new Map([[url, bytes]]));
    await core.loadAndCacheImage(`wadouri:${url}`);
    expect(fileCache.holdsBytes(url)).toBe(false);
    expect(core.metaData.get("generalImageModule", `wadouri:${url}`).instanceNumber).toBe(7);
    core.imageCache.remove(`wadouri:${url}`);
    const again = await core.loadAndCacheImage(`wadouri:${url}`);
    expect(Array.from(again.getPixelData())).toEqual([1, 2, 3, 4]);
    expect(FakeXhr.for(url)).toHaveLength(2);
  });

  it("keeps the bytes of the file in use even when they alone exceed the budget", async () => {
    const url = uniqueUrl();
    FakeXhr.serve(new Map([[url, fourFrames]]));
    const saved = fileCache.maxBytes;
    fileCache.maxBytes = 10;
    try {
      for (const frame of [0, 1, 2, 3]) await core.loadAndCacheImage(`wadouri:${url}&frame=${frame}`);
      expect(FakeXhr.for(url)).toHaveLength(1);
      expect(fileCache.holdsBytes(url)).toBe(true);
    } finally {
      fileCache.maxBytes = saved;
    }
  });

  it("keeps multi-frame files' bytes within its budget, least recently used out first", async () => {
    const urls = Array.from({ length: 4 }, uniqueUrl);
    FakeXhr.serve(new Map(urls.map((u) => [u, fourFrames])));
    const saved = fileCache.maxBytes;
    fileCache.clear();
    try {
      await core.loadAndCacheImage(`wadouri:${urls[0]}&frame=1`);
      // Room for four headers and the bytes of two files.
      const perFile = fileCache.cacheSizeInBytes;
      fileCache.maxBytes = 4 * perFile - 1.5 * fourFrames.length;
      for (const url of urls.slice(1)) await core.loadAndCacheImage(`wadouri:${url}&frame=1`);
      expect(fileCache.cacheSizeInBytes).toBeLessThanOrEqual(fileCache.maxBytes);
      expect(urls.map((u) => fileCache.holdsBytes(u))).toEqual([false, false, true, true]);
      // A frame of a file still held needs no request; one of a dropped file is read again.
      FakeXhr.requests = [];
      await core.loadAndCacheImage(`wadouri:${urls[3]}&frame=2`);
      expect(FakeXhr.requests).toHaveLength(0);
      const frame = await core.loadAndCacheImage(`wadouri:${urls[0]}&frame=3`);
      expect(Array.from(frame.getPixelData())).toEqual([-30, 31, 32, 33]);
      expect(FakeXhr.for(urls[0])).toHaveLength(1);
      expect(fileCache.cacheSizeInBytes).toBeLessThanOrEqual(fileCache.maxBytes);
    } finally {
      fileCache.maxBytes = saved;
    }
  });

  it("keeps headers within their own budget, least recently used out first, and reads a dropped one again", async () => {
    const urls = Array.from({ length: 4 }, uniqueUrl);
    const files = urls.map((_, i) => imageFile({ rows: 1, columns: 2, pixels: [i, 10 + i], extra: [["00200013", "IS", String(i + 1)]] }));
    FakeXhr.serve(new Map(urls.map((u, i) => [u, files[i]])));
    const saved = fileCache.maxHeaderBytes;
    fileCache.clear();
    try {
      await core.loadAndCacheImage(`wadouri:${urls[0]}`);
      // Single-frame files keep only their header: room for two and a half.
      fileCache.maxHeaderBytes = 2.5 * fileCache.cacheSizeInBytes;
      for (const url of urls.slice(1)) await core.loadAndCacheImage(`wadouri:${url}`);
      expect(urls.map((u) => getLoadedDataSet(u) !== undefined)).toEqual([false, false, true, true]);
      // The dropped file's metadata outlives its header; its image is read again.
      expect(core.metaData.get("generalImageModule", `wadouri:${urls[0]}`).instanceNumber).toBe(1);
      core.imageCache.remove(`wadouri:${urls[0]}`);
      const again = await core.loadAndCacheImage(`wadouri:${urls[0]}`);
      expect(Array.from(again.getPixelData())).toEqual([0, 10]);
      expect(fileCache.size).toBe(2);
    } finally {
      fileCache.maxHeaderBytes = saved;
    }
  });
});
