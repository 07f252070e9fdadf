import { describe, expect, it } from "vitest";
import { defaultViewport } from "../core/viewport";
import type { Image } from "../types";
import { apply, fitScale, imageToCanvasMatrix, invert, resizedScale } from "./transform";

const image = (width: number, height: number, rowPixelSpacing?: number, columnPixelSpacing?: number) =>
  ({ width, height, columns: width, rows: height, rowPixelSpacing, columnPixelSpacing }) as Image;

describe("fit scale", () => {
  it.each([
    // canvas w, h, image w, h, row spacing, column spacing, scale
    [512, 512, 256, 256, undefined, undefined, 2],
    [800, 400, 200, 200, undefined, undefined, 2],
    [400, 800, 200, 100, 1, 1, 2],
    // rows twice as far apart as columns: the image is twice as tall as its pixel count
    [512, 512, 256, 256, 1.0, 0.5, 1],
    // columns twice as far apart: twice as wide
    [512, 512, 256, 256, 0.5, 1.0, 1],
    [1000, 512, 256, 256, 1.0, 0.5, 1],
    // missing or zero spacing counts as 1 on that side
    [512, 512, 256, 256, undefined, 0.5, 1],
    [512, 512, 256, 256, 2, undefined, 1],
    [512, 512, 256, 256, 0, 0.5, 1],
    [512, 256, 256, 256, undefined, undefined, 1],
  ])("canvas %d×%d, image %d×%d, spacing %s/%s → %d", (cw, ch, w, h, row, col, expected) => {
    expect(fitScale(cw, ch, image(w, h, row, col))).toBeCloseTo(expected, 12);
  });

  it("shows non-square pixels at their true aspect", () => {
    const img = image(100, 100, 2, 1); // rows 2 mm apart, columns 1 mm
    const vp = defaultViewport(300, 300, { ...img, windowWidth: 1, windowCenter: 0, invert: false } as Image);
    const m = imageToCanvasMatrix(300, 300, vp);
    const topLeft = apply(m, 0, 0);
    const bottomRight = apply(m, 100, 100);
    const drawnW = bottomRight.x - topLeft.x;
    const drawnH = bottomRight.y - topLeft.y;
    expect(drawnH / drawnW).toBeCloseTo(2, 12);
    expect(drawnH).toBeCloseTo(300, 9);
    expect(topLeft.x).toBeCloseTo(75, 9);
  });
});

describe("resize rule", () => {
  it.each([
    [2, 400, 400, 800, 800, 4],
    [2, 400, 400, 400, 100, 1],
    [1.5, 300, 200, 600, 200, 1.5 * Math.SQRT2],
    [1, 500, 500, 500, 500, 1],
  ])("scale %d from %d×%d to %d×%d → %d", (scale, ow, oh, nw, nh, expected) => {
    expect(resizedScale(scale, ow, oh, nw, nh)).toBeCloseTo(expected, 12);
  });
});

describe("image to canvas", () => {
  const base = () => defaultViewport(200, 100, { ...image(20, 10), windowWidth: 1, windowCenter: 0, invert: false } as Image);

  it("places the displayed area's centre at the canvas centre, panned in image pixels", () => {
    const vp = base();
    expect(vp.scale).toBe(10);
    expect(apply(imageToCanvasMatrix(200, 100, vp), 10, 5)).toEqual({ x: 100, y: 50 });
    vp.translation = { x: 2, y: -1 };
    expect(apply(imageToCanvasMatrix(200, 100, vp), 10, 5)).toEqual({ x: 120, y: 40 });
  });

  it("flips and rotates about the centre", () => {
    const vp = base();
    vp.hflip = true;
    expect(apply(imageToCanvasMatrix(200, 100, vp), 0, 0)).toEqual({ x: 200, y: 0 });
    vp.hflip = false;
    vp.vflip = true;
    expect(apply(imageToCanvasMatrix(200, 100, vp), 0, 0)).toEqual({ x: 0, y: 100 });
    vp.vflip = false;
    vp.rotation = 90;
    const p = apply(imageToCanvasMatrix(200, 100, vp), 0, 0);
    expect(p.x).toBeCloseTo(150, 9);
    expect(p.y).toBeCloseTo(-50, 9);
  });

  it("centres a smaller displayed area and inverts back to image pixels", () => {
    const vp = base();
    vp.displayedArea.tlhc = { x: 11, y: 1 };
    vp.displayedArea.brhc = { x: 20, y: 10 };
    const m = imageToCanvasMatrix(200, 100, vp);
    expect(apply(m, 15, 5)).toEqual({ x: 100, y: 50 });
    const back = apply(invert(m), 37, 81);
    const again = apply(m, back.x, back.y);
    expect(again.x).toBeCloseTo(37, 9);
    expect(again.y).toBeCloseTo(81, 9);
  });
});
