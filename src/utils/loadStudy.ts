// One load, from a chosen folder to a session: the study's metadata, then its
// images (through its DICOMDIR where it has one, else by scanning and reading
// every candidate), then the session the viewer opens. Screens call this and
// store what it gives; nothing here touches the page.

import { convertFileSrc, type FileEntry, type HostServices } from "@zel/host";
import { rememberFileHeader, rememberWholeFile } from "@zel/imaging";
import { findStudyDirectory, readThroughDirectory } from "./dicomdir";
import { DocumentCollector } from "./documents";
import { LOAD_MARKS, markLoadStep } from "./loadMarks";
import { findMetaData, getIterableFolders, type MetadataFile } from "./metadata";
import { generateWADOPathFromFile, logSkippedFiles } from "./reader";
import { type ReadOptions, readStudyFiles } from "./readPool";
import { getSafeFiles } from "./scan";
import { buildSession, type Session } from "./session";

/** What a load needs of the host: listings, the metadata file and the bytes of files. */
export type StudyHost = Pick<HostServices, "readDir" | "resolve" | "readTextFile" | "readBytes"> & Partial<Pick<HostServices, "readHeads">>;

export interface StudyLoadProgress {
  /** Files read so far. */
  read: number;
  /** Files to read in all. */
  total: number;
}

export interface LoadStudyOptions {
  /** Called as files are read. */
  onProgress?: (progress: StudyLoadProgress) => void;
  /** Ends the load early: it then resolves with undefined and says nothing more. */
  signal?: AbortSignal;
}

/**
 * The host as one load sees it: each folder listed once, whoever asks (the
 * metadata lookup and the scan both list the chosen folder; on a disc every
 * listing reads the folder's directory records again).
 */
function listingOnce<T extends StudyHost>(host: T): T {
  const listings = new Map<string, Promise<FileEntry[]>>();
  const once: T = Object.create(host);
  once.readDir = (path: string) => {
    let listing = listings.get(path);
    if (!listing) {
      listing = host.readDir(path);
      listings.set(path, listing);
    }
    return listing;
  };
  return once;
}

/**
 * Loads a folder (the first one of a list, as a drop gives them) and resolves
 * with its session, or with undefined when it holds nothing to show or cannot
 * be listed. Never rejects: a metadata file that cannot be used costs the
 * series from it, not the images.
 */
export async function loadStudy(
  studyHost: StudyHost,
  location: string | readonly string[],
  options: LoadStudyOptions = {},
): Promise<Session | undefined> {
  const { signal, onProgress } = options;
  const host = listingOnce(studyHost);
  let metadata: MetadataFile | null | undefined;
  try {
    metadata = await findMetaData(host, location);
  } catch (error) {
    if (!signal?.aborted) console.warn("Study metadata not used:", error);
    metadata = undefined;
  }
  if (signal?.aborted) return undefined;
  try {
    const folder = getIterableFolders(location);
    const tree: FileEntry[] = [];
    const files = await getSafeFiles(host, location, tree);
    markLoadStep(LOAD_MARKS.listed);
    if (signal?.aborted || folder === undefined) return undefined;
    const documents = new DocumentCollector();
    const readOptions: ReadOptions = {
      signal,
      onProgress: (read, total) => {
        if (!signal?.aborted) onProgress?.({ read, total });
      },
      // The viewer's first read of a file is then its pixels, not its header again.
      onHeader: (file, dataSet, size) => rememberFileHeader(convertFileSrc(file.path), dataSet, size),
      onFirstShownFile: (file, dataSet) => rememberWholeFile(convertFileSrc(file.path), dataSet),
      onNoImage: documents.onNoImage,
      onInstance: documents.onInstance,
    };
    const directory = await findStudyDirectory(host, folder, tree);
    if (signal?.aborted) return undefined;
    const read =
      (directory && (await readThroughDirectory(host, directory, folder, files, tree, metadata, readOptions))) ??
      (await readStudyFiles(host, files, metadata, readOptions));
    markLoadStep(LOAD_MARKS.read);
    if (signal?.aborted) return undefined;
    logSkippedFiles(read.skipped);
    const { images } = read;
    if (images.length === 0) return undefined;
    return { ...buildSession(images, generateWADOPathFromFile), documents: documents.result(tree) };
  } catch (error) {
    if (!signal?.aborted) console.warn("The folder could not be scanned:", error);
    return undefined;
  }
}
