// Documents found in the same load as the images, beside them.
import { NodeHostServices } from "@zel/host/node";
import { DEFLATED, dicomdirFile, type ElementEntry, studyImageFile, writeDicom } from "@zel/imaging/testing/dicomWriter";
import { code, contentItem, srFile } from "@zel/imaging/testing/srFile";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useDocumentStore } from "../common/store/documents";
import { storeDocuments } from "./documents";
import { loadStudy } from "./loadStudy";
import { treesRemovedAfterEach } from "./testing/tree";

const tree = treesRemovedAfterEach();
beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

const image = (series: string, number: string, instance: string, uid: string) =>
  studyImageFile({ seriesUid: series, seriesNumber: number, instanceNumber: instance, extra: [["00080018", "UI", uid]] });
const encapsulatedPdf = writeDicom([
  ["00080016", "UI", "1.2.840.10008.5.1.4.1.1.104.1"],
  ["00080018", "UI", "2.25.50"],
  ["00420010", "ST", "Informe PDF"],
  ["00420011", "OB", new TextEncoder().encode("%PDF-1.4\n%%EOF\n")],
]);
const basicText = srFile({ sopClassUID: "1.2.840.10008.5.1.4.1.1.88.11", concept: code("11528-7", "LN", "Radiology Report"), children: [] });
const enhancedDeflated = srFile({
  sopClassUID: "1.2.840.10008.5.1.4.1.1.88.22",
  concept: code("18748-4", "LN", "Diagnostic Imaging Report"),
  children: [contentItem("CONTAINS", "TEXT", code("121071", "DCM", "Finding"), [["0040a160", "UT", "ok"]])],
  transferSyntax: DEFLATED,
});
const keyObjects = srFile({ sopClassUID: "1.2.840.10008.5.1.4.1.1.88.59", concept: code("113000", "DCM", "Of Interest"), children: [] });
const presentationState = writeDicom([["00080016", "UI", "1.2.840.10008.5.1.4.1.1.11.1"]]);

const images = {
  "Estudio_R/IMAGENES/IM1": image("S1", "2", "1", "2.25.1"),
  "Estudio_R/IMAGENES/IM2": image("S2", "1", "1", "2.25.2"),
};

describe("documents of a load", () => {
  it("are listed after the images in path order, by kind and title, and leave the images' session as it was", async () => {
    const root = tree({
      ...images,
      "Estudio_R/IMAGENES/PDF1": encapsulatedPdf,
      "Estudio_R/IMAGENES/SR1": basicText,
      "Estudio_R/IMAGENES/SR2": enhancedDeflated,
      "Estudio_R/IMAGENES/KO1": keyObjects,
      "Estudio_R/IMAGENES/PS1": presentationState,
      "Estudio_R/Informe.PDF": "%PDF-1.4\n%%EOF\n",
      "Estudio_R/ARCHIVOS_ADICIONALES/hidden.pdf": "%PDF-1.4\n%%EOF\n",
    });
    const onlyImages = tree(images);
    const host = new NodeHostServices();
    const session = await loadStudy(host, `${root}/Estudio_R`);
    const plain = await loadStudy(host, `${onlyImages}/Estudio_R`);

    const relative = (path: string) => path.slice(root.length + "/Estudio_R/".length);
    expect(session?.documents?.documents.map((d) => [relative(d.path), d.kind, d.source, d.title])).toEqual([
      ["IMAGENES/KO1", "key-objects", "dicom", "Of Interest"],
      ["IMAGENES/PDF1", "pdf", "dicom", "Informe PDF"],
      ["IMAGENES/SR1", "report", "dicom", "Radiology Report"],
      ["IMAGENES/SR2", "report", "dicom", "Diagnostic Imaging Report"],
      ["Informe.PDF", "pdf", "file", "Informe.PDF"],
    ]);
    expect(Object.keys(session?.documents?.instancePaths ?? {}).sort()).toEqual(["2.25.1", "2.25.2"]);
    expect(session?.documents?.instancePaths["2.25.2"]).toBe(`${root}/Estudio_R/IMAGENES/IM2`);

    const withoutRoot = (s: typeof session, base: string) =>
      JSON.parse(JSON.stringify({ ...s, documents: undefined }).replaceAll(base, "ROOT"));
    expect(withoutRoot(session, root)).toEqual(withoutRoot(plain, onlyImages));
  });

  it("without any image give no session, as a folder without images always has", async () => {
    const root = tree({ "Estudio_D/SR1": basicText, "Estudio_D/informe.pdf": "%PDF-1.4\n" });
    expect(await loadStudy(new NodeHostServices(), `${root}/Estudio_D`)).toBeUndefined();
  });

  it("replace the last study's in the store, and a load without documents leaves none", () => {
    const store = useDocumentStore.getState();
    storeDocuments(store, {
      documents: [{ kind: "pdf", source: "file", title: "a.pdf", name: "a.pdf", path: "/a.pdf" }],
      instancePaths: { "1": "/x" },
    });
    useDocumentStore.getState().setCurrentDocument(0);
    storeDocuments(useDocumentStore.getState(), undefined);
    expect(useDocumentStore.getState()).toMatchObject({ documents: [], instancePaths: {}, currentDocument: -1 });
  });
});

describe("documents of a load through a DICOMDIR", () => {
  it("are found as a scan finds them, with the images' SOP Instance UIDs from the directory's records", async () => {
    const image = (uid: string, instance: string) =>
      studyImageFile({ seriesUid: "S1", seriesNumber: "1", instanceNumber: instance, extra: [["00080018", "UI", uid]] });
    const directory = dicomdirFile([
      {
        type: "PATIENT",
        children: [
          {
            type: "STUDY",
            children: [
              {
                type: "SERIES",
                elements: [
                  ["0020000e", "UI", "S1"],
                  ["00200011", "IS", "1"],
                ],
                children: ["1", "2"].map((n) => ({
                  type: "IMAGE",
                  elements: [
                    ["00041500", "CS", `IMAGENES\\IM${n}`],
                    ["00041510", "UI", "1.2.840.10008.5.1.4.1.1.2"],
                    ["00041511", "UI", `2.25.${n}`],
                    ["00200013", "IS", n],
                  ] as ElementEntry[],
                })),
              },
              {
                type: "SERIES",
                elements: [["0020000e", "UI", "S9"]],
                children: [
                  {
                    type: "SR DOCUMENT",
                    elements: [
                      ["00041500", "CS", "IMAGENES\\SR1"],
                      ["00041510", "UI", "1.2.840.10008.5.1.4.1.1.88.11"],
                    ],
                  },
                ],
              },
            ],
          },
        ],
      },
    ]);
    const root = tree({
      "Estudio_C/DICOMDIR": directory,
      "Estudio_C/IMAGENES/IM1": image("2.25.1", "1"),
      "Estudio_C/IMAGENES/IM2": image("2.25.2", "2"),
      "Estudio_C/IMAGENES/SR1": basicText,
      "Estudio_C/Informe.pdf": "%PDF-1.4\n",
    });
    const session = await loadStudy(new NodeHostServices(), `${root}/Estudio_C`);
    expect(session?.parsedDicomFiles).toHaveLength(2);
    expect(session?.documents?.documents.map((d) => [d.name, d.kind, d.title])).toEqual([
      ["SR1", "report", "Radiology Report"],
      ["Informe.pdf", "pdf", "Informe.pdf"],
    ]);
    expect(session?.documents?.instancePaths).toEqual({
      "2.25.1": `${root}/Estudio_C/IMAGENES/IM1`,
      "2.25.2": `${root}/Estudio_C/IMAGENES/IM2`,
    });
  });
});
