/** What the decoders need to know about a frame, read from the data set. */
export interface FrameInfo {
  rows: number;
  columns: number;
  samplesPerPixel: number;
  bitsAllocated: number;
  bitsStored: number;
  highBit: number;
  pixelRepresentation: number;
  photometricInterpretation: string;
  planarConfiguration: number;
  /** The frame comes from Float Pixel Data (7FE0,0008): 32-bit IEEE floats. */
  floatPixelData?: boolean;
}

export type PixelArray = Uint8Array | Int8Array | Uint16Array | Int16Array | Uint32Array | Int32Array | Uint8ClampedArray;

/** One decoded frame: stored values (sign-extended) and the attributes as decoded. */
export interface DecodedFrame extends FrameInfo {
  pixelData: PixelArray;
  /** Extremes of `pixelData` (for RGBA data, of the colour samples). */
  minPixelValue: number;
  maxPixelValue: number;
  /** `pixelData` is already opaque RGBA (the web view decoded the frame itself). */
  rgba?: boolean;
  /**
   * Set only for Float Pixel Data, which is turned into 16-bit unsigned values:
   * value = stored × slope + intercept. These replace the file's rescale.
   */
  slope?: number;
  intercept?: number;
  decodeTimeInMS?: number;
}

export interface DecodeOptions {
  /** Higher runs first; equal priorities keep their order. */
  priority?: number;
  /** The frame's bytes may be handed over to the worker (the caller no longer needs them). */
  transfer?: boolean;
}
