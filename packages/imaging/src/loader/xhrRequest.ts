import { EVENTS, events, triggerEvent } from "../events";

/**
 * One GET of the whole file as raw bytes. Progress is reported on the global
 * bus; only status 200 succeeds (a 206 partial answer is a failure, since the
 * loader needs the whole file). Failures reject with the request itself.
 */
export function xhrRequest(url: string, imageId: string): Promise<ArrayBuffer> {
  return new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open("GET", url, true);
    xhr.responseType = "arraybuffer";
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
    xhr.onreadystatechange = () => {
      if (xhr.readyState !== 4 || settled) return;
      // A network error also reaches readyState 4, with status 0.
      if (xhr.status === 200 && xhr.response instanceof ArrayBuffer) {
        settled = true;
        resolve(xhr.response);
      } else {
        fail();
      }
    };
    xhr.onerror = fail;
    xhr.onabort = fail;
    xhr.send();
  });
}
