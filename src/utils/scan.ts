import { sortAscElementsByKey } from "@zel/core";
import type { FileEntry } from "@zel/host";
import { readDir } from "@zel/host";
import { EXCLUDED_FOLDER_PATTERNS, NON_IMAGE_PATTERNS } from "../common/constants";
import { getIterableFolders } from "./metadata";

/** Folders deeper than this below the scanned folder are not listed. */
export const MAX_SCAN_DEPTH = 64;

export const isNotASafeFolder = (path: string): boolean => EXCLUDED_FOLDER_PATTERNS.some((p) => path.includes(p));

export const isNotADicomFile = (text: string): boolean => NON_IMAGE_PATTERNS.some((p) => text.includes(p));

/** What a listing shows of a folder: its entry names and which are folders, order aside. */
function listingSignature(entries: FileEntry[]): string {
  return entries
    .map((e) => (e.children ? "d:" : "f:") + e.name)
    .sort()
    .join("\0");
}

interface Visit {
  names: string[]; // entry names from the scanned folder down to this one
  signatures: string[]; // listing signature of every folder on that chain
}

/**
 * True when the last k folders of the chain repeat the k before them, both by
 * name and by listing. Folder links are followed, and a link back to an
 * ancestor shows exactly this: the second time round the loop every folder is
 * named and filled like the first time. The page cannot ask for a folder's
 * real identity, so this is how a cycle is recognised; its first lap has been
 * collected, the second is not.
 */
function repeatsAnAncestorLap({ names, signatures }: Visit): boolean {
  const n = names.length;
  for (let k = 1; 2 * k <= n; k++) {
    let same = true;
    for (let i = n - k; i < n && same; i++) {
      same = names[i] === names[i - k] && signatures[i + 1] === signatures[i + 1 - k];
    }
    if (same) return true;
  }
  return false;
}

/**
 * Lists a folder and, concurrently, every folder below it. Returns the entries
 * in tree order (a folder's entries, then each sub-folder's), so equal sort
 * keys keep a stable order whatever order the listings complete in.
 */
async function collectTree(path: string, visit: Visit): Promise<FileEntry[]> {
  const entries = await readDir(path);
  const here: Visit = { names: visit.names, signatures: [...visit.signatures, listingSignature(entries)] };
  if (repeatsAnAncestorLap(here)) return [];
  if (here.names.length >= MAX_SCAN_DEPTH) return entries;
  const below = await Promise.all(
    entries
      .filter((entry) => entry.children)
      .map((entry) => collectTree(entry.path, { names: [...here.names, entry.name], signatures: here.signatures })),
  );
  return entries.concat(...below);
}

/**
 * Candidate image files below a folder (the first one of a list): every file
 * of the tree sorted by path, without those in excluded folders or matching a
 * non-image pattern. Rejects with the error of any listing that fails.
 */
export async function getSafeFiles(location: string | readonly string[], allFiles: FileEntry[] = []): Promise<FileEntry[]> {
  const folder = getIterableFolders(location);
  if (folder === undefined) throw new Error("no folder to scan");
  allFiles.push(...(await collectTree(folder, { names: [], signatures: [] })));
  const files = allFiles.filter((entry) => !entry.children);
  return sortAscElementsByKey(files, "path").filter((entry) => !isNotASafeFolder(entry.path) && !isNotADicomFile(entry.path));
}
