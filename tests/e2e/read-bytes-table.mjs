// The shared table of readBytes cases (host/tests/cases/read_bytes.json),
// built on disk for the Node stand-in's tests and the page's.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TABLE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../host/tests/cases/read_bytes.json");

const pattern = (n, from = 0) => Array.from({ length: n }, (_, i) => (from + i) % 251);

/**
 * Makes the table's entries in a fresh folder. Returns the folder, the cases
 * with {root} filled in (those that cannot hold for this user left out), each
 * success case with its expected `bytes` as an array, and a cleanup function.
 */
export function readBytesTable() {
  const table = JSON.parse(fs.readFileSync(TABLE, "utf8"));
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "zel-read-bytes-"));
  for (const [name, entry] of Object.entries(table.entries)) {
    const file = path.join(root, name);
    if (entry.kind === "dir") fs.mkdirSync(file);
    else if (entry.kind === "fifo") execFileSync("mkfifo", [file]);
    else {
      fs.writeFileSync(file, Uint8Array.from(pattern(entry.bytes)));
      if (entry.mode !== undefined) fs.chmodSync(file, entry.mode);
    }
  }
  const asRoot = process.getuid?.() === 0;
  const cases = table.cases
    .filter((c) => !(c.notAsRoot && asRoot))
    .map((c) => {
      const out = { ...c, path: c.path.replaceAll("{root}", root) };
      if (c.expect) out.expect = { bytes: pattern(c.expect.count, c.expect.offset), size: c.expect.size };
      return out;
    });
  return { root, cases, cleanup: () => fs.rmSync(root, { recursive: true, force: true }) };
}
