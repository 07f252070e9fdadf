// Documents among the stored objects: which they are, their titles, the PDF
// they carry and the content of structured reports.
export { DOCUMENT_SOP_CLASSES, documentKindOf, isStructuredKind, type DocumentKind } from "./classes";
export { conceptNameOf, describeDocument, encapsulatedDocument, type DocumentSummary, type EncapsulatedDocument } from "./describe";
export {
  formatPersonName,
  imageReferenceOf,
  irradiationEvents,
  itemText,
  MAX_SR_DEPTH,
  readStructuredReport,
  type EventTable,
  type SrCode,
  type SrDocument,
  type SrHeader,
  type SrItem,
  type SrReference,
} from "./structuredReport";
export { decoderOf, readText } from "./text";
