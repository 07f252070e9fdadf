import type {
  ByteRange,
  EventHandler,
  FetchBytesResult,
  FileBytes,
  FileEntry,
  HostServices,
  OpenDialogOptions,
  OsType,
  UnlistenFn,
} from "./types";
import { rememberOsType } from "./convertFileSrc";
import { webViewHostServices } from "./webview";

export type {
  ByteRange,
  ContentRange,
  DialogFilter,
  EventHandler,
  FetchBytesResult,
  FileBytes,
  FileEntry,
  HostEvent,
  HostServices,
  OpenDialogOptions,
  OsType,
  UnlistenFn,
} from "./types";
export { assetUrlToPath, convertFileSrc, isAssetUrl, parseContentRange, usesWindowsFileUrls } from "./convertFileSrc";
export { invoke } from "./ipc";
export { webViewHostServices, fetchBytesInPage, hasFastReadBytes, readBytesInPage } from "./webview";
export { READ_BYTES_ERRORS, readBytesThroughProtocol } from "./readBytes";

let current: HostServices = webViewHostServices;

/** Replaces the implementation behind every wrapper below (tests inject the Node one). */
export function setHostServices(impl: HostServices): void {
  current = impl;
}

export function getHostServices(): HostServices {
  return current;
}

export const readDir = (path: string, options: Record<string, never> = {}): Promise<FileEntry[]> =>
  current.readDir(path, options);
export const readTextFile = (path: string): Promise<string> => current.readTextFile(path);
export const resolve = (...paths: string[]): Promise<string> => current.resolve(...paths);
export const downloadDir = (): Promise<string> => current.downloadDir();
export const documentDir = (): Promise<string> => current.documentDir();
export const desktopDir = (): Promise<string> => current.desktopDir();
export const homeDir = (): Promise<string> => current.homeDir();
/** The host's operating-system type; local file URLs take that system's form from then on. */
export const type = async (): Promise<OsType> => {
  const os = await current.type();
  rememberOsType(os);
  return os;
};
export const open = (options: OpenDialogOptions): Promise<string | string[] | null> => current.open(options);
export const shellOpen = (url: string): Promise<void> => current.shellOpen(url);
export const listen = <T>(event: string, handler: EventHandler<T>): Promise<UnlistenFn> => current.listen(event, handler);
export const fetchBytes = (url: string, range?: ByteRange): Promise<FetchBytesResult> => current.fetchBytes(url, range);
/** Bytes of a local file: the one way the interface reads files (study reader, image loader). */
export const readBytes = (path: string, offset?: number, length?: number): Promise<FileBytes> =>
  current.readBytes(path, offset, length);

/** Namespaced forms, for callers that read better as fs.readDir, path.resolve, ... */
export const fs = { readDir, readTextFile };
export const path = { resolve, downloadDir, documentDir, desktopDir, homeDir };
export const os = { type };
export const dialog = { open };
export const shell = { open: shellOpen };
export const event = { listen };
