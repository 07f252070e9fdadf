// The local file protocol's answers as the host gives them: status, headers
// and body for a request URL and its "range" header. For tests and benches
// only; the host's own implementation is host/src/core/protocols/file_protocol.cpp.
import { constants as fsConstants, promises as fsp } from "node:fs";
import { assetUrlToPath, percentDecode } from "../convertFileSrc";
import { isAbsolutePath, type PathStyle } from "../path";

/** The answer size for a range larger than a third of the file. */
export const LARGE_RANGE_CHUNK = 409600;

export interface AssetAnswer {
  status: number;
  headers: Record<string, string>;
  body: Uint8Array;
}

/** One selected range: its first byte and its length. */
export interface SelectedRange {
  start: number;
  length: number;
}

/** The parsed "range" value: ranges (empty: the whole file), or why none can be served. */
export type RangeParse = { ranges: SelectedRange[] } | { error: "invalid" | "unsatisfiable" };

/** True for a decoded path the protocol may open: absolute for the host's system and free of NUL. */
export function isServablePath(path: string, style: PathStyle = "posix"): boolean {
  return isAbsolutePath(path, style) && !path.includes("\0");
}

const WINDOWS_FILTERED_ORIGIN = "https://asset.localhost";
const WINDOWS_SCHEME_ORIGIN = "asset://localhost/";

/**
 * The path the Windows host takes from a request URL as the web view sent it,
 * or undefined when its request filter does not report the URL (another host
 * name, a port, user information). The filter turns the origin
 * "https://asset.localhost" into "asset://localhost"; then every
 * "asset://localhost/" is removed and the rest percent-decoded, which leaves
 * "D:/..." (slashes are separators there).
 */
export function windowsRequestPath(url: string): string | undefined {
  if (url.slice(0, WINDOWS_FILTERED_ORIGIN.length).toLowerCase() !== WINDOWS_FILTERED_ORIGIN) return undefined;
  const rest = url.slice(WINDOWS_FILTERED_ORIGIN.length);
  if (rest !== "" && !"/?#".includes(rest[0])) return undefined;
  return percentDecode(("asset://localhost" + rest).replaceAll(WINDOWS_SCHEME_ORIGIN, ""));
}

const trimBlanks = (s: string) => s.replace(/^[ \t]+|[ \t]+$/g, "");

/** Decimal digits only; a value too large to hold exactly is larger than any file, so it saturates. */
function parseDigits(s: string): number | undefined {
  if (!/^[0-9]+$/.test(s)) return undefined;
  const value = Number(s);
  return Number.isSafeInteger(value) ? value : Number.MAX_SAFE_INTEGER;
}

type Piece = SelectedRange | "nothing" | "invalid";

function parsePiece(piece: string, size: number): Piece {
  const dash = piece.indexOf("-");
  if (dash < 0) return "invalid";
  const firstText = trimBlanks(piece.slice(0, dash));
  const lastText = trimBlanks(piece.slice(dash + 1));
  const first = firstText === "" ? undefined : parseDigits(firstText);
  const last = lastText === "" ? undefined : parseDigits(lastText);
  if ((firstText !== "" && first === undefined) || (lastText !== "" && last === undefined)) return "invalid";
  if (first !== undefined) {
    if (first >= size) return "nothing";
    if (last !== undefined && last < first) return "invalid";
    const end = last === undefined ? size - 1 : Math.min(last, size - 1);
    return { start: first, length: end - first + 1 };
  }
  if (last === undefined) return "invalid"; // "-" alone
  const n = Math.min(last, size); // a suffix length; an empty file has no last bytes
  return n === 0 ? "nothing" : { start: size - n, length: n };
}

/** Parses a "range" header value against a file of `size` bytes. */
export function parseRangeHeader(value: string, size: number): RangeParse {
  if (value === "") return { ranges: [] };
  if (!value.startsWith("bytes=")) return { error: "invalid" };
  const ranges: SelectedRange[] = [];
  let selectedNothing = false;
  for (const raw of value.slice("bytes=".length).split(",")) {
    const piece = trimBlanks(raw);
    if (piece === "") continue;
    const parsed = parsePiece(piece, size);
    if (parsed === "invalid") return { error: "invalid" };
    if (parsed === "nothing") selectedNothing = true;
    else ranges.push(parsed);
  }
  return selectedNothing && ranges.length === 0 ? { error: "unsatisfiable" } : { ranges };
}

/** The part actually sent: the range when it is at most a third of the file, else one chunk from its start. */
export function rangeToServe(range: SelectedRange, size: number): SelectedRange {
  if (range.length <= Math.floor(size / 3)) return range;
  return { start: range.start, length: Math.min(LARGE_RANGE_CHUNK, size - range.start) };
}

function withCors(status: number, headers: Record<string, string> = {}, body = new Uint8Array(0)): AssetAnswer {
  return {
    status,
    headers: {
      "Access-Control-Allow-Origin": "*",
      "Access-Control-Expose-Headers": "Access-Control-Allow-Origin, Content-Type, Content-Length, Content-Range, Accept-Ranges",
      ...headers,
    },
    body,
  };
}

const notFound = () => withCors(404);

/**
 * Answers one request: the whole file with 200; the first range with 206; 416
 * for a range value that is invalid or selects nothing; 404 for anything that
 * cannot be read (missing, a folder, a relative path, a NUL in the path). The
 * file is opened once, without blocking (a FIFO must not stall the read), and
 * measured and read through that one handle.
 */
export async function answerAssetRequest(url: string, range?: string): Promise<AssetAnswer> {
  const path = assetUrlToPath(url);
  return answerFileRequest(isServablePath(path) ? path : undefined, range);
}

/** The answer for the file at `path` on this machine; undefined (a path the host would not open) answers 404. */
export async function answerFileRequest(path: string | undefined, range?: string): Promise<AssetAnswer> {
  if (path === undefined) return notFound();
  let handle;
  try {
    handle = await fsp.open(path, fsConstants.O_RDONLY | fsConstants.O_NONBLOCK | fsConstants.O_NOCTTY);
  } catch {
    return notFound();
  }
  try {
    const stat = await handle.stat();
    if (!stat.isFile()) return notFound();
    const size = stat.size;
    const parsed = range === undefined ? { ranges: [] } : parseRangeHeader(range, size);
    if ("error" in parsed) return withCors(416, { "Content-Range": `bytes */${size}` });
    const served = parsed.ranges.length === 0 ? { start: 0, length: size } : rangeToServe(parsed.ranges[0], size);
    const body = new Uint8Array(served.length);
    for (let read = 0; read < served.length;) {
      const { bytesRead } = await handle.read(body, read, served.length - read, served.start + read);
      if (bytesRead === 0) return notFound(); // the file shrank under us
      read += bytesRead;
    }
    if (parsed.ranges.length === 0) return withCors(200, {}, body);
    return withCors(
      206,
      {
        Connection: "Keep-Alive",
        "Accept-Ranges": "bytes",
        "Content-Length": String(served.length),
        "Content-Range": `bytes ${served.start}-${served.start + served.length - 1}/${size}`,
      },
      body,
    );
  } catch {
    return notFound();
  } finally {
    await handle.close().catch(() => undefined);
  }
}
