import * as dicomParser from "dicom-parser";
import { describe, expect, it } from "vitest";
import { directoryFiles, mayHoldFrames } from "./dicomdir";
import { type DirectoryRecordEntry, dicomdirFile } from "./testing/dicomWriter";

const image = (file: string, instance: string, more: [string, string, string][] = []): DirectoryRecordEntry => ({
  type: "IMAGE",
  elements: [["00041500", "CS", file], ["00041510", "UI", "1.2.840.10008.5.1.4.1.1.2"], ["00200013", "IS", instance], ...more],
});
const series = (uid: string, number: string, children: DirectoryRecordEntry[]): DirectoryRecordEntry => ({
  type: "SERIES",
  elements: [
    ["0020000e", "UI", uid],
    ["00200011", "IS", number],
  ],
  children,
});
const patient = (...studies: DirectoryRecordEntry[][]): DirectoryRecordEntry => ({
  type: "PATIENT",
  children: studies.map((children) => ({ type: "STUDY", children })),
});

const files = (bytes: Uint8Array) => directoryFiles(dicomParser.parseDicom(bytes));
const summary = (bytes: Uint8Array) =>
  files(bytes).map((f) => [f.fileId.join("/"), f.series, f.seriesInstanceUID, f.seriesNumber, f.instanceNumber]);

describe("directoryFiles", () => {
  const tree = [
    patient(
      [series("S1", "1", [image("DICOM\\IM000001", "1"), image("DICOM\\IM000002", "2")])],
      [series("S2", "2", [image("DICOM\\IM000003", "1"), { type: "SR DOCUMENT", elements: [["00041500", "CS", "DICOM\\SR000001"]] }])],
    ),
    patient([series("S3", "7", [image("OTHER\\X", "4", [["00280008", "IS", "12"]])])]),
  ];
  const expected = [
    ["DICOM/IM000001", 0, "S1", "1", "1"],
    ["DICOM/IM000002", 0, "S1", "1", "2"],
    ["DICOM/IM000003", 1, "S2", "2", "1"],
    ["DICOM/SR000001", 1, "S2", "2", undefined],
    ["OTHER/X", 2, "S3", "7", "4"],
  ];

  it("walks patient, study, series and image records in directory order, each file with its series", () => {
    expect(summary(dicomdirFile(tree))).toEqual(expected);
    const [first, , , report, framed] = files(dicomdirFile(tree));
    expect([first.recordType, first.sopClassUID, first.numberOfFrames]).toEqual(["IMAGE", "1.2.840.10008.5.1.4.1.1.2", undefined]);
    expect(report.recordType).toBe("SR DOCUMENT");
    expect(framed.numberOfFrames).toBe("12");
  });

  it("follows the records' offsets, not their place in the sequence", () => {
    // The same directory with its records stored in reverse.
    const reversed = dicomdirFile(tree, [...Array(13).keys()].reverse());
    expect(summary(reversed)).toEqual(expected);
  });

  it("falls back to sequence order when the root offset leads nowhere", () => {
    const bytes = dicomdirFile(tree);
    const dataSet = dicomParser.parseDicom(bytes);
    const root = dataSet.elements.x00041200;
    new DataView(bytes.buffer).setUint32(root.dataOffset, 3, true);
    expect(summary(bytes)).toEqual(expected);
  });

  it("leaves out inactive records and what lies below them, and records without a file", () => {
    const bytes = dicomdirFile([
      patient([
        { ...series("S1", "1", [image("A", "1")]), inactive: true },
        series("S2", "2", [{ ...image("B", "1"), inactive: true }, image("C", "2"), { type: "IMAGE", elements: [["00200013", "IS", "3"]] }]),
      ]),
    ]);
    expect(summary(bytes)).toEqual([["C", 0, "S2", "2", "2"]]);
  });

  it("gives nothing for a data set without records", () => {
    expect(directoryFiles(dicomParser.parseDicom(dicomdirFile([])))).toEqual([]);
  });
});

describe("mayHoldFrames", () => {
  it.each([
    ["1.2.840.10008.5.1.4.1.1.2", false], // CT
    ["1.2.840.10008.5.1.4.1.1.4", false], // MR
    ["1.2.840.10008.5.1.4.1.1.7", false], // secondary capture
    ["1.2.840.10008.5.1.4.1.1.2.1", true], // enhanced CT
    ["1.2.840.10008.5.1.4.1.1.7.3", true], // multi-frame grayscale word secondary capture
    ["1.2.840.10008.5.1.4.1.1.3.1", true], // ultrasound multi-frame
    ["1.2.3.4", true],
    [undefined, true],
  ])("%s: %s", (sopClass, expected) => {
    expect(mayHoldFrames(sopClass)).toBe(expected);
  });
});
