import type { DataSet } from "dicom-parser";
import { parseImageId } from "../imageId";
import { getLoadedDataSet } from "./fileCache";
import type { FrameAttributes } from "./frameAttributes";
import { fileRecordFor, getFileRecord } from "./fileRecords";
import { firstLutOfSequence } from "./readLut";
import { TAG } from "../tags";

const str = (ds: DataSet, tag: string) => ds.string(tag);
/** Integer string: a number, NaN when the text is not a number, undefined when absent. */
const int = (ds: DataSet, tag: string) => ds.intString(tag);
/** Decimal string's first value: a number, NaN when not a number, undefined when absent. */
const dec = (ds: DataSet, tag: string, index = 0) => ds.floatString(tag, index);

function decimals(ds: DataSet, tag: string, min = 1): number[] | undefined {
  const text = ds.string(tag);
  if (text === undefined) return undefined;
  const values = text.split("\\").map((v) => parseFloat(v));
  return values.length >= min && values.every(Number.isFinite) ? values : undefined;
}

/** One item of the Sequence of Ultrasound Regions (DICOM PS3.3, section C.8.5.5.1). */
export interface UltrasoundRegion {
  /** The region's bounds in image pixels, inclusive. */
  x0: number;
  y0: number;
  x1: number;
  y1: number;
  spatialFormat?: number;
  /** Physical Units X/Y Direction: 3 is centimetres (section C.8.5.5.1.15). */
  unitsX?: number;
  unitsY?: number;
  /** Physical size of one pixel along x and y, in those units. */
  deltaX?: number;
  deltaY?: number;
}

function ultrasoundRegions(ds: DataSet): UltrasoundRegion[] {
  const items = ds.elements[TAG.sequenceOfUltrasoundRegions]?.items ?? [];
  const regions: UltrasoundRegion[] = [];
  for (const item of items) {
    const r = item.dataSet;
    if (!r) continue;
    const x0 = r.uint32(TAG.regionLocationMinX0);
    const y0 = r.uint32(TAG.regionLocationMinY0);
    const x1 = r.uint32(TAG.regionLocationMaxX1);
    const y1 = r.uint32(TAG.regionLocationMaxY1);
    if (x0 === undefined || y0 === undefined || x1 === undefined || y1 === undefined) continue;
    regions.push({
      x0,
      y0,
      x1,
      y1,
      spatialFormat: r.uint16(TAG.regionSpatialFormat),
      unitsX: r.uint16(TAG.physicalUnitsXDirection),
      unitsY: r.uint16(TAG.physicalUnitsYDirection),
      deltaX: r.double(TAG.physicalDeltaX),
      deltaY: r.double(TAG.physicalDeltaY),
    });
  }
  return regions;
}

/** Builds one metadata module from the parsed file. */
export function moduleFromDataSet(type: string, ds: DataSet): Record<string, unknown> | undefined {
  const pixelRepresentation = ds.uint16(TAG.pixelRepresentation) ?? 0;
  switch (type) {
    case "patientModule":
      return { patientName: str(ds, TAG.patientName), patientId: str(ds, TAG.patientID) };
    case "patientStudyModule":
      return {
        patientAge: str(ds, TAG.patientAge),
        patientSize: dec(ds, TAG.patientSize),
        patientWeight: dec(ds, TAG.patientWeight),
      };
    case "generalStudyModule":
      return {
        studyDescription: str(ds, TAG.studyDescription),
        studyDate: str(ds, TAG.studyDate),
        studyTime: str(ds, TAG.studyTime),
        accessionNumber: str(ds, TAG.accessionNumber),
        studyInstanceUID: str(ds, TAG.studyInstanceUID),
        studyId: str(ds, TAG.studyID),
        referringPhysicianName: str(ds, TAG.referringPhysicianName),
      };
    case "generalSeriesModule":
      return {
        modality: str(ds, TAG.modality),
        seriesInstanceUID: str(ds, TAG.seriesInstanceUID),
        seriesNumber: int(ds, TAG.seriesNumber),
        seriesDescription: str(ds, TAG.seriesDescription),
        seriesDate: str(ds, TAG.seriesDate),
        seriesTime: str(ds, TAG.seriesTime),
      };
    case "generalImageModule":
      return {
        sopInstanceUID: str(ds, TAG.sopInstanceUID),
        instanceNumber: int(ds, TAG.instanceNumber),
        imageType: str(ds, TAG.imageType),
        acquisitionDate: str(ds, TAG.acquisitionDate),
        acquisitionTime: str(ds, TAG.acquisitionTime),
        lossyImageCompression: str(ds, TAG.lossyImageCompression),
        lossyImageCompressionRatio: dec(ds, TAG.lossyImageCompressionRatio),
        lossyImageCompressionMethod: str(ds, TAG.lossyImageCompressionMethod),
      };
    case "imagePlaneModule": {
      const orientation = decimals(ds, TAG.imageOrientationPatient, 6);
      const spacing = decimals(ds, TAG.pixelSpacing, 2);
      return {
        frameOfReferenceUID: str(ds, TAG.frameOfReferenceUID),
        rows: ds.uint16(TAG.rows),
        columns: ds.uint16(TAG.columns),
        imageOrientationPatient: orientation,
        rowCosines: orientation?.slice(0, 3),
        columnCosines: orientation?.slice(3, 6),
        imagePositionPatient: decimals(ds, TAG.imagePositionPatient, 3),
        sliceThickness: dec(ds, TAG.sliceThickness),
        sliceLocation: dec(ds, TAG.sliceLocation),
        pixelSpacing: spacing,
        rowPixelSpacing: spacing?.[0],
        columnPixelSpacing: spacing?.[1],
        imagerPixelSpacing: decimals(ds, TAG.imagerPixelSpacing, 2),
      };
    }
    case "imagePixelModule":
      return {
        samplesPerPixel: ds.uint16(TAG.samplesPerPixel),
        photometricInterpretation: str(ds, TAG.photometricInterpretation),
        rows: ds.uint16(TAG.rows),
        columns: ds.uint16(TAG.columns),
        bitsAllocated: ds.uint16(TAG.bitsAllocated),
        bitsStored: ds.uint16(TAG.bitsStored),
        highBit: ds.uint16(TAG.highBit),
        pixelRepresentation,
        planarConfiguration: ds.uint16(TAG.planarConfiguration),
        pixelAspectRatio: str(ds, TAG.pixelAspectRatio),
        numberOfFrames: int(ds, TAG.numberOfFrames),
      };
    case "cineModule":
      return {
        frameTime: dec(ds, TAG.frameTime),
        frameTimeVector: decimals(ds, TAG.frameTimeVector),
        recommendedDisplayFrameRate: int(ds, TAG.recommendedDisplayFrameRate),
        cineRate: int(ds, TAG.cineRate),
      };
    case "ultrasoundRegionModule":
      return { regions: ultrasoundRegions(ds) };
    case "modalityLutModule":
      return {
        rescaleIntercept: dec(ds, TAG.rescaleIntercept),
        rescaleSlope: dec(ds, TAG.rescaleSlope),
        rescaleType: str(ds, TAG.rescaleType),
        modalityLUTSequence: firstLutOfSequence(ds, TAG.modalityLUTSequence, pixelRepresentation),
        modalityLUTType: ds.elements[TAG.modalityLUTSequence]?.items?.[0]?.dataSet?.string(TAG.modalityLUTType),
      };
    case "voiLutModule":
      return {
        windowCenter: decimals(ds, TAG.windowCenter),
        windowWidth: decimals(ds, TAG.windowWidth),
        windowCenterWidthExplanation: str(ds, TAG.windowCenterWidthExplanation),
        voiLUTSequence: firstLutOfSequence(ds, TAG.voiLUTSequence, pixelRepresentation),
      };
    case "sopCommonModule":
      return { sopClassUID: str(ds, TAG.sopClassUID), sopInstanceUID: str(ds, TAG.sopInstanceUID) };
    case "transferSyntax":
      return { transferSyntaxUID: str(ds, TAG.transferSyntaxUID) };
    default:
      return undefined;
  }
}

export const MODULE_NAMES = [
  "patientModule",
  "patientStudyModule",
  "generalStudyModule",
  "generalSeriesModule",
  "generalImageModule",
  "imagePlaneModule",
  "imagePixelModule",
  "cineModule",
  "ultrasoundRegionModule",
  "modalityLutModule",
  "voiLutModule",
  "sopCommonModule",
  "transferSyntax",
] as const;

/**
 * Every module of the file's top level, read once when the file is first
 * used. A module whose attributes cannot be read (an element that runs past
 * the end of a damaged file) is left out rather than failing the file's images.
 */
export function readModules(ds: DataSet): Map<string, Record<string, unknown>> {
  const modules = new Map<string, Record<string, unknown>>();
  for (const name of MODULE_NAMES) {
    try {
      modules.set(name, moduleFromDataSet(name, ds)!);
    } catch {
      // left out: the provider answers nothing for it
    }
  }
  return modules;
}

/**
 * One frame's view of a top-level module: the values the frame's functional
 * groups give replace the file's own. Modules the groups do not touch come
 * back as they are.
 */
export function moduleForFrame(type: string, module: Record<string, unknown>, frame: FrameAttributes): Record<string, unknown> {
  switch (type) {
    case "imagePlaneModule": {
      const out = { ...module };
      if (frame.imageOrientationPatient) {
        out.imageOrientationPatient = frame.imageOrientationPatient;
        out.rowCosines = frame.imageOrientationPatient.slice(0, 3);
        out.columnCosines = frame.imageOrientationPatient.slice(3, 6);
      }
      if (frame.imagePositionPatient) out.imagePositionPatient = frame.imagePositionPatient;
      if (frame.pixelSpacing) {
        out.pixelSpacing = frame.pixelSpacing;
        out.rowPixelSpacing = frame.pixelSpacing[0];
        out.columnPixelSpacing = frame.pixelSpacing[1];
      }
      if (frame.sliceThickness !== undefined) out.sliceThickness = frame.sliceThickness;
      if (frame.sliceLocation !== undefined) out.sliceLocation = frame.sliceLocation;
      return out;
    }
    case "modalityLutModule": {
      const out = { ...module };
      if (frame.rescaleIntercept !== undefined) out.rescaleIntercept = frame.rescaleIntercept;
      if (frame.rescaleSlope !== undefined) out.rescaleSlope = frame.rescaleSlope;
      if (frame.rescaleType !== undefined) out.rescaleType = frame.rescaleType;
      return out;
    }
    case "voiLutModule": {
      const out = { ...module };
      if (frame.windowCenter && frame.windowWidth) {
        out.windowCenter = frame.windowCenter;
        out.windowWidth = frame.windowWidth;
        out.windowCenterWidthExplanation = frame.windowExplanation;
      }
      return out;
    }
    default:
      return { ...module };
  }
}

/**
 * Metadata of the file loader, for files it has read: answered from the
 * file's record (which outlives the file's bytes in the cache), with the
 * image id's frame picking that frame's own values.
 */
export function fileMetaDataProvider(type: string, imageId: string): Record<string, unknown> | undefined {
  const { scheme, url, frame } = parseImageId(imageId);
  if (scheme !== "wadouri") return undefined;
  let record = getFileRecord(url);
  if (!record) {
    const dataSet = getLoadedDataSet(url);
    if (!dataSet) return undefined;
    record = fileRecordFor(url, dataSet, readModules);
  }
  const module = record.modules.get(type);
  return module && moduleForFrame(type, module, record.frames.frame(Number.isInteger(frame) ? frame : 0));
}
