// Raw deflate (RFC 1951), the one place the kit inflates: the data set of a
// Deflated Explicit VR Little Endian file (DICOM PS3.5, annex A.5) and the
// frames of Deflated Image Frame Compression (DICOM PS3.5, section 8.2.16).
// fflate inflates synchronously in the page, in workers and in Node alike,
// which the parser's inflater callback and the decode workers both need.

import { Inflate } from "fflate";

/** A deflate stream that is cut short, corrupt or inflates past its limit. */
export class InflateError extends Error {
  constructor(what: string, reason: string) {
    super(`${what} cannot be inflated: ${reason}`);
    this.name = "InflateError";
  }
}

/**
 * The stream is fed this much at a time, so that a stream that inflates far
 * beyond its limit (deflate expands at most about 1032 times) stops within
 * some 64 MiB of it instead of first taking all the memory it asks for.
 */
const FEED_BYTES = 64 * 1024;

/**
 * The inflated bytes of a raw deflate stream, at most `maxBytes` of them;
 * `what` names the stream in the error. Throws InflateError.
 */
export function inflateRaw(deflated: Uint8Array, what: string, maxBytes: number): Uint8Array {
  if (deflated.length === 0) throw new InflateError(what, "the stream is empty");
  const chunks: Uint8Array[] = [];
  let total = 0;
  const stream = new Inflate((chunk) => {
    total += chunk.length;
    if (total > maxBytes) throw new InflateError(what, `it inflates to more than ${maxBytes} bytes`);
    chunks.push(chunk);
  });
  try {
    for (let at = 0; at < deflated.length; at += FEED_BYTES) {
      const end = Math.min(at + FEED_BYTES, deflated.length);
      stream.push(deflated.subarray(at, end), end === deflated.length);
    }
  } catch (thrown) {
    if (thrown instanceof InflateError) throw thrown;
    throw new InflateError(what, thrown instanceof Error ? thrown.message : String(thrown));
  }
  if (chunks.length === 1) return chunks[0];
  const out = new Uint8Array(total);
  let offset = 0;
  for (const chunk of chunks) {
    out.set(chunk, offset);
    offset += chunk.length;
  }
  return out;
}
