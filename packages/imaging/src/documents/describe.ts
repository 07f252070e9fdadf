// What the study list needs of a document object: its kind, its title and
// its identity. Read once from the parsed data set.

import type { DataSet } from "dicom-parser";
import { type DocumentKind, documentKindOf, isStructuredKind } from "./classes";
import { decoderOf, readText } from "./text";

const SOP_CLASS_UID = "x00080016";
const SOP_INSTANCE_UID = "x00080018";
const DOCUMENT_TITLE = "x00420010";
const CONCEPT_NAME_CODE_SEQUENCE = "x0040a043";
const CODE_MEANING = "x00080104";
const ENCAPSULATED_DOCUMENT = "x00420011";
const MIME_TYPE_OF_ENCAPSULATED_DOCUMENT = "x00420012";

export interface DocumentSummary {
  kind: DocumentKind;
  /** Document Title, else the meaning of the root's concept name; empty when neither is there. */
  title: string;
  sopInstanceUID: string;
}

/** The code meaning of a data set's Concept Name Code Sequence, decoded. */
export function conceptNameOf(dataSet: DataSet, decoder = decoderOf(dataSet)): string | undefined {
  const item = dataSet.elements[CONCEPT_NAME_CODE_SEQUENCE]?.items?.[0]?.dataSet;
  return item ? readText(item, CODE_MEANING, decoder) : undefined;
}

/** A parsed object's summary when it is a document, else undefined. */
export function describeDocument(dataSet: DataSet): DocumentSummary | undefined {
  const kind = documentKindOf(dataSet.string(SOP_CLASS_UID));
  if (!kind) return undefined;
  const decoder = decoderOf(dataSet);
  const title = readText(dataSet, DOCUMENT_TITLE, decoder) || (isStructuredKind(kind) ? conceptNameOf(dataSet, decoder) : undefined) || "";
  return { kind, title, sopInstanceUID: dataSet.string(SOP_INSTANCE_UID) ?? "" };
}

export type EncapsulatedDocument = { bytes: Uint8Array; mimeType: string } | { error: "no-document" };

/**
 * The bytes of Encapsulated Document (0042,0011). The value may carry one
 * padding byte to an even length (DICOM PS3.3, section C.24.2.1); PDF
 * readers ignore what follows "%%EOF", so it is left as it is.
 */
export function encapsulatedDocument(dataSet: DataSet): EncapsulatedDocument {
  const element = dataSet.elements[ENCAPSULATED_DOCUMENT];
  if (!element || element.length <= 0 || element.dataOffset + element.length > dataSet.byteArray.length) return { error: "no-document" };
  return {
    bytes: dataSet.byteArray.slice(element.dataOffset, element.dataOffset + element.length),
    mimeType: dataSet.string(MIME_TYPE_OF_ENCAPSULATED_DOCUMENT) ?? "",
  };
}
