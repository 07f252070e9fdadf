import { execFileSync } from "node:child_process";
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import nodePath from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { NodeHostServices, nodeFetchBytes, nodeReadBytes } from "./node";
import { READ_BYTES_ERRORS, readBytesThroughProtocol } from "./readBytes";
import type { ByteRange, FileBytes } from "./types";
import { readBytesInPage } from "./webview";

interface TableCase {
  what: string;
  path: string;
  offset?: number;
  length?: number;
  expect?: { bytes: number[]; size: number };
  error?: string;
}

interface TableEntry {
  kind: "file" | "dir" | "fifo";
  bytes?: number;
  mode?: number;
}

const pattern = (n: number, from = 0) => Array.from({ length: n }, (_, i) => (from + i) % 251);

/** The shared table (host/tests/cases/read_bytes.json), its entries made in a fresh folder. */
function readBytesTable(): { cases: TableCase[]; cleanup: () => void; root: string } {
  const file = fileURLToPath(new URL("../../../host/tests/cases/read_bytes.json", import.meta.url));
  const table = JSON.parse(readFileSync(file, "utf8")) as {
    entries: Record<string, TableEntry>;
    cases: (Omit<TableCase, "expect"> & { expect?: { offset: number; count: number; size: number }; notAsRoot?: boolean })[];
  };
  const root = mkdtempSync(nodePath.join(os.tmpdir(), "zel-read-bytes-"));
  for (const [name, entry] of Object.entries(table.entries)) {
    const path = nodePath.join(root, name);
    if (entry.kind === "dir") mkdirSync(path);
    else if (entry.kind === "fifo") execFileSync("mkfifo", [path]);
    else {
      writeFileSync(path, Uint8Array.from(pattern(entry.bytes ?? 0)));
      if (entry.mode !== undefined) chmodSync(path, entry.mode);
    }
  }
  const asRoot = process.getuid?.() === 0;
  const cases = table.cases
    .filter((c) => !(c.notAsRoot && asRoot))
    .map((c) => ({
      ...c,
      path: c.path.replaceAll("{root}", root),
      expect: c.expect && { bytes: pattern(c.expect.count, c.expect.offset), size: c.expect.size },
    }));
  return { cases, root, cleanup: () => rmSync(root, { recursive: true, force: true }) };
}

let table: { cases: TableCase[]; cleanup: () => void; root: string };
beforeAll(() => {
  table = readBytesTable();
});
afterAll(() => table.cleanup());

const viaProtocol = (path: string, offset?: number, length?: number) => readBytesThroughProtocol(nodeFetchBytes, path, offset, length);

// The local file protocol answers 404 for every file it cannot serve; the rest of its errors are the host's.
const protocolError = (error: string) =>
  ([READ_BYTES_ERRORS.missing, READ_BYTES_ERRORS.notRegular, READ_BYTES_ERRORS.noPermission] as string[]).includes(error)
    ? READ_BYTES_ERRORS.unreadable
    : error;

// A Windows host whose drive C: is the table's folder: each case's path in
// Windows form ("C:\data", "C:\folder/../data"), read as the page reads on
// Windows, through the local file protocol's https form.
const onWindowsDrive = (path: string) => (path.startsWith(table.root) ? "C:" + path.slice(table.root.length).replaceAll("/", "\\") : path);
const viaWindowsProtocol = (path: string, offset?: number, length?: number) =>
  new NodeHostServices({ osType: "Windows_NT", drives: { "C:": table.root } }).readBytes(onWindowsDrive(path), offset, length);

describe.each([
  ["the Node stand-in", nodeReadBytes, (e: string) => e],
  ["the local file protocol", viaProtocol, protocolError],
  ["the local file protocol on Windows", viaWindowsProtocol, protocolError],
] as const)("readBytes through %s", (_, read, errorOf) => {
  it("answers every case of the shared table", async () => {
    for (const c of table.cases) {
      const outcome = await read(c.path, c.offset, c.length).then(
        (r: FileBytes) => ({ bytes: Array.from(r.bytes), size: r.size }),
        (e: Error) => ({ error: e.message }),
      );
      expect([c.what, outcome]).toEqual([c.what, c.expect ?? { error: errorOf(c.error!) }]);
    }
  });
});

describe("readBytes through the local file protocol", () => {
  let dir: string;
  const big = new Uint8Array(2_000_000).map((_, i) => i % 251);
  beforeAll(() => {
    dir = mkdtempSync(nodePath.join(os.tmpdir(), "zel-read-protocol-"));
    writeFileSync(`${dir}/big`, big);
  });
  afterAll(() => rmSync(dir, { recursive: true, force: true }));

  it("puts a span the protocol answers in parts back together", async () => {
    const ranges: ByteRange[] = [];
    const counting = (url: string, range?: ByteRange) => {
      if (range) ranges.push(range);
      return nodeFetchBytes(url, range);
    };
    const { bytes, size } = await readBytesThroughProtocol(counting, `${dir}/big`, 100_000, 1_500_000);
    expect(size).toBe(big.length);
    expect(Buffer.compare(bytes, big.subarray(100_000, 1_600_000))).toBe(0);
    expect(ranges.length).toBeGreaterThan(1); // the protocol cut the span
  });

  // A span of more than a third of a file is answered with up to 400 KiB from
  // its start, which for a small file is more than the span: only the span
  // goes back, in both forms of the protocol.
  it.each([
    [0, 400],
    [100, 400],
    [600, 400],
    [0, 1000],
  ])("hands back exactly the span at %i of %i bytes of a 1000-byte file", async (offset, length) => {
    writeFileSync(`${dir}/k1000`, big.subarray(0, 1000));
    const windows = new NodeHostServices({ osType: "Windows_NT", drives: { "D:": dir } });
    for (const read of [
      readBytesThroughProtocol(nodeFetchBytes, `${dir}/k1000`, offset, length, false),
      windows.readBytes("D:\\k1000", offset, length),
    ]) {
      const { bytes, size } = await read;
      expect(size).toBe(1000);
      expect(Buffer.compare(bytes, big.subarray(offset, offset + length))).toBe(0);
    }
  });

  it("reads a whole file with one request and no range", async () => {
    const ranges: (ByteRange | undefined)[] = [];
    const { bytes } = await readBytesThroughProtocol((url, range) => (ranges.push(range), nodeFetchBytes(url, range)), `${dir}/big`);
    expect(Buffer.compare(bytes, big)).toBe(0);
    expect(ranges).toEqual([undefined]);
  });
});

describe("readBytes in the web view", () => {
  const g = globalThis as { __ZEL_READ_BYTES__?: unknown };
  afterAll(() => delete g.__ZEL_READ_BYTES__);

  it("takes the host's fast path when the page has it, and its errors as they are", async () => {
    const calls: unknown[][] = [];
    g.__ZEL_READ_BYTES__ = async (...args: unknown[]) => {
      calls.push(args);
      if (args[0] === "/nope") throw new Error(READ_BYTES_ERRORS.missing);
      return { buffer: Uint8Array.of(7, 8).buffer, size: 10 };
    };
    await expect(readBytesInPage("/d/IM1", 4, 2)).resolves.toEqual({ bytes: Uint8Array.of(7, 8), size: 10 });
    await expect(readBytesInPage("/nope")).rejects.toThrow(READ_BYTES_ERRORS.missing);
    expect(calls).toEqual([
      ["/d/IM1", 4, 2],
      ["/nope", undefined, undefined],
    ]);
  });
});
