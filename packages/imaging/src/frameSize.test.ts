import { describe, expect, it } from "vitest";
import { nativeFrameBits, nativeFramesLength, storedSamplesPerPixel } from "./frameSize";
import { FRAME_SIZE_CASES } from "./testing/frameSizeCases";

describe("native frame size", () => {
  it.each(FRAME_SIZE_CASES)("$name: one frame and two frames", ({ layout, oneFrame, twoFrames }) => {
    expect(nativeFramesLength(layout)).toBe(oneFrame);
    expect(nativeFramesLength(layout, 2)).toBe(twoFrames);
    // Frame 1 starts where frame 0's bits end, packed or not.
    expect(nativeFramesLength(layout, 2) * 8).toBeGreaterThanOrEqual(2 * nativeFrameBits(layout));
  });

  it.each([
    ["MONOCHROME2", 1, 1],
    ["RGB", 3, 3],
    ["YBR_FULL", 3, 3],
    ["YBR_FULL_422", 3, 2],
    ["YBR_FULL_422", 1, 2],
    ["YBR_PARTIAL_422", 3, 3],
    ["MONOCHROME2", 0, 1],
  ])("%s with Samples per Pixel %i stores %i samples per pixel", (pi, samples, stored) => {
    expect(storedSamplesPerPixel(pi, samples)).toBe(stored);
  });
});
