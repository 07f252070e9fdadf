import { describe, expect, it } from "vitest";
import {
  clampIndex,
  multiTouchScrollStep,
  panDelta,
  pinchScale,
  pixelsPerImage,
  translationKeepingPoint,
  wwwcStep,
  zoomDragScale,
} from "./math";

describe("zoom drag scale", () => {
  it.each([
    // old scale, dy, expected
    [1, 0, 1],
    [1, 100, 1.7],
    [1, -100, 1 / 1.7],
    [1, 50, Math.sqrt(1.7)],
    [2, 200, 2 * 1.7 * 1.7],
    [19, 100, 20], // clamped above
    [0.3, -100, 0.25], // clamped below
    [20, 10, 20],
    [0.25, -1, 0.25],
  ])("scale %d, dy %d → %d", (scale, dy, expected) => {
    expect(zoomDragScale(scale, dy)).toBeCloseTo(expected, 10);
  });

  it("is additive in log space: two steps equal one of their sum", () => {
    expect(zoomDragScale(zoomDragScale(0.8, 30), 45)).toBeCloseTo(zoomDragScale(0.8, 75), 10);
  });

  it.each([
    [1, 0.5, 1.5],
    [2, -0.5, 1],
    [15, 1, 20],
    [0.3, -0.5, 0.25],
  ])("pinch from %d by %d → %d", (scale, change, expected) => {
    expect(pinchScale(scale, change)).toBeCloseTo(expected, 10);
  });

  it("corrects the translation so the fixed image point is back under the page point", () => {
    // The point (100, 50) now lands at (110, 45): the image must move by (+10, -5) in image pixels.
    expect(translationKeepingPoint({ x: 3, y: 4 }, { x: 100, y: 50 }, { x: 110, y: 45 })).toEqual({ x: 13, y: -1 });
  });
});

describe("window/level step", () => {
  const ct = { minPixelValue: 0, maxPixelValue: 4095, slope: 1, intercept: -1024 };
  it.each([
    // voi, image, dx, dy, expected
    [{ windowWidth: 400, windowCenter: 40 }, ct, 0, 0, { windowWidth: 400, windowCenter: 40 }],
    [{ windowWidth: 400, windowCenter: 40 }, ct, 1024, 0, { windowWidth: 400 + 4095, windowCenter: 40 }],
    [{ windowWidth: 400, windowCenter: 40 }, ct, 0, 10, { windowWidth: 400, windowCenter: 40 + (10 * 4095) / 1024 }],
    // slope widens the range: (255*2+0) - 0 = 510, m = 510/1024
    [
      { windowWidth: 100, windowCenter: 10 },
      { minPixelValue: 0, maxPixelValue: 255, slope: 2, intercept: 0 },
      1024,
      -1024,
      { windowWidth: 610, windowCenter: -500 },
    ],
    // never below 0.000001
    [{ windowWidth: 10, windowCenter: 0 }, ct, -1000, 0, { windowWidth: 0.000001, windowCenter: 0 }],
  ])("%o with drag → window", (voi, image, dx, dy, expected) => {
    const result = wwwcStep(voi, image, dx, dy);
    expect(result.windowCenter).toBeCloseTo(expected.windowCenter, 10);
    expect(result.windowWidth).toBeCloseTo(expected.windowWidth, 10);
  });
});

describe("pan delta", () => {
  it.each([
    // scale, dx, dy, row spacing, column spacing, expected
    [1, 10, -4, undefined, undefined, { x: 10, y: -4 }],
    [2, 10, -4, 0.5, 0.5, { x: 5, y: -2 }],
    // wider columns: the horizontal axis is drawn stretched by col/row = 2
    [2, 10, 10, 0.5, 1, { x: 2.5, y: 5 }],
    // taller rows: the vertical axis is drawn stretched by row/col = 3
    [1, 9, 9, 3, 1, { x: 9, y: 3 }],
  ])("scale %d, move (%d, %d), spacing %s/%s", (scale, dx, dy, row, col, expected) => {
    const d = panDelta(scale, dx, dy, row, col);
    expect(d.x).toBeCloseTo(expected.x, 10);
    expect(d.y).toBeCloseTo(expected.y, 10);
  });
});

describe("three-finger scroll arithmetic", () => {
  it.each([
    // element height, image count, pixels per image
    [548, 10, 54.8],
    [548, 4, 68.5], // fewer than 8 images count as 8
    [548, 1000, 2], // at least 2 px per image
    [100, 100, 2],
    [800, 100, 8],
  ])("height %d, %d images → %d px per image", (height, count, expected) => {
    expect(pixelsPerImage(height, count)).toBeCloseTo(expected, 10);
  });

  it.each([
    // accumulated, dy, per image, offset, remainder
    [0, 5, 10, 0, 5],
    [5, 4.9, 10, 0, 9.9],
    [5, 5, 10, 1, 0],
    [0, -10, 10, -1, -0],
    [0, 16, 10, 2, 6], // rounds to nearest, keeps the remainder of the division
    [0, 14, 10, 1, 4],
    [0, 25, 10, 3, 5], // half rounds towards +infinity
    [0, -25, 10, -2, -5], // half rounds towards +infinity
    [-3, 3, 10, 0, 0],
    [9, -20, 10, -1, -1],
  ])("acc %d + dy %d at %d px → offset %d, keeps %d", (acc, dy, per, offset, remainder) => {
    const step = multiTouchScrollStep(acc, dy, per);
    expect(step.offset).toBe(offset);
    expect(step.accumulated).toBeCloseTo(remainder, 10);
  });

  it.each([
    [0, -1, 10, 0],
    [9, 1, 10, 9],
    [3, 2, 10, 5],
    [8, 5, 10, 9],
    [2, -5, 10, 0],
  ])("index %d moved by %d in %d images → %d (no wrap)", (current, offset, count, expected) => {
    expect(clampIndex(current, offset, count)).toBe(expected);
  });
});
