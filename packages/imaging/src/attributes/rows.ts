// Every attribute of a file's header as rows of a table: tag, name, VR and
// value; sequences as nested rows, private attributes under their creator,
// long and binary values by their length, texts in the file's character set.
import type { DataSet, Element } from "dicom-parser";
import { TAG } from "../tags";
import { textDecoderFor } from "./charset";
import { lookUpTag } from "./dictionary";

export interface AttributeRow {
  /** Unique among the rows: the path of items and tags to the attribute. */
  key: string;
  depth: number;
  /** "(0010,0010)"; empty for an item row. */
  tag: string;
  name: string;
  vr: string;
  value: string;
}

/** Texts longer than this, and more numbers than `MAX_NUMBERS`, are shown by their length. */
export const MAX_TEXT = 256;
const MAX_NUMBERS = 16;

/** VRs whose texts are in the file's character set (DICOM PS3.5, section 6.1.2.3); the others are ASCII. */
const TEXT_VRS = new Set(["LO", "LT", "PN", "SH", "ST", "UC", "UT"]);
const STRING_VRS = new Set([...TEXT_VRS, "AE", "AS", "CS", "DA", "DS", "DT", "IS", "TM", "UI", "UR"]);
const NUMBER_READERS: Record<string, [size: number, read: (view: DataView, at: number) => number]> = {
  US: [2, (v, at) => v.getUint16(at, true)],
  SS: [2, (v, at) => v.getInt16(at, true)],
  UL: [4, (v, at) => v.getUint32(at, true)],
  SL: [4, (v, at) => v.getInt32(at, true)],
  FL: [4, (v, at) => v.getFloat32(at, true)],
  FD: [8, (v, at) => v.getFloat64(at, true)],
};

const PER_FRAME_GROUPS = "x52009230";

export interface RowOptions {
  /** A frame of an enhanced file: its item of the per-frame functional groups is shown, not the others. */
  frame?: number;
  /** Names of the texts the rows carry: "Item", "this frame", "bytes", "items", "Private Creator". */
  words?: Partial<RowWords>;
}

export interface RowWords {
  item: string;
  thisFrame: string;
  bytes: string;
  items: string;
  privateCreator: string;
  unknown: string;
}

const ENGLISH: RowWords = {
  item: "Item",
  thisFrame: "this frame",
  bytes: "bytes",
  items: "items",
  privateCreator: "Private Creator",
  unknown: "Unknown",
};

const hex4 = (n: number) => n.toString(16).toUpperCase().padStart(4, "0");
export const tagText = (tag: string) => `(${tag.slice(1, 5).toUpperCase()},${tag.slice(5, 9).toUpperCase()})`;

/** The rows of a data set; its elements' values are read from its own bytes, little endian. */
export function attributeRows(dataSet: DataSet, options: RowOptions = {}): AttributeRow[] {
  const words = { ...ENGLISH, ...options.words };
  const decoder = textDecoderFor(dataSet.string(TAG.specificCharacterSet));
  const rows: AttributeRow[] = [];
  const walk = (set: DataSet, depth: number, path: string) => {
    const creators = new Map<string, string>();
    for (const element of Object.values(set.elements)) {
      const group = parseInt(element.tag.slice(1, 5), 16);
      const elementNumber = parseInt(element.tag.slice(5, 9), 16);
      const isPrivate = group % 2 === 1;
      const isCreator = isPrivate && elementNumber >= 0x10 && elementNumber <= 0xff;
      const creator = isPrivate && elementNumber > 0xff ? creators.get(`${group}:${elementNumber >> 8}`) : undefined;
      const entry = isPrivate ? undefined : lookUpTag(element.tag.slice(1));
      const vr = element.vr ?? entry?.vr ?? (isCreator ? "LO" : element.items ? "SQ" : "UN");
      const value = valueText(set, element, vr, decoder, words);
      if (isCreator) creators.set(`${group}:${elementNumber}`, value);
      const name = isCreator ? words.privateCreator : isPrivate ? (creator ?? words.unknown) : (entry?.name ?? words.unknown);
      const rowDepth = creator !== undefined ? depth + 1 : depth;
      const key = `${path}/${element.tag}`;
      rows.push({ key, depth: rowDepth, tag: tagText(element.tag), name, vr, value });
      if (!element.items) continue;
      element.items.forEach((item, index) => {
        if (element.tag === PER_FRAME_GROUPS && options.frame !== undefined && index !== options.frame) return;
        const label =
          `${words.item} ${index + 1}` + (element.tag === PER_FRAME_GROUPS && options.frame !== undefined ? ` (${words.thisFrame})` : "");
        rows.push({ key: `${key}/${index}`, depth: rowDepth + 1, tag: "", name: label, vr: "", value: "" });
        if (item.dataSet) walk(item.dataSet, rowDepth + 2, `${key}/${index}`);
      });
    }
  };
  walk(dataSet, 0, "");
  return rows;
}

function valueText(set: DataSet, element: Element, vr: string, decoder: TextDecoder, words: RowWords): string {
  const byLength = () => `(${element.length} ${words.bytes})`;
  if (element.items) return `(${element.items.length} ${words.items})`;
  if (element.length === 0) return "";
  if (element.length === 0xffffffff || element.dataOffset + element.length > set.byteArray.length) return byLength();
  const bytes = set.byteArray.subarray(element.dataOffset, element.dataOffset + element.length);
  if (STRING_VRS.has(vr)) {
    if (element.length > MAX_TEXT) return byLength();
    const text = TEXT_VRS.has(vr) ? decoder.decode(bytes) : String.fromCharCode(...bytes);
    return text.replace(/[\0 ]+$/, "").replace(/^ +/, "");
  }
  if (vr === "AT") {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const tags = [];
    for (let at = 0; at + 4 <= bytes.length && tags.length < MAX_NUMBERS; at += 4)
      tags.push(`(${hex4(view.getUint16(at, true))},${hex4(view.getUint16(at + 2, true))})`);
    return bytes.length / 4 > MAX_NUMBERS ? byLength() : tags.join("\\");
  }
  const reader = NUMBER_READERS[vr];
  if (!reader) return byLength();
  const [size, read] = reader;
  const count = Math.floor(bytes.length / size);
  if (count > MAX_NUMBERS) return byLength();
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  return Array.from({ length: count }, (_, i) => String(read(view, i * size))).join("\\");
}

/**
 * The rows a filter keeps: a tag ("0010,0010", "(0010,0010)" or "00100010")
 * matches that tag; other text matches names and values, in any case.
 */
export function filterRows(rows: readonly AttributeRow[], query: string): AttributeRow[] {
  const q = query.trim();
  if (q === "") return [...rows];
  const tag = /^\(?([0-9a-f]{4}),?([0-9a-f]{4})\)?$/i.exec(q);
  if (tag) {
    const wanted = `(${tag[1]},${tag[2]})`.toUpperCase();
    return rows.filter((row) => row.tag === wanted);
  }
  const lower = q.toLowerCase();
  return rows.filter((row) => row.name.toLowerCase().includes(lower) || row.value.toLowerCase().includes(lower));
}
