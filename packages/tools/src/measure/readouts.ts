// What each measurement reads on its image, and the label that says it.
// Texts come from the page's `t` (the localised words and units); numbers
// are formatted here.
import { modalityTransform, readPixel, type Image } from "@zel/imaging";
import { calibrationOf, measureArea, pixelScale, type CalibrationAttributes } from "./calibration";
import { modalityUnit } from "./modalityUnit";
import type { Point } from "../math";
import { angleAt, cobbAngle } from "./angles";
import { DRAWING_ID, regionOf, type Measurement } from "./kinds";
import { formatLength, measureLine } from "./ruler";
import { regionColorStatistics, regionStatistics, type Region, type RegionStatistics } from "./regions";

export type Translate = (key: string, values?: Record<string, unknown>) => string;

export type MeasuredImage = Pick<Image, "imageId" | "width" | "height" | "color" | "slope" | "intercept" | "modalityLUT" | "getPixelData">;

/** What the readouts need of an image besides its pixels. */
export interface ImageFacts {
  calibration: CalibrationAttributes;
  /** The unit of the modality values, if the file gives or implies one. */
  unit?: string;
}

export function imageFacts(get: (module: string, imageId: string) => any, image: Pick<Image, "imageId" | "modalityLUT">): ImageFacts {
  const lut = get("modalityLutModule", image.imageId) ?? {};
  const modality = get("generalSeriesModule", image.imageId)?.modality;
  return {
    calibration: calibrationOf(get, image.imageId),
    unit: modalityUnit({ modality, rescaleType: lut.rescaleType, modalityLUTType: lut.modalityLUTType }, !!image.modalityLUT),
  };
}

/** A modality value as read: whole numbers as they are, others to one decimal. */
export function formatValue(value: number): string {
  return Number.isInteger(value) ? String(value) : value.toFixed(1);
}

const withUnit = (unit: string | undefined) => (unit ? ` ${unit}` : "");

export function lengthLabel(start: Point, end: Point, facts: ImageFacts, t: Translate): string {
  return formatLength(measureLine({ start, end }, facts.calibration), (unit) => t(`viewer.units.${unit}`));
}

/**
 * The statistics of a region over its image's pixels: of the modality values
 * of a greyscale image, of each of R, G and B of a colour one. A kept
 * measurement never changes, so its reading is remembered for as long as it
 * is kept: the labels are drawn anew on every view change and pointer move.
 */
type RegionReading = { grey: RegionStatistics } | { rgb: [RegionStatistics, RegionStatistics, RegionStatistics] };
const regionReadings = new WeakMap<Measurement, RegionReading>();

function regionReading(measurement: Measurement, region: Region, image: MeasuredImage): RegionReading {
  const known = regionReadings.get(measurement);
  if (known) return known;
  const pixels = image.getPixelData();
  const reading: RegionReading = image.color
    ? { rgb: regionColorStatistics(pixels, image.width, image.height, region) }
    : { grey: regionStatistics(pixels, image.width, image.height, region, modalityTransform(image)) };
  if (measurement.id !== DRAWING_ID) regionReadings.set(measurement, reading);
  return reading;
}

const RGB = ["R", "G", "B"] as const;

/** The label's lines of a measurement on its image. */
export function measurementLabel(measurement: Measurement, image: MeasuredImage, facts: ImageFacts, t: Translate): string[] {
  const { kind, points } = measurement;
  if (kind === "length") return points.length === 2 ? [lengthLabel(points[0], points[1], facts, t)] : [];
  const region = regionOf(measurement);
  if (region) {
    const reading = regionReading(measurement, region, image);
    const count = "grey" in reading ? reading.grey.count : reading.rgb[0].count;
    const area = measureArea(count, points, facts.calibration);
    const areaText = `${area.value.toFixed(1)} ${t(`viewer.units.${area.unit}`)}`;
    const size = t("viewer.measure.size", { count, area: areaText });
    if (count === 0) return [size];
    if ("rgb" in reading) {
      const channelLine = (stats: RegionStatistics, i: number) =>
        t("viewer.measure.channel", {
          channel: RGB[i],
          mean: stats.mean.toFixed(1),
          sd: stats.standardDeviation.toFixed(1),
          min: formatValue(stats.min),
          max: formatValue(stats.max),
        });
      return [...reading.rgb.map(channelLine), size];
    }
    const stats = reading.grey;
    const unit = withUnit(facts.unit);
    return [
      t("viewer.measure.mean", { mean: stats.mean.toFixed(1), sd: stats.standardDeviation.toFixed(1), unit }),
      t("viewer.measure.range", { min: formatValue(stats.min), max: formatValue(stats.max), unit }),
      size,
    ];
  }
  const step = pixelScale(facts.calibration, points);
  if (kind === "angle" && points.length === 3) return [`${angleAt(points[0], points[1], points[2], step).toFixed(1)}°`];
  if (kind === "cobb" && points.length === 4) {
    return [t("viewer.measure.cobb", { degrees: cobbAngle([points[0], points[1]], [points[2], points[3]], step).toFixed(1) })];
  }
  return [];
}

/** The probe's lines for the image point `at`: its pixel, and its values; none outside the image. */
export function probeLabel(image: MeasuredImage, facts: ImageFacts, at: Point, t: Translate): string[] {
  const reading = readPixel(image, at);
  if (!reading) return [];
  const where = t("viewer.measure.pixel", { column: reading.column, row: reading.row });
  if ("rgb" in reading) {
    const [r, g, b] = reading.rgb;
    return [where, `R ${r} G ${g} B ${b}`];
  }
  return [where, t("viewer.measure.value", { value: formatValue(reading.value), unit: withUnit(facts.unit), stored: reading.stored })];
}
