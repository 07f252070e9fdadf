import { describe, expect, it } from "vitest";
import { AAN_SCALE, decodeJpeg, idctBlock, jpegPrecision } from "./jpeg";

/** Textbook 2-D IDCT with level shift, the oracle for the fast one. */
function directIdct(F: Int32Array, precision: number): number[] {
  const out: number[] = [];
  const max = (1 << precision) - 1;
  for (let y = 0; y < 8; y++) {
    for (let x = 0; x < 8; x++) {
      let s = 0;
      for (let v = 0; v < 8; v++) {
        for (let u = 0; u < 8; u++) {
          const c = (u ? 1 : Math.SQRT1_2) * (v ? 1 : Math.SQRT1_2);
          s += (c / 4) * F[v * 8 + u] * Math.cos(((2 * x + 1) * u * Math.PI) / 16) * Math.cos(((2 * y + 1) * v * Math.PI) / 16);
        }
      }
      out.push(Math.min(max, Math.max(0, Math.round(s) + (1 << (precision - 1)))));
    }
  }
  return out;
}

/**
 * A 12-bit sequential JPEG of DC-only 8 × 8 blocks in one row, made by hand:
 * DC categories coded with 4-bit codes, the AC table holding only EOB ("0"),
 * quantisation 1, and optionally a restart marker after every `restart` blocks.
 */
function dcOnlyJpeg(dcs: number[], restart = 0): Uint8Array {
  const bytes: number[] = [];
  const seg = (marker: number, body: number[]) => bytes.push(0xff, marker, (body.length + 2) >> 8, (body.length + 2) & 255, ...body);
  bytes.push(0xff, 0xd8);
  seg(0xdb, [0x00, ...new Array(64).fill(1)]);
  const width = dcs.length * 8;
  seg(0xc1, [12, 0, 8, width >> 8, width & 255, 1, 1, 0x11, 0]);
  const dcCounts = new Array(16).fill(0);
  dcCounts[3] = 16; // sixteen 4-bit codes: code k is category k
  seg(0xc4, [0x00, ...dcCounts, ...Array.from({ length: 16 }, (_, k) => k)]);
  const acCounts = new Array(16).fill(0);
  acCounts[0] = 1; // one 1-bit code: EOB
  seg(0xc4, [0x10, ...acCounts, 0x00]);
  if (restart) seg(0xdd, [restart >> 8, restart & 255]);
  seg(0xda, [1, 1, 0x00, 0, 63, 0]);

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
  let pred = 0;
  dcs.forEach((dc, i) => {
    if (restart && i > 0 && i % restart === 0) {
      flush();
      bytes.push(0xff, 0xd0 + ((i / restart - 1) & 7));
      pred = 0;
    }
    const diff = dc - pred;
    pred = dc;
    const size = diff === 0 ? 0 : Math.floor(Math.log2(Math.abs(diff))) + 1;
    put(size, 4);
    if (size) put(diff > 0 ? diff : diff + (1 << size) - 1, size);
    put(0, 1); // EOB
  });
  flush();
  bytes.push(0xff, 0xd9);
  return new Uint8Array(bytes);
}

describe("own JPEG decoder", () => {
  it("its fast IDCT equals the textbook IDCT on random blocks, 8- and 12-bit", () => {
    let seed = 12345;
    const rand = () => (seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff;
    for (const precision of [8, 12]) {
      const scale = 1 << (precision - 3);
      for (let t = 0; t < 300; t++) {
        const F = new Int32Array(64);
        for (let i = 0; i < 64; i++) if (rand() < 0.35) F[i] = Math.round((rand() - 0.5) * scale * (i ? 4 : 16));
        const out = new Int32Array(64);
        const scaled = Float64Array.from(F, (v, i) => v * AAN_SCALE[i]);
        idctBlock(scaled, new Float64Array(64), out, 0, 8, 1 << (precision - 1), (1 << precision) - 1);
        expect(Array.from(out)).toEqual(directIdct(F, precision));
      }
    }
  });

  it("resets the DC prediction at restart markers", () => {
    // Each sample of a DC-only block is DC / 8 + 2048.
    const dcs = [800, -400, 1600, 0, 8000, -16000, 8, 2040];
    const expected = dcs.flatMap((dc) => new Array(8).fill(dc / 8 + 2048));
    for (const restart of [0, 1, 3]) {
      const img = decodeJpeg(dcOnlyJpeg(dcs, restart));
      expect([img.width, img.height, img.precision]).toEqual([64, 8, 12]);
      for (let row = 0; row < 8; row++) {
        expect(Array.from(img.data.subarray(row * 64, row * 64 + 64)), `restart ${restart}, row ${row}`).toEqual(expected);
      }
    }
  });

  it("reads the precision from the frame header", () => {
    expect(jpegPrecision(dcOnlyJpeg([0]))).toBe(12);
    expect(jpegPrecision(new Uint8Array([0xff, 0xd8, 0xff, 0xd9]))).toBeUndefined();
  });

  it("fails cleanly on other coding processes and on broken data, never hangs", () => {
    const progressive = dcOnlyJpeg([0]);
    const sof = progressive.findIndex((b, i) => b === 0xff && progressive[i + 1] === 0xc1);
    progressive[sof + 1] = 0xc2;
    expect(() => decodeJpeg(progressive)).toThrow(/unsupported coding process \(SOF2\)/);
    expect(() => decodeJpeg(new Uint8Array([1, 2, 3, 4]))).toThrow(/start of image/);
    // A DC table of one 1-bit code and fifteen 4-bit ones: more codes than fit.
    const overFull = dcOnlyJpeg([0]);
    const dc = overFull.findIndex((b, i) => b === 0xff && overFull[i + 1] === 0xc4 && overFull[i + 4] === 0x00);
    overFull[dc + 5] = 1;
    overFull[dc + 8] = 15;
    expect(() => decodeJpeg(overFull)).toThrow("JPEG: invalid Huffman table");
    const good = dcOnlyJpeg([800, -400, 1600]);
    for (const cut of [10, 40, good.length - 4]) {
      let result: unknown;
      try {
        result = decodeJpeg(good.subarray(0, cut));
      } catch (e) {
        result = e;
      }
      expect(result).toBeDefined();
    }
  });
});
