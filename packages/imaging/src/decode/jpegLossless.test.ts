import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { describe, expect, it } from "vitest";
import { decodeJpegLossless } from "./jpegLossless";
import { getFrameBytes } from "./frames";
import { readDicom } from "./testSupport";

/** Pseudo-random samples of `bits` bits with smooth areas, edges and noise. */
function image(width: number, height: number, components: number, bits: number, seed = 1): Uint16Array {
  const max = 2 ** bits - 1;
  const out = new Uint16Array(width * height * components);
  let s = seed;
  const rand = () => ((s = (s * 1103515245 + 12345) >>> 0) >>> 8) / 2 ** 24;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      for (let c = 0; c < components; c++) {
        const smooth = (0.5 + 0.4 * Math.sin((x + 3 * c) / 5) * Math.cos(y / 7)) * max;
        const edge = x > width / 2 ? max * 0.3 : 0;
        const v = rand() < 0.05 ? rand() * max : smooth + edge + (rand() - 0.5) * max * 0.02;
        out[(y * width + x) * components + c] = Math.max(0, Math.min(max, Math.round(v)));
      }
    }
  }
  // The first sample 0 differs from its prediction 2^(bits − 1) by −2^(bits − 1): at 16 bits,
  // the one difference coded without extra bits (32768). Then the extremes next to each other.
  out[0] = 0;
  out[components] = max;
  out[2 * components] = 0;
  return out;
}

/**
 * Codes for the difference categories 0…16, lengths 2…15: short and long
 * codes, and differences whose bits run past the decoder's lookahead.
 */
const CODE_LENGTHS = [2, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15];
const HUFFMAN_COUNTS = Array.from({ length: 16 }, (_, i) => CODE_LENGTHS.filter((l) => l === i + 1).length);
const HUFFMAN_CODES = (() => {
  const codes: number[] = [];
  let code = 0;
  for (let len = 1; len <= 16; len++) {
    CODE_LENGTHS.forEach((l, category) => {
      if (l === len) codes[category] = code++;
    });
    code <<= 1;
  }
  return codes;
})();

interface EncodeOptions {
  width: number;
  height: number;
  components: number;
  precision: number;
  predictor: number;
  pointTransform?: number;
  /** Restart interval in samples (MCUs). */
  restart?: number;
  /** One scan per component instead of one interleaved scan. */
  separateScans?: boolean;
}

/** A lossless JPEG codestream of `samples` (interleaved) as ITU-T T.81 Annex H describes it. */
function encode(samples: Uint16Array, o: EncodeOptions): Uint8Array {
  const { width, height, components: nc, precision, predictor } = o;
  const pt = o.pointTransform ?? 0;
  const bytes: number[] = [0xff, 0xd8];
  const seg = (marker: number, body: number[]) => bytes.push(0xff, marker, (body.length + 2) >> 8, (body.length + 2) & 255, ...body);
  const ids = Array.from({ length: nc }, (_, c) => c + 1);
  seg(0xc3, [precision, height >> 8, height & 255, width >> 8, width & 255, nc, ...ids.flatMap((id) => [id, 0x11, 0])]);
  seg(0xc4, [0x00, ...HUFFMAN_COUNTS, ...CODE_LENGTHS.map((_, k) => k).sort((a, b) => CODE_LENGTHS[a] - CODE_LENGTHS[b] || a - b)]);
  if (o.restart) seg(0xdd, [o.restart >> 8, o.restart & 255]);

  let acc = 0;
  let n = 0;
  const put = (value: number, bits: number) => {
    for (let i = bits - 1; i >= 0; i--) {
      acc = (acc << 1) | ((value >> i) & 1);
      if (++n === 8) {
        bytes.push(acc);
        if (acc === 0xff) bytes.push(0);
        acc = 0;
        n = 0;
      }
    }
  };
  const flush = () => {
    while (n !== 0) put(1, 1);
  };
  const at = (x: number, y: number, c: number) => samples[(y * width + x) * nc + c] >> pt;
  const scans = o.separateScans ? ids.map((_, c) => [c]) : [ids.map((_, c) => c)];
  for (const scan of scans) {
    seg(0xda, [scan.length, ...scan.flatMap((c) => [ids[c], 0x00]), predictor, 0, pt]);
    const linesPerInterval = o.restart ? o.restart / width : height;
    let marker = 0;
    for (let y = 0; y < height; y++) {
      const first = y % linesPerInterval === 0;
      if (first && y > 0) {
        flush();
        bytes.push(0xff, 0xd0 + (marker++ % 8));
      }
      for (let x = 0; x < width; x++) {
        for (const c of scan) {
          let p: number;
          if (first) p = x === 0 ? 1 << (precision - pt - 1) : at(x - 1, y, c);
          else if (x === 0) p = at(x, y - 1, c);
          else {
            const [a, b, cc] = [at(x - 1, y, c), at(x, y - 1, c), at(x - 1, y - 1, c)];
            p = [0, a, b, cc, a + b - cc, a + ((b - cc) >> 1), b + ((a - cc) >> 1), (a + b) >> 1][predictor];
          }
          let diff = (at(x, y, c) - p) & 0xffff;
          if (diff > 32768) diff -= 65536;
          const category = diff === 32768 ? 16 : diff === 0 ? 0 : 32 - Math.clz32(Math.abs(diff));
          put(HUFFMAN_CODES[category], CODE_LENGTHS[category]);
          if (category > 0 && category < 16) put(diff > 0 ? diff : diff + (1 << category) - 1, category);
        }
      }
    }
    flush();
  }
  bytes.push(0xff, 0xd9);
  return new Uint8Array(bytes);
}

describe("lossless JPEG decoder", () => {
  it.each([
    ["16-bit colour, interleaved, every predictor", { width: 37, height: 23, components: 3, precision: 16 }, [1, 2, 3, 4, 5, 6, 7]],
    ["12-bit grey", { width: 40, height: 17, components: 1, precision: 12 }, [1, 6, 7]],
    ["2-bit grey", { width: 9, height: 5, components: 1, precision: 2 }, [1, 4]],
    ["8-bit colour, one scan per component", { width: 21, height: 13, components: 3, precision: 8, separateScans: true }, [1, 5]],
    ["16-bit grey, restart every two lines", { width: 19, height: 11, components: 1, precision: 16, restart: 38 }, [1, 7]],
    ["16-bit colour, restart every line", { width: 12, height: 6, components: 3, precision: 16, restart: 12 }, [2, 6]],
  ] as const)("%s decodes exactly", (_name, options, predictors) => {
    const samples = image(options.width, options.height, options.components, options.precision);
    for (const predictor of predictors) {
      const out = decodeJpegLossless(encode(samples, { ...options, predictor }));
      expect([out.width, out.height, out.componentCount, out.precision]).toEqual([
        options.width,
        options.height,
        options.components,
        options.precision,
      ]);
      expect(out.data, `predictor ${predictor}`).toEqual(samples);
    }
  });

  it("a point transform scales the decoded values back up", () => {
    const samples = image(16, 8, 1, 12).map((v) => v & ~7);
    const out = decodeJpegLossless(encode(samples, { width: 16, height: 8, components: 1, precision: 12, predictor: 1, pointTransform: 3 }));
    expect(out.data).toEqual(samples);
  });

  it.each([
    ["no start of image", (b: Uint8Array) => b.subarray(2), "missing start of image"],
    ["no frame header", (_b: Uint8Array) => Uint8Array.of(0xff, 0xd8, 0xff, 0xd9), "no frame header"],
    ["a DCT codestream", (b: Uint8Array) => b.map((v, i) => (i === 3 && v === 0xc3 ? 0xc1 : v)), "not a lossless Huffman codestream (SOF1)"],
    ["a segment running past the end", (b: Uint8Array) => b.subarray(0, 10), "truncated segment"],
    ["a predictor of 0", (b: Uint8Array) => setScanByte(b, 0, 0), "invalid predictor 0"],
    ["a point transform as large as the precision", (b: Uint8Array) => setScanByte(b, 2, 12), "invalid point transform"],
    ["a missing restart marker", (b: Uint8Array) => dropRestartMarker(b), "restart marker missing"],
  ])("%s fails cleanly", (_name, corrupt, message) => {
    const good = encode(image(16, 8, 1, 12), { width: 16, height: 8, components: 1, precision: 12, predictor: 1, restart: 32 });
    expect(() => decodeJpegLossless(corrupt(good))).toThrow(`JPEG lossless: ${message}`);
  });

  it("a codestream cut short decodes what it holds without reading past its end", () => {
    const samples = image(32, 32, 1, 16);
    const whole = encode(samples, { width: 32, height: 32, components: 1, precision: 16, predictor: 1 });
    const out = decodeJpegLossless(whole.subarray(0, whole.length >> 1));
    expect(out.data.subarray(0, 32 * 4)).toEqual(samples.subarray(0, 32 * 4));
  });
});

/** Sets byte `k` after the scan's component list (0 predictor, 1 end of selection, 2 point transform). */
function setScanByte(b: Uint8Array, k: number, value: number): Uint8Array {
  const c = b.slice();
  for (let i = 2; i + 4 < c.length; i++) {
    if (c[i] === 0xff && c[i + 1] === 0xda) {
      c[i + 4 + 1 + 2 * c[i + 4] + k] = value;
      return c;
    }
  }
  throw new Error("no scan header");
}

function dropRestartMarker(b: Uint8Array): Uint8Array {
  for (let i = 0; i + 1 < b.length; i++) {
    if (b[i] === 0xff && b[i + 1] === 0xd0) return Uint8Array.of(...b.subarray(0, i), ...b.subarray(i + 2));
  }
  throw new Error("no restart marker");
}

// DCMTK's encoder is the reference for the predictors' arithmetic at 16 bits,
// where sums wrap: a 16-bit colour image in every selection value.
describe("lossless JPEG from DCMTK (dcmcjpeg)", () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zel-ljpeg-"));
  const width = 29;
  const height = 19;
  const samples = image(width, height, 3, 16, 7);
  const source = path.join(dir, "rgb16.dcm");
  execFileSync("/usr/bin/python3", [
    "-c",
    `
import sys
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian
meta = FileMetaDataset()
meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
meta.MediaStorageSOPInstanceUID = "2.25.1616"
meta.TransferSyntaxUID = ExplicitVRLittleEndian
ds = Dataset()
ds.file_meta = meta
ds.is_little_endian = True
ds.is_implicit_VR = False
ds.SOPClassUID = meta.MediaStorageSOPClassUID
ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
ds.Modality = "OT"
ds.Rows, ds.Columns = ${height}, ${width}
ds.SamplesPerPixel = 3
ds.PhotometricInterpretation = "RGB"
ds.PlanarConfiguration = 0
ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 0
ds.PixelData = open(sys.argv[2], "rb").read()
ds.save_as(sys.argv[1], write_like_original=False)
`,
    source,
    writeRaw(path.join(dir, "rgb16.raw"), samples),
  ]);

  it.each([1, 2, 3, 4, 5, 6, 7])("selection value %i decodes to the source", (sv) => {
    const out = path.join(dir, `sv${sv}.dcm`);
    execFileSync("dcmcjpeg", ["+el", "+sv", String(sv), source, out]);
    const decoded = decodeJpegLossless(getFrameBytes(readDicom(out), 0));
    expect(decoded.componentCount).toBe(3);
    expect(decoded.precision).toBe(16);
    expect(decoded.data).toEqual(samples);
  });
});

function writeRaw(file: string, samples: Uint16Array): string {
  fs.writeFileSync(file, new Uint8Array(samples.buffer, samples.byteOffset, samples.byteLength));
  return file;
}
