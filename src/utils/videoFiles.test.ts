import { readFileSync } from "node:fs";
import type { FileBytes } from "@zel/host";
import { corpusPath } from "@zel/imaging/testing/corpus";
import { describe, expect, it } from "vitest";
import type { FileBytesSource } from "./headerRead";
import { readStudyFiles } from "./readPool";

interface VideoEntry {
  name: string;
  file: string;
  frames: number;
}

/** The corpus's video files, counting the bytes each read hands over. */
function countingHost() {
  const read = { bytes: 0 };
  const host: FileBytesSource = {
    async readBytes(path: string, offset = 0, length?: number): Promise<FileBytes> {
      const bytes = new Uint8Array(readFileSync(path));
      const out = bytes.subarray(offset, length === undefined ? undefined : offset + length);
      read.bytes += out.length;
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
      expect(own.map((r) => r.path), f.name).toEqual(Array.from({ length: f.frames }, (_, i) => `${path}&frame=${i}`));
    }
    // The heads: the attributes before Pixel Data, nothing of the streams.
    const total = files.reduce((n, f) => n + readFileSync(corpusPath("video", f.file)).length, 0);
    expect(read.bytes).toBeLessThan(total / 4);
  });
});
