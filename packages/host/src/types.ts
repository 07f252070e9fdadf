/** One entry of a one-level directory listing. `children` is present (empty) only for folders. */
export interface FileEntry {
  path: string;
  name: string;
  children?: FileEntry[];
  /**
   * On folders: the identity of the folder the entry leads to (links
   * followed), the same for every path that reaches that folder.
   */
  folderId?: string;
}

export type OsType = "Windows_NT" | "Linux" | "Darwin";

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  directory?: boolean;
  multiple?: boolean;
  defaultPath?: string;
  filters?: DialogFilter[];
}

export interface HostEvent<T> {
  event: string;
  payload: T;
}

export type EventHandler<T> = (event: HostEvent<T>) => void;
export type UnlistenFn = () => void;

/** Byte range asked of the local file protocol: first byte and (inclusive) last byte. */
export interface ByteRange {
  start: number;
  end?: number;
}

export interface ContentRange {
  start: number;
  end: number;
  total: number;
}

/** An answer of the local file protocol. Transport failures have status 0 and no bytes. */
export interface FetchBytesResult {
  status: number;
  bytes: Uint8Array;
  contentRange?: ContentRange;
}

/** Bytes read from a local file, and the file's whole size. */
export interface FileBytes {
  bytes: Uint8Array;
  size: number;
}

/** One file's answer to readHeads: its first bytes and its size, or why it cannot be read. */
export type FileHead = FileBytes | { error: string };

/**
 * The native services the interface uses, plus byte fetching of local file
 * URLs. The web view talks to the host; tests swap in the Node implementation.
 * A service that fails rejects with a HostError whose message is the host's
 * error text.
 */
export interface HostServices {
  readDir(path: string, options?: Record<string, never>): Promise<FileEntry[]>;
  readTextFile(path: string): Promise<string>;
  resolve(...paths: string[]): Promise<string>;
  downloadDir(): Promise<string>;
  documentDir(): Promise<string>;
  desktopDir(): Promise<string>;
  homeDir(): Promise<string>;
  type(): Promise<OsType>;
  open(options: OpenDialogOptions): Promise<string | string[] | null>;
  /**
   * Shows the save dialog offering `name` (made a file name that both systems
   * take, ending in ".png") and writes `bytes` whole to the file the user
   * chooses there. Resolves with the path written, or null when the user
   * cancelled (nothing is written then); rejects with the system's reason
   * when the file cannot be written, or for more than SAVE_MAX_BYTES.
   */
  savePng(bytes: Uint8Array, name: string): Promise<string | null>;
  shellOpen(url: string): Promise<void>;
  listen<T>(event: string, handler: EventHandler<T>): Promise<UnlistenFn>;
  /**
   * `length` bytes of the file at `path` from `offset` (default 0; fewer at the
   * end of the file, all of the rest without a length). Rejects with an Error
   * that says why: not an absolute path, a NUL in it, no such file, not a
   * regular file, permission denied, offset beyond the end.
   */
  readBytes(path: string, offset?: number, length?: number): Promise<FileBytes>;
  /**
   * The first `length` bytes of each file (fewer when a file is shorter) with
   * its size, in the order of `paths`, in one request to the host. A file that
   * cannot be read (the same checks and texts as readBytes) fails alone; the
   * request fails whole only for bad arguments or more than MAX_HEAD_FILES
   * files or MAX_HEAD_BYTES_PER_FILE bytes.
   */
  readHeads(paths: readonly string[], length: number): Promise<FileHead[]>;
}
