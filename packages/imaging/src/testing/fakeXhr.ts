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

  open(method: string, url: string): void {
    this.method = method;
    this.url = url;
    this.readyState = 1;
  }

  send(): void {
    FakeXhr.requests.push(this);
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
