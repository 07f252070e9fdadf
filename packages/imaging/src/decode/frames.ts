import type { FrameInfo } from "./types";
import { nativeFrameBits, nativeFrameSamples } from "../frameSize";
import { TAG } from "../tags";
import { isDeflatedDataSet } from "../parse";

/** The parts of a parsed dicom-parser data set that frame location reads. */
export interface DataSetLike {
  byteArray: Uint8Array;
  elements: Record<string, ElementLike | undefined>;
  string(tag: string, index?: number): string | undefined;
  uint16(tag: string, index?: number): number | undefined;
  intString(tag: string, index?: number): number | undefined;
}

export interface FragmentLike {
  /** Offset of the fragment's item from the first fragment's item (what the offset table counts). */
  offset: number;
  /** Absolute position of the fragment's data in `byteArray`. */
  position: number;
  length: number;
}

export interface ElementLike {
  tag: string;
  vr?: string;
  length: number;
  dataOffset: number;
  encapsulatedPixelData?: boolean;
  basicOffsetTable?: number[];
  fragments?: FragmentLike[];
}

export const NO_IMAGE_DATA = "The file does not contain image data.";
export const FRAME_EXCEEDS = "frame exceeds size of pixelData";
export const UNSUPPORTED_PIXEL_FORMAT = "unsupported pixel format";

const BIG_ENDIAN = "1.2.840.10008.1.2.2";

export function getPixelDataElement(dataSet: DataSetLike): ElementLike {
  const element = dataSet.elements[TAG.pixelData] ?? dataSet.elements[TAG.floatPixelData];
  if (!element) throw new Error(NO_IMAGE_DATA);
  return element;
}

/**
 * Number of Frames (0028,0008) as stored, by the integer-string rule:
 * undefined when absent or empty, NaN when its first value is not a number.
 */
export function storedNumberOfFrames(dataSet: Pick<DataSetLike, "intString">): number | undefined {
  return dataSet.intString(TAG.numberOfFrames);
}

/** The frames a file holds by its Number of Frames: 1 when absent or not a positive number. */
export function getNumberOfFrames(dataSet: DataSetLike): number {
  const n = storedNumberOfFrames(dataSet);
  return n !== undefined && Number.isFinite(n) && n > 0 ? n : 1;
}

/** The attributes that describe the stored samples of the data set's frames. */
export function getFrameInfo(dataSet: DataSetLike): FrameInfo {
  const bitsAllocated = dataSet.uint16(TAG.bitsAllocated) ?? 0;
  const bitsStored = dataSet.uint16(TAG.bitsStored) ?? bitsAllocated;
  return {
    rows: dataSet.uint16(TAG.rows) ?? 0,
    columns: dataSet.uint16(TAG.columns) ?? 0,
    samplesPerPixel: dataSet.uint16(TAG.samplesPerPixel) ?? 1,
    bitsAllocated,
    bitsStored,
    highBit: dataSet.uint16(TAG.highBit) ?? bitsStored - 1,
    pixelRepresentation: dataSet.uint16(TAG.pixelRepresentation) ?? 0,
    photometricInterpretation: (dataSet.string(TAG.photometricInterpretation) ?? "").trim(),
    planarConfiguration: dataSet.uint16(TAG.planarConfiguration) ?? 0,
    floatPixelData: !dataSet.elements[TAG.pixelData] && !!dataSet.elements[TAG.floatPixelData],
  };
}

/**
 * The bytes of one frame, copied out of the file so that they can be handed to
 * a worker. Native frames are cut at their offset (1-bit data is returned
 * unpacked, one byte per pixel); encapsulated frames are the concatenation of
 * their fragments. Every range is checked against the file's real length:
 * a truncated file can declare more pixel data than it holds.
 */
export function getFrameBytes(dataSet: DataSetLike, frameIndex: number): Uint8Array {
  const element = getPixelDataElement(dataSet);
  if (!Number.isInteger(frameIndex) || frameIndex < 0) throw new Error(FRAME_EXCEEDS);
  if (element.encapsulatedPixelData) return getEncapsulatedFrame(dataSet, element, frameIndex);
  return getNativeFrame(dataSet, element, frameIndex);
}

/** Samples one frame may hold (16384 × 16384 single-sample pixels): generous for real images, small enough to decode. */
export const MAX_FRAME_SAMPLES = 2 ** 28;

/** Fails at once for a frame too large to decode and draw, before any of its bytes are read. */
export function checkFrameSize(info: Pick<FrameInfo, "rows" | "columns" | "samplesPerPixel">): void {
  const samples = info.rows * info.columns * Math.max(1, info.samplesPerPixel);
  if (samples > MAX_FRAME_SAMPLES) {
    throw new Error(
      `Image too large to display: ${info.columns} × ${info.rows} pixels with ${info.samplesPerPixel} samples each ` +
        `exceeds the limit of ${MAX_FRAME_SAMPLES} samples per frame`,
    );
  }
}

interface NativeLayout {
  info: FrameInfo;
  /** Samples one frame holds, and the bits it takes (the frame size rule of ../frameSize). */
  samplesPerFrame: number;
  bitsPerFrame: number;
  /** Pixel data's first byte, and the end of what the file really holds of it. */
  start: number;
  end: number;
  /** 8-bit samples in the byte-swapped 16-bit words of a big endian OW element. */
  swapPairs: boolean;
}

function nativeLayout(dataSet: DataSetLike, element: ElementLike, fileLength: number): NativeLayout {
  const info = getFrameInfo(dataSet);
  const { bitsAllocated } = info;
  if (bitsAllocated !== 1 && bitsAllocated !== 8 && bitsAllocated !== 16 && bitsAllocated !== 32) {
    throw new Error(UNSUPPORTED_PIXEL_FORMAT);
  }
  const start = element.dataOffset;
  return {
    info,
    samplesPerFrame: nativeFrameSamples(info),
    bitsPerFrame: nativeFrameBits(info),
    start,
    end: Math.min(start + element.length, fileLength),
    swapPairs: dataSet.string(TAG.transferSyntaxUID)?.trim() === BIG_ENDIAN && element.vr === "OW" && bitsAllocated <= 8,
  };
}

/**
 * Where one native frame lies in a file of `fileLength` bytes, from its
 * attributes alone: the span to read, or undefined when the frame cannot be
 * cut out on its own (1-bit data, byte-swapped 8-bit data, a deflated data
 * set, whose offsets are in the inflated bytes) and the loader needs the
 * whole pixel data. Throws as getFrameBytes would for a frame the file cannot
 * hold.
 */
export function nativeFrameSpan(dataSet: DataSetLike, frameIndex: number, fileLength: number): { start: number; length: number } | undefined {
  const element = getPixelDataElement(dataSet);
  if (element.encapsulatedPixelData || element.length === 0xffffffff || isDeflatedDataSet(dataSet)) return undefined;
  if (!Number.isInteger(frameIndex) || frameIndex < 0) throw new Error(FRAME_EXCEEDS);
  const layout = nativeLayout(dataSet, element, fileLength);
  if (layout.info.bitsAllocated === 1 || layout.swapPairs) return undefined;
  const frameLength = layout.bitsPerFrame / 8;
  const frameStart = layout.start + frameIndex * frameLength;
  if (frameStart >= layout.end || frameStart + frameLength > layout.end) throw new Error(FRAME_EXCEEDS);
  return { start: frameStart, length: frameLength };
}

function getNativeFrame(dataSet: DataSetLike, element: ElementLike, frameIndex: number): Uint8Array {
  const bytes = dataSet.byteArray;
  const { info, samplesPerFrame, bitsPerFrame, start, end, swapPairs } = nativeLayout(dataSet, element, bytes.length);
  const { bitsAllocated } = info;

  if (bitsAllocated === 1) {
    const firstBit = frameIndex * bitsPerFrame;
    const firstByte = start + Math.floor(firstBit / 8);
    const lastByte = start + Math.ceil((firstBit + bitsPerFrame) / 8);
    if (firstByte >= end || lastByte > end) throw new Error(FRAME_EXCEEDS);
    const out = new Uint8Array(samplesPerFrame);
    for (let i = 0; i < samplesPerFrame; i++) {
      const bit = firstBit + i;
      let rel = bit >> 3;
      if (swapPairs) rel ^= 1;
      out[i] = (bytes[start + rel] >> (bit & 7)) & 1;
    }
    return out;
  }

  const frameLength = bitsPerFrame / 8;
  const frameStart = start + frameIndex * frameLength;
  if (frameStart >= end || frameStart + frameLength > end) throw new Error(FRAME_EXCEEDS);
  const out = bytes.slice(frameStart, frameStart + frameLength);
  if (swapPairs) {
    // 8-bit samples in an OW element of a big endian file are stored in byte-swapped
    // 16-bit words; undo the swap relative to the element's start.
    const rel0 = frameStart - start;
    for (let i = 0; i < out.length; i++) {
      const src = start + ((rel0 + i) ^ 1);
      out[i] = src < end ? bytes[src] : 0;
    }
  }
  return out;
}

function fragmentBytes(dataSet: DataSetLike, fragments: FragmentLike[]): Uint8Array {
  const bytes = dataSet.byteArray;
  let total = 0;
  for (const f of fragments) {
    if (f.position < 0 || f.position + f.length > bytes.length) throw new Error(FRAME_EXCEEDS);
    total += f.length;
  }
  if (fragments.length === 1) {
    const f = fragments[0];
    return bytes.slice(f.position, f.position + f.length);
  }
  const out = new Uint8Array(total);
  let at = 0;
  for (const f of fragments) {
    out.set(bytes.subarray(f.position, f.position + f.length), at);
    at += f.length;
  }
  return out;
}

/** A fragment that begins a JPEG, JPEG-LS (SOI) or JPEG 2000 (SOC + SIZ) codestream. */
function startsCodestream(bytes: Uint8Array, f: FragmentLike): boolean {
  if (f.length < 3 || f.position + 3 > bytes.length) return false;
  const a = bytes[f.position];
  const b = bytes[f.position + 1];
  const c = bytes[f.position + 2];
  return a === 0xff && ((b === 0xd8 && c === 0xff) || (b === 0x4f && c === 0xff));
}

function getEncapsulatedFrame(dataSet: DataSetLike, element: ElementLike, frameIndex: number): Uint8Array {
  const fragments = element.fragments ?? [];
  const table = element.basicOffsetTable ?? [];
  if (fragments.length === 0) throw new Error(FRAME_EXCEEDS);

  if (table.length > 0) {
    if (frameIndex >= table.length) throw new Error(FRAME_EXCEEDS);
    const from = table[frameIndex];
    const to = frameIndex + 1 < table.length ? table[frameIndex + 1] : Infinity;
    const parts = fragments.filter((f) => f.offset >= from && f.offset < to);
    if (parts.length === 0) throw new Error(FRAME_EXCEEDS);
    return fragmentBytes(dataSet, parts);
  }

  const numberOfFrames = getNumberOfFrames(dataSet);
  if (numberOfFrames === fragments.length) {
    if (frameIndex >= fragments.length) throw new Error(FRAME_EXCEEDS);
    return fragmentBytes(dataSet, [fragments[frameIndex]]);
  }
  if (frameIndex >= numberOfFrames) throw new Error(FRAME_EXCEEDS);
  if (numberOfFrames === 1) return fragmentBytes(dataSet, fragments);

  // No offset table and fragments do not map one to one: rebuild the table from
  // the fragments that open a codestream.
  const starts: number[] = [];
  fragments.forEach((f, i) => {
    if (startsCodestream(dataSet.byteArray, f)) starts.push(i);
  });
  if (starts.length === 0 || starts[0] !== 0) starts.unshift(0);
  if (frameIndex >= starts.length) throw new Error(FRAME_EXCEEDS);
  const first = starts[frameIndex];
  const last = frameIndex + 1 < starts.length ? starts[frameIndex + 1] : fragments.length;
  return fragmentBytes(dataSet, fragments.slice(first, last));
}
