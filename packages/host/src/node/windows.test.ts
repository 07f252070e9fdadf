// The Node stand-in configured as the Windows host: Windows paths over folders
// of this machine, and the local file protocol's https form.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import nodePath from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { assetUrlToPath, convertFileSrc } from "../convertFileSrc";
import { HostError } from "../hostError";
import { samePath } from "../path";
import { NodeHostServices, isServablePath, resolveWindowsPath, windowsRequestPath } from "./index";

const assetUrls: { windows: { path: string; url: string; parsed: string; opened: string }[] } = JSON.parse(
  readFileSync(fileURLToPath(new URL("../../../../host/tests/cases/asset-urls.json", import.meta.url)), "utf8"),
);

let root: string;
let host: NodeHostServices;

beforeAll(() => {
  root = mkdtempSync(nodePath.join(os.tmpdir(), "zel-windows-"));
  mkdirSync(`${root}/c/Users/ana/Downloads/Estudio_X/.meta`, { recursive: true });
  mkdirSync(`${root}/c/Users/ana/Downloads/Mis estudios#1`, { recursive: true });
  writeFileSync(`${root}/c/Users/ana/Downloads/Estudio_X/.meta/study_metadata.json`, '{"link_web":"https://v.example/?s=1"}');
  writeFileSync(
    `${root}/c/Users/ana/Downloads/Mis estudios#1/IM 1`,
    Uint8Array.from({ length: 1000 }, (_, i) => i % 251),
  );
  mkdirSync(`${root}/e/.meta`, { recursive: true });
  mkdirSync(`${root}/share/Estudio_1`, { recursive: true });
  writeFileSync(`${root}/share/Estudio_1/IM1`, "unc");
  host = new NodeHostServices({
    osType: "Windows_NT",
    home: "C:\\Users\\ana",
    drives: { "C:": `${root}/c`, "e:": `${root}/e/`, "\\\\server\\share": `${root}/share` },
  });
});
afterAll(() => rmSync(root, { recursive: true, force: true }));

describe("the Windows stand-in's paths", () => {
  it("lists a folder joining with a backslash, and a drive root as discovery names it", async () => {
    expect(await host.readDir("C:\\Users\\ana\\Downloads\\")).toEqual(
      expect.arrayContaining([{ path: "C:\\Users\\ana\\Downloads\\Estudio_X", name: "Estudio_X", children: [], folderId: expect.any(String) }]),
    );
    expect((await host.readDir("C:\\Users\\ana\\Downloads\\Estudio_X")).map((e) => e.path)).toEqual([
      "C:\\Users\\ana\\Downloads\\Estudio_X\\.meta",
    ]);
    expect((await host.readDir("E://")).map((e) => e.path)).toEqual(["E://.meta"]);
    expect((await host.readDir("\\\\server\\share")).map((e) => e.path)).toEqual(["\\\\server\\share\\Estudio_1"]);
  });

  it("rejects a drive without a disc and a path that names a file", async () => {
    await expect(host.readDir("Q://")).rejects.toEqual(
      new HostError("failed to execute API: The system cannot find the path specified. (os error 3)"),
    );
    await expect(host.readDir("C:\\Users\\ana\\Downloads\\Mis estudios#1\\IM 1")).rejects.toEqual(
      new HostError("failed to execute API: The directory name is invalid. (os error 267)"),
    );
  });

  it("names the standard folders with one trailing backslash", async () => {
    expect([await host.downloadDir(), await host.documentDir(), await host.desktopDir(), await host.homeDir()]).toEqual([
      "C:\\Users\\ana\\Downloads\\",
      "C:\\Users\\ana\\Documents\\",
      "C:\\Users\\ana\\Desktop\\",
      "C:\\Users\\ana\\",
    ]);
    await expect(new NodeHostServices({ osType: "Windows_NT" }).homeDir()).rejects.toBeInstanceOf(HostError);
    expect(await host.type()).toBe("Windows_NT");
  });

  it("reads a text file through a drive, names matching without regard to case", async () => {
    expect(await host.readTextFile("c:/users/ANA/Downloads/estudio_x/.META/study_metadata.json")).toBe('{"link_web":"https://v.example/?s=1"}');
    // A listing keeps the folder as it was given and the names as they are on disk.
    expect((await host.readDir("C:\\USERS\\ana\\downloads")).map((e) => e.path).sort()).toEqual([
      "C:\\USERS\\ana\\downloads\\Estudio_X",
      "C:\\USERS\\ana\\downloads\\Mis estudios#1",
    ]);
  });

  it.each([
    [["D:\\Estudio_1\\IMAGENES", ".."], "D:\\Estudio_1"],
    [["D:\\", ".."], "D:\\"],
    [["E://", ".."], "E:\\"],
    [["d:/Estudio_1/./IMAGENES/"], "D:\\Estudio_1\\IMAGENES"],
    [["\\\\server\\share\\Estudio_1", ".."], "\\\\server\\share\\"],
    [["Estudio_1"], "C:\\Estudio_1"],
    [["\\Estudio_1"], "C:\\Estudio_1"],
    [["D:Estudio_1"], "D:\\Estudio_1"],
  ])("resolves %j to %j", async (paths, resolved) => {
    expect(await host.resolve(...paths)).toBe(resolved);
    expect(resolveWindowsPath("C:\\", paths)).toBe(resolved);
  });
});

describe("the local file protocol's Windows form", () => {
  // The shared table: the URL the page builds, what the URL parser sends,
  // and the path the host opens, which names the same file.
  it.each(assetUrls.windows)("$path", ({ path, url, parsed, opened }) => {
    expect(convertFileSrc(path, true)).toBe(url);
    expect(new URL(url).href).toBe(parsed);
    expect(windowsRequestPath(parsed)).toBe(opened);
    expect(assetUrlToPath(parsed)).toBe(opened);
    expect(isServablePath(opened, "windows")).toBe(true);
    expect(samePath(opened, path)).toBe(true);
  });

  it.each([
    ["https://asset.localhost:8080/C:/x", undefined],
    ["https://asset.localhost.example/C:/x", undefined],
    ["https://zel.localhost/C:/x", undefined],
    ["HTTPS://ASSET.LOCALHOST/C:/x", "C:/x"],
    ["https://asset.localhost/C:/a%2Fb", "C:/a/b"],
  ])("the request filter takes %j as %j", (url, path) => {
    expect(windowsRequestPath(url)).toBe(path);
  });

  it("answers a range of a file whose name has a space and a #, on a drive", async () => {
    const url = convertFileSrc("C:\\Users\\ana\\Downloads\\Mis estudios#1\\IM 1", true);
    const r = await host.fetchBytes(url, { start: 10, end: 19 });
    expect(r.status).toBe(206);
    expect(r.contentRange).toEqual({ start: 10, end: 19, total: 1000 });
    expect(Array.from(r.bytes)).toEqual(Array.from({ length: 10 }, (_, i) => 10 + i));
  });

  it("serves a share by its UNC path, and nothing for a relative path, a missing drive or the Linux form", async () => {
    expect(Buffer.from((await host.fetchBytes(convertFileSrc("\\\\server\\share\\Estudio_1\\IM1", true))).bytes).toString()).toBe("unc");
    expect((await host.fetchBytes(convertFileSrc("Estudio_1\\IM1", true))).status).toBe(404);
    expect((await host.fetchBytes(convertFileSrc("Q:\\IM1", true))).status).toBe(404);
    expect((await host.fetchBytes(convertFileSrc("C:\\Users\\ana\\Downloads", true))).status).toBe(404);
    expect((await host.fetchBytes(convertFileSrc("C:\\IM1", false))).status).toBe(0); // the web view cannot reach asset:// there
  });

  it("reads bytes of a Windows path through the protocol, as the page does there", async () => {
    const path = "C:\\Users\\ana\\Downloads\\Mis estudios#1\\IM 1";
    const { bytes, size } = await host.readBytes(path, 995, 100);
    expect([Array.from(bytes), size]).toEqual([[995 % 251, 996 % 251, 997 % 251, 998 % 251, 999 % 251], 1000]);
    expect((await host.readBytes("C:/Users/ana/Downloads/Mis estudios#1/IM 1")).bytes.length).toBe(1000);
    await expect(host.readBytes("\\IM1")).rejects.toThrow("not an absolute path");
  });
});
