import type { HostServices } from "@zel/host";
import { PACS_IMAGE_FOLDER_NAME, PACS_METADATA_FOLDER_NAME, PACS_METADATA_NAME } from "../common/constants";

export interface InstanceRecord {
  dicom_number?: number;
  dicom_instance_id?: string;
  file_path?: string;
}

export interface SeriesRecord {
  dicom_series_id?: string;
  dicom_number?: number;
  instances?: (InstanceRecord | null)[];
}

/** The study's `.meta/study_metadata.json`, as parsed: nothing in it is validated. */
export interface MetadataFile {
  link_web?: string;
  measurements?: Record<string, string>;
  series_hierarchy?: Record<string, SeriesRecord | null>;
}

/**
 * Whether a chosen folder is a study's image folder, so that the study's own
 * files are one level up: its path ends in "IMAGENES", letter case counting
 * (a shorter path is compared whole). Only the end of the text counts, so
 * MISIMAGENES counts too, and a trailing separator defeats the rule.
 */
export function isImageFolder(folder: string): boolean {
  return folder.slice(-PACS_IMAGE_FOLDER_NAME.length) === PACS_IMAGE_FOLDER_NAME;
}

/** A dialog gives one path, a drop a list: a list yields its first element. */
export function getIterableFolders(location: string | readonly string[]): string | undefined {
  return typeof location === "string" ? location : location[0];
}

/** What the lookup needs of the host. */
export type MetadataSource = Pick<HostServices, "readDir" | "readTextFile" | "resolve">;

/**
 * Reads the study metadata of a folder (or of the study above an image
 * folder). Resolves with the parsed JSON, or undefined when the folder has no
 * ".meta" entry or it holds no metadata file. Listing, reading or parsing
 * failures reject.
 */
export async function findMetaData(host: MetadataSource, location: string | readonly string[]): Promise<MetadataFile | null | undefined> {
  let folder = getIterableFolders(location);
  if (folder === undefined) throw new Error("no folder to look up");
  if (isImageFolder(folder)) {
    folder = await host.resolve(folder, "..");
  }
  const metaFolder = (await host.readDir(folder)).find((entry) => entry.name === PACS_METADATA_FOLDER_NAME);
  if (!metaFolder) return undefined;
  const metaFile = (await host.readDir(metaFolder.path)).find((entry) => entry.name === PACS_METADATA_NAME);
  if (!metaFile) return undefined;
  return JSON.parse(await host.readTextFile(metaFile.path));
}
