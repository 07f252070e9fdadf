import type { LUT } from "../types";

/** What the greyscale pipeline needs to turn a stored value into an 8-bit grey. */
export interface GreyParams {
  slope: number;
  intercept: number;
  windowWidth: number;
  windowCenter: number;
  invert: boolean;
  modalityLUT?: LUT;
  voiLUT?: LUT;
}

/**
 * Table lookup of PS3.3 C.11.1.1 / C.11.2.1.1: values below the first mapped
 * value take the first entry, values past the table take the last.
 */
export function lookUp(table: LUT, value: number): number {
  const entries = table.lut;
  const last = entries.length - 1;
  const i = Math.floor(value) - table.firstValueMapped;
  if (i <= 0) return entries[0];
  if (i >= last) return entries[last];
  return entries[i];
}

/** Modality transform: the Modality LUT (PS3.3 C.11.1) or the rescale slope and intercept. */
export function modalityValue(stored: number, p: GreyParams): number {
  return p.modalityLUT ? lookUp(p.modalityLUT, stored) : stored * p.slope + p.intercept;
}

/**
 * VOI transform to the 0..255 display range, before clamping: the VOI LUT
 * (PS3.3 C.11.2.1.1, its output scaled from the entry's bit depth to 8 bits) or
 * the linear window ((x − c) / w + 0.5) × 255 (the exact linear function,
 * PS3.3 C.11.2.1.3.2).
 */
export function voiValue(x: number, p: GreyParams): number {
  if (p.voiLUT) {
    const bits = p.voiLUT.numBitsPerEntry > 0 ? p.voiLUT.numBitsPerEntry : 8;
    return (lookUp(p.voiLUT, x) * 255) / (2 ** bits - 1);
  }
  return ((x - p.windowCenter) / p.windowWidth + 0.5) * 255;
}

/**
 * The whole greyscale pipeline for one stored value: modality, VOI, inversion
 * (255 minus the value), then truncation and clamping to 0..255. Truncation
 * (floor) keeps a colour image at window 255/127 exactly as stored.
 */
export function greyValue(stored: number, p: GreyParams): number {
  let v = voiValue(modalityValue(stored, p), p);
  if (p.invert) v = 255 - v;
  v = Math.floor(v);
  // NaN (a zero-width window at its own centre) draws black.
  if (!(v > 0)) return 0;
  return v > 255 ? 255 : v;
}

/**
 * A lookup table from stored value to grey for every value in [min, max],
 * packed as opaque RGBA little-endian 32-bit words (0xAABBGGRR) so that drawing
 * writes one word per pixel. Index = stored value − min.
 */
export function buildGreyLut(min: number, max: number, p: GreyParams): Uint32Array {
  const size = Math.max(0, max - min + 1);
  const table = new Uint32Array(size);
  for (let i = 0; i < size; i++) {
    const g = greyValue(min + i, p);
    table[i] = (0xff000000 | (g << 16) | (g << 8) | g) >>> 0;
  }
  return table;
}

/** The 256-entry table applied to each channel of a colour image (no modality transform). */
export function buildColorLut(p: Pick<GreyParams, "windowWidth" | "windowCenter" | "invert" | "voiLUT">): Uint8Array {
  const params: GreyParams = { ...p, slope: 1, intercept: 0, modalityLUT: undefined };
  const table = new Uint8Array(256);
  for (let i = 0; i < 256; i++) table[i] = greyValue(i, params);
  return table;
}

export function isIdentityLut(table: Uint8Array): boolean {
  for (let i = 0; i < 256; i++) if (table[i] !== i) return false;
  return true;
}
