import { imageFile, type ElementEntry } from "./dicomWriter";

/** Functional group macros of one frame (or of all frames, when shared); absent ones are left out. */
export interface FrameGroups {
  spacing?: number[];
  thickness?: number;
  position?: number[];
  orientation?: number[];
  intercept?: number;
  slope?: number;
  rescaleType?: string;
  center?: number[];
  width?: number[];
  explanation?: string;
  /** Slice Location in the legacy converted "unassigned" sequence of the item. */
  location?: number;
}

const ds = (values: number[]) => values.join("\\");
const macro = (tag: string, elements: ElementEntry[]): ElementEntry[] => (elements.length ? [[tag, "SQ", [elements]]] : []);

/** The elements of one functional groups item. */
export function groupsItem(g: FrameGroups, unassignedTag: string): ElementEntry[] {
  const measures: ElementEntry[] = [];
  if (g.spacing) measures.push(["00280030", "DS", ds(g.spacing)]);
  if (g.thickness !== undefined) measures.push(["00180050", "DS", String(g.thickness)]);
  const transformation: ElementEntry[] = [];
  if (g.intercept !== undefined) transformation.push(["00281052", "DS", String(g.intercept)]);
  if (g.slope !== undefined) transformation.push(["00281053", "DS", String(g.slope)]);
  if (g.rescaleType !== undefined) transformation.push(["00281054", "LO", g.rescaleType]);
  const voi: ElementEntry[] = [];
  if (g.center) voi.push(["00281050", "DS", ds(g.center)]);
  if (g.width) voi.push(["00281051", "DS", ds(g.width)]);
  if (g.explanation !== undefined) voi.push(["00281055", "LO", g.explanation]);
  return [
    ...macro("00289110", measures),
    ...macro("00209113", g.position ? [["00200032", "DS", ds(g.position)]] : []),
    ...macro("00209116", g.orientation ? [["00200037", "DS", ds(g.orientation)]] : []),
    ...macro("00289145", transformation),
    ...macro("00289132", voi),
    ...macro(unassignedTag, g.location !== undefined ? [["00201041", "DS", String(g.location)]] : []),
  ];
}

/**
 * An enhanced multi-frame greyscale file: `frames` lists each frame's stored
 * values (16-bit, signed when `signed`), `shared` and `perFrame` its
 * functional groups; `extra` adds or replaces top-level elements.
 */
export function enhancedFile(options: {
  rows: number;
  columns: number;
  frames: number[][];
  shared?: FrameGroups;
  perFrame?: FrameGroups[];
  signed?: boolean;
  extra?: ElementEntry[];
}): Uint8Array {
  const groups: ElementEntry[] = [];
  if (options.shared) groups.push(["52009229", "SQ", [groupsItem(options.shared, "00209170")]]);
  if (options.perFrame) groups.push(["52009230", "SQ", options.perFrame.map((g) => groupsItem(g, "00209171"))]);
  return imageFile({
    rows: options.rows,
    columns: options.columns,
    pixels: options.frames.flat(),
    frames: options.frames.length,
    signed: options.signed,
    extra: [["00080016", "UI", "1.2.840.10008.5.1.4.1.1.2.1"], ...groups, ...(options.extra ?? [])],
  });
}
