// Text values as the file's Specific Character Set (0008,0005) says
// (DICOM PS3.5, section 6.1.2.5.3). The parser reads text a byte at a time,
// which is only right for ASCII; the bytes are decoded here instead.

import type { DataSet } from "dicom-parser";
import { textDecoderFor } from "../attributes/charset";

const SPECIFIC_CHARACTER_SET = "x00080005";

/** The decoder of a data set's own Specific Character Set. */
export function decoderOf(dataSet: DataSet): TextDecoder {
  return textDecoderFor(dataSet.string(SPECIFIC_CHARACTER_SET));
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
