import { buildColorLut, buildGreyLut, greyValue, isIdentityLut, type GreyParams } from "../pixels/lut";
import type { Image, LUT, Viewport } from "../types";

/** Stored-value ranges wider than this are drawn without a table. */
export const MAX_LUT_ENTRIES = 1 << 22;

const lutIds = new WeakMap<LUT, number>();
let nextLutId = 1;
function lutId(lut: LUT | undefined): number {
  if (!lut) return 0;
  let id = lutIds.get(lut);
  if (id === undefined) {
    id = nextLutId++;
    lutIds.set(lut, id);
  }
  return id;
}

/** Everything the drawn values of an image depend on, besides the pixels. */
export function lutKey(image: Image, viewport: Viewport): string {
  const modality = image.color ? 0 : lutId(viewport.modalityLUT);
  return `${viewport.voi.windowWidth}|${viewport.voi.windowCenter}|${viewport.invert ? 1 : 0}|${modality}|${lutId(viewport.voiLUT)}`;
}

export function greyParams(image: Image, viewport: Viewport): GreyParams {
  return {
    slope: image.slope,
    intercept: image.intercept,
    windowWidth: viewport.voi.windowWidth,
    windowCenter: viewport.voi.windowCenter,
    invert: viewport.invert,
    modalityLUT: viewport.modalityLUT,
    voiLUT: viewport.voiLUT,
  };
}

export type DrawTable =
  | { kind: "grey"; table: Uint32Array; min: number }
  | { kind: "direct"; grey: (v: number) => number }
  | { kind: "color"; table: Uint8Array | null };

const tables = new WeakMap<Image, { key: string; table: DrawTable }>();
let builds = 0;

/** Number of tables built so far (lets tests see that a cached table was reused). */
export function lutBuildCount(): number {
  return builds;
}

/** The image's table for this viewport; rebuilt only when window, inversion or LUTs changed. */
export function getDrawTable(image: Image, viewport: Viewport): DrawTable {
  const key = lutKey(image, viewport);
  const cached = tables.get(image);
  if (cached && cached.key === key) return cached.table;
  builds++;
  const params = greyParams(image, viewport);
  let table: DrawTable;
  if (image.color) {
    const lut = buildColorLut(params);
    table = { kind: "color", table: isIdentityLut(lut) ? null : lut };
  } else if (image.maxPixelValue - image.minPixelValue + 1 > MAX_LUT_ENTRIES) {
    table = { kind: "direct", grey: (v) => greyValue(v, params) };
  } else {
    table = {
      kind: "grey",
      table: buildGreyLut(image.minPixelValue, image.maxPixelValue, params),
      min: image.minPixelValue,
    };
  }
  tables.set(image, { key, table });
  return table;
}
