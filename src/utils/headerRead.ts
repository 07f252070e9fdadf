// Header-only reading.
//
// Only the attributes before Pixel Data matter, so the reader asks the kit's
// readHeader for the head of each file, parsed up to the Pixel Data element's
// header. The file's size then tells what a parse of the whole file would do,
// without reading the pixel values:
// - Pixel Data ends exactly at the end of the file: the whole-file parse
//   would skip its value and stop, so the head's data set is the file's.
// - Pixel Data runs past the end: an implicit-VR parse keeps the element
//   with its declared length, so again the head's data set is the file's; an
//   explicit-VR parse fails, and the whole file is read to fail the same way.
// - Elements follow Pixel Data: they are read with a second range and
//   parsed in place in a buffer of the file's size, zeros standing for the
//   pixel values (the parser never looks inside a defined-length value).
// A head too short grows (readHeader), and the larger size is kept for the
// next files. A video (its frames all in one stream) needs nothing after
// Pixel Data's header: its head is its record. Other encapsulated pixel data,
// a DICOM file without Pixel Data, a deflated data set and a head that cannot
// be read read the whole file.

import dicomParser from "dicom-parser";
import type { DataSet } from "dicom-parser";
import type { FileHead, HostServices } from "@zel/host";
import { HEAD_BYTES, type HeaderReading, type HeadUpToPixelData, isVideoTransferSyntax, readHeader, TAG } from "@zel/imaging/dicom";
import type { FetchedFile, FileRef } from "./dicomRecord";

/** What the reader needs of the host: the bytes of local files, and the heads of many at once where it offers them. */
export type FileBytesSource = Pick<HostServices, "readBytes"> & Partial<Pick<HostServices, "readHeads">>;

/** A file's head read ahead with others (readHeads), or undefined when there is none. */
export type HeadAhead = () => Promise<FileHead | undefined>;

/** Shared by the reads of one load: whether ranges are used, and the head size that has been needed so far. */
export interface HeadReadState {
  rangesWork: boolean;
  headBytes: number;
  /** The most bytes a header has taken so far, up to and with Pixel Data's element header (0 before the first). */
  longestHeader?: number;
}

/** A header takes Pixel Data's element header and the four bytes a parse peeks at after it. */
const PEEKED_BYTES = 4;

/** What to read one file from: its bytes, or a data set equal to the whole file's parse. */
export interface ParseInput {
  bytes: Uint8Array;
  dataSet?: DataSet;
  /** The file's size, when the bytes are not all of it. */
  total?: number;
}

/** Attaches a candidate's name and path to its bytes. */
export function blobToFile(bytes: Uint8Array, entry: FileRef): FetchedFile {
  return { name: entry.name, path: entry.path, bytes };
}

/** Reads one whole file; any failure gives empty bytes, which no parse accepts. */
export async function GetFileObjectFromURL(host: FileBytesSource, entry: FileRef): Promise<FetchedFile> {
  const bytes = await host.readBytes(entry.path).then(
    (r) => r.bytes,
    () => new Uint8Array(0),
  );
  return blobToFile(bytes, entry);
}

const whole = async (host: FileBytesSource, file: FileRef): Promise<ParseInput> => ({
  bytes: (await GetFileObjectFromURL(host, file)).bytes,
});

/** The head read ahead, as long as it was asked for; undefined when there is none or it failed. */
async function headReadAhead(ahead: HeadAhead | undefined): Promise<{ bytes: Uint8Array; total: number } | undefined> {
  const head = await ahead?.();
  if (!head || "error" in head) return undefined; // read alone, which says why
  return { bytes: head.bytes, total: head.size };
}

/**
 * Reads as little of a file as gives the same parse as its whole bytes; its
 * first head from `ahead` when that holds enough. Never rejects.
 */
export async function readForParse(
  host: FileBytesSource,
  file: FileRef,
  state: HeadReadState = { rangesWork: true, headBytes: HEAD_BYTES },
  ahead?: HeadAhead,
): Promise<ParseInput> {
  if (!state.rangesWork) return whole(host, file);
  let reading: HeaderReading;
  // A head read ahead is the first read, however long; a header past it grows from there.
  let early = await headReadAhead(ahead);
  try {
    reading = await readHeader(
      {
        head: async (length) => {
          if (early) {
            const head = early;
            early = undefined;
            return head;
          }
          const { bytes, size } = await host.readBytes(file.path, 0, length);
          return { bytes, total: size };
        },
        whole: async () => (await whole(host, file)).bytes,
      },
      dicomParser,
      {
        firstBytes: early ? Math.max(1, early.bytes.length) : state.headBytes,
        onGrow: (size) => (state.headBytes = Math.max(state.headBytes, size)),
      },
    );
  } catch {
    return whole(host, file);
  }
  if (reading.kind === "head") {
    state.longestHeader = Math.max(state.longestHeader ?? 0, reading.pixelData.dataOffset + PEEKED_BYTES);
  }
  if (reading.kind !== "head") return { bytes: reading.bytes };
  if (!reading.undefinedLength) return completeFromHead(host, file, reading);
  // A video's frames are all in one stream: its head is its record.
  if (isVideoTransferSyntax(reading.dataSet.string(TAG.transferSyntaxUID) ?? "")) {
    return { bytes: reading.bytes, dataSet: reading.dataSet, total: reading.total };
  }
  return whole(host, file);
}

async function completeFromHead(host: FileBytesSource, file: FileRef, head: HeadUpToPixelData): Promise<ParseInput> {
  const { bytes, total, dataSet, pixelData, explicit } = head;
  const end = pixelData.dataOffset + pixelData.length;
  if (end === total || (end > total && !explicit)) return { bytes, dataSet, total };
  if (end > total) return whole(host, file);
  const standIn = new Uint8Array(total);
  standIn.set(bytes);
  const tailStart = Math.max(end, bytes.length);
  if (tailStart < total) {
    const tail = await host.readBytes(file.path, tailStart, total - tailStart).catch(() => undefined);
    if (!tail || tail.size !== total || tail.bytes.length !== total - tailStart) return whole(host, file);
    standIn.set(tail.bytes, tailStart);
  }
  return { bytes: standIn, total };
}
