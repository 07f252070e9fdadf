import { HostError, type OsType } from "@zel/host";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { getStudyDirectories, getVolumesDirectories, getWindowsVolumes, isAStudy, isNotAStudy, type StudySearchHost } from "./discovery";
import { MappedHostServices } from "./testing/mappedHost";
import { makeTree, removeTree } from "./testing/tree";

let services: StudySearchHost;
const setHost = (next: StudySearchHost) => void (services = next);

let root: string;

beforeAll(() => {
  root = makeTree({
    "home/ana/Downloads/Estudio_1/.meta/": null,
    "home/ana/Downloads/Estudio_1234.zip": "zip",
    "home/ana/Downloads/Estudio_1234.pdf": "pdf",
    "home/ana/Downloads/estudio_9/.meta/": null,
    "home/ana/Downloads/Estudio_5.iso.old/.meta/": null,
    "home/ana/Downloads/Estudio_NoMeta/IM1": "x",
    "home/ana/Downloads/sub/Estudio_Deep/.meta/": null,
    "home/ana/Documents/Estudio_MetaFile/.meta": "a file named .meta counts",
    "home/ana/Desktop/Estudio_2/.meta/": null,
    "home/ana/Estudio_3/.meta/": null,
    "media/ana/USB1/.meta/": null,
    "media/ana/USB2/IM1": "x",
    "Volumes/Backup/.meta/": null,
    "Estudio_Std/anything/.meta/": null,
    "empty/": null,
  });
});
afterAll(() => removeTree(root));

function host(osType: OsType = "Linux", overrides: Record<string, string> = {}) {
  const h = new MappedHostServices(
    { home: `${root}/home/ana`, osType, ...overrides },
    { "/media/": `${root}/media/`, "/Volumes/": `${root}/Volumes/` },
  );
  setHost(h);
  return h;
}

describe("getStudyDirectories", () => {
  it("finds studies in Downloads, Documents, Desktop, home, then volumes, each with .meta", async () => {
    host();
    const found = await getStudyDirectories(services);
    expect(found.map((e) => e.path.replace(root, ""))).toEqual([
      "/home/ana/Downloads/Estudio_1",
      "/home/ana/Documents/Estudio_MetaFile",
      "/home/ana/Desktop/Estudio_2",
      "/home/ana/Estudio_3",
      "/media/ana/USB1",
    ]);
    const folderId = expect.any(String);
    expect(found[4]).toEqual({ path: "/media/ana/USB1", name: "Vol - USB1", children: [], folderId });
    expect(found[0]).toEqual({ path: `${root}/home/ana/Downloads/Estudio_1`, name: "Estudio_1", children: [], folderId });
  });

  it("lists only the first level of each standard folder and skips a missing mount folder", async () => {
    const h = host();
    await getStudyDirectories(services);
    expect(h.listed).not.toContain(`${root}/home/ana/Downloads/sub`);
    expect(h.listed).toContain("/run/media/ana/"); // missing here: contributes nothing
  });

  it("treats a standard folder that cannot be listed as holding no candidates", async () => {
    host("Linux", { desktop: `${root}/gone/Desktop` });
    const found = await getStudyDirectories(services);
    expect(found.map((e) => e.name)).toEqual(["Estudio_1", "Estudio_MetaFile", "Estudio_3", "Vol - USB1"]);
  });

  it("lets every entry of a standard folder whose own path holds the marker pass", async () => {
    host("Linux", { downloads: `${root}/Estudio_Std`, documents: `${root}/empty`, desktop: `${root}/empty` });
    expect((await getStudyDirectories(services)).map((e) => e.name)).toEqual(["anything", "Estudio_3", "Vol - USB1"]);
  });

  it("offers a study once when standard folders coincide", async () => {
    host("Linux", { downloads: `${root}/home/ana/`, documents: `${root}/home/ana/Documents` });
    expect((await getStudyDirectories(services)).map((e) => e.name)).toEqual(["Estudio_3", "Estudio_MetaFile", "Estudio_2", "Vol - USB1"]);
  });

  it("finds nothing on a machine without studies", async () => {
    setHost(
      new MappedHostServices({ home: `${root}/empty`, downloads: `${root}/empty`, documents: `${root}/empty`, desktop: `${root}/empty` }),
    );
    await expect(getStudyDirectories(services)).resolves.toEqual([]);
  });

  it("rejects when a standard folder cannot be determined", async () => {
    setHost(new MappedHostServices({ home: "" }));
    await expect(getStudyDirectories(services)).rejects.toEqual(
      new HostError("failed to execute API: Path Error: unable to determine base dir path"),
    );
  });

  it("on macOS lists /Volumes/ and rejects when it cannot", async () => {
    host("Darwin");
    expect(await getVolumesDirectories(services)).toEqual([
      { path: "/Volumes/Backup", name: "Vol - Backup", children: [], folderId: expect.any(String) },
    ]);
    setHost(new MappedHostServices({ home: `${root}/home/ana`, osType: "Darwin" }, {}, { "/Volumes/": "failed" }));
    await expect(getStudyDirectories(services)).rejects.toEqual(new HostError("failed"));
  });
});

describe("getStudyDirectories on Windows", () => {
  // Drives C:, E: (a stick with a study at its root) and F: (a stick without
  // one) stand on folders of this machine; the other letters have no drive.
  let drives: string;
  beforeAll(() => {
    drives = makeTree({
      "c/Users/ana/Downloads/Estudio_X/.meta/study_metadata.json": "{}",
      "c/Users/ana/Downloads/Estudio_X.zip": "zip",
      "c/Users/ana/Downloads/Estudio_NoMeta/IM1": "x",
      "c/Users/ana/Downloads/sub/Estudio_Deep/.meta/": null,
      "c/Users/ana/Documents/": null,
      "c/Users/ana/Desktop/Estudio_2/.meta/": null,
      "c/Users/ana/Estudio_3/.meta/": null,
      "e/.meta/": null,
      "e/IMAGENES/IM000001": "x",
      "f/IMAGENES/IM000001": "x",
    });
  });
  afterAll(() => removeTree(drives));

  function windowsHost(options: Record<string, string> = {}) {
    const h = new MappedHostServices({
      osType: "Windows_NT",
      home: "C:\\Users\\ana",
      drives: { "C:": `${drives}/c`, "E:": `${drives}/e`, "F:": `${drives}/f` },
      ...options,
    });
    setHost(h);
    return h;
  }

  it("finds the study in Downloads and the one at a drive root, in the Windows host's own paths", async () => {
    const h = windowsHost();
    const found = await getStudyDirectories(services);
    expect(found).toEqual([
      { path: "C:\\Users\\ana\\Downloads\\Estudio_X", name: "Estudio_X", children: [], folderId: expect.any(String) },
      { path: "C:\\Users\\ana\\Desktop\\Estudio_2", name: "Estudio_2", children: [], folderId: expect.any(String) },
      { path: "C:\\Users\\ana\\Estudio_3", name: "Estudio_3", children: [], folderId: expect.any(String) },
      { path: "E://", name: "Vol E - Untitled" },
    ]);
    // Every drive letter is asked, whether or not a drive is there.
    expect(getWindowsVolumes().every((letter) => h.listed.includes(`${letter}://`))).toBe(true);
    expect(h.listed).toContain("C:\\Users\\ana\\Downloads\\");
  });

  it("offers a study once when standard folders differ only in their separators or letter case", async () => {
    windowsHost({ downloads: "c:\\users\\ANA", documents: "C:/Users/ana/" });
    expect((await getStudyDirectories(services)).map((e) => e.path)).toEqual([
      "c:\\users\\ANA\\Estudio_3",
      "C:\\Users\\ana\\Desktop\\Estudio_2",
      "E://",
    ]);
  });
});

describe("candidate tests", () => {
  it.each([
    ["/d/Estudio_1234", true, true],
    ["/d/Estudio_1234.zip", true, false],
    ["/d/Estudio_1234.iso.old", true, false],
    ["/d/estudio_1234", false, true],
    ["/Estudio_X/a.rar/b", true, false],
    ["/d/x.xlsx", false, false],
  ])("%s", (path, study, notBanned) => {
    expect([isAStudy({ path, name: "" }), isNotAStudy({ path, name: "" })]).toEqual([study, notBanned]);
  });

  it("names the 26 drive letters", () => {
    expect(getWindowsVolumes().join("")).toBe("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  });
});
