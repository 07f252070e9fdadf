// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { EVENTS } from "../events";
import { lutBuildCount } from "../render/lutCache";
import type { Image } from "../types";
import { core } from ".";

/** A 2D context that keeps what was put and drawn. */
function fakeContext() {
  return {
    puts: [] as Uint8ClampedArray[],
    draws: [] as number[][],
    transforms: [] as number[][],
    imageSmoothingEnabled: true,
    fillStyle: "",
    setTransform(...m: number[]) {
      this.transforms.push(m);
    },
    fillRect() {},
    createImageData(w: number, h: number) {
      return { width: w, height: h, data: new Uint8ClampedArray(w * h * 4) };
    },
    putImageData(d: { data: Uint8ClampedArray }) {
      this.puts.push(d.data.slice());
    },
    drawImage(_src: unknown, ...args: number[]) {
      this.draws.push(args);
    },
  };
}

let contexts: Map<HTMLCanvasElement, ReturnType<typeof fakeContext>>;

function sized(width: number, height: number): HTMLElement {
  const el = document.createElement("div");
  let w = width;
  let h = height;
  Object.defineProperty(el, "clientWidth", { get: () => w });
  Object.defineProperty(el, "clientHeight", { get: () => h });
  (el as any).setSize = (nw: number, nh: number) => {
    w = nw;
    h = nh;
  };
  document.body.appendChild(el);
  return el;
}

function greyImage(id: string, pixels: number[], columns: number, rows: number, extra: Partial<Image> = {}): Image {
  const data = Int16Array.from(pixels);
  return {
    imageId: id,
    rows,
    columns,
    height: rows,
    width: columns,
    slope: 1,
    intercept: 0,
    windowCenter: 100,
    windowWidth: 200,
    color: false,
    invert: false,
    minPixelValue: Math.min(...pixels),
    maxPixelValue: Math.max(...pixels),
    sizeInBytes: data.byteLength,
    photometricInterpretation: "MONOCHROME2",
    getPixelData: () => data,
    ...extra,
  };
}

const greys = (rgba: Uint8ClampedArray) => Array.from(rgba.filter((_, i) => i % 4 === 0));

beforeEach(() => {
  contexts = new Map();
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(function (this: HTMLCanvasElement) {
    if (!contexts.has(this)) contexts.set(this, fakeContext());
    return contexts.get(this) as any;
  });
});
afterEach(() => {
  for (const ee of core.getEnabledElements()) core.disable(ee.element);
  vi.restoreAllMocks();
});

describe("elements and viewports", () => {
  it("enables with a child canvas sized to the element and disables it again", () => {
    const el = sized(300, 200);
    core.enable(el);
    const { canvas } = core.getEnabledElement(el);
    expect(canvas.parentElement).toBe(el);
    expect([canvas.width, canvas.height]).toEqual([300, 200]);
    core.disable(el);
    expect(el.querySelector("canvas")).toBeNull();
    expect(() => core.getEnabledElement(el)).toThrow();
  });

  it("draws stored values through the window, inverted for MONOCHROME1", () => {
    const el = sized(4, 1);
    core.enable(el);
    const pixels = [0, 100, 150, 300];
    core.displayImage(el, greyImage("a", pixels, 4, 1));
    // The image is rendered at full resolution into a canvas of its own, then drawn scaled.
    const ctx = [...contexts.values()].find((c) => c.puts.length > 0)!;
    // floor(((x − 100)/200 + 0.5) × 255), clamped
    expect(greys(ctx.puts[0])).toEqual([0, 127, 191, 255]);
    core.displayImage(el, greyImage("b", pixels, 4, 1, { invert: true }), { invert: true });
    expect(greys(ctx.puts[1])).toEqual([255, 127, 63, 0]);
  });

  it("keeps the view across images, merges partial views, raises new-image only for a different image", () => {
    const el = sized(100, 100);
    core.enable(el);
    const newImages: string[] = [];
    const rendered: any[] = [];
    el.addEventListener(EVENTS.NEW_IMAGE, (e) => newImages.push((e as CustomEvent).detail.image.imageId));
    el.addEventListener(EVENTS.IMAGE_RENDERED, (e) => rendered.push((e as CustomEvent).detail));
    const a = greyImage("a", [0, 1], 2, 1);
    core.displayImage(el, a);
    expect(core.getViewport(el)).toMatchObject({ scale: 50, translation: { x: 0, y: 0 }, voi: { windowCenter: 100, windowWidth: 200 } });
    core.setViewport(el, { scale: 20, voi: { windowWidth: 50 } });
    core.displayImage(el, greyImage("b", [5, 6], 2, 1, { windowCenter: 9, windowWidth: 9 }), { translation: { x: 3 } });
    expect(core.getViewport(el)).toMatchObject({ scale: 20, translation: { x: 3, y: 0 }, voi: { windowCenter: 100, windowWidth: 50 } });
    core.displayImage(el, core.getEnabledElement(el).image!);
    expect(newImages).toEqual(["a", "b"]);
    // The event carries the live viewport: a change made by a listener stays.
    const live = rendered[rendered.length - 1].viewport;
    live.voi.windowCenter = 77;
    expect(core.getViewport(el)!.voi.windowCenter).toBe(77);
    core.reset(el);
    expect(core.getViewport(el)).toMatchObject({ scale: 50, translation: { x: 0, y: 0 }, voi: { windowCenter: 9, windowWidth: 9 } });
  });

  it("rebuilds the lookup table only when window, inversion or LUTs change", () => {
    const el = sized(10, 10);
    core.enable(el);
    const image = greyImage("lut", [0, 1, 2, 3], 2, 2);
    core.displayImage(el, image);
    const start = lutBuildCount();
    core.setViewport(el, { scale: 3, translation: { x: 1, y: 1 }, rotation: 90, hflip: true });
    core.updateImage(el);
    expect(lutBuildCount()).toBe(start);
    core.setViewport(el, { voi: { windowCenter: 1 } });
    core.setViewport(el, { invert: true });
    core.setViewport(el, { voiLUT: { firstValueMapped: 0, numBitsPerEntry: 8, lut: [0, 255] } });
    expect(lutBuildCount()).toBe(start + 3);
  });

  it("re-fits a fitted image on resize and otherwise scales by the square-root rule", () => {
    const el = sized(200, 200) as HTMLElement & { setSize(w: number, h: number): void };
    core.enable(el);
    core.displayImage(el, greyImage("r", [0, 1, 2, 3], 2, 1, { rowPixelSpacing: 2, columnPixelSpacing: 1 }));
    // rows twice as far apart: fit = min(200/2, 200/1/2) = 100
    expect(core.getViewport(el)!.scale).toBe(100);
    el.setSize(400, 100);
    core.resize(el);
    expect(core.getViewport(el)!.scale).toBe(50);
    core.setViewport(el, { scale: 10 });
    el.setSize(800, 200);
    core.resize(el);
    expect(core.getViewport(el)!.scale).toBeCloseTo(20, 12);
    core.setViewport(el, { translation: { x: 1 }, scale: 40 });
    el.setSize(400, 100);
    core.resize(el, true);
    expect(core.getViewport(el)).toMatchObject({ scale: 50, translation: { x: 0, y: 0 } });
  });

  it("maps page coordinates to image pixels", () => {
    const el = sized(100, 100);
    core.enable(el);
    core.displayImage(el, greyImage("p", [0, 1], 2, 1));
    // scale 50: the 2×1 image covers x 0..100, y 25..75 of the canvas at the page origin
    expect(core.pageToPixel(el, 0, 25)).toEqual({ x: 0, y: 0 });
    expect(core.pageToPixel(el, 75, 50)).toEqual({ x: 1.5, y: 0.5 });
  });
});

describe("pixel memory of images the cache drops", () => {
  it("is given back after the current task, except for the image an element shows", async () => {
    const el = sized(2, 1);
    core.enable(el);
    const made = new Map<string, Image>();
    core.registerImageLoader("mem", (id) => {
      const image = greyImage(id, [1, 2], 2, 1);
      made.set(id, image);
      return Promise.resolve(image);
    });
    const bound = core.imageCache.maxBytes;
    core.imageCache.maxBytes = 8; // two images of 4 bytes
    try {
      const shown = await core.loadAndCacheImage("mem:a");
      await core.loadAndCacheImage("mem:b");
      core.displayImage(el, shown);
      await core.loadAndCacheImage("mem:c"); // drops a: shown, so kept
      await core.loadAndCacheImage("mem:d"); // drops b
      expect(made.get("mem:b")!.getPixelData().length).toBe(2); // not before the current task ends
      await new Promise((resolve) => setTimeout(resolve, 0));
      expect(["a", "b", "c", "d"].map((id) => made.get("mem:" + id)!.getPixelData().length)).toEqual([2, 0, 2, 2]);
      expect(core.imageCache.has("mem:b")).toBe(false);
    } finally {
      core.imageCache.maxBytes = bound;
      core.imageCache.clear();
    }
  });
});
