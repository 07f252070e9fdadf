import { describe, expect, it } from "vitest";
import { colorToRgba } from "./toRgba";

// Two pixels, the second half transparent: the output is always opaque.
const samples = [10, 20, 30, 0, 200, 100, 50, 128];
const opaque = [10, 20, 30, 255, 200, 100, 50, 255];

describe("colorToRgba", () => {
  // Word-aligned bytes take the pixel-a-word path; the others, and plain arrays, the sample path.
  const aligned = () => new Uint8ClampedArray(samples);
  const offset = () => new Uint8Array([0, ...samples]).subarray(1);
  it.each([
    ["aligned Uint8ClampedArray", aligned],
    ["aligned Uint8Array", () => new Uint8Array(samples)],
    ["a view off a word boundary", offset],
    ["a plain array", () => samples],
  ])("without a table, %s is copied with alpha made opaque", (_name, input) => {
    const out = new Uint8ClampedArray(8).fill(7);
    colorToRgba(input(), null, out);
    expect([...out]).toEqual(opaque);
  });

  it("into output off a word boundary, too", () => {
    const out = new Uint8ClampedArray(12).subarray(2, 10);
    colorToRgba(aligned(), null, out);
    expect([...out]).toEqual(opaque);
  });

  it("through a table, each colour sample is looked up", () => {
    const table = Uint8Array.from({ length: 256 }, (_, v) => 255 - v);
    const out = new Uint8ClampedArray(8);
    colorToRgba(aligned(), table, out);
    expect([...out]).toEqual([245, 235, 225, 255, 55, 155, 205, 255]);
  });
});
