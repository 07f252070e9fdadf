import { describe, expect, it } from "vitest";
import { floatToUint16, swapBytes, toStoredValues } from "./pixels";
import { decodeFrame } from "./index";
import type { FrameInfo } from "./types";

describe("stored values", () => {
  it.each([
    // samples, bitsAllocated, bitsStored, highBit, pixelRepresentation, expected
    ["12-bit signed in 16", new Uint16Array([0x0fff, 0x0800, 0x07ff, 0xf001]), 16, 12, 11, 1, [-1, -2048, 2047, 1]],
    ["12-bit unsigned with overlay bits above", new Uint16Array([0xf123, 0x0fff]), 16, 12, 11, 0, [0x123, 0xfff]],
    ["12 bits stored at high bit 15", new Uint16Array([0xfff0, 0x0010]), 16, 12, 15, 0, [0xfff, 1]],
    ["14-bit signed already negative", new Int16Array([-5, 8191, -8192]), 16, 14, 13, 1, [-5, 8191, -8192]],
    ["8-bit signed from unsigned bytes", new Uint8Array([0xff, 0x80, 0x7f]), 8, 8, 7, 1, [-1, -128, 127]],
    ["16 bits stored unchanged", new Uint16Array([0, 65535]), 16, 16, 15, 0, [0, 65535]],
    ["8-bit codec output widened to 16", new Uint8Array([200, 7]), 16, 8, 7, 0, [200, 7]],
    ["16-bit signed, full range", new Uint16Array([0x8000, 0x7fff, 0xffff]), 16, 16, 15, 1, [-32768, 32767, -1]],
    ["6-bit signed in 8 above two overlay bits", new Uint8Array([0b11111100, 0b01111100]), 8, 6, 7, 1, [-1, 31]],
    ["32-bit signed", new Uint32Array([0xffffffff, 5]), 32, 32, 31, 1, [-1, 5]],
  ])("%s", (_name, samples, ba, bs, hb, pr, expected) => {
    const { pixelData: out, min, max } = toStoredValues(samples, ba, bs, hb, pr);
    expect(Array.from(out)).toEqual(expected);
    expect([min, max]).toEqual([Math.min(...expected), Math.max(...expected)]);
    expect(out.BYTES_PER_ELEMENT * 8).toBe(ba);
    expect(out instanceof Int8Array || out instanceof Int16Array || out instanceof Int32Array).toBe(pr === 1);
  });
});

describe("byte swap", () => {
  // Bytes 0, 1, 2, ... at a given offset into their buffer; each sample's bytes reversed, a partial last sample left alone.
  it.each([
    ["16-bit samples on a word boundary", 2, 0, 22],
    ["16-bit samples off a word boundary", 2, 2, 10],
    ["16-bit samples at an odd offset", 2, 1, 9],
    ["32-bit samples on a word boundary", 4, 0, 23],
    ["32-bit samples off a word boundary", 4, 2, 12],
  ])("reverses %s", (_what, size, offset, length) => {
    const bytes = new Uint8Array(new ArrayBuffer(offset + length), offset, length).map((_, i) => i);
    swapBytes(bytes, size);
    const whole = length - (length % size);
    const expected = Array.from({ length }, (_, i) => (i < whole ? i - (i % size) + (size - 1 - (i % size)) : i));
    expect(Array.from(bytes)).toEqual(expected);
  });
});

describe("float pixel data", () => {
  it("maps the value range onto 0…65535 with slope |max − min| / 65535 and intercept min", () => {
    const f = floatToUint16(new Float32Array([-1, 0, 1, 0.5]));
    expect(f.intercept).toBe(-1);
    expect(f.slope).toBeCloseTo(2 / 65535, 12);
    expect(Array.from(f.pixelData)).toEqual([0, Math.floor(1 / f.slope), 65535, Math.floor(1.5 / f.slope)]);
    expect([f.min, f.max]).toEqual([0, 65535]);
    // value = stored × slope + intercept restores the data within one step
    expect(f.pixelData[3] * f.slope + f.intercept).toBeCloseTo(0.5, 4);
  });

  it("gives a constant image slope 1 instead of dividing by zero", () => {
    const f = floatToUint16(new Float32Array([3.5, 3.5]));
    expect(Array.from(f.pixelData)).toEqual([0, 0]);
    expect([f.slope, f.intercept]).toEqual([1, 3.5]);
  });

  it("decodes a big endian float frame through decodeFrame", async () => {
    const bytes = new Uint8Array(8);
    new DataView(bytes.buffer).setFloat32(0, -2, false);
    new DataView(bytes.buffer).setFloat32(4, 6, false);
    const info: FrameInfo = {
      rows: 1,
      columns: 2,
      samplesPerPixel: 1,
      bitsAllocated: 32,
      bitsStored: 32,
      highBit: 31,
      pixelRepresentation: 0,
      photometricInterpretation: "MONOCHROME2",
      planarConfiguration: 0,
      floatPixelData: true,
    };
    const d = await decodeFrame("1.2.840.10008.1.2.2", bytes, info);
    expect(d.pixelData).toBeInstanceOf(Uint16Array);
    expect(Array.from(d.pixelData)).toEqual([0, 65535]);
    expect([d.intercept, d.slope! * 65535, d.bitsAllocated]).toEqual([-2, 8, 16]);
  });
});
