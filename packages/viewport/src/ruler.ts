// Lengths of the ruler's lines, in the physical units the image carries:
// Pixel Spacing (the patient's plane, DICOM PS3.3, section 10.7.1.3), else
// Imager Pixel Spacing (the detector's plane: magnified, so the label says
// so), else an ultrasound region's own physical deltas inside that region,
// else image pixels.
import type { UltrasoundRegion } from "@zel/imaging";

export interface Point {
  x: number;
  y: number;
}

export interface RulerLine {
  start: Point;
  end: Point;
}

/** What the imaging kit's metadata says of an image's scale. */
export interface CalibrationAttributes {
  /** [between rows (vertical), between columns (horizontal)], in mm. */
  pixelSpacing?: number[];
  imagerPixelSpacing?: number[];
  ultrasoundRegions?: UltrasoundRegion[];
}

export type LengthUnit = "mm" | "mmDetector" | "px";

export interface Length {
  value: number;
  unit: LengthUnit;
}

/** Physical Units X/Y Direction: centimetres (DICOM PS3.3, section C.8.5.5.1.15). */
const UNITS_CM = 3;

const validSpacing = (s: number[] | undefined): s is number[] => !!s && s.length >= 2 && s.every((v) => Number.isFinite(v) && v > 0);

function within(region: UltrasoundRegion, p: Point): boolean {
  // Bounds are pixel indices, inclusive: pixel i spans i..i+1 in image coordinates.
  return p.x >= region.x0 && p.x <= region.x1 + 1 && p.y >= region.y0 && p.y <= region.y1 + 1;
}

function calibratedRegion(regions: UltrasoundRegion[] | undefined, line: RulerLine): UltrasoundRegion | undefined {
  return (regions ?? []).find(
    (r) =>
      r.unitsX === UNITS_CM &&
      r.unitsY === UNITS_CM &&
      Number.isFinite(r.deltaX) &&
      Number.isFinite(r.deltaY) &&
      r.deltaX! > 0 &&
      r.deltaY! > 0 &&
      within(r, line.start) &&
      within(r, line.end),
  );
}

/** The line's length; columns run along x (column spacing), rows along y (row spacing). */
export function measureLine(line: RulerLine, calibration: CalibrationAttributes): Length {
  const dx = line.end.x - line.start.x;
  const dy = line.end.y - line.start.y;
  const region = calibratedRegion(calibration.ultrasoundRegions, line);
  if (region) return { value: Math.hypot(dx * region.deltaX!, dy * region.deltaY!) * 10, unit: "mm" };
  if (validSpacing(calibration.pixelSpacing)) {
    const [row, column] = calibration.pixelSpacing;
    return { value: Math.hypot(dx * column, dy * row), unit: "mm" };
  }
  if (validSpacing(calibration.imagerPixelSpacing)) {
    const [row, column] = calibration.imagerPixelSpacing;
    return { value: Math.hypot(dx * column, dy * row), unit: "mmDetector" };
  }
  return { value: Math.hypot(dx, dy), unit: "px" };
}

/** "50.0 mm", "50.0 mm (detector)", "100.0 px": `unitText` gives the localised unit. */
export function formatLength(length: Length, unitText: (unit: LengthUnit) => string): string {
  return `${length.value.toFixed(1)} ${unitText(length.unit)}`;
}
