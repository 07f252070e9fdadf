import { deflateRawSync } from "node:zlib";
import { describe, expect, it } from "vitest";
import { InflateError, inflateRaw } from "./inflate";

describe("inflateRaw", () => {
  // Values that hardly deflate, so that the stream spans several of the pieces it is fed in.
  let seed = 3;
  const noise = new Uint8Array(300_000).map(() => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) >>> 24);
  const deflated = new Uint8Array(deflateRawSync(noise));

  it("inflates a stream fed in pieces, with or without a padding byte after it", () => {
    expect(deflated.length).toBeGreaterThan(4 * 64 * 1024);
    expect(inflateRaw(deflated, "The stream", noise.length)).toEqual(noise);
    const padded = new Uint8Array(deflated.length + 1);
    padded.set(deflated);
    expect(inflateRaw(padded, "The stream", noise.length)).toEqual(noise);
  });

  it.each([
    ["cut short", deflated.subarray(0, 100_000), "The stream cannot be inflated: unexpected EOF"],
    ["not deflate", new Uint8Array(16).fill(0xff), "The stream cannot be inflated: invalid block type"],
    ["empty", new Uint8Array(0), "The stream cannot be inflated: the stream is empty"],
    ["inflating past its limit", deflated, `The stream cannot be inflated: it inflates to more than ${noise.length - 1} bytes`],
  ])("fails on a stream %s", (_what, stream, message) => {
    expect(() => inflateRaw(stream, "The stream", noise.length - 1)).toThrow(
      new InflateError("The stream", message.split(": ").slice(1).join(": ")),
    );
  });

  it("fails on a stream that inflates a thousandfold past its limit", () => {
    // 64 MiB of zeros in some 64 KiB.
    const bomb = new Uint8Array(deflateRawSync(new Uint8Array(64 * 1024 * 1024)));
    expect(() => inflateRaw(bomb, "The stream", 1024 * 1024)).toThrow("it inflates to more than 1048576 bytes");
  });
});
