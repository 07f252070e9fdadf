// Angles between lines drawn on an image, measured in the physical plane:
// a column step and a row step may differ in size (non-square pixels), so
// each vector is scaled by its pixel size before the angle is taken.
import type { Point } from "../math";

/** Size of a column step (x) and of a row step (y), in any one unit. */
export interface StepSize {
  column: number;
  row: number;
}

const SQUARE: StepSize = { column: 1, row: 1 };

function physical(from: Point, to: Point, step: StepSize): Point {
  return { x: (to.x - from.x) * step.column, y: (to.y - from.y) * step.row };
}

function between(u: Point, v: Point): number {
  const lengths = Math.hypot(u.x, u.y) * Math.hypot(v.x, v.y);
  if (lengths === 0) return NaN;
  // atan2 of the cross and dot products stays exact near 0° and 180°, where acos does not.
  return (Math.atan2(Math.abs(u.x * v.y - u.y * v.x), u.x * v.x + u.y * v.y) * 180) / Math.PI;
}

/** The angle at `vertex` between the arms to `a` and to `b`, in degrees (0 to 180). */
export function angleAt(a: Point, vertex: Point, b: Point, step: StepSize = SQUARE): number {
  return between(physical(vertex, a, step), physical(vertex, b, step));
}

/** The Cobb angle: the angle between two lines, which have no direction, in degrees (0 to 90). */
export function cobbAngle(first: [Point, Point], second: [Point, Point], step: StepSize = SQUARE): number {
  const angle = between(physical(first[0], first[1], step), physical(second[0], second[1], step));
  return angle > 90 ? 180 - angle : angle;
}
