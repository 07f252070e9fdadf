import { describe, expect, it } from "vitest";
import type { Image } from "../types";
import { detachPixels, PixelRelease } from "./pixelRelease";

const imageOf = (pixels: Int16Array) => ({ imageId: "x", getPixelData: () => pixels }) as unknown as Image;

describe("detachPixels", () => {
  it.each([
    ["an array over its whole buffer", () => new Int16Array(8), true],
    ["a view on part of a larger buffer", () => new Int16Array(new ArrayBuffer(32), 8, 4), false],
    ["a view from the start of a larger buffer", () => new Int16Array(new ArrayBuffer(32), 0, 4), false],
    ["an empty array", () => new Int16Array(0), false],
  ])("%s: released %s", (_what, make, released) => {
    const pixels = make();
    const length = pixels.length;
    expect(detachPixels(pixels)).toBe(released);
    expect(pixels.length).toBe(released ? 0 : length);
  });

  it("leaves a buffer alone when handing it over fails", () => {
    const pixels = new Int16Array(8);
    expect(
      detachPixels(pixels, () => {
        throw new Error("not detachable");
      }),
    ).toBe(false);
    expect(pixels.length).toBe(8);
  });
});

describe("PixelRelease", () => {
  function setUp(shown: Set<Image>) {
    const runs: Array<() => void> = [];
    const release = new PixelRelease(
      (image) => shown.has(image),
      detachPixels,
      (run) => runs.push(run),
    );
    return { release, runs };
  }

  it("releases dropped images after the current task, once, unless an element shows them by then", () => {
    const shown = new Set<Image>();
    const { release, runs } = setUp(shown);
    const [a, b, c] = [imageOf(new Int16Array(4)), imageOf(new Int16Array(4)), imageOf(new Int16Array(4))];
    release.add(a);
    release.add(b);
    release.add(c);
    expect(runs).toHaveLength(1); // one flush for the lot
    expect(a.getPixelData().length).toBe(4); // nothing before the flush: a handler may still be drawing it
    shown.add(b); // displayed meanwhile
    runs[0]();
    expect([a, b, c].map((i) => i.getPixelData().length)).toEqual([0, 4, 0]);
    expect(release.released).toBe(2);
    release.add(imageOf(new Int16Array(2)));
    expect(runs).toHaveLength(2); // the next drop schedules again
  });
});
