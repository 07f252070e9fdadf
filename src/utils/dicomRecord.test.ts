import { describe, expect, it } from "vitest";
import { type FileReading, parseBytes, recordFromDataSet } from "./dicomRecord";
import type { MetadataFile } from "./metadata";
import { concat, DEFLATED, fileMeta, writeDicom, studyImageFile } from "@zel/imaging/testing/dicomWriter";

const file = { name: "IM1", path: "/s/IM1" };
const text = (s: string) => new TextEncoder().encode(s);

describe("recordFromDataSet", () => {
  it.each<[string, Uint8Array, FileReading | ((r: FileReading) => void)]>([
    [
      "an image without Number of Frames",
      studyImageFile({ seriesUid: "1.2", seriesNumber: "3", instanceNumber: "9", description: "CT" }),
      {
        image: { ...file, hasImage: true, serieId: "1.2", description: "CT", seriesNumber: 3, instanceNumber: 9 },
        frames: 0,
      },
    ],
    ["a multi-frame image", studyImageFile({ frames: "3" }), (r) => expect(r).toMatchObject({ frames: 3 })],
    ["no pixel data", writeDicom([["x0020000e", "UI", "9.9"]]), { skipped: { kind: "no-pixel-data" } }],
    ["Number of Frames not a number", studyImageFile({ frames: "abc" }), { skipped: { kind: "frames-not-a-number" } }],
    ["Number of Frames negative", studyImageFile({ frames: "-2" }), { skipped: { kind: "frames-not-a-number" } }],
    [
      "more frames than the pixel data holds",
      studyImageFile({ frames: "5", pixelFrames: 1 }),
      { skipped: { kind: "frames-do-not-fit", frames: 5 } },
    ],
    [
      "a deflated data set",
      studyImageFile({ syntax: DEFLATED, seriesUid: "1.9", instanceNumber: "4" }),
      (r) => expect(r).toMatchObject({ image: { ...file, hasImage: true, serieId: "1.9", instanceNumber: 4 }, frames: 0 }),
    ],
  ])("%s", (_, bytes, expected) => {
    const reading = recordFromDataSet(parseBytes(bytes), file, undefined);
    if (typeof expected === "function") expected(reading);
    else expect(reading).toEqual(expected);
  });

  it("takes the series from the metadata over the file's own", () => {
    const metadata: MetadataFile = { series_hierarchy: { a: { dicom_series_id: "META", instances: [{ file_path: "X/IM1" }] } } };
    const reading = recordFromDataSet(parseBytes(studyImageFile({ seriesUid: "1.2" })), file, metadata);
    expect(reading).toMatchObject({ image: { serieId: "META" } });
  });

  it("gives the parser's text as an Error, whatever the parser threw", () => {
    expect(() => parseBytes(text("x".repeat(200)))).toThrow(Error);
    expect(() => parseBytes(text("x".repeat(200)))).toThrow(/DICM prefix not found/);
    expect(() => parseBytes(text("plain text, not DICOM"))).toThrow(Error);
    expect(() => parseBytes(concat([fileMeta(DEFLATED), new Uint8Array(64).fill(0xff)]))).toThrow(
      /^The deflated data set cannot be inflated: invalid block type$/,
    );
  });
});
