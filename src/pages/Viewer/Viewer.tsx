import { useEffect, useMemo, useState, type CSSProperties } from "react";
import { useNavigate } from "react-router-dom";
import { useTexts } from "@zel/i18n";
import { Button } from "@zel/ui";
import { StackViewport } from "@zel/viewport";
import { TextCard } from "../../common/components/TextCard";
import { useImageIdsStore } from "../../common/store";
import { useDocumentStore } from "../../common/store/documents";
import { DocumentCard } from "./documents/DocumentCard";
import { DocumentView } from "./documents/DocumentView";
import { useDocumentSelection } from "./documents/useDocumentSelection";
import { HEADER_HEIGHT, SIDEBAR_WIDTH, VIEWER_TOOLS } from "./constants";
import { getCurrentStack } from "../../utils/currentStack";
import { useViewExport } from "./useViewExport";
import "./Viewer.css";

interface BoxSize {
  width: number;
  height: number;
}

function viewportSize(): BoxSize {
  const body = document.body;
  return { width: body.clientWidth - SIDEBAR_WIDTH, height: body.clientHeight - HEADER_HEIGHT };
}

/** The viewer screen: back button, series cards and the stack of the selected series. */
export function Viewer() {
  const navigate = useNavigate();
  const t = useTexts();
  const parsedDicomFiles = useImageIdsStore((s) => s.parsedDicomFiles);
  const seriesData = useImageIdsStore((s) => s.seriesData);
  const currentSerieId = useImageIdsStore((s) => s.currentSerieId);
  const setCurrentSerieId = useImageIdsStore((s) => s.setCurrentSerieId);
  const [size, setSize] = useState<BoxSize>(viewportSize);
  const documents = useDocumentStore((s) => s.documents);
  const currentDocument = useDocumentStore((s) => s.currentDocument);
  const setCurrentDocument = useDocumentStore((s) => s.setCurrentDocument);
  const { startIndex, stackKey, selectSerie, canOpen, openImage } = useDocumentSelection(setCurrentSerieId);
  const onExport = useViewExport();

  // Without a loaded study there is nothing to show.
  useEffect(() => {
    if (parsedDicomFiles.length === 0) navigate("/");
  }, [parsedDicomFiles, navigate]);

  useEffect(() => {
    const update = () =>
      setSize((old) => {
        const next = viewportSize();
        return old.width === next.width && old.height === next.height ? old : next;
      });
    update();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(update);
    observer.observe(document.body);
    return () => observer.disconnect();
  }, []);

  const imageIds = useMemo(() => getCurrentStack(parsedDicomFiles, currentSerieId), [parsedDicomFiles, currentSerieId]);

  if (parsedDicomFiles.length === 0) return null;

  return (
    <main className="viewer" data-screen="viewer">
      <div className="viewer__header">
        <Button leftIcon="arrowLeft" onClick={() => navigate("/")}>
          {t("viewer.back")}
        </Button>
      </div>
      <div className="viewer__area">
        <aside className="viewer__sidebar" style={{ "--viewer-height": `${size.height}px` } as CSSProperties}>
          {seriesData.map((serie, index) => (
            <TextCard
              key={serie.serieId}
              index={index}
              id={serie.serieId}
              length={serie.serieLength}
              description={serie.description}
              seriesNumber={serie.seriesNumber}
              isActive={currentDocument < 0 && serie.serieId === currentSerieId}
              onClick={selectSerie}
            />
          ))}
          {documents.map((document, index) => (
            <DocumentCard
              key={document.path}
              document={document}
              index={index}
              isActive={index === currentDocument}
              onClick={setCurrentDocument}
            />
          ))}
        </aside>
        {documents[currentDocument] ? (
          <DocumentView
            document={documents[currentDocument]}
            width={size.width}
            height={size.height}
            canOpen={canOpen}
            onOpenImage={openImage}
          />
        ) : (
          <StackViewport
            key={stackKey}
            imageIds={imageIds}
            imageIdIndex={startIndex}
            tools={VIEWER_TOOLS}
            onExport={onExport}
            style={{ flex: 1, width: size.width, height: size.height }}
          />
        )}
      </div>
    </main>
  );
}

export default Viewer;
