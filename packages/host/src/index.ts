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
export { assetUrlToPath, convertFileSrc, isAssetUrl, parseContentRange } from "./convertFileSrc";
export { HostError } from "./hostError";
export { webViewHostServices, hasFastReadBytes, readBytesInPage } from "./webview";
