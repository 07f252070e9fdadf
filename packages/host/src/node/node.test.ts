import { mkdtempSync, mkdirSync, readFileSync, rmSync, statSync, symlinkSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import os from "node:os";
import nodePath from "node:path";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { convertFileSrc } from "../convertFileSrc";
import { HostError } from "../hostError";
import { NodeHostServices, assetUrlToPath, nodeFetchBytes } from "./index";

// Tables of cases the native host's tests read too (host/tests/cases).
const readCases = (name: string) =>
  JSON.parse(readFileSync(fileURLToPath(new URL(`../../../../host/tests/cases/${name}`, import.meta.url)), "utf8"));
const assetUrls: { cases: { path: string; url: string; parsed: string }[] } = readCases("asset-urls.json");
const listings: {
  tree: Record<string, string | null | { link: string } | { hexName: string; folder?: boolean }>;
  listings: { list: string; entries?: { name: string; folder?: string }[]; notice?: string; error?: string }[];
} = readCases("listings.json");

let root: string;
const host = new NodeHostServices();

beforeAll(() => {
  root = mkdtempSync(nodePath.join(os.tmpdir(), "zel-host-"));
  mkdirSync(`${root}/dir/sub`, { recursive: true });
  mkdirSync(`${root}/empty`);
  writeFileSync(`${root}/dir/file.txt`, "x");
  symlinkSync(`${root}/dir/sub`, `${root}/dir/linkToDir`);
  symlinkSync(`${root}/dir/file.txt`, `${root}/dir/linkToFile`);
  symlinkSync(`${root}/nowhere`, `${root}/dir/broken`);
  writeFileSync(`${root}/bom.json`, Buffer.from([0xef, 0xbb, 0xbf, 0x7b, 0x7d]));
  writeFileSync(`${root}/latin1.txt`, Buffer.from([0x61, 0xe9, 0x62]));
  writeFileSync(`${root}/k1000`, Buffer.alloc(1000, 7));
  const big = Buffer.alloc(2_000_000);
  for (let i = 0; i < big.length; i++) big[i] = i % 251;
  writeFileSync(`${root}/m2`, big);
  for (const name of ["a b", "a#b", "a?b", "a%41b", "aAb", "a\nb", "a\tb", "b ", "a&frame=1"]) writeFileSync(`${root}/${name}`, name);
});

afterAll(() => rmSync(root, { recursive: true, force: true }));

describe("readDir", () => {
  it("lists one level with children only on folders (links followed, broken links left out)", async () => {
    const entries = await host.readDir(`${root}/dir`);
    const byName = Object.fromEntries(entries.map((e) => [e.name, e]));
    expect(Object.keys(byName).sort()).toEqual(["file.txt", "linkToDir", "linkToFile", "sub"]);
    const folderId = expect.stringMatching(/^\d+:\d+$/);
    expect(byName["sub"]).toEqual({ path: `${root}/dir/sub`, name: "sub", children: [], folderId });
    expect(byName["linkToDir"]).toEqual({ path: `${root}/dir/linkToDir`, name: "linkToDir", children: [], folderId });
    expect(byName["linkToDir"].folderId).toBe(byName["sub"].folderId);
    expect(byName["file.txt"]).toEqual({ path: `${root}/dir/file.txt`, name: "file.txt" });
    expect("children" in byName["linkToFile"]).toBe(false);
  });

  it("joins the path exactly as given, inserting a separator only when missing", async () => {
    expect((await host.readDir(`${root}/dir/`)).map((e) => e.path)).toContain(`${root}/dir/sub`);
    expect((await host.readDir(`${root}//dir//`)).map((e) => e.path)).toContain(`${root}//dir//sub`);
  });

  it.each([
    ["missing folder", "/nowhere/at/all", "failed to execute API: No such file or directory (os error 2)"],
    ["a file", "/dir/file.txt", "failed to execute API: Not a directory (os error 20)"],
  ])("rejects on a %s", async (_, rel, text) => {
    const path = rel.startsWith("/nowhere") ? rel : root + rel;
    await expect(host.readDir(path)).rejects.toEqual(new HostError(text));
  });

  it("resolves an empty folder with an empty list", async () => {
    await expect(host.readDir(`${root}/empty`)).resolves.toEqual([]);
  });
});

describe("listings from the table shared with the host", () => {
  type TreeValue = string | null | { link: string } | { hexName: string; folder?: boolean };
  const tableRoot = mkdtempSync(nodePath.join(os.tmpdir(), "zel-listings-"));
  for (const [key, value] of Object.entries(listings.tree as Record<string, TreeValue>)) {
    const full = nodePath.join(tableRoot, key);
    mkdirSync(key.endsWith("/") ? full : nodePath.dirname(full), { recursive: true });
    if (key.endsWith("/")) continue;
    if (typeof value === "string") writeFileSync(full, value);
    else if (value && "link" in value) symlinkSync(value.link, full);
    else if (value && "hexName" in value) {
      const raw = Buffer.concat([Buffer.from(nodePath.dirname(full) + "/"), Buffer.from(value.hexName, "hex")]);
      if (value.folder) mkdirSync(raw);
      else writeFileSync(raw, "x");
    }
  }
  afterAll(() => rmSync(tableRoot, { recursive: true, force: true }));
  const joined = (folder: string, name: string) => (folder.endsWith("/") ? folder + name : `${folder}/${name}`);
  const identity = (rel: string) => {
    const st = statSync(nodePath.join(tableRoot, rel), { bigint: true });
    return `${st.dev}:${st.ino}`;
  };

  it.each(listings.listings)("$list", async (c) => {
    const folder = `${tableRoot}/${c.list}`; // as written: a trailing separator stays
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    try {
      if (c.error) {
        await expect(host.readDir(folder)).rejects.toEqual(new HostError(c.error));
        return;
      }
      const entries = (await host.readDir(folder)).sort((a, b) => (a.name < b.name ? -1 : 1));
      expect(entries).toEqual(
        (c.entries ?? []).map((e) =>
          e.folder
            ? { path: joined(folder, e.name), name: e.name, children: [], folderId: identity(e.folder) }
            : { path: joined(folder, e.name), name: e.name },
        ),
      );
      // A second listing of the folder (a load lists it more than once) adds no line.
      await host.readDir(folder);
      expect(warn.mock.calls).toEqual(c.notice ? [[c.notice.replace("{folder}", folder)]] : []);
    } finally {
      warn.mockRestore();
    }
  });
});

describe("readTextFile", () => {
  it("keeps a byte-order mark and rejects invalid UTF-8", async () => {
    expect(await host.readTextFile(`${root}/bom.json`)).toBe("\uFEFF{}");
    await expect(host.readTextFile(`${root}/latin1.txt`)).rejects.toEqual(
      new HostError("failed to execute API: stream did not contain valid UTF-8"),
    );
    await expect(host.readTextFile(`${root}/dir`)).rejects.toEqual(new HostError("failed to execute API: Is a directory (os error 21)"));
  });
});

describe("path services", () => {
  it.each([
    [["/d/Estudio_1/IMAGENES", ".."], "/d/Estudio_1"],
    [["/", ".."], "/"],
    [["/a/./b/", "c/../d"], "/a/b/d"],
    [["/a", "/b", "c"], "/b/c"],
    [["rel"], nodePath.join(process.cwd(), "rel")],
  ])("resolve %j", async (args, expected) => {
    expect(await host.resolve(...args)).toBe(expected);
  });

  it("gives standard folders with one trailing separator and rejects without a home", async () => {
    const h = new NodeHostServices({ home: "/home/ana", desktop: "/data/Escritorio/" });
    expect([await h.downloadDir(), await h.documentDir(), await h.desktopDir(), await h.homeDir()]).toEqual([
      "/home/ana/Downloads/",
      "/home/ana/Documents/",
      "/data/Escritorio/",
      "/home/ana/",
    ]);
    await expect(new NodeHostServices({ home: "" }).homeDir()).rejects.toEqual(
      new HostError("failed to execute API: Path Error: unable to determine base dir path"),
    );
    expect(await h.type()).toBe("Linux");
  });
});

describe("shell.open and events", () => {
  it("opens only http and https URLs", async () => {
    const h = new NodeHostServices();
    for (const bad of ["/home/ana/x.html", "file:///etc/passwd", "javascript:alert(1)", "not a url"]) {
      await expect(h.shellOpen(bad)).rejects.toThrow(/^failed to execute API: shell error: /);
    }
    await h.shellOpen("https://viewer.test/s?id=1&utm_source=offline");
    expect(h.openedUrls).toEqual(["https://viewer.test/s?id=1&utm_source=offline"]);
  });

  it("calls the most recent subscriber first and stops after unlisten", async () => {
    const h = new NodeHostServices();
    const calls: string[] = [];
    const un1 = await h.listen<string[]>("file-drop", (e) => calls.push("first:" + e.payload.join(",")));
    await h.listen<string[]>("file-drop", (e) => calls.push("second:" + e.payload.join(",")));
    h.emit("file-drop", ["/a", "/b"]);
    un1();
    h.emit("file-drop", ["/c"]);
    expect(calls).toEqual(["second:/a,/b", "first:/a,/b", "second:/c"]);
  });
});

describe("local file protocol", () => {
  it.each([
    ["k1000", { start: 0, end: 99 }, 206, 100, { start: 0, end: 99, total: 1000 }],
    ["k1000", { start: 0 }, 206, 1000, { start: 0, end: 999, total: 1000 }],
    ["m2", { start: 0 }, 206, 409600, { start: 0, end: 409599, total: 2000000 }],
    ["m2", { start: 1_900_000 }, 206, 100000, { start: 1900000, end: 1999999, total: 2000000 }],
    ["m2", { start: 10, end: 65545 }, 206, 65536, { start: 10, end: 65545, total: 2000000 }],
    ["k1000", { start: 1000 }, 416, 0, undefined],
    ["k1000", undefined, 200, 1000, undefined],
  ])("%s %j", async (name, range, status, length, contentRange) => {
    const r = await nodeFetchBytes(convertFileSrc(`${root}/${name}`), range);
    expect(r.status).toBe(status);
    expect(r.bytes.length).toBe(length);
    expect(r.contentRange).toEqual(contentRange);
    if (name === "m2" && range) expect(r.bytes[0]).toBe(range.start % 251);
  });

  it.each([["missing"], ["dir"], [""]])("answers 404 with no bytes for %j", async (rel) => {
    for (const range of [undefined, { start: 0, end: 9 }]) {
      const r = await nodeFetchBytes(rel ? convertFileSrc(`${root}/${rel}`) : "asset://localhost", range);
      expect(r).toEqual({ status: 404, bytes: new Uint8Array(0) });
    }
  });

  it("fetches each file's own bytes whatever characters its name has", async () => {
    for (const name of ["a b", "a#b", "a?b", "a%41b", "a\nb", "a\tb", "b ", "a&frame=1"]) {
      const r = await nodeFetchBytes(new URL(convertFileSrc(`${root}/${name}`)).href);
      expect(Buffer.from(r.bytes).toString()).toBe(name);
    }
  });

  it.each(assetUrls.cases)("decodes the URL of $path, as sent and as parsed", ({ path, url, parsed }) => {
    expect(assetUrlToPath(url)).toBe(path);
    expect(assetUrlToPath(parsed)).toBe(path);
  });

  it.each([
    ["asset://localhost/d/a%20b", "/d/a b"],
    ["asset://localhost/d/T%C3%B3rax", "/d/Tórax"],
    ["asset://localhost/d/%2Fx%2f", "/d//x/"],
    ["asset://localhost/d/%zz%4", "/d/%zz%4"],
    ["asset://localhost/d/%E9", "/d/\uFFFD"],
  ])("decodes %s", (url, path) => {
    expect(assetUrlToPath(url)).toBe(path);
  });
});
