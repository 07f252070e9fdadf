import dicomParser from "dicom-parser";
import { describe, expect, it } from "vitest";
import { parseWith } from "../parse";
import { DEFLATED, writeDicom } from "../testing/dicomWriter";
import { code, container, contentItem, num, srFile } from "../testing/srFile";
import { describeDocument, documentKindOf, encapsulatedDocument, imageReferenceOf, irradiationEvents, readStructuredReport } from ".";

const parse = (bytes: Uint8Array) => parseWith(dicomParser, bytes);
const BASIC_TEXT_SR = "1.2.840.10008.5.1.4.1.1.88.11";
const DOSE_SR = "1.2.840.10008.5.1.4.1.1.88.67";

describe("documentKindOf", () => {
  it.each([
    ["1.2.840.10008.5.1.4.1.1.104.1", "pdf"],
    ["1.2.840.10008.5.1.4.1.1.104.2", "cda"],
    ["1.2.840.10008.5.1.4.1.1.88.11", "report"],
    ["1.2.840.10008.5.1.4.1.1.88.22", "report"],
    ["1.2.840.10008.5.1.4.1.1.88.33", "report"],
    ["1.2.840.10008.5.1.4.1.1.88.34", "report"],
    ["1.2.840.10008.5.1.4.1.1.88.67", "dose-report"],
    ["1.2.840.10008.5.1.4.1.1.88.59", "key-objects"],
    ["1.2.840.10008.5.1.4.1.1.88.59\0", "key-objects"],
    ["1.2.840.10008.5.1.4.1.1.2", undefined], // CT Image Storage
    ["1.2.840.10008.5.1.4.1.1.11.1", undefined], // Grayscale Softcopy Presentation State
    [undefined, undefined],
  ])("%s is %s", (uid, kind) => expect(documentKindOf(uid)).toBe(kind));
});

describe("describeDocument", () => {
  const pdf = (extra: [string, string, string][] = []) =>
    writeDicom([
      ["00080016", "UI", "1.2.840.10008.5.1.4.1.1.104.1"],
      ["00080018", "UI", "1.2.3.9"],
      ...extra,
      ["00420011", "OB", new TextEncoder().encode("%PDF-1.4 body %%EOF\n")],
    ]);

  it("titles a PDF by Document Title, decoded as the character set says", () => {
    const bytes = writeDicom([
      ["00080005", "CS", "ISO_IR 192"],
      ["00080016", "UI", "1.2.840.10008.5.1.4.1.1.104.1"],
      ["00080018", "UI", "1.2.3.9"],
      ["00420010", "ST", new TextEncoder().encode("Informe radiológico")],
      ["00420011", "OB", new Uint8Array([0x25, 0x50])],
    ]);
    expect(describeDocument(parse(bytes))).toEqual({ kind: "pdf", title: "Informe radiológico", sopInstanceUID: "1.2.3.9" });
  });

  it("titles an SR by its concept name when it has no Document Title, and gives no title to a bare PDF", () => {
    const sr = srFile({ sopClassUID: BASIC_TEXT_SR, concept: code("11528-7", "LN", "Radiology Report"), children: [] });
    expect(describeDocument(parse(sr))?.title).toBe("Radiology Report");
    expect(describeDocument(parse(pdf()))?.title).toBe("");
  });

  it("is undefined for an image", () => {
    expect(describeDocument(parse(writeDicom([["00080016", "UI", "1.2.840.10008.5.1.4.1.1.2"]])))).toBeUndefined();
  });

  it("takes the PDF out of Encapsulated Document byte for byte, and reports a missing one", () => {
    const result = encapsulatedDocument(parse(pdf([["00420012", "LO", "application/pdf"]])));
    expect("bytes" in result && new TextDecoder().decode(result.bytes)).toBe("%PDF-1.4 body %%EOF\n");
    expect(encapsulatedDocument(parse(writeDicom([["00080016", "UI", "1.2.840.10008.5.1.4.1.1.104.1"]])))).toEqual({ error: "no-document" });
  });
});

describe("readStructuredReport", () => {
  const latin1 = (s: string) => Uint8Array.from(s, (c) => c.charCodeAt(0));
  const children = [
    container("CONTAINS", code("121070", "DCM", "Findings"), [
      contentItem("CONTAINS", "TEXT", code("121071", "DCM", "Finding"), [["0040a160", "UT", latin1("Nódulo de 4 mm  ")]]),
      contentItem("CONTAINS", "CODE", code("121071", "DCM", "Finding"), [["0040a168", "SQ", [code("RID3874", "RADLEX", "Nodule")]]]),
      num(code("G-D7FE", "SRT", "Diameter"), "4.5", "mm"),
      contentItem("CONTAINS", "DATE", code("111060", "DCM", "Study Date"), [["0040a121", "DA", "20240131"]]),
      contentItem("CONTAINS", "TIME", code("111061", "DCM", "Study Time"), [["0040a122", "TM", "101500"]]),
      contentItem("HAS OBS CONTEXT", "PNAME", code("121008", "DCM", "Person Observer Name"), [["0040a123", "PN", latin1("Pérez^Ana^^Dra.")]]),
      contentItem("CONTAINS", "UIDREF", code("121018", "DCM", "Procedure Study Instance UID"), [["0040a124", "UI", "1.2.3"]]),
      contentItem("CONTAINS", "IMAGE", code("121080", "DCM", "Best illustration"), [
        [
          "00081199",
          "SQ",
          [
            [
              ["00081150", "UI", "1.2.840.10008.5.1.4.1.1.2"],
              ["00081155", "UI", "1.2.3.4.100"],
              ["00081160", "IS", "2\\3"],
            ],
          ],
        ],
      ]),
      contentItem(
        "CONTAINS",
        "SCOORD",
        code("111030", "DCM", "Image Region"),
        [["00700023", "CS", "POINT"]],
        [
          contentItem("SELECTED FROM", "IMAGE", code("", "", ""), [
            [
              "00081199",
              "SQ",
              [
                [
                  ["00081150", "UI", "1.2.840.10008.5.1.4.1.1.2"],
                  ["00081155", "UI", "1.2.3.4.101"],
                ],
              ],
            ],
          ]),
        ],
      ),
    ]),
  ];
  const header: [string, string, string | Uint8Array][] = [
    ["00080005", "CS", "ISO_IR 100"],
    ["00080020", "DA", "20240131"],
    ["00080023", "DA", "20240201"],
    ["00080033", "TM", "0930"],
    ["00100010", "PN", latin1("Muñoz^José")],
    ["00100020", "LO", "P-1"],
  ];

  it.each([
    ["explicit VR", undefined],
    ["deflated", DEFLATED],
  ])("reads the header and every value type of a report (%s)", (_, transferSyntax) => {
    const report = readStructuredReport(
      parse(srFile({ sopClassUID: BASIC_TEXT_SR, concept: code("11528-7", "LN", "Radiology Report"), children, header, transferSyntax })),
    );
    expect(report.header).toMatchObject({
      patientName: "José Muñoz",
      patientId: "P-1",
      studyDate: "20240131",
      contentDate: "20240201",
      contentTime: "0930",
      completionFlag: "COMPLETE",
      verificationFlag: "VERIFIED",
    });
    expect(report.root.concept?.meaning).toBe("Radiology Report");
    const findings = report.root.children[0];
    expect(findings.valueType).toBe("CONTAINER");
    expect(findings.children.map((c) => [c.valueType, c.concept?.meaning, c.value])).toEqual([
      ["TEXT", "Finding", "Nódulo de 4 mm"],
      ["CODE", "Finding", "Nodule"],
      ["NUM", "Diameter", "4.5"],
      ["DATE", "Study Date", "20240131"],
      ["TIME", "Study Time", "101500"],
      ["PNAME", "Person Observer Name", "Dra. Ana Pérez"],
      ["UIDREF", "Procedure Study Instance UID", "1.2.3"],
      ["IMAGE", "Best illustration", "1.2.3.4.100"],
      ["SCOORD", "Image Region", undefined],
    ]);
    expect(findings.children[2].unit?.value).toBe("mm");
    expect(imageReferenceOf(findings.children[7])).toEqual({
      sopClassUID: "1.2.840.10008.5.1.4.1.1.2",
      sopInstanceUID: "1.2.3.4.100",
      frames: [2, 3],
    });
    expect(imageReferenceOf(findings.children[8])?.sopInstanceUID).toBe("1.2.3.4.101");
    expect(imageReferenceOf(findings.children[0])).toBeUndefined();
  });

  it("decodes UTF-8 text when the file says ISO_IR 192", () => {
    const text = new TextEncoder().encode("Informe: sin hallazgos — Ω");
    const report = readStructuredReport(
      parse(
        srFile({
          sopClassUID: BASIC_TEXT_SR,
          concept: code("11528-7", "LN", "Radiology Report"),
          header: [["00080005", "CS", "ISO_IR 192"]],
          children: [contentItem("CONTAINS", "TEXT", code("121071", "DCM", "Finding"), [["0040a160", "UT", text]])],
        }),
      ),
    );
    expect(report.root.children[0].value).toBe("Informe: sin hallazgos — Ω");
  });

  it("reads a dose report's irradiation events as a table, nested containers flattened", () => {
    const event = (protocol: string, ctdi: string, dlp: string) =>
      container("CONTAINS", code("113819", "DCM", "CT Acquisition"), [
        contentItem("CONTAINS", "TEXT", code("125203", "DCM", "Acquisition Protocol"), [["0040a160", "UT", protocol]]),
        container("CONTAINS", code("113829", "DCM", "CT Dose"), [
          num(code("113830", "DCM", "Mean CTDIvol"), ctdi, "mGy"),
          num(code("113838", "DCM", "DLP"), dlp, "mGy.cm"),
        ]),
      ]);
    const report = readStructuredReport(
      parse(
        srFile({
          sopClassUID: DOSE_SR,
          concept: code("113701", "DCM", "X-Ray Radiation Dose Report"),
          children: [
            container("CONTAINS", code("113811", "DCM", "CT Accumulated Dose Data"), [
              num(code("113813", "DCM", "CT Dose Length Product Total"), "500", "mGy.cm"),
            ]),
            event("Topogram", "0.1", "2"),
            event("Thorax", "8.5", "320"),
          ],
        }),
      ),
    );
    expect(irradiationEvents(report)).toEqual({
      columns: ["Acquisition Protocol", "Mean CTDIvol", "DLP"],
      rows: [
        ["Topogram", "0.1 mGy", "2 mGy.cm"],
        ["Thorax", "8.5 mGy", "320 mGy.cm"],
      ],
    });
    expect(
      irradiationEvents(readStructuredReport(parse(srFile({ sopClassUID: BASIC_TEXT_SR, concept: code("1", "L", "R"), children: [] })))),
    ).toBeUndefined();
  });
});
