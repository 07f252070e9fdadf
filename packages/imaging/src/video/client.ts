// The page's side of the video worker: frame requests out, the worker's
// requests for file spans answered through the page's reader.
import type { RgbaFrame } from "./videoCodec";
import type { UrlSpanReader, VideoFileLayout } from "./videoFrames";
import type { FromVideoWorker, ToVideoWorker } from "./protocol";

export class VideoWorkerClient {
  private worker: Worker | undefined;
  private waiting = new Map<number, { resolve(frame: RgbaFrame): void; reject(error: Error): void }>();
  private nextId = 1;

  constructor(
    private readonly createWorker: () => Worker,
    private readonly wasmUrl: () => string,
    private readonly readSpan: UrlSpanReader,
  ) {}

  frame(layout: VideoFileLayout, index: number): Promise<RgbaFrame> {
    const worker = this.started();
    return new Promise<RgbaFrame>((resolve, reject) => {
      const id = this.nextId++;
      this.waiting.set(id, { resolve, reject });
      this.post(worker, { type: "frame", id, layout, index });
    });
  }

  /**
   * Hands a frame's buffer the page no longer uses back to the worker, which
   * fills it with a later frame; the buffer is detached here. Returns whether
   * it was handed over (not without a worker).
   */
  recycle(buffer: ArrayBuffer): boolean {
    const worker = this.worker;
    if (!worker || buffer.byteLength === 0) return false;
    this.post(worker, { type: "recycle", buffer }, [buffer]);
    return true;
  }

  private started(): Worker {
    if (this.worker) return this.worker;
    const worker = this.createWorker();
    worker.onmessage = (event: MessageEvent<FromVideoWorker>) => this.onMessage(worker, event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      this.failAll(worker, event.message || "The video worker failed");
    };
    this.post(worker, { type: "initialize", wasmUrl: this.wasmUrl() });
    this.worker = worker;
    return worker;
  }

  private onMessage(worker: Worker, message: FromVideoWorker): void {
    if (message.type === "read") {
      this.readSpan(message.url, message.start, message.length).then(
        (bytes) => {
          // The worker takes the bytes; a view into a larger buffer is copied first.
          const own = bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength ? bytes : bytes.slice();
          this.post(worker, { type: "read", id: message.id, bytes: own }, [own.buffer as ArrayBuffer]);
        },
        (e: unknown) =>
          this.post(worker, { type: "read", id: message.id, error: e instanceof Error ? e.message : "The file could not be read" }),
      );
      return;
    }
    const waiting = this.waiting.get(message.id);
    this.waiting.delete(message.id);
    if (!waiting) return;
    if (message.frame) waiting.resolve(message.frame);
    else waiting.reject(new Error(message.error ?? "The video frame could not be decoded"));
  }

  /** A worker that died fails what it had; the next request starts another. */
  private failAll(worker: Worker, reason: string): void {
    worker.terminate();
    if (this.worker === worker) this.worker = undefined;
    const all = [...this.waiting.values()];
    this.waiting.clear();
    for (const w of all) w.reject(new Error(reason));
  }

  private post(worker: Worker, message: ToVideoWorker, transfer: Transferable[] = []): void {
    worker.postMessage(message, transfer);
  }
}
