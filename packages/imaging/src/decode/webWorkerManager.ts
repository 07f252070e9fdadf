/** The decode worker pool: workers made on demand, a priority queue, one task per worker at a time. */

export interface DecodeTaskConfiguration {
  initializeCodecsOnStartup?: boolean;
  usePDFJS?: boolean;
  strict?: boolean;
}

export interface WebWorkerManagerConfig {
  maxWebWorkers?: number;
  startWebWorkersOnDemand?: boolean;
  taskConfiguration?: { decodeTask?: DecodeTaskConfiguration };
}

/** What the pool needs of a worker; a real Worker satisfies it. */
export interface WorkerLike {
  postMessage(message: unknown, transfer?: Transferable[]): void;
  terminate(): void;
  onmessage: ((event: MessageEvent) => void) | null;
  onerror: ((event: ErrorEvent) => void) | null;
}

/** Messages from the page to a worker. */
export type ToWorker =
  | { type: "initialize"; config: WebWorkerManagerConfig; wasmUrls?: Record<string, string> }
  | { type: "task"; taskId: number; taskType: string; data: unknown }
  /** A buffer handed over only to be dropped there (see `discard`). */
  | { type: "discard"; buffer: ArrayBuffer };

/** Messages from a worker to the page. */
export type FromWorker =
  { type: "initialized" } | { type: "result"; taskId: number; result: unknown } | { type: "error"; taskId: number; message: string };

interface Task {
  taskId: number;
  taskType: string;
  data: unknown;
  priority: number;
  transferList: Transferable[];
  resolve(value: unknown): void;
  reject(error: Error): void;
}

interface PoolWorker {
  worker: WorkerLike;
  ready: boolean;
  task?: Task;
}

export const ALREADY_INITIALIZED = "WebWorkerManager already initialized";

export function defaultMaxWebWorkers(): number {
  const n = typeof navigator !== "undefined" ? navigator.hardwareConcurrency : undefined;
  return typeof n === "number" && n > 0 ? n : 1;
}

export class WebWorkerManager {
  private config: WebWorkerManagerConfig | undefined;
  private maxWebWorkers = 1;
  private workers: PoolWorker[] = [];
  private queue: Task[] = [];
  private nextTaskId = 1;
  private completed = 0;

  constructor(
    private createWorker?: () => WorkerLike,
    private wasmUrls?: () => Record<string, string>,
  ) {}

  /** Sets the worker factory (the page's bundled decode worker) before the first task. */
  setWorkerFactory(createWorker: () => WorkerLike, wasmUrls?: () => Record<string, string>): void {
    this.createWorker = createWorker;
    this.wasmUrls = wasmUrls;
  }

  get isInitialized(): boolean {
    return this.config !== undefined;
  }

  initialize(config: WebWorkerManagerConfig = {}): void {
    if (this.config) throw new Error(ALREADY_INITIALIZED);
    this.config = config;
    this.maxWebWorkers = config.maxWebWorkers && config.maxWebWorkers > 0 ? Math.floor(config.maxWebWorkers) : defaultMaxWebWorkers();
    if (config.startWebWorkersOnDemand === false) {
      while (this.workers.length < this.maxWebWorkers) this.spawn();
    }
  }

  /**
   * Starts one worker now when none has started, so that the first frame
   * does not wait for a worker to start (its script parsed and compiled, some
   * 100 ms on a busy machine). A worker that cannot start is left to the first task to report.
   */
  startOne(): void {
    if (!this.config || this.workers.length > 0) return;
    try {
      this.spawn();
    } catch {
      // addTask's dispatch tries again and fails the task with the reason
    }
  }

  /**
   * Queue a task. Higher priorities run first, equal ones in arrival order.
   * `data` is copied to the worker, except the buffers in `transferList`.
   */
  addTask<T>(taskType: string, data: unknown, priority = 0, transferList: Transferable[] = []): Promise<T> {
    if (!this.config) return Promise.reject(new Error("WebWorkerManager is not initialized"));
    return new Promise<T>((resolve, reject) => {
      const task: Task = {
        taskId: this.nextTaskId++,
        taskType,
        data,
        priority,
        transferList,
        resolve: resolve as (v: unknown) => void,
        reject,
      };
      let at = this.queue.length;
      while (at > 0 && this.queue[at - 1].priority < priority) at--;
      this.queue.splice(at, 0, task);
      this.dispatch();
    });
  }

  /**
   * Hands `buffer` to a started worker, which drops it: the buffer is
   * detached here at once and its memory goes with the worker's next
   * collection, which comes soon in a heap that small, where the page's own
   * would wait until its much larger heap had grown by a good part. False
   * when no worker has started (then nothing happened).
   */
  discard(buffer: ArrayBuffer): boolean {
    const w = this.workers.find((candidate) => candidate.ready);
    if (!w) return false;
    const message: ToWorker = { type: "discard", buffer };
    try {
      w.worker.postMessage(message, [buffer]);
      return true;
    } catch {
      return false;
    }
  }

  getStatistics() {
    return {
      maxWebWorkers: this.maxWebWorkers,
      numWorkers: this.workers.length,
      numTasksQueued: this.queue.length,
      numTasksExecuting: this.workers.filter((w) => w.task).length,
      numTasksCompleted: this.completed,
    };
  }

  private spawn(): void {
    if (!this.createWorker) throw new Error("no decode worker available in this environment");
    const worker = this.createWorker();
    const entry: PoolWorker = { worker, ready: false };
    this.workers.push(entry);
    worker.onmessage = (event) => this.onMessage(entry, event.data as FromWorker);
    worker.onerror = (event) => {
      event.preventDefault?.();
      this.onWorkerFailed(entry, event.message || "decode worker failed");
    };
    const message: ToWorker = { type: "initialize", config: this.config ?? {}, wasmUrls: this.wasmUrls?.() };
    worker.postMessage(message);
  }

  private dispatch(): void {
    for (const w of this.workers) {
      if (this.queue.length === 0) return;
      if (w.ready && !w.task) this.run(w, this.queue.shift()!);
    }
    if (this.queue.length === 0) return;
    // Tasks wait and no worker is free: add one while the pool is below its bound
    // and the workers already starting cannot take every waiting task.
    const starting = this.workers.filter((w) => !w.ready).length;
    if (starting < this.queue.length && this.workers.length < this.maxWebWorkers) {
      try {
        this.spawn();
      } catch (e) {
        this.failQueue(e instanceof Error ? e : new Error(String(e)));
      }
    }
  }

  private run(w: PoolWorker, task: Task): void {
    w.task = task;
    const message: ToWorker = { type: "task", taskId: task.taskId, taskType: task.taskType, data: task.data };
    try {
      w.worker.postMessage(message, task.transferList);
    } catch (e) {
      w.task = undefined;
      task.reject(e instanceof Error ? e : new Error(String(e)));
      this.dispatch();
    }
  }

  private onMessage(w: PoolWorker, message: FromWorker): void {
    if (message.type === "initialized") {
      w.ready = true;
    } else if (w.task && message.taskId === w.task.taskId) {
      const task = w.task;
      w.task = undefined;
      this.completed++;
      if (message.type === "result") task.resolve(message.result);
      else task.reject(new Error(message.message));
    }
    this.dispatch();
  }

  /** A worker that died (script error, out of memory) fails its task and is replaced on demand. */
  private onWorkerFailed(w: PoolWorker, reason: string): void {
    const i = this.workers.indexOf(w);
    if (i >= 0) this.workers.splice(i, 1);
    try {
      w.worker.terminate();
    } catch {
      /* already gone */
    }
    if (w.task) w.task.reject(new Error(reason));
    else if (!w.ready && this.workers.length === 0) {
      // The worker could not even start: nothing would ever take the queue.
      this.failQueue(new Error(reason));
      return;
    }
    this.dispatch();
  }

  private failQueue(error: Error): void {
    const tasks = this.queue.splice(0);
    for (const t of tasks) t.reject(error);
  }
}

/** The page's pool. initCornerstone initialises it once. */
export const webWorkerManager = new WebWorkerManager();
