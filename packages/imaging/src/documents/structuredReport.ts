// The content tree of a structured report (DICOM PS3.3, section C.17.3):
// each content item with its relationship, concept name and value, read
// into plain records the interface only has to bind. Text is decoded as the
// file's Specific Character Set says.

import type { DataSet } from "dicom-parser";
import { decoderOf, readText } from "./text";

const T = {
  patientName: "x00100010",
  patientId: "x00100020",
  studyDate: "x00080020",
  contentDate: "x00080023",
  contentTime: "x00080033",
  completionFlag: "x0040a491",
  verificationFlag: "x0040a493",
  verifyingObserverSequence: "x0040a073",
  verifyingObserverName: "x0040a075",
  verificationDateTime: "x0040a030",
  authorObserverSequence: "x0040a078",
  relationshipType: "x0040a010",
  valueType: "x0040a040",
  conceptNameCodeSequence: "x0040a043",
  conceptCodeSequence: "x0040a168",
  codeValue: "x00080100",
  codingSchemeDesignator: "x00080102",
  codeMeaning: "x00080104",
  contentSequence: "x0040a730",
  textValue: "x0040a160",
  dateTime: "x0040a120",
  date: "x0040a121",
  time: "x0040a122",
  personName: "x0040a123",
  uid: "x0040a124",
  measuredValueSequence: "x0040a300",
  numericValue: "x0040a30a",
  measurementUnitsCodeSequence: "x004008ea",
  referencedSopSequence: "x00081199",
  referencedSopClassUid: "x00081150",
  referencedSopInstanceUid: "x00081155",
  referencedFrameNumber: "x00081160",
  graphicType: "x00700023",
} as const;

export interface SrCode {
  value: string;
  scheme: string;
  meaning: string;
}

export interface SrReference {
  sopClassUID: string;
  sopInstanceUID: string;
  /** Frame numbers as the reference gives them, counting from 1; empty for the whole object. */
  frames: number[];
}

/** One content item; `value` is its value as text, `code`, `reference` and `unit` say more where the type has them. */
export interface SrItem {
  relationship: string;
  valueType: string;
  concept?: SrCode;
  value?: string;
  code?: SrCode;
  unit?: SrCode;
  reference?: SrReference;
  /** SCOORD: the graphic type (POINT, POLYLINE, ...). */
  graphicType?: string;
  children: SrItem[];
}

export interface SrHeader {
  patientName: string;
  patientId: string;
  studyDate: string;
  contentDate: string;
  contentTime: string;
  completionFlag: string;
  verificationFlag: string;
  /** Verifying observers, then authors, as person names. */
  observers: string[];
  verificationDateTime: string;
}

export interface SrDocument {
  header: SrHeader;
  root: SrItem;
}

/** Content items nest this deep at most; deeper ones are left out (a file could nest without end). */
export const MAX_SR_DEPTH = 64;

function readCode(item: DataSet | undefined, decoder: TextDecoder): SrCode | undefined {
  if (!item) return undefined;
  return {
    value: readText(item, T.codeValue, decoder) ?? "",
    scheme: readText(item, T.codingSchemeDesignator, decoder) ?? "",
    meaning: readText(item, T.codeMeaning, decoder) ?? "",
  };
}

const firstItem = (dataSet: DataSet, tag: string): DataSet | undefined => dataSet.elements[tag]?.items?.[0]?.dataSet;

/** A person name as people read it: "Family^Given^Middle^Prefix^Suffix" to "Prefix Given Middle Family Suffix". */
export function formatPersonName(value: string): string {
  const alphabetic = value.split("=")[0];
  const [family = "", given = "", middle = "", prefix = "", suffix = ""] = alphabetic.split("^");
  return [prefix, given, middle, family, suffix]
    .map((part) => part.trim())
    .filter(Boolean)
    .join(" ");
}

function readReference(dataSet: DataSet, decoder: TextDecoder): SrReference | undefined {
  const item = firstItem(dataSet, T.referencedSopSequence);
  if (!item) return undefined;
  const frames = (readText(item, T.referencedFrameNumber, decoder) ?? "")
    .split("\\")
    .map((f) => Number.parseInt(f, 10))
    .filter((f) => Number.isInteger(f) && f > 0);
  return {
    sopClassUID: readText(item, T.referencedSopClassUid, decoder) ?? "",
    sopInstanceUID: readText(item, T.referencedSopInstanceUid, decoder) ?? "",
    frames,
  };
}

function readItem(dataSet: DataSet, decoder: TextDecoder, depth: number): SrItem {
  const valueType = (readText(dataSet, T.valueType, decoder) ?? "").toUpperCase();
  const item: SrItem = {
    relationship: readText(dataSet, T.relationshipType, decoder) ?? "",
    valueType,
    concept: readCode(firstItem(dataSet, T.conceptNameCodeSequence), decoder),
    children: depth < MAX_SR_DEPTH ? readChildren(dataSet, decoder, depth + 1) : [],
  };
  switch (valueType) {
    case "TEXT":
      item.value = readText(dataSet, T.textValue, decoder, true);
      break;
    case "CODE":
      item.code = readCode(firstItem(dataSet, T.conceptCodeSequence), decoder);
      item.value = item.code?.meaning;
      break;
    case "NUM": {
      const measured = firstItem(dataSet, T.measuredValueSequence);
      if (measured) {
        item.value = readText(measured, T.numericValue, decoder);
        item.unit = readCode(firstItem(measured, T.measurementUnitsCodeSequence), decoder);
      }
      break;
    }
    case "DATE":
      item.value = readText(dataSet, T.date, decoder);
      break;
    case "TIME":
      item.value = readText(dataSet, T.time, decoder);
      break;
    case "DATETIME":
      item.value = readText(dataSet, T.dateTime, decoder);
      break;
    case "PNAME":
      item.value = formatPersonName(readText(dataSet, T.personName, decoder) ?? "");
      break;
    case "UIDREF":
      item.value = readText(dataSet, T.uid, decoder);
      break;
    case "IMAGE":
    case "COMPOSITE":
    case "WAVEFORM":
      item.reference = readReference(dataSet, decoder);
      item.value = item.reference?.sopInstanceUID;
      break;
    case "SCOORD":
    case "SCOORD3D":
      item.graphicType = readText(dataSet, T.graphicType, decoder);
      break;
  }
  return item;
}

function readChildren(dataSet: DataSet, decoder: TextDecoder, depth: number): SrItem[] {
  const items = dataSet.elements[T.contentSequence]?.items ?? [];
  return items.filter((entry) => entry.dataSet).map((entry) => readItem(entry.dataSet!, decoder, depth));
}

function readHeader(dataSet: DataSet, decoder: TextDecoder): SrHeader {
  const text = (tag: string) => readText(dataSet, tag, decoder) ?? "";
  const names = (sequence: string, tag: string) =>
    (dataSet.elements[sequence]?.items ?? [])
      .map((entry) => (entry.dataSet ? formatPersonName(readText(entry.dataSet, tag, decoder) ?? "") : ""))
      .filter(Boolean);
  return {
    patientName: formatPersonName(text(T.patientName)),
    patientId: text(T.patientId),
    studyDate: text(T.studyDate),
    contentDate: text(T.contentDate),
    contentTime: text(T.contentTime),
    completionFlag: text(T.completionFlag),
    verificationFlag: text(T.verificationFlag),
    observers: [...names(T.verifyingObserverSequence, T.verifyingObserverName), ...names(T.authorObserverSequence, T.personName)],
    verificationDateTime: firstItem(dataSet, T.verifyingObserverSequence)
      ? (readText(firstItem(dataSet, T.verifyingObserverSequence)!, T.verificationDateTime, decoder) ?? "")
      : "",
  };
}

/** The report of a parsed SR object: its header and its root container with everything below it. */
export function readStructuredReport(dataSet: DataSet): SrDocument {
  const decoder = decoderOf(dataSet);
  const root = readItem(dataSet, decoder, 0);
  return { header: readHeader(dataSet, decoder), root: { ...root, valueType: root.valueType || "CONTAINER" } };
}

/** The image an item refers to: its own IMAGE reference, or, for a SCOORD, the image it was selected from. */
export function imageReferenceOf(item: SrItem): SrReference | undefined {
  if (item.valueType === "IMAGE") return item.reference;
  if (item.valueType === "SCOORD") return item.children.find((child) => child.valueType === "IMAGE")?.reference;
  return undefined;
}

/** Containers that hold one irradiation event each: CT Acquisition (113819) and Irradiation Event X-Ray Data (113706), DCM codes. */
const EVENT_CONCEPTS = new Set(["113819", "113706"]);

export interface EventTable {
  /** Concept names of the columns, in the order they first appear. */
  columns: string[];
  /** One row per event, a value (with its unit) per column, empty where an event has none. */
  rows: string[][];
}

/** An item's value as one line of a table: numbers with their unit. */
export function itemText(item: SrItem): string {
  const value = item.value ?? "";
  const unit = item.unit?.value && item.unit.value !== "1" ? item.unit.value : "";
  return unit ? `${value} ${unit}` : value;
}

function leaves(item: SrItem, out: SrItem[]): SrItem[] {
  for (const child of item.children) {
    if (child.valueType === "CONTAINER") leaves(child, out);
    else if (child.concept) out.push(child);
  }
  return out;
}

/**
 * The irradiation events of a dose report as a table: one row per event
 * container, one column per concept found in any of them (nested containers
 * flattened into their values). Undefined when the report has no event.
 */
export function irradiationEvents(report: SrDocument): EventTable | undefined {
  const events: SrItem[] = [];
  const walk = (item: SrItem, depth: number) => {
    for (const child of item.children) {
      if (child.valueType === "CONTAINER" && child.concept?.scheme === "DCM" && EVENT_CONCEPTS.has(child.concept.value)) events.push(child);
      else if (depth < MAX_SR_DEPTH) walk(child, depth + 1);
    }
  };
  walk(report.root, 0);
  if (events.length === 0) return undefined;
  const columns: string[] = [];
  const cells = events.map((event) => {
    const byColumn = new Map<string, string>();
    for (const leaf of leaves(event, [])) {
      const name = leaf.concept!.meaning;
      if (!columns.includes(name)) columns.push(name);
      if (!byColumn.has(name)) byColumn.set(name, itemText(leaf));
    }
    return byColumn;
  });
  return { columns, rows: cells.map((byColumn) => columns.map((name) => byColumn.get(name) ?? "")) };
}
