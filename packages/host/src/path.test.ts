import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import {
  baseName,
  componentsBelow,
  isAbsolutePath,
  joinPath,
  pathStyleOf,
  samePath,
  trimTrailingSeparators,
  windowsRootLength,
  type PathStyle,
} from "./path";

const shared: {
  roots: { path: string; windowsRoot: number; absoluteWindows: boolean; absolutePosix: boolean }[];
  joins: { folder: string; name: string; style: PathStyle; path: string }[];
} = JSON.parse(readFileSync(fileURLToPath(new URL("../../../host/tests/cases/path_rules.json", import.meta.url)), "utf8"));

// One row per path: its form, whether it is absolute, its last component, and
// the path without separators at its end.
const PATHS: [path: string, style: "posix" | "windows", absolute: boolean, base: string, trimmed: string][] = [
  ["/home/ana/Downloads/Estudio_1", "posix", true, "Estudio_1", "/home/ana/Downloads/Estudio_1"],
  ["/home/ana/Downloads/", "posix", true, "Downloads", "/home/ana/Downloads"],
  ["/", "posix", true, "", "/"],
  ["//srv/x", "posix", true, "x", "//srv/x"],
  ["/d/back\\slash", "posix", true, "back\\slash", "/d/back\\slash"],
  ["relative/x", "posix", false, "x", "relative/x"],
  ["", "posix", false, "", ""],
  ["C:\\Users\\ana\\Downloads\\Estudio_X", "windows", true, "Estudio_X", "C:\\Users\\ana\\Downloads\\Estudio_X"],
  ["C:\\Users\\ana\\Downloads\\", "windows", true, "Downloads", "C:\\Users\\ana\\Downloads"],
  ["c:/users/ana/Estudio_X/", "windows", true, "Estudio_X", "c:/users/ana/Estudio_X"],
  ["D:\\Estudio_1\\IMAGENES", "windows", true, "IMAGENES", "D:\\Estudio_1\\IMAGENES"],
  ["C:/Studies\\mixed/IM1", "windows", true, "IM1", "C:/Studies\\mixed/IM1"],
  ["E://", "windows", true, "", "E:/"],
  ["E:\\", "windows", true, "", "E:\\"],
  ["E://.meta", "windows", true, ".meta", "E://.meta"],
  ["\\\\server\\share\\Estudio_1\\IM1", "windows", true, "IM1", "\\\\server\\share\\Estudio_1\\IM1"],
  ["\\\\server\\share\\", "windows", true, "", "\\\\server\\share\\"],
  ["\\\\?\\C:\\Estudio_1", "windows", true, "Estudio_1", "\\\\?\\C:\\Estudio_1"],
  ["C:", "windows", false, "", "C:"],
  ["C:Estudio_1", "windows", false, "Estudio_1", "C:Estudio_1"],
  ["\\Estudio_1", "windows", false, "Estudio_1", "\\Estudio_1"],
];

describe("path rules", () => {
  it.each(PATHS)("%j", (path, style, absolute, base, trimmed) => {
    expect(pathStyleOf(path)).toBe(style);
    expect(isAbsolutePath(path)).toBe(absolute);
    expect(baseName(path)).toBe(base);
    expect(trimTrailingSeparators(path)).toBe(trimmed);
  });

  it("tells the absolute paths of one system only when asked for it", () => {
    expect(isAbsolutePath("C:\\x", "posix")).toBe(false);
    expect(isAbsolutePath("/x", "windows")).toBe(false); // rooted on the current drive
    expect(isAbsolutePath("//server/share/x", "windows")).toBe(true); // UNC written with slashes
  });

  // The table the host's own path rules are tested against too.
  it.each(shared.roots)("$path: root $windowsRoot, absolute on Windows $absoluteWindows, on POSIX $absolutePosix", (row) => {
    expect(windowsRootLength(row.path)).toBe(row.windowsRoot);
    expect(isAbsolutePath(row.path, "windows")).toBe(row.absoluteWindows);
    expect(isAbsolutePath(row.path, "posix")).toBe(row.absolutePosix);
  });

  it.each(shared.joins)("joins $folder and $name ($style)", ({ folder, name, style, path }) => {
    expect(joinPath(folder, name, style)).toBe(path);
    expect(joinPath(folder, name)).toBe(path); // the form read from the folder
  });

  it.each([
    ["/d/Estudio", "/d/Estudio/DICOM/IM1", ["DICOM", "IM1"]],
    ["/d/Estudio/", "/d/Estudio//IM1", ["IM1"]],
    ["/d/Estudio", "/d/Estudio", undefined],
    ["/d/Estudio", "/d/Estudio2/IM1", undefined],
    ["/d/Estudio", "/d/estudio/IM1", undefined],
    ["/d/a\\b", "/d/a\\b/IM1", ["IM1"]],
    ["C:\\Estudio", "C:\\Estudio\\DICOM\\IM1", ["DICOM", "IM1"]],
    ["C:/Estudio/", "c:\\ESTUDIO\\DICOM/IM1", ["DICOM", "IM1"]],
    ["E://", "E://DICOMDIR", ["DICOMDIR"]],
    ["E:\\", "E://DICOM\\IM1", ["DICOM", "IM1"]],
    ["E:\\", "F:\\DICOM", undefined],
    ["\\\\server\\share", "\\\\SERVER\\share\\x", ["x"]],
    ["C:\\Estudio", "C:\\Estudio_2\\IM1", undefined],
  ])("below %j, %j is %j", (folder, path, components) => {
    expect(componentsBelow(folder, path)).toEqual(components);
  });

  it.each([
    ["/home/ana/Downloads/", "/home/ana/Downloads", true],
    ["/home/ana", "/home/Ana", false],
    ["/home/ana", "/home/ana/x", false],
    ["C:\\Users\\ana\\", "C:\\Users\\ana", true],
    ["C:\\Users\\ana", "c:/users/ANA/", true],
    ["E://", "E:\\", true],
    ["\\\\server\\share\\x", "//SERVER/share/x", true],
    ["C:\\Users\\ana", "C:\\Users\\ana2", false],
    ["C:\\x", "D:\\x", false],
    ["C:\\a\\\\b", "C:/a/b", true],
    ["/a//b/", "/a/b", true],
    ["/", "//", true],
    ["E:\\", "E:", false],
  ])("%j and %j are the same path: %s", (a, b, same) => {
    expect(samePath(a, b)).toBe(same);
    expect(samePath(b, a)).toBe(same);
  });
});
