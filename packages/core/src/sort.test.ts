import { describe, expect, it } from "vitest";
import { sortAscElementsByKey } from "./sort";

const paths = (list: { path: string }[]) => list.map((e) => e.path);

describe("sortAscElementsByKey", () => {
  it.each([
    ["text order, not numeric", ["/S/IM2", "/S/IM10"], ["/S/IM10", "/S/IM2"]],
    ["letter case ignored", ["/S/A2", "/S/a1"], ["/S/a1", "/S/A2"]],
    // "2" (0x32) sorts before "\\" (0x5C) but after "/" (0x2F).
    ["backslash separators take part", ["D:\\S\\IMAGENES\\Z", "D:\\S\\IMAGENES2\\A"], ["D:\\S\\IMAGENES2\\A", "D:\\S\\IMAGENES\\Z"]],
    ["slash separators take part", ["/S/IMAGENES2/A", "/S/IMAGENES/Z"], ["/S/IMAGENES/Z", "/S/IMAGENES2/A"]],
    ["a prefix sorts first", ["/S/IM1x", "/S/IM1"], ["/S/IM1", "/S/IM1x"]],
    // localeCompare would put é before f; code units put it after z.
    ["UTF-16 code units, not collation", ["/S/f", "/S/é", "/S/z"], ["/S/f", "/S/z", "/S/é"]],
    ["underscore before letters", ["/S/a", "/S/_"], ["/S/_", "/S/a"]],
  ])("%s", (_, input, expected) => {
    expect(
      paths(
        sortAscElementsByKey(
          input.map((path) => ({ path })),
          "path",
        ),
      ),
    ).toEqual(expected);
  });

  it("is stable for equal lower-cased keys and leaves the input unchanged", () => {
    const input = [
      { path: "/S/B", n: 1 },
      { path: "/S/a", n: 2 },
      { path: "/S/b", n: 3 },
      { path: "/S/A", n: 4 },
    ];
    const copy = input.slice();
    const sorted = sortAscElementsByKey(input, "path");
    expect(sorted.map((e) => e.n)).toEqual([2, 4, 1, 3]);
    expect(sorted).not.toBe(input);
    expect(input).toEqual(copy);
  });

  it("sorts a frozen list without touching it", () => {
    const input = Object.freeze([{ path: "b" }, { path: "a" }]);
    expect(paths(sortAscElementsByKey(input, "path"))).toEqual(["a", "b"]);
  });
});
