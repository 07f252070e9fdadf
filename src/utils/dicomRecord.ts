// The record of one file, built from its parsed data set: which series it
// belongs to, its numbers, whether it holds an image and how many frames.
// Pure functions; reading the bytes and logging belong to the callers.

import dicomParser from "dicom-parser";
import type { DataSet, Element } from "dicom-parser";
import {
  isVideoTransferSyntax,
  type NativeFrameLayout,
  nativeFramesLength,
  parserError,
  parseWith,
  storedNumberOfFrames,
  TAG,
} from "@zel/imaging/dicom";
import {
  MAX_FRAMES_PER_FILE,
  TAG_FLOATING_POINT_IMAGE_PIXEL,
  TAG_INSTANCE_NUMBER,
  TAG_PIXEL_DATA,
  TAG_SERIES_DESCRIPTION,
  TAG_SERIES_ID,
  TAG_SERIES_NUMBER,
} from "../common/constants";
import { type IntegerString, parseIntegerString } from "./integerString";
import type { MetadataFile, SeriesRecord } from "./metadata";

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

export type DicomFileData = Omit<PacsFileOffline, "name" | "path">;

/** The file a record is built for. */
export interface FileRef {
  name: string;
  path: string;
}

/** A candidate file with its bytes, while it is being read. */
export interface FetchedFile extends FileRef {
  bytes: Uint8Array;
}

/** Why a file gives no image. Only some of them are worth a console line (see skippedFileLine). */
export type SkipReason =
  | { kind: "no-pixel-data" }
  | { kind: "frames-not-a-number" }
  | { kind: "unreadable"; error: Error }
  | { kind: "frames-do-not-fit"; frames: number };

/** A file's image record and its Number of Frames (0 when absent), or why it has none. */
export type FileReading = { image: PacsFileOffline; frames: number } | { skipped: SkipReason };

/**
 * Parses a DICOM file (DICOM PS3.10) as a byte array, up to `untilTag` when
 * given, by the kit's rules (a deflated data set is inflated). Throws an Error with the parser's text.
 */
export function parseBytes(bytes: Uint8Array, untilTag?: string): DataSet {
  return parseWith(dicomParser, bytes, untilTag);
}

/** Value length of Pixel Data, else of Float Pixel Data, else 0. */
export function getPixelDataLength(elements: Record<string, Element>): number {
  const element = elements[TAG_PIXEL_DATA] ?? elements[TAG_FLOATING_POINT_IMAGE_PIXEL];
  return element ? element.length : 0;
}

/** A metadata file's instances in order: their paths joined, where each starts, and their series. */
interface InstancePaths {
  joined: string;
  starts: number[];
  series: (string | undefined)[];
}

// A name without a NUL found in the joined paths lies within one path (starts
// count each path's own length, whatever it holds).
const PATH_SEPARATOR = "\0";
const instancePaths = new WeakMap<object, InstancePaths>();

/** The instances of a series hierarchy, built once per metadata file. */
function instancePathsOf(hierarchy: object): InstancePaths {
  let index = instancePaths.get(hierarchy);
  if (index !== undefined) return index;
  const paths: string[] = [];
  const starts: number[] = [];
  const series: (string | undefined)[] = [];
  let at = 0;
  for (const record of Object.values(hierarchy as Record<string, SeriesRecord | null>)) {
    if (!record || !Array.isArray(record.instances)) continue;
    for (const instance of record.instances) {
      if (typeof instance?.file_path !== "string") continue;
      paths.push(instance.file_path);
      starts.push(at);
      series.push(record.dicom_series_id);
      at += instance.file_path.length + PATH_SEPARATOR.length;
    }
  }
  index = { joined: paths.join(PATH_SEPARATOR), starts, series };
  instancePaths.set(hierarchy, index);
  return index;
}

/** The last of `starts` at or before `at`. */
function lastAtOrBefore(starts: readonly number[], at: number): number {
  let low = 0;
  let high = starts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (starts[middle] <= at) low = middle;
    else high = middle - 1;
  }
  return low;
}

/**
 * The series the metadata assigns to a file: the `dicom_series_id` of the
 * last instance whose `file_path` contains the file's name. Instance records
 * that are null or carry no `file_path` text are skipped. One search of the
 * joined paths per file, not one per instance: a study's every file is asked
 * for, and its metadata lists every file.
 */
export function resolveSerieId(file: { name: string }, metadata: MetadataFile | null | undefined): string | undefined {
  const hierarchy = metadata?.series_hierarchy;
  if (!hierarchy || typeof hierarchy !== "object") return undefined;
  if (!file.name.includes(PATH_SEPARATOR)) {
    const index = instancePathsOf(hierarchy);
    const at = index.joined.lastIndexOf(file.name);
    return at < 0 ? undefined : index.series[lastAtOrBefore(index.starts, at)];
  }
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

/** A file's series: the one the metadata assigns it when not empty, else its own Series Instance UID, else empty. */
export function serieIdOf(file: { name: string }, metadata: MetadataFile | null | undefined, ownSeriesUid: string | undefined): string {
  const fromMetadata = resolveSerieId(file, metadata);
  return typeof fromMetadata === "string" && fromMetadata !== "" ? fromMetadata : (ownSeriesUid ?? "");
}

/** The five attributes of a parsed file; the series from the metadata wins over the file's own. */
export function dicomFileData(dataSet: DataSet, file: { name: string }, metadata: MetadataFile | null | undefined): DicomFileData {
  return {
    hasImage: getPixelDataLength(dataSet.elements) !== 0,
    serieId: serieIdOf(file, metadata, dataSet.string(TAG_SERIES_ID)),
    description: dataSet.string(TAG_SERIES_DESCRIPTION) ?? "",
    seriesNumber: parseIntegerString(dataSet.string(TAG_SERIES_NUMBER)),
    instanceNumber: parseIntegerString(dataSet.string(TAG_INSTANCE_NUMBER)),
  };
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
  // A video's frames are all in one stream, whatever its fragments.
  if (isVideoTransferSyntax(dataSet.string(TAG.transferSyntaxUID) ?? "")) return true;
  if (element.encapsulatedPixelData) {
    // Every frame takes at least one fragment of its own.
    return !element.fragments || n <= element.fragments.length;
  }
  const layout = frameLayout(dataSet);
  return layout === undefined || nativeFramesLength(layout, n) <= element.length;
}

/**
 * The record of a parsed file, or why it gives no image. An attribute read
 * here can still fail (a trailing element that runs past the end of an
 * implicit-VR file): the file is then unreadable like any other, not a reason
 * to lose the whole study.
 */
export function recordFromDataSet(dataSet: DataSet, file: FileRef, metadata: MetadataFile | null | undefined): FileReading {
  let data: DicomFileData;
  let frames: number;
  try {
    data = dicomFileData(dataSet, file, metadata);
    if (!data.hasImage) return { skipped: { kind: "no-pixel-data" } };
    // A file without Number of Frames is a single image, not a one-frame file.
    frames = storedNumberOfFrames(dataSet) ?? 0;
    if (!(frames >= 0)) return { skipped: { kind: "frames-not-a-number" } }; // not a number or negative
    if (frames > MAX_FRAMES_PER_FILE || (frames !== 0 && !pixelDataHolds(dataSet, frames))) {
      return { skipped: { kind: "frames-do-not-fit", frames } };
    }
  } catch (thrown) {
    return { skipped: { kind: "unreadable", error: parserError(thrown) } };
  }
  return { image: { name: file.name, path: file.path, ...data }, frames };
}
