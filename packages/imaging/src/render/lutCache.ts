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

/**
 * Tables kept for reuse, most recently used last. They are shared by every
 * image drawn with the same parameters rather than kept per image: the slices
 * of a stack share their window and rescale, so scrolling builds no table per
 * image, and the images in the cache (thousands of them) carry none.
 */
const MAX_TABLES = 4;
interface KeptTable {
  key: string;
  table: DrawTable;
  /** Stored values the grey table covers (inclusive). */
  min: number;
  max: number;
}
let kept: KeptTable[] = [];
let builds = 0;

/** Number of tables built so far (lets tests see that a kept table was reused). */
export function lutBuildCount(): number {
  return builds;
}

function keep(entry: KeptTable): DrawTable {
  kept = kept.filter((k) => k.key !== entry.key);
  kept.push(entry);
  if (kept.length > MAX_TABLES) kept.shift();
  return entry.table;
}

/** The table for this image and viewport; rebuilt only when window, inversion, LUTs, rescale or the range drawn change. */
export function getDrawTable(image: Image, viewport: Viewport): DrawTable {
  const params = greyParams(image, viewport);
  // Grey tables also depend on the rescale; colour tables never do.
  const key = image.color ? `c|${lutKey(image, viewport)}` : `g|${lutKey(image, viewport)}|${params.slope}|${params.intercept}`;
  const found = kept.find((k) => k.key === key);
  const min = image.color ? 0 : image.minPixelValue;
  const max = image.color ? 255 : image.maxPixelValue;
  if (found && found.min <= min && max <= found.max) return keep(found);
  builds++;
  if (image.color) {
    const lut = buildColorLut(params);
    return keep({ key, min, max, table: { kind: "color", table: isIdentityLut(lut) ? null : lut } });
  }
  if (max - min + 1 > MAX_LUT_ENTRIES) {
    return keep({ key, min: -Infinity, max: Infinity, table: { kind: "direct", grey: (v) => greyValue(v, params) } });
  }
  // Widened to the range kept before with the same parameters, so that the
  // slices of a stack, each with its own range, end up sharing one table.
  let lo = min;
  let hi = max;
  if (found && found.table.kind === "grey" && Math.max(hi, found.max) - Math.min(lo, found.min) + 1 <= MAX_LUT_ENTRIES) {
    lo = Math.min(lo, found.min);
    hi = Math.max(hi, found.max);
  }
  return keep({ key, min: lo, max: hi, table: { kind: "grey", table: buildGreyLut(lo, hi, params), min: lo } });
}
