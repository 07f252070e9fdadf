import { describe, expect, it } from "vitest";
import { FramePool } from "./framePool";

describe("FramePool", () => {
  it("gives a kept buffer only for its own size, once", () => {
    const pool = new FramePool(100);
    const [a, b] = [new ArrayBuffer(40), new ArrayBuffer(24)];
    pool.give(a);
    pool.give(b);
    expect(pool.take(32)).toBeUndefined();
    expect(pool.take(24)).toBe(b);
    expect(pool.take(24)).toBeUndefined();
    expect(pool.take(40)).toBe(a);
    expect(pool.size()).toBe(0);
  });

  it.each([
    ["keeps the newest within its bytes, dropping the oldest", [40, 40, 40], [false, true, true], 80],
    ["ignores a detached buffer", [0, 40], [false, true], 40],
    ["ignores a buffer larger than it may keep", [120, 40], [false, true], 40],
  ])("%s", (_what, sizes, kept, bytes) => {
    const pool = new FramePool(100);
    const buffers = sizes.map((n) => new ArrayBuffer(n));
    for (const buffer of buffers) pool.give(buffer);
    expect(pool.size()).toBe(bytes);
    const taken = new Set<ArrayBuffer | undefined>();
    for (const n of new Set(sizes)) for (let t = pool.take(n); t; t = pool.take(n)) taken.add(t);
    expect(buffers.map((buffer) => taken.has(buffer))).toEqual(kept);
  });
});
