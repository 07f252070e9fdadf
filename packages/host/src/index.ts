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
export { HostError } from "./hostError";
export { invoke } from "./ipc";
export { webViewHostServices, fetchBytesInPage, hasFastReadBytes, readBytesInPage } from "./webview";
export { READ_BYTES_ERRORS, readBytesThroughProtocol } from "./readBytes";
