import { describe, expect, it } from "vitest";
import { compareIntegerString, type IntegerString } from "./integerString";

// Each value tagged with its position, so a stable sort's tie order shows.
const sortTagged = (values: IntegerString[]) =>
  values
    .map((value, at) => ({ value, at }))
    .sort((a, b) => compareIntegerString(a.value, b.value))
    .map(({ value, at }) => `${String(value)}@${at}`);

describe("compareIntegerString", () => {
  it.each<[IntegerString[], string[]]>([
    [
      [3, NaN, 1, undefined, 2],
      ["1@2", "2@4", "3@0", "NaN@1", "undefined@3"],
    ],
    [
      [NaN, 2, 1],
      ["1@2", "2@1", "NaN@0"],
    ],
    [
      [undefined, NaN, -4, 0],
      ["-4@2", "0@3", "undefined@0", "NaN@1"],
    ],
    [
      [1, 1, undefined, 1],
      ["1@0", "1@1", "1@3", "undefined@2"],
    ],
    [
      [undefined, undefined],
      ["undefined@0", "undefined@1"],
    ],
    [
      [5, 4, NaN],
      ["4@1", "5@0", "NaN@2"],
    ],
  ])("sorts %j as %j", (values, expected) => {
    expect(sortTagged(values)).toEqual(expected);
  });

  it("is a total order over every pair of kinds", () => {
    const kinds: IntegerString[] = [-1, 0, 7, NaN, undefined];
    for (const a of kinds) {
      expect(compareIntegerString(a, a)).toBe(0);
      for (const b of kinds) {
        expect(Math.sign(compareIntegerString(a, b))).toBe(-Math.sign(compareIntegerString(b, a)) || 0);
        for (const c of kinds) {
          if (compareIntegerString(a, b) <= 0 && compareIntegerString(b, c) <= 0) {
            expect(compareIntegerString(a, c)).toBeLessThanOrEqual(0);
          }
        }
      }
    }
  });
});
