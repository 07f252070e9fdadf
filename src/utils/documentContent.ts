// What a document card opens: the PDF's bytes, the report's content tree or
// the CDA's text, read through the host when the card is chosen (documents
// are not kept in memory while the study is only listed).

import type { HostServices } from "@zel/host";
import { encapsulatedDocument, readStructuredReport, type SrDocument } from "@zel/imaging/documents";
import { parseBytes } from "./dicomRecord";
import type { StudyDocument } from "./documents";

export type DocumentContent =
  | { kind: "pdf"; bytes: Uint8Array }
  | { kind: "report"; report: SrDocument }
  | { kind: "text"; text: string }
  | { error: "unreadable" | "no-document" };

/** Reads and opens one document; never rejects. */
export async function readDocumentContent(host: Pick<HostServices, "readBytes">, document: StudyDocument): Promise<DocumentContent> {
  let bytes: Uint8Array;
  try {
    bytes = (await host.readBytes(document.path)).bytes;
  } catch {
    return { error: "unreadable" };
  }
  if (document.source === "file") return { kind: "pdf", bytes };
  let dataSet;
  try {
    dataSet = parseBytes(bytes);
  } catch {
    return { error: "unreadable" };
  }
  try {
    if (document.kind === "pdf" || document.kind === "cda") {
      const found = encapsulatedDocument(dataSet);
      if ("error" in found) return { error: found.error };
      return document.kind === "pdf" ? { kind: "pdf", bytes: found.bytes } : { kind: "text", text: cdaText(found.bytes) };
    }
    return { kind: "report", report: readStructuredReport(dataSet) };
  } catch {
    return { error: "unreadable" };
  }
}

/** The readable text of a CDA document (HL7 CDA, XML): its text nodes, one line per block, without markup. */
export function cdaText(bytes: Uint8Array): string {
  const xml = new TextDecoder("utf-8").decode(bytes).replace(/\0+$/, "");
  if (typeof DOMParser === "undefined") return xml;
  const doc = new DOMParser().parseFromString(xml, "application/xml");
  if (doc.getElementsByTagName("parsererror").length > 0) return xml;
  const lines: string[] = [];
  const walk = (node: Node) => {
    for (const child of Array.from(node.childNodes)) {
      if (child.nodeType === 3) {
        const text = (child.textContent ?? "").trim();
        if (text) lines.push(text);
      } else if (child.nodeType === 1) walk(child);
    }
  };
  walk(doc.documentElement);
  return lines.join("\n");
}
