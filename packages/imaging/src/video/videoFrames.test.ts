import { readFileSync } from "node:fs";
import { open } from "node:fs/promises";
import { resolve } from "node:path";
import dicomParser from "dicom-parser";
import { beforeAll, describe, expect, it, vi } from "vitest";
import { corpusPath } from "../testing/corpus";
import { configureVideoWasm, VideoCodecStream } from "./videoCodec";
import { type UrlSpanReader, VideoFrames, type VideoFileLayout } from "./videoFrames";

interface VideoCase {
  name: string;
  file: string;
  reference?: string;
  transferSyntax: string;
  frames: number;
  rows: number;
  columns: number;
  bits?: number;
  keyFrameInterval?: number;
  streamBytes?: number;
  corrupt?: boolean;
  interlaced?: boolean;
}

const manifest = () => JSON.parse(readFileSync(corpusPath("video", "manifest.json"), "utf8")) as { files: VideoCase[] };

/** Reads spans of the corpus files and counts the bytes asked for. */
function countingReader() {
  const counts = { bytes: 0, reads: 0 };
  const read: UrlSpanReader = async (url, start, length) => {
    const handle = await open(url, "r");
    try {
      const out = Buffer.alloc(length);
      const { bytesRead } = await handle.read(out, 0, length, start);
      counts.bytes += bytesRead;
      counts.reads += 1;
      return new Uint8Array(out.buffer, out.byteOffset, bytesRead);
    } finally {
      await handle.close();
    }
  };
  return { read, counts };
}

function layoutOf(path: string): VideoFileLayout {
  const bytes = readFileSync(path);
  const dataSet = dicomParser.parseDicom(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.length), { untilTag: "x7fe00010" });
  return { url: path, pixelDataOffset: dataSet.elements.x7fe00010.dataOffset, fileSize: bytes.length };
}

/**
 * Largest difference of one colour sample between a decoded RGBA frame and
 * native ffmpeg's RGB frame `frame`, and the mean one; the alpha samples must
 * all be opaque.
 */
function difference(rgba: Uint8ClampedArray, reference: Uint8Array, frame: number) {
  const pixels = rgba.length / 4;
  const expected = reference.subarray(frame * pixels * 3, (frame + 1) * pixels * 3);
  let max = 0;
  let sum = 0;
  let translucent = 0;
  for (let p = 0; p < pixels; p++) {
    for (let k = 0; k < 3; k++) {
      const d = Math.abs(rgba[p * 4 + k] - expected[p * 3 + k]);
      sum += d;
      if (d > max) max = d;
    }
    if (rgba[p * 4 + 3] !== 255) translucent++;
  }
  return { max, mean: sum / (pixels * 3), translucent };
}

/** The colour samples of an RGBA frame. */
const rgbOf = (rgba: Uint8ClampedArray) => Uint8Array.from({ length: (rgba.length / 4) * 3 }, (_, i) => rgba[Math.floor(i / 3) * 4 + (i % 3)]);

beforeAll(() => {
  configureVideoWasm({ bytes: readFileSync(resolve(__dirname, "../../video-decoder/out/zelvideo.wasm")) });
});

describe("video frames against native ffmpeg", () => {
  const cases = manifest().files.filter((c) => !c.corrupt);

  it.each(cases.map((c) => [c.name, c] as const))("%s: first, middle, last frame, a jump back, then on", async (_name, c) => {
    const { read } = countingReader();
    const frames = new VideoFrames(read);
    const layout = layoutOf(corpusPath("video", c.file));
    const reference = readFileSync(corpusPath("video", c.reference!));
    const middle = Math.floor(c.frames / 2) + 1; // not a key frame
    // The 8-bit streams convert exactly as ffmpeg's C scaler does; ffmpeg's own
    // x86 scaler and the 10-bit reduction may round a sample by a step or two.
    const tolerance = c.bits === 10 ? { max: 6, mean: 1 } : { max: 3, mean: 0.5 };
    for (const index of [0, middle, c.frames - 1, 12, 3, 4, 5]) {
      const frame = await frames.frame(layout, index);
      expect([frame.width, frame.height, frame.index]).toEqual([c.columns, c.rows, index]);
      const d = difference(frame.rgba, reference, index);
      expect(d.translucent, `frame ${index}`).toBe(0);
      expect(d.max, `frame ${index}`).toBeLessThanOrEqual(tolerance.max);
      expect(d.mean, `frame ${index}`).toBeLessThanOrEqual(tolerance.mean);
    }
    await frames.closeAll();
  });

  it("tells frames apart: frame 0 and a later frame differ", async () => {
    const c = cases.find((x) => x.name === "h264_es")!;
    const frames = new VideoFrames(countingReader().read);
    const layout = layoutOf(corpusPath("video", c.file));
    const first = await frames.frame(layout, 0);
    const later = await frames.frame(layout, 7);
    expect(difference(first.rgba, rgbOf(later.rgba), 0).mean).toBeGreaterThan(5);
    await frames.closeAll();
  });

  it("frames asked for out of order ahead of the decoder come in the right order, each its own", async () => {
    const c = cases.find((x) => x.name === "h264_mp4")!;
    const frames = new VideoFrames(countingReader().read);
    const layout = layoutOf(corpusPath("video", c.file));
    const reference = readFileSync(corpusPath("video", c.reference!));
    const asked = [6, 2, 4, 3, 5];
    const got = await Promise.all(asked.map((i) => frames.frame(layout, i)));
    got.forEach((frame, k) => {
      expect(frame.index).toBe(asked[k]);
      expect(difference(frame.rgba, reference, asked[k]).max).toBeLessThanOrEqual(3);
    });
    await frames.closeAll();
  });

  it("a frame's buffer given back holds a later frame, with that frame's pixels", async () => {
    const c = cases.find((x) => x.name === "h264_mp4")!;
    const frames = new VideoFrames(countingReader().read);
    const layout = layoutOf(corpusPath("video", c.file));
    const reference = readFileSync(corpusPath("video", c.reference!));
    const first = await frames.frame(layout, 0);
    const given = first.rgba.buffer as ArrayBuffer;
    new Uint8Array(given).fill(7); // what the page left in it must not show through
    frames.recycle(given);
    const next = await frames.frame(layout, 1);
    expect(next.rgba.buffer).toBe(given);
    const d = difference(next.rgba, reference, 1);
    expect([d.translucent, d.max <= 3]).toEqual([0, true]);
    // Given once, used once: the frame after has a buffer of its own.
    expect((await frames.frame(layout, 2)).rgba.buffer).not.toBe(given);
    await frames.closeAll();
  });

  it("a frame past the stream's end fails with the frame's number", async () => {
    const c = cases.find((x) => x.name === "mpeg2_ps")!;
    const frames = new VideoFrames(countingReader().read);
    await expect(frames.frame(layoutOf(corpusPath("video", c.file)), c.frames + 5)).rejects.toThrow(
      `Frame ${c.frames + 6} is not in the video stream`,
    );
    await frames.closeAll();
  });
});

describe("widths the colour conversion does not take sixteen pixels at a time", () => {
  const sizes = () =>
    (JSON.parse(readFileSync(corpusPath("video-sizes", "manifest.json"), "utf8")) as { files: VideoCase[] }).files.map(
      (c) => [c.name, c] as const,
    );

  it.each(sizes())("%s: every frame as native ffmpeg decodes it, to the last column", async (_name, c) => {
    const frames = new VideoFrames(countingReader().read);
    const layout = layoutOf(corpusPath("video-sizes", c.file));
    const reference = readFileSync(corpusPath("video-sizes", c.reference!));
    for (let index = 0; index < c.frames; index++) {
      const frame = await frames.frame(layout, index);
      expect([frame.width, frame.height]).toEqual([c.columns, c.rows]);
      const d = difference(frame.rgba, reference, index);
      expect([d.translucent, d.max <= 3, d.mean <= 0.5], `frame ${index}`).toEqual([0, true, true]);
    }
    await frames.closeAll();
  });
});

describe("a stream that is not video", () => {
  it("fails with a clear message, and the decoder goes on serving other files", async () => {
    const files = manifest().files;
    const corrupt = files.find((c) => c.corrupt)!;
    const good = files.find((c) => c.name === "h264_es")!;
    const frames = new VideoFrames(countingReader().read);
    await expect(frames.frame(layoutOf(corpusPath("video", corrupt.file)), 0)).rejects.toThrow(
      /video stream's format is not recognised|not in the video stream/,
    );
    const frame = await frames.frame(layoutOf(corpusPath("video", good.file)), 1);
    expect(frame.index).toBe(1);
    await frames.closeAll();
  });
});

describe("far jumps in elementary streams (no timestamps)", () => {
  const files = () =>
    (JSON.parse(readFileSync(corpusPath("video-seek", "manifest.json"), "utf8")) as { files: VideoCase[] }).files.map(
      (c) => [c.name, c] as const,
    );

  it.each(files())("%s: a far jump gives the frame stepping there gives, decoded from the key frame before", async (_name, c) => {
    const path = corpusPath("video-seek", c.file);
    const layout = layoutOf(path);
    const stepped = new VideoFrames(countingReader().read);
    const byStepping: Uint8ClampedArray[] = [];
    for (let i = 0; i < c.frames; i++) byStepping.push((await stepped.frame(layout, i)).rgba);
    await stepped.closeAll();

    // The stream's bytes come in chunks larger than these files, so what a jump costs shows in the
    // frames it decodes, not in what it reads.
    const decodes = vi.spyOn(VideoCodecStream.prototype, "decodeNext");
    const jumped = new VideoFrames(countingReader().read);
    // Far ahead, on by one, far back, to the last frame, far back again.
    for (const target of [130, 131, 70, c.frames - 1, 101]) {
      decodes.mockClear();
      const frame = await jumped.frame(layout, target);
      expect(frame.index).toBe(target);
      expect(Buffer.compare(Buffer.from(frame.rgba), Buffer.from(byStepping[target])), `frame ${target}`).toBe(0);
      // Once the stream is scanned, a jump back decodes from a key frame (one every 25 frames) shortly
      // before it; a sequence that allows field pictures is not indexed and decodes on from the start.
      if (target === 101) {
        if (c.interlaced) expect(decodes.mock.calls.length).toBeGreaterThan(target);
        else expect(decodes.mock.calls.length).toBeLessThan(30);
      }
    }
    decodes.mockRestore();
    await jumped.closeAll();
  });
});
