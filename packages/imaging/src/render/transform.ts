import type { Image, Viewport } from "../types";

/** A 2D affine matrix [a, b, c, d, e, f] as used by CanvasRenderingContext2D.setTransform. */
export type Matrix = [number, number, number, number, number, number];

export const IDENTITY: Matrix = [1, 0, 0, 1, 0, 0];

export function multiply(m: Matrix, n: Matrix): Matrix {
  return [
    m[0] * n[0] + m[2] * n[1],
    m[1] * n[0] + m[3] * n[1],
    m[0] * n[2] + m[2] * n[3],
    m[1] * n[2] + m[3] * n[3],
    m[0] * n[4] + m[2] * n[5] + m[4],
    m[1] * n[4] + m[3] * n[5] + m[5],
  ];
}

const translate = (m: Matrix, x: number, y: number) => multiply(m, [1, 0, 0, 1, x, y]);
const scale = (m: Matrix, sx: number, sy: number) => multiply(m, [sx, 0, 0, sy, 0, 0]);
function rotate(m: Matrix, degrees: number): Matrix {
  const r = (degrees * Math.PI) / 180;
  const c = Math.cos(r);
  const s = Math.sin(r);
  return multiply(m, [c, s, -s, c, 0, 0]);
}

export function invert(m: Matrix): Matrix {
  const det = m[0] * m[3] - m[1] * m[2];
  return [m[3] / det, -m[1] / det, -m[2] / det, m[0] / det, (m[2] * m[5] - m[3] * m[4]) / det, (m[1] * m[4] - m[0] * m[5]) / det];
}

export function apply(m: Matrix, x: number, y: number): { x: number; y: number } {
  return { x: m[0] * x + m[2] * y + m[4], y: m[1] * x + m[3] * y + m[5] };
}

/** Spacing given as absent, zero or not a number counts as 1. */
export function spacingOrOne(value: number | undefined): number {
  return value !== undefined && Number.isFinite(value) && value > 0 ? value : 1;
}

/**
 * Extra stretch per axis for non-square pixels: the axis with the larger pixel
 * spacing is stretched by the ratio of the two spacings.
 */
export function aspectFactors(rowSpacing?: number, columnSpacing?: number): { x: number; y: number } {
  const row = spacingOrOne(rowSpacing);
  const col = spacingOrOne(columnSpacing);
  if (col > row) return { x: col / row, y: 1 };
  if (row > col) return { x: 1, y: row / col };
  return { x: 1, y: 1 };
}

/**
 * The scale at which the whole image fits a canvas: the smaller of canvas
 * width ÷ image width and canvas height ÷ image height, the axis with the larger
 * spacing divided by the spacing ratio so non-square pixels show at true aspect.
 */
export function fitScale(
  canvasWidth: number,
  canvasHeight: number,
  image: Pick<Image, "width" | "height" | "rowPixelSpacing" | "columnPixelSpacing">,
): number {
  const aspect = aspectFactors(image.rowPixelSpacing, image.columnPixelSpacing);
  const horizontal = canvasWidth / image.width / aspect.x;
  const vertical = canvasHeight / image.height / aspect.y;
  return Math.min(horizontal, vertical);
}

/** Scale after a resize that did not fit: multiplied by √((new w ÷ old w) × (new h ÷ old h)). */
export function resizedScale(scale: number, oldW: number, oldH: number, newW: number, newH: number): number {
  return scale * Math.sqrt((newW / oldW) * (newH / oldH));
}

/**
 * Image pixel → canvas pixel. The displayed area's centre goes to the canvas
 * centre; then rotation, scale (stretched for non-square pixels), the pan in
 * image pixels, and flips about the displayed area's centre.
 */
export function imageToCanvasMatrix(canvasWidth: number, canvasHeight: number, viewport: Viewport): Matrix {
  const area = viewport.displayedArea;
  const aspect = aspectFactors(area.rowPixelSpacing, area.columnPixelSpacing);
  const areaX = area.tlhc.x - 1;
  const areaY = area.tlhc.y - 1;
  const areaW = area.brhc.x - areaX;
  const areaH = area.brhc.y - areaY;
  let m = translate(IDENTITY, canvasWidth / 2, canvasHeight / 2);
  m = rotate(m, viewport.rotation || 0);
  m = scale(m, viewport.scale * aspect.x, viewport.scale * aspect.y);
  m = translate(m, viewport.translation.x, viewport.translation.y);
  m = scale(m, viewport.hflip ? -1 : 1, viewport.vflip ? -1 : 1);
  m = translate(m, -(areaX + areaW / 2), -(areaY + areaH / 2));
  return m;
}
