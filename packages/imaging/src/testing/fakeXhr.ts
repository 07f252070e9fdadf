/** A stand-in XMLHttpRequest whose answers the test gives by hand. */
export class FakeXhr {
  static requests: FakeXhr[] = [];
  method = "";
  url = "";
  readyState = 0;
  status = 0;
  responseType = "";
  response: unknown = null;
  onprogress: ((e: Partial<ProgressEvent>) => void) | null = null;
  onreadystatechange: (() => void) | null = null;
  onerror: (() => void) | null = null;
  onabort: (() => void) | null = null;
  requestHeaders: Record<string, string> = {};
  responseHeaders: Record<string, string> = {};

  open(method: string, url: string): void {
    this.method = method;
    this.url = url;
    this.readyState = 1;
  }

  setRequestHeader(name: string, value: string): void {
    this.requestHeaders[name.toLowerCase()] = value;
  }

  getResponseHeader(name: string): string | null {
    return this.responseHeaders[name.toLowerCase()] ?? null;
  }

  /** The byte range asked for, as [first, last], or undefined for the whole file. */
  get range(): [number, number] | undefined {
    const match = /^bytes=(\d+)-(\d+)$/.exec(this.requestHeaders.range ?? "");
    return match ? [Number(match[1]), Number(match[2])] : undefined;
  }

  send(): void {
    FakeXhr.requests.push(this);
    if (FakeXhr.server) queueMicrotask(() => FakeXhr.server?.(this));
  }

  /** Answers every request as it is sent, when set. */
  static server: ((request: FakeXhr) => void) | undefined;

  /**
   * Serves files as the local file protocol does: the whole file with 200, a
   * range with 206, a range longer than a third of the file cut to `cut`
   * bytes; 404 for an unknown URL.
   */
  static serve(files: Map<string, Uint8Array>, cut = 409600): void {
    FakeXhr.server = (request) => {
      const body = files.get(request.url);
      if (!body) return request.respond(404, new Uint8Array(0));
      const range = request.range;
      if (!range) return request.respond(200, body);
      const [first, last] = [range[0], Math.min(range[1], body.length - 1)];
      let length = last - first + 1;
      if (length > Math.floor(body.length / 3)) length = Math.min(cut, body.length - first);
      request.responseHeaders["content-range"] = `bytes ${first}-${first + length - 1}/${body.length}`;
      request.respond(206, body.subarray(first, first + length));
    };
  }

  progress(loaded: number, total: number, lengthComputable: boolean): void {
    this.onprogress?.({ loaded, total, lengthComputable });
  }

  respond(status: number, body: Uint8Array): void {
    this.progress(body.length, body.length, true);
    this.status = status;
    this.response = body.buffer.slice(body.byteOffset, body.byteOffset + body.byteLength);
    this.readyState = 4;
    this.onreadystatechange?.();
  }

  networkError(): void {
    this.status = 0;
    this.readyState = 4;
    this.onreadystatechange?.();
    this.onerror?.();
  }

  /** Requests made so far for a URL. */
  static for(url: string): FakeXhr[] {
    return FakeXhr.requests.filter((r) => r.url === url);
  }
}

/** Lets pending promise callbacks run. */
export const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
