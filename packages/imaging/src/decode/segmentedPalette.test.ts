import { describe, expect, it } from "vitest";
import { BAD_SEGMENTED_TABLE, expandSegmentedTable } from "./segmentedPalette";

describe("expandSegmentedTable", () => {
  it.each<[string, number[], number, number[]]>([
    ["a discrete segment as it stands", [0, 3, 10, 20, 30], 3, [10, 20, 30]],
    ["a linear segment from the last entry (excluded) to its end value", [0, 1, 100, 1, 4, 200], 5, [100, 125, 150, 175, 200]],
    ["a falling linear segment, rounded", [0, 1, 10, 1, 3, 0], 4, [10, 7, 3, 0]],
    // segments 0 and 1 (words 0..5) taken again from byte offset 0, then a linear segment from their last entry
    ["an indirect segment that repeats earlier segments", [0, 2, 5, 6, 1, 2, 10, 2, 2, 0, 0, 1, 2, 0], 10, [5, 6, 8, 10, 5, 6, 8, 10, 5, 0]],
    // byte offset 6 is word 3: the linear segment alone, continuing from the last entry so far
    ["an indirect segment at a byte offset past the first segment", [0, 1, 0, 1, 2, 100, 2, 1, 6, 0], 5, [0, 50, 100, 100, 100]],
    ["the last entry repeated over what the segments leave", [0, 2, 7, 9], 4, [7, 9, 9, 9]],
    ["entries past the table dropped", [0, 4, 1, 2, 3, 4, 1, 100, 9], 3, [1, 2, 3]],
    ["16-bit values whole", [0, 1, 0, 1, 2, 65535], 3, [0, 32768, 65535]],
  ])("expands %s", (_what, words, entries, expected) => {
    expect(Array.from(expandSegmentedTable(Uint16Array.from(words), entries))).toEqual(expected);
  });

  it.each([
    ["a linear first segment", [1, 2, 100], "starts with a linear segment"],
    ["an unknown segment type", [0, 1, 5, 3, 1, 1], "has an unknown segment type 3"],
    ["a discrete segment past the data", [0, 4, 1, 2], "ends inside a segment"],
    ["an indirect segment that copies an indirect one", [0, 1, 5, 2, 1, 6, 0], "has an indirect segment that points at another"],
    ["no segment", [], "is empty"],
  ])("fails on %s", (_what, words, message) => {
    expect(() => expandSegmentedTable(Uint16Array.from(words), 8)).toThrow(BAD_SEGMENTED_TABLE + message);
  });
});
