import type { DataSet, ParseDicomOptions } from "dicom-parser";
import { xhrRequest } from "./xhrRequest";

interface FileEntry {
  promise: Promise<DataSet>;
  dataSet?: DataSet;
}

const files = new Map<string, FileEntry>();

/** The parser's own message, whatever form it threw in (string, Error or {exception}). */
export function parserErrorMessage(e: unknown): string {
  if (e && typeof e === "object" && "exception" in e) return parserErrorMessage((e as { exception: unknown }).exception);
  if (e instanceof Error) return e.message;
  return String(e);
}

export interface DicomParser {
  parseDicom(bytes: Uint8Array, options?: ParseDicomOptions): DataSet;
}

let parser: DicomParser | undefined;

/** Attaches the Part 10 parser the loader uses. */
export function setDicomParser(p: DicomParser): void {
  parser = p;
}

export function parseDicomBytes(bytes: ArrayBuffer): DataSet {
  if (!parser) throw new Error("The DICOM parser is not attached to the file loader");
  try {
    return parser.parseDicom(new Uint8Array(bytes));
  } catch (e) {
    throw new Error(parserErrorMessage(e));
  }
}

/**
 * The parsed file for a URL: fetched and parsed once, shared by every frame and
 * by concurrent requests. A failed fetch or parse is forgotten so a later
 * request tries again.
 */
export function loadDataSet(url: string, imageId: string): Promise<DataSet> {
  const existing = files.get(url);
  if (existing) return existing.promise;
  const entry: FileEntry = {
    promise: xhrRequest(url, imageId).then((bytes) => {
      const dataSet = parseDicomBytes(bytes);
      entry.dataSet = dataSet;
      return dataSet;
    }),
  };
  files.set(url, entry);
  entry.promise.catch(() => {
    if (files.get(url) === entry) files.delete(url);
  });
  return entry.promise;
}

/** The parsed file if it is already loaded. */
export function getLoadedDataSet(url: string): DataSet | undefined {
  return files.get(url)?.dataSet;
}

export function isFileLoaded(url: string): boolean {
  return files.get(url)?.dataSet !== undefined;
}

export function unloadFile(url: string): void {
  files.delete(url);
}

export function purgeFileCache(): void {
  files.clear();
}
