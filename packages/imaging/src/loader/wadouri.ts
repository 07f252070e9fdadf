import type { DataSet } from "dicom-parser";
import { checkFrameSize, convertColor, decodeFrame, getFrameBytes, getFrameInfo, nativeFrameSpan } from "../decode";
import { parseImageId } from "../imageId";
import type { Image } from "../types";
import { createImage, isColor } from "./createImage";
import { fileCache } from "./fileCache";
import { readFileSpan } from "./fileRequest";
import type { FrameAttributes } from "./frameAttributes";
import { fileRecordFor } from "./fileRecords";
import { readModules } from "./metaDataProvider";
import { TAG } from "../tags";
import { isVideoTransferSyntax } from "../decode/transferSyntaxes";
import { decodeVideoFrame, VIDEO_FRAMES_CACHE_BYTES, videoLayout } from "./videoFrame";

export const WADOURI_SCHEME = "wadouri";

/**
 * Builds the image of one frame from its bytes and the file's attributes:
 * decode (in the worker pool where the syntax needs it), colour conversion to
 * RGBA, then the image record.
 */
export async function createImageFromFrame(
  imageId: string,
  dataSet: DataSet,
  frameBytes: Uint8Array,
  attributes: FrameAttributes = {},
): Promise<Image> {
  const transferSyntax = (dataSet.string(TAG.transferSyntaxUID) ?? "").trim();
  const info = getFrameInfo(dataSet);
  checkFrameSize(info);
  const decoded = await decodeFrame(transferSyntax, frameBytes, info, { transfer: true });
  const color = isColor(info.photometricInterpretation.trim());
  const pixels = color && !decoded.rgba ? convertColor(decoded, dataSet) : decoded.pixelData;
  return createImage(imageId, dataSet, decoded, pixels, attributes);
}

/**
 * The bytes of one frame: cut from the whole file when the cache holds it,
 * otherwise read on their own (native pixel data, whose place the header
 * gives); for a video, its header and size.
 */
async function frameBytesOf(
  url: string,
  imageId: string,
  frame: number,
): Promise<{ dataSet: DataSet; bytes: Uint8Array } | { dataSet: DataSet; videoFileSize: number }> {
  const file = await fileCache.open(url, imageId);
  try {
    // A video's frames are decoded from its stream, not cut from the file.
    if (isVideoTransferSyntax((file.header.string(TAG.transferSyntaxUID) ?? "").trim()))
      return { dataSet: file.header, videoFileSize: file.total };
    if (file.whole) return { dataSet: file.whole, bytes: getFrameBytes(file.whole, frame) };
    const span = nativeFrameSpan(file.header, frame, file.total);
    if (!span) throw new Error("The frame cannot be read without its file"); // the cache keeps such files whole
    if (span.length === 0) return { dataSet: file.header, bytes: new Uint8Array(0) }; // the decoder reports it
    const read = await readFileSpan(url, imageId, span);
    const from = span.start - read.start;
    const bytes = from === 0 && read.bytes.length === span.length ? read.bytes : read.bytes.slice(from, from + span.length);
    return { dataSet: file.header, bytes };
  } finally {
    file.release();
  }
}

/** The image of frame `frame` of a video file, decoded from its stream in the video worker. */
async function videoFrameImage(imageId: string, url: string, dataSet: DataSet, total: number, frame: number): Promise<Image> {
  const decoded = await decodeVideoFrame(videoLayout(url, dataSet, total), frame);
  const record = fileRecordFor(url, dataSet, readModules);
  const image = createImage(imageId, dataSet, decoded, convertColor(decoded, dataSet), record.frames.frame(frame));
  image.cacheGroup = { key: url, maxBytes: VIDEO_FRAMES_CACHE_BYTES };
  return image;
}

/** The loader for "wadouri:<url>[&frame=N]" ids: one header read per URL, shared by all frames. */
export async function loadWadoUriImage(imageId: string): Promise<Image> {
  const { url, frame } = parseImageId(imageId);
  if (!Number.isInteger(frame)) throw new Error('No frame number after "frame=" in image id ' + imageId);
  const read = await frameBytesOf(url, imageId, frame);
  if ("videoFileSize" in read) return videoFrameImage(imageId, url, read.dataSet, read.videoFileSize, frame);
  const record = fileRecordFor(url, read.dataSet, readModules);
  return createImageFromFrame(imageId, read.dataSet, read.bytes, record.frames.frame(frame));
}
