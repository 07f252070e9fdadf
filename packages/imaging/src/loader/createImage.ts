import type { DataSet } from "dicom-parser";
import { computeMinMax } from "../pixels/minMax";
import type { Image } from "../types";
import type { FrameAttributes } from "./frameAttributes";
import { firstLutOfSequence } from "./readLut";
import { TAG } from "../tags";

export const COLOR_INTERPRETATIONS = [
  "RGB",
  "PALETTE COLOR",
  "YBR_FULL",
  "YBR_FULL_422",
  "YBR_PARTIAL_422",
  "YBR_PARTIAL_420",
  "YBR_RCT",
  "YBR_ICT",
];

/** SOP classes whose Modality LUT Sequence is never applied (the two X-ray angiographic classes). */
export const SOP_CLASSES_WITHOUT_MODALITY_LUT = ["1.2.840.10008.5.1.4.1.1.12.1", "1.2.840.10008.5.1.4.1.1.12.2.1"];

/** A decoded frame as the decoding layer hands it over. */
export interface DecodedPixels {
  pixelData: ArrayLike<number> & { length: number; byteLength?: number };
  rows: number;
  columns: number;
  /** Extremes of the stored values, when the decoder found them already. */
  minPixelValue?: number;
  maxPixelValue?: number;
  /** Set when Float Pixel Data was turned into 16-bit values; these replace the file's rescale. */
  slope?: number;
  intercept?: number;
}

function numberAt(dataSet: DataSet, tag: string, index: number): number | undefined {
  const v = dataSet.floatString(tag, index);
  return v !== undefined && Number.isFinite(v) ? v : undefined;
}

const firstNumber = (dataSet: DataSet, tag: string) => numberAt(dataSet, tag, 0);

export function isColor(photometricInterpretation: string): boolean {
  return COLOR_INTERPRETATIONS.includes(photometricInterpretation);
}

/** DICOM PS3.3 C.11.2.1.2: a Window Width is never below 1. */
export const MIN_WINDOW_WIDTH = 1;

/**
 * The window an image opens with. A colour image always gets 255/127; a
 * greyscale one the file's window (its width raised to MIN_WINDOW_WIDTH), else
 * the full rescaled range of the computed extremes, in real numbers however
 * narrow (a PET slope of 6e-8, float values below 0.01). A uniform image's
 * range is empty: it gets a window of MIN_WINDOW_WIDTH that starts at its one
 * value, so the value is the darkest grey of MONOCHROME2 and the lightest of
 * MONOCHROME1 (the minimum of each, PS3.3 C.7.6.3.1.2).
 */
export function defaultWindow(
  color: boolean,
  fileCenter: number | undefined,
  fileWidth: number | undefined,
  min: number,
  max: number,
  slope: number,
  intercept: number,
): { windowCenter: number; windowWidth: number } {
  if (color) return { windowCenter: 127, windowWidth: 255 };
  if (fileCenter !== undefined && fileWidth !== undefined) {
    return { windowCenter: fileCenter, windowWidth: Math.max(fileWidth, MIN_WINDOW_WIDTH) };
  }
  const low = min * slope + intercept;
  const high = max * slope + intercept;
  if (!(Math.abs(high - low) > 0)) {
    return { windowCenter: Math.min(low, high) + MIN_WINDOW_WIDTH / 2, windowWidth: MIN_WINDOW_WIDTH };
  }
  return { windowCenter: (low + high) / 2, windowWidth: high - low };
}

/**
 * The image record for one decoded frame. `pixels` are the stored values
 * (sign-extended) for greyscale images and RGBA for colour ones. `frame` holds
 * the frame's own values from the functional groups of an enhanced file; they
 * win over the top-level attributes.
 */
export function createImage(
  imageId: string,
  dataSet: DataSet,
  decoded: DecodedPixels,
  pixels: ArrayLike<number> & { length: number; byteLength?: number },
  frame: FrameAttributes = {},
): Image {
  const photometricInterpretation = (dataSet.string(TAG.photometricInterpretation) ?? "").trim();
  const color = isColor(photometricInterpretation);
  const pixelRepresentation = dataSet.uint16(TAG.pixelRepresentation) ?? 0;
  // Pixel Spacing is "row spacing\column spacing".
  const rowPixelSpacing = frame.pixelSpacing?.[0] ?? numberAt(dataSet, TAG.pixelSpacing, 0);
  const columnPixelSpacing = frame.pixelSpacing?.[1] ?? numberAt(dataSet, TAG.pixelSpacing, 1);
  const slope = decoded.slope ?? frame.rescaleSlope ?? firstNumber(dataSet, TAG.rescaleSlope) ?? 1;
  const intercept = decoded.intercept ?? frame.rescaleIntercept ?? firstNumber(dataSet, TAG.rescaleIntercept) ?? 0;
  // Pixels that are the decoder's own output come with their extremes; RGBA made from other samples is new.
  const { min, max } =
    pixels === decoded.pixelData && decoded.minPixelValue !== undefined && decoded.maxPixelValue !== undefined
      ? { min: decoded.minPixelValue, max: decoded.maxPixelValue }
      : computeMinMax(pixels, color);
  // The frame's window comes as a pair; otherwise the top level's, as before.
  const frameWindow = frame.windowCenter && frame.windowWidth;
  const window = defaultWindow(
    color,
    frameWindow ? frame.windowCenter![0] : firstNumber(dataSet, TAG.windowCenter),
    frameWindow ? frame.windowWidth![0] : firstNumber(dataSet, TAG.windowWidth),
    min,
    max,
    slope,
    intercept,
  );
  const sopClass = (dataSet.string(TAG.sopClassUID) ?? "").trim();
  const modalityLUT = SOP_CLASSES_WITHOUT_MODALITY_LUT.includes(sopClass)
    ? undefined
    : firstLutOfSequence(dataSet, TAG.modalityLUTSequence, pixelRepresentation);
  const voiLUT = firstLutOfSequence(dataSet, TAG.voiLUTSequence, pixelRepresentation);
  const sizeInBytes = typeof pixels.byteLength === "number" ? pixels.byteLength : pixels.length * (color ? 1 : 2);
  return {
    imageId,
    rows: decoded.rows,
    columns: decoded.columns,
    height: decoded.rows,
    width: decoded.columns,
    rowPixelSpacing,
    columnPixelSpacing,
    slope,
    intercept,
    windowCenter: window.windowCenter,
    windowWidth: window.windowWidth,
    ...(frame.windowsPerFrame && !color ? { windowsPerFrame: true } : {}),
    color,
    invert: photometricInterpretation === "MONOCHROME1",
    minPixelValue: min,
    maxPixelValue: max,
    modalityLUT,
    voiLUT,
    sizeInBytes,
    photometricInterpretation,
    getPixelData: () => pixels,
  };
}
