import type { DataSetLike } from "./frames";
import type { DecodedFrame } from "./types";
import { TAG } from "../tags";
import { expandSegmentedTable } from "./segmentedPalette";

export const NO_COLOUR_CONVERSION = "No color space conversion for photometric interpretation ";

type Samples = ArrayLike<number>;

/**
 * A decoded colour frame as opaque RGBA. RGB, YBR_RCT and YBR_ICT samples are
 * copied (the codecs have already undone the component transform); YBR_FULL
 * and YBR_FULL_422 are converted; PALETTE COLOR goes through the palette
 * tables of `dataSet`. Samples wider than 8 bits are scaled down to 8.
 */
export function convertColor(decoded: DecodedFrame, dataSet?: DataSetLike): Uint8ClampedArray {
  const { rows, columns } = decoded;
  const pixels = rows * columns;
  if (decoded.rgba) {
    const p = decoded.pixelData;
    return p instanceof Uint8ClampedArray ? p : new Uint8ClampedArray(p);
  }
  const out = new Uint8ClampedArray(pixels * 4);
  const pi = decoded.photometricInterpretation;
  const planar = decoded.planarConfiguration === 1;

  switch (pi) {
    case "RGB":
    case "YBR_RCT":
    case "YBR_ICT":
      copyRgb(to8Bit(decoded), pixels, planar, out);
      return out;
    case "YBR_FULL":
      ybrFullToRgb(to8Bit(decoded), pixels, planar, out);
      return out;
    case "YBR_FULL_422": {
      const src = to8Bit(decoded);
      if (src.length >= pixels * 3) ybrFullToRgb(src, pixels, planar, out);
      else ybrFull422ToRgb(src, rows, columns, out);
      return out;
    }
    case "PALETTE COLOR":
      if (!dataSet) throw new Error("PALETTE COLOR needs the data set's palette tables");
      paletteToRgb(decoded.pixelData, pixels, dataSet, out);
      return out;
    default:
      throw new Error(NO_COLOUR_CONVERSION + pi);
  }
}

/** 8-bit samples; wider ones are shifted down so their stored range fills 0…255 (a plain copy would saturate). */
function to8Bit(decoded: DecodedFrame): Samples {
  const p = decoded.pixelData;
  const bits = decoded.bitsStored || decoded.bitsAllocated;
  if (decoded.bitsAllocated <= 8 || bits <= 8) return p;
  const shift = bits - 8;
  const out = new Uint8Array(p.length);
  for (let i = 0; i < p.length; i++) out[i] = p[i] >> shift;
  return out;
}

function copyRgb(src: Samples, pixels: number, planar: boolean, out: Uint8ClampedArray): void {
  if (planar) {
    for (let i = 0, o = 0; i < pixels; i++, o += 4) {
      out[o] = src[i];
      out[o + 1] = src[i + pixels];
      out[o + 2] = src[i + 2 * pixels];
      out[o + 3] = 255;
    }
  } else {
    for (let i = 0, s = 0, o = 0; i < pixels; i++, s += 3, o += 4) {
      out[o] = src[s];
      out[o + 1] = src[s + 1];
      out[o + 2] = src[s + 2];
      out[o + 3] = 255;
    }
  }
}

function ybrPixel(y: number, cb: number, cr: number, out: Uint8ClampedArray, o: number): void {
  // Uint8ClampedArray rounds to nearest and clamps to 0…255.
  out[o] = y + 1.402 * (cr - 128);
  out[o + 1] = y - 0.344136 * (cb - 128) - 0.714136 * (cr - 128);
  out[o + 2] = y + 1.772 * (cb - 128);
  out[o + 3] = 255;
}

function ybrFullToRgb(src: Samples, pixels: number, planar: boolean, out: Uint8ClampedArray): void {
  if (planar) {
    for (let i = 0; i < pixels; i++) ybrPixel(src[i], src[i + pixels], src[i + 2 * pixels], out, i * 4);
  } else {
    for (let i = 0, s = 0; i < pixels; i++, s += 3) ybrPixel(src[s], src[s + 1], src[s + 2], out, i * 4);
  }
}

/** YBR_FULL_422 as stored natively: Y1 Y2 Cb Cr for each horizontal pair of pixels. */
function ybrFull422ToRgb(src: Samples, rows: number, columns: number, out: Uint8ClampedArray): void {
  let s = 0;
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < columns; c += 2) {
      const y1 = src[s];
      const y2 = src[s + 1];
      const cb = src[s + 2];
      const cr = src[s + 3];
      s += 4;
      const o = (r * columns + c) * 4;
      ybrPixel(y1, cb, cr, out, o);
      if (c + 1 < columns) ybrPixel(y2, cb, cr, out, o + 4);
    }
  }
}

interface Palette {
  first: number;
  entries: Uint8Array;
}

/** The 16-bit words of an OW value, in the file's byte order, as far as the file holds them. */
function words(dataSet: DataSetLike, element: { dataOffset: number; length: number }): Uint16Array {
  const bytes = dataSet.byteArray;
  const start = element.dataOffset;
  const end = Math.min(start + element.length, bytes.length);
  const out = new Uint16Array(Math.max(0, Math.floor((end - start) / 2)));
  const bigEndian = dataSet.string(TAG.transferSyntaxUID)?.trim() === "1.2.840.10008.1.2.2";
  for (let i = 0; i < out.length; i++) {
    const lo = bytes[start + 2 * i + (bigEndian ? 1 : 0)];
    const hi = bytes[start + 2 * i + (bigEndian ? 0 : 1)];
    out[i] = (hi << 8) | lo;
  }
  return out;
}

/**
 * One palette table (descriptor + data) scaled to 8-bit entries: the
 * ordinary table, else the segmented one (DICOM PS3.3, section C.7.9.2)
 * expanded to it.
 */
function readPalette(dataSet: DataSetLike, descriptorTag: string, dataTag: string, segmentedTag: string): Palette {
  const count = dataSet.uint16(descriptorTag, 0);
  const firstRaw = dataSet.uint16(descriptorTag, 1) ?? 0;
  const bits = dataSet.uint16(descriptorTag, 2) ?? 16;
  const element = dataSet.elements[dataTag];
  const segmented = dataSet.elements[segmentedTag];
  if (count === undefined || (!element && !segmented)) throw new Error("PALETTE COLOR image without its palette tables");
  const n = count === 0 ? 65536 : count;
  // The first mapped value follows Pixel Representation.
  const signed = (dataSet.uint16(TAG.pixelRepresentation) ?? 0) === 1;
  const first = signed && firstRaw >= 0x8000 ? firstRaw - 0x10000 : firstRaw;
  const entries = new Uint8Array(n);
  const to8 = (word: number) => (bits === 8 ? word & 0xff : word >> 8);
  if (!element) {
    const table = expandSegmentedTable(words(dataSet, segmented!), n);
    for (let i = 0; i < n; i++) entries[i] = to8(table[i]);
  } else if (bits === 8 && element.length === n) {
    // 8-bit entries packed one per byte.
    const start = element.dataOffset;
    const end = Math.min(start + element.length, dataSet.byteArray.length);
    for (let i = 0; i < n && start + i < end; i++) entries[i] = dataSet.byteArray[start + i];
  } else {
    const table = words(dataSet, element);
    for (let i = 0; i < n && i < table.length; i++) entries[i] = to8(table[i]);
  }
  return { first, entries };
}

function paletteToRgb(src: Samples, pixels: number, dataSet: DataSetLike, out: Uint8ClampedArray): void {
  const red = readPalette(
    dataSet,
    TAG.redPaletteColorLookupTableDescriptor,
    TAG.redPaletteColorLookupTableData,
    TAG.segmentedRedPaletteColorLookupTableData,
  );
  const green = readPalette(
    dataSet,
    TAG.greenPaletteColorLookupTableDescriptor,
    TAG.greenPaletteColorLookupTableData,
    TAG.segmentedGreenPaletteColorLookupTableData,
  );
  const blue = readPalette(
    dataSet,
    TAG.bluePaletteColorLookupTableDescriptor,
    TAG.bluePaletteColorLookupTableData,
    TAG.segmentedBluePaletteColorLookupTableData,
  );
  const look = (p: Palette, v: number) => {
    let k = v - p.first;
    if (k < 0) k = 0;
    else if (k >= p.entries.length) k = p.entries.length - 1;
    return p.entries[k];
  };
  for (let i = 0, o = 0; i < pixels; i++, o += 4) {
    const v = src[i];
    out[o] = look(red, v);
    out[o + 1] = look(green, v);
    out[o + 2] = look(blue, v);
    out[o + 3] = 255;
  }
}
