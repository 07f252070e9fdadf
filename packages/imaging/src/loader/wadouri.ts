import type { DataSet } from "dicom-parser";
import { convertColor, decodeFrame, getFrameBytes, getFrameInfo } from "../decode";
import { parseImageId } from "../imageId";
import type { Image } from "../types";
import { createImage, isColor } from "./createImage";
import { loadDataSet } from "./fileCache";
import type { FrameAttributes } from "./frameAttributes";
import { fileRecordFor } from "./fileRecords";
import { readModules } from "./metaDataProvider";

export const WADOURI_SCHEME = "wadouri";

/**
 * Builds the image of one frame of a parsed file: frame bytes, decode (in the
 * worker pool where the syntax needs it), colour conversion to RGBA, then the
 * image record.
 */
export async function createImageFromDataSet(
  imageId: string,
  dataSet: DataSet,
  frame: number,
  attributes: FrameAttributes = {},
): Promise<Image> {
  const transferSyntax = (dataSet.string("x00020010") ?? "").trim();
  const info = getFrameInfo(dataSet);
  const frameBytes = getFrameBytes(dataSet, frame);
  const decoded = await decodeFrame(transferSyntax, frameBytes, info);
  const color = isColor(info.photometricInterpretation.trim());
  const pixels = color && !decoded.rgba ? convertColor(decoded, dataSet) : decoded.pixelData;
  return createImage(imageId, dataSet, decoded, pixels, attributes);
}

/** The loader for "wadouri:<url>[&frame=N]" ids: one fetch and parse per URL, shared by all frames. */
export async function loadWadoUriImage(imageId: string): Promise<Image> {
  const { url, frame } = parseImageId(imageId);
  if (!Number.isInteger(frame)) throw new Error("No frame number after \"frame=\" in image id " + imageId);
  const dataSet = await loadDataSet(url, imageId);
  const record = fileRecordFor(url, dataSet, readModules);
  return createImageFromDataSet(imageId, dataSet, frame, record.frames.frame(frame));
}
