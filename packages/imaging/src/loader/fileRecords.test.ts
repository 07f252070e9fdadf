import * as dicomParser from "dicom-parser";
import { afterEach, describe, expect, it } from "vitest";
import { imageFile } from "../testing/dicomWriter";
import { enhancedFile } from "../testing/enhancedFile";
import { FILE_RECORD_BUDGET_BYTES, fileRecordFor, fileRecordsSize, getFileRecord, purgeFileRecords, setFileRecordBudget } from "./fileRecords";
import { readModules } from "./metaDataProvider";

const classic = dicomParser.parseDicom(imageFile({ rows: 1, columns: 1, pixels: [0] }));
const enhanced = dicomParser.parseDicom(
  enhancedFile({ rows: 1, columns: 1, frames: [[0], [1], [2]], perFrame: [{ position: [0, 0, 1] }, {}, {}] }),
);

afterEach(() => {
  setFileRecordBudget(FILE_RECORD_BUDGET_BYTES);
  purgeFileRecords();
});

describe("file records", () => {
  it("reads a file once and answers later lookups from the kept record", () => {
    let reads = 0;
    const count = (ds: dicomParser.DataSet) => (reads++, readModules(ds));
    const first = fileRecordFor("a", enhanced, count);
    expect(fileRecordFor("a", enhanced, count)).toBe(first);
    expect(reads).toBe(1);
    expect(first.frames.frame(0).imagePositionPatient).toEqual([0, 0, 1]);
  });

  it("keeps within its budget, dropping the least recently used record first", () => {
    const size = fileRecordFor("probe", classic, readModules).size;
    purgeFileRecords();
    setFileRecordBudget(size * 3);
    for (const url of ["a", "b", "c"]) fileRecordFor(url, classic, readModules);
    getFileRecord("a"); // now "b" is the least recently used
    fileRecordFor("d", classic, readModules);
    expect(["a", "b", "c", "d"].map((url) => getFileRecord(url) !== undefined)).toEqual([true, false, true, true]);
    expect(fileRecordsSize()).toBe(size * 3);
  });

  it("leaves out what a damaged header cannot give instead of failing the file", () => {
    // A trailing element that claims more bytes than the file holds, as the
    // parser keeps it for an implicit VR file: reading it throws.
    const bytes = enhancedFile({ rows: 1, columns: 1, frames: [[0]], perFrame: [{ position: [0, 0, 1] }] });
    const damaged = dicomParser.parseDicom(bytes);
    damaged.elements.x00100010 = { tag: "x00100010", vr: "PN", length: 64, dataOffset: bytes.length - 2 } as any;
    const plane = damaged.elements.x52009230!.items![0].dataSet!.elements.x00209113!.items![0].dataSet!;
    plane.elements.x00200032 = { tag: "x00200032", vr: "DS", length: 64, dataOffset: bytes.length - 2 } as any;
    const record = fileRecordFor("damaged", damaged, readModules);
    expect(record.modules.has("patientModule")).toBe(false);
    expect(record.modules.get("imagePixelModule")).toMatchObject({ rows: 1, columns: 1 });
    expect(record.frames.frame(0)).toEqual({});
  });
});
