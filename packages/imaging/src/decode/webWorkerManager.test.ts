import fs from "node:fs";
import path from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ALREADY_INITIALIZED, defaultMaxWebWorkers, WebWorkerManager } from "./webWorkerManager";
import type { FromWorker, ToWorker, WorkerLike } from "./webWorkerManager";
import { getFrameBytes, getFrameInfo } from "./frames";
import { corpusDir, readDicom } from "./testSupport";
import type { DecodedFrame } from "./types";

/** A worker whose replies the test gives by hand. */
class FakeWorker implements WorkerLike {
  static all: FakeWorker[] = [];
  received: { message: ToWorker; transfer?: Transferable[] }[] = [];
  onmessage: ((event: MessageEvent) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  terminated = false;
  constructor() {
    FakeWorker.all.push(this);
  }
  postMessage(message: unknown, transfer?: Transferable[]) {
    this.received.push({ message: message as ToWorker, transfer });
  }
  terminate() {
    this.terminated = true;
  }
  send(message: FromWorker) {
    this.onmessage?.({ data: message } as MessageEvent);
  }
  tasks() {
    return this.received.map((r) => r.message).filter((m): m is Extract<ToWorker, { type: "task" }> => m.type === "task");
  }
  /** Answer the task it is running. */
  finish(result: unknown = "ok") {
    const t = this.tasks().at(-1)!;
    this.send({ type: "result", taskId: t.taskId, result });
  }
}

function pool(max: number) {
  FakeWorker.all = [];
  const m = new WebWorkerManager(() => new FakeWorker());
  m.initialize({ maxWebWorkers: max, startWebWorkersOnDemand: true, taskConfiguration: { decodeTask: { strict: false } } });
  return m;
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("webWorkerManager", () => {
  it("starts one worker ahead of the first task, once, and gives that task to it", async () => {
    FakeWorker.all = [];
    const m = new WebWorkerManager(() => new FakeWorker());
    m.startOne(); // not initialised: nothing starts
    expect(FakeWorker.all).toHaveLength(0);
    m.initialize({ maxWebWorkers: 4, startWebWorkersOnDemand: true });
    m.startOne();
    m.startOne();
    expect(FakeWorker.all).toHaveLength(1);
    const [worker] = FakeWorker.all;
    worker.send({ type: "initialized" });
    const result = m.addTask("decodeTask", { n: 1 });
    expect(FakeWorker.all).toHaveLength(1);
    expect(worker.tasks()).toHaveLength(1);
    worker.finish("done");
    await expect(result).resolves.toBe("done");
  });

  it("can be initialised only once", () => {
    const m = new WebWorkerManager(() => new FakeWorker());
    m.initialize({});
    expect(() => m.initialize({})).toThrow(new Error(ALREADY_INITIALIZED));
  });

  it("takes its default size from hardwareConcurrency, 1 when the web view reports none", () => {
    vi.stubGlobal("navigator", { hardwareConcurrency: 6 });
    expect(defaultMaxWebWorkers()).toBe(6);
    vi.stubGlobal("navigator", {});
    expect(defaultMaxWebWorkers()).toBe(1);
    vi.stubGlobal("navigator", { hardwareConcurrency: 0 });
    expect(defaultMaxWebWorkers()).toBe(1);
  });

  it("creates workers only when work is queued, never more than maxWebWorkers, each configured first", async () => {
    const m = pool(2);
    expect(FakeWorker.all).toHaveLength(0);
    const results = [1, 2, 3, 4].map((i) => m.addTask("decodeTask", { i }));
    expect(FakeWorker.all).toHaveLength(2);
    for (const w of FakeWorker.all) {
      expect(w.received[0].message).toMatchObject({ type: "initialize", config: { maxWebWorkers: 2 } });
      expect(w.tasks()).toHaveLength(0); // nothing before it says it is ready
      w.send({ type: "initialized" });
    }
    expect(FakeWorker.all.map((w) => w.tasks().length)).toEqual([1, 1]);
    FakeWorker.all[0].finish("a");
    FakeWorker.all[1].finish("b");
    FakeWorker.all[0].finish("c");
    FakeWorker.all[1].finish("d");
    await expect(Promise.all(results)).resolves.toEqual(["a", "b", "c", "d"]);
    expect(FakeWorker.all).toHaveLength(2);
    expect(m.getStatistics()).toMatchObject({ numWorkers: 2, numTasksQueued: 0, numTasksCompleted: 4 });
  });

  it("runs higher priorities first and equal priorities in arrival order", async () => {
    const m = pool(1);
    const order: string[] = [];
    const add = (name: string, priority: number) => m.addTask("decodeTask", { name }, priority).then(() => order.push(name));
    const all = [add("a", 0), add("b", 0), add("c", 5), add("d", 0), add("e", 5), add("f", -1)];
    const w = FakeWorker.all[0];
    w.send({ type: "initialized" });
    for (let i = 0; i < 6; i++) w.finish();
    await Promise.all(all);
    expect(w.tasks().map((t) => (t.data as { name: string }).name)).toEqual(["c", "e", "a", "b", "d", "f"]);
    expect(order).toEqual(["c", "e", "a", "b", "d", "f"]);
  });

  it("copies task data unless buffers are named for transfer", () => {
    const m = pool(1);
    const frame = new Uint8Array(4);
    m.addTask("decodeTask", { frame });
    FakeWorker.all[0].send({ type: "initialized" });
    expect(FakeWorker.all[0].received[1].transfer).toEqual([]);
  });

  it("hands a buffer to be discarded to a started worker only, as a transfer", () => {
    const m = pool(1);
    expect(m.discard(new ArrayBuffer(8))).toBe(false); // no worker yet: none is started for it
    expect(FakeWorker.all).toHaveLength(0);
    m.addTask("decodeTask", {});
    const w = FakeWorker.all[0];
    expect(m.discard(new ArrayBuffer(8))).toBe(false); // started, not ready
    w.send({ type: "initialized" });
    const buffer = new ArrayBuffer(8);
    expect(m.discard(buffer)).toBe(true); // a busy worker takes it after its task
    expect(w.received.at(-1)).toEqual({ message: { type: "discard", buffer }, transfer: [buffer] });
    expect(w.tasks()).toHaveLength(1);
  });

  it("rejects a task with the worker's message and keeps serving", async () => {
    const m = pool(1);
    const failing = m.addTask("decodeTask", {});
    const next = m.addTask("decodeTask", {});
    const w = FakeWorker.all[0];
    w.send({ type: "initialized" });
    w.send({ type: "error", taskId: w.tasks()[0].taskId, message: "unsupported pixel format for RLE" });
    await expect(failing).rejects.toThrow(new Error("unsupported pixel format for RLE"));
    w.finish("fine");
    await expect(next).resolves.toBe("fine");
  });

  it("fails the running task of a worker that dies and replaces the worker for the rest", async () => {
    const m = pool(1);
    const lost = m.addTask("decodeTask", {});
    const later = m.addTask("decodeTask", {});
    const first = FakeWorker.all[0];
    first.send({ type: "initialized" });
    first.onerror?.({ message: "out of memory", preventDefault() {} } as ErrorEvent);
    await expect(lost).rejects.toThrow("out of memory");
    expect(first.terminated).toBe(true);
    const second = FakeWorker.all[1];
    expect(second).toBeDefined();
    second.send({ type: "initialized" });
    second.finish("done");
    await expect(later).resolves.toBe("done");
  });

  it("fails queued work instead of hanging when a worker cannot start at all", async () => {
    const m = pool(1);
    const task = m.addTask("decodeTask", {});
    FakeWorker.all[0].onerror?.({ message: "script blocked", preventDefault() {} } as ErrorEvent);
    await expect(task).rejects.toThrow("script blocked");
  });

  it("refuses work before it is initialised", async () => {
    await expect(new WebWorkerManager(() => new FakeWorker()).addTask("decodeTask", {})).rejects.toThrow(/not initialized/);
  });
});

describe("the decode worker script behind the pool", () => {
  it("decodes a corpus frame and transfers the pixels back", async () => {
    // Run the real worker module in this thread: its `self` is a stand-in scope
    // whose postMessage feeds the pool, like a dedicated worker would.
    const transfers: Transferable[][] = [];
    let toPage: ((e: MessageEvent) => void) | null = null;
    const scope = {
      onmessage: null as ((e: MessageEvent) => void) | null,
      postMessage(message: unknown, transfer: Transferable[] = []) {
        transfers.push(transfer);
        queueMicrotask(() => toPage?.({ data: structuredClone(message, { transfer }) } as MessageEvent));
      },
    };
    vi.stubGlobal("self", scope);
    vi.resetModules();
    await import("./decode.worker");
    const bridge: WorkerLike = {
      set onmessage(f) {
        toPage = f;
      },
      get onmessage() {
        return toPage;
      },
      onerror: null,
      postMessage(message) {
        queueMicrotask(() => scope.onmessage?.({ data: structuredClone(message) } as MessageEvent));
      },
      terminate() {},
    };
    const m = new WebWorkerManager(() => bridge);
    m.initialize({ maxWebWorkers: 1, taskConfiguration: { decodeTask: { initializeCodecsOnStartup: false } } });

    const ts = path.join(corpusDir(), "ts");
    const ds = readDicom(path.join(ts, "gray16_jpegls_lossless.dcm"));
    const decoded = await m.addTask<DecodedFrame>("decodeTask", {
      transferSyntaxUid: "1.2.840.10008.1.2.4.80",
      frameBytes: getFrameBytes(ds, 0),
      info: getFrameInfo(ds),
    });
    const reference = new Int16Array(new Uint8Array(fs.readFileSync(path.join(ts, "gray16_jpegls_lossless.pixels.raw"))).buffer);
    expect(decoded.pixelData).toBeInstanceOf(Int16Array);
    expect(Array.from(decoded.pixelData)).toEqual(Array.from(reference));
    const resultTransfer = transfers.find((t) => t.length > 0);
    expect(resultTransfer?.[0]).toBeInstanceOf(ArrayBuffer);

    const unknown = m.addTask("decodeTask", {
      transferSyntaxUid: "1.2.840.10008.1.2.5",
      frameBytes: new Uint8Array(70),
      info: { ...getFrameInfo(ds), bitsAllocated: 32 },
    });
    await expect(unknown).rejects.toThrow(new Error("unsupported pixel format for RLE"));
  });
});
