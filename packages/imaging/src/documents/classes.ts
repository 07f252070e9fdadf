// Which stored objects are documents, by SOP Class UID (DICOM PS3.4,
// annex B.5; the UIDs from DICOM PS3.6, annex A).

export type DocumentKind = "pdf" | "cda" | "report" | "dose-report" | "key-objects";

export const DOCUMENT_SOP_CLASSES: Readonly<Record<string, DocumentKind>> = {
  "1.2.840.10008.5.1.4.1.1.104.1": "pdf", // Encapsulated PDF Storage
  "1.2.840.10008.5.1.4.1.1.104.2": "cda", // Encapsulated CDA Storage
  "1.2.840.10008.5.1.4.1.1.88.11": "report", // Basic Text SR Storage
  "1.2.840.10008.5.1.4.1.1.88.22": "report", // Enhanced SR Storage
  "1.2.840.10008.5.1.4.1.1.88.33": "report", // Comprehensive SR Storage
  "1.2.840.10008.5.1.4.1.1.88.34": "report", // Comprehensive 3D SR Storage
  "1.2.840.10008.5.1.4.1.1.88.67": "dose-report", // X-Ray Radiation Dose SR Storage (CT dose reports too)
  "1.2.840.10008.5.1.4.1.1.88.76": "dose-report", // Enhanced X-Ray Radiation Dose SR Storage
  "1.2.840.10008.5.1.4.1.1.88.59": "key-objects", // Key Object Selection Document Storage
};

/** The kind of document a SOP Class is, or undefined when it is none. */
export function documentKindOf(sopClassUID: string | undefined): DocumentKind | undefined {
  return sopClassUID === undefined ? undefined : DOCUMENT_SOP_CLASSES[sopClassUID.replace(/\0/g, "").trim()];
}

/** Whether a document of this kind is a structured report (a content tree). */
export function isStructuredKind(kind: DocumentKind): boolean {
  return kind === "report" || kind === "dose-report" || kind === "key-objects";
}
