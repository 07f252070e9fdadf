export { findMetaData, getIterableFolders } from "./metadata";
export type { InstanceRecord, MetadataFile, SeriesRecord } from "./metadata";
export {
  getPrincipalDirectories,
  getStudyDirectories,
  getVolumesDirectories,
  getWindowsVolumes,
  hasMetadataFolder,
  isAStudy,
  isNotAStudy,
} from "./discovery";
export { getSafeFiles, isNotADicomFile, isNotASafeFolder, MAX_SCAN_DEPTH } from "./scan";
export {
  blobToFile,
  GetFileObjectFromURL,
  generateWADOPathFromFile,
  getDicomData,
  getPixelDataLength,
  getSafeDicomFiles,
  hasMoreFrames,
  HEAD_BYTES,
  nullFileCase,
  parseMultiframeFiles,
  resolveSerieId,
} from "./reader";
export type { DicomFileData, FetchedFile, PacsFileOffline, ReadOptions } from "./reader";
export { isNotANumber, parseIntegerString } from "./integerString";
export type { IntegerString } from "./integerString";
