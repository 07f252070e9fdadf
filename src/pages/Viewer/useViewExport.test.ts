// What the viewer makes of a saved or copied view: the toast's text for a
// file written, a dialog cancelled, a file that cannot be written, and a
// clipboard that takes no images; through the Node stand-in of the host.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { NodeHostServices } from "@zel/host/node";
import type { ViewExport } from "@zel/viewport";
import { carryOutExport } from "./useViewExport";

const PNG = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10, 1, 2, 3]);
const request = (target: ViewExport["target"], png: Promise<Uint8Array> = Promise.resolve(PNG)): ViewExport => ({
  content: "view",
  target,
  png,
  name: "Muñoz, José - Medidas - imagen 1",
});

describe("saving and copying the view", () => {
  const folder = mkdtempSync(path.join(os.tmpdir(), "zel-view-export-"));
  afterAll(() => rmSync(folder, { recursive: true, force: true }));

  it("writes the PNG where the user chose, offering the view's name, and says where", async () => {
    const offered: string[] = [];
    const host = new NodeHostServices({
      saveDialog: async ({ suggestedName }) => {
        offered.push(suggestedName);
        return path.join(folder, "vista.png");
      },
    });
    expect(await carryOutExport(host, request("file"))).toEqual({
      key: "viewer.export.saved",
      values: { path: path.join(folder, "vista.png") },
      failed: false,
    });
    expect(offered).toEqual(["Muñoz, José - Medidas - imagen 1.png"]);
    expect(new Uint8Array(readFileSync(path.join(folder, "vista.png")))).toEqual(PNG);
  });

  it("says nothing when the dialog is cancelled", async () => {
    const host = new NodeHostServices({ saveDialog: async () => null });
    expect(await carryOutExport(host, request("file"))).toBeUndefined();
  });

  it("gives the system's reason when the file cannot be written, and when the PNG could not be made", async () => {
    const host = new NodeHostServices({ saveDialog: async () => path.join(folder, "missing", "vista.png") });
    expect(await carryOutExport(host, request("file"))).toEqual({
      key: "viewer.export.saveFailed",
      values: { reason: "No such file or directory (os error 2)" },
      failed: true,
    });
    const failed = await carryOutExport(host, request("file", Promise.reject(new Error("the view could not be encoded as PNG"))));
    expect(failed).toEqual({ key: "viewer.export.saveFailed", values: { reason: "the view could not be encoded as PNG" }, failed: true });
  });

  it("says so when the page's clipboard takes no images", async () => {
    expect(await carryOutExport(new NodeHostServices(), request("clipboard"))).toEqual({
      key: "viewer.export.copyFailed",
      values: { reason: "the clipboard takes no images here" },
      failed: true,
    });
  });
});
