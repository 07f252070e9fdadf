// Reads the candidate files of a load a few at a time and hands back their
// image records and the files that gave none, each with its reason. It writes
// nothing to the console: what to say about a skipped file is the caller's.

import type { FileEntry } from "@zel/host";
import { withFrame } from "@zel/imaging";
import { HEAD_BYTES, TAG } from "@zel/imaging/dicom";
import type { DataSet } from "dicom-parser";
import { type FileReading, type PacsFileOffline, parseBytes, recordFromDataSet, type SkipReason } from "./dicomRecord";
import { batchHeadBytes, HeadBatches } from "./headBatches";
import { type FileBytesSource, type HeadReadState, type ParseInput, readForParse } from "./headerRead";
import type { MetadataFile } from "./metadata";

export interface ReadOptions {
  /** Files read so far, of all candidates; called after each file. */
  onProgress?: (read: number, total: number) => void;
  /** The most reads in flight at once; until the first reads show a fast medium, at most as many as those first reads. */
  concurrency?: number;
  /** Read heads with ranges (default) or always whole files. */
  headerOnly?: boolean;
  /** Size of the head asked for first. */
  headBytes?: number;
  /** Stops the read: no further file is read and the result is empty. */
  signal?: AbortSignal;
  /** Given the parsed header of every file that holds an image, with the file's size. */
  onHeader?: (file: FileEntry, dataSet: DataSet, size: number) => void;
  /** Given, in place of onHeader, the whole parsed file of the image the viewer shows first, where it is read whole ahead of the others. */
  onFirstShownFile?: (file: FileEntry, dataSet: DataSet) => void;
  /** Given the parsed data set of every file that holds no image (documents are among them). */
  onNoImage?: (file: FileEntry, dataSet: DataSet) => void;
  /** Given the SOP Instance UID of every file that holds an image, whether read or described by a DICOMDIR. */
  onInstance?: (file: FileEntry, sopInstanceUID: string) => void;
}

export interface SkippedFile {
  name: string;
  path: string;
  reason: SkipReason;
}

export interface StudyFiles {
  /** The images in scan order, multi-frame files expanded in place. */
  images: PacsFileOffline[];
  /** The files that gave no image, in scan order. */
  skipped: SkippedFile[];
}

/** A file read taking longer than this, as the median of the first reads, marks a slow medium (an optical drive). */
export const SLOW_READ_MS = 30;
const PACE_SAMPLE = 8;

/**
 * How long the first reads of a load take. On an optical disc one head
 * serves every read and a read that does not go on from the last one costs
 * a seek: reads issued side by side interleave files and seek, where one at
 * a time, in the order of the sorted paths (the order a disc lays its files
 * out), reads on. A disk or a stick answers in a few milliseconds and gets
 * more reads side by side: each read is a round trip to the host, and with
 * only a few in flight the page waits on those trips (1000 headers from a
 * local disk: 290 ms with 8 in flight, 210 ms with 32).
 */
class MediumPace {
  private readonly times: number[] = [];
  slow = false;
  /** Called once, when the first reads show a fast medium. */
  onFast?: () => void;

  took(ms: number): void {
    if (this.times.length >= PACE_SAMPLE) return;
    this.times.push(ms);
    if (this.times.length < PACE_SAMPLE) return;
    this.slow = [...this.times].sort((a, b) => a - b)[PACE_SAMPLE >> 1] > SLOW_READ_MS;
    if (!this.slow) this.onFast?.();
  }
}

/** Reads in flight on a fast medium, unless the caller says otherwise. */
export const FAST_MEDIUM_READS = 32;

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

/**
 * Reads every file through `host`, a few at a time, and gives each file's
 * reading in the order of `files`; an aborted read gives undefined.
 */
export async function readFiles(
  host: FileBytesSource,
  files: readonly FileEntry[],
  metadata?: MetadataFile | null,
  options: ReadOptions = {},
): Promise<FileReading[] | undefined> {
  const {
    onProgress,
    onHeader,
    onNoImage,
    onInstance,
    concurrency = FAST_MEDIUM_READS,
    headerOnly = true,
    headBytes = HEAD_BYTES,
    signal,
  } = options;
  const fastWidth = Math.max(1, concurrency);
  const width = Math.min(fastWidth, PACE_SAMPLE);
  const state: HeadReadState = { rangesWork: headerOnly, headBytes: Math.max(1, headBytes) };
  const readings: FileReading[] = new Array(files.length);
  let next = 0;
  let done = 0;
  const medium = new MediumPace();

  const worker = async (id: number) => {
    while (next < files.length && !signal?.aborted && (id === 0 || !medium.slow)) {
      const index = next++;
      const file = files[index];
      let input: ParseInput;
      const started = performance.now();
      try {
        input = await readForParse(host, file, state, batches && index >= batches.from ? batches.ahead(index) : undefined);
      } catch {
        input = { bytes: new Uint8Array(0) };
      }
      medium.took(performance.now() - started);
      let dataSet: DataSet | undefined;
      try {
        dataSet = input.dataSet ?? parseBytes(input.bytes);
      } catch (error) {
        readings[index] = { skipped: { kind: "unreadable", error: error as Error } };
      }
      if (dataSet) {
        readings[index] = recordFromDataSet(dataSet, file, metadata);
        if ("image" in readings[index]) {
          onHeader?.(file, dataSet, input.total ?? input.bytes.length);
          onInstance?.(file, dataSet.string(TAG.sopInstanceUID) ?? "");
        } else if ((readings[index] as { skipped: SkipReason }).skipped.kind === "no-pixel-data") onNoImage?.(file, dataSet);
      }
      done++;
      if (!signal?.aborted) onProgress?.(done, files.length);
    }
  };
  const workers: Promise<void>[] = [];
  let batches: HeadBatches | undefined;
  // Once the medium shows itself fast, more readers join those already at
  // work, and the heads of the files not yet begun come many per request (a
  // slow medium keeps its one read at a time, in order).
  medium.onFast = () => {
    const readHeads = host.readHeads?.bind(host);
    if (readHeads && state.rangesWork) {
      batches = new HeadBatches(
        readHeads,
        files.map((f) => f.path),
        next,
        () => batchHeadBytes(state),
      );
    }
    for (let id = workers.length; id < fastWidth && next < files.length; id++) workers.push(worker(id));
  };
  for (let id = 0; id < Math.min(width, files.length); id++) workers.push(worker(id));
  // Readers that joined while the others worked are waited for too.
  for (let waited = 0; waited < workers.length;) {
    const batch = workers.slice(waited);
    waited = workers.length;
    await Promise.all(batch);
  }
  return signal?.aborted ? undefined : readings;
}

/** The images of files' readings, in order, multi-frame files expanded in place, and the files that gave none. */
export function studyFilesOf(files: readonly FileEntry[], readings: readonly FileReading[]): StudyFiles {
  const kept: (PacsFileOffline & { frames: number })[] = [];
  const skipped: SkippedFile[] = [];
  readings.forEach((reading, i) => {
    if ("image" in reading) kept.push({ ...reading.image, frames: reading.frames });
    else skipped.push({ name: files[i].name, path: files[i].path, reason: reading.skipped });
  });
  return { images: parseMultiframeFiles(kept), skipped };
}

/** Reads every candidate through `host`; the order of the result is the order of `files`. */
export async function readStudyFiles(
  host: FileBytesSource,
  files: readonly FileEntry[],
  metadata?: MetadataFile | null,
  options: ReadOptions = {},
): Promise<StudyFiles> {
  const readings = await readFiles(host, files, metadata, options);
  return readings ? studyFilesOf(files, readings) : { images: [], skipped: [] };
}
