// Header-only reading.
//
// Only the attributes before Pixel Data matter, so the reader asks for the
// head of each file and parses it up to the Pixel Data element's header. The
// file's size then tells what a parse of the whole file would do, without
// reading the pixel values:
// - Pixel Data ends exactly at the end of the file: the whole-file parse
//   would skip its value and stop, so the head's data set is the file's.
// - Pixel Data runs past the end: an implicit-VR parse keeps the element
//   with its declared length, so again the head's data set is the file's; an
//   explicit-VR parse fails, and the whole file is read to fail the same way.
// - Elements follow Pixel Data: they are read with a second range and
//   parsed in place in a buffer of the file's size, zeros standing for the
//   pixel values (the parser never looks inside a defined-length value).
// A head too short for the Pixel Data header is asked for again, larger, and
// the larger size is kept for the next files. A head without the "DICM"
// prefix is not DICOM, whatever follows, and nothing more is read of it.
// A video (its frames all in one stream) needs nothing after Pixel Data's
// header: its head is its record. Other encapsulated pixel data, a DICOM
// file without Pixel Data, a deflated data set (no head of it can be
// inflated) and a head that cannot be read read the whole file.

import dicomParser from "dicom-parser";
import type { DataSet } from "dicom-parser";
import type { HostServices } from "@zel/host";
import { HEAD_BYTES, hasDicmPrefix, InflateError, isVideoTransferSyntax, MAX_HEAD_BYTES, TAG } from "@zel/imaging/dicom";
import { TAG_PIXEL_DATA } from "../common/constants";
import { type FetchedFile, type FileRef, parseBytes } from "./dicomRecord";

/** What the reader needs of the host: the bytes of local files. */
export type FileBytesSource = Pick<HostServices, "readBytes">;

const IMPLICIT_VR_LITTLE_ENDIAN = "1.2.840.10008.1.2";
const UNDEFINED_LENGTH = 0xffffffff;

/** Shared by the reads of one load: whether ranges are used, and the head size that has been needed so far. */
export interface HeadReadState {
  rangesWork: boolean;
  headBytes: number;
}

/** What to read one file from: its bytes, or a data set equal to the whole file's parse. */
export interface ParseInput {
  bytes: Uint8Array;
  dataSet?: DataSet;
  /** The file's size, when the bytes are not all of it. */
  total?: number;
}

interface PixelDataLayout {
  dataSet: DataSet;
  dataOffset: number;
  length: number;
  explicit: boolean;
}

/**
 * Where Pixel Data lies in a head: its layout; `video` when the head already
 * is the record of a video file (its frames all in one encapsulated stream);
 * "whole" when no head of the file can be parsed (a deflated data set); else
 * undefined.
 */
function locatePixelData(head: Uint8Array): PixelDataLayout | { video: DataSet } | "whole" | undefined {
  let dataSet: DataSet;
  try {
    dataSet = parseBytes(head, TAG_PIXEL_DATA);
  } catch (thrown) {
    return thrown instanceof InflateError ? "whole" : undefined;
  }
  const element = dataSet.elements[TAG_PIXEL_DATA];
  const syntax = dataSet.elements[TAG.transferSyntaxUID];
  if (element && (element.hadUndefinedLength || element.length === UNDEFINED_LENGTH)) {
    return isVideoTransferSyntax(dataSet.string(TAG.transferSyntaxUID) ?? "") ? { video: dataSet } : undefined;
  }
  if (!element || !syntax) return undefined;
  // The parser decides implicit VR on the untrimmed text, as read here.
  const explicit = dicomParser.readFixedString(head, syntax.dataOffset, syntax.length) !== IMPLICIT_VR_LITTLE_ENDIAN;
  if (explicit && element.vr === "SQ") return undefined;
  // Implicit VR: the parser peeks at the first four value bytes for an item tag.
  if (element.dataOffset + 4 > head.length) return undefined;
  if (!explicit) {
    const b = head.subarray(element.dataOffset, element.dataOffset + 4);
    if (b[0] === 0xfe && b[1] === 0xff && (b[2] === 0x00 || b[2] === 0xdd) && b[3] === 0xe0) return undefined;
  }
  return { dataSet, dataOffset: element.dataOffset, length: element.length, explicit };
}

/** Attaches a candidate's name and path to its bytes. */
export function blobToFile(bytes: Uint8Array, entry: FileRef): FetchedFile {
  return { name: entry.name, path: entry.path, bytes };
}

/** Reads one whole file; any failure gives empty bytes, which no parse accepts. */
export async function GetFileObjectFromURL(host: FileBytesSource, entry: FileRef): Promise<FetchedFile> {
  const bytes = await host.readBytes(entry.path).then(
    (r) => r.bytes,
    () => new Uint8Array(0),
  );
  return blobToFile(bytes, entry);
}

const whole = async (host: FileBytesSource, file: FileRef): Promise<ParseInput> => ({
  bytes: (await GetFileObjectFromURL(host, file)).bytes,
});

/** Reads as little of a file as gives the same parse as its whole bytes. Never rejects. */
export async function readForParse(
  host: FileBytesSource,
  file: FileRef,
  state: HeadReadState = { rangesWork: true, headBytes: HEAD_BYTES },
): Promise<ParseInput> {
  if (!state.rangesWork) return whole(host, file);
  let size = state.headBytes;
  for (;;) {
    let head: Uint8Array;
    let total: number;
    try {
      ({ bytes: head, size: total } = await host.readBytes(file.path, 0, size));
    } catch {
      return whole(host, file);
    }
    if (head.length >= total) return { bytes: head };
    const layout = locatePixelData(head);
    if (layout === "whole") return whole(host, file);
    if (layout && "video" in layout) return { bytes: head, dataSet: layout.video, total };
    if (layout) return completeFromHead(host, file, head, total, layout);
    // Without the DICM prefix no more bytes can make it DICOM: the head fails the parse as the whole file would.
    if (head.length >= 132 && !hasDicmPrefix(head)) return { bytes: head };
    // Too short, or no Pixel Data at all.
    if (size >= MAX_HEAD_BYTES) return whole(host, file);
    size = Math.min(size * 8, MAX_HEAD_BYTES);
    state.headBytes = Math.max(state.headBytes, size);
  }
}

async function completeFromHead(
  host: FileBytesSource,
  file: FileRef,
  head: Uint8Array,
  total: number,
  layout: PixelDataLayout,
): Promise<ParseInput> {
  const end = layout.dataOffset + layout.length;
  if (end === total || (end > total && !layout.explicit)) return { bytes: head, dataSet: layout.dataSet, total };
  if (end > total) return whole(host, file);
  const standIn = new Uint8Array(total);
  standIn.set(head);
  const tailStart = Math.max(end, head.length);
  if (tailStart < total) {
    const tail = await host.readBytes(file.path, tailStart, total - tailStart).catch(() => undefined);
    if (!tail || tail.size !== total || tail.bytes.length !== total - tailStart) return whole(host, file);
    standIn.set(tail.bytes, tailStart);
  }
  return { bytes: standIn, total };
}
