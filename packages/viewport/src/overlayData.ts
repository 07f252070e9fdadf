import {
  formatCompression,
  formatDimensions,
  formatFrameRate,
  formatImagePosition,
  formatLocationThickness,
  formatPatientName,
  formatSeriesNumber,
  formatStudyDateTime,
  formatWindowLevel,
  formatZoom,
} from "./overlayFormat";
import { getOrientationMarkers } from "./orientation";

export type MetaDataGet = (module: string, imageId: string) => Record<string, any> | undefined;

export interface OverlayLines {
  topLeft: string[];
  topRight: string[];
  bottomLeft: string[];
  bottomRight: string[];
}

/** The parts of the overlay that come from the file: everything but zoom and window. */
export interface ImageTexts {
  patientName: string;
  patientId: string;
  studyDescription: string;
  studyDateTime: string;
  compression: string;
  seriesLine?: string;
  instanceNumber?: number;
  frameRate?: string;
  dimensions?: string;
  locationThickness: string;
  seriesDescription: string;
  markers?: { top: string; left: string };
}

export function readImageTexts(get: MetaDataGet, imageId: string): ImageTexts {
  const patient = get("patientModule", imageId) ?? {};
  const study = get("generalStudyModule", imageId) ?? {};
  const series = get("generalSeriesModule", imageId) ?? {};
  const image = get("generalImageModule", imageId) ?? {};
  const plane = get("imagePlaneModule", imageId) ?? {};
  const pixel = get("imagePixelModule", imageId) ?? {};
  const cine = get("cineModule", imageId) ?? {};
  return {
    patientName: formatPatientName(patient.patientName),
    patientId: patient.patientId ?? "",
    studyDescription: study.studyDescription ?? "",
    studyDateTime: formatStudyDateTime(study.studyDate, study.studyTime),
    compression: formatCompression(image.lossyImageCompression, image.lossyImageCompressionRatio, image.lossyImageCompressionMethod),
    seriesLine: formatSeriesNumber(series.seriesNumber),
    instanceNumber: image.instanceNumber,
    frameRate: formatFrameRate(cine.frameTime),
    dimensions: formatDimensions(pixel.columns ?? plane.columns, pixel.rows ?? plane.rows),
    locationThickness: formatLocationThickness(plane.sliceLocation, plane.sliceThickness),
    seriesDescription: series.seriesDescription ?? "",
    markers: getOrientationMarkers(plane.imageOrientationPatient),
  };
}

/** The four corners; lines that do not apply are left out. */
export function overlayLines(
  texts: ImageTexts,
  view: { scale: number; windowWidth: number; windowCenter: number },
  index: number,
  count: number,
): OverlayLines {
  const keep = (lines: Array<string | undefined>) => lines.filter((l): l is string => l !== undefined);
  return {
    topLeft: [texts.patientName, texts.patientId],
    topRight: [texts.studyDescription, texts.studyDateTime],
    bottomRight: [formatZoom(view.scale), formatWindowLevel(view.windowWidth, view.windowCenter), texts.compression],
    bottomLeft: keep([
      texts.seriesLine,
      formatImagePosition(texts.instanceNumber, index, count),
      texts.frameRate,
      texts.dimensions,
      texts.locationThickness,
      texts.seriesDescription,
    ]),
  };
}
