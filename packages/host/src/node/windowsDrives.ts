// Windows paths on this machine, for the Node stand-in configured as a
// Windows host: each drive root ("C:") or UNC share ("\\server\share") stands
// for a real folder here, and paths resolve by the Windows host's rules
// (host/src/core/paths/windows_paths.cpp).
import { existsSync, readdirSync } from "node:fs";
import { isAbsolutePath, windowsRootLength } from "../path";

const hasDrive = (p: string) => /^[A-Za-z]:/.test(p);

/** The root as the Windows host writes it: backslashes, an upper-case drive letter, one separator at its end. */
function normalisedRoot(root: string): string {
  let out = root.replaceAll("/", "\\");
  if (hasDrive(out)) out = out[0].toUpperCase() + out.slice(1);
  return out.endsWith("\\") ? out : out + "\\";
}

/** The components of a path below its root, "." dropped and ".." applied (nothing above the root). */
function appendComponents(parts: string[], rest: string): void {
  for (const c of rest.split(/[\\/]/)) {
    if (c === "..") parts.pop();
    else if (c !== "" && c !== ".") parts.push(c);
  }
}

/**
 * Lexical resolution as the Windows host does it: from `cwd`, each argument
 * in order; an absolute one replaces what was gathered, a rooted one ("\x")
 * keeps only the drive, a drive-relative one ("D:x") starts at that drive's
 * root unless it is the current drive. Joined with "\", no separator at the
 * end except on a bare root such as "D:\".
 */
export function resolveWindowsPath(cwd: string, paths: readonly string[]): string {
  let root = "";
  let parts: string[] = [];
  const take = (p: string) => {
    const rootLength = windowsRootLength(p);
    if (rootLength === 1) {
      parts = [];
    } else if (rootLength === 2 && hasDrive(p)) {
      const sameDrive = hasDrive(root) && root[0].toUpperCase() === p[0].toUpperCase();
      if (!sameDrive) {
        root = normalisedRoot(p.slice(0, 2));
        parts = [];
      }
    } else if (rootLength > 0) {
      root = normalisedRoot(p.slice(0, rootLength));
      parts = [];
    }
    appendComponents(parts, p.slice(rootLength));
  };
  take(cwd);
  for (const p of paths) take(p);
  return root + parts.join("\\");
}

/** The key of a root in the drive table: "C:" for a drive, "\\SERVER\SHARE" for a share. */
function rootKey(root: string): string {
  const r = root.replaceAll("/", "\\").toUpperCase();
  return r.endsWith("\\") ? r.slice(0, -1) : r;
}

export class WindowsDrives {
  private readonly roots = new Map<string, string>();

  /** `drives` maps "C:" or "\\server\share" to the real folder that stands for it. */
  constructor(
    drives: Record<string, string>,
    readonly cwd = "C:\\",
  ) {
    for (const [root, folder] of Object.entries(drives)) this.roots.set(rootKey(root), folder.replace(/\/+$/, ""));
  }

  resolve(paths: readonly string[]): string {
    return resolveWindowsPath(this.cwd, paths);
  }

  /**
   * The real path that stands for a Windows path (made absolute from the
   * working folder first), or undefined when no drive or share of the table
   * holds it. Win32 applies "." and ".." to a path before opening it; so does
   * this. Names match without regard to letter case, as on Windows' file
   * systems: a component that is not there as written takes the entry whose
   * name differs only in case.
   */
  toReal(path: string): string | undefined {
    const absolute = isAbsolutePath(path, "windows") ? path : this.resolve([path]);
    const rootLength = windowsRootLength(absolute);
    const folder = this.roots.get(rootKey(absolute.slice(0, rootLength)));
    if (folder === undefined) return undefined;
    const parts: string[] = [];
    appendComponents(parts, absolute.slice(rootLength));
    let real = folder;
    for (const part of parts) real += "/" + caseInsensitiveName(real, part);
    return real;
  }
}

/** The entry of `folder` named `name` without regard to letter case; `name` itself when it is there or nothing matches. */
function caseInsensitiveName(folder: string, name: string): string {
  if (existsSync(`${folder}/${name}`)) return name;
  try {
    const upper = name.toUpperCase();
    return readdirSync(folder).find((entry) => entry.toUpperCase() === upper) ?? name;
  } catch {
    return name;
  }
}
