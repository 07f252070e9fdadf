import { baseName, samePath, type FileEntry, type HostServices, type OsType } from "@zel/host";
import {
  BAN_FILE_FORMATS,
  LINUX_VOLUME_ROOTS,
  MACOS_VOLUMES_FOLDER,
  PACS_ISO_NAME,
  PACS_METADATA_FOLDER_NAME,
  STUDY_FOLDER_MARKER,
  VOLUME_DEFAULT_NOUN,
  WINDOWS_DRIVE_LETTER_CODES,
} from "../common/constants";

/** What the search needs of the host: its standard folders, its system and directory listings. */
export type StudySearchHost = Pick<HostServices, "downloadDir" | "documentDir" | "desktopDir" | "homeDir" | "type" | "readDir">;

/** The four standard folders, in the order Downloads, Documents, Desktop, home. */
export async function getPrincipalDirectories(host: StudySearchHost): Promise<string[]> {
  const downloads = await host.downloadDir();
  const documents = await host.documentDir();
  const desktop = await host.desktopDir();
  const home = await host.homeDir();
  return [downloads, documents, desktop, home];
}

export function getWindowsVolumes(): string[] {
  return WINDOWS_DRIVE_LETTER_CODES.map((code) => String.fromCharCode(code));
}

const volumeEntry = (entry: FileEntry): FileEntry => ({ ...entry, name: `${VOLUME_DEFAULT_NOUN} - ${entry.name}` });

/**
 * Volume roots: the 26 drive letters on Windows; on Linux every entry of
 * /media/<user>/ and /run/media/<user>/ (a mount folder that cannot be listed
 * contributes nothing); elsewhere the entries of /Volumes/, whose listing
 * failure rejects. `home` saves asking the host again for the home folder.
 */
export async function getVolumesDirectories(host: StudySearchHost, home?: string, knownType?: OsType): Promise<FileEntry[]> {
  const osType = knownType ?? (await host.type());
  if (osType === "Windows_NT") {
    return getWindowsVolumes().map((letter) => ({
      path: `${letter}://`,
      name: `${VOLUME_DEFAULT_NOUN} ${letter} - ${PACS_ISO_NAME}`,
    }));
  }
  if (osType === "Linux") {
    const user = baseName(home ?? (await host.homeDir()));
    if (!user) return [];
    const listings = await Promise.all(LINUX_VOLUME_ROOTS.map((root) => host.readDir(`${root}${user}/`).catch((): FileEntry[] => [])));
    return listings.flat().map(volumeEntry);
  }
  return (await host.readDir(MACOS_VOLUMES_FOLDER)).map(volumeEntry);
}

export const isAStudy = (entry: FileEntry): boolean => entry.path.includes(STUDY_FOLDER_MARKER);

export const isNotAStudy = (entry: FileEntry): boolean => !BAN_FILE_FORMATS.some((ext) => entry.path.includes(ext));

/** Whether the entry's folder holds a ".meta" entry; false when it cannot be listed. */
export async function hasMetadataFolder(host: StudySearchHost, entry: FileEntry): Promise<boolean> {
  try {
    return (await host.readDir(entry.path)).some((child) => child.name === PACS_METADATA_FOLDER_NAME);
  } catch {
    return false;
  }
}

/**
 * Delivered studies: "Estudio_" folders directly in the standard folders,
 * then volume roots, each kept only when it holds ".meta". A standard folder
 * that cannot be listed holds no candidates; one that repeats an earlier one
 * adds nothing.
 */
export async function getStudyDirectories(host: StudySearchHost): Promise<FileEntry[]> {
  const principal = await getPrincipalDirectories(host);
  const osType = await host.type();
  const volumes = await getVolumesDirectories(host, principal[3], osType);
  // Standard folders can coincide (a desktop without its own Downloads folder
  // names the home folder for it): such a folder is listed once, at its first
  // place, so that one study is not offered twice.
  const listings = await Promise.all(
    principal.map((folder, i) =>
      principal.findIndex((other) => samePath(other, folder)) < i ? [] : host.readDir(folder).catch((): FileEntry[] => []),
    ),
  );
  const candidates = [...listings.flatMap((listing) => listing.filter((entry) => isAStudy(entry) && isNotAStudy(entry))), ...volumes];
  const keep = await Promise.all(candidates.map((entry) => hasMetadataFolder(host, entry)));
  return candidates.filter((_, i) => keep[i]);
}
