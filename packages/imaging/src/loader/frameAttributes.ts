import type { DataSet } from "dicom-parser";
import { TAG } from "../tags";

/**
 * What an enhanced multi-frame file says about one frame in its functional
 * groups (DICOM PS3.3, section C.7.6.16): Pixel Measures, Plane Position
 * (Patient), Plane Orientation (Patient), Pixel Value Transformation and Frame
 * VOI LUT. A field is absent when the groups say nothing about it for that
 * frame; the reader then falls back to the top-level attribute, so a classic
 * file, which has no groups, reads exactly as it always did.
 */
export interface FrameAttributes {
  /** Row spacing, then column spacing. */
  pixelSpacing?: [number, number];
  sliceThickness?: number;
  imagePositionPatient?: [number, number, number];
  imageOrientationPatient?: number[];
  /**
   * Slice Location given for the frame (legacy converted files), else the
   * frame's position along the normal of its plane.
   */
  sliceLocation?: number;
  rescaleIntercept?: number;
  rescaleSlope?: number;
  rescaleType?: string;
  /** Given together or not at all: a centre from one group and a width from another make no window. */
  windowCenter?: number[];
  windowWidth?: number[];
  windowExplanation?: string;
  /**
   * The file's per-frame groups give windows of their own, so its frames may
   * each open with another window. Set on every frame of such a file.
   */
  windowsPerFrame?: boolean;
}

/** The frame attributes of one file, read once from its parsed header. */
export interface FrameTable {
  /** True when the file has shared or per-frame functional groups. */
  readonly enhanced: boolean;
  /** Number of per-frame items read. */
  readonly perFrameCount: number;
  /** Attributes of the 0-based frame; frames past the per-frame items get the shared ones. */
  frame(index: number): FrameAttributes;
}

const NONE: FrameAttributes = Object.freeze({});
export const CLASSIC_FRAME_TABLE: FrameTable = Object.freeze({ enhanced: false, perFrameCount: 0, frame: () => NONE });

/** All values of a decimal string when there are `count` of them (any number ≥ 1 when count is 0) and all are numbers. */
function decimals(ds: DataSet, tag: string, count = 0): number[] | undefined {
  const text = ds.string(tag);
  if (text === undefined) return undefined;
  const values = text.split("\\").map((v) => parseFloat(v));
  if (count > 0 ? values.length !== count : values.length === 0) return undefined;
  return values.every(Number.isFinite) ? values : undefined;
}

function decimal(ds: DataSet, tag: string): number | undefined {
  const value = ds.floatString(tag);
  return value !== undefined && Number.isFinite(value) ? value : undefined;
}

function firstItem(ds: DataSet | undefined, tag: string): DataSet | undefined {
  return ds?.elements[tag]?.items?.[0]?.dataSet;
}

/**
 * The first answer of `read` in the given macro of the given groups, most
 * specific group first: a per-frame value wins over a shared one.
 */
function lookup<T>(groups: DataSet[], macro: string, read: (item: DataSet) => T | undefined): T | undefined {
  for (const group of groups) {
    const item = firstItem(group, macro);
    const value = item && read(item);
    if (value !== undefined) return value;
  }
  return undefined;
}

function cross(a: number[], b: number[]): number[] {
  return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
}

/** Distance of the plane from the origin along its normal (row × column). */
function locationAlongNormal(position: number[], orientation: number[]): number | undefined {
  const normal = cross(orientation.slice(0, 3), orientation.slice(3, 6));
  const length = Math.hypot(normal[0], normal[1], normal[2]);
  if (!(length > 1e-6)) return undefined;
  return (position[0] * normal[0] + position[1] * normal[1] + position[2] * normal[2]) / length;
}

function readWindow(item: DataSet) {
  const center = decimals(item, TAG.windowCenter);
  const width = decimals(item, TAG.windowWidth);
  return center && width ? { center, width, explanation: item.string(TAG.windowCenterWidthExplanation) } : undefined;
}

function readFrame(top: DataSet, groups: DataSet[]): FrameAttributes {
  const out: FrameAttributes = {};
  const spacing = lookup(groups, TAG.pixelMeasuresSequence, (m) => decimals(m, TAG.pixelSpacing, 2));
  if (spacing) out.pixelSpacing = [spacing[0], spacing[1]];
  const thickness = lookup(groups, TAG.pixelMeasuresSequence, (m) => decimal(m, TAG.sliceThickness));
  if (thickness !== undefined) out.sliceThickness = thickness;
  const position = lookup(groups, TAG.planePositionSequence, (m) => decimals(m, TAG.imagePositionPatient, 3));
  if (position) out.imagePositionPatient = [position[0], position[1], position[2]];
  const orientation = lookup(groups, TAG.planeOrientationSequence, (m) => decimals(m, TAG.imageOrientationPatient, 6));
  if (orientation) out.imageOrientationPatient = orientation;

  const given =
    lookup(groups, TAG.unassignedPerFrameConvertedAttributesSequence, (m) => decimal(m, TAG.sliceLocation)) ??
    lookup(groups, TAG.unassignedSharedConvertedAttributesSequence, (m) => decimal(m, TAG.sliceLocation));
  const planeOrientation = orientation ?? decimals(top, TAG.imageOrientationPatient, 6);
  const location = given ?? (position && planeOrientation ? locationAlongNormal(position, planeOrientation) : undefined);
  if (location !== undefined) out.sliceLocation = location;

  const intercept = lookup(groups, TAG.pixelValueTransformationSequence, (m) => decimal(m, TAG.rescaleIntercept));
  if (intercept !== undefined) out.rescaleIntercept = intercept;
  const slope = lookup(groups, TAG.pixelValueTransformationSequence, (m) => decimal(m, TAG.rescaleSlope));
  if (slope !== undefined) out.rescaleSlope = slope;
  const type = lookup(groups, TAG.pixelValueTransformationSequence, (m) => m.string(TAG.rescaleType));
  if (type !== undefined) out.rescaleType = type;

  const window = lookup(groups, TAG.frameVOILUTSequence, readWindow);
  if (window) {
    out.windowCenter = window.center;
    out.windowWidth = window.width;
    if (window.explanation !== undefined) out.windowExplanation = window.explanation;
  }
  return out;
}

/**
 * Reads the functional groups of a parsed file once: item k of the Per-frame
 * Functional Groups Sequence describes frame k, the Shared Functional Groups
 * Sequence every frame. The work is one pass over the per-frame items, so a
 * frame's lookup afterwards costs nothing whatever the number of frames.
 */
export function readFrameTable(ds: DataSet): FrameTable {
  const shared = firstItem(ds, TAG.sharedFunctionalGroupsSequence);
  const perFrameItems = ds.elements[TAG.perFrameFunctionalGroupsSequence]?.items ?? [];
  if (!shared && perFrameItems.length === 0) return CLASSIC_FRAME_TABLE;
  const sharedGroups = shared ? [shared] : [];
  const windowsPerFrame = perFrameItems.some((item) => lookup(item.dataSet ? [item.dataSet] : [], TAG.frameVOILUTSequence, readWindow));
  const read = (groups: DataSet[]) => {
    const frame = readFrame(ds, groups);
    if (windowsPerFrame) frame.windowsPerFrame = true;
    return Object.freeze(frame);
  };
  const sharedFrame = read(sharedGroups);
  const frames = perFrameItems.map((item) => (item.dataSet ? read([item.dataSet, ...sharedGroups]) : sharedFrame));
  return {
    enhanced: true,
    perFrameCount: frames.length,
    frame: (index) => frames[index] ?? sharedFrame,
  };
}
