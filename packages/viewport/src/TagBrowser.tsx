// The tag browser: a panel over the viewport listing every attribute of the
// shown image's file, read again from the file when it opens. Its filter
// field has the focus; typing filters by tag, name or value; a value can be
// copied; Escape or the close button closes it.
import { loadAttributeReader, type AttributesResult } from "@zel/imaging";
import { useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";

type Reader = Awaited<ReturnType<typeof loadAttributeReader>>;

/** Copies a text to the clipboard: the asynchronous clipboard where the page has it, else the copy command. */
async function copyText(text: string, doc: Document): Promise<boolean> {
  try {
    if (navigator.clipboard?.writeText) {
      await navigator.clipboard.writeText(text);
      return true;
    }
  } catch {
    // fall through to the copy command
  }
  const area = doc.createElement("textarea");
  area.value = text;
  area.style.position = "fixed";
  area.style.opacity = "0";
  doc.body.append(area);
  area.select();
  const copied = doc.execCommand("copy");
  area.remove();
  return copied;
}

export function TagBrowser({ imageId, onClose }: { imageId: string; onClose: () => void }) {
  const { t } = useTranslation();
  const [reader, setReader] = useState<Reader>();
  const [result, setResult] = useState<AttributesResult>();
  const [query, setQuery] = useState("");
  const [copied, setCopied] = useState<string>();
  const filterRef = useRef<HTMLInputElement>(null);

  useEffect(() => filterRef.current?.focus(), []);
  useEffect(() => {
    let current = true;
    setResult(undefined);
    void loadAttributeReader().then(async (loaded) => {
      const words = {
        item: t("viewer.tags.item"),
        thisFrame: t("viewer.tags.thisFrame"),
        bytes: t("viewer.tags.bytes"),
        items: t("viewer.tags.items"),
        privateCreator: t("viewer.tags.privateCreator"),
        unknown: t("viewer.tags.unknown"),
      };
      const read = await loaded.readFileAttributes(imageId, words);
      if (!current) return;
      setReader(loaded);
      setResult(read);
    });
    return () => {
      current = false;
    };
  }, [imageId, t]);

  const rows = useMemo(() => (result?.ok && reader ? reader.filterRows(result.rows, query) : []), [result, reader, query]);

  return (
    <div
      className="stack-viewport__tags"
      role="dialog"
      aria-label={t("viewer.tags.title")}
      data-testid="tag-browser"
      onKeyDown={(evt) => {
        if (evt.key === "Escape") {
          evt.stopPropagation();
          onClose();
        }
      }}
      onPointerDown={(evt) => evt.stopPropagation()}
    >
      <div className="stack-viewport__tags-head">
        <span className="stack-viewport__tags-title">{t("viewer.tags.title")}</span>
        <input
          ref={filterRef}
          className="stack-viewport__tags-filter"
          type="search"
          placeholder={t("viewer.tags.filter")}
          aria-label={t("viewer.tags.filter")}
          value={query}
          onChange={(evt) => setQuery(evt.target.value)}
        />
        <button type="button" className="stack-viewport__tags-close" aria-label={t("viewer.tags.close")} onClick={onClose}>
          ×
        </button>
      </div>
      {!result && <div className="stack-viewport__tags-note">{t("viewer.tags.reading")}</div>}
      {result && !result.ok && <div className="stack-viewport__tags-note">{t("viewer.tags.failed", { message: result.message })}</div>}
      {result?.ok && (
        <div className="stack-viewport__tags-body">
          <table>
            <thead>
              <tr>
                <th>{t("viewer.tags.tag")}</th>
                <th>{t("viewer.tags.name")}</th>
                <th>VR</th>
                <th>{t("viewer.tags.value")}</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {rows.map((row) => (
                <tr key={row.key} data-testid="tag-row">
                  <td className="stack-viewport__tags-tag">{row.tag}</td>
                  <td style={{ paddingLeft: `${0.4 + row.depth * 1.2}em` }}>{row.name}</td>
                  <td>{row.vr}</td>
                  <td className="stack-viewport__tags-value">{row.value}</td>
                  <td>
                    {row.value !== "" && (
                      <button
                        type="button"
                        className="stack-viewport__tags-copy"
                        onClick={() => void copyText(row.value, document).then((ok) => setCopied(ok ? row.key : undefined))}
                      >
                        {copied === row.key ? t("viewer.tags.copied") : t("viewer.tags.copy")}
                      </button>
                    )}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </div>
  );
}
