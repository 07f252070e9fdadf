import { webWorkerManager } from "./webWorkerManager";
import { createDecodeWorker, codecWasmUrls } from "./workerFactory";
import { decoderKind, NO_DECODER } from "./transferSyntaxes";
import { canDecodeJpegInWebView, decodeJpegInWebView } from "./webViewJpeg";
import type { DecodedFrame, DecodeOptions, FrameInfo } from "./types";

export type { DecodedFrame, DecodeOptions, FrameInfo, PixelArray } from "./types";
export {
  getFrameBytes,
  getFrameInfo,
  getNumberOfFrames,
  getPixelDataElement,
  nativeFrameSpan,
  checkFrameSize,
  MAX_FRAME_SAMPLES,
} from "./frames";
export { NO_IMAGE_DATA, FRAME_EXCEEDS, UNSUPPORTED_PIXEL_FORMAT } from "./frames";
export type { DataSetLike } from "./frames";
export { convertColor, NO_COLOUR_CONVERSION } from "./colour";
export { decoderKind, isTransferSyntaxSupported, NO_DECODER } from "./transferSyntaxes";
export { UNSUPPORTED_RLE } from "./rle";
export { webWorkerManager, WebWorkerManager, ALREADY_INITIALIZED, defaultMaxWebWorkers } from "./webWorkerManager";
export type { WebWorkerManagerConfig } from "./webWorkerManager";

if (typeof Worker !== "undefined") webWorkerManager.setWorkerFactory(createDecodeWorker, codecWasmUrls);

/**
 * Decode one frame. Unknown transfer syntaxes reject before any worker is
 * involved. 8-bit colour JPEG baseline frames are decoded by the web view
 * itself into RGBA; everything else goes to the worker pool. Without workers
 * (Node, test runs) the same decoders run in this thread.
 */
export async function decodeFrame(
  transferSyntaxUid: string,
  frameBytes: Uint8Array,
  info: FrameInfo,
  options: DecodeOptions = {},
): Promise<DecodedFrame> {
  const kind = decoderKind(transferSyntaxUid);
  if (!kind) throw new Error(NO_DECODER + transferSyntaxUid);

  if (
    kind === "jpegBaseline" &&
    info.bitsAllocated === 8 &&
    (info.samplesPerPixel === 3 || info.samplesPerPixel === 4) &&
    canDecodeJpegInWebView()
  ) {
    try {
      return await decodeJpegInWebView(frameBytes, info);
    } catch {
      // The web view refused the codestream: let the worker's decoder try, it reports a precise error.
    }
  }

  if (typeof Worker === "undefined" && !import.meta.env.PROD) {
    const { decodeFrameSync } = await import("./decoders");
    return decodeFrameSync(transferSyntaxUid, frameBytes.slice(), info);
  }
  // Handing the buffer over saves a copy of every frame, when it holds nothing else.
  const ownsBuffer = frameBytes.byteOffset === 0 && frameBytes.byteLength === frameBytes.buffer.byteLength;
  return webWorkerManager.addTask<DecodedFrame>(
    "decodeTask",
    { transferSyntaxUid, frameBytes, info },
    options.priority ?? 0,
    options.transfer && ownsBuffer ? [frameBytes.buffer as ArrayBuffer] : [],
  );
}
