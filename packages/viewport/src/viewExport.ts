// Saving and copying the view (Ctrl+S, Ctrl+C; with Shift the image alone):
// the rendering core makes the PNG, the application saves or copies it
// (through the host's save dialog, the clipboard) and says how that went.
import { readImageTexts, type MetaDataGet } from "./overlayData";
import type { ImagingKit } from "./imagingKit";
import type { ViewAction } from "./viewKeys";
import { collectViewMarks } from "./viewMarks";

type ExportAction = Extract<ViewAction, { kind: "export" }>;

/** One export asked for by a key: the PNG (made while the handler runs) and a file name to offer. */
export interface ViewExport {
  /** "view": the viewport as drawn, overlay and measurements included; "image": the image alone at its own pixel size. */
  content: ExportAction["content"];
  target: ExportAction["target"];
  png: Promise<Uint8Array>;
  /** The patient, the series and the image, for the save dialog to offer as the file's name. */
  name: string;
}

export type ViewExportHandler = (request: ViewExport) => void;

/** Text the user selected in the page (the tag browser's values, say): Ctrl+C copies that, not the view. */
function hasSelectedText(doc: Document): boolean {
  const selection = doc.getSelection?.();
  return !!selection && !selection.isCollapsed && selection.toString() !== "";
}

/** "GARCIA, ANA - TC torax - imagen 3" from what the overlay shows. */
export function exportName(get: MetaDataGet, imageId: string, imageIndex: number): string {
  const texts = readImageTexts(get, imageId);
  const series = texts.seriesDescription || texts.seriesLine || "";
  return [texts.patientName, series, `imagen ${imageIndex + 1}`].filter((part) => part.trim() !== "").join(" - ");
}

/**
 * Hands the export that `action` asks for to `handler`. False (the key left
 * to the web view) without a handler, or for Ctrl+C over selected text.
 */
export function exportView(
  core: ImagingKit["core"],
  element: HTMLElement,
  action: ExportAction,
  imageId: string,
  imageIndex: number,
  handler: ViewExportHandler | undefined,
): boolean {
  if (!handler) return false;
  if (action.target === "clipboard" && hasSelectedText(element.ownerDocument)) return false;
  const png = action.content === "image" ? core.imageToPng(element) : core.viewToPng(element, collectViewMarks(element));
  handler({
    content: action.content,
    target: action.target,
    png,
    name: exportName(core.metaData.get as MetaDataGet, imageId, imageIndex),
  });
  return true;
}
