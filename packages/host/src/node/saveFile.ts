// Dialog.savePng as the native host answers it (host/src/core/services/save_file.cpp):
// the file name the dialog offers, the cap, and a write that leaves the
// chosen file whole or as it was.
import { randomBytes } from "node:crypto";
import { promises as fsp } from "node:fs";
import { HostError } from "../hostError";
import { SAVE_MAX_BYTES, SAVE_TOO_LARGE } from "../saveLimits";

/** What the save dialog starts with, as the host hands it to its back end. */
export interface SaveDialogOptions {
  suggestedName: string;
  typeName: string;
  extension: string;
}

const MAX_NAME_BYTES = 120;
const encoder = new TextEncoder();
const decoder = new TextDecoder();

/** Cuts `text` to at most `limit` UTF-8 bytes without splitting a character. */
function cutToBytes(text: string, limit: number): string {
  const bytes = encoder.encode(text);
  if (bytes.length <= limit) return text;
  let end = limit;
  while (end > 0 && (bytes[end] & 0xc0) === 0x80) end--;
  return decoder.decode(bytes.subarray(0, end));
}

const trimSpacesAndDots = (text: string) => text.replace(/^[ .]+|[ .]+$/g, "");

/**
 * The file name the dialog offers for `requested`: characters no file name
 * may hold on either system become "_", leading and trailing spaces and dots
 * go, a Windows device name gets a "_" before it, at most 120 bytes,
 * "imagen" for an empty name, ending in "." + extension.
 */
export function suggestedFileName(requested: string, extension: string): string {
  // eslint-disable-next-line no-control-regex -- control characters are among those replaced
  let name = requested.replace(/[\u0000-\u001f\u007f<>:"/\\|?*]/g, "_");
  const suffix = "." + extension;
  if (name.toLowerCase().endsWith(suffix.toLowerCase())) name = name.slice(0, -suffix.length);
  name = trimSpacesAndDots(cutToBytes(trimSpacesAndDots(name), MAX_NAME_BYTES - encoder.encode(suffix).length));
  if (name === "") name = "imagen";
  if (/^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\.|$)/i.test(name)) name = "_" + name;
  return name + suffix;
}

/** The temporary file beside `target` that the bytes go to first. */
function temporaryPathBeside(target: string): string {
  const cut = Math.max(target.lastIndexOf("/"), target.lastIndexOf("\\"));
  return `${target.slice(0, cut + 1)}.${target.slice(cut + 1)}.${randomBytes(8).toString("hex")}.part`;
}

/**
 * Writes `bytes` to a temporary file beside `target`, then renames it over
 * `target`; on failure the temporary file is removed and `target` is as it
 * was. `osError` turns a Node failure into the host's error.
 */
export async function saveWhole(target: string, bytes: Uint8Array, osError: (e: unknown) => HostError): Promise<void> {
  const temporary = temporaryPathBeside(target);
  let created = false;
  try {
    const handle = await fsp.open(temporary, "wx");
    created = true;
    try {
      await handle.writeFile(bytes);
      await handle.sync();
    } finally {
      await handle.close();
    }
    await fsp.rename(temporary, target);
  } catch (e) {
    if (created) await fsp.rm(temporary, { force: true });
    throw osError(e);
  }
}

/** The request's checks before the dialog shows: the bytes the host would take, or its refusal. */
export function checkSaveRequest(bytes: unknown): Uint8Array {
  if (!(bytes instanceof Uint8Array)) {
    throw new HostError("failed to execute API: invalid args for savePng: `bytes` must be base64 text");
  }
  if (bytes.length > SAVE_MAX_BYTES) throw new HostError(SAVE_TOO_LARGE);
  return bytes;
}
