/**
 * Writes small DICOM files (DICOM PS3.10) for tests, in explicit or implicit
 * VR little endian. Elements are given as [tag, VR, value], the tag as
 * "ggggeeee" or in the parser's form "xggggeeee": strings for text VRs (one
 * byte per character), numbers for US/SS/UL/SL/FD, a Uint8Array for raw bytes
 * (OB/OW/UN, or text bytes as they are), a list of item element lists for SQ.
 */
import { deflateRawSync } from "node:zlib";

export type Value = string | number | number[] | Uint8Array | ElementEntry[][];
export type ElementEntry = [tag: string, vr: string, value: Value];

export const EXPLICIT_LE = "1.2.840.10008.1.2.1";
export const IMPLICIT_LE = "1.2.840.10008.1.2";
/** Deflated Explicit VR Little Endian: the data set after the file meta information is deflated (DICOM PS3.5, annex A.5). */
export const DEFLATED = "1.2.840.10008.1.2.1.99";

const LONG_VRS = new Set(["OB", "OD", "OF", "OL", "OW", "SQ", "UC", "UR", "UT", "UN"]);
const ZERO_PADDED = new Set(["UI", "OB", "OW", "UN"]);

const latin1 = (s: string) => Uint8Array.from(s, (c) => c.charCodeAt(0) & 0xff);

function pad(bytes: Uint8Array, vr: string): Uint8Array {
  if (bytes.length % 2 === 0) return bytes;
  const out = new Uint8Array(bytes.length + 1);
  out.set(bytes);
  out[bytes.length] = ZERO_PADDED.has(vr) ? 0 : 0x20;
  return out;
}

export function concat(parts: Uint8Array[]): Uint8Array {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

/** The bytes of one item of a sequence: its header and its elements. */
export function encodeItem(item: ElementEntry[], explicit = true): Uint8Array {
  const body = encodeElements(item, explicit);
  const header = new DataView(new ArrayBuffer(8));
  header.setUint16(0, 0xfffe, true);
  header.setUint16(2, 0xe000, true);
  header.setUint32(4, body.length, true);
  return concat([new Uint8Array(header.buffer), body]);
}

function valueBytes(vr: string, value: Value, explicit: boolean): Uint8Array {
  if (vr === "SQ" && value instanceof Uint8Array) return value; // items already encoded
  if (vr === "SQ") return concat((value as ElementEntry[][]).map((item) => encodeItem(item, explicit)));
  if (value instanceof Uint8Array) return pad(value, vr);
  if (typeof value === "string") return pad(latin1(value), vr);
  const numbers = Array.isArray(value) ? (value as number[]) : [value as number];
  const size = vr === "FD" ? 8 : vr === "UL" || vr === "SL" ? 4 : 2;
  const view = new DataView(new ArrayBuffer(numbers.length * size));
  numbers.forEach((n, i) => {
    if (vr === "FD") view.setFloat64(i * 8, n, true);
    else if (vr === "US") view.setUint16(i * 2, n, true);
    else if (vr === "SS") view.setInt16(i * 2, n, true);
    else if (vr === "UL") view.setUint32(i * 4, n, true);
    else view.setInt32(i * 4, n, true);
  });
  return new Uint8Array(view.buffer);
}

const tagNumber = (tag: string) => parseInt(tag.replace(/^x/, ""), 16);

/** Element header and value, in tag order. */
export function encodeElements(elements: ElementEntry[], explicit = true): Uint8Array {
  const sorted = [...elements].sort((a, b) => tagNumber(a[0]) - tagNumber(b[0]));
  const parts: Uint8Array[] = [];
  for (const [tag, vr, value] of sorted) {
    const data = valueBytes(vr, value, explicit);
    const number = tagNumber(tag);
    const long = LONG_VRS.has(vr);
    const header = new DataView(new ArrayBuffer(!explicit || !long ? 8 : 12));
    header.setUint16(0, number >>> 16, true);
    header.setUint16(2, number & 0xffff, true);
    if (!explicit) {
      header.setUint32(4, data.length, true);
    } else {
      header.setUint8(4, vr.charCodeAt(0));
      header.setUint8(5, vr.charCodeAt(1));
      if (long) header.setUint32(8, data.length, true);
      else header.setUint16(6, data.length, true);
    }
    parts.push(new Uint8Array(header.buffer), data);
  }
  return concat(parts);
}

/** Preamble, "DICM" and the file meta information (DICOM PS3.10, section 7.1), naming the transfer syntax. */
export function fileMeta(transferSyntax = EXPLICIT_LE, more: ElementEntry[] = []): Uint8Array {
  const metaBody = encodeElements([["00020010", "UI", transferSyntax], ...more]);
  const groupLength = encodeElements([["00020000", "UL", metaBody.length]]);
  const preamble = new Uint8Array(132);
  preamble.set(latin1("DICM"), 128);
  return concat([preamble, groupLength, metaBody]);
}

/** A DICOM file of the given elements; the data set is implicit VR only for IMPLICIT_LE, and deflated for DEFLATED. */
export function writeDicom(elements: ElementEntry[], transferSyntax = EXPLICIT_LE): Uint8Array {
  const dataSet = encodeElements(elements, transferSyntax !== IMPLICIT_LE);
  return concat([fileMeta(transferSyntax), transferSyntax === DEFLATED ? new Uint8Array(deflateRawSync(dataSet)) : dataSet]);
}

/** A greyscale or RGB image file with the given stored values and extra attributes. */
export function imageFile(options: {
  rows: number;
  columns: number;
  pixels: number[];
  bitsAllocated?: 8 | 16;
  signed?: boolean;
  samplesPerPixel?: number;
  photometric?: string;
  frames?: number;
  extra?: ElementEntry[];
}): Uint8Array {
  const bits = options.bitsAllocated ?? 16;
  const signed = options.signed ?? false;
  const bytes = new Uint8Array(options.pixels.length * (bits / 8));
  const view = new DataView(bytes.buffer);
  options.pixels.forEach((v, i) => {
    if (bits === 8) view.setUint8(i, v & 0xff);
    else if (signed) view.setInt16(i * 2, v, true);
    else view.setUint16(i * 2, v, true);
  });
  const elements: ElementEntry[] = [
    ["00080016", "UI", "1.2.840.10008.5.1.4.1.1.7"],
    ["00080018", "UI", "2.25.1"],
    ["00280002", "US", options.samplesPerPixel ?? 1],
    ["00280004", "CS", options.photometric ?? "MONOCHROME2"],
    ["00280010", "US", options.rows],
    ["00280011", "US", options.columns],
    ["00280100", "US", bits],
    ["00280101", "US", bits],
    ["00280102", "US", bits - 1],
    ["00280103", "US", signed ? 1 : 0],
    ["7fe00010", bits === 8 ? "OB" : "OW", bytes],
  ];
  if ((options.samplesPerPixel ?? 1) > 1) elements.push(["00280006", "US", 0]);
  if (options.frames !== undefined) elements.push(["00280008", "IS", String(options.frames)]);
  const overridden = new Set((options.extra ?? []).map((e) => tagNumber(e[0])));
  return writeDicom([...elements.filter((e) => !overridden.has(tagNumber(e[0]))), ...(options.extra ?? [])]);
}

/** The series and instance attributes the study reader reads, as texts; unset ones are left out. */
export interface StudyImageAttributes {
  seriesUid?: string;
  seriesNumber?: string;
  instanceNumber?: string;
  description?: string | Uint8Array;
  frames?: string;
  /** Frames of 2 x 2 16-bit pixels the pixel data holds (default: the Number of Frames, at least 1). */
  pixelFrames?: number;
  sopClass?: string;
  syntax?: string;
  extra?: ElementEntry[];
}

/** A 2 x 2, 16-bit image (of zeros) carrying the given study attributes. */
export function studyImageFile(image: StudyImageAttributes = {}): Uint8Array {
  const elements: ElementEntry[] = [
    ["00080016", "UI", image.sopClass ?? "1.2.840.10008.5.1.4.1.1.7"],
    ["00280002", "US", 1],
    ["00280010", "US", 2],
    ["00280011", "US", 2],
    ["00280100", "US", 16],
    ["7fe00010", "OW", new Uint8Array(8 * (image.pixelFrames ?? Math.max(1, parseInt(image.frames ?? "1") || 1)))],
  ];
  if (image.seriesUid !== undefined) elements.push(["0020000e", "UI", image.seriesUid]);
  if (image.seriesNumber !== undefined) elements.push(["00200011", "IS", image.seriesNumber]);
  if (image.instanceNumber !== undefined) elements.push(["00200013", "IS", image.instanceNumber]);
  if (image.description !== undefined) elements.push(["0008103e", "LO", image.description]);
  if (image.frames !== undefined) elements.push(["00280008", "IS", image.frames]);
  return writeDicom([...elements, ...(image.extra ?? [])], image.syntax);
}

/** A directory record of a DICOMDIR to write: its type, its own elements and the records below it. */
export interface DirectoryRecordEntry {
  type: string;
  elements?: ElementEntry[];
  children?: DirectoryRecordEntry[];
  /** Written with a Record In-use Flag of 0: no longer part of the directory. */
  inactive?: boolean;
}

/**
 * A DICOMDIR (DICOM PS3.10, section 9; PS3.3 annex F) of the given record
 * tree. Records are written depth first, each followed by the records below
 * it, unless `order` says otherwise (indexes into that depth-first list); the
 * offsets that link them are computed, so any order is a valid directory.
 */
export function dicomdirFile(roots: DirectoryRecordEntry[], order?: number[]): Uint8Array {
  interface Flat {
    entry: DirectoryRecordEntry;
    next?: Flat;
    lower?: Flat;
    at: number;
  }
  const flat: Flat[] = [];
  const link = (entries: DirectoryRecordEntry[]): Flat | undefined => {
    let first: Flat | undefined;
    let previous: Flat | undefined;
    for (const entry of entries) {
      const node: Flat = { entry, at: 0 };
      flat.push(node);
      node.lower = link(entry.children ?? []);
      if (previous) previous.next = node;
      else first = node;
      previous = node;
    }
    return first;
  };
  const root = link(roots);
  const written = (order ?? flat.map((_, i) => i)).map((i) => flat[i]);
  const item = (node: Flat) =>
    encodeItem([
      ["00041400", "UL", node.next?.at ?? 0],
      ...(node.entry.inactive ? ([["00041410", "US", 0]] as ElementEntry[]) : []),
      ["00041420", "UL", node.lower?.at ?? 0],
      ["00041430", "CS", node.entry.type],
      ...(node.entry.elements ?? []),
    ]);
  const dataSet = (sequence: Uint8Array) =>
    encodeElements([
      ["00041130", "CS", "TEST"],
      ["00041200", "UL", root?.at ?? 0],
      ["00041202", "UL", written.length ? written[written.length - 1].at : 0],
      ["00041212", "US", 0],
      ["00041220", "SQ", sequence],
    ]);
  const meta = fileMeta(EXPLICIT_LE, [
    ["00020002", "UI", "1.2.840.10008.1.3.10"],
    ["00020003", "UI", "2.25.10"],
  ]);
  // Offsets have a fixed size: lay the records out once to learn where each starts, then write them.
  const sequenceStart = meta.length + dataSet(new Uint8Array(0)).length;
  let at = sequenceStart;
  for (const node of written) {
    node.at = at;
    at += item(node).length;
  }
  return concat([meta, dataSet(concat(written.map(item)))]);
}
