// Reading a file's header (the attributes before Pixel Data) from its head:
// the study reader and the image loader both read headers here, each through
// its own way to the bytes.
//
// The head is parsed up to the Pixel Data element's header. A head that is
// the whole file is the whole file. A head without the "DICM" prefix is not
// DICOM, whatever follows, and nothing more is read of it. A head too short
// for the Pixel Data element's header (or one whose parse up to it could
// differ from the whole file's) is asked for again, larger, up to a cap; past
// the cap, and for a deflated data set (no head of it can be inflated), the
// whole file is read.

import type { DataSet, Element } from "dicom-parser";
import { type DicomParser, hasDicmPrefix, InflateError, parseWith } from "./parse";
import { TAG } from "./tags";

/** The first request of a file asks for this much; most headers end well before. */
export const HEAD_BYTES = 8 * 1024;
/** A header longer than this is read with the whole file. */
export const MAX_HEAD_BYTES = 1024 * 1024;
/** A head too short is asked for again this many times larger. */
const GROWTH = 8;

const IMPLICIT_VR_LITTLE_ENDIAN = "1.2.840.10008.1.2";
const UNDEFINED_LENGTH = 0xffffffff;
/** The preamble and the "DICM" prefix (DICOM PS3.10, section 7.1). */
const PREFIX_END = 132;

/** How a header reader gets at a file's bytes. */
export interface HeadSource {
  /** Up to `length` bytes from the start of the file, with the file's size. */
  head(length: number): Promise<{ bytes: Uint8Array; total: number }>;
  /** The whole file. */
  whole(): Promise<Uint8Array>;
}

export interface HeadReadOptions {
  /** Size of the head asked for first (HEAD_BYTES by default). */
  firstBytes?: number;
  /** The largest head asked for before the whole file is read (MAX_HEAD_BYTES by default). */
  maxBytes?: number;
  /** Told the size of every head asked for after the first, so that later reads can start there. */
  onGrow?: (bytes: number) => void;
}

/** A parse of a head up to Pixel Data's header, and where Pixel Data lies. */
export interface HeadUpToPixelData {
  kind: "head";
  /** The bytes read: the start of a file of `total` bytes. */
  bytes: Uint8Array;
  total: number;
  /** The data set parsed from `bytes`, up to and with Pixel Data's header. */
  dataSet: DataSet;
  pixelData: Element;
  /** Whether Pixel Data's value has an undefined length (encapsulated). */
  undefinedLength: boolean;
  /** Whether the data set is in an explicit-VR transfer syntax. */
  explicit: boolean;
}

/**
 * What reading a file's header gave: its head parsed up to Pixel Data; all
 * of the file (the head reached its end, or it was read whole); or a head
 * that cannot be DICOM (no "DICM" prefix), which no further bytes change.
 */
export type HeaderReading = HeadUpToPixelData | { kind: "whole"; bytes: Uint8Array } | { kind: "not-dicom"; bytes: Uint8Array };

/** A text value as the parser reads it: up to the first NUL byte, untrimmed. */
function fixedString(bytes: Uint8Array, offset: number, length: number): string {
  let text = "";
  for (let i = offset; i < offset + length && i < bytes.length && bytes[i] !== 0; i++) text += String.fromCharCode(bytes[i]);
  return text;
}

/**
 * Where Pixel Data lies in a head; "whole" when no head of the file can be
 * parsed (a deflated data set); undefined when the head is too short or its
 * parse could differ from the whole file's.
 */
function locatePixelData(parser: DicomParser, head: Uint8Array, total: number): HeadUpToPixelData | "whole" | undefined {
  let dataSet: DataSet;
  try {
    dataSet = parseWith(parser, head, TAG.pixelData);
  } catch (thrown) {
    return thrown instanceof InflateError ? "whole" : undefined;
  }
  const pixelData = dataSet.elements[TAG.pixelData];
  const syntax = dataSet.elements[TAG.transferSyntaxUID];
  if (!pixelData || !syntax) return undefined;
  // The parser decides implicit VR on the untrimmed text, as read here.
  const explicit = fixedString(head, syntax.dataOffset, syntax.length) !== IMPLICIT_VR_LITTLE_ENDIAN;
  const base = { kind: "head", bytes: head, total, dataSet, pixelData, explicit } as const;
  if (pixelData.hadUndefinedLength || pixelData.length === UNDEFINED_LENGTH) return { ...base, undefinedLength: true };
  if (explicit && pixelData.vr === "SQ") return undefined;
  // Implicit VR: the parser peeks at the first four value bytes for an item tag.
  if (pixelData.dataOffset + 4 > head.length) return undefined;
  if (!explicit) {
    const b = head.subarray(pixelData.dataOffset, pixelData.dataOffset + 4);
    if (b[0] === 0xfe && b[1] === 0xff && (b[2] === 0x00 || b[2] === 0xdd) && b[3] === 0xe0) return undefined;
  }
  return { ...base, undefinedLength: false };
}

/**
 * Reads a file's header through `source`: as little of the file as reaches
 * Pixel Data's header, growing the head up to `maxBytes`, else the whole
 * file. Rejects when the source does.
 */
export async function readHeader(source: HeadSource, parser: DicomParser, options: HeadReadOptions = {}): Promise<HeaderReading> {
  const maxBytes = Math.max(1, options.maxBytes ?? MAX_HEAD_BYTES);
  let size = Math.min(Math.max(1, options.firstBytes ?? HEAD_BYTES), maxBytes);
  for (;;) {
    const { bytes, total } = await source.head(size);
    if (bytes.length >= total) return { kind: "whole", bytes };
    if (bytes.length >= PREFIX_END && !hasDicmPrefix(bytes)) return { kind: "not-dicom", bytes };
    const located = locatePixelData(parser, bytes, total);
    if (located === "whole") break;
    if (located) return located;
    // Too short, or no Pixel Data at all.
    if (size >= maxBytes) break;
    size = Math.min(size * GROWTH, maxBytes);
    options.onGrow?.(size);
  }
  return { kind: "whole", bytes: await source.whole() };
}
