import { execFileSync } from "node:child_process";
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import nodePath from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { NodeHostServices } from "./node";
import { headsFromWire } from "./readHeads";
import type { FileHead } from "./types";

interface HeadCase {
  path: string;
  expect?: { count: number; size: number };
  error?: string;
  posixOnly?: boolean;
  notAsRoot?: boolean;
}

interface Table {
  entries: Record<string, { kind: "file" | "dir" | "fifo"; bytes?: number; mode?: number }>;
  batches: { what: string; length: number; files: HeadCase[] }[];
  refused: { what: string; args: { paths?: unknown; length?: unknown }; repeat?: { path: string; count: number } }[];
  refusal: string;
}

const pattern = (n: number) => Uint8Array.from({ length: n }, (_, i) => i % 251);

// The shared table (host/tests/cases/read_heads.json), which the host's own tests run too.
const table = JSON.parse(readFileSync(fileURLToPath(new URL("../../../host/tests/cases/read_heads.json", import.meta.url)), "utf8")) as Table;
let root = "";
const withRoot = <T>(value: T): T => JSON.parse(JSON.stringify(value).replaceAll("{root}", root)) as T;

beforeAll(() => {
  root = mkdtempSync(nodePath.join(os.tmpdir(), "zel-read-heads-"));
  for (const [name, entry] of Object.entries(table.entries)) {
    const path = nodePath.join(root, name);
    if (entry.kind === "dir") mkdirSync(path);
    else if (entry.kind === "fifo") execFileSync("mkfifo", [path]);
    else {
      writeFileSync(path, pattern(entry.bytes ?? 0));
      if (entry.mode !== undefined) chmodSync(path, entry.mode);
    }
  }
});
afterAll(() => rmSync(root, { recursive: true, force: true }));

const asRoot = process.getuid?.() === 0;

describe("readHeads in the Node stand-in, by the shared table", () => {
  const host = new NodeHostServices();

  it.each(table.batches)("$what", async (batch) => {
    const files = withRoot(batch.files).filter((f) => !(f.notAsRoot && asRoot));
    const expected: FileHead[] = files.map((f) => (f.error ? { error: f.error } : { bytes: pattern(f.expect!.count), size: f.expect!.size }));
    expect(
      await host.readHeads(
        files.map((f) => f.path),
        batch.length,
      ),
    ).toEqual(expected);
  });

  it.each(table.refused)("refuses $what whole", async (c) => {
    const args = withRoot(c.args);
    const paths = c.repeat ? Array.from({ length: c.repeat.count }, () => withRoot(c.repeat!.path)) : args.paths;
    await expect(host.readHeads(paths as string[], args.length as number)).rejects.toThrow(table.refusal);
  });
});

describe("the page's reading of the host's answer", () => {
  it("decodes each file's bytes and keeps each error in its place", () => {
    const wire = [{ size: 3, bytes: "/wD+" }, { error: "no such file" }, { size: 9, bytes: "" }];
    expect(headsFromWire(wire, 3)).toEqual([
      { bytes: Uint8Array.of(0xff, 0, 0xfe), size: 3 },
      { error: "no such file" },
      { bytes: new Uint8Array(0), size: 9 },
    ]);
  });

  it("rejects an answer that does not hold one head per file", () => {
    expect(() => headsFromWire([{ error: "x" }], 2)).toThrow("unexpected answer from the host");
    expect(() => headsFromWire({}, 0)).toThrow("unexpected answer from the host");
  });
});
