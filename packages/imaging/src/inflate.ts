// Raw deflate (RFC 1951), the one place the kit inflates: the data set of a
// Deflated Explicit VR Little Endian file (DICOM PS3.5, annex A.5) and the
// frames of Deflated Image Frame Compression (DICOM PS3.5, section 8.2.16).
// fflate inflates synchronously in the page, in workers and in Node alike,
// which the parser's inflater callback and the decode workers both need.

import { inflateSync } from "fflate";

/** A deflate stream that is cut short or corrupt. */
export class InflateError extends Error {
  constructor(what: string, reason: string) {
    super(`${what} cannot be inflated: ${reason}`);
    this.name = "InflateError";
  }
}

/** The inflated bytes of a raw deflate stream; `what` names the stream in the error. Throws InflateError. */
export function inflateRaw(deflated: Uint8Array, what: string): Uint8Array {
  try {
    return inflateSync(deflated);
  } catch (thrown) {
    throw new InflateError(what, thrown instanceof Error ? thrown.message : String(thrown));
  }
}
