export {
  calibrationOf,
  measureArea,
  measureLength,
  pixelScale,
  type Area,
  type AreaUnit,
  type CalibrationAttributes,
  type Length,
  type LengthUnit,
  type PixelScale,
  type ScaleSource,
} from "./calibration";
export { modalityUnit, type ModalityUnitAttributes } from "./modalityUnit";
export { angleAt, cobbAngle, type StepSize } from "./angles";
export { MEASURE_KINDS, outlineOf, pointsOf, type MeasureKind, type Measurement, type Stroke } from "./kinds";
export { MeasureTool, distanceToSegment, type MeasureDrawing, type MeasureHost, type ProbeDrawing } from "./measureTool";
export { formatValue, imageFacts, lengthLabel, measurementLabel, probeLabel, type ImageFacts, type Translate } from "./readouts";
export {
  regionColorStatistics,
  regionContains,
  regionPixelCount,
  regionStatistics,
  type Region,
  type RegionShape,
  type RegionStatistics,
} from "./regions";
export { MAX_MEASUREMENTS, MeasurementStore } from "./store";
export { formatLength, measureLine, type RulerLine } from "./ruler";
