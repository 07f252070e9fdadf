import dicomParser from "dicom-parser";
import type { DataSet, Element } from "dicom-parser";
import type { FileEntry } from "@zel/host";
import { convertFileSrc, readBytes } from "@zel/host";
import {
  MAX_FRAMES_PER_FILE,
  TAG_FLOATING_POINT_IMAGE_PIXEL,
  TAG_FRAMES_NUMBER,
  TAG_INSTANCE_NUMBER,
  TAG_PIXEL_DATA,
  TAG_SERIES_DESCRIPTION,
  TAG_SERIES_ID,
  TAG_SERIES_NUMBER,
} from "../common/constants";
import { FRAME_SUFFIX, imageIdFromUrl, withFrame } from "@zel/imaging";
import { type NativeFrameLayout, nativeFramesLength, TAG } from "@zel/imaging/dicom";
import { type IntegerString, parseIntegerString } from "./integerString";
import type { MetadataFile } from "./metadata";

/** One displayable image: a file, or one frame of a multi-frame file ("&frame=i" on its path). */
export interface PacsFileOffline {
  name: string;
  path: string;
  hasImage: boolean;
  serieId: string;
  description: string;
  seriesNumber: IntegerString;
  instanceNumber: IntegerString;
}

export interface DicomFileData {
  hasImage: boolean;
  serieId: string;
  seriesNumber: IntegerString;
  description: string;
  instanceNumber: IntegerString;
}

/** A candidate file with its bytes, while it is being read. */
export interface FetchedFile {
  name: string;
  path: string;
  bytes: Uint8Array;
}

export const nullFileCase: Readonly<DicomFileData> = Object.freeze({
  hasImage: false,
  serieId: "",
  description: "",
  seriesNumber: 0,
  instanceNumber: 0,
});

/** The frame suffix at the end of a frame record's path. */
const FRAME_SUFFIX_AT_END = new RegExp(FRAME_SUFFIX + "\\d+$");
const IMPLICIT_VR_LITTLE_ENDIAN = "1.2.840.10008.1.2";
const NO_INFLATER = "dicomParser.parseDicom: no inflater available to handle deflate transfer syntax";

/**
 * Parses a DICOM file (DICOM PS3.10) as a byte array. Deflated data sets are not inflated, in
 * the page as in Node (where the parser would otherwise inflate on its own).
 */
function parseBytes(bytes: Uint8Array, untilTag?: string): DataSet {
  return dicomParser.parseDicom(bytes, {
    untilTag,
    inflater: () => {
      throw NO_INFLATER;
    },
  } as dicomParser.ParseDicomOptions);
}

/** The text of whatever the parser threw (strings, Errors, or {exception, dataSet}). */
function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  if (error && typeof error === "object" && "exception" in error) return errorText((error as { exception: unknown }).exception);
  return String(error);
}

function parseErrorLine(error: unknown, name: string): string {
  return "Error parsing byte stream: " + errorText(error) + " File name: " + name;
}

/** Value length of Pixel Data, else of Float Pixel Data, else 0. */
export function getPixelDataLength(elements: Record<string, Element>): number {
  const element = elements[TAG_PIXEL_DATA] ?? elements[TAG_FLOATING_POINT_IMAGE_PIXEL];
  return element ? element.length : 0;
}

/** Number of Frames by the integer-string rule: 0 when absent, NaN when not a number. */
export function hasMoreFrames(dataSet: DataSet): number {
  return parseIntegerString(dataSet.string(TAG_FRAMES_NUMBER) ?? "0") as number;
}

/**
 * The series the metadata assigns to a file: the `dicom_series_id` of the
 * last instance whose `file_path` contains the file's name. Instance records
 * that are null or carry no `file_path` text are skipped.
 */
export function resolveSerieId(file: { name: string }, metadata: MetadataFile | null | undefined): string | undefined {
  const hierarchy = metadata?.series_hierarchy;
  if (!hierarchy || typeof hierarchy !== "object") return undefined;
  let found: string | undefined;
  for (const series of Object.values(hierarchy)) {
    if (!series || !Array.isArray(series.instances)) continue;
    for (const instance of series.instances) {
      if (typeof instance?.file_path === "string" && instance.file_path.includes(file.name)) {
        found = series.dicom_series_id;
      }
    }
  }
  return found;
}

function dataFromDataSet(dataSet: DataSet, file: { name: string }, metadata: MetadataFile | null | undefined): DicomFileData {
  const hasImage = getPixelDataLength(dataSet.elements) !== 0;
  const description = dataSet.string(TAG_SERIES_DESCRIPTION) ?? "";
  const fromMetadata = resolveSerieId(file, metadata);
  const serieId = typeof fromMetadata === "string" && fromMetadata !== "" ? fromMetadata : (dataSet.string(TAG_SERIES_ID) ?? "");
  return {
    hasImage,
    serieId,
    seriesNumber: parseIntegerString(dataSet.string(TAG_SERIES_NUMBER)),
    description,
    instanceNumber: parseIntegerString(dataSet.string(TAG_INSTANCE_NUMBER)),
  };
}

/** Reads the attributes of one fetched file; a file that cannot be read gives the null record. */
export function getDicomData(file: FetchedFile, metadata: MetadataFile | null | undefined): DicomFileData {
  const { data, logLine } = readFetchedFile(file, metadata);
  if (logLine) console.error(logLine);
  return data;
}

interface ReadOutcome {
  data: DicomFileData;
  frames: number; // Number of Frames, or -1 when the file must not give any record
  logLine?: string; // console line owed for this file
}

/** The layout that fixes one native frame's size, or undefined when the data set does not say. */
function frameLayout(dataSet: DataSet): NativeFrameLayout | undefined {
  const rows = dataSet.uint16(TAG.rows);
  const columns = dataSet.uint16(TAG.columns);
  const bitsAllocated = dataSet.uint16(TAG.bitsAllocated);
  if (!rows || !columns || !bitsAllocated) return undefined;
  const samplesPerPixel = dataSet.uint16(TAG.samplesPerPixel) ?? 1;
  const photometricInterpretation = dataSet.string(TAG.photometricInterpretation) ?? "";
  return { rows, columns, bitsAllocated, samplesPerPixel, photometricInterpretation };
}

/** Whether the pixel data can hold n frames; unknown layouts are given the benefit of the doubt. */
function pixelDataHolds(dataSet: DataSet, n: number): boolean {
  const element = dataSet.elements[TAG_PIXEL_DATA] ?? dataSet.elements[TAG_FLOATING_POINT_IMAGE_PIXEL];
  if (!element) return true;
  if (element.encapsulatedPixelData) {
    // Every frame takes at least one fragment of its own.
    return !element.fragments || n <= element.fragments.length;
  }
  const layout = frameLayout(dataSet);
  return layout === undefined || nativeFramesLength(layout, n) <= element.length;
}

function readFetchedFile(file: FetchedFile, metadata: MetadataFile | null | undefined, parsed?: DataSet): ReadOutcome {
  let dataSet: DataSet;
  let data: DicomFileData;
  let frames: number;
  let fits: boolean;
  try {
    dataSet = parsed ?? parseBytes(file.bytes);
    data = dataFromDataSet(dataSet, file, metadata);
    if (!data.hasImage) return { data, frames: -1 };
    // An attribute read here can still fail (a trailing element that runs
    // past the end of an implicit-VR file): the file is then unreadable like
    // any other, not a reason to lose the whole study.
    frames = hasMoreFrames(dataSet);
    if (!(frames >= 0)) return { data, frames: -1 }; // not a number or negative: silently left out
    fits = frames <= MAX_FRAMES_PER_FILE && (frames === 0 || pixelDataHolds(dataSet, frames));
  } catch (error) {
    return { data: { ...nullFileCase }, frames: -1, logLine: parseErrorLine(error, file.name) };
  }
  if (!fits) {
    const logLine = `Number of Frames ${frames} does not fit the pixel data; file dropped. File name: ${file.name}`;
    return { data, frames: -1, logLine };
  }
  return { data, frames };
}

/**
 * The image id of a record's path. A frame record's path ends with the frame
 * suffix that parseMultiframeFiles appended: that suffix stays literal, the
 * file's own path is encoded (so "&" or "=" in a name cannot look like one).
 */
export function generateWADOPathFromFile(path: string): string {
  const suffix = FRAME_SUFFIX_AT_END.exec(path);
  const file = suffix ? path.slice(0, suffix.index) : path;
  return imageIdFromUrl(convertFileSrc(file) + (suffix ? suffix[0] : ""));
}

/** Replaces every multi-frame record by one record per frame, in place of the file, in frame order. */
export function parseMultiframeFiles(records: readonly (PacsFileOffline & { frames: number })[]): PacsFileOffline[] {
  const out: PacsFileOffline[] = [];
  for (const { frames, ...record } of records) {
    if (!(frames >= 0)) continue;
    if (frames === 0) {
      out.push(record);
      continue;
    }
    for (let i = 0; i < frames; i++) out.push({ ...record, path: withFrame(record.path, i) });
  }
  return out;
}

export function blobToFile(bytes: Uint8Array, entry: { name: string; path: string }): FetchedFile {
  return { name: entry.name, path: entry.path, bytes };
}

/** Reads a whole file through the host client; any failure gives empty bytes. */
export async function GetFileObjectFromURL(entry: { name: string; path: string }): Promise<FetchedFile> {
  const bytes = await readBytes(entry.path).then(
    (r) => r.bytes,
    () => new Uint8Array(0),
  );
  return blobToFile(bytes, entry);
}

// ---------------------------------------------------------------------------
// Header-only reading.
//
// Only the attributes before Pixel Data matter, so the reader asks for the
// head of each file and parses it up to the Pixel Data element's header. The
// file's size, from Content-Range, then tells what a parse of the whole file
// would do, without fetching the pixel values:
// - Pixel Data ends exactly at the end of the file: the whole-file parse
//   would skip its value and stop, so the head's data set is the file's.
// - Pixel Data runs past the end: an implicit-VR parse keeps the element
//   with its declared length, so again the head's data set is the file's; an
//   explicit-VR parse fails, and the whole file is read to fail the same way.
// - Elements follow Pixel Data: they are fetched with a second range and
//   parsed in place in a buffer of the file's size, zeros standing for the
//   pixel values (the parser never looks inside a defined-length value).
// A head too short for the Pixel Data header is asked for again, larger, and
// the larger size is kept for the next files. A head without the "DICM"
// prefix is not DICOM, whatever follows, and nothing more is read of it.
// Encapsulated pixel data, a DICOM file without Pixel Data, and a head that
// cannot be read read the whole file.

export const HEAD_BYTES = 8 * 1024;
const MAX_HEAD_BYTES = 1024 * 1024;

interface ReaderState {
  rangesWork: boolean;
  headBytes: number;
}

interface PixelDataLayout {
  dataSet: DataSet;
  dataOffset: number;
  length: number;
  explicit: boolean;
}

function hasDicmPrefix(bytes: Uint8Array): boolean {
  return bytes[128] === 0x44 && bytes[129] === 0x49 && bytes[130] === 0x43 && bytes[131] === 0x4d;
}

function locatePixelData(head: Uint8Array): PixelDataLayout | undefined {
  let dataSet: DataSet;
  try {
    dataSet = parseBytes(head, TAG_PIXEL_DATA);
  } catch {
    return undefined;
  }
  const element = dataSet.elements[TAG_PIXEL_DATA];
  const syntax = dataSet.elements[TAG.transferSyntaxUID];
  if (!element || !syntax || element.hadUndefinedLength) return undefined;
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

/** What to read one file from: its bytes, or a data set equal to the whole file's parse. */
export interface ParseInput {
  bytes: Uint8Array;
  dataSet?: DataSet;
}

async function whole(entry: { name: string; path: string }): Promise<ParseInput> {
  return { bytes: (await GetFileObjectFromURL(entry)).bytes };
}

export async function readForParse(
  entry: { name: string; path: string },
  state: ReaderState = { rangesWork: true, headBytes: HEAD_BYTES },
): Promise<ParseInput> {
  if (!state.rangesWork) return whole(entry);
  let size = state.headBytes;
  for (;;) {
    let head: Uint8Array;
    let total: number;
    try {
      ({ bytes: head, size: total } = await readBytes(entry.path, 0, size));
    } catch {
      return whole(entry);
    }
    if (head.length >= total) return { bytes: head };
    const layout = locatePixelData(head);
    if (layout) return completeFromHead(entry, head, total, layout);
    // Without the DICM prefix no more bytes can make it DICOM: the head fails the parse as the whole file would.
    if (head.length >= 132 && !hasDicmPrefix(head)) return { bytes: head };
    // Too short, or no Pixel Data at all.
    if (size >= MAX_HEAD_BYTES) return whole(entry);
    size = Math.min(size * 8, MAX_HEAD_BYTES);
    state.headBytes = Math.max(state.headBytes, size);
  }
}

async function completeFromHead(
  entry: { name: string; path: string },
  head: Uint8Array,
  total: number,
  layout: PixelDataLayout,
): Promise<ParseInput> {
  const end = layout.dataOffset + layout.length;
  if (end === total || (end > total && !layout.explicit)) return { bytes: head, dataSet: layout.dataSet };
  if (end > total) return whole(entry);
  const standIn = new Uint8Array(total);
  standIn.set(head);
  const tailStart = Math.max(end, head.length);
  if (tailStart < total) {
    const tail = await readBytes(entry.path, tailStart, total - tailStart).catch(() => undefined);
    if (!tail || tail.size !== total || tail.bytes.length !== total - tailStart) return whole(entry);
    standIn.set(tail.bytes, tailStart);
  }
  return { bytes: standIn };
}

export interface ReadOptions {
  /** Files read so far, of all candidates; called after each file. */
  onProgress?: (read: number, total: number) => void;
  /** Fetches in flight at once. */
  concurrency?: number;
  /** Read heads with range requests (default) or always whole files. */
  headerOnly?: boolean;
  /** Size of the head asked for first. */
  headBytes?: number;
  /** Stops the read: no further file is fetched and the result is empty. */
  signal?: AbortSignal;
}

/**
 * Reads every candidate file and returns its images in scan order: files that
 * are not DICOM images are dropped (unreadable ones with a console line),
 * multi-frame files expand in place into one record per frame.
 */
export async function getSafeDicomFiles(
  files: readonly FileEntry[],
  metadata?: MetadataFile | null,
  options: ReadOptions = {},
): Promise<PacsFileOffline[]> {
  const { onProgress, concurrency = 8, headerOnly = true, headBytes = HEAD_BYTES, signal } = options;
  const state: ReaderState = { rangesWork: headerOnly, headBytes: Math.max(1, headBytes) };
  const records: (PacsFileOffline & { frames: number })[] = new Array(files.length);
  const logLines: (string | undefined)[] = new Array(files.length);
  let next = 0;
  let done = 0;
  let logged = 0;
  // Console lines come out in list order, as if the files were read one by one.
  const flushLogs = () => {
    while (logged < files.length && records[logged] !== undefined) {
      const line = logLines[logged++];
      if (line) console.error(line);
    }
  };

  const worker = async () => {
    while (next < files.length && !signal?.aborted) {
      const index = next++;
      const entry = files[index];
      let input: ParseInput;
      try {
        input = await readForParse(entry, state);
      } catch {
        input = { bytes: new Uint8Array(0) };
      }
      const { data, frames, logLine } = readFetchedFile(blobToFile(input.bytes, entry), metadata, input.dataSet);
      logLines[index] = logLine;
      records[index] = { name: entry.name, path: entry.path, ...data, frames };
      flushLogs();
      done++;
      if (!signal?.aborted) onProgress?.(done, files.length);
    }
  };
  await Promise.all(Array.from({ length: Math.min(Math.max(1, concurrency), files.length) }, worker));
  if (signal?.aborted) return [];

  return parseMultiframeFiles(records.filter((record) => record.hasImage));
}
