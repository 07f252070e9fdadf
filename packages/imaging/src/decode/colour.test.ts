import { describe, expect, it } from "vitest";
import { convertColor, NO_COLOUR_CONVERSION } from "./colour";
import type { DataSetLike } from "./frames";
import type { DecodedFrame } from "./types";

function frame(pi: string, pixelData: DecodedFrame["pixelData"], columns: number, extra: Partial<DecodedFrame> = {}): DecodedFrame {
  return {
    rows: 1,
    columns,
    samplesPerPixel: 3,
    bitsAllocated: 8,
    bitsStored: 8,
    highBit: 7,
    pixelRepresentation: 0,
    photometricInterpretation: pi,
    planarConfiguration: 0,
    pixelData,
    minPixelValue: 0,
    maxPixelValue: 255,
    ...extra,
  };
}

const rgba = (a: Uint8ClampedArray) => Array.from(a);

describe("colour conversion", () => {
  it.each(["RGB", "YBR_RCT", "YBR_ICT"])("%s is copied, interleaved or planar", (pi) => {
    const interleaved = frame(pi, new Uint8Array([1, 2, 3, 4, 5, 6]), 2);
    expect(rgba(convertColor(interleaved))).toEqual([1, 2, 3, 255, 4, 5, 6, 255]);
    const planar = frame(pi, new Uint8Array([1, 4, 2, 5, 3, 6]), 2, { planarConfiguration: 1 });
    expect(rgba(convertColor(planar))).toEqual([1, 2, 3, 255, 4, 5, 6, 255]);
  });

  it("converts YBR_FULL with the full-range BT.601 matrix, clamping", () => {
    // grey stays grey; pure Cr pushes red up and green down; extreme values clamp
    const ybr = frame("YBR_FULL", new Uint8Array([100, 128, 128, 100, 128, 228, 255, 255, 255]), 3);
    expect(rgba(convertColor(ybr))).toEqual([100, 100, 100, 255, 240, 29, 100, 255, 255, 121, 255, 255]);
    const planar = frame("YBR_FULL", new Uint8Array([100, 100, 128, 128, 128, 228]), 2, { planarConfiguration: 1 });
    expect(rgba(convertColor(planar))).toEqual([100, 100, 100, 255, 240, 29, 100, 255]);
  });

  it("converts native YBR_FULL_422 (Y1 Y2 Cb Cr per pixel pair), odd widths included", () => {
    const ybr = frame("YBR_FULL_422", new Uint8Array([50, 200, 128, 128, 90, 0, 128, 228]), 3);
    expect(rgba(convertColor(ybr))).toEqual([50, 50, 50, 255, 200, 200, 200, 255, 230, 19, 90, 255]);
  });

  it("scales samples wider than 8 bits down instead of saturating them", () => {
    const wide = frame("RGB", new Uint16Array([0xffff, 0x8000, 0x00ff]), 1, { bitsAllocated: 16, bitsStored: 16 });
    expect(rgba(convertColor(wide))).toEqual([255, 128, 0, 255]);
  });

  it("looks PALETTE COLOR up in the 16-bit tables, clamping indexes outside them", () => {
    // Three 16-bit entries starting at stored value 10; data little endian.
    const red = [0x0000, 0x8000, 0xff00];
    const green = [0x1000, 0x2000, 0x3000];
    const blue = [0xff00, 0x0000, 0x0100];
    const bytes = new Uint8Array(18);
    const view = new DataView(bytes.buffer);
    [...red, ...green, ...blue].forEach((v, i) => view.setUint16(i * 2, v, true));
    const descriptor = [3, 10, 16];
    const ds: DataSetLike = {
      byteArray: bytes,
      elements: {
        x00281201: { tag: "x00281201", dataOffset: 0, length: 6 },
        x00281202: { tag: "x00281202", dataOffset: 6, length: 6 },
        x00281203: { tag: "x00281203", dataOffset: 12, length: 6 },
      },
      string: () => undefined,
      intString: () => undefined,
      uint16: (tag, i = 0) => (/^x0028110[123]$/.test(tag) ? descriptor[i] : undefined),
    };
    const pal = frame("PALETTE COLOR", new Uint8Array([10, 11, 12, 99, 0]), 5, { samplesPerPixel: 1 });
    expect(rgba(convertColor(pal, ds))).toEqual([0, 16, 255, 255, 128, 32, 0, 255, 255, 48, 1, 255, 255, 48, 1, 255, 0, 16, 255, 255]);
  });

  it("passes frames the web view decoded to RGBA through, and names what it cannot convert", () => {
    const own = new Uint8ClampedArray([1, 2, 3, 255]);
    expect(convertColor(frame("RGB", own, 1, { rgba: true }))).toBe(own);
    for (const pi of ["YBR_PARTIAL_422", "YBR_PARTIAL_420", "MONOCHROME2"]) {
      expect(() => convertColor(frame(pi, new Uint8Array(3), 1))).toThrow(new Error(NO_COLOUR_CONVERSION + pi));
    }
  });
});
