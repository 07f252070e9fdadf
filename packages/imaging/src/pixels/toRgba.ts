/**
 * Greyscale stored values to opaque RGBA through a table built by buildGreyLut.
 * `out32` is a Uint32Array view of the RGBA output (little-endian words).
 */
export function storedToRgba(pixels: ArrayLike<number>, table: Uint32Array, min: number, out32: Uint32Array): void {
  const n = Math.min(pixels.length, out32.length);
  const last = table.length - 1;
  for (let i = 0; i < n; i++) {
    let k = pixels[i] - min;
    // Values outside [min, max] (a frame drawn through another frame's table) clamp.
    if (k < 0) k = 0;
    else if (k > last) k = last;
    out32[i] = table[k];
  }
}

/** Greyscale values to RGBA without a table, one pipeline evaluation per pixel (very wide value ranges). */
export function storedToRgbaDirect(pixels: ArrayLike<number>, grey: (v: number) => number, out32: Uint32Array): void {
  const n = Math.min(pixels.length, out32.length);
  for (let i = 0; i < n; i++) {
    const g = grey(pixels[i]);
    out32[i] = (0xff000000 | (g << 16) | (g << 8) | g) >>> 0;
  }
}

/** RGBA colour pixels through a per-channel table (or copied when it is the identity); alpha set opaque. */
export function colorToRgba(rgba: ArrayLike<number>, table: Uint8Array | null, out: Uint8ClampedArray): void {
  const n = Math.min(rgba.length, out.length);
  if (!table && (rgba instanceof Uint8ClampedArray || rgba instanceof Uint8Array) && rgba.byteOffset % 4 === 0 && out.byteOffset % 4 === 0) {
    // A pixel a word (little-endian: alpha is the top byte): a quarter of the
    // steps, which a 1080p video frame drawn at its frame rate needs.
    const words = n >> 2;
    const from = new Uint32Array(rgba.buffer, rgba.byteOffset, words);
    const to = new Uint32Array(out.buffer, out.byteOffset, words);
    for (let i = 0; i < words; i++) to[i] = from[i] | 0xff000000;
    return;
  }
  if (!table) {
    for (let i = 0; i < n; i += 4) {
      out[i] = rgba[i];
      out[i + 1] = rgba[i + 1];
      out[i + 2] = rgba[i + 2];
      out[i + 3] = 255;
    }
    return;
  }
  for (let i = 0; i < n; i += 4) {
    out[i] = table[rgba[i]];
    out[i + 1] = table[rgba[i + 1]];
    out[i + 2] = table[rgba[i + 2]];
    out[i + 3] = 255;
  }
}
