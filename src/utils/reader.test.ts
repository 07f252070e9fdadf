import { readFileSync, truncateSync, writeFileSync } from "node:fs";
import type { ByteRange, FileBytes } from "@zel/host";
import { NodeHostServices } from "@zel/host/node";
import { FRAME_SIZE_CASES } from "@zel/imaging/testing/frameSizeCases";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { parseIntegerString } from "./integerString";
import type { MetadataFile } from "./metadata";
import { findMetaData } from "./metadata";
import { resolveSerieId } from "./dicomRecord";
import { GetFileObjectFromURL } from "./headerRead";
import { type PacsFileOffline, generateWADOPathFromFile, getDicomData, getSafeDicomFiles, nullFileCase, skippedFileLine } from "./reader";
import { getSafeFiles } from "./scan";
import { corpusDir } from "./testing/corpus";
import { concat, DEFLATED, fileMeta, IMPLICIT_LE, writeDicom, studyImageFile } from "@zel/imaging/testing/dicomWriter";
import { HEAD_BYTES } from "@zel/imaging/dicom";
import { type TreeLayout, makeTree, removeTree, treesRemovedAfterEach } from "./testing/tree";

/** Node host that records the file reads. */
class RecordingHost extends NodeHostServices {
  requests: { path: string; range?: ByteRange; bytes: number; total?: number }[] = [];
  inFlight = 0;
  maxInFlight = 0;
  refuseRanges = false;

  override async readBytes(path: string, offset?: number, length?: number): Promise<FileBytes> {
    this.inFlight++;
    this.maxInFlight = Math.max(this.maxInFlight, this.inFlight);
    try {
      const range =
        offset !== undefined || length !== undefined
          ? { start: offset ?? 0, end: length === undefined ? undefined : (offset ?? 0) + length - 1 }
          : undefined;
      if (range && this.refuseRanges) throw new Error("the file cannot be read");
      const answer = await super.readBytes(path, offset, length);
      this.requests.push({ path, range, bytes: answer.bytes.length, total: answer.size });
      return answer;
    } finally {
      this.inFlight--;
    }
  }
}

let host: RecordingHost;
let errors: string[];
const tree = treesRemovedAfterEach();

beforeEach(() => {
  host = new RecordingHost();
  errors = [];
  vi.spyOn(console, "error").mockImplementation((...args: unknown[]) => void errors.push(args.join(" ")));
});
afterEach(() => vi.restoreAllMocks());

async function read(layout: TreeLayout, metadata?: MetadataFile | null, options = {}) {
  const root = tree(layout);
  const files = await getSafeFiles(host, root);
  const records = await getSafeDicomFiles(host, files, metadata, options);
  return records.map((r) => ({ ...r, path: r.path.slice(root.length + 1) }));
}

const uint16 = (n: number) => Uint8Array.of(n & 0xff, n >> 8);

const paths = (records: { path: string }[]) => records.map((r) => r.path);

describe("getSafeDicomFiles", () => {
  it("keeps images in scan order, expands frames in place and logs what is not DICOM", async () => {
    const records = await read({
      "S/A.dcm": studyImageFile({ seriesUid: "1.2.3", seriesNumber: "4", instanceNumber: "1", description: "CT" }),
      "S/B": studyImageFile({ seriesUid: "1.2.3", frames: "3" }),
      "S/C": writeDicom([
        ["x00080016", "UI", "1.2.840.10008.5.1.4.1.1.88.11"],
        ["x0020000e", "UI", "9.9"],
      ]),
      "S/D.txt": "plain text, not DICOM",
    });
    expect(paths(records)).toEqual(["S/A.dcm", "S/B&frame=0", "S/B&frame=1", "S/B&frame=2"]);
    expect(records[0]).toEqual({
      name: "A.dcm",
      path: "S/A.dcm",
      hasImage: true,
      serieId: "1.2.3",
      description: "CT",
      seriesNumber: 4,
      instanceNumber: 1,
    });
    expect(records[2]).toMatchObject({ name: "B", serieId: "1.2.3", hasImage: true });
    expect(errors).toHaveLength(1);
    expect(errors[0]).toMatch(/^Error parsing byte stream: .+ File name: D\.txt$/);
  });

  it.each([
    ["0", [""], 0],
    ["1", ["&frame=0"], 0],
    ["3", ["&frame=0", "&frame=1", "&frame=2"], 0],
    ["0x10", Array.from({ length: 16 }, (_, i) => `&frame=${i}`), 0],
    ["abc", [], 0],
    ["-2", [], 0],
    ["  ", [], 0],
    ["70000", [], 1], // more than any image has: dropped with a console line
  ])("Number of Frames %j", async (frames, suffixes, logLines) => {
    const pixelFrames = frames === "0x10" ? 16 : frames === "70000" ? 1 : undefined;
    const records = await read({ IM: studyImageFile({ frames, pixelFrames }) });
    expect(paths(records)).toEqual(suffixes.map((s) => "IM" + s));
    expect(errors).toHaveLength(logLines);
  });

  it.each(FRAME_SIZE_CASES)("$name: two frames fit pixel data of their size, not less", async ({ layout, twoFrames }) => {
    const file = (pixelBytes: number) =>
      writeDicom([
        ["x00080016", "UI", "1.2.840.10008.5.1.4.1.1.7"],
        ["x00280002", "US", uint16(layout.samplesPerPixel)],
        ["x00280004", "CS", layout.photometricInterpretation],
        ["x00280008", "IS", "2"],
        ["x00280010", "US", uint16(layout.rows)],
        ["x00280011", "US", uint16(layout.columns)],
        ["x00280100", "US", uint16(layout.bitsAllocated)],
        // The writer pads an odd length with one byte: two bytes less always falls short.
        ["x7fe00010", "OB", new Uint8Array(pixelBytes)],
      ]);
    const records = await read({ fits: file(twoFrames), short: file(twoFrames - 2) });
    expect(paths(records)).toEqual(["fits&frame=0", "fits&frame=1"]);
    expect(errors).toEqual([expect.stringMatching(/Number of Frames 2 .* File name: short$/)]);
  });

  it("drops a file whose Number of Frames its pixel data cannot hold, with a console line", async () => {
    const records = await read({ ok: studyImageFile({ frames: "2", pixelFrames: 2 }), short: studyImageFile({ frames: "5", pixelFrames: 1 }) });
    expect(paths(records)).toEqual(["ok&frame=0", "ok&frame=1"]);
    expect(errors).toEqual([expect.stringMatching(/Number of Frames 5 .* File name: short$/)]);
  });

  it.each([
    ["7", 7],
    ["7\\8", 7],
    ["   ", NaN],
    [undefined, undefined],
    ["", undefined],
    [" 12.7 ", 12],
  ])("Series Number %j reads as %s", async (seriesNumber, expected) => {
    const [record] = await read({ IM: studyImageFile({ seriesNumber }) });
    expect(record.seriesNumber).toEqual(expected);
  });

  it("reads texts byte by byte as Latin-1", async () => {
    const torax = new TextEncoder().encode("Tórax");
    const [record] = await read({ IM: studyImageFile({ description: torax }) });
    expect(record.description).toBe("TÃ³rax");
  });

  it("looks at Float Pixel Data only when Pixel Data is absent", async () => {
    const float: [string, string, Uint8Array] = ["x7fe00008", "OF", new Uint8Array(16)];
    const base: [string, string, Uint8Array][] = [["x00280010", "US", Uint8Array.of(2, 0)]];
    const records = await read({
      emptyPixelData: writeDicom([...base, float, ["x7fe00010", "OW", new Uint8Array(0)]]),
      floatOnly: writeDicom([...base, float]),
    });
    expect(paths(records)).toEqual(["floatOnly"]);
    expect(errors).toEqual([]);
  });

  it("reads a deflated file whole, and drops one that does not inflate with a console line", async () => {
    // Letters that hardly deflate, past the first head read: only the whole file gives the data set.
    let seed = 7;
    const description = Array.from({ length: 3 * HEAD_BYTES }, () =>
      String.fromCharCode(65 + ((seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) >>> 27)),
    ).join("");
    const deflated = writeDicom(
      [
        ["x0008103e", "LO", description],
        ["x0020000e", "UI", "1.9"],
        ["x00200011", "IS", "7"],
        ["x00280010", "US", 2],
        ["x00280011", "US", 2],
        ["x00280100", "US", 16],
        ["x7fe00010", "OW", new Uint8Array(8)],
      ],
      DEFLATED,
    );
    const corrupt = concat([fileMeta(DEFLATED), Uint8Array.of(0xff, 0xff, 0x00, 0x01), new Uint8Array(2 * HEAD_BYTES)]);
    const records = await read({ "A/IM": deflated, "B/IM": corrupt });
    expect(records).toMatchObject([{ path: "A/IM", serieId: "1.9", seriesNumber: 7, description }]);
    expect(errors).toEqual(["Error parsing byte stream: The deflated data set cannot be inflated: invalid block type File name: IM"]);
    // One head read each, then the whole file: no ever larger heads of a stream no head can be inflated of.
    for (const dir of ["A", "B"]) {
      const reads = host.requests.filter((r) => r.path.endsWith(`${dir}/IM`));
      expect(reads.map((r) => r.range === undefined)).toEqual([false, true]);
    }
  });

  it("keeps a truncated implicit-VR image and drops a truncated explicit-VR one", async () => {
    const ts = `${corpusDir()}/ts`;
    const implicit = readFileSync(`${ts}/gray16_implicit_le.dcm`);
    const explicit = readFileSync(`${ts}/gray16_explicit_le.dcm`);
    const records = await read({
      implicitCut: implicit.subarray(0, implicit.length - 5000),
      explicitCut: explicit.subarray(0, explicit.length - 5000),
    });
    expect(paths(records)).toEqual(["implicitCut"]);
    expect(errors).toEqual([expect.stringMatching(/^Error parsing byte stream: .*buffer overrun File name: explicitCut$/)]);
  });

  it.each([true, false])("logs and drops an image whose trailing Number of Frames overruns the file (heads: %s)", async (headerOnly) => {
    // Implicit VR: the parse keeps the overrunning last element; reading its text then fails.
    const image = studyImageFile({ syntax: IMPLICIT_LE });
    const overrun = Uint8Array.of(0x28, 0, 0x08, 0, 10, 0, 0, 0, 0x33, 0x20);
    const bad = new Uint8Array(image.length + overrun.length);
    bad.set(image);
    bad.set(overrun, image.length);
    const records = await read({ bad, good: studyImageFile() }, undefined, { headerOnly });
    expect(paths(records)).toEqual(["good"]);
    expect(errors).toEqual([expect.stringMatching(/^Error parsing byte stream: .*past end of buffer File name: bad$/)]);
  });

  it("logs and drops a file that vanished since the scan", async () => {
    const root = tree({ IM1: studyImageFile(), IM2: studyImageFile() });
    const files = await getSafeFiles(host, root);
    removeTree(`${root}/IM1`);
    expect((await getSafeDicomFiles(host, files)).map((r) => r.name)).toEqual(["IM2"]);
    expect(errors).toEqual([expect.stringMatching(/^Error parsing byte stream: .* File name: IM1$/)]);
  });

  it("resolves an empty candidate list without any request", async () => {
    await expect(getSafeDicomFiles(host, [])).resolves.toEqual([]);
    expect(host.requests).toEqual([]);
  });

  it("stops reading when its signal aborts, and gives nothing", async () => {
    const layout: TreeLayout = {};
    for (let i = 0; i < 20; i++) layout[`IM${String(i).padStart(2, "0")}`] = studyImageFile({});
    const stop = new AbortController();
    const seen: number[] = [];
    const onProgress = (done: number) => {
      seen.push(done);
      if (done === 3) stop.abort();
    };
    const records = await read(layout, undefined, { concurrency: 2, signal: stop.signal, onProgress });
    expect(records).toEqual([]);
    expect(seen).toEqual([1, 2, 3]);
    expect(host.requests.length).toBeLessThanOrEqual(4);
  });

  it("keeps at most the given number of fetches in flight, reports progress and keeps scan order", async () => {
    const layout: TreeLayout = {};
    for (let i = 0; i < 30; i++) layout[`IM${String(i).padStart(2, "0")}`] = studyImageFile({ instanceNumber: String(i) });
    const progress: [number, number][] = [];
    const records = await read(layout, undefined, { concurrency: 4, onProgress: (n: number, t: number) => progress.push([n, t]) });
    expect(records.map((r) => r.instanceNumber)).toEqual(Array.from({ length: 30 }, (_, i) => i));
    expect(host.maxInFlight).toBeLessThanOrEqual(4);
    expect(progress).toEqual(Array.from({ length: 30 }, (_, i) => [i + 1, 30]));
  });
});

describe("series from the metadata", () => {
  const hierarchy = (series: Record<string, unknown>): MetadataFile => ({ series_hierarchy: series as MetadataFile["series_hierarchy"] });

  it.each<[string, MetadataFile | null | undefined, string, string | undefined]>([
    [
      "the later match wins (integer keys in numeric order)",
      hierarchy({
        "2": { dicom_series_id: "S2", instances: [{ file_path: "IMAGENES/IM10" }] },
        "1": { dicom_series_id: "S1", instances: [{ file_path: "IMAGENES/IM1" }] },
      }),
      "IM1",
      "S2",
    ],
    ["letter case counts", hierarchy({ a: { dicom_series_id: "S", instances: [{ file_path: "imagenes/im1" }] } }), "IM1", undefined],
    [
      "null instances and instances without file_path are skipped",
      hierarchy({ a: { dicom_series_id: "S", instances: [null, {}, { file_path: 7 }, { file_path: "IMAGENES/IM1" }] }, b: null }),
      "IM1",
      "S",
    ],
    [
      "a name inside another file's path counts, the last such instance winning",
      hierarchy({
        a: { dicom_series_id: "A", instances: [{ file_path: "IMAGENES/IM10" }, { file_path: "IMAGENES/IM2" }] },
        b: { dicom_series_id: "B", instances: [{ file_path: "IMAGENES/IM3" }] },
      }),
      "IM1",
      "A",
    ],
    [
      "a name never matches across two paths",
      hierarchy({ a: { dicom_series_id: "A", instances: [{ file_path: "X/IM" }, { file_path: "1" }] } }),
      "IM1",
      undefined,
    ],
    [
      "a path holding a NUL still matches by containment",
      hierarchy({ a: { dicom_series_id: "A", instances: [{ file_path: "X/IM1\0" }, { file_path: "Y/IM2" }] } }),
      "IM1",
      "A",
    ],
    [
      "the empty name is in every path: the last instance's series",
      hierarchy({
        a: { dicom_series_id: "A", instances: [{ file_path: "X/IM1" }] },
        b: { dicom_series_id: "B", instances: [{ file_path: "" }] },
      }),
      "",
      "B",
    ],
    [
      "the last instance matching, whatever its series' id",
      hierarchy({ a: { dicom_series_id: "A", instances: [{ file_path: "X/IM1" }] }, b: { instances: [{ file_path: "Y/IM1" }] } }),
      "IM1",
      undefined,
    ],
    ["no metadata", undefined, "IM1", undefined],
    ["metadata null", null, "IM1", undefined],
    ["no series_hierarchy", { link_web: "x" }, "IM1", undefined],
  ])("%s", (_, metadata, name, expected) => {
    expect(resolveSerieId({ name }, metadata)).toBe(expected);
  });

  it("gives the same series as a search of every instance, in a study's worth of files", () => {
    const series: Record<string, unknown> = {};
    for (let s = 0; s < 3; s++) {
      const instances = Array.from({ length: 400 }, (_, i) => ({ file_path: `IMAGENES/IM${String(s * 400 + i).padStart(4, "0")}` }));
      series[String(s)] = { dicom_series_id: `S${s}`, instances };
    }
    const metadata = hierarchy(series);
    for (const name of ["IM0000", "IM0399", "IM0400", "IM1199", "IM12", "IM1200", "IM", "GES/IM04", "X"]) {
      let expected: string | undefined;
      for (const [, record] of Object.entries(series) as [string, { dicom_series_id: string; instances: { file_path: string }[] }][]) {
        for (const instance of record.instances) if (instance.file_path.includes(name)) expected = record.dicom_series_id;
      }
      expect([name, resolveSerieId({ name }, metadata)]).toEqual([name, expected]);
    }
  });

  it("falls back to the file's Series Instance UID, then to the empty text", async () => {
    const metadata = hierarchy({
      a: { dicom_series_id: "", instances: [{ file_path: "X/IM1" }, { file_path: "X/IM2" }] },
      b: { dicom_series_id: "META", instances: [{ file_path: "X/IM3" }] },
    });
    const records = await read(
      { IM1: studyImageFile({ seriesUid: "1.2.840.1" }), IM2: studyImageFile(), IM3: studyImageFile({ seriesUid: "1.2.840.3" }) },
      metadata,
    );
    expect(records.map((r) => r.serieId)).toEqual(["1.2.840.1", "", "META"]);
  });

  it("a malformed instance no longer drops every file", async () => {
    const metadata = hierarchy({ a: { dicom_series_id: "META", instances: [null, { file_path: "IMAGENES/IM1" }] } });
    const records = await read({ IM1: studyImageFile({ seriesUid: "u1" }), IM2: studyImageFile({ seriesUid: "u2" }) }, metadata);
    expect(records.map((r) => r.serieId)).toEqual(["META", "u2"]);
    expect(errors).toEqual([]);
  });
});

describe("integer-string rule", () => {
  it.each([
    ["12", 12],
    ["12.7", 12],
    ["1e3", 1],
    ["0x10", 16],
    ["0X1f", 31],
    ["-3", -3],
    ["+5", 5],
    ["", NaN],
    ["abc", NaN],
    [" 42 ", 42],
    ["7\\8", 7],
  ])("%j", (text, expected) => {
    expect(parseIntegerString(text)).toEqual(expected);
  });

  it("keeps absent apart from not a number", () => {
    expect(parseIntegerString(undefined)).toBeUndefined();
    expect(parseIntegerString("x")).toBeNaN();
  });
});

describe("image ids", () => {
  it.each([
    ["/home/ana/Estudio_1/IMAGENES/IM000007&frame=2", "wadouri:asset://localhost/home/ana/Estudio_1/IMAGENES/IM000007&frame=2"],
    ["/d/a#b/IM1", "wadouri:asset://localhost/d/a%23b/IM1"],
    // "&" and "=" of a name are escaped, so only a frame record's own suffix stays literal.
    ["/d/a&b=c/key&frame=x", "wadouri:asset://localhost/d/a%26b%3Dc/key%26frame%3Dx"],
    ["/d/line\nbreak&frame=1", "wadouri:asset://localhost/d/line%0Abreak&frame=1"],
  ])("%s", (path, id) => {
    expect(generateWADOPathFromFile(path)).toBe(id);
  });
});

describe("GetFileObjectFromURL", () => {
  it("gives a file's whole bytes with its name and path, and empty bytes when it cannot be read", async () => {
    const root = tree({ IM1: "abc" });
    expect(await GetFileObjectFromURL(host, { name: "IM1", path: `${root}/IM1` })).toEqual({
      name: "IM1",
      path: `${root}/IM1`,
      bytes: new TextEncoder().encode("abc"),
    });
    const missing = await GetFileObjectFromURL(host, { name: "IM2", path: `${root}/IM2` });
    expect([missing.name, missing.bytes.length]).toEqual(["IM2", 0]);
  });
});

describe("header-only reading", () => {
  it("reads a large file's head and tail, not its pixel data", async () => {
    const big = studyImageFile({ seriesUid: "1.2", frames: "40", pixelFrames: 40 * 10000, extra: [["xfffcfffc", "OB", new Uint8Array(100)]] });
    const records = await read({ BIG: big });
    expect(records).toHaveLength(40);
    const transferred = host.requests.reduce((n, r) => n + r.bytes, 0);
    expect(transferred).toBeLessThan(70 * 1024);
    expect(host.requests.every((r) => r.range)).toBe(true);
  });

  it("decides from the head alone that a large file is not DICOM", async () => {
    // 2 GiB of zeros (sparse) and a large file of text beside one image.
    const root = tree({ IM1: studyImageFile({ seriesUid: "1.9" }), "IM2.dcm": "", IM3: "x".repeat(3 * 1024 * 1024) });
    truncateSync(`${root}/IM2.dcm`, 2 * 1024 ** 3);
    const records = await getSafeDicomFiles(host, await getSafeFiles(host, root), undefined);
    expect(records.map((r) => r.name)).toEqual(["IM1"]);
    for (const name of ["IM2.dcm", "IM3"]) {
      const asked = host.requests.filter((r) => r.path.endsWith(`/${name}`));
      expect(asked.map((r) => [r.range, r.bytes])).toEqual([[{ start: 0, end: 8191 }, 8192]]);
      expect(errors.filter((e) => e.endsWith(` File name: ${name}`))).toEqual([
        expect.stringMatching(/^Error parsing byte stream: .*DICM prefix not found/),
      ]);
    }
  });

  it("falls back to whole files when a head cannot be read", async () => {
    host.refuseRanges = true;
    const layout: TreeLayout = {};
    for (let i = 0; i < 5; i++) layout[`IM${i}`] = studyImageFile({ pixelFrames: 100000 });
    const records = await read(layout, undefined, { concurrency: 1 });
    expect(records).toHaveLength(5);
    expect(host.requests.filter((r) => !r.range)).toHaveLength(5);
  });
});

describe("the corpus", () => {
  let corpus: string;
  beforeAll(() => {
    corpus = corpusDir();
  });

  it("reads study/Estudio_Demo into the expected images, in scan order", async () => {
    const study = `${corpus}/study/Estudio_Demo`;
    const manifest = JSON.parse(readFileSync(`${corpus}/study/manifest.json`, "utf8"));
    const metadata = await findMetaData(host, `${study}/IMAGENES`);
    const records = await getSafeDicomFiles(host, await getSafeFiles(host, study), metadata);

    const expected: Partial<PacsFileOffline>[] = [];
    for (const f of manifest.files) {
      if (!["image", "multiframe_image"].includes(f.kind)) continue;
      const base = {
        path: `${corpus}/study/${f.path}`,
        serieId: f.series_instance_uid,
        seriesNumber: f.series_number,
        instanceNumber: f.instance_number,
      };
      const n = f.number_of_frames_attribute ? Number(f.number_of_frames_attribute) : 0;
      if (n === 0) expected.push(base);
      for (let i = 0; i < n; i++) expected.push({ ...base, path: `${base.path}&frame=${i}` });
    }
    expect(records.map(({ path, serieId, seriesNumber, instanceNumber }) => ({ path, serieId, seriesNumber, instanceNumber }))).toEqual(
      expected,
    );
    expect(paths(records).some((p) => p.includes("ARCHIVOS_ADICIONALES"))).toBe(false);
    expect(errors).toEqual([expect.stringMatching(/^Error parsing byte stream: .* File name: LEEME\.txt$/)]);
  });

  // Files the parser rejects although pydicom (which the index was made with) reads them.
  const parserRejects: Record<string, RegExp> = {
    "MR_truncated.dcm": /buffer overrun/, // explicit VR, cut inside Pixel Data
    "SC_rgb_jpeg.dcm": /buffer overrun/,
    "meta_missing_tsyntax.dcm": /missing required meta header attribute 0002,0010/,
    "nested_priv_SQ.dcm": /position/,
  };

  it("gives every file of real/ the images its index states", async () => {
    const index = JSON.parse(readFileSync(`${corpus}/real-index.json`, "utf8")).files;
    const root = `${corpus}/real`;
    const records = await getSafeDicomFiles(host, await getSafeFiles(host, root));
    const counts = new Map<string, number>();
    for (const r of records) {
      const file = r.path.slice(root.length + 1).split("&frame=")[0];
      counts.set(file, (counts.get(file) ?? 0) + 1);
    }
    for (const f of index.files ?? index) {
      if (/\.(json|pdf|zip|xml|png)/.test(f.file)) continue; // left out by the scan's filters
      const readable = f.preamble_and_DICM && f.has_pixel_data && !(f.file in parserRejects);
      const frames = parseInt(f.number_of_frames_attribute ?? "0") || 0;
      expect([f.file, counts.get(f.file) ?? 0]).toEqual([f.file, readable ? Math.max(1, frames) : 0]);
    }
    for (const [file, pattern] of Object.entries(parserRejects)) {
      const name = file.split("/").pop();
      expect(errors.some((e) => pattern.test(e) && e.endsWith(` File name: ${name}`))).toBe(true);
    }
  });

  it("gives every file of ts/ its frames, deflated ones included", async () => {
    const manifest = JSON.parse(readFileSync(`${corpus}/ts/manifest.json`, "utf8"));
    const root = `${corpus}/ts`;
    const records = await getSafeDicomFiles(host, await getSafeFiles(host, root));
    for (const f of manifest.files) {
      const mine = records.filter((r) => r.path.split("&frame=")[0] === `${root}/${f.file}`);
      const expected = f.number_of_frames;
      expect([f.file, mine.length]).toEqual([f.file, expected]);
      if (f.number_of_frames_attribute)
        expect(mine.map((r) => r.path.split("&frame=")[1])).toEqual(Array.from({ length: expected }, (_, i) => String(i)));
    }
    expect(manifest.files.some((f: { transfer_syntax_uid: string }) => f.transfer_syntax_uid === DEFLATED)).toBe(true);
    expect(errors.filter((e) => e.includes("inflate"))).toEqual([]);
  });

  it("gives identical results and console lines through heads and through whole files", async () => {
    let headOnlyReads = 0;
    for (const folder of ["real", "ts", "study", "render"]) {
      const files = await getSafeFiles(host, `${corpus}/${folder}`);
      errors = [];
      const whole = await getSafeDicomFiles(host, files, undefined, { headerOnly: false });
      const wholeErrors = errors;
      for (const headBytes of [200, 1024, 4096, 65536]) {
        errors = [];
        host.requests = [];
        const viaHeads = await getSafeDicomFiles(host, files, undefined, { headBytes });
        expect([folder, headBytes, viaHeads]).toEqual([folder, headBytes, whole]);
        expect(errors).toEqual(wholeErrors);
        // Files read through a partial head and never fetched whole.
        const wholeUrls = new Set(host.requests.filter((r) => !r.range).map((r) => r.path));
        const partial = host.requests.filter((r) => r.range?.start === 0 && r.total !== undefined && r.bytes < r.total);
        headOnlyReads += partial.filter((r) => !wholeUrls.has(r.path)).length;
      }
    }
    // The comparison means something only if many files took the header-only path.
    expect(headOnlyReads).toBeGreaterThan(30);
  });
});

describe("header-only and whole-file reading agree on edge layouts", () => {
  let root: string;
  beforeAll(() => {
    const ts = `${corpusDir()}/ts`;
    const implicit = readFileSync(`${ts}/gray16_implicit_le.dcm`);
    const explicit = readFileSync(`${ts}/gray16_explicit_le.dcm`);
    root = makeTree({
      implicitCut: implicit.subarray(0, 20000),
      explicitCut: explicit.subarray(0, 20000),
      trailing: studyImageFile({ pixelFrames: 5000, extra: [["xfffcfffc", "OB", new Uint8Array(64)]] }),
      trailingBroken: (() => {
        const f = studyImageFile({ pixelFrames: 5000, extra: [["xfffcfffc", "OB", new Uint8Array(64)]] });
        return f.subarray(0, f.length - 10); // the trailing element now overruns the file
      })(),
      implicitBig: studyImageFile({ pixelFrames: 5000, syntax: IMPLICIT_LE, seriesNumber: "3" }),
      empty: "",
    });
    writeFileSync(`${root}/tiny`, Uint8Array.of(1, 2, 3));
  });
  afterAll(() => removeTree(root));

  it("on truncated, padded, implicit, empty and tiny files", async () => {
    const files = await getSafeFiles(host, root);
    const whole = await getSafeDicomFiles(host, files, undefined, { headerOnly: false });
    const wholeErrors = errors;
    expect(whole.map((r) => r.name)).toEqual(["implicitBig", "implicitCut", "trailing"]);
    for (const headBytes of [300, 1024, 65536]) {
      errors = [];
      expect(await getSafeDicomFiles(host, files, undefined, { headBytes })).toEqual(whole);
      expect(errors).toEqual(wholeErrors);
    }
  });
});

describe("skippedFileLine", () => {
  it.each<[Parameters<typeof skippedFileLine>[0]["reason"], string | undefined]>([
    [{ kind: "unreadable", error: new Error("DICM prefix not found") }, "Error parsing byte stream: DICM prefix not found File name: IM1"],
    [{ kind: "frames-do-not-fit", frames: 70000 }, "Number of Frames 70000 does not fit the pixel data; file dropped. File name: IM1"],
    [{ kind: "no-pixel-data" }, undefined],
    [{ kind: "frames-not-a-number" }, undefined],
  ])("%j", (reason, line) => {
    expect(skippedFileLine({ name: "IM1", path: "/s/IM1", reason })).toBe(line);
  });
});

describe("getDicomData", () => {
  it("reads one file's attributes, and gives the null record with the console line for a file that is not DICOM", () => {
    const image = { name: "IM1", path: "/s/IM1", bytes: studyImageFile({ seriesUid: "1.2", seriesNumber: "5" }) };
    expect(getDicomData(image, undefined)).toMatchObject({ hasImage: true, serieId: "1.2", seriesNumber: 5 });
    const text = { name: "notes.txt", path: "/s/notes.txt", bytes: new TextEncoder().encode("x".repeat(300)) };
    expect(getDicomData(text, undefined)).toEqual(nullFileCase);
    expect(errors).toEqual([expect.stringMatching(/^Error parsing byte stream: .*DICM prefix not found.* File name: notes\.txt$/)]);
  });
});
