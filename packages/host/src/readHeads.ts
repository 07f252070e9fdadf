// Fs.readHeads: the first bytes of many files in one request to the host,
// answered in the request's order, each file with its bytes or its own error.

import { HostError } from "./hostError";
import type { FileHead } from "./types";

/** The most files one request may name, and the most bytes it may ask of each (the host's caps). */
export const MAX_HEAD_FILES = 256;
export const MAX_HEAD_BYTES_PER_FILE = 64 * 1024;

const REFUSAL = "failed to execute API: invalid args for readHeads: ";

const isWhole = (n: unknown): n is number => typeof n === "number" && Number.isSafeInteger(n) && n >= 0;

/** Why the host refuses a request whole, before it reads any file; undefined when it takes it. */
export function readHeadsRefusal(paths: unknown, length: unknown): string | undefined {
  if (!Array.isArray(paths) || paths.some((p) => typeof p !== "string")) return REFUSAL + "`paths` must be a list of strings";
  if (paths.length > MAX_HEAD_FILES) return REFUSAL + `at most ${MAX_HEAD_FILES} files in one request`;
  if (!isWhole(length)) return REFUSAL + "`length` must be a whole number of bytes";
  if (length > MAX_HEAD_BYTES_PER_FILE) return REFUSAL + `at most ${MAX_HEAD_BYTES_PER_FILE} bytes of each file`;
  return undefined;
}

/** A file's answer as the host sends it: base64 bytes and the size, or the error. */
export type WireHead = { size: number; bytes: string } | { error: string };

function fromBase64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** The page's heads from the host's answer; an answer of another shape rejects. */
export function headsFromWire(answer: unknown, count: number): FileHead[] {
  if (!Array.isArray(answer) || answer.length !== count) throw new HostError("unexpected answer from the host");
  return (answer as WireHead[]).map((head) => {
    if ("error" in head) return { error: String(head.error) };
    return { bytes: fromBase64(head.bytes), size: head.size };
  });
}
