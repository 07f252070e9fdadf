// The page's rules for the paths the host hands it (listings, standard
// folders, the dialog, drops). Every rule takes both forms: a POSIX path
// ("/home/ana/x") and a Windows one ("C:\Users\ana\x", "C:/x", the UNC form
// "\\server\share\x"). Which form a path is in shows in the path itself, so
// no rule needs to know the host's system. The host's own versions of these
// rules are in host/src/core (windows_paths, path_resolve).

export type PathStyle = "posix" | "windows";

const isDriveLetter = (c: string | undefined) => c !== undefined && ((c >= "A" && c <= "Z") || (c >= "a" && c <= "z"));

const hasDrive = (p: string) => p.length >= 2 && isDriveLetter(p[0]) && p[1] === ":";

/** "/" in both forms; "\" as well in the Windows form (in a POSIX name it is an ordinary character). */
export const isPathSeparator = (c: string | undefined, style: PathStyle): boolean => c === "/" || (style === "windows" && c === "\\");

/** The Windows form starts with a drive ("C:") or a backslash ("\\server\share", "\x"); anything else is POSIX. */
export function pathStyleOf(path: string): PathStyle {
  return hasDrive(path) || path.startsWith("\\") ? "windows" : "posix";
}

/** End of the separator-delimited component that starts at `i`. */
function componentEnd(p: string, i: number): number {
  while (i < p.length && !isPathSeparator(p[i], "windows")) i++;
  return i;
}

/**
 * Length of a Windows path's root: 3 for "C:\" or "C:/", 2 for a
 * drive-relative "C:", 1 for a rooted "\x", the whole "\\server\share\"
 * prefix of a UNC path (also "\\?\C:\"), 0 for a relative path.
 */
export function windowsRootLength(p: string): number {
  const sep = (i: number) => isPathSeparator(p[i], "windows");
  if (p.length >= 2 && sep(0) && sep(1)) {
    if (p.length >= 4 && (p[2] === "?" || p[2] === ".") && sep(3)) {
      const rest = p.slice(4);
      if (hasDrive(rest)) return 4 + (rest.length >= 3 && isPathSeparator(rest[2], "windows") ? 3 : 2);
    }
    let i = componentEnd(p, 2);
    if (i >= p.length) return p.length;
    i = componentEnd(p, i + 1);
    return i < p.length ? i + 1 : p.length;
  }
  if (hasDrive(p)) return p.length >= 3 && sep(2) ? 3 : 2;
  return p.length > 0 && sep(0) ? 1 : 0;
}

/** Length of the root: "/" in the POSIX form, as windowsRootLength in the Windows one. */
export function rootLength(path: string, style: PathStyle = pathStyleOf(path)): number {
  if (style === "windows") return windowsRootLength(path);
  return path.startsWith("/") ? 1 : 0;
}

/**
 * Whether a path names the same file whatever the working folder: a leading
 * "/" in the POSIX form; a drive with a separator ("C:\", "C:/") or a UNC
 * path in the Windows form ("C:x" and "\x" depend on the current folder or
 * drive).
 */
export function isAbsolutePath(path: string, style: PathStyle = pathStyleOf(path)): boolean {
  if (style === "posix") return path.startsWith("/");
  const root = windowsRootLength(path);
  if (root <= 1) return false;
  return hasDrive(path) ? root === 3 : true;
}

/** The path without separators at its end; a root keeps its own ("/", "C:\", "E://" becomes "E:/"). */
export function trimTrailingSeparators(path: string, style: PathStyle = pathStyleOf(path)): string {
  const keep = Math.max(rootLength(path, style), 1);
  let end = path.length;
  while (end > keep && isPathSeparator(path[end - 1], style)) end--;
  return path.slice(0, end);
}

/** A listing entry's path as the host builds it: the folder as given, a separator only when it does not end with one. */
export function joinPath(folder: string, name: string, style: PathStyle = pathStyleOf(folder)): string {
  if (folder !== "" && isPathSeparator(folder[folder.length - 1], style)) return folder + name;
  return folder + (style === "windows" ? "\\" : "/") + name;
}

/** The last component of a path, separators at its end ignored; empty for a root. */
export function baseName(path: string, style: PathStyle = pathStyleOf(path)): string {
  const trimmed = trimTrailingSeparators(path, style);
  const root = rootLength(trimmed, style);
  let start = trimmed.length;
  while (start > root && !isPathSeparator(trimmed[start - 1], style)) start--;
  return trimmed.slice(start);
}

/**
 * Whether two paths name the same folder or file as text: the same root and
 * the same components, so separators at the end or doubled do not count; in
 * the Windows form "/" and "\" are the same separator and letter case does
 * not count (as the file systems there compare names).
 */
export function samePath(a: string, b: string): boolean {
  const style = styleOfPair(a, b);
  const [x, y] = [splitPath(a, style), splitPath(b, style)];
  return x.root === y.root && x.components.length === y.components.length && x.components.every((c, i) => sameName(c, y.components[i], style));
}

/** Two paths are compared by the Windows rules when either is in the Windows form. */
const styleOfPair = (a: string, b: string): PathStyle => (pathStyleOf(a) === "windows" || pathStyleOf(b) === "windows" ? "windows" : "posix");

/** Names compare with letter case on POSIX systems, without it on Windows. */
const sameName = (a: string, b: string, style: PathStyle) => (style === "windows" ? a.toUpperCase() === b.toUpperCase() : a === b);

/** A path as its root (in the form samePath compares) and its non-empty components. */
function splitPath(path: string, style: PathStyle): { root: string; components: string[] } {
  const root = path.slice(0, rootLength(path, style));
  const components = path
    .slice(root.length)
    .split(style === "windows" ? /[\\/]/ : "/")
    .filter((c) => c !== "");
  if (style === "posix") return { root, components };
  // "C:\" and "c:/" name one root, as do "\\server\share\" and "//SERVER/share".
  const canonical = root.replaceAll("/", "\\").toUpperCase();
  const trimmed = canonical.replace(/\\+$/, "");
  // A drive's root keeps its separator: "C:" alone is that drive's current folder.
  if (/^[A-Z]:$/.test(trimmed) && trimmed !== canonical) return { root: trimmed + "\\", components };
  return { root: trimmed || canonical, components };
}

/**
 * The components of `path` below `folder`, or undefined when `path` is not
 * inside it (or is the folder itself). Compared as samePath compares: in the
 * Windows form "/" and "\" alike and letter case not counting, so that a path
 * from a listing is found below the folder however the folder was written.
 */
export function componentsBelow(folder: string, path: string): string[] | undefined {
  const style = styleOfPair(folder, path);
  const base = splitPath(folder, style);
  const inside = splitPath(path, style);
  if (base.root !== inside.root || inside.components.length <= base.components.length) return undefined;
  if (!base.components.every((c, i) => sameName(c, inside.components[i], style))) return undefined;
  return inside.components.slice(base.components.length);
}
