// @vitest-environment jsdom
// The viewer's loader on a Windows host: image ids hold the https form of the
// local file URL, with the Windows path's backslashes, and the host answers
// them as the Windows host does (the Node stand-in configured as Windows).
import * as dicomParser from "dicom-parser";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import nodePath from "node:path";
import { convertFileSrc } from "@zel/host";
import { NodeHostServices } from "@zel/host/node";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { core } from "../core";
import { imageFile } from "../testing/dicomWriter";
import { FakeXhr } from "../testing/fakeXhr";
import { attachFileLoader } from ".";

let root: string;
const PATH = "C:\\Estudios\\Mis estudios#1\\IM 1&frame=9";

beforeAll(() => {
  attachFileLoader(core, dicomParser);
  root = mkdtempSync(nodePath.join(os.tmpdir(), "zel-windows-loader-"));
  mkdirSync(nodePath.join(root, "Estudios/Mis estudios#1"), { recursive: true });
  const file = imageFile({
    rows: 2,
    columns: 2,
    frames: 4,
    signed: true,
    pixels: [0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, -30, 31, 32, 33],
  });
  writeFileSync(nodePath.join(root, "Estudios/Mis estudios#1/IM 1&frame=9"), file);
});
afterAll(() => rmSync(root, { recursive: true, force: true }));

beforeEach(() => {
  const host = new NodeHostServices({ osType: "Windows_NT", drives: { "C:": root } });
  FakeXhr.requests = [];
  // Each request goes to the host as the web view sends it.
  FakeXhr.server = (request) => {
    const range = request.range;
    void host.fetchBytes(request.url, range && { start: range[0], end: range[1] }).then(({ status, bytes, contentRange }) => {
      if (contentRange) request.responseHeaders["content-range"] = `bytes ${contentRange.start}-${contentRange.end}/${contentRange.total}`;
      request.respond(status, bytes);
    });
  };
  vi.stubGlobal("XMLHttpRequest", FakeXhr);
  return () => vi.unstubAllGlobals();
});

describe("image ids of Windows paths", () => {
  it("loads the frames of a file whose name has a space, a # and a frame-like suffix", async () => {
    const url = convertFileSrc(PATH, true);
    expect(url).toBe("https://asset.localhost/C:\\Estudios\\Mis%20estudios%231\\IM%201%26frame%3D9");
    const first = await core.loadAndCacheImage(`wadouri:${url}`);
    const fourth = await core.loadAndCacheImage(`wadouri:${url}&frame=3`);
    expect(Array.from(first.getPixelData())).toEqual([0, 1, 2, 3]);
    expect(Array.from(fourth.getPixelData())).toEqual([-30, 31, 32, 33]);
    expect(FakeXhr.requests.every((r) => r.url === url)).toBe(true);
  });

  it("fails the image of a path on a drive the host does not have", async () => {
    await expect(core.loadAndCacheImage(`wadouri:${convertFileSrc("Q:\\IM1", true)}`)).rejects.toMatchObject({ status: 404 });
  });
});
