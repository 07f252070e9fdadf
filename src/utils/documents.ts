// The documents of a load (reports, PDFs, dose reports, key objects): found
// in the same pass over the files as the images, and, for PDF files stored
// as they are, among the folder's listing. They are listed beside the
// images and never change what is found of them.

import { baseName, type FileEntry } from "@zel/host";
import { describeDocument, type DocumentKind } from "@zel/imaging/documents";
import type { DataSet } from "dicom-parser";
import { EXCLUDED_FOLDER_PATTERNS } from "../common/constants";
import type { DocumentStore } from "../common/store/documents";

/** One document of the loaded study. */
export interface StudyDocument {
  kind: DocumentKind;
  /** "dicom": a stored object; "file": a PDF file as it is. */
  source: "dicom" | "file";
  /** Document Title, the report's concept name, or the file's name. */
  title: string;
  name: string;
  path: string;
}

/** The documents of a load, and where each image's SOP Instance UID lies (file path), for references from reports. */
export interface StudyDocuments {
  documents: StudyDocument[];
  instancePaths: Record<string, string>;
}

const PDF_NAME = /\.pdf$/i;

/** A PDF file stored as it is: a name ending in ".pdf" in any letter case, outside the folders the scan leaves out. */
export function isPlainPdf(entry: FileEntry): boolean {
  return !entry.children && PDF_NAME.test(entry.name) && !EXCLUDED_FOLDER_PATTERNS.some((p) => entry.path.includes(p));
}

/** The document a parsed file without image is, or undefined when it is none. */
export function documentOf(file: FileEntry, dataSet: DataSet): StudyDocument | undefined {
  const summary = describeDocument(dataSet);
  if (!summary) return undefined;
  return { kind: summary.kind, source: "dicom", title: summary.title || file.name, name: file.name, path: file.path };
}

/**
 * Gathers a load's documents while the reader runs (reads finish in any
 * order) and gives them in path order: the stored objects and the folder's
 * PDF files together, as a scan sorts files.
 */
export class DocumentCollector {
  private readonly found = new Map<string, StudyDocument>();
  private readonly instances: Record<string, string> = Object.create(null);

  readonly onNoImage = (file: FileEntry, dataSet: DataSet): void => {
    const document = documentOf(file, dataSet);
    if (document) this.found.set(file.path, document);
  };

  readonly onInstance = (file: FileEntry, sopInstanceUID: string): void => {
    if (sopInstanceUID && !(sopInstanceUID in this.instances)) this.instances[sopInstanceUID] = file.path;
  };

  /** The documents found, with the PDF files of `tree` (the folder's whole listing), in path order. */
  result(tree: readonly FileEntry[]): StudyDocuments {
    const all = [...this.found.values()];
    for (const entry of tree) {
      if (isPlainPdf(entry) && !this.found.has(entry.path)) {
        all.push({ kind: "pdf", source: "file", title: entry.name || baseName(entry.path), name: entry.name, path: entry.path });
      }
    }
    all.sort((a, b) => (a.path.toLowerCase() < b.path.toLowerCase() ? -1 : a.path.toLowerCase() > b.path.toLowerCase() ? 1 : 0));
    return { documents: all, instancePaths: { ...this.instances } };
  }
}

/** Writes a load's documents, replacing the last study's (none when the load gave none). */
export function storeDocuments(store: Pick<DocumentStore, "setDocuments">, found: StudyDocuments | undefined): void {
  store.setDocuments(found?.documents ?? [], found?.instancePaths ?? {});
}
