// The read-ahead owner driven directly with a loader whose loads finish when a step says so.
import { describe, expect, it } from "vitest";
import { READ_AHEAD_BYTES, READ_AHEAD_IMAGES, ReadAhead, type ReadAheadSource } from "./readAhead";

type Step = { want: ReadAheadSource; keys: number[]; bytes?: number } | { show: number } | { settle: number; fail?: true } | { cancel: true };

/** Runs the steps; answers every load started (in order) and what still waits to start. */
async function run(steps: Step[], loaded: number[] = []) {
  const started: number[] = [];
  const pending = new Map<number, { resolve: () => void; reject: () => void }>();
  const kept = new Set(loaded);
  const owner = new ReadAhead<number, void>({
    load: (key) =>
      new Promise<void>((resolve, reject) => {
        started.push(key);
        pending.set(key, {
          resolve: () => {
            kept.add(key);
            resolve();
          },
          reject: () => reject(new Error("broken file")),
        });
      }),
    isLoaded: (key) => kept.has(key),
  });
  for (const step of steps) {
    if ("want" in step) owner.want(step.want, step.keys, step.bytes);
    else if ("show" in step) void owner.show(step.show);
    else if ("cancel" in step) owner.cancel();
    else {
      const load = pending.get(step.settle)!;
      pending.delete(step.settle);
      if (step.fail) load.reject();
      else load.resolve();
      // The owner hears of the settled load a few microtasks later.
      for (let i = 0; i < 3; i++) await Promise.resolve();
    }
  }
  return { started, waiting: [...owner.waiting()] };
}

const range = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

describe("images loaded ahead", () => {
  it("are kept from the cache's next drops each time the needs change, the nearest last, within the budget", () => {
    const kept: number[] = [];
    const loaded = new Set([2, 4, 5, 40]);
    const owner = new ReadAhead<number, void>({
      load: () => new Promise<void>(() => undefined),
      isLoaded: (key) => loaded.has(key),
      keep: (key) => kept.push(key),
    });
    owner.want("cine", [...range(1, READ_AHEAD_IMAGES), 40]);
    expect(kept).toEqual([5, 4, 2]);
    owner.want("cine", [4, 5, 6]);
    expect(kept).toEqual([5, 4, 2, 5, 4]);
  });
});

describe("read-ahead priorities", () => {
  it.each<{ name: string; steps: Step[]; loaded?: number[]; started: number[]; waiting: number[] }>([
    {
      name: "scroll alone: two at a time, nearest first",
      steps: [{ want: "scroll", keys: [1, 2, 3, 4] }],
      started: [1, 2],
      waiting: [3, 4],
    },
    {
      name: "the loop's next images go before the scroll's, each once, four at a time",
      steps: [
        { want: "scroll", keys: [11, 12, 13] },
        { want: "cine", keys: [12, 20, 21, 22, 23] },
      ],
      started: [11, 12, 20, 21],
      waiting: [22, 23, 13],
    },
    {
      name: "the image about to be shown starts at once, even with every place taken",
      steps: [{ want: "cine", keys: [1, 2, 3, 4, 5, 6] }, { show: 9 }],
      started: [1, 2, 3, 4, 9],
      waiting: [5, 6],
    },
    {
      name: "the image about to be shown leaves the queue rather than being loaded twice",
      steps: [{ want: "scroll", keys: [1, 2, 3, 4] }, { show: 3 }, { show: 1 }, { settle: 2 }],
      started: [1, 2, 3, 4],
      waiting: [],
    },
    {
      name: "a freed place goes to the next wanted image",
      steps: [{ want: "scroll", keys: [1, 2, 3, 4] }, { settle: 2 }],
      started: [1, 2, 3],
      waiting: [4],
    },
    {
      name: "images already loaded are skipped but count within the budget",
      steps: [{ want: "cine", keys: range(1, 40) }],
      loaded: range(1, 28),
      started: [29, 30],
      waiting: [],
    },
    {
      name: "one count for every source: the loop's images fill it before the scroll's",
      steps: [
        { want: "cine", keys: range(100, 100 + READ_AHEAD_IMAGES - 2) },
        { want: "scroll", keys: [1, 2, 3] },
      ],
      loaded: range(100, 100 + READ_AHEAD_IMAGES - 2),
      started: [1],
      waiting: [],
    },
    {
      name: "one byte budget: large images, few ahead",
      steps: [{ want: "scroll", keys: [1, 2, 3, 4], bytes: READ_AHEAD_BYTES / 3 }],
      started: [1, 2],
      waiting: [3],
    },
    {
      name: "an image larger than the budget: none ahead",
      steps: [{ want: "cine", keys: [1, 2], bytes: READ_AHEAD_BYTES + 1 }, { show: 7 }],
      started: [7],
      waiting: [],
    },
  ])("$name", async ({ steps, loaded, started, waiting }) => {
    expect(await run(steps, loaded)).toEqual({ started, waiting });
  });
});

describe("read-ahead cancellation", () => {
  it.each<{ name: string; steps: Step[]; started: number[]; waiting: number[] }>([
    {
      name: "a jump replaces what the scroll wanted; loads running finish and are not asked again",
      steps: [{ want: "scroll", keys: [11, 12, 13, 14] }, { want: "scroll", keys: [51, 12, 53] }, { settle: 11 }, { settle: 12 }],
      started: [11, 12, 51, 53],
      waiting: [],
    },
    {
      name: "cancelled (the stack changed): nothing waiting starts when a place frees",
      steps: [{ want: "cine", keys: [1, 2, 3, 4, 5, 6] }, { cancel: true }, { settle: 1 }, { settle: 2 }],
      started: [1, 2, 3, 4],
      waiting: [],
    },
    {
      name: "the loop stopped: the scroll's images are served two at a time again",
      steps: [
        { want: "cine", keys: [1, 2, 3, 4] },
        { want: "scroll", keys: [1, 2, 5, 6, 7, 8] },
        { want: "cine", keys: [] },
        { settle: 1 },
        { settle: 2 },
        { settle: 3 },
      ],
      started: [1, 2, 3, 4, 5],
      waiting: [6, 7, 8],
    },
    {
      name: "a failed load is not asked for again by another source's change, only when wanted anew",
      steps: [
        { want: "cine", keys: [1, 2] },
        { settle: 1, fail: true },
        { want: "scroll", keys: [3] },
        { settle: 2 },
        { settle: 3 },
        { want: "cine", keys: [1] },
      ],
      started: [1, 2, 3, 1],
      waiting: [],
    },
  ])("$name", async ({ steps, started, waiting }) => {
    expect(await run(steps)).toEqual({ started, waiting });
  });

  it("the image about to be shown joins its load ahead and gets its result", async () => {
    let loads = 0;
    const owner = new ReadAhead<string, string>({ load: async (key) => (loads++, "image " + key) });
    owner.want("scroll", ["a", "b"]);
    await expect(owner.show("b")).resolves.toBe("image b");
    expect(loads).toBe(2);
  });
});
