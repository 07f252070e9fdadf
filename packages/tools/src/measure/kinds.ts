// The kinds of measurement and how the strokes of a drag make each one's
// points. A stroke is one press, move and release of the primary button (a
// click is a stroke whose ends meet).
import type { Point } from "../math";
import type { Region } from "./regions";

export type MeasureKind = "length" | "ellipse" | "rectangle" | "angle" | "cobb";

export const MEASURE_KINDS: readonly MeasureKind[] = ["length", "ellipse", "rectangle", "angle", "cobb"];

export interface Measurement {
  /** Unique while the study is open, later measurements larger; `DRAWING_ID` for the one being drawn. */
  id: number;
  kind: MeasureKind;
  /**
   * length: start, end; ellipse and rectangle: two opposite corners; angle:
   * one arm's end, the vertex, the other arm's end; cobb: two lines' ends.
   */
  points: Point[];
}

export type Stroke = [Point, Point];

/** The id of the measurement being drawn, which is not kept yet. */
export const DRAWING_ID = 0;

/** Strokes that make one measurement of each kind. */
export const STROKES: Record<MeasureKind, 1 | 2> = { length: 1, ellipse: 1, rectangle: 1, angle: 2, cobb: 2 };

/** Shorter than this (in image pixels) a stroke draws nothing: it was a click. */
const MIN_STROKE = 0.5;

const strokeLength = ([a, b]: Stroke) => Math.hypot(b.x - a.x, b.y - a.y);

/** The points the strokes so far give (the last stroke may still be moving). */
export function pointsOf(kind: MeasureKind, strokes: readonly Stroke[]): Point[] {
  const [first, second] = strokes;
  if (!first) return [];
  switch (kind) {
    case "angle":
      // The second stroke's end is the other arm's end: a click places it.
      return second ? [first[0], first[1], second[1]] : [...first];
    case "cobb":
      return second ? [...first, ...second] : [...first];
    default:
      return [...first];
  }
}

/**
 * Whether a stroke just ended keeps the measurement going (true) or drops it
 * (false): a first stroke must draw something; the angle's second may be a
 * click, the Cobb angle's second must be a line.
 */
export function strokeCounts(kind: MeasureKind, strokes: readonly Stroke[]): boolean {
  const last = strokes[strokes.length - 1];
  if (!last) return false;
  if (strokes.length === 1 && (kind === "ellipse" || kind === "rectangle")) {
    return Math.abs(last[1].x - last[0].x) > MIN_STROKE && Math.abs(last[1].y - last[0].y) > MIN_STROKE;
  }
  if (strokes.length === 2 && kind === "angle") return strokeLength([last[1], strokes[0][1]]) > MIN_STROKE;
  return strokeLength(last) > MIN_STROKE;
}

export function regionOf(measurement: Pick<Measurement, "kind" | "points">): Region | undefined {
  const { kind, points } = measurement;
  if ((kind !== "ellipse" && kind !== "rectangle") || points.length < 2) return undefined;
  return { shape: kind, corner: points[0], opposite: points[1] };
}

const ELLIPSE_STEPS = 72;

/** The measurement's lines in image coordinates: polylines, a closed shape ending where it starts. */
export function outlineOf(measurement: Pick<Measurement, "kind" | "points">): Point[][] {
  const { kind, points } = measurement;
  const region = regionOf(measurement);
  if (region) {
    const left = Math.min(region.corner.x, region.opposite.x);
    const right = Math.max(region.corner.x, region.opposite.x);
    const top = Math.min(region.corner.y, region.opposite.y);
    const bottom = Math.max(region.corner.y, region.opposite.y);
    if (kind === "rectangle") {
      return [
        [
          { x: left, y: top },
          { x: right, y: top },
          { x: right, y: bottom },
          { x: left, y: bottom },
          { x: left, y: top },
        ],
      ];
    }
    const [cx, cy, rx, ry] = [(left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2];
    return [
      Array.from({ length: ELLIPSE_STEPS + 1 }, (_, i) => {
        const t = (2 * Math.PI * i) / ELLIPSE_STEPS;
        return { x: cx + rx * Math.cos(t), y: cy + ry * Math.sin(t) };
      }),
    ];
  }
  if (kind === "cobb" && points.length === 4) return [points.slice(0, 2), points.slice(2, 4)];
  return [points];
}
