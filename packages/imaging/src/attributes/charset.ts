// Texts of a file decoded in its character set: Specific Character Set
// (0008,0005) names it (DICOM PS3.3, section C.12.1.1.2; the sets of DICOM
// PS3.5, annex H and section 6.1). Without it the default repertoire (ASCII)
// applies; bytes outside it are read as ISO 8859-1, which keeps them visible.

/** The WHATWG encoding label of each defined term; ISO 2022 terms use the set they extend. */
const ENCODINGS: Record<string, string> = {
  "": "iso-8859-1",
  ISO_IR_6: "iso-8859-1",
  ISO_IR_100: "iso-8859-1",
  ISO_IR_101: "iso-8859-2",
  ISO_IR_109: "iso-8859-3",
  ISO_IR_110: "iso-8859-4",
  ISO_IR_144: "iso-8859-5",
  ISO_IR_127: "iso-8859-6",
  ISO_IR_126: "iso-8859-7",
  ISO_IR_138: "iso-8859-8",
  ISO_IR_148: "iso-8859-9",
  ISO_IR_203: "iso-8859-15",
  ISO_IR_13: "shift_jis",
  ISO_IR_166: "windows-874",
  ISO_IR_192: "utf-8",
  GB18030: "gb18030",
  GBK: "gbk",
  ISO_2022_IR_6: "iso-8859-1",
  ISO_2022_IR_100: "iso-8859-1",
  ISO_2022_IR_101: "iso-8859-2",
  ISO_2022_IR_109: "iso-8859-3",
  ISO_2022_IR_110: "iso-8859-4",
  ISO_2022_IR_144: "iso-8859-5",
  ISO_2022_IR_127: "iso-8859-6",
  ISO_2022_IR_126: "iso-8859-7",
  ISO_2022_IR_138: "iso-8859-8",
  ISO_2022_IR_148: "iso-8859-9",
  ISO_2022_IR_203: "iso-8859-15",
  ISO_2022_IR_13: "shift_jis",
  ISO_2022_IR_166: "windows-874",
  ISO_2022_IR_87: "iso-2022-jp",
  ISO_2022_IR_159: "iso-2022-jp",
  ISO_2022_IR_149: "euc-kr",
  ISO_2022_IR_58: "gb18030",
};

/** The text decoder of a Specific Character Set value (its terms separated by "\"). */
export function textDecoderFor(specificCharacterSet: string | undefined): TextDecoder {
  const terms = (specificCharacterSet ?? "").split("\\").map((term) => term.trim().toUpperCase().replace(/[ -]/g, "_"));
  // The first term is the set the value starts in; a later ISO 2022 term names the set its escapes switch to.
  const later = terms.slice(1).find((term) => ENCODINGS[term] && ENCODINGS[term] !== "iso-8859-1");
  const label = (later ? ENCODINGS[later] : undefined) ?? ENCODINGS[terms[0]] ?? "iso-8859-1";
  try {
    return new TextDecoder(label);
  } catch {
    // A runtime without that encoding still shows the text, byte by byte.
    return new TextDecoder("iso-8859-1");
  }
}
