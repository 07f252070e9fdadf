import { describe, expect, it } from "vitest";
import { FRAME_SIZE_CASES } from "../testing/frameSizeCases";
import { getFrameBytes, getFrameInfo, nativeFrameSpan, FRAME_EXCEEDS, NO_IMAGE_DATA, UNSUPPORTED_PIXEL_FORMAT } from "./frames";
import type { DataSetLike, ElementLike } from "./frames";

/** A hand-made data set: attribute values by tag and a pixel data element over `bytes`. */
function dataSet(values: Record<string, string | number>, bytes: Uint8Array, pixel?: Partial<ElementLike>): DataSetLike {
  const elements: Record<string, ElementLike> = {};
  for (const tag of Object.keys(values)) elements[tag] = { tag, length: 0, dataOffset: 0 };
  if (pixel) elements[pixel.tag ?? "x7fe00010"] = { tag: "x7fe00010", length: bytes.length, dataOffset: 0, ...pixel };
  return {
    byteArray: bytes,
    elements,
    string: (tag) => (typeof values[tag] === "string" ? (values[tag] as string) : undefined),
    uint16: (tag) => (typeof values[tag] === "number" ? (values[tag] as number) : undefined),
    intString: (tag) => (values[tag] !== undefined ? Number(values[tag]) : undefined),
  };
}

const grey = (rows: number, columns: number, bits: number, extra: Record<string, string | number> = {}) => ({
  x00280010: rows,
  x00280011: columns,
  x00280002: 1,
  x00280100: bits,
  x00280101: bits,
  x00280004: "MONOCHROME2",
  ...extra,
});

const seq = (n: number, from = 0) => Uint8Array.from({ length: n }, (_, i) => (from + i) & 0xff);

describe("native frames", () => {
  it("cuts frame N at N × frame size, for 8/16/32-bit and YBR_FULL_422 (2 samples per pixel)", () => {
    const bytes = seq(64);
    expect(Array.from(getFrameBytes(dataSet(grey(2, 2, 8), bytes, {}), 3))).toEqual([12, 13, 14, 15]);
    expect(Array.from(getFrameBytes(dataSet(grey(1, 2, 16), bytes, {}), 2))).toEqual([8, 9, 10, 11]);
    expect(Array.from(getFrameBytes(dataSet(grey(1, 1, 32), bytes, {}), 1))).toEqual([4, 5, 6, 7]);
    const ybr = dataSet({ ...grey(1, 2, 8), x00280002: 3, x00280004: "YBR_FULL_422" }, bytes, {});
    expect(Array.from(getFrameBytes(ybr, 1))).toEqual([4, 5, 6, 7]);
  });

  it.each(FRAME_SIZE_CASES)("$name: pixel data of two frames holds frame 1 and not frame 2", ({ layout, oneFrame, twoFrames }) => {
    const values = {
      x00280010: layout.rows,
      x00280011: layout.columns,
      x00280002: layout.samplesPerPixel,
      x00280100: layout.bitsAllocated,
      x00280101: layout.bitsAllocated,
      x00280004: layout.photometricInterpretation,
    };
    const ds = dataSet(values, seq(twoFrames), {});
    const frame = getFrameBytes(ds, 1);
    if (layout.bitsAllocated === 1) {
      expect(frame.length).toBe(layout.rows * layout.columns); // unpacked, one byte per pixel
    } else {
      expect(frame.length).toBe(oneFrame);
      expect(Array.from(frame)).toEqual(Array.from(seq(oneFrame, oneFrame)));
      expect(nativeFrameSpan(ds, 1, twoFrames)).toEqual({ start: oneFrame, length: oneFrame });
    }
    expect(() => getFrameBytes(ds, 2)).toThrow(new Error(FRAME_EXCEEDS));
    expect(() => getFrameBytes(dataSet(values, seq(twoFrames - 1), {}), 1)).toThrow(new Error(FRAME_EXCEEDS));
  });

  it("starts at the element's data offset and returns a copy", () => {
    const bytes = seq(16);
    const ds = dataSet(grey(1, 2, 8), bytes, { dataOffset: 10, length: 6 });
    const frame = getFrameBytes(ds, 1);
    expect(Array.from(frame)).toEqual([12, 13]);
    frame[0] = 99;
    expect(bytes[12]).toBe(12);
  });

  it("unpacks 1-bit data, least significant bit first, across frames that do not start on a byte", () => {
    // 3 × 3 pixels = 9 bits per frame; frame 1 starts at bit 9.
    const bytes = new Uint8Array([0b10110101, 0b01010110, 0b00000011, 0]);
    const ds = dataSet(grey(3, 3, 1), bytes, {});
    expect(Array.from(getFrameBytes(ds, 0))).toEqual([1, 0, 1, 0, 1, 1, 0, 1, 0]);
    expect(Array.from(getFrameBytes(ds, 1))).toEqual([1, 1, 0, 1, 0, 1, 0, 1, 1]);
  });

  it("undoes the word swap of 8-bit samples in an OW element of a big endian file", () => {
    const bytes = new Uint8Array([2, 1, 4, 3, 6, 5]);
    const be = { x00020010: "1.2.840.10008.1.2.2" };
    expect(Array.from(getFrameBytes(dataSet(grey(1, 3, 8, be), bytes, { vr: "OW" }), 1))).toEqual([4, 5, 6]);
    expect(Array.from(getFrameBytes(dataSet(grey(1, 3, 8, be), bytes, { vr: "OW" }), 0))).toEqual([1, 2, 3]);
    expect(Array.from(getFrameBytes(dataSet(grey(1, 3, 8, be), bytes, { vr: "OB" }), 0))).toEqual([2, 1, 4]);
  });

  it.each([
    ["a frame starting at the end", grey(2, 2, 8), 8, {}, 2],
    ["a frame running past the end of a truncated file", grey(2, 2, 8), 6, { length: 8 }, 1],
    ["a pixel data length that claims more than the file holds", grey(2, 2, 16), 8, { length: 400 }, 1],
    ["a negative frame number", grey(2, 2, 8), 8, {}, -1],
  ])("%s fails with the frame message", (_name, values, size, pixel, frame) => {
    expect(() => getFrameBytes(dataSet(values, seq(size), pixel), frame)).toThrow(new Error(FRAME_EXCEEDS));
  });

  it.each([4, 12, 24, 0])("bits allocated %i is an unsupported pixel format", (bits) => {
    expect(() => getFrameBytes(dataSet(grey(2, 2, bits), seq(64), {}), 0)).toThrow(new Error(UNSUPPORTED_PIXEL_FORMAT));
  });

  it("a file without pixel data says so; float pixel data is used when Pixel Data is absent", () => {
    expect(() => getFrameBytes(dataSet(grey(1, 1, 8), seq(4)), 0)).toThrow(new Error(NO_IMAGE_DATA));
    const float = dataSet(grey(1, 1, 32), seq(8), { tag: "x7fe00008" });
    expect(Array.from(getFrameBytes(float, 1))).toEqual([4, 5, 6, 7]);
    expect(getFrameInfo(float).floatPixelData).toBe(true);
  });
});

describe("encapsulated frames", () => {
  // Fragments laid out back to back; `offset` counts item headers (8 bytes each) as the offset table does.
  function fragments(...starts: number[][]): { bytes: Uint8Array; list: { offset: number; position: number; length: number }[] } {
    const bytes = new Uint8Array(starts.reduce((n, f) => n + f.length, 0));
    const list = [];
    let position = 0;
    let offset = 0;
    for (const f of starts) {
      bytes.set(f, position);
      list.push({ offset, position, length: f.length });
      position += f.length;
      offset += f.length + 8;
    }
    return { bytes, list };
  }
  const SOI = [0xff, 0xd8, 0xff];
  const SOC = [0xff, 0x4f, 0xff, 0x51];

  it("reads frames through the basic offset table, joining a frame's fragments", () => {
    const { bytes, list } = fragments([...SOI, 1], [2, 2], [...SOI, 3]);
    const ds = dataSet(grey(1, 1, 8, { x00280008: "2" }), bytes, {
      encapsulatedPixelData: true,
      basicOffsetTable: [0, list[2].offset],
      fragments: list,
    });
    expect(Array.from(getFrameBytes(ds, 0))).toEqual([...SOI, 1, 2, 2]);
    expect(Array.from(getFrameBytes(ds, 1))).toEqual([...SOI, 3]);
    expect(() => getFrameBytes(ds, 2)).toThrow(new Error(FRAME_EXCEEDS));
  });

  it("rebuilds the table from codestream start markers when frames and fragments differ", () => {
    const { bytes, list } = fragments([...SOI, 1], [9], [...SOC, 2], [...SOI, 3], [8, 8]);
    const ds = dataSet(grey(1, 1, 8, { x00280008: "3" }), bytes, {
      encapsulatedPixelData: true,
      basicOffsetTable: [],
      fragments: list,
    });
    expect(Array.from(getFrameBytes(ds, 0))).toEqual([...SOI, 1, 9]);
    expect(Array.from(getFrameBytes(ds, 1))).toEqual([...SOC, 2]);
    expect(Array.from(getFrameBytes(ds, 2))).toEqual([...SOI, 3, 8, 8]);
    expect(() => getFrameBytes(ds, 3)).toThrow(new Error(FRAME_EXCEEDS));
  });

  it("takes one fragment per frame when counts agree, and every fragment for a single frame", () => {
    const { bytes, list } = fragments([1], [2], [3]);
    const enc = { encapsulatedPixelData: true, basicOffsetTable: [], fragments: list };
    const three = dataSet(grey(1, 1, 8, { x00280008: "3" }), bytes, enc);
    expect(Array.from(getFrameBytes(three, 2))).toEqual([3]);
    const one = dataSet(grey(1, 1, 8), bytes, enc);
    expect(Array.from(getFrameBytes(one, 0))).toEqual([1, 2, 3]);
    expect(() => getFrameBytes(one, 1)).toThrow(new Error(FRAME_EXCEEDS));
  });

  it("refuses a fragment that lies beyond the end of the file", () => {
    const ds = dataSet(grey(1, 1, 8), seq(10), {
      encapsulatedPixelData: true,
      basicOffsetTable: [],
      fragments: [{ offset: 0, position: 4, length: 100 }],
    });
    expect(() => getFrameBytes(ds, 0)).toThrow(new Error(FRAME_EXCEEDS));
  });
});
