// The PNG reader behind the JPEG XL decoder, which hands its pixels over only
// as a PNG: non-interlaced grey, grey with alpha, RGB and RGBA of 8 or 16 bits,
// the only kinds it writes. Alpha is dropped.

import { inflateRaw } from "../inflate";

export const NOT_A_PNG = "the decoder's output is not a PNG it can read";

export interface PngImage {
  width: number;
  height: number;
  bitDepth: 8 | 16;
  /** Colour samples per pixel once alpha is dropped: 1 or 3. */
  componentCount: 1 | 3;
  /** Interleaved samples, little endian for 16 bits. */
  bytes: Uint8Array;
}

interface PngLayout {
  width: number;
  height: number;
  bitDepth: 8 | 16;
  channels: 1 | 2 | 3 | 4;
  /** The zlib stream of the IDAT chunks, concatenated. */
  data: Uint8Array;
}

const SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const CHANNELS: Record<number, 1 | 2 | 3 | 4> = { 0: 1, 4: 2, 2: 3, 6: 4 };

/** The header and image data of a PNG, or an error when it is not one this reader handles. */
export function readPngLayout(png: Uint8Array): PngLayout | Error {
  if (png.length < 8 || SIGNATURE.some((b, i) => png[i] !== b)) return new Error(NOT_A_PNG);
  const view = new DataView(png.buffer, png.byteOffset, png.byteLength);
  const parts: Uint8Array[] = [];
  let header: Omit<PngLayout, "data"> | undefined;
  for (let at = 8; at + 12 <= png.length;) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(...png.subarray(at + 4, at + 8));
    const body = png.subarray(at + 8, at + 8 + length);
    if (body.length !== length) return new Error(NOT_A_PNG);
    if (type === "IHDR") {
      const bitDepth = body[8];
      const channels = CHANNELS[body[9]];
      // Byte 12 is the interlace method.
      if ((bitDepth !== 8 && bitDepth !== 16) || !channels || body[12] !== 0) return new Error(NOT_A_PNG);
      header = { width: view.getUint32(at + 8), height: view.getUint32(at + 12), bitDepth, channels };
    } else if (type === "IDAT") {
      parts.push(body);
    } else if (type === "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (!header || parts.length === 0) return new Error(NOT_A_PNG);
  const data = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let offset = 0;
  for (const p of parts) {
    data.set(p, offset);
    offset += p.length;
  }
  return { ...header, data };
}

function paeth(a: number, b: number, c: number): number {
  const pa = Math.abs(b - c);
  const pb = Math.abs(a - c);
  const pc = Math.abs(a + b - 2 * c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

/** One row's filter undone into `current`; false for an unknown filter type. */
function unfilterRow(filter: number, row: Uint8Array, previous: Uint8Array, current: Uint8Array, pixelBytes: number): boolean {
  const n = row.length;
  switch (filter) {
    case 0:
      current.set(row);
      return true;
    case 1:
      for (let i = 0; i < n; i++) current[i] = (row[i] + (i >= pixelBytes ? current[i - pixelBytes] : 0)) & 0xff;
      return true;
    case 2:
      for (let i = 0; i < n; i++) current[i] = (row[i] + previous[i]) & 0xff;
      return true;
    case 3:
      for (let i = 0; i < n; i++) current[i] = (row[i] + (((i >= pixelBytes ? current[i - pixelBytes] : 0) + previous[i]) >> 1)) & 0xff;
      return true;
    case 4:
      for (let i = 0; i < n; i++) {
        const left = i >= pixelBytes ? current[i - pixelBytes] : 0;
        const upLeft = i >= pixelBytes ? previous[i - pixelBytes] : 0;
        current[i] = (row[i] + paeth(left, previous[i], upLeft)) & 0xff;
      }
      return true;
    default:
      return false;
  }
}

/**
 * Undo the PNG row filters of inflated image data (one filter byte, then the
 * row), then keep the colour samples, little endian. Returns an error when the
 * data is short or a filter type is unknown.
 */
export function unfilterPng(inflated: Uint8Array, layout: Omit<PngLayout, "data">): Omit<PngImage, "width" | "height" | "bitDepth"> | Error {
  const { width, height, bitDepth, channels } = layout;
  const sampleBytes = bitDepth / 8;
  const pixelBytes = channels * sampleBytes;
  const stride = width * pixelBytes;
  if (inflated.length < height * (stride + 1)) return new Error(NOT_A_PNG);
  let previous = new Uint8Array(stride);
  let current = new Uint8Array(stride);
  const components = channels >= 3 ? 3 : 1;
  const keptBytes = components * sampleBytes;
  const out = new Uint8Array(width * height * keptBytes);
  for (let y = 0; y < height; y++) {
    const rowStart = y * (stride + 1);
    const filter = inflated[rowStart];
    const row = inflated.subarray(rowStart + 1, rowStart + 1 + stride);
    if (!unfilterRow(filter, row, previous, current, pixelBytes)) return new Error(NOT_A_PNG);
    // Colour samples only; PNG's 16-bit samples are big endian.
    let o = y * width * keptBytes;
    for (let x = 0; x < width; x++) {
      const p = x * pixelBytes;
      for (let s = 0; s < keptBytes; s += sampleBytes) {
        if (sampleBytes === 1) {
          out[o++] = current[p + s];
        } else {
          out[o++] = current[p + s + 1];
          out[o++] = current[p + s];
        }
      }
    }
    [previous, current] = [current, previous];
  }
  return { componentCount: components, bytes: out };
}

/**
 * The filtered scanlines of a zlib stream (RFC 1950): its two-byte header
 * off, the deflate stream inflated by the kit's one inflater, no more than
 * the image's rows can hold. The checksum is not checked: the PNG is the
 * decoder's own output in memory.
 */
function inflate(layout: PngLayout): Uint8Array {
  const rowBytes = 1 + Math.ceil((layout.width * layout.channels * layout.bitDepth) / 8);
  return inflateRaw(layout.data.subarray(2), "The JPEG XL decoder's image", layout.height * rowBytes);
}

/** The colour samples of a PNG, or an error when it is not one this reader handles. */
export async function decodePng(png: Uint8Array): Promise<PngImage | Error> {
  const layout = readPngLayout(png);
  if (layout instanceof Error) return layout;
  let inflated: Uint8Array;
  try {
    inflated = inflate(layout);
  } catch {
    return new Error(NOT_A_PNG);
  }
  const samples = unfilterPng(inflated, layout);
  if (samples instanceof Error) return samples;
  return { width: layout.width, height: layout.height, bitDepth: layout.bitDepth, ...samples };
}
