// Parsing a DICOM file (DICOM PS3.10), the same way for the study reader and
// the image loader: the data set of a Deflated Explicit VR Little Endian file
// is inflated here (DICOM PS3.5, annex A.5), and whatever the parser throws
// becomes an Error with the parser's own text.

import type { DataSet, ParseDicomOptions } from "dicom-parser";
import { InflateError, inflateRaw } from "./inflate";
import { TAG } from "./tags";

export { InflateError };

export interface DicomParser {
  parseDicom(bytes: Uint8Array, options?: ParseDicomOptions): DataSet;
}

export const DEFLATED_EXPLICIT_VR_LITTLE_ENDIAN = "1.2.840.10008.1.2.1.99";

/**
 * What the bytes handed to parseWith are: a file as stored, or the bytes of
 * a data set parsed before (its `byteArray`, or a slice of it from the
 * start), whose deflated data set is already inflated.
 */
export type ParsedBytesForm = "file" | "inflated";

/** The text of whatever the parser threw (strings, Errors, or {exception, dataSet}). */
function thrownText(thrown: unknown): string {
  if (typeof thrown === "string") return thrown;
  if (thrown instanceof Error) return thrown.message;
  if (thrown && typeof thrown === "object" && "exception" in thrown) return thrownText((thrown as { exception: unknown }).exception);
  return String(thrown);
}

/** An Error carrying the parser's own text, whatever it threw. */
export function parserError(thrown: unknown): Error {
  return thrown instanceof Error ? thrown : new Error(thrownText(thrown));
}

/**
 * The most a deflated data set may inflate to: the largest frame the viewer
 * shows (MAX_FRAME_SAMPLES samples of 32 bits), within what a page can hold.
 */
export const MAX_INFLATED_DATA_SET_BYTES = 1024 * 1024 * 1024;

/** The file meta information as it is, followed by the inflated data set. */
function inflateDataSet(bytes: Uint8Array, position: number): Uint8Array {
  const inflated = inflateRaw(bytes.subarray(position), "The deflated data set", MAX_INFLATED_DATA_SET_BYTES - position);
  const whole = new Uint8Array(position + inflated.length);
  whole.set(bytes.subarray(0, position));
  whole.set(inflated, position);
  return whole;
}

const asInflated = (bytes: Uint8Array) => bytes;

/**
 * Parses a file's bytes, up to `untilTag` when given; throws an Error with the
 * parser's text. A deflated data set cut short (the head of a file) or
 * corrupt throws an InflateError: such a file is read whole or not at all.
 */
export function parseWith(parser: DicomParser, bytes: Uint8Array, untilTag?: string, form: ParsedBytesForm = "file"): DataSet {
  try {
    return parser.parseDicom(bytes, { untilTag, inflater: form === "file" ? inflateDataSet : asInflated } as ParseDicomOptions);
  } catch (thrown) {
    throw parserError(thrown);
  }
}

/** Whether a parsed data set was stored deflated: its element offsets are then in the inflated bytes, not in the file. */
export function isDeflatedDataSet(dataSet: { string(tag: string): string | undefined }): boolean {
  return dataSet.string(TAG.transferSyntaxUID)?.trim() === DEFLATED_EXPLICIT_VR_LITTLE_ENDIAN;
}

/** Whether bytes carry the "DICM" prefix after the 128-byte preamble (DICOM PS3.10, section 7.1). */
export function hasDicmPrefix(bytes: Uint8Array): boolean {
  return bytes[128] === 0x44 && bytes[129] === 0x49 && bytes[130] === 0x43 && bytes[131] === 0x4d;
}
