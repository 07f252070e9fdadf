// The tag browser's rows of a file, from files written here: names and VRs
// from the data dictionary (DICOM PS3.6), texts in the character set that
// Specific Character Set names (DICOM PS3.3, section C.12.1.1.2), sequences
// nested, private attributes under their creator (DICOM PS3.5, section
// 7.8.1), long and binary values by their length, and the filter.
import * as dicomParser from "dicom-parser";
import { describe, expect, it } from "vitest";
import { IMPLICIT_LE, writeDicom, type ElementEntry } from "../testing/dicomWriter";
import { textDecoderFor } from "./charset";
import { lookUpTag } from "./dictionary";
import { attributeRows, filterRows, MAX_TEXT } from "./rows";

const rowsOf = (elements: ElementEntry[], options = {}, syntax?: string) =>
  attributeRows(dicomParser.parseDicom(writeDicom(elements, syntax)), options).filter((row) => !row.tag.startsWith("(0002,"));
const brief = (rows: ReturnType<typeof rowsOf>) => rows.map((r) => [r.depth, r.tag, r.name, r.vr, r.value]);
const bytes = (...values: number[]) => Uint8Array.from(values);

describe("data dictionary", () => {
  it.each([
    ["00100010", "PN", "Patient's Name"],
    ["7FE00010", "OB/OW", "Pixel Data"],
    ["00280030", "DS", "Pixel Spacing"],
    // A repeating group: overlays in groups 6000 to 601E.
    ["60023000", "OB/OW", "Overlay Data"],
  ])("%s is %s %s", (tag, vr, name) => {
    expect(lookUpTag(tag)).toEqual({ vr, name });
  });

  it("knows no private or unassigned tag", () => {
    expect(lookUpTag("00091010")).toBeUndefined();
  });
});

describe("character sets", () => {
  it.each([
    // "Müller^José" in each set's bytes.
    [undefined, bytes(0x4d, 0xfc, 0x6c, 0x6c, 0x65, 0x72), "Müller"],
    ["ISO_IR 100", bytes(0x4d, 0xfc, 0x6c, 0x6c, 0x65, 0x72, 0x5e, 0x4a, 0x6f, 0x73, 0xe9), "Müller^José"],
    ["ISO_IR 192", bytes(0x4d, 0xc3, 0xbc, 0x6c, 0x6c, 0x65, 0x72), "Müller"],
    // ISO 8859-5: Cyrillic "Люк".
    ["ISO_IR 144", bytes(0xbb, 0xee, 0xda), "Люк"],
    // ISO 8859-7: Greek "Διονυσιος".
    ["ISO_IR 126", bytes(0xc4, 0xe9, 0xef, 0xed, 0xf5, 0xf3, 0xe9, 0xef, 0xf2), "Διονυσιος"],
    // Japanese in ISO 2022: "山田" between the escape sequences to JIS X 0208 and back (DICOM PS3.5, annex H).
    ["\\ISO 2022 IR 87", bytes(0x1b, 0x24, 0x42, 0x3b, 0x33, 0x45, 0x44, 0x1b, 0x28, 0x42), "山田"],
  ])("%s", (set, encoded, text) => {
    expect(textDecoderFor(set).decode(encoded)).toBe(text);
  });
});

describe("attribute rows", () => {
  it("lists tag, name, VR and value, with texts in the file's character set", () => {
    const rows = rowsOf([
      ["00080005", "CS", "ISO_IR 100"],
      ["00100010", "PN", bytes(0x4d, 0xfc, 0x6c, 0x6c, 0x65, 0x72, 0x5e, 0x4a, 0x6f, 0x73, 0xe9)],
      ["00280010", "US", 512],
      ["00280030", "DS", "0.5\\0.25"],
      ["00181063", "DS", "33.3 "],
    ]);
    expect(brief(rows)).toEqual([
      [0, "(0008,0005)", "Specific Character Set", "CS", "ISO_IR 100"],
      [0, "(0010,0010)", "Patient's Name", "PN", "Müller^José"],
      [0, "(0018,1063)", "Frame Time", "DS", "33.3"],
      [0, "(0028,0010)", "Rows", "US", "512"],
      [0, "(0028,0030)", "Pixel Spacing", "DS", "0.5\\0.25"],
    ]);
  });

  it("takes the VR from the dictionary in an implicit VR file", () => {
    const rows = rowsOf(
      [
        ["00100010", "PN", "DOE^JANE"],
        ["00280011", "US", 256],
      ],
      {},
      IMPLICIT_LE,
    );
    expect(brief(rows)).toEqual([
      [0, "(0010,0010)", "Patient's Name", "PN", "DOE^JANE"],
      [0, "(0028,0011)", "Columns", "US", "256"],
    ]);
  });

  it("nests the items of a sequence, and private attributes under their creator", () => {
    const rows = rowsOf([
      ["00081115", "SQ", [[["00081155", "UI", "1.2.3"]], [["00081155", "UI", "1.2.4"]]]],
      ["00290010", "LO", "ACME 1.1"],
      ["00291008", "CS", "FAST"],
      ["00291120", "UN", new Uint8Array(6)],
    ]);
    expect(brief(rows)).toEqual([
      [0, "(0008,1115)", "Referenced Series Sequence", "SQ", "(2 items)"],
      [1, "", "Item 1", "", ""],
      [2, "(0008,1155)", "Referenced SOP Instance UID", "UI", "1.2.3"],
      [1, "", "Item 2", "", ""],
      [2, "(0008,1155)", "Referenced SOP Instance UID", "UI", "1.2.4"],
      [0, "(0029,0010)", "Private Creator", "LO", "ACME 1.1"],
      [1, "(0029,1008)", "ACME 1.1", "CS", "FAST"],
      // Block 11 has no creator.
      [0, "(0029,1120)", "Unknown", "UN", "(6 bytes)"],
    ]);
  });

  it("gives long texts, binary values and long lists of numbers by their length", () => {
    const rows = rowsOf([
      ["00081030", "LO", "x".repeat(40)],
      ["00204000", "LT", "y".repeat(MAX_TEXT + 2)],
      ["00281201", "OW", new Uint8Array(64)],
      ["00283006", "US", Array.from({ length: 20 }, (_, i) => i)],
    ]);
    expect(rows.map((r) => r.value)).toEqual(["x".repeat(40), `(${MAX_TEXT + 2} bytes)`, "(64 bytes)", "(40 bytes)"]);
  });

  it("shows, of an enhanced file's per-frame functional groups, the frame's own beside the shared ones", () => {
    const frameGroup = (position: string): ElementEntry[] => [["00209113", "SQ", [[["00200032", "DS", position]]]]];
    const rows = rowsOf(
      [
        ["52009229", "SQ", [[["00289110", "SQ", [[["00280030", "DS", "0.5\\0.5"]]]]]]],
        ["52009230", "SQ", [frameGroup("0\\0\\0"), frameGroup("0\\0\\5"), frameGroup("0\\0\\10")]],
      ],
      { frame: 1 },
    );
    const values = rows.map((r) => `${r.name}=${r.value}`);
    expect(values).toContain("Pixel Spacing=0.5\\0.5");
    expect(values).toContain("Item 2 (this frame)=");
    expect(values.filter((v) => v.startsWith("Image Position (Patient)"))).toEqual(["Image Position (Patient)=0\\0\\5"]);
  });
});

describe("filter", () => {
  const rows = rowsOf([
    ["00100010", "PN", "DOE^JANE"],
    ["00100020", "LO", "ID0010"],
    ["00101010", "AS", "045Y"],
  ]);
  it.each([
    ["0010,0010", ["(0010,0010)"]],
    ["00100010", ["(0010,0010)"]],
    ["(0010,0020)", ["(0010,0020)"]],
    // Patient's Name and Patient's Age, not Patient ID.
    ["patient's", ["(0010,0010)", "(0010,1010)"]],
    ["jane", ["(0010,0010)"]],
    // Text that is not a tag matches values: "0010" is in the patient ID.
    ["0010", ["(0010,0020)"]],
    ["  ", ["(0010,0010)", "(0010,0020)", "(0010,1010)"]],
  ])("%j keeps %j", (query, tags) => {
    expect(filterRows(rows, query).map((r) => r.tag)).toEqual(tags);
  });
});
