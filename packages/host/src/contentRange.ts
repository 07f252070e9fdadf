import type { ContentRange } from "./types";

/**
 * The "Content-Range" of a 206 answer ("bytes 0-99/1000"), or undefined when
 * the header is missing, has another form or names an impossible span.
 */
export function parseContentRange(value: string | null | undefined): ContentRange | undefined {
  const match = /^\s*bytes\s+(\d+)-(\d+)\/(\d+)\s*$/i.exec(value ?? "");
  if (!match) return undefined;
  const [start, end, total] = [Number(match[1]), Number(match[2]), Number(match[3])];
  if (end < start || end >= total) return undefined;
  return { start, end, total };
}
