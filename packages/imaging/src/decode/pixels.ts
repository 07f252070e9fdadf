import type { PixelArray } from "./types";

/** A typed array view of `bytes` with `bytesPerSample`-sized samples, copying only when unaligned. */
export function viewSamples(bytes: Uint8Array, bytesPerSample: number, signed: boolean): PixelArray {
  let b = bytes;
  if (b.byteOffset % bytesPerSample !== 0 || b.byteLength % bytesPerSample !== 0) {
    const copy = new Uint8Array(b.byteLength - (b.byteLength % bytesPerSample));
    copy.set(b.subarray(0, copy.length));
    b = copy;
  }
  const n = b.byteLength / bytesPerSample;
  switch (bytesPerSample) {
    case 1:
      return signed ? new Int8Array(b.buffer, b.byteOffset, n) : new Uint8Array(b.buffer, b.byteOffset, n);
    case 2:
      return signed ? new Int16Array(b.buffer, b.byteOffset, n) : new Uint16Array(b.buffer, b.byteOffset, n);
    case 4:
      return signed ? new Int32Array(b.buffer, b.byteOffset, n) : new Uint32Array(b.buffer, b.byteOffset, n);
    default:
      throw new Error("unsupported pixel format");
  }
}

/**
 * Reverse the byte order of every `size`-byte sample in place. Whole 32-bit
 * words are swapped at once where the bytes are aligned to them (a frame
 * copied out of its file always is): a byte at a time took five times as long
 * as a native decoder on a 512² 16-bit frame.
 */
export function swapBytes(bytes: Uint8Array, size: number): void {
  if (size !== 2 && size !== 4) return;
  let done = 0;
  if (bytes.byteOffset % 4 === 0) {
    const words = new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.byteLength >>> 2);
    if (size === 2) swapHalves(words);
    else swapWords(words);
    done = words.length * 4;
  }
  swapByteWise(bytes, size, done);
}

/** Swaps the two bytes of each 16-bit half of every word. */
function swapHalves(words: Uint32Array): void {
  const n = words.length;
  for (let i = 0; i < n; i++) {
    const w = words[i];
    words[i] = ((w & 0x00ff00ff) << 8) | ((w >>> 8) & 0x00ff00ff);
  }
}

/** Reverses the four bytes of every word. */
function swapWords(words: Uint32Array): void {
  const n = words.length;
  for (let i = 0; i < n; i++) {
    const w = words[i];
    words[i] = (w << 24) | ((w & 0xff00) << 8) | ((w >>> 8) & 0xff00) | (w >>> 24);
  }
}

/** The byte-by-byte swap, from byte `from` on (the samples the words did not cover). */
function swapByteWise(bytes: Uint8Array, size: number, from: number): void {
  if (size === 2) {
    for (let i = from; i + 1 < bytes.length; i += 2) {
      const t = bytes[i];
      bytes[i] = bytes[i + 1];
      bytes[i + 1] = t;
    }
  } else {
    for (let i = from; i + 3 < bytes.length; i += 4) {
      let t = bytes[i];
      bytes[i] = bytes[i + 3];
      bytes[i + 3] = t;
      t = bytes[i + 1];
      bytes[i + 1] = bytes[i + 2];
      bytes[i + 2] = t;
    }
  }
}

/** An empty array of the type that holds `bitsAllocated`-bit samples. */
export function allocateSamples(length: number, bitsAllocated: number, signed: boolean): PixelArray {
  if (bitsAllocated <= 8) return signed ? new Int8Array(length) : new Uint8Array(length);
  if (bitsAllocated <= 16) return signed ? new Int16Array(length) : new Uint16Array(length);
  return signed ? new Int32Array(length) : new Uint32Array(length);
}

/** Stored values and their extremes. */
export interface StoredValues {
  pixelData: PixelArray;
  min: number;
  max: number;
}

/**
 * The stored values: each sample masked to Bits Stored (below High Bit) and,
 * for signed data, sign-extended to the full sample width, with their
 * extremes found in the same pass. Returns an array of the type that matches
 * Bits Allocated and Pixel Representation; the input is reused when it
 * already has that width.
 */
export function toStoredValues(
  samples: PixelArray,
  bitsAllocated: number,
  bitsStored: number,
  highBit: number,
  pixelRepresentation: number,
): StoredValues {
  const signed = pixelRepresentation === 1;
  const width = bitsAllocated <= 8 ? 8 : bitsAllocated <= 16 ? 16 : 32;
  let out: PixelArray;
  if (samples.BYTES_PER_ELEMENT * 8 === width) {
    // Same width (the other signedness at most): reinterpret the bits.
    out =
      samples.constructor === allocateSamples(0, width, signed).constructor
        ? samples
        : viewSamples(new Uint8Array(samples.buffer, samples.byteOffset, samples.byteLength), width / 8, signed);
  } else {
    out = allocateSamples(samples.length, width, signed);
    for (let i = 0; i < samples.length; i++) out[i] = samples[i];
  }

  const stored = Math.max(1, Math.min(bitsStored || width, width));
  const shift = Math.max(0, Math.min(width - stored, (highBit >= 0 ? highBit : stored - 1) + 1 - stored));
  // One loop per sample width over unsigned views, so that each stays monomorphic.
  if (width === 16) {
    const range = storedValues16(new Uint16Array(out.buffer, out.byteOffset, out.length), stored, shift, signed);
    return { pixelData: out, ...range };
  }
  if (width === 8) {
    const range = storedValues8(new Uint8Array(out.buffer, out.byteOffset, out.length), stored, shift, signed);
    return { pixelData: out, ...range };
  }
  if (stored < 32 || shift > 0) {
    const n = out.length;
    const mask = stored === 31 ? 0x7fffffff : (1 << stored) - 1;
    if (signed) {
      const sign = 2 ** (stored - 1);
      const range = 2 ** stored;
      for (let i = 0; i < n; i++) {
        const v = ((out[i] >>> shift) & mask) >>> 0;
        out[i] = v >= sign ? v - range : v;
      }
    } else {
      for (let i = 0; i < n; i++) out[i] = ((out[i] >>> shift) & mask) >>> 0;
    }
  }
  return { pixelData: out, ...minMax(out) };
}

/** 16-bit samples in place: mask, sign-extend and extremes (as signed values when `signed`). */
function storedValues16(u: Uint16Array, stored: number, shift: number, signed: boolean): { min: number; max: number } {
  const n = u.length;
  if (n === 0) return { min: 0, max: 0 };
  let min = 0xffff;
  let max = 0;
  // Signed values are compared with their sign bit flipped, which orders them as unsigned.
  const flip = signed ? 0x8000 : 0;
  if (stored === 16) {
    for (let i = 0; i < n; i++) {
      const v = u[i] ^ flip;
      if (v < min) min = v;
      if (v > max) max = v;
    }
  } else if (!signed) {
    const mask = (1 << stored) - 1;
    for (let i = 0; i < n; i++) {
      const v = (u[i] >>> shift) & mask;
      u[i] = v;
      if (v < min) min = v;
      if (v > max) max = v;
    }
  } else {
    // Shifting the sign bit up to bit 31 and back extends it.
    const up = 32 - stored;
    for (let i = 0; i < n; i++) {
      const v = (((u[i] >>> shift) << up) >> up) & 0xffff;
      u[i] = v;
      const f = v ^ flip;
      if (f < min) min = f;
      if (f > max) max = f;
    }
  }
  return { min: min - flip, max: max - flip };
}

/** 8-bit samples in place, as storedValues16. */
function storedValues8(u: Uint8Array, stored: number, shift: number, signed: boolean): { min: number; max: number } {
  const n = u.length;
  if (n === 0) return { min: 0, max: 0 };
  let min = 0xff;
  let max = 0;
  const flip = signed ? 0x80 : 0;
  if (stored === 8) {
    for (let i = 0; i < n; i++) {
      const f = u[i] ^ flip;
      if (f < min) min = f;
      if (f > max) max = f;
    }
    return { min: min - flip, max: max - flip };
  }
  const up = 32 - stored;
  for (let i = 0; i < n; i++) {
    const v = signed ? (((u[i] >>> shift) << up) >> up) & 0xff : ((u[i] >>> shift) << up) >>> up;
    u[i] = v;
    const f = v ^ flip;
    if (f < min) min = f;
    if (f > max) max = f;
  }
  return { min: min - flip, max: max - flip };
}

export function minMax(pixels: ArrayLike<number>, stride = 1, channels = 1): { min: number; max: number } {
  let min = Infinity;
  let max = -Infinity;
  const n = pixels.length;
  if (stride === 1) {
    for (let i = 0; i < n; i++) {
      const v = pixels[i];
      if (v < min) min = v;
      if (v > max) max = v;
    }
  } else {
    for (let i = 0; i < n; i += stride) {
      for (let k = 0; k < channels; k++) {
        const v = pixels[i + k];
        if (v < min) min = v;
        if (v > max) max = v;
      }
    }
  }
  if (min === Infinity) return { min: 0, max: 0 };
  return { min, max };
}

/**
 * Float Pixel Data as 16-bit unsigned values: slope = |max − min| / 65535,
 * intercept = min, stored = floor((value − min) / slope). A constant image
 * (max = min) gets slope 1 so that it maps to 0 instead of dividing by zero.
 * Values that are not numbers count as min.
 */
export function floatToUint16(values: Float32Array): {
  pixelData: Uint16Array;
  slope: number;
  intercept: number;
  min: number;
  max: number;
} {
  let min = Infinity;
  let max = -Infinity;
  for (let i = 0; i < values.length; i++) {
    const v = values[i];
    if (v < min) min = v;
    if (v > max) max = v;
  }
  if (min === Infinity) {
    min = 0;
    max = 0;
  }
  const span = Math.abs(max - min);
  const slope = span > 0 ? span / 65535 : 1;
  const out = new Uint16Array(values.length);
  for (let i = 0; i < values.length; i++) {
    const v = values[i];
    const s = Math.floor((v - min) / slope);
    out[i] = s > 65535 ? 65535 : s > 0 ? s : 0;
  }
  const stored = minMax(out);
  return { pixelData: out, slope, intercept: min, min: stored.min, max: stored.max };
}
