// Dialog.savePng of the Node stand-in, from the table of cases the native
// host also runs (host/tests/cases/save_file.json).
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import nodePath from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, describe, expect, it } from "vitest";
import { HostError } from "../hostError";
import { NodeHostServices, suggestedFileName, type SaveDialogOptions } from "./index";

interface SaveCases {
  names: { requested: string; name: string }[];
  requests: {
    case: string;
    name: string;
    bytes?: unknown;
    bytesOfLength?: number;
    dialog?: string | null;
    existing?: string;
    existingFolder?: boolean;
    written?: boolean;
    error?: string;
    errorStart?: string;
    dialogShown: boolean;
  }[];
}

const cases: SaveCases = JSON.parse(
  readFileSync(fileURLToPath(new URL("../../../../host/tests/cases/save_file.json", import.meta.url)), "utf8"),
);

// The page hands the stand-in bytes, never base64 text: the rows about the
// text's form are the native host's alone.
const isBase64 = (text: unknown) => typeof text === "string" && /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/.test(text);
const requestRows = cases.requests.filter((row) => row.bytes === undefined || typeof row.bytes !== "string" || isBase64(row.bytes));

describe("savePng shared with the native host", () => {
  const root = mkdtempSync(nodePath.join(os.tmpdir(), "zel-save-"));
  afterAll(() => rmSync(root, { recursive: true, force: true }));

  it.each(cases.names)("offers $name for $requested", ({ requested, name }) => {
    expect(suggestedFileName(requested, "png")).toBe(name);
  });

  it.each(requestRows)("$case", async (row) => {
    const folder = mkdtempSync(nodePath.join(root, "case-"));
    const bytes =
      row.bytesOfLength !== undefined
        ? new Uint8Array(row.bytesOfLength)
        : typeof row.bytes === "string"
          ? new Uint8Array(Buffer.from(row.bytes, "base64"))
          : row.bytes;
    const target = typeof row.dialog === "string" ? nodePath.join(folder, row.dialog) : undefined;
    if (target && row.existing !== undefined) writeFileSync(target, row.existing);
    if (target && row.existingFolder) mkdirSync(target);
    const before = readdirSync(folder).sort();
    const shown: SaveDialogOptions[] = [];
    const host = new NodeHostServices({
      saveDialog: async (options) => {
        shown.push(options);
        return target ?? null;
      },
    });

    const saved = host.savePng(bytes as Uint8Array, row.name);
    if (row.written) {
      await expect(saved).resolves.toBe(target);
      expect(readFileSync(target!).equals(bytes as Uint8Array)).toBe(true);
      expect(readdirSync(folder)).toEqual([nodePath.basename(target!)]);
    } else if (row.error !== undefined) {
      await expect(saved).rejects.toEqual(new HostError(row.error));
      expect(readdirSync(folder).sort()).toEqual(before);
    } else if (row.errorStart !== undefined) {
      await expect(saved).rejects.toThrow(new RegExp(`^${row.errorStart}\\S`));
      expect(readdirSync(folder).sort()).toEqual(before);
    } else {
      await expect(saved).resolves.toBeNull();
      expect(readdirSync(folder).sort()).toEqual(before);
    }
    expect(shown.length > 0).toBe(row.dialogShown);
    if (shown.length > 0) expect(shown[0]).toEqual({ suggestedName: suggestedFileName(row.name, "png"), typeName: "PNG", extension: "png" });
  });
});
