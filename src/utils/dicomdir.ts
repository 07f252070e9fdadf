// Reading a study through its DICOMDIR (DICOM PS3.10, section 9): the image
// records come from the directory's records, so most files are not opened
// until the viewer shows them. Only what a card needs and a directory does
// not carry is read from the files: each series' description from its first
// file, and the frames of every file that may hold several. Files the
// directory does not describe are read as the folder scan reads them, so the
// result is the one a scan of the same folder gives.

import { componentsBelow, type FileEntry, type HostServices, joinPath, samePath } from "@zel/host";
import { type DirectoryFile, directoryFiles, mayHoldFrames } from "@zel/imaging/dicom";
import { type FileReading, type PacsFileOffline, parseBytes, serieIdOf } from "./dicomRecord";
import type { FileBytesSource } from "./headerRead";
import { parseIntegerString } from "./integerString";
import { firstShownPath } from "./firstShown";
import { isImageFolder, type MetadataFile } from "./metadata";
import { type ReadOptions, readFiles, type SkippedFile, type StudyFiles, studyFilesOf } from "./readPool";

export const DICOMDIR_NAME = "DICOMDIR";

/** What reading through a DICOMDIR needs of the host. */
export type DirectoryHost = FileBytesSource & Pick<HostServices, "readDir" | "resolve">;

/** A DICOMDIR and the folder its Referenced File IDs start from. */
export interface StudyDirectory {
  path: string;
  folder: string;
}

/**
 * A file or folder name as disc file systems give it, for comparing: ISO 9660
 * version suffixes (";1") and the dot of a name without extension dropped,
 * letter case ignored.
 */
export function discName(name: string): string {
  return name.replace(/;\d*$/, "").replace(/\.$/, "").toUpperCase();
}

/** The path of `path` below `folder`, one disc name per component; undefined when it is not below it. */
function keyBelow(folder: string, path: string): string | undefined {
  return componentsBelow(folder, path)?.map(discName).join("/");
}

const isDirectory = (entry: FileEntry, folder: string) => !entry.children && keyBelow(folder, entry.path) === DICOMDIR_NAME;

/**
 * The DICOMDIR that describes a chosen folder: the folder's own (a volume
 * root, or a study folder), else, for an IMAGENES folder, the one of the
 * study folder above it. `tree` is the folder's listing as the scan made it.
 */
export async function findStudyDirectory(host: DirectoryHost, folder: string, tree: readonly FileEntry[]): Promise<StudyDirectory | undefined> {
  const own = tree.find((entry) => isDirectory(entry, folder));
  if (own) return { path: own.path, folder };
  if (!isImageFolder(folder)) return undefined;
  try {
    const parent = await host.resolve(folder, "..");
    if (samePath(parent, folder)) return undefined;
    const above = (await host.readDir(parent)).find((entry) => isDirectory(entry, parent));
    return above ? { path: above.path, folder: parent } : undefined;
  } catch {
    return undefined;
  }
}

/** The console line's error for a file that is not there: what reading it would have given. */
function missingFileError(): Error {
  try {
    parseBytes(new Uint8Array(0));
  } catch (error) {
    return error as Error;
  }
  return new Error("no such file");
}

/** The image record a directory record gives, without reading the file. */
function describedImage(
  file: FileEntry,
  record: DirectoryFile,
  metadata: MetadataFile | null | undefined,
  description: string,
): PacsFileOffline {
  return {
    name: file.name,
    path: file.path,
    hasImage: true,
    serieId: serieIdOf(file, metadata, record.seriesInstanceUID),
    description,
    seriesNumber: parseIntegerString(record.seriesNumber),
    instanceNumber: parseIntegerString(record.instanceNumber),
  };
}

/** The index in `files` of the image the viewer will open on, by the directory's records alone. */
function firstShownIndex(
  files: readonly FileEntry[],
  described: ReadonlyMap<number, DirectoryFile>,
  metadata: MetadataFile | null | undefined,
): number | undefined {
  const images = [...described].sort(([a], [b]) => a - b).map(([index, record]) => describedImage(files[index], record, metadata, ""));
  const path = firstShownPath(images);
  const index = path === undefined ? -1 : files.findIndex((file) => file.path === path);
  return index < 0 ? undefined : index;
}

interface Described {
  index: number;
  record: DirectoryFile;
}

/**
 * Reads the candidates of a folder (the scan's `files`, sorted by path, out
 * of its whole listing `tree`) through a DICOMDIR. Resolves with undefined
 * when the DICOMDIR cannot be read or parsed: the folder is then read as a
 * scan reads it. A record whose file is missing gives the console line of an
 * unreadable file; one whose file the scan leaves out, or that lies outside
 * the chosen folder, gives nothing.
 */
export async function readThroughDirectory(
  host: DirectoryHost,
  directory: StudyDirectory,
  folder: string,
  files: readonly FileEntry[],
  tree: readonly FileEntry[],
  metadata: MetadataFile | null | undefined,
  options: ReadOptions = {},
): Promise<StudyFiles | undefined> {
  let records: DirectoryFile[];
  try {
    records = directoryFiles(parseBytes((await host.readBytes(directory.path)).bytes));
  } catch (error) {
    console.warn("DICOMDIR not used:", error);
    return undefined;
  }
  const byKey = new Map<string, number>();
  files.forEach((file, index) => {
    const key = keyBelow(directory.folder, file.path);
    if (key !== undefined && !byKey.has(key)) byKey.set(key, index);
  });
  const listed = new Set(tree.map((entry) => keyBelow(directory.folder, entry.path)));
  const chosen = samePath(directory.folder, folder) ? "" : keyBelow(directory.folder, folder) + "/";

  const described = new Map<number, DirectoryFile>();
  const missing: SkippedFile[] = [];
  for (const record of records) {
    const key = record.fileId.map(discName).join("/");
    const index = byKey.get(key);
    if (index !== undefined) {
      if (record.recordType === "IMAGE" && !described.has(index)) described.set(index, record);
    } else if (key.startsWith(chosen) && !listed.has(key)) {
      const name = record.fileId[record.fileId.length - 1];
      const path = record.fileId.reduce((at, component) => joinPath(at, component), directory.folder);
      missing.push({ name, path, reason: { kind: "unreadable", error: missingFileError() } });
    }
  }

  // Read: every file the directory does not describe as an image (the
  // DICOMDIR itself needs no second read: it is no image), every file that
  // may hold frames, and the first file of each series, for its description.
  const readings: (FileReading | undefined)[] = new Array(files.length);
  const toRead = new Set<number>();
  const firstOfSeries = new Map<number, Described[]>();
  files.forEach((file, index) => {
    const record = described.get(index);
    if (!record) {
      if (!(isDirectory(file, directory.folder) && file.path === directory.path)) toRead.add(index);
      else readings[index] = { skipped: { kind: "no-pixel-data" } };
      return;
    }
    if (mayHoldFrames(record.sopClassUID) || record.numberOfFrames !== undefined) toRead.add(index);
    const series = firstOfSeries.get(record.series) ?? [];
    series.push({ index, record });
    firstOfSeries.set(record.series, series);
  });
  // The image the viewer opens on comes first and whole: one read gives its
  // record and its pixels, and the viewer finds them held (no seek back to it).
  let read = 0;
  const shown = firstShownIndex(files, described, metadata);
  if (shown !== undefined && !toRead.has(shown)) {
    const { onFirstShownFile, onHeader } = options;
    const [reading] =
      (await readFiles(host, [files[shown]], metadata, {
        ...options,
        headerOnly: false,
        onHeader: onFirstShownFile ? (file, dataSet) => onFirstShownFile(file, dataSet) : onHeader,
        onProgress: undefined,
      })) ?? [];
    if (!reading) return undefined;
    readings[shown] = reading;
    read = 1;
  }
  // Each series' description comes from its first file that gives an image:
  // the files to read for them next (none once every series has one).
  const descriptions = new Map<number, string>();
  const forDescriptions = (): number[] => {
    const next: number[] = [];
    for (const [series, members] of firstOfSeries) {
      if (descriptions.has(series)) continue;
      const image = members.find((m) => readings[m.index] === undefined || "image" in readings[m.index]!);
      if (!image) continue;
      const reading = readings[image.index];
      if (reading === undefined) next.push(image.index);
      else descriptions.set(series, (reading as { image: PacsFileOffline }).image.description);
    }
    return next;
  };
  let round = [...new Set([...toRead, ...forDescriptions()])];
  const total = () => read + round.length;
  while (round.length > 0) {
    round.sort((a, b) => a - b);
    const batch = round.map((index) => files[index]);
    const done = read;
    const results = await readFiles(host, batch, metadata, {
      ...options,
      onProgress: (n) => options.onProgress?.(done + n, total()),
    });
    if (!results) return undefined;
    round.forEach((index, i) => (readings[index] = results[i]));
    read += round.length;
    // A series whose first file gave no image takes its description from the next one.
    round = forDescriptions();
  }

  files.forEach((file, index) => {
    if (readings[index]) return;
    const record = described.get(index)!;
    if (record.sopInstanceUID) options.onInstance?.(file, record.sopInstanceUID);
    readings[index] = { image: describedImage(file, record, metadata, descriptions.get(record.series) ?? ""), frames: 0 };
  });
  const result = studyFilesOf(files, readings as FileReading[]);
  return { images: result.images, skipped: [...result.skipped, ...missing] };
}
