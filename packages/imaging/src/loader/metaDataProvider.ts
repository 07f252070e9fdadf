import type { DataSet } from "dicom-parser";
import { parseImageId } from "../imageId";
import { getLoadedDataSet } from "./fileCache";
import type { FrameAttributes } from "./frameAttributes";
import { fileRecordFor, getFileRecord } from "./fileRecords";
import { firstLutOfSequence } from "./readLut";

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

/** Builds one metadata module from the parsed file. */
export function moduleFromDataSet(type: string, ds: DataSet): Record<string, unknown> | undefined {
  const pixelRepresentation = ds.uint16("x00280103") ?? 0;
  switch (type) {
    case "patientModule":
      return { patientName: str(ds, "x00100010"), patientId: str(ds, "x00100020") };
    case "patientStudyModule":
      return {
        patientAge: str(ds, "x00101010"),
        patientSize: dec(ds, "x00101020"),
        patientWeight: dec(ds, "x00101030"),
      };
    case "generalStudyModule":
      return {
        studyDescription: str(ds, "x00081030"),
        studyDate: str(ds, "x00080020"),
        studyTime: str(ds, "x00080030"),
        accessionNumber: str(ds, "x00080050"),
        studyInstanceUID: str(ds, "x0020000d"),
        studyId: str(ds, "x00200010"),
        referringPhysicianName: str(ds, "x00080090"),
      };
    case "generalSeriesModule":
      return {
        modality: str(ds, "x00080060"),
        seriesInstanceUID: str(ds, "x0020000e"),
        seriesNumber: int(ds, "x00200011"),
        seriesDescription: str(ds, "x0008103e"),
        seriesDate: str(ds, "x00080021"),
        seriesTime: str(ds, "x00080031"),
      };
    case "generalImageModule":
      return {
        sopInstanceUID: str(ds, "x00080018"),
        instanceNumber: int(ds, "x00200013"),
        imageType: str(ds, "x00080008"),
        acquisitionDate: str(ds, "x00080022"),
        acquisitionTime: str(ds, "x00080032"),
        lossyImageCompression: str(ds, "x00282110"),
        lossyImageCompressionRatio: dec(ds, "x00282112"),
        lossyImageCompressionMethod: str(ds, "x00282114"),
      };
    case "imagePlaneModule": {
      const orientation = decimals(ds, "x00200037", 6);
      const spacing = decimals(ds, "x00280030", 2);
      return {
        frameOfReferenceUID: str(ds, "x00200052"),
        rows: ds.uint16("x00280010"),
        columns: ds.uint16("x00280011"),
        imageOrientationPatient: orientation,
        rowCosines: orientation?.slice(0, 3),
        columnCosines: orientation?.slice(3, 6),
        imagePositionPatient: decimals(ds, "x00200032", 3),
        sliceThickness: dec(ds, "x00180050"),
        sliceLocation: dec(ds, "x00201041"),
        pixelSpacing: spacing,
        rowPixelSpacing: spacing?.[0],
        columnPixelSpacing: spacing?.[1],
      };
    }
    case "imagePixelModule":
      return {
        samplesPerPixel: ds.uint16("x00280002"),
        photometricInterpretation: str(ds, "x00280004"),
        rows: ds.uint16("x00280010"),
        columns: ds.uint16("x00280011"),
        bitsAllocated: ds.uint16("x00280100"),
        bitsStored: ds.uint16("x00280101"),
        highBit: ds.uint16("x00280102"),
        pixelRepresentation,
        planarConfiguration: ds.uint16("x00280006"),
        pixelAspectRatio: str(ds, "x00280034"),
        numberOfFrames: int(ds, "x00280008"),
      };
    case "cineModule":
      return { frameTime: dec(ds, "x00181063") };
    case "modalityLutModule":
      return {
        rescaleIntercept: dec(ds, "x00281052"),
        rescaleSlope: dec(ds, "x00281053"),
        rescaleType: str(ds, "x00281054"),
        modalityLUTSequence: firstLutOfSequence(ds, "x00283000", pixelRepresentation),
      };
    case "voiLutModule":
      return {
        windowCenter: decimals(ds, "x00281050"),
        windowWidth: decimals(ds, "x00281051"),
        windowCenterWidthExplanation: str(ds, "x00281055"),
        voiLUTSequence: firstLutOfSequence(ds, "x00283010", pixelRepresentation),
      };
    case "sopCommonModule":
      return { sopClassUID: str(ds, "x00080016"), sopInstanceUID: str(ds, "x00080018") };
    case "transferSyntax":
      return { transferSyntaxUID: str(ds, "x00020010") };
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
export function moduleForFrame(
  type: string,
  module: Record<string, unknown>,
  frame: FrameAttributes,
): Record<string, unknown> {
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
