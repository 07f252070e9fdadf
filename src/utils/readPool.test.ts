import type { FileBytes } from "@zel/host";
import dicomParser from "dicom-parser";
import { HEAD_BYTES } from "@zel/imaging/dicom";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { FileBytesSource } from "./headerRead";
import { FAST_MEDIUM_READS, readStudyFiles, SLOW_READ_MS } from "./readPool";
import { writeDicom, studyImageFile } from "@zel/imaging/testing/dicomWriter";

/** Files held in memory; a path that is not there cannot be read. */
function memoryHost(files: Record<string, Uint8Array>): FileBytesSource {
  return {
    async readBytes(path: string, offset = 0, length?: number): Promise<FileBytes> {
      const bytes = files[path];
      if (!bytes) throw new Error("No such file or directory");
      return { bytes: bytes.subarray(offset, length === undefined ? undefined : offset + length), size: bytes.length };
    },
  };
}

const entries = (...names: string[]) => names.map((name) => ({ name, path: `/s/${name}` }));

afterEach(() => vi.restoreAllMocks());

describe("readStudyFiles", () => {
  it("returns the images in scan order and every skipped file with its reason, and writes nothing", async () => {
    const error = vi.spyOn(console, "error");
    const host = memoryHost({
      "/s/A": studyImageFile({ seriesUid: "1.2" }),
      "/s/B": writeDicom([["x0020000e", "UI", "9.9"]]),
      "/s/C": studyImageFile({ frames: "2" }),
      "/s/D": new TextEncoder().encode("not DICOM".repeat(40)),
      "/s/E": studyImageFile({ frames: "x" }),
      "/s/F": studyImageFile({ frames: "9", pixelFrames: 1 }),
    });
    const { images, skipped } = await readStudyFiles(host, entries("A", "B", "C", "D", "E", "F", "gone"), undefined, { concurrency: 3 });
    expect(images.map((r) => r.path)).toEqual(["/s/A", "/s/C&frame=0", "/s/C&frame=1"]);
    expect(skipped.map(({ name, reason }) => [name, reason.kind])).toEqual([
      ["B", "no-pixel-data"],
      ["D", "unreadable"],
      ["E", "frames-not-a-number"],
      ["F", "frames-do-not-fit"],
      ["gone", "unreadable"],
    ]);
    expect(skipped[1]).toMatchObject({ path: "/s/D", reason: { error: { message: expect.stringMatching(/DICM prefix not found/) } } });
    expect(error).not.toHaveBeenCalled();
  });

  it("gives nothing, images or skipped files, once its signal has aborted", async () => {
    const stop = new AbortController();
    const host = memoryHost({ "/s/A": studyImageFile(), "/s/B": new Uint8Array(10), "/s/C": studyImageFile() });
    const result = await readStudyFiles(host, entries("A", "B", "C"), undefined, {
      concurrency: 1,
      signal: stop.signal,
      onProgress: () => stop.abort(),
    });
    expect(result).toEqual({ images: [], skipped: [] });
  });

  it.each([
    ["a slow medium one at a time, in path order, after its first reads", SLOW_READ_MS + 10, 1],
    ["a fast one more side by side once its first reads show it fast", 1, FAST_MEDIUM_READS],
  ])("reads %s", async (_what, readMs, widthAfter) => {
    // A clock that each read moves on by readMs, so the pace is what the medium would show.
    let clock = 0;
    vi.spyOn(performance, "now").mockImplementation(() => clock);
    const names = Array.from({ length: 80 }, (_, i) => `IM${String(i).padStart(3, "0")}`);
    const files = memoryHost(Object.fromEntries(names.map((n) => [`/s/${n}`, studyImageFile({ seriesUid: "S" })])));
    let inFlight = 0;
    const issued: [string, number][] = [];
    const host: FileBytesSource = {
      async readBytes(path, offset, length) {
        issued.push([path, ++inFlight]);
        await new Promise((resolve) => setTimeout(resolve, 0));
        clock += readMs;
        inFlight--;
        return files.readBytes(path, offset, length);
      },
    };
    const { images } = await readStudyFiles(host, entries(...names));
    expect(images).toHaveLength(80);
    // Until the pace is known, the first eight reads are all that is in flight.
    expect(Math.max(...issued.slice(0, 8).map(([, n]) => n))).toBe(8);
    const later = issued.slice(16);
    expect(Math.max(...later.map(([, n]) => n))).toBe(widthAfter);
    if (widthAfter === 1) expect(later.map(([path]) => path)).toEqual(names.slice(16).map((n) => `/s/${n}`));
  });

  it("asks each batch for twice the longest header so far; a longer header is completed by a read of its own", async () => {
    let clock = 0;
    vi.spyOn(performance, "now").mockImplementation(() => clock);
    const names = Array.from({ length: 300 }, (_, i) => `IM${String(i).padStart(3, "0")}`);
    const long = "L".repeat(2000);
    const description = (i: number) => (i === 40 ? long : "Short");
    const stored = Object.fromEntries(
      names.map((n, i) => [`/s/${n}`, studyImageFile({ seriesUid: "S", pixelFrames: 2048, description: description(i) })]),
    );
    const files = memoryHost(stored);
    const single: string[] = [];
    const lengths: number[] = [];
    const host: FileBytesSource = {
      async readBytes(path, offset, length) {
        single.push(path);
        await new Promise((resolve) => setTimeout(resolve, 0));
        clock += 1;
        return files.readBytes(path, offset, length);
      },
      async readHeads(paths, length) {
        lengths.push(length);
        await new Promise((resolve) => setTimeout(resolve, 0));
        clock += 1;
        return Promise.all(paths.map((p) => files.readBytes(p, 0, length)));
      },
    };
    const { images } = await readStudyFiles(host, entries(...names));
    expect(images.map((i) => i.description)).toEqual(names.map((_, i) => description(i)));
    // A header's bytes: up to Pixel Data's value, and the four a parse peeks at.
    const headerOf = (i: number) =>
      dicomParser.parseDicom(stored[`/s/${names[i]}`], { untilTag: "x7fe00010" }).elements.x7fe00010.dataOffset + 4;
    const inKiB = (n: number) => Math.ceil(n / 1024) * 1024;
    expect(lengths[0]).toBe(inKiB(2 * headerOf(0)));
    expect(lengths[0]).toBeLessThan(HEAD_BYTES);
    expect(lengths.at(-1)).toBe(inKiB(2 * headerOf(40)));
    // The longer header alone is read again; every other file of a batch comes from its head.
    expect(single.filter((p) => p >= "/s/IM020")).toEqual(["/s/IM040"]);
  });

  it.each([
    ["a fast medium reads the heads of the later files many per request, in scan order", 1, true],
    ["a slow medium never asks for heads in batches", SLOW_READ_MS + 10, false],
  ])("%s", async (_what, readMs, batched) => {
    let clock = 0;
    vi.spyOn(performance, "now").mockImplementation(() => clock);
    const names = Array.from({ length: 200 }, (_, i) => `IM${String(i).padStart(3, "0")}`);
    const stored = Object.fromEntries(names.map((n) => [`/s/${n}`, studyImageFile({ seriesUid: "S" })]));
    // One file vanishes after the scan: it fails alone, in its place.
    delete stored["/s/IM150"];
    const files = memoryHost(stored);
    const single: string[] = [];
    const batches: string[][] = [];
    const host: FileBytesSource = {
      async readBytes(path, offset, length) {
        single.push(path);
        await new Promise((resolve) => setTimeout(resolve, 0));
        clock += readMs;
        return files.readBytes(path, offset, length);
      },
      async readHeads(paths, length) {
        batches.push([...paths]);
        await new Promise((resolve) => setTimeout(resolve, 0));
        clock += readMs;
        return Promise.all(paths.map((p) => files.readBytes(p, 0, length).catch((e: Error) => ({ error: e.message }))));
      },
    };
    const { images, skipped } = await readStudyFiles(host, entries(...names));
    expect(images.map((i) => i.name)).toEqual(names.filter((n) => n !== "IM150"));
    expect(skipped.map((f) => [f.name, f.reason.kind])).toEqual([["IM150", "unreadable"]]);
    if (!batched) {
      expect(batches).toEqual([]);
      return;
    }
    // The batches follow one another in scan order and cover every file not read before the pace was known.
    const inBatches = batches.flat();
    expect(inBatches).toEqual(names.slice(names.length - inBatches.length).map((n) => `/s/${n}`));
    expect(inBatches.length).toBeGreaterThan(150);
    // Only the first files, and the one that vanished, are read alone.
    expect(single.filter((p) => inBatches.includes(p))).toEqual(["/s/IM150", "/s/IM150"]);
  });
});
