import { describe, expect, it } from "vitest";
import { VideoWorkerClient } from "./client";
import type { ToVideoWorker } from "./protocol";

/** A worker that records what the page posts to it. */
class PostedTo {
  posted: Array<{ message: ToVideoWorker; transfer: Transferable[] }> = [];
  onmessage: unknown;
  onerror: unknown;
  postMessage(message: ToVideoWorker, transfer: Transferable[] = []) {
    this.posted.push({ message, transfer });
  }
  terminate() {}
}

describe("VideoWorkerClient", () => {
  it("hands a frame's buffer back to its worker by transfer, and keeps it while there is no worker", () => {
    const worker = new PostedTo();
    const client = new VideoWorkerClient(
      () => worker as unknown as Worker,
      () => "zel://localhost/zelvideo.wasm",
      async () => new Uint8Array(0),
    );
    expect(client.recycle(new ArrayBuffer(8))).toBe(false);
    void client.frame({ url: "zel://localhost/a.dcm", pixelDataOffset: 0, fileSize: 8 }, 0);
    const buffer = new ArrayBuffer(8);
    expect(client.recycle(buffer)).toBe(true);
    expect(worker.posted.map((p) => p.message.type)).toEqual(["initialize", "frame", "recycle"]);
    expect(worker.posted[2]).toEqual({ message: { type: "recycle", buffer }, transfer: [buffer] });
  });
});
