import { describe, expect, it } from "vitest";
import { greyValue } from "../pixels/lut";
import type { Image, Viewport } from "../types";
import { getDrawTable, greyParams, lutBuildCount } from "./lutCache";

const image = (min: number, max: number, extra: Partial<Image> = {}): Image =>
  ({ imageId: `${min}-${max}`, color: false, slope: 1, intercept: -1024, minPixelValue: min, maxPixelValue: max, ...extra }) as Image;
const viewport = (extra: Partial<Viewport> = {}): Viewport =>
  ({ voi: { windowCenter: 40, windowWidth: 400 }, invert: false, ...extra }) as Viewport;

/** The grey the table gives each stored value of the image, against the formula. */
function expectExact(img: Image, vp: Viewport): void {
  const table = getDrawTable(img, vp);
  if (table.kind !== "grey") throw new Error(`expected a grey table, got ${table.kind}`);
  const params = greyParams(img, vp);
  for (let v = img.minPixelValue; v <= img.maxPixelValue; v++) {
    expect(table.table[v - table.min] & 0xff).toBe(greyValue(v, params));
  }
}

describe("draw tables", () => {
  it("are shared by the slices of a stack: widened once, then reused, every value exact", () => {
    const vp = viewport();
    const start = lutBuildCount();
    const slices = [image(0, 1000), image(-2000, 900), image(-100, 3000), image(-1500, 2500), image(0, 1000)];
    for (const slice of slices) expectExact(slice, vp);
    // The first, then one widening each for a lower and a higher end; the rest fit.
    expect(lutBuildCount() - start).toBe(3);
  });

  it("are built anew when the window, inversion or rescale differ, and each stays exact", () => {
    const cases: [string, Image, Viewport][] = [
      ["window", image(0, 500), viewport({ voi: { windowCenter: 300, windowWidth: 100 } })],
      ["inversion", image(0, 500), viewport({ invert: true })],
      ["slope", image(0, 500, { slope: 2 }), viewport()],
      ["intercept", image(0, 500, { intercept: 0 }), viewport()],
    ];
    expectExact(image(0, 500), viewport());
    for (const [name, img, vp] of cases) {
      const before = lutBuildCount();
      expectExact(img, vp);
      expect(lutBuildCount() - before, name).toBe(1);
    }
    // Going back to a window still kept builds nothing.
    const before = lutBuildCount();
    expectExact(image(0, 500), viewport({ invert: true }));
    expect(lutBuildCount()).toBe(before);
  });
});
