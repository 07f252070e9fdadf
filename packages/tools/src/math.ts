// Arithmetic of the interaction tools, kept free of DOM and engine access so
// that every rule can be checked on its own.

export const MIN_SCALE = 0.25;
export const MAX_SCALE = 20;
export const MIN_WINDOW_WIDTH = 0.000001;
const ZOOM_BASE = 1.7;

export function clampScale(scale: number): number {
  return Math.min(MAX_SCALE, Math.max(MIN_SCALE, scale));
}

/**
 * Scale after one zoom drag step: the scale moves dy/100 steps on a
 * logarithmic scale of base 1.7 (dragging down, dy > 0, enlarges), clamped.
 */
export function zoomDragScale(oldScale: number, dy: number): number {
  const exponent = Math.log(oldScale) / Math.log(ZOOM_BASE) + dy / 100;
  return clampScale(Math.pow(ZOOM_BASE, exponent));
}

/** Scale after one pinch step; `scaleChange` is the relative change of the finger distance. */
export function pinchScale(oldScale: number, scaleChange: number): number {
  return clampScale(oldScale + scaleChange * oldScale);
}

export interface Point {
  x: number;
  y: number;
}

/**
 * Translation that brings the image point `fixedImagePoint` back under the page
 * point it was under, given where that page point now lands in the image
 * (`landedImagePoint`) with the current translation.
 */
export function translationKeepingPoint(translation: Point, fixedImagePoint: Point, landedImagePoint: Point): Point {
  return {
    x: translation.x - (fixedImagePoint.x - landedImagePoint.x),
    y: translation.y - (fixedImagePoint.y - landedImagePoint.y),
  };
}

export interface WindowLevel {
  windowWidth: number;
  windowCenter: number;
}

export interface PixelRange {
  minPixelValue: number;
  maxPixelValue: number;
  slope: number;
  intercept: number;
}

/** Window after one window/level drag step of (dx, dy) page pixels. */
export function wwwcStep(voi: WindowLevel, image: PixelRange, dx: number, dy: number): WindowLevel {
  const maxVoi = image.maxPixelValue * image.slope + image.intercept;
  const minVoi = image.minPixelValue * image.slope + image.intercept;
  const m = (maxVoi - minVoi) / 1024;
  return {
    windowWidth: Math.max(voi.windowWidth + dx * m, MIN_WINDOW_WIDTH),
    windowCenter: voi.windowCenter + dy * m,
  };
}

/**
 * Translation change for a pan movement of (dx, dy) page pixels. The axis
 * with the larger pixel spacing is drawn stretched by the spacing ratio, so it
 * divides by that ratio as well. A missing spacing counts as 1.
 */
export function panDelta(scale: number, dx: number, dy: number, rowPixelSpacing?: number, columnPixelSpacing?: number): Point {
  const row = rowPixelSpacing || 1;
  const col = columnPixelSpacing || 1;
  let widthScale = scale;
  let heightScale = scale;
  if (row < col) {
    widthScale = scale * (col / row);
  } else if (row > col) {
    heightScale = scale * (row / col);
  }
  return { x: dx / widthScale, y: dy / heightScale };
}

/** Pixels of vertical three-finger movement per image. */
export function pixelsPerImage(elementHeight: number, imageCount: number): number {
  return Math.max(2, elementHeight / Math.max(imageCount, 8));
}

/**
 * One step of the three-finger scroll: adds `dy` to the accumulated movement
 * and, once its magnitude reaches one image, moves by the rounded number of
 * images (halves towards +infinity) and keeps the remainder of the division.
 */
export function multiTouchScrollStep(accumulated: number, dy: number, perImage: number): { offset: number; accumulated: number } {
  const total = accumulated + dy;
  if (Math.abs(total) < perImage) {
    return { offset: 0, accumulated: total };
  }
  return { offset: Math.round(total / perImage), accumulated: total % perImage };
}

/** Index after moving `offset` images from `current` in a stack of `count`, without wrapping. */
export function clampIndex(current: number, offset: number, count: number): number {
  return Math.min(count - 1, Math.max(0, current + offset));
}
