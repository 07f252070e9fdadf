import { HostError } from "@zel/host";
import { NodeHostServices } from "@zel/host/node";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { findMetaData, getIterableFolders, isImageFolder } from "./metadata";
import { makeTree, removeTree } from "./testing/tree";

const host = new NodeHostServices();

let root: string;
const meta = (link: string) => JSON.stringify({ link_web: link, measurements: {}, series_hierarchy: {} });

beforeAll(() => {
  root = makeTree({
    "Estudio_7/.meta/study_metadata.json": meta("study7"),
    "Estudio_7/IMAGENES/IM1": "x",
    "Estudio_7/imagenes/.meta/study_metadata.json": meta("lowercase-inside"),
    "Estudio_4/.meta/study_metadata.json": meta("study4"),
    "Estudio_4/MISIMAGENES/": null,
    "NoMeta/IM1": "x",
    "EmptyMeta/.meta/": null,
    "CaseMeta/.meta/Study_Metadata.json": meta("case"),
    "Bom/.meta/study_metadata.json": "\uFEFF" + meta("bom"),
    "Null/.meta/study_metadata.json": "null",
    "NoLink/.meta/study_metadata.json": '{"series_hierarchy":{}}',
    "BadJson/.meta/study_metadata.json": "{link_web:",
    "Latin1/.meta/study_metadata.json": Uint8Array.of(0x7b, 0xe9, 0x7d),
    "MetaFile/.meta": "not a folder",
    "TwoMetas/.meta/other.json": "{}",
  });
});
afterAll(() => removeTree(root));

describe("getIterableFolders", () => {
  it.each([
    ["/a", "/a"],
    [["/a", "/b"], "/a"],
    [[], undefined],
  ])("%j", (location, expected) => {
    expect(getIterableFolders(location as string | string[])).toBe(expected);
  });
});

describe("isImageFolder", () => {
  it.each([
    ["D:\\Estudio_1\\IMAGENES", true],
    ["/media/ana/USB/Estudio_1/IMAGENES", true],
    ["e:/Estudio/IMAGENES", true],
    ["D:\\Estudio_4\\MISIMAGENES", true], // only the end of the text counts
    ["IMAGENES", true],
    ["/s/imagenes", false], // letter case counts
    ["D:\\Estudio_1\\IMAGENES\\", false], // a trailing separator defeats the rule
    ["/s/IMAGENES2", false],
    ["GENES", false],
    ["", false],
  ])("%j → %j", (folder, expected) => {
    expect(isImageFolder(folder)).toBe(expected);
  });
});

describe("findMetaData", () => {
  it.each([
    ["an image folder moves up to the study", "Estudio_7/IMAGENES", "study7"],
    ["the study folder itself", "Estudio_7", "study7"],
    ["lower-case imagenes does not move up", "Estudio_7/imagenes", "lowercase-inside"],
    ["a name ending in IMAGENES moves up", "Estudio_4/MISIMAGENES", "study4"],
  ])("%s", async (_, rel, link) => {
    expect((await findMetaData(host, `${root}/${rel}`))?.link_web).toBe(link);
  });

  it("looks up only the first folder of a list", async () => {
    expect((await findMetaData(host, [`${root}/Estudio_4`, `${root}/Estudio_7`]))?.link_web).toBe("study4");
  });

  it.each([
    ["no .meta", "NoMeta"],
    [".meta without the file", "EmptyMeta"],
    ["a file name differing in letter case", "CaseMeta"],
    ["a trailing separator defeats the image-folder rule", "Estudio_7/IMAGENES/"],
    ["another file in .meta", "TwoMetas"],
  ])("gives no data for %s", async (_, rel) => {
    await expect(findMetaData(host, `${root}/${rel}`)).resolves.toBeUndefined();
  });

  it("hands back whatever JSON the file holds", async () => {
    await expect(findMetaData(host, `${root}/Null`)).resolves.toBeNull();
    await expect(findMetaData(host, `${root}/NoLink`)).resolves.toEqual({ series_hierarchy: {} });
  });

  it.each([
    ["a byte-order mark", "Bom", SyntaxError],
    ["invalid JSON", "BadJson", SyntaxError],
  ])("rejects on %s", async (_, rel, type) => {
    await expect(findMetaData(host, `${root}/${rel}`)).rejects.toThrow(type);
  });

  it.each([
    ["invalid UTF-8", "Latin1", "failed to execute API: stream did not contain valid UTF-8"],
    [".meta that is a file", "MetaFile", "failed to execute API: Not a directory (os error 20)"],
    ["a missing folder", "Missing", "failed to execute API: No such file or directory (os error 2)"],
  ])("rejects with the host's error on %s", async (_, rel, text) => {
    await expect(findMetaData(host, `${root}/${rel}`)).rejects.toEqual(new HostError(text));
  });

  it("rejects on an empty list", async () => {
    await expect(findMetaData(host, [])).rejects.toThrow();
  });
});
