// Node implementation of the host services over the real file system, with
// the same semantics as the native host: listing order, `children`, error
// texts, and the local file protocol's answers. For tests and benchmarks
// only; the page never imports this module.
import { constants as fsConstants, promises as fsp } from "node:fs";
import nodeOs from "node:os";
import nodePath from "node:path";
import type {
  ByteRange,
  EventHandler,
  FetchBytesResult,
  FileBytes,
  FileEntry,
  FileHead,
  HostServices,
  OpenDialogOptions,
  OsType,
  UnlistenFn,
} from "../types";
import { HostError } from "../hostError";
import { assetUrlToPath } from "../convertFileSrc";
import { parseContentRange } from "../contentRange";
import { joinPath, type PathStyle } from "../path";
import { READ_BYTES_ERRORS, readBytesArgumentError, readBytesThroughProtocol } from "../readBytes";
import { readHeadsRefusal } from "../readHeads";
import { answerAssetRequest, answerFileRequest, isServablePath, windowsRequestPath, type AssetAnswer } from "./assetProtocol";
import { WindowsDrives } from "./windowsDrives";
import { checkSaveRequest, saveWhole, suggestedFileName, type SaveDialogOptions } from "./saveFile";

export { LARGE_RANGE_CHUNK, answerAssetRequest, isServablePath, parseRangeHeader, windowsRequestPath } from "./assetProtocol";
export type { AssetAnswer } from "./assetProtocol";
export { resolveWindowsPath } from "./windowsDrives";
export { suggestedFileName, type SaveDialogOptions } from "./saveFile";

const API_ERROR = "failed to execute API: ";

// glibc's strerror texts, which the native host reports; libuv words some differently.
const STRERROR: Record<string, string> = {
  ENOENT: "No such file or directory",
  ENOTDIR: "Not a directory",
  EISDIR: "Is a directory",
  EACCES: "Permission denied",
  EPERM: "Operation not permitted",
  ELOOP: "Too many levels of symbolic links",
  ENAMETOOLONG: "File name too long",
  EIO: "Input/output error",
  EMFILE: "Too many open files",
};

// The Windows host's texts (the system's messages) for the same failures, with their codes.
const WINDOWS_ERRORS: Record<string, [string, number]> = {
  ENOENT: ["The system cannot find the file specified.", 2],
  ENOTDIR: ["The directory name is invalid.", 267],
  EISDIR: ["Access is denied.", 5],
  EACCES: ["Access is denied.", 5],
  EPERM: ["Access is denied.", 5],
};
const NO_SUCH_DRIVE = API_ERROR + "The system cannot find the path specified. (os error 3)";

/** "failed to execute API: <OS message> (os error N)" for a Node system error, in the words of the host's system. */
export function osErrorText(error: unknown, style: PathStyle = "posix"): string {
  const e = error as NodeJS.ErrnoException;
  const windows = style === "windows" && e && typeof e.code === "string" ? WINDOWS_ERRORS[e.code] : undefined;
  if (windows) return `${API_ERROR}${windows[0]} (os error ${windows[1]})`;
  if (e && typeof e.code === "string" && typeof e.errno === "number") {
    let text = STRERROR[e.code];
    if (!text) {
      const detail = e.message.startsWith(e.code + ": ") ? e.message.slice(e.code.length + 2) : e.message;
      const cut = detail.lastIndexOf(", ");
      const bare = cut > 0 ? detail.slice(0, cut) : detail;
      text = bare.charAt(0).toUpperCase() + bare.slice(1);
    }
    return `${API_ERROR}${text} (os error ${Math.abs(e.errno)})`;
  }
  return API_ERROR + String(e?.message ?? error);
}

/** The system calls would stop at an embedded NUL and name another file: refused as the host refuses it. */
function refuseNul(path: string): void {
  if (path.includes("\0")) throw new HostError(API_ERROR + "Invalid argument (os error 22)");
}

const strictUtf8 = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });

export { assetUrlToPath };

/**
 * True for an absolute http or https URL that may be handed to the desktop's
 * browser: the scheme, then "//", then a non-empty host, and no control
 * character anywhere. Stricter than the URL parser, which accepts "http:foo"
 * and "https:\\x" by guessing a host.
 */
export function isWebUrl(url: string): boolean {
  const colon = url.indexOf(":");
  if (colon < 0) return false;
  const scheme = url.slice(0, colon).toLowerCase();
  if (scheme !== "http" && scheme !== "https") return false;
  const rest = url.slice(colon + 1);
  if (!rest.startsWith("//")) return false;
  const authority = rest.slice(2).split(/[/?#]/, 1)[0];
  const hostPort = authority.slice(authority.lastIndexOf("@") + 1);
  if (hostPort === "" || hostPort.startsWith(":")) return false;
  // eslint-disable-next-line no-control-regex -- control characters are exactly what this rejects
  return !/[\u0000-\u001f\u007f]/.test(url);
}

/** The console line of a listing that left out names that are not valid UTF-8 (as the host writes it). */
export function leftOutNotice(folder: string, count: number): string {
  return `Left out of the listing of ${folder}: ${count} ${count === 1 ? "entry whose name is" : "entries whose names are"} not valid UTF-8`;
}

export interface NodeHostOptions {
  /** Home folder; defaults to os.homedir(). */
  home?: string;
  /** Standard folders; default to the home folder's Downloads, Documents and Desktop. */
  downloads?: string;
  documents?: string;
  desktop?: string;
  osType?: OsType;
  /**
   * With `osType` "Windows_NT": the real folders that stand for the drive
   * roots ("C:") and shares ("\\server\share") of the Windows paths the
   * services take and give. Paths then follow the Windows host's rules
   * (listings joined with "\", standard folders ending in "\", Windows
   * resolution), a path on no drive of the table does not exist, and bytes
   * are read through the local file protocol's Windows form, as the page
   * reads them there. The standard folders must then be given as Windows
   * paths. Names match without regard to letter case, as on Windows.
   */
  drives?: Record<string, string>;
  /** Answers the folder dialog; without it the dialog is reported as unavailable. */
  openDialog?: (options: OpenDialogOptions) => Promise<string | string[] | null>;
  /**
   * Answers the save dialog with the path the user chose (a path of the
   * host's system), or null for a cancelled dialog; without it the dialog is
   * reported as unavailable.
   */
  saveDialog?: (options: SaveDialogOptions) => Promise<string | null>;
  /** Receives every URL that passes the http/https check. */
  openUrl?: (url: string) => Promise<void> | void;
}

export class NodeHostServices implements HostServices {
  /** URLs handed to the browser, in order. */
  readonly openedUrls: string[] = [];
  private readonly handlers = new Map<string, { id: number; handler: EventHandler<unknown> }[]>();
  private nextHandlerId = 0;
  private readonly noticedFolders = new Set<string>();
  private readonly windows: WindowsDrives | undefined;
  private readonly style: PathStyle;

  constructor(private readonly options: NodeHostOptions = {}) {
    this.windows = options.osType === "Windows_NT" ? new WindowsDrives(options.drives ?? {}) : undefined;
    this.style = this.windows ? "windows" : "posix";
  }

  /** The file on this machine that a path of the host's system names. */
  private real(path: string): string {
    refuseNul(path);
    if (!this.windows) return path;
    const real = this.windows.toReal(path);
    if (real === undefined) throw new HostError(NO_SUCH_DRIVE);
    return real;
  }

  private osError(e: unknown): HostError {
    return new HostError(osErrorText(e, this.style));
  }

  async readDir(path: string): Promise<FileEntry[]> {
    const real = this.real(path);
    let dir;
    try {
      dir = await fsp.opendir(real, { encoding: "buffer" as BufferEncoding });
    } catch (e) {
      throw this.osError(e);
    }
    const entries: FileEntry[] = [];
    const realPrefix = real.endsWith("/") ? real : real + "/";
    let leftOut = 0;
    try {
      for (;;) {
        let dirent;
        try {
          dirent = await dir.read();
        } catch (e) {
          throw this.osError(e);
        }
        if (!dirent) break;
        const rawName = dirent.name as unknown as Buffer;
        let stat;
        try {
          stat = await fsp.stat(Buffer.concat([Buffer.from(realPrefix), rawName]), { bigint: true });
        } catch {
          continue; // broken link or unreadable entry: left out
        }
        let name: string;
        try {
          name = strictUtf8.decode(rawName);
        } catch {
          leftOut++; // no text can name it to the page
          continue;
        }
        const entryPath = joinPath(path, name, this.style);
        entries.push(
          stat.isDirectory() ? { path: entryPath, name, children: [], folderId: `${stat.dev}:${stat.ino}` } : { path: entryPath, name },
        );
      }
    } finally {
      await dir.close().catch(() => undefined);
    }
    // Once per folder for the life of the services, as the host does for the life of a page.
    if (leftOut > 0 && !this.noticedFolders.has(path)) {
      this.noticedFolders.add(path);
      console.warn(leftOutNotice(path, leftOut));
    }
    return entries;
  }

  async readTextFile(path: string): Promise<string> {
    const real = this.real(path);
    let bytes;
    try {
      bytes = await fsp.readFile(real);
    } catch (e) {
      throw this.osError(e);
    }
    try {
      return strictUtf8.decode(bytes);
    } catch {
      throw new HostError(API_ERROR + "stream did not contain valid UTF-8");
    }
  }

  async resolve(...paths: string[]): Promise<string> {
    if (this.windows) return this.windows.resolve(paths);
    return nodePath.posix.resolve(process.cwd(), ...paths);
  }

  private async standardFolder(path: string | undefined): Promise<string> {
    if (!path) throw new HostError(API_ERROR + "Path Error: unable to determine base dir path");
    if (this.windows) return /[\\/]$/.test(path) ? path : path + "\\";
    return path.endsWith("/") ? path : path + "/";
  }

  private home(): string | undefined {
    if (this.options.home !== undefined) return this.options.home;
    if (this.windows) return undefined; // this machine's home is no Windows path
    try {
      return nodeOs.homedir() || undefined;
    } catch {
      return undefined;
    }
  }

  private underHome(name: string): string | undefined {
    const home = this.home();
    if (!home) return undefined;
    return this.windows ? joinPath(home, name, "windows") : nodePath.posix.join(home, name);
  }

  downloadDir = () => this.standardFolder(this.options.downloads ?? this.underHome("Downloads"));
  documentDir = () => this.standardFolder(this.options.documents ?? this.underHome("Documents"));
  desktopDir = () => this.standardFolder(this.options.desktop ?? this.underHome("Desktop"));
  homeDir = () => this.standardFolder(this.home());

  async type(): Promise<OsType> {
    return this.options.osType ?? "Linux";
  }

  async open(options: OpenDialogOptions): Promise<string | string[] | null> {
    if (!this.options.openDialog) throw new HostError("folder dialog unavailable");
    return this.options.openDialog(options);
  }

  async savePng(bytes: Uint8Array, name: string): Promise<string | null> {
    const checked = checkSaveRequest(bytes);
    if (!this.options.saveDialog) throw new HostError("save dialog unavailable");
    const chosen = await this.options.saveDialog({
      suggestedName: suggestedFileName(String(name ?? ""), "png"),
      typeName: "PNG",
      extension: "png",
    });
    if (chosen === null) return null;
    await saveWhole(this.real(chosen), checked, (e) => this.osError(e));
    return chosen;
  }

  async shellOpen(url: string): Promise<void> {
    if (typeof url !== "string" || !isWebUrl(url)) throw new HostError(API_ERROR + "shell error: not an http or https URL");
    this.openedUrls.push(url);
    await this.options.openUrl?.(url);
  }

  async listen<T>(event: string, handler: EventHandler<T>): Promise<UnlistenFn> {
    const id = this.nextHandlerId++;
    const list = this.handlers.get(event) ?? [];
    list.push({ id, handler: handler as EventHandler<unknown> });
    this.handlers.set(event, list);
    return () => {
      const current = this.handlers.get(event) ?? [];
      this.handlers.set(
        event,
        current.filter((h) => h.id !== id),
      );
    };
  }

  /** Delivers an event like the host does: the most recent subscriber first. */
  emit(event: string, payload: unknown): void {
    const list = (this.handlers.get(event) ?? []).slice().reverse();
    for (const { handler } of list) handler({ event, payload });
  }

  /**
   * readBytes as the page has it: on Linux the host's fast path; on Windows,
   * which has none, the local file protocol.
   */
  readBytes(path: string, offset = 0, length?: number): Promise<FileBytes> {
    if (this.windows) return readBytesThroughProtocol((url, range) => this.fetchBytes(url, range), path, offset, length, true);
    return nodeReadBytes(path, offset, length);
  }

  /** readHeads as the host answers it: each file checked and read on its own, in the order asked. */
  async readHeads(paths: readonly string[], length: number): Promise<FileHead[]> {
    const refusal = readHeadsRefusal(paths, length);
    if (refusal) throw new HostError(refusal);
    const heads: FileHead[] = [];
    for (const path of paths) heads.push(await this.readHead(path, length));
    return heads;
  }

  private async readHead(path: string, length: number): Promise<FileHead> {
    const invalid = readBytesArgumentError(path, 0, length, this.style);
    if (invalid) return { error: invalid };
    const real = this.windows ? this.windows.toReal(path) : path;
    if (real === undefined) return { error: READ_BYTES_ERRORS.missing };
    try {
      return await nodeReadBytes(real, 0, length);
    } catch (e) {
      return { error: (e as Error).message };
    }
  }

  /**
   * A GET of a local file URL as the page makes it, answered as the host
   * answers it. On Windows the URL goes as the web view sends it: parsed by
   * the URL Standard ("\" becomes "/", non-ASCII is escaped), and reaching
   * the host only on "https://asset.localhost" (status 0 otherwise, as for a
   * network failure).
   */
  async fetchBytes(url: string, range?: ByteRange): Promise<FetchBytesResult> {
    if (!this.windows) return nodeFetchBytes(url, range);
    let sent: string;
    try {
      sent = new URL(url).href;
    } catch {
      return { status: 0, bytes: new Uint8Array(0) };
    }
    const path = windowsRequestPath(sent);
    if (path === undefined) return { status: 0, bytes: new Uint8Array(0) };
    const real = isServablePath(path, "windows") ? this.windows.toReal(path) : undefined;
    return fetchResult(await answerFileRequest(real, rangeHeader(range)));
  }
}

function readErrorText(error: unknown): string {
  const code = (error as NodeJS.ErrnoException)?.code;
  if (code === "ENOENT" || code === "ENOTDIR") return READ_BYTES_ERRORS.missing;
  if (code === "EACCES" || code === "EPERM") return READ_BYTES_ERRORS.noPermission;
  return String((error as Error)?.message ?? error);
}

/** readBytes as the host's fast path (Linux only) does it: the same checks, the same error texts. */
export async function nodeReadBytes(path: string, offset = 0, length?: number): Promise<FileBytes> {
  const invalid = readBytesArgumentError(path, offset, length, "posix");
  if (invalid) throw new Error(invalid);
  let handle;
  try {
    // Without blocking, so that a FIFO cannot stall the read.
    handle = await fsp.open(path, fsConstants.O_RDONLY | fsConstants.O_NONBLOCK | fsConstants.O_NOCTTY);
  } catch (e) {
    throw new Error(readErrorText(e));
  }
  try {
    const stat = await handle.stat();
    if (!stat.isFile()) throw new Error(READ_BYTES_ERRORS.notRegular);
    const size = stat.size;
    if (offset > size) throw new Error(READ_BYTES_ERRORS.offsetBeyondEnd);
    const want = Math.min(size - offset, length ?? Infinity);
    const bytes = new Uint8Array(want);
    for (let got = 0; got < want;) {
      const { bytesRead } = await handle.read(bytes, got, want - got, offset + got);
      if (bytesRead === 0) throw new Error("the file changed while it was read");
      got += bytesRead;
    }
    return { bytes, size };
  } finally {
    await handle.close().catch(() => undefined);
  }
}

/**
 * A GET of a local file URL as the page makes it: `range` is sent as the
 * header "bytes=<start>-<end>", and the answer's Content-Range is read back.
 */
export async function nodeFetchBytes(url: string, range?: ByteRange): Promise<FetchBytesResult> {
  return fetchResult(await answerAssetRequest(url, rangeHeader(range)));
}

const rangeHeader = (range?: ByteRange) => (range ? `bytes=${range.start}-${range.end ?? ""}` : undefined);

function fetchResult({ status, headers, body }: AssetAnswer): FetchBytesResult {
  const contentRange = status === 206 ? parseContentRange(headers["Content-Range"]) : undefined;
  return contentRange ? { status, bytes: body, contentRange } : { status, bytes: body };
}
