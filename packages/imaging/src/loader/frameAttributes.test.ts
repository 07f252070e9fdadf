import * as dicomParser from "dicom-parser";
import { describe, expect, it } from "vitest";
import { imageFile } from "../testing/dicomWriter";
import { enhancedFile, type FrameGroups } from "../testing/enhancedFile";
import { CLASSIC_FRAME_TABLE, readFrameTable } from "./frameAttributes";

const AXIAL = [1, 0, 0, 0, 1, 0];
const SAGITTAL = [0, 1, 0, 0, 0, -1];

function table(shared: FrameGroups | undefined, perFrame: FrameGroups[] | undefined, extra: any[] = []) {
  const frames = Array.from({ length: Math.max(1, perFrame?.length ?? 0) }, (_, k) => [k]);
  const bytes = enhancedFile({ rows: 1, columns: 1, frames, shared, perFrame, extra });
  return readFrameTable(dicomParser.parseDicom(bytes));
}

describe("frame attributes of an enhanced file", () => {
  it("takes each frame's own item, per-frame values over shared ones, attribute by attribute", () => {
    const t = table(
      { spacing: [0.7, 0.8], thickness: 2.5, orientation: AXIAL, slope: 2, intercept: -1024, rescaleType: "HU", center: [40], width: [400] },
      [
        { position: [0, 0, 10] },
        { position: [0, 0, 12.5], thickness: 1.25, intercept: -1000 },
        { position: [0, 0, 15], center: [300], width: [1500], explanation: "BONE", spacing: [0.3, 0.4] },
      ],
    );
    expect(t.enhanced).toBe(true);
    expect(t.frame(0)).toEqual({
      pixelSpacing: [0.7, 0.8],
      sliceThickness: 2.5,
      imagePositionPatient: [0, 0, 10],
      imageOrientationPatient: AXIAL,
      sliceLocation: 10,
      rescaleSlope: 2,
      rescaleIntercept: -1024,
      rescaleType: "HU",
      windowCenter: [40],
      windowWidth: [400],
      // Frame 2 has a window of its own, so every frame may open with another.
      windowsPerFrame: true,
    });
    expect(t.frame(1)).toMatchObject({ sliceLocation: 12.5, sliceThickness: 1.25, rescaleIntercept: -1000, rescaleSlope: 2 });
    expect(t.frame(2)).toMatchObject({
      sliceLocation: 15,
      pixelSpacing: [0.3, 0.4],
      windowCenter: [300],
      windowWidth: [1500],
      windowExplanation: "BONE",
      rescaleIntercept: -1024,
    });
    // A frame past the per-frame items has only the shared values.
    expect(t.frame(7)).toMatchObject({ sliceThickness: 2.5, windowCenter: [40], windowsPerFrame: true });
    expect(t.frame(7).imagePositionPatient).toBeUndefined();
  });

  it.each([
    [
      "a centre without a width keeps the shared window",
      { center: [40], width: [400] },
      { center: [99] },
      { windowCenter: [40], windowWidth: [400] },
    ],
    ["two spacing values or none", { spacing: [0.5, 0.5] }, { spacing: [0.2] }, { pixelSpacing: [0.5, 0.5] }],
    ["a slope that is not a number is not a slope", { slope: 3 }, { slope: NaN }, { rescaleSlope: 3 }],
    ["a position of two values is no position", {}, { position: [1, 2] }, { imagePositionPatient: undefined, sliceLocation: undefined }],
    [
      "an orientation of five values is no orientation",
      { orientation: AXIAL },
      { orientation: [1, 0, 0, 0, 1] },
      { imageOrientationPatient: AXIAL },
    ],
  ])("reads only sound values: %s", (_what, shared, perFrame, expected) => {
    const frame = table(shared as FrameGroups, [perFrame as FrameGroups]).frame(0) as Record<string, unknown>;
    for (const [key, value] of Object.entries(expected)) expect(frame[key], key).toEqual(value);
  });

  it.each([
    ["axial: the position's z", { orientation: AXIAL }, [3, 4, -52.5], -52.5],
    // row × column of this sagittal plane points to the right (−x)
    ["sagittal: minus the position's x", { orientation: SAGITTAL }, [-20, 4, 5], 20],
    ["the top-level orientation when the groups give none", undefined, [0, 0, 7], 7],
  ])("derives the location along the normal, %s", (_what, shared, position, location) => {
    const t = table(shared as FrameGroups | undefined, [{ position }], [["00200037", "DS", AXIAL.join("\\")]]);
    expect(t.frame(0).sliceLocation).toBeCloseTo(location, 9);
  });

  it("prefers a Slice Location the groups give (legacy converted) over the derived one", () => {
    const t = table({ orientation: AXIAL, location: 1 }, [{ position: [0, 0, 9], location: 4 }, { position: [0, 0, 9] }]);
    expect([t.frame(0).sliceLocation, t.frame(1).sliceLocation]).toEqual([4, 1]);
  });

  it.each([
    ["a shared window alone", { center: [40], width: [400] }, [{ position: [0, 0, 1] }, { position: [0, 0, 2] }], undefined],
    ["one frame's own window", { center: [40], width: [400] }, [{}, { center: [300], width: [1500] }], true],
    ["a per-frame centre without a width", { center: [40], width: [400] }, [{}, { center: [300] }], undefined],
  ])("marks the frames as windowed one by one only for a per-frame window: %s", (_what, shared, perFrame, expected) => {
    const t = table(shared as FrameGroups, perFrame as FrameGroups[]);
    expect([0, 1, 5].map((k) => t.frame(k).windowsPerFrame)).toEqual([expected, expected, expected]);
  });

  it("reads a shared group alone for every frame", () => {
    const t = table({ spacing: [0.9, 0.9] }, undefined);
    expect([t.perFrameCount, t.frame(0).pixelSpacing, t.frame(3).pixelSpacing]).toEqual([0, [0.9, 0.9], [0.9, 0.9]]);
  });

  it("gives nothing for a classic file", () => {
    const classic = imageFile({
      rows: 1,
      columns: 1,
      pixels: [0],
      extra: [
        ["00281050", "DS", "40"],
        ["00281051", "DS", "400"],
        ["00200032", "DS", "0\\0\\5"],
      ],
    });
    const t = readFrameTable(dicomParser.parseDicom(classic));
    expect(t).toBe(CLASSIC_FRAME_TABLE);
    expect(t.frame(0)).toEqual({});
  });
});
