import { bytesToBase64 } from "./base64";
import { parseContentRange } from "./contentRange";
import { rememberOsType } from "./hostSystem";
import { invoke, listenOnWindow } from "./ipc";
import { readBytesThroughProtocol } from "./readBytes";
import { headsFromWire } from "./readHeads";
import type { ByteRange, FetchBytesResult, FileBytes, FileEntry, HostServices, OpenDialogOptions, OsType } from "./types";

/** Fetches a local file URL in the web view; a transport failure answers status 0. */
export async function fetchBytesInPage(url: string, range?: ByteRange): Promise<FetchBytesResult> {
  try {
    const headers: Record<string, string> = {};
    if (range) headers.Range = `bytes=${range.start}-${range.end ?? ""}`;
    const response = await fetch(url, { headers });
    const bytes = new Uint8Array(await response.arrayBuffer());
    const contentRange = parseContentRange(response.headers.get("Content-Range"));
    return contentRange ? { status: response.status, bytes, contentRange } : { status: response.status, bytes };
  } catch {
    return { status: 0, bytes: new Uint8Array(0) };
  }
}

type NativeReadBytes = (path: string, offset?: number, length?: number) => Promise<{ buffer: ArrayBuffer; size: number }>;

/** The host's fast byte path, defined in the main frame by its web-process extension when it is installed. */
function nativeReadBytes(): NativeReadBytes | undefined {
  const read = (globalThis as { __ZEL_READ_BYTES__?: unknown }).__ZEL_READ_BYTES__;
  return typeof read === "function" ? (read as NativeReadBytes) : undefined;
}

/** Whether the page has the host's fast byte path (not in Node, nor when the extension failed to load). */
export function hasFastReadBytes(): boolean {
  return nativeReadBytes() !== undefined;
}

/** readBytes in the web view: the fast path when the host offers it, else the local file protocol. */
export async function readBytesInPage(path: string, offset?: number, length?: number): Promise<FileBytes> {
  const native = nativeReadBytes();
  if (!native) return readBytesThroughProtocol(fetchBytesInPage, path, offset, length);
  const { buffer, size } = await native(path, offset, length);
  return { bytes: new Uint8Array(buffer), size };
}

/** The host services through the page's message channel (docs/ipc.md). */
export const webViewHostServices: HostServices = {
  readDir: (path, options = {}) => invoke<FileEntry[]>("Fs", "readDir", { path, options }),
  readTextFile: (path) => invoke<string>("Fs", "readTextFile", { path }),
  resolve: (...paths) => invoke<string>("Path", "resolve", { paths }),
  downloadDir: () => invoke<string>("Path", "downloadDir"),
  documentDir: () => invoke<string>("Path", "documentDir"),
  desktopDir: () => invoke<string>("Path", "desktopDir"),
  homeDir: () => invoke<string>("Path", "homeDir"),
  // Local file URLs take the host system's form from the first answer on.
  type: async () => {
    const os = await invoke<OsType>("Os", "type");
    if (typeof os === "string") rememberOsType(os);
    return os;
  },
  open: (options: OpenDialogOptions) => invoke<string | string[] | null>("Dialog", "open", { options }),
  savePng: (bytes, name) => invoke<string | null>("Dialog", "savePng", { bytes: bytesToBase64(bytes), name }),
  shellOpen: async (url) => {
    await invoke<null>("Shell", "open", { path: url });
  },
  listen: (event, handler) => listenOnWindow(event, handler),
  readBytes: readBytesInPage,
  readHeads: async (paths, length) => headsFromWire(await invoke<unknown>("Fs", "readHeads", { paths, length }), paths.length),
};
