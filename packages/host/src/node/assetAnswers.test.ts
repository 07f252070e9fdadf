// The local file protocol's answers, run from the table the native host's
// tests read too (host/tests/cases/asset_answers.json).
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import os from "node:os";
import nodePath from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, describe, expect, it } from "vitest";
import { answerAssetRequest } from "./index";

interface AnswerRow {
  path?: string;
  url?: string;
  range?: string;
  status: number;
  body: [number, number];
  headers?: Record<string, string>;
}

const table: {
  files: Record<string, number>;
  folders: string[];
  links: Record<string, string>;
  answers: AnswerRow[];
} = JSON.parse(readFileSync(fileURLToPath(new URL("../../../../host/tests/cases/asset_answers.json", import.meta.url)), "utf8"));

const RANGE_HEADERS = ["Content-Range", "Content-Length", "Accept-Ranges", "Connection"];

function pattern(start: number, length: number): Uint8Array {
  const bytes = new Uint8Array(length);
  for (let i = 0; i < length; i++) bytes[i] = (start + i) % 251;
  return bytes;
}

const root = mkdtempSync(nodePath.join(os.tmpdir(), "zel-asset-answers-"));
for (const [name, size] of Object.entries(table.files)) writeFileSync(nodePath.join(root, name), pattern(0, size));
for (const name of table.folders) mkdirSync(nodePath.join(root, name));
for (const [name, target] of Object.entries(table.links)) symlinkSync(target, nodePath.join(root, name));
afterAll(() => rmSync(root, { recursive: true, force: true }));

describe("local file protocol answers shared with the native host", () => {
  const named = table.answers.map((row) => [`${row.path ?? row.url} range ${JSON.stringify(row.range)}`, row] as const);
  it.each(named)("%s", async (_, row) => {
    const url = row.url ?? `asset://localhost${root}/${row.path}`;
    const answer = await answerAssetRequest(url, row.range);
    expect(answer.status).toBe(row.status);
    expect(answer.headers["Access-Control-Allow-Origin"]).toBe("*");
    for (const name of RANGE_HEADERS) expect(answer.headers[name]).toBe(row.headers?.[name]);
    expect(answer.body.length).toBe(row.body[1]);
    // Compared as one buffer: element by element is slow for megabytes.
    expect(Buffer.compare(answer.body, pattern(...row.body))).toBe(0);
  });
});
