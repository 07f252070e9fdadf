// Parsing a DICOM file (DICOM PS3.10), the same way for the study reader and
// the image loader: deflated data sets are never inflated (neither side has
// an inflater, in the page as in Node), and whatever the parser throws
// becomes an Error with the parser's own text.

import type { DataSet, ParseDicomOptions } from "dicom-parser";

export interface DicomParser {
  parseDicom(bytes: Uint8Array, options?: ParseDicomOptions): DataSet;
}

const NO_INFLATER = "dicomParser.parseDicom: no inflater available to handle deflate transfer syntax";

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

/** Parses a file's bytes, up to `untilTag` when given; throws an Error with the parser's text. */
export function parseWith(parser: DicomParser, bytes: Uint8Array, untilTag?: string): DataSet {
  try {
    return parser.parseDicom(bytes, {
      untilTag,
      inflater: () => {
        throw new Error(NO_INFLATER);
      },
    } as ParseDicomOptions);
  } catch (thrown) {
    throw parserError(thrown);
  }
}

/** Whether bytes carry the "DICM" prefix after the 128-byte preamble (DICOM PS3.10, section 7.1). */
export function hasDicmPrefix(bytes: Uint8Array): boolean {
  return bytes[128] === 0x44 && bytes[129] === 0x49 && bytes[130] === 0x43 && bytes[131] === 0x4d;
}
