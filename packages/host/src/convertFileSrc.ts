const ASSET_ORIGIN = "asset://localhost";

/**
 * The local file URL of an absolute path. "%", "#" and "?" are percent-encoded
 * so that the URL parser keeps them in the path (unencoded, "#" would start a
 * fragment, "?" a query and "%41" would decode to another name). Everything
 * else is left to the web engine; the host percent-decodes the path.
 */
export function convertFileSrc(path: string): string {
  return ASSET_ORIGIN + path.replace(/[%#?]/g, (c) => "%" + c.charCodeAt(0).toString(16).toUpperCase());
}

export function parseContentRange(value: string | null | undefined): { start: number; end: number; total: number } | undefined {
  const match = /^\s*bytes\s+(\d+)-(\d+)\/(\d+)\s*$/i.exec(value ?? "");
  if (!match) return undefined;
  const [start, end, total] = [Number(match[1]), Number(match[2]), Number(match[3])];
  if (end < start || end >= total) return undefined;
  return { start, end, total };
}
