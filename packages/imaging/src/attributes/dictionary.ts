// Names and VRs of attributes by tag, from the data dictionary of DICOM
// PS3.6, parsed on first use.
import { EXACT_TAGS, MASKED_TAGS } from "./dictionaryData";

export interface DictionaryEntry {
  vr: string;
  name: string;
}

let exact: Map<string, DictionaryEntry> | undefined;
let masked: Array<{ pattern: RegExp; entry: DictionaryEntry }> | undefined;

function entryOf(line: string): [string, DictionaryEntry] {
  const [tag, vr] = line.split(" ", 2);
  return [tag, { vr, name: line.slice(tag.length + vr.length + 2) }];
}

/** The dictionary's entry of a tag given as 8 hex digits ("00100010"), if it has one. */
export function lookUpTag(tag: string): DictionaryEntry | undefined {
  exact ??= new Map(EXACT_TAGS.split("\n").map(entryOf));
  masked ??= MASKED_TAGS.split("\n").map((line) => {
    const [mask, entry] = entryOf(line);
    return { pattern: new RegExp("^" + mask.replace(/X/g, "[0-9A-F]") + "$"), entry };
  });
  const upper = tag.toUpperCase();
  return exact.get(upper) ?? masked.find((m) => m.pattern.test(upper))?.entry;
}
