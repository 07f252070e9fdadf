import { useCallback, useEffect, useRef, useState, type KeyboardEvent, type WheelEvent } from "react";
import { useTranslation } from "react-i18next";
import { openPdf, type OpenedPdf, type PdfPageSize } from "../../../common/pdf/pdfDocument";
import "../../../common/pdf/textLayer.css";

export type PdfFit = "width" | "page";

export interface PdfViewProps {
  bytes: Uint8Array;
  width: number;
  height: number;
}

/** The scale at which a page fits the box: its width, or all of it. */
export function fitScale(page: PdfPageSize, box: PdfPageSize, fit: PdfFit, margin = 16): number {
  const byWidth = Math.max(0.1, (box.width - 2 * margin) / page.width);
  return fit === "width" ? byWidth : Math.max(0.1, Math.min(byWidth, (box.height - 2 * margin) / page.height));
}

/** Keys that turn pages, and how far. */
const PAGE_KEYS: Record<string, number | "first" | "last"> = {
  PageDown: 1,
  PageUp: -1,
  ArrowRight: 1,
  ArrowLeft: -1,
  Home: "first",
  End: "last",
};

/** A PDF in the viewport's place: one page at a time, drawn with a selectable text layer. */
export function PdfView({ bytes, width, height }: PdfViewProps) {
  const { t } = useTranslation();
  const [pdf, setPdf] = useState<OpenedPdf>();
  const [error, setError] = useState(false);
  const [page, setPage] = useState(1);
  const [fit, setFit] = useState<PdfFit>("width");
  const box = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const textLayer = useRef<HTMLDivElement>(null);

  useEffect(() => {
    let opened: OpenedPdf | undefined;
    let gone = false;
    setPdf(undefined);
    setError(false);
    setPage(1);
    // PDF.js takes the bytes over (they move to its worker): give it a copy.
    void openPdf(bytes.slice()).then((result) => {
      if ("error" in result) {
        if (!gone) setError(true);
        return;
      }
      opened = result.pdf;
      if (gone) void opened.close();
      else setPdf(opened);
    });
    return () => {
      gone = true;
      void opened?.close();
    };
  }, [bytes]);

  useEffect(() => {
    if (!pdf || !canvas.current || !textLayer.current) return;
    let cancelled = false;
    void (async () => {
      const size = await pdf.pageSize(page);
      if (cancelled) return;
      const scale = fitScale(size, { width, height: height - 48 }, fit);
      await pdf.drawPage(page, scale, canvas.current!, textLayer.current!).catch(() => undefined);
    })();
    return () => {
      cancelled = true;
    };
  }, [pdf, page, fit, width, height]);

  const turn = useCallback(
    (to: number | "first" | "last") => {
      if (!pdf) return;
      setPage((current) => {
        const next = to === "first" ? 1 : to === "last" ? pdf.pageCount : current + to;
        return Math.min(pdf.pageCount, Math.max(1, next));
      });
      box.current?.scrollTo({ top: 0 });
    },
    [pdf],
  );

  const onKeyDown = (event: KeyboardEvent) => {
    const step = PAGE_KEYS[event.key];
    if (step === undefined) return;
    event.preventDefault();
    turn(step);
  };

  // The wheel scrolls a page taller than the box, and turns the page at its ends.
  const onWheel = (event: WheelEvent) => {
    const el = box.current;
    if (!el || event.deltaY === 0) return;
    const atEnd = el.scrollTop + el.clientHeight >= el.scrollHeight - 1;
    const atStart = el.scrollTop <= 0;
    if (event.deltaY > 0 && atEnd) turn(1);
    else if (event.deltaY < 0 && atStart) turn(-1);
  };

  if (error) return <div className="document-view__message">{t("viewer.documents.error")}</div>;
  return (
    <div className="pdf-view" data-document="pdf" style={{ width, height }}>
      <div className="pdf-view__bar">
        <button type="button" onClick={() => turn(-1)} disabled={!pdf || page <= 1} aria-label={t("viewer.documents.previous")}>
          ‹
        </button>
        <span className="pdf-view__page" data-page={page}>
          {pdf ? t("viewer.documents.page", { page, pages: pdf.pageCount }) : t("viewer.documents.loading")}
        </span>
        <button type="button" onClick={() => turn(1)} disabled={!pdf || page >= pdf.pageCount} aria-label={t("viewer.documents.next")}>
          ›
        </button>
        <button type="button" aria-pressed={fit === "width"} onClick={() => setFit("width")}>
          {t("viewer.documents.fitWidth")}
        </button>
        <button type="button" aria-pressed={fit === "page"} onClick={() => setFit("page")}>
          {t("viewer.documents.fitPage")}
        </button>
      </div>
      <div ref={box} className="pdf-view__box" tabIndex={0} onKeyDown={onKeyDown} onWheel={onWheel}>
        <div className="pdf-view__page-box">
          <canvas ref={canvas} className="pdf-view__canvas" />
          <div ref={textLayer} className="textLayer" />
        </div>
      </div>
    </div>
  );
}
