import type { DataSet } from "dicom-parser";
import { CLASSIC_FRAME_TABLE, readFrameTable, type FrameTable } from "./frameAttributes";

/**
 * What the metadata and the image records need of a file, read once from its
 * parsed header and kept apart from the file's bytes: dropping the bytes from
 * the file cache leaves the overlay and the frames' attributes intact.
 */
export interface FileRecord {
  frames: FrameTable;
  /** The file's top-level metadata modules, by module name. */
  modules: ReadonlyMap<string, Record<string, unknown>>;
  /** Estimated memory, counted against the records' budget. */
  size: number;
}

/** Memory all records may take together (estimated); the least recently used go first. */
export const FILE_RECORD_BUDGET_BYTES = 64 * 1024 * 1024;
let budget = FILE_RECORD_BUDGET_BYTES;

// Measured: about 2.8 KB for a CT slice's record.
const BASE_RECORD_BYTES = 3072;
const FRAME_BYTES = 512;

const records = new Map<string, FileRecord>();
let total = 0;

function estimateSize(frames: FrameTable, modules: ReadonlyMap<string, Record<string, unknown>>): number {
  let size = BASE_RECORD_BYTES + frames.perFrameCount * FRAME_BYTES;
  for (const module of modules.values()) {
    for (const value of Object.values(module)) {
      const lut = (value as { lut?: ArrayLike<number> } | undefined)?.lut;
      if (lut) size += lut.length * 8;
    }
  }
  return size;
}

function remember(url: string, record: FileRecord): void {
  forgetFileRecord(url);
  records.set(url, record);
  total += record.size;
  for (const [oldUrl, old] of records) {
    if (total <= budget || old === record) break;
    records.delete(oldUrl);
    total -= old.size;
  }
}

/**
 * The record of a file: the one kept, or one read now from its parsed data
 * set. `readModules` builds the top-level modules; it runs once per file.
 */
export function fileRecordFor(
  url: string,
  dataSet: DataSet,
  readModules: (dataSet: DataSet) => Map<string, Record<string, unknown>>,
): FileRecord {
  const kept = getFileRecord(url);
  if (kept) return kept;
  let frames: FrameTable;
  try {
    frames = readFrameTable(dataSet);
  } catch {
    // Functional groups that cannot be read (a damaged file) leave the top level to every frame.
    frames = CLASSIC_FRAME_TABLE;
  }
  const modules = readModules(dataSet);
  const record: FileRecord = { frames, modules, size: estimateSize(frames, modules) };
  remember(url, record);
  return record;
}

/** The kept record of a file, marked as just used; undefined when there is none. */
export function getFileRecord(url: string): FileRecord | undefined {
  const record = records.get(url);
  if (record) {
    records.delete(url);
    records.set(url, record);
  }
  return record;
}

export function forgetFileRecord(url: string): void {
  const record = records.get(url);
  if (!record) return;
  records.delete(url);
  total -= record.size;
}

export function purgeFileRecords(): void {
  records.clear();
  total = 0;
}

/** Changes the records' budget (tests); records over it go at the next addition. */
export function setFileRecordBudget(bytes: number): void {
  budget = bytes;
}

/** Estimated memory held by the records. */
export function fileRecordsSize(): number {
  return total;
}
