/// <reference lib="webworker" />
// The video worker: owns the WebAssembly decoder and the open streams, and
// asks the page for the spans of the files it reads.
import { configureVideoWasm } from "./videoCodec";
import { VideoFrames } from "./videoFrames";
import type { FromVideoWorker, ToVideoWorker } from "./protocol";

const scope = self as unknown as DedicatedWorkerGlobalScope;
const reads = new Map<number, { resolve(bytes: Uint8Array): void; reject(error: Error): void }>();
let nextRead = 1;

function post(message: FromVideoWorker, transfer: Transferable[] = []): void {
  scope.postMessage(message, transfer);
}

const frames = new VideoFrames(
  (url, start, length) =>
    new Promise<Uint8Array>((resolve, reject) => {
      const id = nextRead++;
      reads.set(id, { resolve, reject });
      post({ type: "read", id, url, start, length });
    }),
);

scope.onmessage = async (event: MessageEvent<ToVideoWorker>) => {
  const message = event.data;
  if (message.type === "initialize") {
    configureVideoWasm({ url: message.wasmUrl });
  } else if (message.type === "recycle") {
    frames.recycle(message.buffer);
  } else if (message.type === "read") {
    const waiting = reads.get(message.id);
    reads.delete(message.id);
    if (message.bytes) waiting?.resolve(message.bytes);
    else waiting?.reject(new Error(message.error ?? "The file could not be read"));
  } else if (message.type === "frame") {
    try {
      const frame = await frames.frame(message.layout, message.index);
      post({ type: "frame", id: message.id, frame }, [frame.rgba.buffer as ArrayBuffer]);
    } catch (e) {
      post({ type: "frame", id: message.id, error: e instanceof Error ? e.message : String(e) });
    }
  }
};
