// The rules the Node stand-in shares with the native host, run from the one
// table of cases both suites read (host/tests/cases/host_rules.json).
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import nodePath from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, describe, expect, it } from "vitest";
import { HostError } from "../hostError";
import { NodeHostServices, assetUrlToPath, isServablePath, isWebUrl, nodeFetchBytes } from "./index";

interface SharedCases {
  webUrl: { url: string; web: boolean }[];
  assetUrlToPath: { url: string; path: string }[];
  servedPath: { url: string; served: boolean }[];
  readTextFile: { name: string; hex?: string; text?: string; error?: string }[];
}

const cases: SharedCases = JSON.parse(
  readFileSync(fileURLToPath(new URL("../../../../host/tests/cases/host_rules.json", import.meta.url)), "utf8"),
);

describe("rules shared with the native host", () => {
  it.each(cases.webUrl)("web address %j", ({ url, web }) => {
    expect(isWebUrl(url)).toBe(web);
  });

  it("shell.open takes exactly the web addresses", async () => {
    const host = new NodeHostServices();
    for (const { url, web } of cases.webUrl) {
      const opened = host.shellOpen(url);
      if (web) await expect(opened).resolves.toBeUndefined();
      else await expect(opened).rejects.toEqual(new HostError("failed to execute API: shell error: not an http or https URL"));
    }
    expect(host.openedUrls).toEqual(cases.webUrl.filter((c) => c.web).map((c) => c.url));
  });

  it.each(cases.assetUrlToPath)("local file URL %j", ({ url, path }) => {
    expect(assetUrlToPath(url)).toBe(path);
  });

  it.each(cases.servedPath)("served path %j", async ({ url, served }) => {
    expect(isServablePath(assetUrlToPath(url))).toBe(served);
    if (!served) expect((await nodeFetchBytes(url)).status).toBe(404);
  });
});

describe("readTextFile shared with the native host", () => {
  const root = mkdtempSync(nodePath.join(os.tmpdir(), "zel-text-files-"));
  afterAll(() => rmSync(root, { recursive: true, force: true }));
  for (const { name, hex } of cases.readTextFile) {
    if (name.endsWith("/")) mkdirSync(`${root}/${name}`);
    else if (hex !== undefined) writeFileSync(`${root}/${name}`, Buffer.from(hex, "hex"));
  }

  it.each(cases.readTextFile)("$name", async ({ name, text, error }) => {
    const read = new NodeHostServices().readTextFile(`${root}/${name}`);
    if (error !== undefined) await expect(read).rejects.toEqual(new HostError(error));
    else await expect(read).resolves.toBe(text);
  });
});
