import { describe, expect, it } from "vitest";
import { decodeRLE, UNSUPPORTED_RLE } from "./rle";
import type { FrameInfo } from "./types";

const info = (rows: number, columns: number, samples: number, bits: number, planar = 0): FrameInfo => ({
  rows,
  columns,
  samplesPerPixel: samples,
  bitsAllocated: bits,
  bitsStored: bits,
  highBit: bits - 1,
  pixelRepresentation: 0,
  photometricInterpretation: samples === 3 ? "RGB" : "MONOCHROME2",
  planarConfiguration: planar,
});

/** An RLE frame: the 64-byte header and the given PackBits segments. */
function rleFrame(...segments: number[][]): Uint8Array {
  const header = new Uint8Array(64);
  const view = new DataView(header.buffer);
  view.setUint32(0, segments.length, true);
  let offset = 64;
  segments.forEach((s, i) => {
    view.setUint32(4 + 4 * i, offset, true);
    offset += s.length;
  });
  const out = new Uint8Array(offset);
  out.set(header);
  let at = 64;
  for (const s of segments) {
    out.set(s, at);
    at += s.length;
  }
  return out;
}

describe("RLE", () => {
  it("unpacks literal runs, repeats and the −128 no-op", () => {
    // 2 literals, 0x80 (no-op), repeat 7 three times (0xfe = −2), 1 literal
    const frame = rleFrame([1, 10, 11, 0x80, 0xfe, 7, 0, 12]);
    expect(Array.from(decodeRLE(frame, info(1, 6, 1, 8)))).toEqual([10, 11, 7, 7, 7, 12]);
  });

  it("puts the high byte segment first for 16-bit samples (output little endian)", () => {
    const frame = rleFrame([1, 0x12, 0x56], [1, 0x34, 0x78]);
    const out = decodeRLE(frame, info(1, 2, 1, 16));
    expect(Array.from(new Uint16Array(out.buffer))).toEqual([0x1234, 0x5678]);
  });

  it("lays colour samples out by pixel or by plane as Planar Configuration says", () => {
    const segments = [
      [1, 1, 2],
      [1, 3, 4],
      [1, 5, 6],
    ];
    expect(Array.from(decodeRLE(rleFrame(...segments), info(1, 2, 3, 8, 0)))).toEqual([1, 3, 5, 2, 4, 6]);
    expect(Array.from(decodeRLE(rleFrame(...segments), info(1, 2, 3, 8, 1)))).toEqual([1, 2, 3, 4, 5, 6]);
  });

  it("never writes past the frame, whatever the segment claims, and pads a short segment", () => {
    const frame = rleFrame([0x81, 9]); // repeat 128 times into a 4-pixel frame
    expect(Array.from(decodeRLE(frame, info(2, 2, 1, 8)))).toEqual([9, 9, 9, 9]);
    expect(Array.from(decodeRLE(rleFrame([0, 5]), info(1, 3, 1, 8)))).toEqual([5, 0, 0]);
  });

  it("rejects 32-bit data and frames whose segment count does not fit the samples", () => {
    expect(() => decodeRLE(rleFrame([0, 1], [0, 1], [0, 1], [0, 1]), info(1, 1, 1, 32))).toThrow(new Error(UNSUPPORTED_RLE));
    expect(() => decodeRLE(rleFrame([0, 1]), info(1, 1, 3, 8))).toThrow(/segments/);
    expect(() => decodeRLE(new Uint8Array(10), info(1, 1, 1, 8))).toThrow(/header/);
  });
});
