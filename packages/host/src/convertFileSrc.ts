import type { OsType } from "./types";

const ASSET_ORIGIN = "asset://localhost";
/** On Windows the web view reaches the asset scheme through a request filter on https. */
const WINDOWS_ASSET_ORIGIN = "https://asset.localhost/";

let hostOsType: OsType | undefined;

/** Remembers the host's operating-system type once a call to Os.type has told it. */
export function rememberOsType(type: OsType): void {
  hostOsType = type;
}

/** Whether the local file URL takes its Windows form: the host said so, or the web view's user agent does. */
export function usesWindowsFileUrls(): boolean {
  if (hostOsType !== undefined) return hostOsType === "Windows_NT";
  return typeof navigator !== "undefined" && typeof navigator.userAgent === "string" && navigator.userAgent.includes("Windows");
}

/**
 * The local file URL of an absolute path: "asset://localhost" followed by the
 * path, or on Windows "https://asset.localhost/" followed by it (the web
 * engine turns its backslashes into slashes, which the host accepts as
 * separators). "%", "#" and "?" are percent-encoded so that the URL parser
 * keeps them in the path (unencoded, "#" would start a fragment, "?" a query
 * and "%41" would decode to another name). Everything else is left to the
 * web engine; the host percent-decodes the path.
 */
export function convertFileSrc(path: string, windows: boolean = usesWindowsFileUrls()): string {
  const encoded = path.replace(/[%#?]/g, (c) => "%" + c.charCodeAt(0).toString(16).toUpperCase());
  return (windows ? WINDOWS_ASSET_ORIGIN : ASSET_ORIGIN) + encoded;
}

export function parseContentRange(value: string | null | undefined): { start: number; end: number; total: number } | undefined {
  const match = /^\s*bytes\s+(\d+)-(\d+)\/(\d+)\s*$/i.exec(value ?? "");
  if (!match) return undefined;
  const [start, end, total] = [Number(match[1]), Number(match[2]), Number(match[3])];
  if (end < start || end >= total) return undefined;
  return { start, end, total };
}
