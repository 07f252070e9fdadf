// Text values as the file's Specific Character Set (0008,0005) says
// (DICOM PS3.5, section 6.1.2.5.3). The parser reads text a byte at a time,
// which is only right for ASCII; the bytes are decoded here instead.

import type { DataSet } from "dicom-parser";

const SPECIFIC_CHARACTER_SET = "x00080005";

/** Defined Terms of Specific Character Set and the TextDecoder label of each. */
const DECODER_LABELS: Record<string, string> = {
  "": "windows-1252",
  ISO_IR_6: "windows-1252",
  ISO_IR_100: "iso-8859-1",
  ISO_IR_101: "iso-8859-2",
  ISO_IR_109: "iso-8859-3",
  ISO_IR_110: "iso-8859-4",
  ISO_IR_144: "iso-8859-5",
  ISO_IR_127: "iso-8859-6",
  ISO_IR_126: "iso-8859-7",
  ISO_IR_138: "iso-8859-8",
  ISO_IR_148: "iso-8859-9",
  ISO_IR_166: "windows-874",
  ISO_IR_13: "shift_jis",
  ISO_IR_192: "utf-8",
  GB18030: "gb18030",
  GBK: "gbk",
};

/**
 * The decoder for a Specific Character Set value. With code extensions
 * (several values) the first one is the default repertoire; ISO 2022 escapes
 * are not switched, so text in the other repertoires may read wrong.
 */
export function decoderForCharacterSet(value: string | undefined): TextDecoder {
  const first = (value ?? "")
    .split("\\")[0]
    .trim()
    .replace(/^ISO 2022 IR /, "ISO_IR ")
    .replace(/ /g, "_");
  const label = DECODER_LABELS[first] ?? "windows-1252";
  try {
    return new TextDecoder(label);
  } catch {
    return new TextDecoder("windows-1252");
  }
}

/** The decoder of a data set's own Specific Character Set. */
export function decoderOf(dataSet: DataSet): TextDecoder {
  return decoderForCharacterSet(dataSet.string(SPECIFIC_CHARACTER_SET));
}

/**
 * The text of an element, decoded, with the padding DICOM allows removed
 * (trailing spaces and NULs; leading spaces too, except for the long texts,
 * whose leading spaces count: DICOM PS3.5, section 6.2). Undefined when absent.
 */
export function readText(dataSet: DataSet, tag: string, decoder: TextDecoder, keepLeading = false): string | undefined {
  const element = dataSet.elements[tag];
  if (!element) return undefined;
  if (element.length <= 0) return "";
  const bytes = dataSet.byteArray.subarray(element.dataOffset, element.dataOffset + element.length);
  const text = decoder.decode(bytes).replace(/[\0 ]+$/, "");
  return keepLeading ? text : text.replace(/^ +/, "");
}
