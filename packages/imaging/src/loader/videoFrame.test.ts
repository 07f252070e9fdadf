// @vitest-environment jsdom
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import * as dicomParser from "dicom-parser";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { core } from "../core";
import { corpusPath } from "../testing/corpus";
import { FakeXhr } from "../testing/fakeXhr";
import { configureVideoWasm } from "../video";
import { attachFileLoader } from ".";
import { VIDEO_FRAMES_CACHE_BYTES } from "./videoFrame";

const video = (name: string) => new Uint8Array(readFileSync(corpusPath("video", name + ".dcm")));
const reference = (name: string, frame: number, size: number) =>
  readFileSync(corpusPath("video", name + ".rgb")).subarray(frame * size, (frame + 1) * size);

beforeAll(() => {
  attachFileLoader(core, dicomParser);
  configureVideoWasm({ bytes: readFileSync(resolve(__dirname, "../../video-decoder/out/zelvideo.wasm")) });
});
afterEach(() => {
  FakeXhr.server = undefined;
  vi.unstubAllGlobals();
});

describe("the loader's frames of a video file", () => {
  it("decodes the frame its id names, through range reads of the file", async () => {
    vi.stubGlobal("XMLHttpRequest", FakeXhr);
    FakeXhr.requests = [];
    const url = "asset://localhost/video/h264_mp4.dcm";
    const bytes = video("h264_mp4");
    FakeXhr.serve(new Map([[url, bytes]]));
    const image = await core.loadAndCacheImage(`wadouri:${url}&frame=12`);
    expect([image.columns, image.rows, image.color, image.photometricInterpretation]).toEqual([96, 64, true, "YBR_PARTIAL_420"]);
    const rgba = image.getPixelData();
    const expected = reference("h264_mp4", 12, 96 * 64 * 3);
    let max = 0;
    for (let p = 0; p < 96 * 64; p++) for (let c = 0; c < 3; c++) max = Math.max(max, Math.abs(rgba[p * 4 + c] - expected[p * 3 + c]));
    expect(max).toBeLessThanOrEqual(3);
    expect(FakeXhr.requests.every((r) => r.range !== undefined)).toBe(true);
    // The file's frames share a bound of their own in the image cache.
    expect(image.cacheGroup).toEqual({ key: url, maxBytes: VIDEO_FRAMES_CACHE_BYTES });
  });

  it("a stream that is not video fails the frame with the decoder's reason", async () => {
    vi.stubGlobal("XMLHttpRequest", FakeXhr);
    const url = "asset://localhost/video/corrupt.dcm";
    FakeXhr.serve(new Map([[url, video("corrupt")]]));
    await expect(core.loadAndCacheImage(`wadouri:${url}&frame=0`)).rejects.toThrow(/The video stream's format is not recognised/);
  });
});
