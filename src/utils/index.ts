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
export { generateWADOPathFromFile, getDicomData, getSafeDicomFiles, logSkippedFiles, nullFileCase, skippedFileLine } from "./reader";
export type { FetchedFile } from "./reader";
export { getPixelDataLength, hasMoreFrames, recordFromBytes, recordFromDataSet, resolveSerieId } from "./dicomRecord";
export type { DicomFileData, FileReading, PacsFileOffline, SkipReason } from "./dicomRecord";
export { blobToFile, GetFileObjectFromURL, readForParse } from "./headerRead";
export { parseMultiframeFiles, readStudyFiles } from "./readPool";
export type { ReadOptions, SkippedFile, StudyFiles } from "./readPool";
export { isNotANumber, parseIntegerString } from "./integerString";
export type { IntegerString } from "./integerString";
