import type { NativeFrameLayout } from "../frameSize";

/**
 * Native frame layouts with the bytes one and two frames take, read by every
 * test of code that sizes native frames (the kit's rule, the loader's frame
 * cut, the application's frame count check), so that all of them answer alike.
 */
export interface FrameSizeCase {
  name: string;
  layout: NativeFrameLayout;
  /** Bytes of one frame, and of two frames one after the other. */
  oneFrame: number;
  twoFrames: number;
}

const grey = (rows: number, columns: number, bitsAllocated: number): NativeFrameLayout => ({
  rows,
  columns,
  samplesPerPixel: 1,
  bitsAllocated,
  photometricInterpretation: "MONOCHROME2",
});

export const FRAME_SIZE_CASES: FrameSizeCase[] = [
  { name: "8-bit grey", layout: grey(2, 3, 8), oneFrame: 6, twoFrames: 12 },
  { name: "16-bit grey", layout: grey(2, 3, 16), oneFrame: 12, twoFrames: 24 },
  { name: "32-bit grey", layout: grey(1, 3, 32), oneFrame: 12, twoFrames: 24 },
  { name: "8-bit RGB", layout: { ...grey(2, 2, 8), samplesPerPixel: 3, photometricInterpretation: "RGB" }, oneFrame: 12, twoFrames: 24 },
  { name: "16-bit RGB", layout: { ...grey(1, 2, 16), samplesPerPixel: 3, photometricInterpretation: "RGB" }, oneFrame: 12, twoFrames: 24 },
  {
    name: "YBR_FULL (no subsampling)",
    layout: { ...grey(2, 2, 8), samplesPerPixel: 3, photometricInterpretation: "YBR_FULL" },
    oneFrame: 12,
    twoFrames: 24,
  },
  // Y1 Y2 Cb Cr for each pair of pixels: two samples per pixel.
  {
    name: "YBR_FULL_422",
    layout: { ...grey(2, 2, 8), samplesPerPixel: 3, photometricInterpretation: "YBR_FULL_422" },
    oneFrame: 8,
    twoFrames: 16,
  },
  {
    name: "YBR_FULL_422 padded with a space",
    layout: { ...grey(2, 2, 8), samplesPerPixel: 3, photometricInterpretation: "YBR_FULL_422 " },
    oneFrame: 8,
    twoFrames: 16,
  },
  // The interpretation fixes the layout even when Samples per Pixel is wrong:
  // the colour conversion reads Y1 Y2 Cb Cr whatever it says.
  {
    name: "YBR_FULL_422 declaring 1 sample per pixel",
    layout: { ...grey(2, 2, 8), photometricInterpretation: "YBR_FULL_422" },
    oneFrame: 8,
    twoFrames: 16,
  },
  {
    name: "16-bit YBR_FULL_422",
    layout: { ...grey(1, 2, 16), samplesPerPixel: 3, photometricInterpretation: "YBR_FULL_422" },
    oneFrame: 8,
    twoFrames: 16,
  },
  // Samples per Pixel 0 counts as one.
  { name: "8-bit grey declaring 0 samples per pixel", layout: { ...grey(2, 3, 8), samplesPerPixel: 0 }, oneFrame: 6, twoFrames: 12 },
  // 1-bit frames are packed one after the other: the second 3 × 3 frame starts at bit 9.
  { name: "1-bit 3 × 3 (frames share a byte)", layout: grey(3, 3, 1), oneFrame: 2, twoFrames: 3 },
  { name: "1-bit 4 × 4", layout: grey(4, 4, 1), oneFrame: 2, twoFrames: 4 },
];
