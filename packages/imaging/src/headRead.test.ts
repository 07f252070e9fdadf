import dicomParser from "dicom-parser";
import { describe, expect, it } from "vitest";
import { storedNumberOfFrames } from "./decode/frames";
import { type HeadReadOptions, readHeader } from "./headRead";
import { concat, DEFLATED, fileMeta, imageFile, writeDicom } from "./testing/dicomWriter";

/** A source over `file` that records every head length asked for, and "whole" for a whole read. */
function recordingSource(file: Uint8Array) {
  const asked: (number | "whole")[] = [];
  return {
    asked,
    source: {
      head: async (length: number) => {
        asked.push(length);
        return { bytes: file.slice(0, length), total: file.length };
      },
      whole: async () => {
        asked.push("whole");
        return file.slice();
      },
    },
  };
}

/** Bytes that do not deflate. */
const noise = (n: number) => Uint8Array.from({ length: n }, (_, i) => Math.imul(i + 1, 2654435761) >>> 24);

const pixels = new Array(64 * 64).fill(7);
/** An image whose header runs to about `headerBytes` bytes before Pixel Data. */
const imageWithHeader = (headerBytes: number) =>
  imageFile({ rows: 64, columns: 64, pixels, extra: [["0008103e", "LO", "x".repeat(headerBytes)]] });

describe("readHeader", () => {
  const cases: { name: string; file: Uint8Array; options: HeadReadOptions; kind: string; asked: (number | "whole")[] }[] = [
    {
      name: "a short header is read in the first head",
      file: imageWithHeader(100),
      options: { firstBytes: 1024 },
      kind: "head",
      asked: [1024],
    },
    {
      name: "a head too short grows until it reaches Pixel Data",
      file: imageWithHeader(5000),
      options: { firstBytes: 1024, maxBytes: 1 << 20 },
      kind: "head",
      asked: [1024, 8192],
    },
    {
      name: "a header longer than the cap reads the whole file",
      file: imageWithHeader(20_000),
      options: { firstBytes: 1024, maxBytes: 10_000 },
      kind: "whole",
      asked: [1024, 8192, 10_000, "whole"],
    },
    {
      name: "a head that is the whole file needs no more",
      file: imageWithHeader(10),
      options: { firstBytes: 1 << 20 },
      kind: "whole",
      asked: [1 << 20],
    },
    {
      name: "a head without the DICM prefix is not read further",
      file: new Uint8Array(20_000).fill(0x41),
      options: { firstBytes: 1024 },
      kind: "not-dicom",
      asked: [1024],
    },
    {
      name: "a deflated data set is read whole at once",
      file: writeDicom([["00091010", "OB", noise(30_000)]], DEFLATED),
      options: { firstBytes: 256 },
      kind: "whole",
      asked: [256, "whole"],
    },
    {
      name: "a file without Pixel Data grows to the cap, then is read whole",
      file: concat([fileMeta(), new Uint8Array(10_000)]),
      options: { firstBytes: 512, maxBytes: 4096 },
      kind: "whole",
      asked: [512, 4096, "whole"],
    },
  ];

  it.each(cases)("$name", async ({ file, options, kind, asked }) => {
    const recorded = recordingSource(file);
    const grown: number[] = [];
    const reading = await readHeader(recorded.source, dicomParser, { ...options, onGrow: (n) => grown.push(n) });
    expect(reading.kind).toBe(kind);
    expect(recorded.asked).toEqual(asked);
    expect(grown).toEqual(asked.slice(1).filter((n) => n !== "whole"));
    if (reading.kind === "head") {
      expect(reading.total).toBe(file.length);
      expect(reading.dataSet.string("x0008103e")?.length).toBeGreaterThan(0);
      expect(reading.pixelData.length).toBe(64 * 64 * 2);
    } else {
      expect(reading.bytes).toEqual(reading.kind === "whole" ? file : file.subarray(0, asked[0] as number));
    }
  });

  it("passes on the source's failure", async () => {
    const failing = { head: () => Promise.reject(new Error("gone")), whole: () => Promise.reject(new Error("gone")) };
    await expect(readHeader(failing, dicomParser)).rejects.toThrow("gone");
  });
});

describe("storedNumberOfFrames", () => {
  it.each([
    [undefined, undefined],
    ["", undefined],
    ["3", 3],
    [" 12 ", 12],
    ["2\\5", 2],
    ["abc", NaN],
    ["-1", -1],
  ])("Number of Frames %j reads as %j", (text, expected) => {
    const file = imageFile({ rows: 1, columns: 1, pixels: [0], extra: text === undefined ? [] : [["00280008", "IS", text]] });
    expect(storedNumberOfFrames(dicomParser.parseDicom(file))).toEqual(expected);
  });
});
