// The physical size of an image's pixels, as the image carries it: Pixel
// Spacing (the patient's plane; DICOM PS3.3, section 10.7.1.3: the distance
// between rows, then between columns, in mm), else Imager Pixel Spacing (the
// detector's plane: magnified, so the unit says so), else the physical deltas
// of the ultrasound region every point lies in (DICOM PS3.3, section
// C.8.5.5.1.15: only centimetres are a length), else image pixels.
import type { UltrasoundRegion } from "@zel/imaging";
import type { Point } from "../math";

/** What the metadata says of an image's scale. */
export interface CalibrationAttributes {
  /** [between rows (vertical), between columns (horizontal)], in mm. */
  pixelSpacing?: readonly number[];
  imagerPixelSpacing?: readonly number[];
  ultrasoundRegions?: readonly UltrasoundRegion[];
}

/** Where a scale comes from: the patient's plane, the detector's, an ultrasound region, or none. */
export type ScaleSource = "patient" | "detector" | "region" | "none";

/** Millimetres per column step (along x) and per row step (along y); 1 and 1 for "none". */
export interface PixelScale {
  column: number;
  row: number;
  source: ScaleSource;
}

export type LengthUnit = "mm" | "mmDetector" | "px";
export type AreaUnit = "mm2" | "mm2Detector" | "cm2" | "px2";

export interface Length {
  value: number;
  unit: LengthUnit;
}

export interface Area {
  value: number;
  unit: AreaUnit;
}

/** Physical Units X/Y Direction: centimetres. */
const UNITS_CM = 3;
const MM_PER_CM = 10;

const validSpacing = (s: readonly number[] | undefined): s is readonly number[] =>
  !!s && s.length >= 2 && s.every((v) => Number.isFinite(v) && v > 0);

function within(region: UltrasoundRegion, p: Point): boolean {
  // Bounds are pixel indices, inclusive: pixel i spans i..i+1 in image coordinates.
  return p.x >= region.x0 && p.x <= region.x1 + 1 && p.y >= region.y0 && p.y <= region.y1 + 1;
}

function calibratedRegion(regions: readonly UltrasoundRegion[] | undefined, points: readonly Point[]): UltrasoundRegion | undefined {
  return (regions ?? []).find(
    (r) =>
      r.unitsX === UNITS_CM &&
      r.unitsY === UNITS_CM &&
      Number.isFinite(r.deltaX) &&
      Number.isFinite(r.deltaY) &&
      r.deltaX! > 0 &&
      r.deltaY! > 0 &&
      points.every((p) => within(r, p)),
  );
}

/** The scale that holds for a measurement through `points` (all of them must lie in an ultrasound region for its scale). */
export function pixelScale(calibration: CalibrationAttributes, points: readonly Point[]): PixelScale {
  const region = calibratedRegion(calibration.ultrasoundRegions, points);
  if (region) return { column: region.deltaX! * MM_PER_CM, row: region.deltaY! * MM_PER_CM, source: "region" };
  if (validSpacing(calibration.pixelSpacing)) {
    const [row, column] = calibration.pixelSpacing;
    return { column, row, source: "patient" };
  }
  if (validSpacing(calibration.imagerPixelSpacing)) {
    const [row, column] = calibration.imagerPixelSpacing;
    return { column, row, source: "detector" };
  }
  return { column: 1, row: 1, source: "none" };
}

/** The length from `start` to `end`. */
export function measureLength(start: Point, end: Point, calibration: CalibrationAttributes): Length {
  const scale = pixelScale(calibration, [start, end]);
  const value = Math.hypot((end.x - start.x) * scale.column, (end.y - start.y) * scale.row);
  const unit: LengthUnit = scale.source === "none" ? "px" : scale.source === "detector" ? "mmDetector" : "mm";
  return { value, unit };
}

/**
 * The area of `pixelCount` whole pixels of a region whose bounding corners
 * are `corners`: mm² in the patient's plane, mm² on the detector, cm² in an
 * ultrasound region, else px².
 */
export function measureArea(pixelCount: number, corners: readonly Point[], calibration: CalibrationAttributes): Area {
  const scale = pixelScale(calibration, corners);
  const mm2 = pixelCount * scale.column * scale.row;
  switch (scale.source) {
    case "region":
      return { value: mm2 / (MM_PER_CM * MM_PER_CM), unit: "cm2" };
    case "patient":
      return { value: mm2, unit: "mm2" };
    case "detector":
      return { value: mm2, unit: "mm2Detector" };
    default:
      return { value: pixelCount, unit: "px2" };
  }
}

/** The calibration the metadata gives an image. */
export function calibrationOf(get: (module: string, imageId: string) => any, imageId: string): CalibrationAttributes {
  const plane = get("imagePlaneModule", imageId) ?? {};
  const regions = get("ultrasoundRegionModule", imageId)?.regions as UltrasoundRegion[] | undefined;
  return { pixelSpacing: plane.pixelSpacing, imagerPixelSpacing: plane.imagerPixelSpacing, ultrasoundRegions: regions };
}
