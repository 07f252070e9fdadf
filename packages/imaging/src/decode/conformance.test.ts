// Every file of the corpus's transfer-syntax matrix decodes to its reference
// stored values; the real-world samples decode or fail with a known message.
import fs from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";
import { convertColor, decodeFrame, getFrameBytes, getFrameInfo, getNumberOfFrames } from "./index";
import { NO_COLOUR_CONVERSION } from "./colour";
import { FRAME_EXCEEDS, NO_IMAGE_DATA, UNSUPPORTED_PIXEL_FORMAT } from "./frames";
import { UNSUPPORTED_RLE } from "./rle";
import { NO_DECODER } from "./transferSyntaxes";
import { bytesOf, corpusDir, maxAbsDiff, parse, readDicom } from "./testSupport";
import type { DataSetLike } from "./frames";

interface ManifestEntry {
  file: string;
  bits_stored: number;
  transfer_syntax_uid: string;
  compare: "exact" | "tolerance" | "no_decoder";
  tolerance_max_abs: number | null;
  reference: string | null;
  rows: number;
  columns: number;
  samples_per_pixel: number;
  bits_allocated: number;
  pixel_representation: number;
  number_of_frames: number;
}

const corpus = corpusDir();
const tsDir = path.join(corpus, "ts");
const manifest: { files: ManifestEntry[] } = JSON.parse(fs.readFileSync(path.join(tsDir, "manifest.json"), "utf8"));

/** All frames of a file as the reference lays them out: stored values, colour as interleaved RGB. */
async function decodeAll(dataSet: DataSetLike): Promise<{ samples: ArrayLike<number>; bytes: Uint8Array }> {
  const uid = dataSet.string("x00020010")!.trim();
  const info = getFrameInfo(dataSet);
  const frames = getNumberOfFrames(dataSet);
  const parts: Uint8Array[] = [];
  for (let f = 0; f < frames; f++) {
    const decoded = await decodeFrame(uid, getFrameBytes(dataSet, f), info);
    if (info.samplesPerPixel === 1) {
      parts.push(bytesOf(decoded.pixelData).slice());
    } else {
      const rgba = convertColor(decoded, dataSet);
      const rgb = new Uint8Array((rgba.length / 4) * 3);
      for (let i = 0, o = 0; i < rgba.length; i += 4, o += 3) {
        rgb[o] = rgba[i];
        rgb[o + 1] = rgba[i + 1];
        rgb[o + 2] = rgba[i + 2];
        expect(rgba[i + 3]).toBe(255);
      }
      parts.push(rgb);
    }
  }
  const total = parts.reduce((n, p) => n + p.length, 0);
  const bytes = new Uint8Array(total);
  let at = 0;
  for (const p of parts) {
    bytes.set(p, at);
    at += p.length;
  }
  return { bytes, samples: bytes };
}

function asSamples(bytes: Uint8Array, entry: ManifestEntry): ArrayLike<number> {
  if (entry.samples_per_pixel !== 1) return bytes; // colour references are 8-bit RGB
  const b = bytes.slice().buffer;
  const signed = entry.pixel_representation === 1;
  switch (entry.bits_allocated) {
    case 8:
      return signed ? new Int8Array(b) : new Uint8Array(b);
    case 16:
      return signed ? new Int16Array(b) : new Uint16Array(b);
    default:
      return signed ? new Int32Array(b) : new Uint32Array(b);
  }
}

// Colour of more than 8 bits per sample: its reference holds the decoded samples,
// which the drawn 8-bit RGBA cannot show, so it is compared before colour conversion.
const deepColour = (f: ManifestEntry) => f.samples_per_pixel !== 1 && f.bits_allocated > 8;

describe("transfer-syntax matrix (ts/manifest.json)", () => {
  const decodable = manifest.files.filter((f) => f.compare !== "no_decoder" && !deepColour(f));
  const refused = manifest.files.filter((f) => f.compare === "no_decoder");

  it("covers every transfer syntax the viewer decodes", () => {
    const uids = new Set(decodable.map((f) => f.transfer_syntax_uid));
    expect(uids.size).toBeGreaterThanOrEqual(13);
    expect(refused).toHaveLength(2);
  });

  it.each([
    ["1.2.840.10008.1.2.4.201", true],
    ["1.2.840.10008.1.2.4.202", true],
    ["1.2.840.10008.1.2.4.203", false],
    ["1.2.840.10008.1.2.4.110", true],
    ["1.2.840.10008.1.2.4.111", false],
    ["1.2.840.10008.1.2.4.112", false],
  ])("has %s files in grey and colour, and for lossless, 8 to 16 bits signed and unsigned", (uid, lossless) => {
    const files = decodable.filter((f) => f.transfer_syntax_uid === uid);
    const kinds = new Set(files.map((f) => `${f.samples_per_pixel}/${f.bits_stored}/${f.pixel_representation}`));
    expect(kinds).toContain("1/8/0");
    expect(kinds).toContain("3/8/0");
    if (lossless) for (const kind of ["1/12/0", "1/12/1", "1/16/0", "1/16/1"]) expect(kinds).toContain(kind);
  });

  it.each(decodable.map((f) => [f.file, f] as const))("%s decodes to its reference", async (_name, entry) => {
    const dataSet = readDicom(path.join(tsDir, entry.file));
    const reference = new Uint8Array(fs.readFileSync(path.join(tsDir, entry.reference!)));
    const { bytes } = await decodeAll(dataSet);
    expect(bytes.length).toBe(reference.length);
    if (entry.compare === "exact") {
      const diff = maxAbsDiff(bytes, reference);
      expect(diff, `first differing byte at ${diff.at}`).toEqual({ max: 0, at: -1 });
    } else {
      const diff = maxAbsDiff(asSamples(bytes, entry), asSamples(reference, entry));
      expect(diff.max).toBeLessThanOrEqual(entry.tolerance_max_abs!);
    }
  });

  it.each(refused.map((f) => [f.file, f] as const))("%s is refused with the transfer syntax named", async (_name, entry) => {
    const dataSet = readDicom(path.join(tsDir, entry.file));
    const uid = dataSet.string("x00020010")!.trim();
    expect(uid).toBe(entry.transfer_syntax_uid);
    await expect(decodeFrame(uid, getFrameBytes(dataSet, 0), getFrameInfo(dataSet))).rejects.toThrow(
      new Error(NO_DECODER + entry.transfer_syntax_uid),
    );
  });
});

describe("16-bit colour in the transfer-syntax matrix", () => {
  const entries = manifest.files.filter(deepColour);

  it("covers the lossless syntaxes", () => {
    expect(entries.length).toBeGreaterThanOrEqual(8);
  });

  it.each(entries.map((f) => [f.file, f] as const))("%s decodes to its reference samples", async (_name, entry) => {
    const dataSet = readDicom(path.join(tsDir, entry.file));
    const uid = dataSet.string("x00020010")!.trim();
    const info = getFrameInfo(dataSet);
    const reference = new Uint8Array(fs.readFileSync(path.join(tsDir, entry.reference!)));
    const frameBytes = reference.length / entry.number_of_frames;
    expect(getNumberOfFrames(dataSet)).toBe(entry.number_of_frames);
    for (let f = 0; f < entry.number_of_frames; f++) {
      const decoded = await decodeFrame(uid, getFrameBytes(dataSet, f), info);
      const bytes = bytesOf(decoded.pixelData);
      expect(bytes.length).toBe(frameBytes);
      const diff = maxAbsDiff(bytes, reference.subarray(f * frameBytes, (f + 1) * frameBytes));
      expect(diff, `frame ${f}: first differing byte at ${diff.at}`).toEqual({ max: 0, at: -1 });
    }
  });
});

describe("truncated files", () => {
  it("an implicit VR file cut inside its pixel data parses, but its frame is refused", () => {
    const whole = new Uint8Array(fs.readFileSync(path.join(tsDir, "gray16_implicit_le.dcm")));
    for (const keep of [whole.length - 1, whole.length - 5000]) {
      const dataSet = parse(whole.slice(0, keep));
      const element = dataSet.elements.x7fe00010!;
      expect(element.dataOffset + element.length).toBeGreaterThan(keep); // the parser trusts the header
      expect(() => getFrameBytes(dataSet, 0)).toThrow(new Error(FRAME_EXCEEDS));
    }
    const mf = new Uint8Array(fs.readFileSync(path.join(tsDir, "mf16_implicit_le.dcm")));
    const cut = parse(mf.slice(0, mf.length - 128 * 128 * 2)); // last frame missing
    expect(getFrameBytes(cut, 2)).toHaveLength(128 * 128 * 2);
    expect(() => getFrameBytes(cut, 3)).toThrow(new Error(FRAME_EXCEEDS));
  });
});

describe("real-world samples (real/)", () => {
  const index: { files: { file: string; has_pixel_data?: boolean }[] } = JSON.parse(
    fs.readFileSync(path.join(corpus, "real-index.json"), "utf8"),
  );
  const known = [NO_IMAGE_DATA, FRAME_EXCEEDS, UNSUPPORTED_PIXEL_FORMAT, UNSUPPORTED_RLE];
  const knownPrefixes = [NO_DECODER, NO_COLOUR_CONVERSION];
  const withPixels = index.files.filter((f) => f.has_pixel_data);

  it.each(withPixels.map((f) => [f.file] as const))("%s decodes or fails with a known message", async (file) => {
    let dataSet: DataSetLike;
    try {
      dataSet = readDicom(path.join(corpus, "real", file));
    } catch {
      return; // not parseable: the reader drops it before it reaches the decoder
    }
    const uid = (dataSet.string("x00020010") ?? "").trim();
    const info = getFrameInfo(dataSet);
    try {
      const frames = getNumberOfFrames(dataSet);
      for (let f = 0; f < frames; f++) {
        const decoded = await decodeFrame(uid, getFrameBytes(dataSet, f), info);
        const spp = decoded.photometricInterpretation === "YBR_FULL_422" && !decoded.rgba ? 2 : decoded.samplesPerPixel;
        expect(decoded.pixelData.length).toBeGreaterThanOrEqual(decoded.rows * decoded.columns * Math.min(spp, 3));
        if (info.samplesPerPixel > 1) expect(convertColor(decoded, dataSet).length).toBe(decoded.rows * decoded.columns * 4);
      }
    } catch (e) {
      const message = (e as Error).message;
      const ok = known.includes(message) || knownPrefixes.some((p) => message.startsWith(p));
      expect(ok, `unexpected failure: ${message}`).toBe(true);
    }
  });

  it("native YBR_FULL_422 converts to the picture stored as RGB (up to the YCbCr round trip)", async () => {
    const rgbaOf = async (file: string) => {
      const ds = readDicom(path.join(corpus, "real", file));
      const decoded = await decodeFrame(ds.string("x00020010")!.trim(), getFrameBytes(ds, 0), getFrameInfo(ds));
      return convertColor(decoded, ds);
    };
    const ybr = await rgbaOf("SC_ybr_full_422_uncompressed.dcm");
    const rgb = await rgbaOf("SC_rgb_rle.dcm");
    expect(ybr.length).toBe(100 * 100 * 4);
    expect(maxAbsDiff(ybr, rgb).max).toBeLessThanOrEqual(8);
  });

  // Lossless encodings of one image must agree sample for sample, whatever the syntax or byte order.
  it.each([
    [
      "MR_small",
      [
        "MR_small.dcm",
        "MR_small_implicit.dcm",
        "MR_small_bigendian.dcm",
        "MR_small_expb.dcm",
        "MR_small_padded.dcm",
        "MR_small_RLE.dcm",
        "MR_small_jp2klossless.dcm",
        "MR_small_jpeg_ls_lossless.dcm",
      ],
    ],
    ["liver 1-bit", ["liver_1frame.dcm", "liver_expb_1frame.dcm"]],
    ["rtdose 32-bit", ["rtdose.dcm", "rtdose_expb.dcm"]],
    ["rtdose first frame", ["rtdose_1frame.dcm", "rtdose_expb_1frame.dcm"]],
  ])("%s: every encoding decodes to the same samples", async (_name, files) => {
    const first = await decodeAll(readDicom(path.join(corpus, "real", files[0])));
    expect(first.bytes.length).toBeGreaterThan(0);
    for (const file of files.slice(1)) {
      const other = await decodeAll(readDicom(path.join(corpus, "real", file)));
      expect(other.bytes.length, file).toBe(first.bytes.length);
      expect(maxAbsDiff(other.bytes, first.bytes).max, file).toBe(0);
    }
  });
});
