// Regions drawn on an image, in image coordinates (pixel i spans i..i+1, so
// the centre of pixel (column, row) is (column + 0.5, row + 0.5)), and the
// statistics of the pixels whose centre lies inside one.
import type { Point } from "../math";

export type RegionShape = "ellipse" | "rectangle";

/** A region by the two corners of its bounding box, as a drag draws it. */
export interface Region {
  shape: RegionShape;
  corner: Point;
  opposite: Point;
}

export interface Bounds {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export function regionBounds({ corner, opposite }: Region): Bounds {
  return {
    left: Math.min(corner.x, opposite.x),
    top: Math.min(corner.y, opposite.y),
    right: Math.max(corner.x, opposite.x),
    bottom: Math.max(corner.y, opposite.y),
  };
}

/** Whether the point lies inside the region (its border included). */
export function regionContains(region: Region, p: Point): boolean {
  const b = regionBounds(region);
  if (region.shape === "rectangle") return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom;
  const rx = (b.right - b.left) / 2;
  const ry = (b.bottom - b.top) / 2;
  if (rx <= 0 || ry <= 0) return false;
  const dx = (p.x - (b.left + rx)) / rx;
  const dy = (p.y - (b.top + ry)) / ry;
  return dx * dx + dy * dy <= 1;
}

/** The pixels of a `width` × `height` image whose centre lies inside the region. */
function forEachPixelInside(width: number, height: number, region: Region, visit: (index: number) => void): void {
  const b = regionBounds(region);
  const firstColumn = Math.max(0, Math.ceil(b.left - 0.5));
  const lastColumn = Math.min(width - 1, Math.floor(b.right - 0.5));
  const firstRow = Math.max(0, Math.ceil(b.top - 0.5));
  const lastRow = Math.min(height - 1, Math.floor(b.bottom - 0.5));
  for (let row = firstRow; row <= lastRow; row++) {
    for (let column = firstColumn; column <= lastColumn; column++) {
      if (regionContains(region, { x: column + 0.5, y: row + 0.5 })) visit(row * width + column);
    }
  }
}

/** How many pixels of a `width` × `height` image have their centre inside the region. */
export function regionPixelCount(width: number, height: number, region: Region): number {
  let count = 0;
  forEachPixelInside(width, height, region, () => (count += 1));
  return count;
}

export interface RegionStatistics {
  count: number;
  mean: number;
  /** Population standard deviation of the values. */
  standardDeviation: number;
  min: number;
  max: number;
}

/**
 * Welford's running mean and sum of squared deviations: exact for large
 * regions without holding their values.
 */
class RunningStatistics {
  private count = 0;
  private mean = 0;
  private squares = 0;
  private min = Infinity;
  private max = -Infinity;

  add(value: number): void {
    this.count += 1;
    const delta = value - this.mean;
    this.mean += delta / this.count;
    this.squares += delta * (value - this.mean);
    if (value < this.min) this.min = value;
    if (value > this.max) this.max = value;
  }

  result(): RegionStatistics {
    const { count } = this;
    if (count === 0) return { count, mean: NaN, standardDeviation: NaN, min: NaN, max: NaN };
    return { count, mean: this.mean, standardDeviation: Math.sqrt(this.squares / count), min: this.min, max: this.max };
  }
}

/**
 * Mean, standard deviation, minimum and maximum of the values of the pixels
 * of a `width` × `height` greyscale image whose centre lies inside the
 * region; `toValue` turns a stored value into the value counted (the
 * modality transform). Count 0 and NaN statistics for a region holding no
 * pixel centre.
 */
export function regionStatistics(
  pixels: ArrayLike<number>,
  width: number,
  height: number,
  region: Region,
  toValue: (stored: number) => number = (v) => v,
): RegionStatistics {
  const running = new RunningStatistics();
  forEachPixelInside(width, height, region, (index) => running.add(toValue(pixels[index])));
  return running.result();
}

/**
 * The statistics of each of R, G and B over the pixels of a `width` ×
 * `height` colour image, four samples a pixel (R, G, B, A, as the decoder
 * gives every colour image, palette and YBR included), whose centre lies
 * inside the region.
 */
export function regionColorStatistics(
  rgba: ArrayLike<number>,
  width: number,
  height: number,
  region: Region,
): [RegionStatistics, RegionStatistics, RegionStatistics] {
  const channels = [new RunningStatistics(), new RunningStatistics(), new RunningStatistics()];
  forEachPixelInside(width, height, region, (index) => {
    for (let c = 0; c < 3; c++) channels[c].add(rgba[index * 4 + c]);
  });
  return [channels[0].result(), channels[1].result(), channels[2].result()];
}
