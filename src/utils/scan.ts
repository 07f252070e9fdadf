import { sortAscElementsByKey } from "@zel/core";
import { samePath, type FileEntry, type HostServices } from "@zel/host";
import { EXCLUDED_FOLDER_PATTERNS, NON_IMAGE_PATTERNS } from "../common/constants";
import { getIterableFolders } from "./metadata";

/** Folders deeper than this below the scanned folder are not listed (a bound for listings without folder ids). */
export const MAX_SCAN_DEPTH = 64;

/** What the scan needs of the host: directory listings and path resolution. */
export type DirectoryLister = Pick<HostServices, "readDir" | "resolve">;

export const isNotASafeFolder = (path: string): boolean => EXCLUDED_FOLDER_PATTERNS.some((p) => path.includes(p));

export const isNotADicomFile = (text: string): boolean => NON_IMAGE_PATTERNS.some((p) => text.includes(p));

/**
 * The identity of the scanned folder itself, which no listing below it gives:
 * its entry in its parent's listing. Undefined for a root folder or when the
 * parent cannot be listed.
 */
async function ownFolderId(host: DirectoryLister, folder: string): Promise<string | undefined> {
  try {
    const self = await host.resolve(folder);
    const parent = await host.resolve(self, "..");
    if (samePath(parent, self)) return undefined;
    return (await host.readDir(parent)).find((entry) => entry.children && samePath(entry.path, self))?.folderId;
  } catch {
    return undefined;
  }
}

/**
 * Lists a folder and every folder below it, one depth at a time, the folders
 * of one depth concurrently. Folder links are followed, but no folder is
 * entered twice: listings name each folder's identity, so a link back into
 * the tree (a loop) or a second link to a folder already entered is listed as
 * an entry and not descended into. Which path enters a folder first is
 * decided by depth, then by listing order, so the result does not depend on
 * the order in which listings complete. Entries come out in that same order.
 */
async function collectTree(host: DirectoryLister, root: string): Promise<FileEntry[]> {
  const [rootEntries, rootId] = await Promise.all([host.readDir(root), ownFolderId(host, root)]);
  const entered = new Set<string>(rootId === undefined ? [] : [rootId]);
  const out: FileEntry[] = [];
  let level = [rootEntries];
  for (let depth = 1; level.length > 0; depth++) {
    const next: string[] = [];
    for (const entries of level) {
      out.push(...entries);
      if (depth > MAX_SCAN_DEPTH) continue;
      for (const entry of entries) {
        if (!entry.children) continue;
        if (entry.folderId !== undefined) {
          if (entered.has(entry.folderId)) continue;
          entered.add(entry.folderId);
        }
        next.push(entry.path);
      }
    }
    level = await Promise.all(next.map((path) => host.readDir(path)));
  }
  return out;
}

/**
 * Candidate image files below a folder (the first one of a list): every file
 * of the tree sorted by path, without those in excluded folders or matching a
 * non-image pattern. Rejects with the error of any listing that fails.
 */
export async function getSafeFiles(
  host: DirectoryLister,
  location: string | readonly string[],
  allFiles: FileEntry[] = [],
): Promise<FileEntry[]> {
  const folder = getIterableFolders(location);
  if (folder === undefined) throw new Error("no folder to scan");
  allFiles.push(...(await collectTree(host, folder)));
  const files = allFiles.filter((entry) => !entry.children);
  return sortAscElementsByKey(files, "path").filter((entry) => !isNotASafeFolder(entry.path) && !isNotADicomFile(entry.path));
}
