// The files a DICOMDIR describes (DICOM PS3.10, section 9; the Basic
// Directory of DICOM PS3.3, annex F), read from its parsed data set: the
// directory records are walked from the root by their offsets, patient →
// study → series → image, in the order the directory lists them.

import type { DataSet } from "dicom-parser";
import { TAG } from "./tags";

/** One record that references a file, with what its series record says. */
export interface DirectoryFile {
  /** Referenced File ID: the file's path below the DICOMDIR's folder, one component each. */
  fileId: string[];
  /** Directory Record Type: "IMAGE" for an image, others for other instances. */
  recordType: string;
  sopClassUID?: string;
  /** Referenced SOP Instance UID in File. */
  sopInstanceUID?: string;
  /** Number of the file's series record, counted in directory order from 0. */
  series: number;
  seriesInstanceUID?: string;
  /** Texts as the records hold them. */
  seriesNumber?: string;
  instanceNumber?: string;
  numberOfFrames?: string;
}

/** Record types that group the records below them rather than reference a file. */
const GROUP_RECORDS = new Set(["PATIENT", "STUDY", "SERIES"]);
/** Record In-use Flag (retired, still written by some) of a record that is no longer part of the directory. */
const RECORD_INACTIVE = 0x0000;

/**
 * Storage SOP classes whose instances hold one frame only: their IODs have
 * no Multi-frame Module (DICOM PS3.3, section A): CR, DX, MG and IO (for
 * presentation and for processing), CT, MR, single-frame US, single-frame
 * secondary capture and PET images.
 */
const SINGLE_FRAME_SOP_CLASSES = new Set(
  ["1", "1.1", "1.1.1", "1.2", "1.2.1", "1.3", "1.3.1", "2", "4", "6.1", "7", "128"].map((c) => "1.2.840.10008.5.1.4.1.1." + c),
);

/** Whether instances of a SOP class may hold several frames (an unknown class may). */
export function mayHoldFrames(sopClassUID: string | undefined): boolean {
  return sopClassUID === undefined || !SINGLE_FRAME_SOP_CLASSES.has(sopClassUID);
}

interface Level {
  series: number;
  seriesRecord?: DataSet;
}

function text(record: DataSet, tag: string): string | undefined {
  const value = record.string(tag);
  return value === undefined || value === "" ? undefined : value;
}

function fileOf(record: DataSet, type: string, level: Level): DirectoryFile | undefined {
  const id = text(record, TAG.referencedFileID);
  if (id === undefined) return undefined;
  const fileId = id.split("\\").map((c) => c.trim());
  if (fileId.some((c) => c === "")) return undefined;
  return {
    fileId,
    recordType: type,
    sopClassUID: text(record, TAG.referencedSOPClassUIDInFile),
    sopInstanceUID: text(record, TAG.referencedSOPInstanceUIDInFile),
    series: level.series,
    seriesInstanceUID: level.seriesRecord && text(level.seriesRecord, TAG.seriesInstanceUID),
    seriesNumber: level.seriesRecord && text(level.seriesRecord, TAG.seriesNumber),
    instanceNumber: text(record, TAG.instanceNumber),
    numberOfFrames: text(record, TAG.numberOfFrames),
  };
}

/**
 * The files a DICOMDIR's records reference, in directory order. Records are
 * found by the offsets they give one another (byte offsets from the start of
 * the file, where the item of each record begins); a directory whose root
 * offset leads nowhere is read in the order of its record sequence instead,
 * each file taken to belong to the series record before it. Inactive records
 * and everything below them are left out, and no record is visited twice.
 */
export function directoryFiles(dataSet: DataSet): DirectoryFile[] {
  const items = dataSet.elements[TAG.directoryRecordSequence]?.items ?? [];
  const byOffset = new Map<number, DataSet>();
  for (const item of items) if (item.dataSet) byOffset.set(item.dataOffset - 8, item.dataSet);
  const out: DirectoryFile[] = [];
  const visited = new Set<number>();
  let seriesCount = 0;

  const walk = (first: number | undefined, level: Level): void => {
    for (let at = first; at !== undefined && at !== 0 && !visited.has(at);) {
      const record = byOffset.get(at);
      if (!record) return;
      visited.add(at);
      const next = record.uint32(TAG.nextDirectoryRecord);
      if (record.uint16(TAG.recordInUseFlag) !== RECORD_INACTIVE) {
        const type = (record.string(TAG.directoryRecordType) ?? "").trim();
        const below: Level = type === "SERIES" ? { series: seriesCount++, seriesRecord: record } : level;
        if (!GROUP_RECORDS.has(type)) {
          const file = fileOf(record, type, level);
          if (file) out.push(file);
        }
        walk(record.uint32(TAG.lowerLevelDirectoryEntity), below);
      }
      at = next;
    }
  };
  walk(dataSet.uint32(TAG.rootDirectoryFirstRecord), { series: -1 });
  if (visited.size > 0) return out;

  let level: Level = { series: -1 };
  for (const item of items) {
    const record = item.dataSet;
    if (!record || record.uint16(TAG.recordInUseFlag) === RECORD_INACTIVE) continue;
    const type = (record.string(TAG.directoryRecordType) ?? "").trim();
    if (type === "SERIES") level = { series: seriesCount++, seriesRecord: record };
    else if (type === "PATIENT" || type === "STUDY") level = { series: -1 };
    else {
      const file = fileOf(record, type, level);
      if (file) out.push(file);
    }
  }
  return out;
}
