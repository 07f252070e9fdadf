import { describe, expect, it } from "vitest";
import { getOrientationMarkers, getOrientationString, invertOrientationString, type Vector3 } from "./orientation";

describe("orientation letters", () => {
  const s = Math.SQRT1_2;
  it.each<[Vector3, string]>([
    [[1, 0, 0], "L"],
    [[-1, 0, 0], "R"],
    [[0, 1, 0], "P"],
    [[0, -1, 0], "A"],
    [[0, 0, 1], "H"],
    [[0, 0, -1], "F"],
    [[0.9, -0.3, 0.1], "LAH"],
    [[0.1, 0.3, -0.9], "FPL"],
    [[s, s, 0], "LP"], // equal pair, x before y
    [[-s, 0, s], "RH"],
    [[0, -s, -s], "AF"],
    [[0.5, 0.5, 0.5], "LPH"], // three equal: the x/y pair, then z alone
    [[0.8, 0.4, 0.4], "LPH"], // dominant x, then the equal y/z pair
    [[0.00005, 0, 0], ""], // below the threshold
    [[0, 0, 0], ""],
  ])("%j → %j", (vector, expected) => {
    expect(getOrientationString(vector)).toBe(expected);
  });

  it("inverts every letter", () => {
    expect(invertOrientationString("LPHRAF")).toBe("RAFLPH");
  });

  it.each([
    // axial: row (1,0,0), column (0,1,0) → A on top, R on the left
    [[1, 0, 0, 0, 1, 0], { top: "A", left: "R" }],
    // coronal: row (1,0,0), column (0,0,-1) → H on top, R on the left
    [[1, 0, 0, 0, 0, -1], { top: "H", left: "R" }],
    // sagittal: row (0,1,0), column (0,0,-1) → H on top, A on the left
    [[0, 1, 0, 0, 0, -1], { top: "H", left: "A" }],
    [[1, 0, 0, 0, 1], undefined],
    [undefined, undefined],
    [[1, 0, 0, 0, NaN, 0], undefined],
  ])("image orientation %j → %j", (iop, expected) => {
    expect(getOrientationMarkers(iop)).toEqual(expected);
  });
});
