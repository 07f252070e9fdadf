/**
 * GET `url` and hand the response body to `callback` as raw bytes, whatever
 * the status. A request that fails without any answer (transport error,
 * refused scheme) hands back an empty buffer, so the caller always gets
 * exactly one call.
 */
export function getFileBlobUsingURL(url: string, callback: (body: ArrayBuffer) => void): void {
  let done = false;
  const finish = (body: ArrayBuffer) => {
    if (done) return;
    done = true;
    callback(body);
  };

  if (typeof XMLHttpRequest !== "undefined") {
    const xhr = new XMLHttpRequest();
    xhr.open("GET", url, true);
    xhr.responseType = "arraybuffer";
    xhr.onload = () => finish(xhr.response instanceof ArrayBuffer ? xhr.response : new ArrayBuffer(0));
    xhr.onerror = () => finish(new ArrayBuffer(0));
    xhr.onabort = () => finish(new ArrayBuffer(0));
    xhr.ontimeout = () => finish(new ArrayBuffer(0));
    try {
      xhr.send();
    } catch {
      finish(new ArrayBuffer(0));
    }
    return;
  }

  fetch(url)
    .then((response) => response.arrayBuffer())
    .then(finish, () => finish(new ArrayBuffer(0)));
}
