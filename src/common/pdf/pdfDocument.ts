// The one module that uses PDF.js. Documents are opened from bytes already
// in memory, in PDF.js's worker, with everything that could act on its own
// turned off: no script evaluation, no scripting, no forms, no fetching of
// fonts or anything else, and no annotation layer (so a link is never
// followed and an action never runs). Pages are drawn to a canvas and given
// a text layer over it, so their words can be selected.

import { AnnotationMode, getDocument, PDFWorker, TextLayer, type PDFDocumentProxy, type PDFPageProxy, type RenderTask } from "pdfjs-dist";
import PdfWorker from "./pdf.worker?worker&inline";

/**
 * A worker of its own for each document, ended when the document closes: all
 * the memory a document took goes with it, and no document's state outlives
 * it in a shared worker.
 */
function documentWorker(): { worker: PDFWorker; end: () => void } {
  const port = new PdfWorker();
  const worker = PDFWorker.fromPort({ port });
  return {
    worker,
    end: () => {
      worker.destroy();
      port.terminate();
    },
  };
}

export interface PdfPageSize {
  width: number;
  height: number;
}

export interface OpenedPdf {
  pageCount: number;
  /** The size of a page at scale 1, in CSS pixels. */
  pageSize(pageNumber: number): Promise<PdfPageSize>;
  /** Draws a page at a scale into a canvas and fills the text layer; resolves when done, rejects when cancelled. */
  drawPage(pageNumber: number, scale: number, canvas: HTMLCanvasElement, textLayer: HTMLElement): Promise<void>;
  /** Frees the document in the worker. */
  close(): Promise<void>;
}

export type PdfOpenResult = { pdf: OpenedPdf } | { error: string };

/** PDF.js's options for a document from a disc: nothing runs, nothing is fetched. */
export const SAFE_PDF_OPTIONS = {
  isEvalSupported: false,
  enableXfa: false,
  disableFontFace: false,
  useSystemFonts: false,
  stopAtErrors: false,
  // No range or stream requests: the whole document is in memory already.
  disableRange: true,
  disableStream: true,
  disableAutoFetch: true,
} as const;

/** Opens a PDF from its bytes (which PDF.js takes over); errors are given back as text. */
export async function openPdf(bytes: Uint8Array): Promise<PdfOpenResult> {
  const { worker, end } = documentWorker();
  const task = getDocument({ ...SAFE_PDF_OPTIONS, data: bytes, worker });
  let doc: PDFDocumentProxy;
  try {
    doc = await task.promise;
  } catch (error) {
    await task.destroy().catch(() => undefined);
    end();
    return { error: error instanceof Error ? error.message : String(error) };
  }
  let running: { task: RenderTask; layer?: TextLayer } | undefined;
  const page = (n: number): Promise<PDFPageProxy> => doc.getPage(n);
  return {
    pdf: {
      pageCount: doc.numPages,
      async pageSize(n) {
        const viewport = (await page(n)).getViewport({ scale: 1 });
        return { width: viewport.width, height: viewport.height };
      },
      async drawPage(n, scale, canvas, textLayer) {
        running?.task.cancel();
        running?.layer?.cancel();
        const p = await page(n);
        const viewport = p.getViewport({ scale });
        const ratio = window.devicePixelRatio || 1;
        canvas.width = Math.floor(viewport.width * ratio);
        canvas.height = Math.floor(viewport.height * ratio);
        canvas.style.width = `${Math.floor(viewport.width)}px`;
        canvas.style.height = `${Math.floor(viewport.height)}px`;
        const context = canvas.getContext("2d");
        if (!context) throw new Error("no 2D context");
        const task = p.render({
          canvasContext: context,
          viewport,
          transform: ratio === 1 ? undefined : [ratio, 0, 0, ratio, 0, 0],
          // Form fields and annotations are not drawn as widgets and never act.
          annotationMode: AnnotationMode.DISABLE,
        });
        const current: { task: RenderTask; layer?: TextLayer } = { task };
        running = current;
        await task.promise;
        textLayer.replaceChildren();
        textLayer.style.setProperty("--scale-factor", String(scale));
        const layer = new TextLayer({ textContentSource: p.streamTextContent(), container: textLayer, viewport });
        current.layer = layer;
        await layer.render();
      },
      close: async () => {
        await doc.destroy().catch(() => undefined);
        end();
      },
    },
  };
}
