export type {
  ByteRange,
  ContentRange,
  DialogFilter,
  EventHandler,
  FetchBytesResult,
  FileBytes,
  FileEntry,
  FileHead,
  HostEvent,
  HostServices,
  OpenDialogOptions,
  OsType,
  UnlistenFn,
} from "./types";
export { assetUrlToPath, convertFileSrc, isAssetUrl } from "./convertFileSrc";
export { parseContentRange } from "./contentRange";
export { learnHostSystem, rememberOsType, usesWindowsFileUrls } from "./hostSystem";
export {
  baseName,
  componentsBelow,
  isAbsolutePath,
  isPathSeparator,
  joinPath,
  pathStyleOf,
  samePath,
  trimTrailingSeparators,
  type PathStyle,
} from "./path";
export { HostError } from "./hostError";
export { MAX_HEAD_BYTES_PER_FILE, MAX_HEAD_FILES } from "./readHeads";
export { SAVE_MAX_BYTES } from "./saveLimits";
export { webViewHostServices, hasFastReadBytes, readBytesInPage } from "./webview";
