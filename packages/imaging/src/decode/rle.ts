import type { FrameInfo } from "./types";

export const UNSUPPORTED_RLE = "unsupported pixel format for RLE";

/**
 * DICOM RLE (PS3.5 Annex G). A frame is a 64-byte header (segment count and up
 * to 15 segment offsets) followed by PackBits segments: one per byte of each
 * sample, most significant byte first, sample by sample. 8-bit data is laid out
 * by pixel or by plane as Planar Configuration says; 16-bit data by pixel
 * (or by plane for planar colour). Returns the bytes of the decoded frame in
 * little-endian sample order.
 */
export function decodeRLE(frame: Uint8Array, info: FrameInfo): Uint8Array {
  const { rows, columns, samplesPerPixel, bitsAllocated } = info;
  if (bitsAllocated !== 8 && bitsAllocated !== 16) throw new Error(UNSUPPORTED_RLE);
  const bytesPerSample = bitsAllocated / 8;
  const pixels = rows * columns;
  const out = new Uint8Array(pixels * samplesPerPixel * bytesPerSample);
  if (frame.length < 64) throw new Error("RLE frame too short for its header");

  const view = new DataView(frame.buffer, frame.byteOffset, frame.byteLength);
  const segments = view.getUint32(0, true);
  const expected = samplesPerPixel * bytesPerSample;
  if (segments !== expected || segments > 15) {
    throw new Error(`RLE frame has ${segments} segments, expected ${expected}`);
  }
  const planar = info.planarConfiguration === 1 && samplesPerPixel > 1;

  for (let s = 0; s < segments; s++) {
    const from = view.getUint32(4 + s * 4, true);
    const next = s + 1 < segments ? view.getUint32(8 + s * 4, true) : frame.length;
    const to = Math.min(next > from ? next : frame.length, frame.length);
    const sample = Math.floor(s / bytesPerSample);
    // Segments come most significant byte first; the output is little endian.
    const byteInSample = bytesPerSample - 1 - (s % bytesPerSample);
    let at: number;
    let step: number;
    if (planar) {
      at = sample * pixels * bytesPerSample + byteInSample;
      step = bytesPerSample;
    } else {
      at = sample * bytesPerSample + byteInSample;
      step = samplesPerPixel * bytesPerSample;
    }
    unpackSegment(frame, from, to, out, at, step, pixels);
  }
  return out;
}

/** PackBits: a header n ≥ 0 copies n + 1 bytes, −127…−1 repeats the next byte 1 − n times, −128 is a no-op. */
function unpackSegment(src: Uint8Array, from: number, to: number, out: Uint8Array, at: number, step: number, count: number): void {
  let i = from;
  let left = count;
  while (i < to && left > 0) {
    const n = src[i++];
    if (n < 128) {
      // Each run is cut to the segment and to the frame before its loop, which then checks nothing.
      const k = Math.min(n + 1, to - i, left);
      for (const end = i + k; i < end; at += step) out[at] = src[i++];
      left -= k;
    } else if (n > 128) {
      if (i >= to) break;
      const v = src[i++];
      const k = Math.min(257 - n, left);
      for (const end = at + k * step; at < end; at += step) out[at] = v;
      left -= k;
    }
  }
}
