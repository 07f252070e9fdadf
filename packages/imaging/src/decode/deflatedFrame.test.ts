// Deflated Image Frame Compression: frames made here with zlib, and the
// corpus's files, whose frames must equal the same frames stored natively.
import fs from "node:fs";
import path from "node:path";
import { deflateRawSync } from "node:zlib";
import { describe, expect, it } from "vitest";
import { decodeFrameSync } from "./decoders";
import { decodeFrame, getFrameBytes, getFrameInfo, getNumberOfFrames } from "./index";
import { corpusDir, readDicom } from "./testSupport";
import type { FrameInfo } from "./types";

const DEFLATED_FRAMES = "1.2.840.10008.1.2.8.1";
const info = (rows: number, columns: number, bitsAllocated: number, signed = false): FrameInfo => ({
  rows,
  columns,
  samplesPerPixel: 1,
  bitsAllocated,
  bitsStored: bitsAllocated,
  highBit: bitsAllocated - 1,
  pixelRepresentation: signed ? 1 : 0,
  photometricInterpretation: "MONOCHROME2",
  planarConfiguration: 0,
});
const deflate = (bytes: Uint8Array) => new Uint8Array(deflateRawSync(bytes));

describe("Deflated Image Frame Compression", () => {
  // 10 × 13 one-bit pixels take 130 bits: the frame's last byte holds two of them.
  const bits = Array.from({ length: 130 }, (_, i) => (i % 3 === 0 || i > 120 ? 1 : 0));
  const packed = new Uint8Array(17);
  bits.forEach((b, i) => (packed[i >> 3] |= b << (i & 7)));

  it.each<[string, Uint8Array, FrameInfo, number[]]>([
    ["16-bit signed samples", new Uint8Array(Int16Array.of(-1200, 0, 7, 32767).buffer), info(2, 2, 16, true), [-1200, 0, 7, 32767]],
    ["8-bit samples", Uint8Array.of(0, 128, 255, 1, 2, 3), info(2, 3, 8), [0, 128, 255, 1, 2, 3]],
    ["1-bit samples packed from the low bit, the frame's last byte partly used", packed, info(10, 13, 1), bits],
  ])("decodes %s", async (_what, native, frameInfo, expected) => {
    const decoded = await decodeFrameSync(DEFLATED_FRAMES, deflate(native), frameInfo);
    expect(Array.from(decoded.pixelData)).toEqual(expected);
    expect([decoded.minPixelValue, decoded.maxPixelValue]).toEqual([Math.min(...expected), Math.max(...expected)]);
  });

  it.each([
    ["a stream that is not deflate", Uint8Array.of(0xff, 0xff, 0xff, 0xff), /^The deflated frame cannot be inflated: invalid block type$/],
    ["a stream cut short", deflate(new Uint8Array(4096).map((_, i) => (i * 37) % 251)).subarray(0, 100), /cannot be inflated: unexpected EOF/],
    ["a frame that inflates to less than its rows and columns", deflate(new Uint8Array(6)), /inflates to 6 bytes, short of the 8/],
    ["a frame that inflates far past its rows and columns", deflate(new Uint8Array(1 << 20)), /inflates to more than 65544 bytes/],
  ])("fails on %s", async (_what, frame, message) => {
    await expect(decodeFrameSync(DEFLATED_FRAMES, frame, info(2, 2, 16))).rejects.toThrow(message);
  });

  const edge = path.join(corpusDir(), "edge");
  const manifest = JSON.parse(fs.readFileSync(path.join(edge, "manifest.json"), "utf8"));
  const deflatedFiles: { file: string; same_as: string; frames: number }[] = manifest.files.filter((f: { same_as?: string }) => f.same_as);

  it.each(deflatedFiles.map((f) => [f.file, f] as const))("decodes every frame of %s as its native twin", async (_name, entry) => {
    const deflated = readDicom(path.join(edge, entry.file));
    const native = readDicom(path.join(edge, entry.same_as));
    expect(deflated.string("x00020010")).toBe(DEFLATED_FRAMES);
    expect(getNumberOfFrames(deflated)).toBe(entry.frames);
    for (let f = 0; f < entry.frames; f++) {
      const a = await decodeFrame(DEFLATED_FRAMES, getFrameBytes(deflated, f), getFrameInfo(deflated));
      const b = await decodeFrame("1.2.840.10008.1.2.1", getFrameBytes(native, f), getFrameInfo(native));
      expect(Array.from(a.pixelData)).toEqual(Array.from(b.pixelData));
      if (f === 0) expect(new Set(a.pixelData).size).toBeGreaterThan(1); // a frame with structure, not zeros
    }
  });
});
