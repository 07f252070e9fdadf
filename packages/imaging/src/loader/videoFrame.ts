// A frame of a video file (a video transfer syntax: all frames in one
// stream) as a decoded RGB frame. The stream is read by spans through the
// loader's own reads; decoding runs in the video worker, or in this thread
// where there are no workers (Node).
import type { DataSet } from "dicom-parser";
import { returnPixelsTo } from "../core/pixelReturn";
import type { DecodedFrame } from "../decode";
import { TAG } from "../tags";
import { type UrlSpanReader, type VideoFileLayout, VideoFrames, VideoWorkerClient } from "../video";
import { createVideoWorker, videoWasmUrl } from "../video/workerFactory";
import { readFileSpan } from "./fileRequest";

const readSpan: UrlSpanReader = async (url, start, length) => {
  const read = await readFileSpan(url, url, { start, length });
  const from = start - read.start;
  return from === 0 && read.bytes.length <= length ? read.bytes : read.bytes.slice(from, from + length);
};

/**
 * Bytes of one video's decoded frames the image cache keeps: more than cine
 * and scrolling load ahead (256 MiB), few enough that soon each new frame
 * drops an old one and is decoded into its buffer. A new 8 MB buffer costs
 * the worker more than decoding a 1080p frame (its pages are faulted in as
 * the frame is copied), and a long video would otherwise fill the cache.
 */
export const VIDEO_FRAMES_CACHE_BYTES = 320 * 1024 * 1024;

let frames: VideoWorkerClient | VideoFrames | undefined;

function videoFrames() {
  frames ??= typeof Worker !== "undefined" ? new VideoWorkerClient(createVideoWorker, videoWasmUrl, readSpan) : new VideoFrames(readSpan);
  return frames;
}

/** Where the stream of the file at `url` is, from its header. */
export function videoLayout(url: string, header: DataSet, fileSize: number): VideoFileLayout {
  const pixelData = header.elements[TAG.pixelData];
  if (!pixelData) throw new Error("The video file has no Pixel Data");
  return { url, pixelDataOffset: pixelData.dataOffset, fileSize };
}

/**
 * Frame `index` of a video file, decoded to opaque 8-bit RGBA, which is drawn
 * as it is. Its extremes are the 8-bit range every frame of a video shares
 * (no pass over the frame to find them).
 */
export async function decodeVideoFrame(layout: VideoFileLayout, index: number): Promise<DecodedFrame> {
  const start = typeof performance !== "undefined" ? performance.now() : Date.now();
  const source = videoFrames();
  const frame = await source.frame(layout, index);
  // Released by the image cache, the frame's buffer goes back to the worker
  // (detached here) to hold a later frame. Decoded in this thread, it is left
  // to the collector: an image dropped by the cache may still be held.
  if (source instanceof VideoWorkerClient) returnPixelsTo(frame.rgba.buffer as ArrayBuffer, (buffer) => source.recycle(buffer));
  return {
    rows: frame.height,
    columns: frame.width,
    samplesPerPixel: 3,
    bitsAllocated: 8,
    bitsStored: 8,
    highBit: 7,
    pixelRepresentation: 0,
    photometricInterpretation: "RGB",
    planarConfiguration: 0,
    pixelData: frame.rgba,
    rgba: true,
    minPixelValue: 0,
    maxPixelValue: 255,
    decodeTimeInMS: (typeof performance !== "undefined" ? performance.now() : Date.now()) - start,
  };
}
