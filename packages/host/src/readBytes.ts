import { convertFileSrc } from "./convertFileSrc";
import { usesWindowsFileUrls } from "./hostSystem";
import { isAbsolutePath, type PathStyle } from "./path";
import type { ByteRange, FetchBytesResult, FileBytes } from "./types";

/** The error texts of a read, shared by the host, its web-process extension and the Node stand-in. */
export const READ_BYTES_ERRORS = {
  notAbsolute: "not an absolute path",
  containsNul: "the path contains a NUL character",
  missing: "no such file",
  notRegular: "not a regular file",
  noPermission: "permission denied",
  offsetBeyondEnd: "offset beyond the end of the file",
  unreadable: "the file cannot be read",
  badOffset: "the offset must be a whole number of bytes",
  badLength: "the length must be a whole number of bytes",
} as const;

const isWhole = (n: unknown): n is number => typeof n === "number" && Number.isSafeInteger(n) && n >= 0;

/**
 * The argument checks every implementation makes before touching the file; an
 * error text or undefined. The path must be absolute in its own form, POSIX
 * or Windows (a drive path or a UNC path), or in the one `style` given.
 */
export function readBytesArgumentError(path: string, offset: number, length?: number, style?: PathStyle): string | undefined {
  if (path.includes("\0")) return READ_BYTES_ERRORS.containsNul;
  if (!isAbsolutePath(path, style)) return READ_BYTES_ERRORS.notAbsolute;
  if (!isWhole(offset)) return READ_BYTES_ERRORS.badOffset;
  if (length !== undefined && !isWhole(length)) return READ_BYTES_ERRORS.badLength;
  return undefined;
}

type Fetch = (url: string, range?: ByteRange) => Promise<FetchBytesResult>;

function concat(parts: Uint8Array[]): Uint8Array {
  if (parts.length === 1) return parts[0];
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

/** The file's size from a one-byte range; 0 when even that is unsatisfiable (an empty file). */
async function sizeThrough(fetchBytes: Fetch, url: string): Promise<number> {
  const probe = await fetchBytes(url, { start: 0, end: 0 });
  if (probe.status === 206 && probe.contentRange) return probe.contentRange.total;
  if (probe.status === 200) return probe.bytes.length;
  if (probe.status === 416) return 0;
  throw new Error(READ_BYTES_ERRORS.unreadable);
}

/**
 * readBytes over the local file protocol, for a page without the host's fast
 * path: the whole file in one request, a span in as many range requests as
 * the protocol needs (it may answer a large range in parts). The protocol
 * answers 404 for every unreadable file, so those errors are less precise.
 * The URLs take the host system's form (`windows`); Windows has no fast path,
 * so there every read comes this way.
 */
export async function readBytesThroughProtocol(
  fetchBytes: Fetch,
  path: string,
  offset = 0,
  length?: number,
  windows: boolean = usesWindowsFileUrls(),
): Promise<FileBytes> {
  const invalid = readBytesArgumentError(path, offset, length);
  if (invalid) throw new Error(invalid);
  const url = convertFileSrc(path, windows);
  if (offset === 0 && length === undefined) {
    const whole = await fetchBytes(url);
    if (whole.status !== 200) throw new Error(READ_BYTES_ERRORS.unreadable);
    return { bytes: whole.bytes, size: whole.bytes.length };
  }
  const empty = async (): Promise<FileBytes> => {
    const size = await sizeThrough(fetchBytes, url);
    if (offset > size) throw new Error(READ_BYTES_ERRORS.offsetBeyondEnd);
    return { bytes: new Uint8Array(0), size };
  };
  if (length === 0) return empty();
  const last = length === undefined ? undefined : offset + length - 1;
  const parts: Uint8Array[] = [];
  for (let position = offset; ;) {
    const answer = await fetchBytes(url, { start: position, end: last });
    // Unsatisfiable: the span starts at the end of the file (empty) or past it.
    if (answer.status === 416 && parts.length === 0) return empty();
    if (answer.status === 200) {
      const size = answer.bytes.length;
      if (offset > size) throw new Error(READ_BYTES_ERRORS.offsetBeyondEnd);
      return { bytes: answer.bytes.slice(offset, last === undefined ? size : Math.min(size, last + 1)), size };
    }
    const range = answer.contentRange;
    if (answer.status !== 206 || !range || range.start !== position || answer.bytes.length !== range.end - range.start + 1) {
      throw new Error(READ_BYTES_ERRORS.unreadable);
    }
    parts.push(answer.bytes);
    position = range.end + 1;
    if (position > Math.min(last ?? Infinity, range.total - 1)) {
      // The protocol may answer a span of more than a third of the file with
      // more bytes than were asked (a whole small file): only the span goes back.
      const bytes = concat(parts);
      const wanted = last === undefined ? bytes.length : last - offset + 1;
      return { bytes: bytes.length > wanted ? bytes.slice(0, wanted) : bytes, size: range.total };
    }
  }
}
