import { minMax } from "./pixels";
import type { DecodedFrame, FrameInfo } from "./types";

/** True where the page can decode a JPEG itself (a web view, not Node or jsdom). */
export function canDecodeJpegInWebView(): boolean {
  return typeof createImageBitmap === "function" && (typeof OffscreenCanvas === "function" || typeof document !== "undefined");
}

function context2d(width: number, height: number): OffscreenCanvasRenderingContext2D | CanvasRenderingContext2D {
  if (typeof OffscreenCanvas === "function") {
    const ctx = new OffscreenCanvas(width, height).getContext("2d", { willReadFrequently: true });
    if (ctx) return ctx;
  }
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext("2d", { willReadFrequently: true });
  if (!ctx) throw new Error("no 2D canvas to decode the JPEG frame");
  return ctx;
}

/**
 * An 8-bit colour JPEG frame decoded by the web view's own image decoder,
 * straight to opaque RGBA (the decoder applies the YCbCr conversion).
 */
export async function decodeJpegInWebView(frameBytes: Uint8Array, info: FrameInfo): Promise<DecodedFrame> {
  const start = performance.now();
  const blob = new Blob([frameBytes], { type: "image/jpeg" });
  const bitmap = await createImageBitmap(blob, { colorSpaceConversion: "none", premultiplyAlpha: "none" });
  try {
    const { width, height } = bitmap;
    const ctx = context2d(width, height);
    ctx.drawImage(bitmap, 0, 0);
    const rgba = ctx.getImageData(0, 0, width, height).data;
    const { min, max } = minMax(rgba, 4, 3);
    return {
      ...info,
      rows: height,
      columns: width,
      samplesPerPixel: 4,
      bitsAllocated: 8,
      bitsStored: 8,
      highBit: 7,
      pixelRepresentation: 0,
      photometricInterpretation: "RGB",
      planarConfiguration: 0,
      pixelData: rgba,
      rgba: true,
      minPixelValue: min,
      maxPixelValue: max,
      decodeTimeInMS: performance.now() - start,
    };
  } finally {
    bitmap.close();
  }
}
