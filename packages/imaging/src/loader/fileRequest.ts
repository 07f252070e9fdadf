import { assetUrlToPath, hasFastReadBytes, isAssetUrl, parseContentRange, readBytesInPage } from "@zel/host";
import { EVENTS, events, triggerEvent } from "../events";

/** Bytes of a local file: `bytes` start at byte `start` of a file of `total` bytes. */
export interface FileBytes {
  bytes: Uint8Array;
  start: number;
  total: number;
}

/** Bytes asked of a file: from `start`, `length` of them. */
export interface ByteSpan {
  start: number;
  length: number;
}

/**
 * A local file read through the host's fast byte path, with the path the URL
 * names: the span (or the whole file) in one read, one progress event at the
 * end. Rejects with the host's Error (no such file, not a regular file, ...).
 * The buffer is the page's own, so a frame's bytes can be handed to a decode
 * worker without a copy.
 */
async function readThroughHost(url: string, imageId: string, span?: ByteSpan): Promise<FileBytes> {
  const start = span?.start ?? 0;
  const { bytes, size } = await readBytesInPage(assetUrlToPath(url), start, span?.length);
  const n = bytes.length;
  triggerEvent(events, EVENTS.IMAGE_LOAD_PROGRESS, { url, imageId, loaded: n, total: n, percentComplete: 100 });
  return { bytes, start, total: size };
}

/**
 * The one request the file loader makes, through the host's fast byte path
 * when the page has it and the URL is a local file's. Otherwise: a GET of the whole file, or of
 * `span`, as raw bytes. Progress is reported on the global bus. The whole
 * file succeeds only with status 200; a span with 206 and a Content-Range
 * that starts where it was asked (the answer may hold fewer bytes than asked)
 * or with 200 and the whole file (a server that ignores ranges). Anything else
 * rejects with the request itself.
 */
export function requestFileBytes(url: string, imageId: string, span?: ByteSpan): Promise<FileBytes> {
  if (isAssetUrl(url) && hasFastReadBytes()) return readThroughHost(url, imageId, span);
  return new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open("GET", url, true);
    xhr.responseType = "arraybuffer";
    if (span) xhr.setRequestHeader("Range", `bytes=${span.start}-${span.start + span.length - 1}`);
    xhr.onprogress = (e: ProgressEvent) => {
      const detail: Record<string, unknown> = { url, imageId, loaded: e.loaded, total: e.total };
      if (e.lengthComputable && e.total > 0) {
        detail.percentComplete = Math.round((e.loaded / e.total) * 100);
      }
      triggerEvent(events, EVENTS.IMAGE_LOAD_PROGRESS, detail);
    };
    let settled = false;
    const fail = () => {
      if (!settled) {
        settled = true;
        reject(xhr);
      }
    };
    const succeed = (answer: FileBytes) => {
      settled = true;
      resolve(answer);
    };
    xhr.onreadystatechange = () => {
      if (xhr.readyState !== 4 || settled) return;
      // A network error also reaches readyState 4, with status 0.
      if (!(xhr.response instanceof ArrayBuffer)) return fail();
      const bytes = new Uint8Array(xhr.response);
      if (xhr.status === 200) return succeed({ bytes, start: 0, total: bytes.length });
      const range = span && xhr.status === 206 ? parseContentRange(xhr.getResponseHeader("Content-Range")) : undefined;
      if (range && span && range.start === span.start && range.end - range.start + 1 === bytes.length) {
        return succeed({ bytes, start: range.start, total: range.total });
      }
      fail();
    };
    xhr.onerror = fail;
    xhr.onabort = fail;
    xhr.send();
  });
}

/**
 * The bytes of `span` (cut at the end of the file), asking again for whatever
 * an answer left out: the local file protocol shortens long ranges. A server
 * that ignores ranges answers with the whole file, which is handed back as it
 * is (`start` 0): callers find the span at `span.start - start`.
 */
export async function readFileSpan(url: string, imageId: string, span: ByteSpan): Promise<FileBytes> {
  const first = await requestFileBytes(url, imageId, span);
  const { total } = first;
  const end = Math.min(span.start + span.length, total);
  if (first.start + first.bytes.length >= end) return first;
  const out = new Uint8Array(end - span.start);
  out.set(first.bytes);
  let at = first.start + first.bytes.length;
  while (at < end) {
    const next = await requestFileBytes(url, imageId, { start: at, length: end - at });
    if (next.start !== at || next.bytes.length === 0 || next.total !== total) {
      throw new Error("The file changed while it was being read: " + url);
    }
    const take = Math.min(next.bytes.length, end - at);
    out.set(next.bytes.subarray(0, take), at - span.start);
    at += take;
  }
  return { bytes: out, start: span.start, total };
}
