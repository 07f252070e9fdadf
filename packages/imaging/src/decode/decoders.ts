import { decodeJpeg, jpegPrecision } from "./jpeg";
import { decodeRLE } from "./rle";
import { inflateFrame } from "./deflatedFrame";
import { decodeHtj2k, decodeJpeg2000, decodeJpeg8, decodeJpegLS, decodeJpegXl, type CodecOutput } from "./codecs";
import { decodeJpegLossless } from "./jpegLossless";
import { floatToUint16, swapBytes, toStoredValues, viewSamples } from "./pixels";
import { nativeFrameSamples } from "../frameSize";
import { UNSUPPORTED_PIXEL_FORMAT } from "./frames";
import type { DecodedFrame, FrameInfo, PixelArray } from "./types";
import { decoderKind, NO_DECODER } from "./transferSyntaxes";

export { NO_DECODER };

type Decoder = (frame: Uint8Array, info: FrameInfo) => RawFrame | Promise<RawFrame>;

/** What a decoder hands back before the common finishing steps. */
interface RawFrame {
  samples: PixelArray;
  rows: number;
  columns: number;
  samplesPerPixel: number;
  photometricInterpretation: string;
  planarConfiguration: number;
  /** Bits actually carried per sample when they differ (1-bit data unpacks to 8). */
  bitsAllocated?: number;
}

function getDecoder(transferSyntaxUid: string): Decoder | undefined {
  const kind = decoderKind(transferSyntaxUid);
  // A video's frames come from its stream (../video), never one by one from here.
  if (!kind || kind === "video") return undefined;
  return {
    littleEndian: decodeLittleEndian,
    bigEndian: decodeBigEndian,
    deflatedFrame: decodeDeflatedFrame,
    rle: decodeRle,
    jpegBaseline: decodeJpegBaseline,
    jpegExtended: decodeJpegExtended,
    jpegLossless: decodeLossless,
    jpegLS: decodeLs,
    jpeg2000: decodeJ2k,
    htj2k: decodeHighThroughputJ2k,
    jpegXl: decodeJxl,
  }[kind];
}

function same(info: FrameInfo, samples: PixelArray): RawFrame {
  return {
    samples,
    rows: info.rows,
    columns: info.columns,
    samplesPerPixel: info.samplesPerPixel,
    photometricInterpretation: info.photometricInterpretation,
    planarConfiguration: info.planarConfiguration,
  };
}

function nativeSamples(frame: Uint8Array, info: FrameInfo): PixelArray {
  const { bitsAllocated } = info;
  // getFrameBytes hands 1-bit frames over already unpacked to one byte per pixel.
  if (bitsAllocated === 1 || bitsAllocated === 8) return viewSamples(frame, 1, info.pixelRepresentation === 1);
  if (bitsAllocated === 16) return viewSamples(frame, 2, info.pixelRepresentation === 1);
  if (bitsAllocated === 32) return viewSamples(frame, 4, info.pixelRepresentation === 1);
  throw new Error(UNSUPPORTED_PIXEL_FORMAT);
}

function decodeLittleEndian(frame: Uint8Array, info: FrameInfo): RawFrame {
  return { ...same(info, nativeSamples(frame, info)), bitsAllocated: info.bitsAllocated === 1 ? 8 : undefined };
}

function decodeBigEndian(frame: Uint8Array, info: FrameInfo): RawFrame {
  if (info.bitsAllocated === 16 || info.bitsAllocated === 32) swapBytes(frame, info.bitsAllocated / 8);
  return decodeLittleEndian(frame, info);
}

function decodeDeflatedFrame(frame: Uint8Array, info: FrameInfo): RawFrame {
  return decodeLittleEndian(inflateFrame(frame, info), info);
}

function decodeRle(frame: Uint8Array, info: FrameInfo): RawFrame {
  const bytes = decodeRLE(frame, info);
  return same(info, viewSamples(bytes, info.bitsAllocated / 8, info.pixelRepresentation === 1));
}

/** Samples of a codec's output, widened to Bits Allocated when the codec coded fewer bits. */
function fromCodec(out: CodecOutput, info: FrameInfo, photometricInterpretation = info.photometricInterpretation): RawFrame {
  const codecBytes = out.bitsPerSample <= 8 ? 1 : out.bitsPerSample <= 16 ? 2 : 4;
  const samples = viewSamples(out.bytes, codecBytes, info.pixelRepresentation === 1);
  const components = out.componentCount || info.samplesPerPixel;
  return {
    samples,
    rows: out.height || info.rows,
    columns: out.width || info.columns,
    samplesPerPixel: components,
    photometricInterpretation,
    // Codecs hand back interleaved samples.
    planarConfiguration: 0,
  };
}

async function decodeJpegBaseline(frame: Uint8Array, info: FrameInfo): Promise<RawFrame> {
  const out = await decodeJpeg8(frame);
  // libjpeg-turbo converts three-component YCbCr to RGB itself.
  return fromCodec(out, info, out.componentCount === 3 ? "RGB" : info.photometricInterpretation);
}

async function decodeJpegExtended(frame: Uint8Array, info: FrameInfo): Promise<RawFrame> {
  const precision = jpegPrecision(frame);
  if (precision !== undefined && precision <= 8) return decodeJpegBaseline(frame, info);
  // 12-bit samples: the 8-bit WASM decoder cannot hold them, so our own decoder runs.
  const img = decodeJpeg(frame);
  const bytes = new Uint8Array(img.data.buffer, img.data.byteOffset, img.data.byteLength);
  return fromCodec(
    {
      bytes,
      width: img.width,
      height: img.height,
      bitsPerSample: img.precision,
      componentCount: img.componentCount,
    },
    info,
    img.convertedToRgb ? "RGB" : info.photometricInterpretation,
  );
}

function decodeLossless(frame: Uint8Array, info: FrameInfo): RawFrame {
  const img = decodeJpegLossless(frame);
  return {
    samples: img.data,
    rows: img.height,
    columns: img.width,
    samplesPerPixel: img.componentCount,
    photometricInterpretation: info.photometricInterpretation,
    planarConfiguration: 0,
  };
}

async function decodeLs(frame: Uint8Array, info: FrameInfo): Promise<RawFrame> {
  return fromCodec(await decodeJpegLS(frame), info);
}

async function decodeJ2k(frame: Uint8Array, info: FrameInfo): Promise<RawFrame> {
  const out = await decodeJpeg2000(frame);
  // OpenJPEG applies the reversible/irreversible component transform itself,
  // so YBR_RCT and YBR_ICT frames come out as RGB.
  return fromCodec(out, info);
}

async function decodeHighThroughputJ2k(frame: Uint8Array, info: FrameInfo): Promise<RawFrame> {
  // OpenJPH, like OpenJPEG, undoes the component transform: YBR_RCT and YBR_ICT come out as RGB.
  return fromCodec(await decodeHtj2k(frame), info);
}

async function decodeJxl(frame: Uint8Array, info: FrameInfo): Promise<RawFrame> {
  const out = await decodeJpegXl(frame);
  // Colour comes out as RGB, whether coded as RGB, XYB or, for a recompressed JPEG, YCbCr.
  return fromCodec(out, info, out.componentCount === 3 ? "RGB" : info.photometricInterpretation);
}

/**
 * Decode one frame in the current thread: the decoder of the transfer syntax,
 * then the stored values (masked to Bits Stored, sign-extended for signed
 * data) and their extremes, or Float Pixel Data turned into 16-bit.
 */
export async function decodeFrameSync(transferSyntaxUid: string, frameBytes: Uint8Array, info: FrameInfo): Promise<DecodedFrame> {
  const start = typeof performance !== "undefined" ? performance.now() : Date.now();
  const decoder = getDecoder(transferSyntaxUid);
  if (!decoder) throw new Error(NO_DECODER + transferSyntaxUid);

  if (info.floatPixelData) {
    if (decoder !== decodeLittleEndian && decoder !== decodeBigEndian) throw new Error(UNSUPPORTED_PIXEL_FORMAT);
    if (info.bitsAllocated !== 32) throw new Error(UNSUPPORTED_PIXEL_FORMAT);
    if (decoder === decodeBigEndian) swapBytes(frameBytes, 4);
    const aligned = frameBytes.byteOffset % 4 === 0 ? frameBytes : frameBytes.slice();
    const floats = new Float32Array(aligned.buffer, aligned.byteOffset, Math.floor(aligned.byteLength / 4));
    const f = floatToUint16(floats);
    return {
      ...info,
      bitsAllocated: 16,
      bitsStored: 16,
      highBit: 15,
      pixelRepresentation: 0,
      floatPixelData: true,
      pixelData: f.pixelData,
      slope: f.slope,
      intercept: f.intercept,
      minPixelValue: f.min,
      maxPixelValue: f.max,
      decodeTimeInMS: elapsed(start),
    };
  }

  const raw = await decoder(frameBytes, info);
  const bitsAllocated = raw.bitsAllocated ?? info.bitsAllocated;
  const bitsStored = info.bitsAllocated === 1 ? 1 : info.bitsStored;
  const highBit = info.bitsAllocated === 1 ? 0 : info.highBit;
  const { pixelData, min, max } = toStoredValues(raw.samples, bitsAllocated, bitsStored, highBit, info.pixelRepresentation);
  // A native frame holds the samples the frame size rule gives (two per pixel
  // for YBR_FULL_422); a codec's output holds every sample of every pixel.
  const native = decoder === decodeLittleEndian || decoder === decodeBigEndian || decoder === decodeDeflatedFrame;
  const expected = native ? nativeFrameSamples(raw) : raw.rows * raw.columns * raw.samplesPerPixel;
  if (pixelData.length < expected) throw new Error("decoded frame is shorter than its rows and columns");
  return {
    ...info,
    rows: raw.rows,
    columns: raw.columns,
    samplesPerPixel: raw.samplesPerPixel,
    bitsAllocated,
    bitsStored,
    highBit,
    photometricInterpretation: raw.photometricInterpretation,
    planarConfiguration: raw.planarConfiguration,
    pixelData,
    minPixelValue: min,
    maxPixelValue: max,
    decodeTimeInMS: elapsed(start),
  };
}

function elapsed(start: number): number {
  return (typeof performance !== "undefined" ? performance.now() : Date.now()) - start;
}
