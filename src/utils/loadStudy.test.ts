// One load from a folder on disk to its session, over the Node host services.
import { NodeHostServices } from "@zel/host/node";
import { studyImageFile } from "@zel/imaging/testing/dicomWriter";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { loadStudy } from "./loadStudy";
import { treesRemovedAfterEach } from "./testing/tree";

const tree = treesRemovedAfterEach();
let warnings: unknown[][];

beforeEach(() => {
  warnings = [];
  vi.spyOn(console, "warn").mockImplementation((...args: unknown[]) => void warnings.push(args));
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

const metadataOf = (seriesId: string, file: string) =>
  JSON.stringify({
    link_web: "https://example.test/s",
    series_hierarchy: { "1": { dicom_series_id: seriesId, instances: [{ file_path: file }] } },
  });

describe("loadStudy", () => {
  it("reads a folder into its session: series sorted by number, images in scan order, progress per file", async () => {
    const root = tree({
      "Estudio_A/IMAGENES/IM1": studyImageFile({ seriesUid: "S1", seriesNumber: "2", instanceNumber: "1", description: "Abd" }),
      "Estudio_A/IMAGENES/IM2": studyImageFile({ seriesUid: "S2", seriesNumber: "1", instanceNumber: "1", description: "Tor" }),
      "Estudio_A/IMAGENES/notes.txt": "not an image",
    });
    const progress: [number, number][] = [];
    const session = await loadStudy(new NodeHostServices(), `${root}/Estudio_A`, {
      onProgress: ({ read, total }) => progress.push([read, total]),
    });
    expect(session?.seriesData.map((s) => [s.serieId, s.serieLength, s.description])).toEqual([
      ["S2", 1, "Tor"],
      ["S1", 1, "Abd"],
    ]);
    expect(session?.parsedDicomFiles.map((r) => r.formattedPath)).toEqual([
      `wadouri:asset://localhost${root}/Estudio_A/IMAGENES/IM1`,
      `wadouri:asset://localhost${root}/Estudio_A/IMAGENES/IM2`,
    ]);
    expect(session?.currentSerieId).toBe("S2");
    expect(progress[progress.length - 1]).toEqual([3, 3]);
  });

  it("takes the series from the metadata file, and goes on without one that cannot be parsed", async () => {
    const root = tree({
      "Estudio_M/.meta/study_metadata.json": metadataOf("FROM-META", "IMAGENES/IM1"),
      "Estudio_M/IMAGENES/IM1": studyImageFile({ seriesUid: "FROM-FILE", seriesNumber: "1" }),
      "Estudio_B/.meta/study_metadata.json": "{ not json",
      "Estudio_B/IMAGENES/IM1": studyImageFile({ seriesUid: "FROM-FILE", seriesNumber: "1" }),
    });
    const host = new NodeHostServices();
    expect((await loadStudy(host, `${root}/Estudio_M/IMAGENES`))?.currentSerieId).toBe("FROM-META");
    expect((await loadStudy(host, `${root}/Estudio_B`))?.currentSerieId).toBe("FROM-FILE");
    expect(warnings.map((w) => w[0])).toEqual(["Study metadata not used:"]);
  });

  it.each([
    ["a folder without images", { "f/notes.txt": "text" }, "f"],
    ["a file instead of a folder", { "f/IM1": studyImageFile() }, "f/IM1"],
    ["a folder that does not exist", { "f/": null }, "missing"],
  ])("resolves with nothing for %s", async (_what, layout, picked) => {
    const root = tree(layout);
    expect(await loadStudy(new NodeHostServices(), `${root}/${picked}`)).toBeUndefined();
  });

  it("lists each folder once, though the metadata lookup and the scan both look into the chosen one", async () => {
    const root = tree({ "Estudio_L/.meta/study_metadata.json": metadataOf("M", "IM1"), "Estudio_L/IMAGENES/IM1": studyImageFile() });
    const host = new NodeHostServices();
    const listed = vi.spyOn(host, "readDir");
    expect((await loadStudy(host, `${root}/Estudio_L`))?.currentSerieId).toBe("M");
    const paths = listed.mock.calls.map(([path]) => path);
    expect(paths.filter((p) => p === `${root}/Estudio_L`)).toHaveLength(1);
    expect(new Set(paths).size).toBe(paths.length);
  });

  it("uses the first folder of a list, as a drop gives them", async () => {
    const root = tree({ "a/IM1": studyImageFile({ seriesUid: "A" }), "b/IM1": studyImageFile({ seriesUid: "B" }) });
    expect((await loadStudy(new NodeHostServices(), [`${root}/a`, `${root}/b`]))?.currentSerieId).toBe("A");
  });

  it("stops where it is when aborted: no file is read after the scan, nothing is said", async () => {
    const root = tree({ "f/IM1": studyImageFile({ seriesUid: "A" }) });
    const host = new NodeHostServices();
    const load = new AbortController();
    const listing = host.readDir.bind(host);
    vi.spyOn(host, "readDir").mockImplementation(async (path) => {
      const entries = await listing(path);
      load.abort();
      return entries;
    });
    const reads = vi.spyOn(host, "readBytes");
    expect(await loadStudy(host, `${root}/f`, { signal: load.signal })).toBeUndefined();
    expect(reads).not.toHaveBeenCalled();
    expect(warnings).toEqual([]);
  });
});
