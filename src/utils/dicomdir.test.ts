// Loading through a DICOMDIR gives the store a folder scan gives, reading far
// fewer files: each folder is loaded with its DICOMDIR, then again without it.
import { cpSync, renameSync } from "node:fs";
import nodePath from "node:path";
import { type FileBytes, learnHostSystem, rememberOsType } from "@zel/host";
import { NodeHostServices } from "@zel/host/node";
import { type DirectoryRecordEntry, type ElementEntry, dicomdirFile, studyImageFile, writeDicom } from "@zel/imaging/testing/dicomWriter";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { discName } from "./dicomdir";
import { loadStudy } from "./loadStudy";
import { corpusDir } from "./testing/corpus";
import { treesRemovedAfterEach } from "./testing/tree";

const CT = "1.2.840.10008.5.1.4.1.1.2";
const MULTIFRAME_SC = "1.2.840.10008.5.1.4.1.1.7.3";
const SR = "1.2.840.10008.5.1.4.1.1.88.11";

class RecordingHost extends NodeHostServices {
  read: string[] = [];
  /** Each read in the order asked: the file's name, and whether it asked for the whole file or a span. */
  reads: [name: string, whole: boolean][] = [];
  override async readBytes(path: string, offset?: number, length?: number): Promise<FileBytes> {
    this.read.push(path);
    this.reads.push([path.slice(path.lastIndexOf("/") + 1), offset === undefined && length === undefined]);
    return super.readBytes(path, offset, length);
  }
}

interface Instance {
  series: string;
  number: string;
  instance: string;
  description: string;
  sopClass?: string;
  frames?: string;
}

const file = (i: Instance) =>
  studyImageFile({
    seriesUid: i.series,
    seriesNumber: i.number,
    instanceNumber: i.instance,
    description: i.description,
    sopClass: i.sopClass ?? CT,
    frames: i.frames,
  });

/** The DICOMDIR of instances by Referenced File ID, one patient and study, series in order of appearance. */
function directoryOf(entries: [fileId: string, instance: Instance | { report: true }][]): Uint8Array {
  const series = new Map<string, DirectoryRecordEntry>();
  const loose: DirectoryRecordEntry[] = [];
  for (const [fileId, instance] of entries) {
    if ("report" in instance) {
      loose.push({
        type: "SR DOCUMENT",
        elements: [
          ["00041500", "CS", fileId],
          ["00041510", "UI", SR],
        ],
      });
      continue;
    }
    let record = series.get(instance.series);
    if (!record) {
      record = {
        type: "SERIES",
        elements: [
          ["0020000e", "UI", instance.series],
          ["00200011", "IS", instance.number],
        ],
        children: [],
      };
      series.set(instance.series, record);
    }
    const elements: ElementEntry[] = [
      ["00041500", "CS", fileId],
      ["00041510", "UI", instance.sopClass ?? CT],
      ["00200013", "IS", instance.instance],
    ];
    record.children!.push({ type: "IMAGE", elements });
  }
  const all = [...series.values()];
  if (loose.length) all[all.length - 1].children!.push(...loose);
  return dicomdirFile([{ type: "PATIENT", children: [{ type: "STUDY", children: all }] }]);
}

const abd = (instance: string): Instance => ({ series: "2.25.1", number: "2", instance, description: "Abd" });
const multiframe: Instance = { series: "2.25.2", number: "1", instance: "1", description: "Cine", sopClass: MULTIFRAME_SC, frames: "3" };
const assigned: Instance = { series: "2.25.3", number: "3", instance: "1", description: "Meta" };
const report = writeDicom([
  ["00080016", "UI", SR],
  ["0020000e", "UI", "2.25.9"],
]);

const tree = treesRemovedAfterEach();
let errors: string[];
let warnings: string[];
beforeEach(() => {
  errors = [];
  warnings = [];
  vi.spyOn(console, "error").mockImplementation((...args: unknown[]) => void errors.push(args.join(" ")));
  vi.spyOn(console, "warn").mockImplementation((...args: unknown[]) => void warnings.push(args.join(" ")));
});
afterEach(() => vi.restoreAllMocks());

/** Loads `folder` with the DICOMDIR at `directory`, then without it; both stores, with what each read and logged. */
async function bothWays(folder: string, directory: string) {
  const load = async () => {
    const host = new RecordingHost();
    const before = errors.length;
    const session = await loadStudy(host, folder);
    // The names of the files read, each once, in name order (reads complete in any order).
    const read = [...new Set(host.read.map((p) => p.slice(p.lastIndexOf("/") + 1)))].sort();
    return { session, read, errors: errors.slice(before) };
  };
  const withDirectory = await load();
  renameSync(directory, directory + ".off");
  const scanned = await load();
  renameSync(directory + ".off", directory);
  return { withDirectory, scanned };
}

describe("loading through a DICOMDIR", () => {
  // A study with a metadata file, a multi-frame file, a file the DICOMDIR does
  // not list, a record whose file is missing, a report and a filtered folder.
  const study = (): string =>
    tree({
      "Estudio_D/.meta/study_metadata.json": JSON.stringify({
        link_web: "https://example.test/s",
        series_hierarchy: { "1": { dicom_series_id: "FROM-METADATA", instances: [{ file_path: "IMAGENES/IM000004" }] } },
      }),
      "Estudio_D/DICOMDIR": directoryOf([
        ["IMAGENES\\IM000001", abd("1")],
        ["IMAGENES\\IM000002", abd("2")],
        ["IMAGENES\\IM000003", multiframe],
        ["IMAGENES\\IM000004", assigned],
        ["IMAGENES\\IM000006", abd("6")], // not on the disc
        ["IMAGENES\\SR000001", { report: true }],
        ["ARCHIVOS_ADICIONALES\\IM000001", abd("9")], // left out by the scan's filters
      ]),
      "Estudio_D/IMAGENES/IM000001": file(abd("1")),
      "Estudio_D/IMAGENES/IM000002": file(abd("2")),
      "Estudio_D/IMAGENES/IM000003": file(multiframe),
      "Estudio_D/IMAGENES/IM000004": file(assigned),
      "Estudio_D/IMAGENES/IM000005": file(abd("5")), // not in the DICOMDIR
      "Estudio_D/IMAGENES/SR000001": report,
      "Estudio_D/IMAGENES/notes.txt": "not DICOM",
      "Estudio_D/ARCHIVOS_ADICIONALES/IM000001": file(abd("9")),
    });

  it.each([
    ["the study folder, with its DICOMDIR", ""],
    ["its IMAGENES folder, with the DICOMDIR one level up", "/IMAGENES"],
  ])("gives the store of the folder scan for %s", async (_what, below) => {
    const root = study();
    const { withDirectory, scanned } = await bothWays(`${root}/Estudio_D${below}`, `${root}/Estudio_D/DICOMDIR`);
    expect(withDirectory.session).toEqual(scanned.session);
    const session = scanned.session!;
    expect(session.seriesData.map((s) => [s.serieId, s.serieLength, s.description, s.seriesNumber])).toEqual([
      ["2.25.2", 3, "Cine", 1],
      ["2.25.1", 3, "Abd", 2],
      ["FROM-METADATA", 1, "Meta", 3],
    ]);
    expect(session.parsedDicomFiles.map((r) => r.formattedPath.slice(r.formattedPath.lastIndexOf("/") + 1))).toEqual([
      "IM000001",
      "IM000002",
      "IM000003&frame=0",
      "IM000003&frame=1",
      "IM000003&frame=2",
      "IM000004",
      "IM000005",
    ]);
    // The directory's one image of a series read for its description, the
    // multi-frame file for its frames, and the files it does not describe as images.
    expect(withDirectory.read).toEqual(["DICOMDIR", "IM000001", "IM000003", "IM000004", "IM000005", "SR000001", "notes.txt"]);
    // The missing file is logged as an unreadable one; nothing else is said beyond what the scan says.
    expect(withDirectory.errors.filter((e) => !scanned.errors.includes(e))).toEqual([
      expect.stringMatching(/^Error parsing byte stream: .+ File name: IM000006$/),
    ]);
    expect(scanned.errors).toEqual([expect.stringMatching(/^Error parsing byte stream: .+ File name: notes\.txt$/)]);
  });

  it("reads the image the viewer opens on first and whole, and hands it over whole", async () => {
    const late: Instance = { series: "2.25.4", number: "5", instance: "1", description: "Late" };
    // The viewer opens on the lowest Series Number's lowest Instance Number: IM2, not the first file.
    const root = tree({
      DICOMDIR: directoryOf([
        ["IM1", abd("3")],
        ["IM2", abd("1")],
        ["IM3", late],
      ]),
      IM1: file(abd("3")),
      IM2: file(abd("1")),
      IM3: file(late),
    });
    const host = new RecordingHost();
    const handed: string[] = [];
    const imaging = await import("@zel/imaging");
    vi.spyOn(imaging, "rememberWholeFile").mockImplementation((url, dataSet) => {
      handed.push(`${url.slice(url.lastIndexOf("/") + 1)} ${dataSet.byteArray.length}`);
    });
    await loadStudy(host, root);
    expect(host.reads).toEqual([
      ["DICOMDIR", true],
      ["IM2", true],
      ["IM1", false],
      ["IM3", false],
    ]);
    expect(handed).toEqual([`IM2 ${file(abd("1")).length}`]);
    const { withDirectory, scanned } = await bothWays(root, `${root}/DICOMDIR`);
    expect(withDirectory.session).toEqual(scanned.session);
    expect(scanned.session!.seriesData.map((s) => s.description)).toEqual(["Abd", "Late"]);
  });

  it("matches a disc's names: letter case and ISO 9660 version suffixes do not count", async () => {
    const root = tree({
      "disc/dicomdir;1": directoryOf([
        ["DICOM\\IM000001", abd("1")],
        ["DICOM\\IM000002", abd("2")],
        ["DICOM\\IM000003", abd("3")],
      ]),
      "disc/dicom/im000001;1": file(abd("1")),
      "disc/dicom/Im000002.": file(abd("2")),
      "disc/dicom/IM000003": file(abd("3")),
    });
    const { withDirectory, scanned } = await bothWays(`${root}/disc`, `${root}/disc/dicomdir;1`);
    expect(withDirectory.session).toEqual(scanned.session);
    expect(scanned.session!.parsedDicomFiles).toHaveLength(3);
    expect(withDirectory.read).toEqual(["dicomdir;1", "im000001;1"]);
    expect(withDirectory.errors).toEqual([]);
  });

  it("reads a disc in a Windows drive through its DICOMDIR", async () => {
    const disc = tree({
      DICOMDIR: directoryOf([
        ["DICOM\\IM000001", abd("1")],
        ["DICOM\\IM000002", abd("2")],
      ]),
      "DICOM/IM000001": file(abd("1")),
      "DICOM/IM000002": file(abd("2")),
    });
    const host = new RecordingHost({ osType: "Windows_NT", home: "C:\\Users\\ana", drives: { "E:": disc } });
    await learnHostSystem(host);
    try {
      const session = await loadStudy(host, "E:\\");
      expect(session?.parsedDicomFiles.map((r) => r.formattedPath)).toEqual([
        "wadouri:https://asset.localhost/E:\\DICOM\\IM000001",
        "wadouri:https://asset.localhost/E:\\DICOM\\IM000002",
      ]);
      expect(host.read).toEqual(["E:\\DICOMDIR", "E:\\DICOM\\IM000001"]);
    } finally {
      rememberOsType(undefined);
    }
  });

  it("on Windows finds the files of an IMAGENES folder below its study's DICOMDIR however the folder is written", async () => {
    const disc = tree({
      "Estudio/DICOMDIR": directoryOf([
        ["IMAGENES\\IM000001", abd("1")],
        ["IMAGENES\\IM000002", abd("2")],
      ]),
      "Estudio/IMAGENES/IM000001": file(abd("1")),
      "Estudio/IMAGENES/IM000002": file(abd("2")),
    });
    const host = new RecordingHost({ osType: "Windows_NT", home: "C:\\Users\\ana", drives: { "E:": disc } });
    // The DICOMDIR is found in "E:\\Estudio", the files listed below "e:/Estudio/IMAGENES".
    const session = await loadStudy(host, "e:/Estudio/IMAGENES");
    expect(session?.parsedDicomFiles).toHaveLength(2);
    expect(host.read).toEqual(["E:\\Estudio\\DICOMDIR", "e:/Estudio/IMAGENES\\IM000001"]);
  });

  it("shows a file with its own values where they contradict its record", async () => {
    const root = tree({
      DICOMDIR: directoryOf([
        ["IM1", abd("1")],
        ["IM2", { ...abd("2"), sopClass: MULTIFRAME_SC }],
      ]),
      IM1: file({ ...abd("1"), series: "2.25.7", number: "5" }),
      IM2: file({ ...abd("2"), frames: "2", sopClass: MULTIFRAME_SC }),
    });
    const session = await loadStudy(new NodeHostServices(), root);
    expect(session!.parsedDicomFiles.map((r) => [r.name, r.serieId, r.seriesNumber, r.formattedPath.endsWith("&frame=1")])).toEqual([
      ["IM1", "2.25.7", 5, false],
      ["IM2", "2.25.1", 2, false],
      ["IM2", "2.25.1", 2, true],
    ]);
  });

  it.each([
    ["cannot be parsed", "not a DICOMDIR at all"],
    ["has no records", dicomdirFile([])],
  ])("reads every file as the scan does when the DICOMDIR %s", async (_what, directory) => {
    const root = tree({ DICOMDIR: directory, IM1: file(abd("1")), IM2: file(abd("2")) });
    const { withDirectory, scanned } = await bothWays(root, `${root}/DICOMDIR`);
    expect(withDirectory.session).toEqual(scanned.session);
    expect(withDirectory.read).toEqual(["DICOMDIR", "IM1", "IM2"]);
  });

  it("takes a series' description from its next file when the first gives no image", async () => {
    const root = tree({
      DICOMDIR: directoryOf([
        ["IM1", abd("1")],
        ["IM2", abd("2")],
        ["IM3", abd("3")],
      ]),
      IM1: "damaged",
      IM2: file(abd("2")),
      IM3: file(abd("3")),
    });
    const { withDirectory, scanned } = await bothWays(root, `${root}/DICOMDIR`);
    expect(withDirectory.session).toEqual(scanned.session);
    expect(withDirectory.session!.seriesData[0].description).toBe("Abd");
    expect(withDirectory.read).toEqual(["DICOMDIR", "IM1", "IM2"]);
  });
});

describe("a DICOMDIR made by dcmmkdir", () => {
  it.each([
    ["the study folder", ""],
    ["its IMAGENES folder", "/IMAGENES"],
  ])("gives the store of the folder scan for %s, reading only the files a card needs", async (_what, below) => {
    const root = tree({});
    cpSync(nodePath.join(corpusDir(), "disc/Estudio_Demo"), nodePath.join(root, "Estudio_Demo"), { recursive: true });
    const { withDirectory, scanned } = await bothWays(
      nodePath.join(root, "Estudio_Demo") + below,
      nodePath.join(root, "Estudio_Demo/DICOMDIR"),
    );
    expect(withDirectory.session).toEqual(scanned.session);
    expect(scanned.session!.seriesData.map((s) => [s.description, s.serieLength])).toEqual([
      ["Torax 5mm", 2],
      ["Abdomen 5mm", 3],
      ["Multiframe 3 frames", 3],
    ]);
    // Each series' first file, the multi-frame file, the report (not an image record) and the text file.
    expect(withDirectory.read).toEqual(["DICOMDIR", "IM000001", "IM000004", "IM000006", "IM000007", "LEEME.txt"]);
    expect(withDirectory.errors).toEqual(scanned.errors);
  });
});

describe("discName", () => {
  it.each([
    ["IM000001", "IM000001"],
    ["im000001;1", "IM000001"],
    ["IM000001.;1", "IM000001"],
    ["dicomdir", "DICOMDIR"],
    ["a.dcm;12", "A.DCM"],
  ])("%s is %s", (name, expected) => {
    expect(discName(name)).toBe(expected);
  });
});
