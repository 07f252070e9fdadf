// The ruler is a measuring tool of the tool library; the page names its line and length from there.
export { formatLength, measureLine, type RulerLine } from "@zel/tools";
export type { CalibrationAttributes, Length, LengthUnit } from "@zel/tools";
export type { Point } from "@zel/imaging";
