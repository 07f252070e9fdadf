// The value of one image pixel as a reader quotes it: the stored value and
// the value after the modality transform, or R, G, B for a colour image.
import { modalityValue } from "../pixels/lut";
import type { Image, Point } from "../types";

export type PixelReading =
  { column: number; row: number; stored: number; value: number } | { column: number; row: number; rgb: [number, number, number] };

/** The pixel that holds the image point `at` (pixel i spans i..i+1), or undefined outside the image. */
export function readPixel(
  image: Pick<Image, "width" | "height" | "color" | "slope" | "intercept" | "modalityLUT" | "getPixelData">,
  at: Point,
): PixelReading | undefined {
  const column = Math.floor(at.x);
  const row = Math.floor(at.y);
  if (!(column >= 0 && row >= 0 && column < image.width && row < image.height)) return undefined;
  const pixels = image.getPixelData();
  const index = row * image.width + column;
  if (image.color) {
    const at4 = index * 4;
    return { column, row, rgb: [pixels[at4], pixels[at4 + 1], pixels[at4 + 2]] };
  }
  const stored = pixels[index];
  return { column, row, stored, value: modalityTransform(image)(stored) };
}

/** The modality transform of an image (DICOM PS3.3, section C.11.1), for loops over its stored values. */
export function modalityTransform(image: Pick<Image, "slope" | "intercept" | "modalityLUT">): (stored: number) => number {
  // The window fields play no part in the modality transform.
  const params = {
    slope: image.slope,
    intercept: image.intercept,
    modalityLUT: image.modalityLUT,
    windowWidth: 1,
    windowCenter: 0,
    invert: false,
  };
  return (stored) => modalityValue(stored, params);
}
