// The size of one frame of native (uncompressed) pixel data, said once for the
// loader, the decoders and the application's reader.
//
// Native frames follow one another without padding (DICOM PS3.5, section 8.2):
// a frame takes Rows × Columns × samples × Bits Allocated bits, and 1-bit data
// is packed, so a frame need not end on a byte and the next one starts at the
// following bit. YBR_FULL_422 has three samples per pixel (Samples per Pixel
// is 3, Planar Configuration 0), but its two chrominance samples are shared by
// each horizontal pair of pixels: Y1 Y2 Cb Cr, so native data holds two
// samples per pixel (DICOM PS3.3, section C.7.6.3.1.2).

/** The attributes that fix the size of one native frame. */
export interface NativeFrameLayout {
  rows: number;
  columns: number;
  samplesPerPixel: number;
  bitsAllocated: number;
  photometricInterpretation: string;
}

/**
 * Samples each pixel takes in native pixel data: two for YBR_FULL_422, else
 * Samples per Pixel (an absent or zero value counts as one).
 */
export function storedSamplesPerPixel(photometricInterpretation: string, samplesPerPixel: number): number {
  if (photometricInterpretation.trim() === "YBR_FULL_422") return 2;
  return Math.max(1, samplesPerPixel);
}

/** Samples one native frame holds. */
export function nativeFrameSamples(layout: Omit<NativeFrameLayout, "bitsAllocated">): number {
  return layout.rows * layout.columns * storedSamplesPerPixel(layout.photometricInterpretation, layout.samplesPerPixel);
}

/** Bits one native frame takes; frame i starts at bit i × this from the pixel data's first byte. */
export function nativeFrameBits(layout: NativeFrameLayout): number {
  return nativeFrameSamples(layout) * layout.bitsAllocated;
}

/** Bytes the first `frames` native frames take together (the last byte of packed 1-bit data counts whole). */
export function nativeFramesLength(layout: NativeFrameLayout, frames = 1): number {
  return Math.ceil((frames * nativeFrameBits(layout)) / 8);
}
