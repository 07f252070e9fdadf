import { describe, expect, it } from "vitest";
import type { Image } from "../types";
import { detachPixels, PixelRelease } from "./pixelRelease";
import { returnPixelsTo } from "./pixelReturn";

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

  it("hands a buffer whose maker takes it back to its maker, detached, once", () => {
    const pixels = new Uint8ClampedArray(16);
    const taken: ArrayBuffer[] = [];
    returnPixelsTo(pixels.buffer, (buffer) => {
      taken.push(structuredClone(buffer, { transfer: [buffer] })); // as a worker takes it: by transfer
      return true;
    });
    expect(detachPixels(pixels)).toBe(true);
    expect(pixels.length).toBe(0);
    expect(taken.map((b) => b.byteLength)).toEqual([16]);
  });

  it("drops a buffer its maker declines as any other", () => {
    const pixels = new Uint8ClampedArray(16);
    let asked = 0;
    returnPixelsTo(pixels.buffer, () => (asked++, false));
    expect(detachPixels(pixels)).toBe(true);
    expect([asked, pixels.length]).toEqual([1, 0]);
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
