// The ruler's line and its length in the units the image's calibration gives.
import { measureLength, type CalibrationAttributes, type Length, type LengthUnit } from "./calibration";
import type { Point } from "../math";

export interface RulerLine {
  start: Point;
  end: Point;
}

export function measureLine(line: RulerLine, calibration: CalibrationAttributes): Length {
  return measureLength(line.start, line.end, calibration);
}

/** "50.0 mm", "50.0 mm (detector)", "100.0 px": `unitText` gives the localised unit. */
export function formatLength(length: Length, unitText: (unit: LengthUnit) => string): string {
  return `${length.value.toFixed(1)} ${unitText(length.unit)}`;
}
