import { NodeHostServices } from "@zel/host/node";
import { HostError, type FileEntry } from "@zel/host";
import { describe, expect, it } from "vitest";
import { getSafeFiles, isNotADicomFile, isNotASafeFolder } from "./scan";
import { MappedHostServices } from "./testing/mappedHost";
import { type TreeLayout, treesRemovedAfterEach } from "./testing/tree";

const host = new NodeHostServices();

const tree = treesRemovedAfterEach();

async function scan(layout: TreeLayout, location = "") {
  const root = tree(layout);
  const files = await getSafeFiles(host, root + location);
  return files.map((f) => f.path.slice(root.length + 1));
}

describe("getSafeFiles", () => {
  it.each<[string, TreeLayout, string[]]>([
    [
      "a study keeps its image files only",
      { "IMAGENES/IM000001": "x", "IMAGENES/IM000002": "x", ".meta/study_metadata.json": "{}" },
      ["IMAGENES/IM000001", "IMAGENES/IM000002"],
    ],
    ["files below ARCHIVOS_ADICIONALES are dropped", { "ARCHIVOS_ADICIONALES/IM1": "x", "A/IM1": "x" }, ["A/IM1"]],
    [
      "patterns apply to the whole path",
      { "Estudio.xml.d/IM1": "x", "user.json.bak/IM2": "x", "x.inf/IM3": "x", "S/IM1.information": "x", "S/IM4": "x" },
      ["S/IM4"],
    ],
    [
      "only lower-case .jpeg and .pdf are patterns",
      { "scan.jpg": "x", "photo.JPEG": "x", "report.PDF": "x" },
      ["photo.JPEG", "report.PDF", "scan.jpg"],
    ],
    ["paths sort as text", { "S/IM2": "x", "S/IM10": "x" }, ["S/IM10", "S/IM2"]],
    ["letter case is ignored", { "S/A2": "x", "S/a1": "x" }, ["S/a1", "S/A2"]],
    ["separators take part ('/' sorts before '2')", { "S/IMAGENES2/A": "x", "S/IMAGENES/Z": "x" }, ["S/IMAGENES/Z", "S/IMAGENES2/A"]],
    ["an empty folder yields nothing", { "empty/": null }, []],
    ["all files filtered yields nothing", { "a.pdf": "x", ".DS_Store": "x", "zel-pacs-offline/IM1": "x" }, []],
    // The folder is entered once, from the shallower path: no image is listed twice.
    [
      "a second link to a folder already entered is not descended",
      { "real/IM5": "x", "S/IM1": "x", "S/linked": { link: "real" } },
      ["real/IM5", "S/IM1"],
    ],
  ])("%s", async (_, layout, expected) => {
    expect(await scan(layout)).toEqual(expected);
  });

  it("scans the first folder of a list and returns files without children", async () => {
    const root = tree({ "A/IM1": "x", "B/IM2": "x" });
    const all: FileEntry[] = [];
    const files = await getSafeFiles(host, [`${root}/A`, `${root}/B`], all);
    expect(files).toEqual([{ path: `${root}/A/IM1`, name: "IM1" }]);
    expect(all).toEqual([{ path: `${root}/A/IM1`, name: "IM1" }]);
  });

  it.each([
    ["a file", "/f", "failed to execute API: Not a directory (os error 20)"],
    ["a missing folder", "/none", "failed to execute API: No such file or directory (os error 2)"],
  ])("rejects on %s", async (_, rel, text) => {
    await expect(scan({ f: "x" }, rel)).rejects.toEqual(new HostError(text));
  });

  it("rejects with a sub-folder's listing error, without a partial list", async () => {
    const root = tree({ "S/IM1": "x", "S/locked/IM2": "x" });
    const locked = new MappedHostServices({}, {}, { [`${root}/S/locked`]: "failed to execute API: Permission denied (os error 13)" });
    await expect(getSafeFiles(locked, `${root}/S`)).rejects.toEqual(new HostError("failed to execute API: Permission denied (os error 13)"));
  });

  it("rejects on an empty list", async () => {
    await expect(getSafeFiles(host, [])).rejects.toThrow();
  });
});

describe("folder links and loops", () => {
  it.each<[string, TreeLayout, string[]]>([
    ["a link back to the scanned folder (a/b -> ..)", { IM1: "x", "a/IM2": "x", "a/b": { link: "." } }, ["a/IM2", "IM1"]],
    ["a link to its own folder", { "S/IM1": "x", "S/self": { link: "S" } }, ["S/IM1"]],
    ["two folders linking to each other", { "a/IM1": "x", "b/IM2": "x", "a/toB": { link: "b" }, "b/toA": { link: "a" } }, ["a/IM1", "b/IM2"]],
    ["a loop deep in the tree", { "S/1/2/IM3": "x", "S/1/2/up": { link: "S" }, "S/IM0": "x" }, ["S/1/2/IM3", "S/IM0"]],
  ])("%s: every image once", async (_, layout, expected) => {
    expect(await scan(layout)).toEqual(expected);
  });

  it("on Windows knows the scanned folder in its parent's listing however its path is written", async () => {
    const root = tree({ "Estudio/IM1": "x", "Estudio/a/IM2": "x", "Estudio/a/back": { link: "Estudio" } });
    const windows = new NodeHostServices({ osType: "Windows_NT", drives: { "C:": root } });
    // The parent lists "C:\\Estudio"; the folder was given in other letters and separators.
    expect((await getSafeFiles(windows, "c:/estudio/")).map((f) => f.path)).toEqual(["c:/estudio/a\\IM2", "c:/estudio/IM1"]);
  });

  it("keeps a real tree whose nested folders share a name", async () => {
    expect(await scan({ "b/b/IM1": "x", "b/IM0": "x", "b/b/b/IM2": "x" })).toEqual(["b/b/b/IM2", "b/b/IM1", "b/IM0"]);
  });

  it("lists a folder reached by two links at one depth once, under one of them", async () => {
    const files = await scan({ "A/IM1": "x", B: { link: "A" } });
    expect(files.length === 1 && ["A/IM1", "B/IM1"].includes(files[0])).toBe(true);
  });

  it("follows a link to a folder outside the scanned one, and a scanned folder that is itself a link", async () => {
    const outside = tree({ IM9: "x", back: { link: "." } });
    const root = tree({ "S/IM1": "x", "S/ext": { link: outside }, via: { link: "S" } });
    const rel = (files: FileEntry[]) => files.map((f) => f.path.slice(root.length + 1));
    expect(rel(await getSafeFiles(host, `${root}/S`))).toEqual(["S/ext/IM9", "S/IM1"]);
    // Entered through the link "via": the loop back to S is still recognised.
    const again = tree({ "S/IM1": "x", "S/up": { link: "via" }, via: { link: "S" } });
    expect((await getSafeFiles(host, `${again}/via`)).map((f) => f.path.slice(again.length + 1))).toEqual(["via/IM1"]);
  });
});

describe("filters", () => {
  it.each([
    ["/S/CodeResources/x", true],
    ["/Applications/zel-pacs-offline.app/Contents/IM1", true],
    ["/S/ARCHIVOS_ADICIONALES/IM1", true],
    ["/S/archivos_adicionales/IM1", false],
    ["/S/IMAGENES/IM1", false],
  ])("isNotASafeFolder(%s)", (path, expected) => {
    expect(isNotASafeFolder(path)).toBe(expected);
  });

  it.each([
    ["/S/.DS_Store", true],
    ["/S/IM1.information", true],
    ["/S/a.plist", true],
    ["/S/a.icns", true],
    ["/S/a.PNG", false],
    ["/S/IM1", false],
  ])("isNotADicomFile(%s)", (path, expected) => {
    expect(isNotADicomFile(path)).toBe(expected);
  });
});
