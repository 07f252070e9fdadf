import { readFileSync } from "node:fs";
import type { FileBytes } from "@zel/host";
import { HEAD_BYTES } from "@zel/imaging/dicom";
import { corpusPath } from "@zel/imaging/testing/corpus";
import { describe, expect, it } from "vitest";
import type { FileBytesSource } from "./headerRead";
import { readStudyFiles } from "./readPool";

interface VideoEntry {
  name: string;
  file: string;
  frames: number;
}

/** The corpus's video files, counting the bytes each read hands over, by file. */
function countingHost() {
  const read = new Map<string, number>();
  const host: FileBytesSource = {
    async readBytes(path: string, offset = 0, length?: number): Promise<FileBytes> {
      const bytes = new Uint8Array(readFileSync(path));
      const out = bytes.subarray(offset, length === undefined ? undefined : offset + length);
      read.set(path, (read.get(path) ?? 0) + out.length);
      return { bytes: out, size: bytes.length };
    },
  };
  return { host, read };
}

describe("the study reader and video files", () => {
  const { files } = JSON.parse(readFileSync(corpusPath("video", "manifest.json"), "utf8")) as { files: VideoEntry[] };

  it("keeps every video, one record per frame, reading only each file's head", async () => {
    const { host, read } = countingHost();
    const entries = files.map((f) => ({ name: f.file, path: corpusPath("video", f.file) }));
    const { images, skipped } = await readStudyFiles(host, entries, undefined, { concurrency: 1 });
    expect(skipped).toEqual([]);
    for (const f of files) {
      const path = corpusPath("video", f.file);
      const own = images.filter((r) => r.path.startsWith(path + "&frame="));
      expect(
        own.map((r) => r.path),
        f.name,
      ).toEqual(Array.from({ length: f.frames }, (_, i) => `${path}&frame=${i}`));
    }
    // One head read each (the attributes before Pixel Data), nothing of the
    // streams, where the file is larger than a head.
    for (const f of files) {
      const path = corpusPath("video", f.file);
      const size = readFileSync(path).length;
      expect(read.get(path), f.name).toBe(Math.min(size, HEAD_BYTES));
    }
  });
});
