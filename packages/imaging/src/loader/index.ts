import type { Core } from "../core";
import { setDicomParser, type DicomParser } from "./fileCache";
import { fileMetaDataProvider } from "./metaDataProvider";
import { loadWadoUriImage, WADOURI_SCHEME } from "./wadouri";

/**
 * Attaches the core and the DICOM file parser to the file loader: registers the
 * loader for "wadouri" ids and adds its metadata provider to the core.
 */
export function attachFileLoader(core: Pick<Core, "registerImageLoader" | "metaData">, parser: DicomParser): void {
  setDicomParser(parser);
  core.registerImageLoader(WADOURI_SCHEME, loadWadoUriImage);
  core.metaData.addProvider(fileMetaDataProvider);
}

export { fileCache, getLoadedDataSet, rememberFileHeader, rememberWholeFile, DEFAULT_FILE_CACHE_BYTES } from "./fileCache";
export { moduleFromDataSet, moduleForFrame } from "./metaDataProvider";
export { readFrameTable, type FrameAttributes, type FrameTable } from "./frameAttributes";
export { getFileRecord, purgeFileRecords, FILE_RECORD_BUDGET_BYTES } from "./fileRecords";
export { createImage, defaultWindow, COLOR_INTERPRETATIONS } from "./createImage";
