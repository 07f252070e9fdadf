// Deflated Image Frame Compression (DICOM PS3.5, section 8.2.16): each frame
// is one raw deflate stream (RFC 1951) in a fragment of its own; inflated, it
// is the frame's native little endian pixel data. Bits Allocated 1 is allowed
// (segmentations): the inflated frame then holds its own bits, packed from the
// least significant bit of its first byte.

import { inflateRaw } from "../inflate";
import { nativeFrameBits } from "../frameSize";
import type { FrameInfo } from "./types";

/** What a deflated frame may hold beyond its pixels. */
const FRAME_SLACK_BYTES = 64 * 1024;

/** One byte per pixel, 0 or 1, from bits packed least significant first (DICOM PS3.5, section 8.1.1). */
export function unpackBits(packed: Uint8Array, count: number): Uint8Array {
  const out = new Uint8Array(count);
  const whole = Math.min(count >> 3, packed.length);
  for (let i = 0; i < whole; i++) {
    const b = packed[i];
    const o = i << 3;
    out[o] = b & 1;
    out[o + 1] = (b >> 1) & 1;
    out[o + 2] = (b >> 2) & 1;
    out[o + 3] = (b >> 3) & 1;
    out[o + 4] = (b >> 4) & 1;
    out[o + 5] = (b >> 5) & 1;
    out[o + 6] = (b >> 6) & 1;
    out[o + 7] = (b >> 7) & 1;
  }
  for (let i = whole << 3; i < count && i >> 3 < packed.length; i++) out[i] = (packed[i >> 3] >> (i & 7)) & 1;
  return out;
}

/**
 * The native bytes of one deflated frame (1-bit frames unpacked to a byte per
 * pixel, as native 1-bit frames are). Throws InflateError for a corrupt
 * stream or one that inflates far past the frame's size, and an Error when it
 * inflates to less than the frame holds.
 */
export function inflateFrame(frame: Uint8Array, info: FrameInfo): Uint8Array {
  const bits = nativeFrameBits(info);
  // A frame inflates to its own size; a little more is let through (padding), a stream far past it is stopped.
  const bytes = inflateRaw(frame, "The deflated frame", Math.ceil(bits / 8) + FRAME_SLACK_BYTES);
  if (bytes.length * 8 < bits) {
    throw new Error(`The deflated frame inflates to ${bytes.length} bytes, short of the ${Math.ceil(bits / 8)} its rows and columns need`);
  }
  return info.bitsAllocated === 1 ? unpackBits(bytes, bits) : bytes;
}
