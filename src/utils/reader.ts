// The study reader: reads every candidate file of a load through the host and
// gives its images in scan order. The reading itself is in readPool (bounded
// reads), headerRead (how little of a file is read) and dicomRecord (the
// record of a parsed file); this module says what the console hears about the
// files that gave no image, and builds image ids.

import type { FileEntry } from "@zel/host";
import { convertFileSrc } from "@zel/host";
import { FRAME_SUFFIX, imageIdFromUrl } from "@zel/imaging";
import { type DicomFileData, dicomFileData, type FetchedFile, type PacsFileOffline, parseBytes } from "./dicomRecord";
import type { FileBytesSource } from "./headerRead";
import type { MetadataFile } from "./metadata";
import { type ReadOptions, readStudyFiles, type SkippedFile } from "./readPool";

export type { DicomFileData, FetchedFile, PacsFileOffline } from "./dicomRecord";
export type { ReadOptions, SkippedFile } from "./readPool";

export const nullFileCase: Readonly<DicomFileData> = Object.freeze({
  hasImage: false,
  serieId: "",
  description: "",
  seriesNumber: 0,
  instanceNumber: 0,
});

/**
 * The console line owed for a skipped file, or undefined when it leaves
 * silently (no pixel data, a Number of Frames that is not a number).
 */
export function skippedFileLine({ name, reason }: SkippedFile): string | undefined {
  switch (reason.kind) {
    case "unreadable":
      return "Error parsing byte stream: " + reason.error.message + " File name: " + name;
    case "frames-do-not-fit":
      return `Number of Frames ${reason.frames} does not fit the pixel data; file dropped. File name: ${name}`;
    default:
      return undefined;
  }
}

/** Writes the console lines owed for skipped files, in their order. */
export function logSkippedFiles(skipped: readonly SkippedFile[]): void {
  for (const file of skipped) {
    const line = skippedFileLine(file);
    if (line) console.error(line);
  }
}

/**
 * Reads every candidate file and returns its images in scan order: files that
 * are not DICOM images are dropped (unreadable ones with a console line),
 * multi-frame files expand in place into one record per frame. An aborted
 * read gives nothing and says nothing.
 */
export async function getSafeDicomFiles(
  host: FileBytesSource,
  files: readonly FileEntry[],
  metadata?: MetadataFile | null,
  options: ReadOptions = {},
): Promise<PacsFileOffline[]> {
  const { images, skipped } = await readStudyFiles(host, files, metadata, options);
  logSkippedFiles(skipped);
  return images;
}

/** Reads the attributes of one file's bytes; a file that cannot be read gives the null record, with a console line. */
export function getDicomData(file: FetchedFile, metadata: MetadataFile | null | undefined): DicomFileData {
  try {
    return dicomFileData(parseBytes(file.bytes), file, metadata);
  } catch (error) {
    logSkippedFiles([{ name: file.name, path: file.path, reason: { kind: "unreadable", error: error as Error } }]);
    return { ...nullFileCase };
  }
}

/** The frame suffix at the end of a frame record's path. */
const FRAME_SUFFIX_AT_END = new RegExp(FRAME_SUFFIX + "\\d+$");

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
