import { describe, expect, it } from "vitest";
import { EncapsulatedStream, NOT_ENCAPSULATED } from "./encapsulatedStream";

const item = (value: Uint8Array, tag = [0xfe, 0xff, 0x00, 0xe0]) => {
  const out = new Uint8Array(8 + value.length);
  out.set(tag);
  new DataView(out.buffer).setUint32(4, value.length, true);
  out.set(value, 8);
  return out;
};
const delimiter = new Uint8Array([0xfe, 0xff, 0xdd, 0xe0, 0, 0, 0, 0]);
const concat = (...parts: Uint8Array[]) => {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
};
const bytes = (n: number, seed: number) => Uint8Array.from({ length: n }, (_, i) => (i * 31 + seed) & 0xff);

/** A file: 20 bytes before Pixel Data's value, then the given items. */
function file(items: Uint8Array[]) {
  const before = bytes(20, 99);
  const whole = concat(before, ...items);
  const reads: Array<[number, number]> = [];
  const read = async (start: number, length: number) => {
    reads.push([start, length]);
    return whole.slice(start, start + length);
  };
  return { whole, read, reads, offset: before.length };
}

describe("EncapsulatedStream", () => {
  const fragments = [bytes(10, 1), bytes(2, 2), bytes(30, 3), bytes(0, 4), bytes(16, 5)];
  const stream = concat(...fragments);

  it.each([
    ["chunks larger than the file", 1 << 20],
    ["item headers split across chunks", 13],
    ["chunks smaller than an item header", 5],
  ])("joins the fragments after the offset table (%s)", async (_label, chunk) => {
    const f = file([item(bytes(8, 0)), ...fragments.map((v) => item(v)), delimiter]);
    const s = new EncapsulatedStream(f.read, f.offset, f.whole.length, chunk);
    expect(await s.length()).toBe(stream.length);
    for (const [offset, length] of [
      [0, stream.length],
      [9, 5],
      [40, 100],
      [stream.length, 4],
    ]) {
      expect(await s.readStream(offset, length)).toEqual(stream.subarray(offset, offset + length));
    }
  });

  it("reads the stream's start without reading the rest of the file", async () => {
    const big = bytes(4000, 7);
    const f = file([item(new Uint8Array(0)), item(big), delimiter]);
    const s = new EncapsulatedStream(f.read, f.offset, f.whole.length, 64);
    expect(await s.readStream(0, 16)).toEqual(big.subarray(0, 16));
    expect(f.reads.reduce((n, [, length]) => n + length, 0)).toBeLessThan(200);
    expect(s.knownLength).toBeUndefined();
  });

  it("maps a stream in fragments larger than a chunk by their headers alone", async () => {
    const large = Array.from({ length: 20 }, (_, i) => bytes(1000, i));
    const f = file([item(new Uint8Array(0)), ...large.map((v) => item(v)), delimiter]);
    const s = new EncapsulatedStream(f.read, f.offset, f.whole.length, 64);
    expect(await s.length()).toBe(20 * 1000);
    expect(f.reads.reduce((n, [, length]) => n + length, 0)).toBeLessThan(64 * 2 + 21 * 8);
    expect(await s.readStream(5 * 1000 - 3, 6)).toEqual(concat(large[4].subarray(997), large[5].subarray(0, 3)));
  });

  it("a file that ends without the delimiter, or inside a fragment, gives what is there", async () => {
    const f = file([item(new Uint8Array(0)), item(bytes(10, 1)), item(bytes(10, 2))]);
    const cut = f.whole.length - 4;
    const s = new EncapsulatedStream(f.read, f.offset, cut);
    expect(await s.length()).toBe(16);
  });

  it("pixel data that is not items fails", async () => {
    const f = file([item(new Uint8Array(0)), item(bytes(4, 1), [0x10, 0x00, 0x10, 0x00])]);
    const s = new EncapsulatedStream(f.read, f.offset, f.whole.length);
    await expect(s.length()).rejects.toThrow(NOT_ENCAPSULATED);
  });
});
