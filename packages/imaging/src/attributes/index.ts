export { textDecoderFor } from "./charset";
export { lookUpTag, type DictionaryEntry } from "./dictionary";
export { readFileAttributes, type AttributesResult } from "./read";
export { attributeRows, filterRows, MAX_TEXT, type AttributeRow, type RowOptions, type RowWords } from "./rows";
